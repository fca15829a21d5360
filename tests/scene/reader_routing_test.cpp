// Where the nodes, callbacks and custom properties of a file go: the document
// root, the owner, the reader's own callbacks; completion notices; cascade opacity.

#include "reader_support.h"

#include <algorithm>

using namespace reader_test;
using fenmo2d::Node;
using scenova::SNVAnimationManager;

namespace {

class ReaderRoutingTest : public ReaderTest
{
  protected:
    void SetUp() override
    {
        ReaderTest::SetUp();
        owner = new ReaderOwner();
    }
    void TearDown() override
    {
        owner->release();
        ReaderTest::TearDown();
    }
    static bool has(const CallLog& calls, const std::string& call)
    {
        return std::find(calls.begin(), calls.end(), call) != calls.end();
    }

    ReaderOwner* owner = nullptr;
    ReaderCallbacks callbacks;
};

TEST_F(ReaderRoutingTest, MembersGoToTheirTargetFirstAndToTheReaderWhenRefused)
{
    LogCapture log;
    auto* root = dynamic_cast<ReaderLayer*>(readFile("reader_members", owner, &callbacks));
    ASSERT_NE(root, nullptr);

    // Type 1: the document root, even though the reader has an assigner; the root itself too.
    EXPECT_EQ(root->members.at("_self"), root);
    ASSERT_TRUE(root->members.count("_title"));
    EXPECT_EQ(root->members.at("_title")->getParent(), root);
    EXPECT_FALSE(has(callbacks.calls, "member _title"));
    // The class offer follows every offer, taken or not.
    EXPECT_TRUE(has(root->calls, "memberWithClass _title CCNode"));
    EXPECT_TRUE(has(root->calls, "memberWithClass _refuseByRoot CCNode"));
    // Refused by the root: the reader's assigner gets both calls.
    EXPECT_TRUE(has(callbacks.calls, "member _refuseByRoot"));
    EXPECT_TRUE(has(callbacks.calls, "memberWithClass _refuseByRoot CCNode"));
    // Type 2: the owner.
    ASSERT_TRUE(owner->members.count("_ownerNode"));
    EXPECT_EQ(owner->members.at("_ownerNode")->getParent(), root);
    // Unknown target types and no assignment type reach nobody.
    for (const CallLog* calls : {&root->calls, &owner->calls, &callbacks.calls}) {
        for (const std::string& call : *calls) {
            EXPECT_EQ(call.find("_nobody"), std::string::npos) << call;
            EXPECT_EQ(call.find("_notAssigned"), std::string::npos) << call;
            EXPECT_EQ(call.find("_ghost"), std::string::npos) << call;
        }
    }
}

TEST_F(ReaderRoutingTest, OwnerMembersWithoutAnOwnerAreDropped)
{
    auto* root = dynamic_cast<ReaderLayer*>(readFile("reader_members", nullptr, &callbacks));
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->members.count("_ownerNode"), 0u);
    EXPECT_FALSE(has(callbacks.calls, "member _ownerNode"));
    EXPECT_FALSE(has(callbacks.calls, "member _ownerNode <no target>"));
}

TEST_F(ReaderRoutingTest, CustomPropertiesReachTheNodeThenTheReader)
{
    auto* root = dynamic_cast<ReaderLayer*>(readFile("reader_members", owner, &callbacks));
    ASSERT_NE(root, nullptr);
    const fenmo2d::ValueMap& custom = root->custom;
    ASSERT_TRUE(custom.count("speed"));
    EXPECT_EQ(custom.at("speed").getType(), fenmo2d::Value::Type::FLOAT);
    EXPECT_FLOAT_EQ(custom.at("speed").asFloat(), 2.5f);
    ASSERT_TRUE(custom.count("isBoss"));
    EXPECT_EQ(custom.at("isBoss").getType(), fenmo2d::Value::Type::BOOLEAN);
    EXPECT_TRUE(custom.at("isBoss").asBool());
    EXPECT_EQ(custom.at("level").asInt(), 3);
    EXPECT_EQ(custom.at("title").asString(), "Level 12");
    // "tag" is the node's tag and never a custom property; known check names are not custom either.
    EXPECT_EQ(custom.count("tag"), 0u);
    EXPECT_EQ(root->getTag(), 7);
    EXPECT_EQ(custom.count("isTouchEnabled"), 0u);
    EXPECT_TRUE(root->isTouchEnabled());
    // Refused by the node: offered to the reader's assigner.
    EXPECT_EQ(custom.count("_refuseMe"), 0u);
    EXPECT_TRUE(has(callbacks.calls, "custom _refuseMe=1"));
    EXPECT_FALSE(has(callbacks.calls, "custom speed=2.5"));
}

TEST_F(ReaderRoutingTest, NodesThatAreNoAssignerGetNoCustomProperties)
{
    SceneBuilder scene;
    ScenovaInfo::Node* root = scene.root("CCNode");
    scene.property(root, "speed", scenova::SNVReader::PROPERTY_TYPE_FLOAT)
        ->mutable_value()
        ->set_floatvalue(1.f);
    ASSERT_NE(readBytes(scene.bytes(), nullptr, &callbacks), nullptr);
    EXPECT_TRUE(callbacks.calls.empty());
}

TEST_F(ReaderRoutingTest, CompletionGoesToTheNodeWhenItListensElseToTheReader)
{
    Node* root = readFile("reader_members", owner, &callbacks);
    auto* layer = dynamic_cast<ReaderLayer*>(root);
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->nodeLoadedCount, 1);
    Node* menu = nullptr;
    for (Node* child : root->getChildren())
        if (child->getTag() == 11) menu = child;
    ASSERT_NE(menu, nullptr) << "an animation-typed \"tag\" sets the tag";
    auto* listening = dynamic_cast<ListeningNode*>(menu->getChildren().at(0));
    ASSERT_NE(listening, nullptr);
    EXPECT_EQ(listening->nodeLoadedCount, 1);
    // Children are complete before their parent; listeners never reach the reader.
    EXPECT_EQ(std::count(callbacks.loaded.begin(), callbacks.loaded.end(), root), 0);
    EXPECT_EQ(std::count(callbacks.loaded.begin(), callbacks.loaded.end(), listening), 0);
    EXPECT_EQ(std::count(callbacks.loaded.begin(), callbacks.loaded.end(), menu), 1);
    EXPECT_EQ(callbacks.loaded.size(), 7u);
    EXPECT_EQ(callbacks.loaded.back(), menu->getParent()->getChildren().back());
}

TEST_F(ReaderRoutingTest, EveryNodeCascadesOpacity)
{
    Node* root = readFile("reader_members", owner);
    ASSERT_NE(root, nullptr);
    std::vector<Node*> stack{root};
    int nodes = 0;
    while (!stack.empty()) {
        Node* node = stack.back();
        stack.pop_back();
        ++nodes;
        EXPECT_TRUE(node->isCascadeOpacityEnabled()) << node->getDescription();
        for (Node* child : node->getChildren())
            stack.push_back(child);
    }
    EXPECT_EQ(nodes, 9);
}

TEST_F(ReaderRoutingTest, WrongValueMemberReadsAsDefault)
{
    Node* root = readFile("reader_members", owner);
    ASSERT_NE(root, nullptr);
    // "visible" stored as an integer reads false.
    Node* menu = root->getChildByTag(11);
    ASSERT_NE(menu, nullptr);
    EXPECT_FALSE(menu->getChildren().at(0)->isVisible());
}

TEST_F(ReaderRoutingTest, BlocksResolveOnTheirTargetThenOnTheReader)
{
    auto* root = dynamic_cast<ReaderLayer*>(readFile("reader_members", owner, &callbacks));
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(recorder->records,
              (std::vector<std::string>{
                  "tapRoot block", "tapOwner block", "tapReader block", "tapMissing no block",
                  "tapNone no block", "tapEmpty no block", "pressRoot control 32",
                  // an unresolved control callback reaches no handler
              }));
    // The target's resolver is asked first; the reader's only when it finds nothing.
    EXPECT_TRUE(has(root->calls, "menuSelector onTap"));
    EXPECT_FALSE(has(callbacks.calls, "menuSelector onTap"));
    EXPECT_TRUE(has(owner->calls, "menuSelector onOwnerTap"));
    EXPECT_TRUE(has(root->calls, "menuSelector onReaderTap"));
    EXPECT_TRUE(has(callbacks.calls, "menuSelector onReaderTap"));
    EXPECT_TRUE(has(callbacks.calls, "menuSelector onNothing"));
    EXPECT_TRUE(has(callbacks.calls, "controlSelector onNothing"));
    // No target type or no name: nobody is asked.
    EXPECT_FALSE(has(root->calls, "menuSelector "));

    // The resolved control callback is bound to the root.
    fenmo2d::Ref* target = recorder->lastBlockControl.target;
    const scenova::SEL_ControlHandler handler = recorder->lastBlockControl.selControlHandler;
    EXPECT_EQ(target, root);
    ASSERT_NE(handler, nullptr);
    (target->*handler)(nullptr, fenmo2d::extension::Control::EventType::TOUCH_UP_INSIDE);
    EXPECT_EQ(root->presses, 1);
}

TEST_F(ReaderRoutingTest, AfterTheReadOnlyRootsCarryUserObjects)
{
    Node* root = readFile("reader_members", owner);
    ASSERT_NE(root, nullptr);
    EXPECT_NE(SNVAnimationManager::fromNode(root), nullptr);
    for (Node* child : root->getChildren())
        EXPECT_EQ(child->getUserObject(), nullptr);
    EXPECT_EQ(SNVAnimationManager::fromNode(root)->getOwner(), owner);
}

} // namespace
