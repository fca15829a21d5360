// The toolkit layer: building from scene files, named members, timelines by
// name, the one-shot removal, animation speed, moving between parents.
#include "toolkit_support.h"

#include <functional>

#include "2d/ActionInterval.h"
#include "2d/Label.h"
#include "2d/ParticleSystemQuad.h"
#include "2d/Sprite.h"
#include "RIdezBtn.h"
#include "SNVAnimationManager.h"
#include "SNVReader.h"
#include "platform/FileUtils.h"

using namespace toolkit_test;
using fenmo2d::Node;

namespace {

// Adds nothing to the base fixture, but its name becomes the suite name that SetUp puts into the
// output folder. Each test therefore starts with an emptied folder of its own and a newly made
// running scene.
class ToolkitLayer : public ToolkitTest
{
};

TEST_F(ToolkitLayer, LayerReadsFilesWithTheToolkitTypes)
{
    struct Case
    {
        std::string file;
        bool root;
        bool coreLayer;
        bool button;
        // Read only when the root is a RIdezLayer, so the plain root's row leaves it empty. The
        // manager reports the file with its extension even when it was asked for without one:
        // "toolkit_layer" is expected back as "toolkit_layer.scenova".
        std::string managerFile; // "" when the root holds no manager
        std::string log;         // a logged part, "" for none
    };
    const Case cases[] = {
        {"toolkit_layer", true, true, false, "toolkit_layer.scenova", ""},
        {"toolkit_layer.scenova", true, true, false, "toolkit_layer.scenova", ""},
        {"toolkit_button", true, true, true, "toolkit_button.scenova", ""},
        {"toolkit_plain_root", true, false, false, "", "is no RIdezLayer"},
        {"toolkit_no_such_file", false, false, false, "", ""},
        {"", false, false, false, "", ""},
    };
    for (const Case& c : cases) {
        // logged() searches every line captured so far, so a message from an earlier row could
        // satisfy a later one if the record were not emptied here.
        lines.clear();
        Node* root = RIdezLayer::Layer(c.file);
        EXPECT_EQ(root != nullptr, c.root) << c.file;
        // A dynamic_cast of a null pointer gives null, so the rows whose file cannot be read go
        // through the same checks without a branch. The plain root is still returned as a node;
        // only this cast fails for it.
        auto* layer = dynamic_cast<RIdezLayer*>(root);
        EXPECT_EQ(layer != nullptr, c.coreLayer) << c.file;
        EXPECT_EQ(dynamic_cast<RIdezBtn*>(root) != nullptr, c.button) << c.file;
        if (layer) {
            ASSERT_NE(layer->getAnimManager(), nullptr) << c.file;
            EXPECT_EQ(layer->getAnimManager()->getSNVFileName(), c.managerFile) << c.file;
            EXPECT_EQ(layer->getAnimManager()->getRootNode(), layer) << c.file;
        }
        if (!c.log.empty()) {
            EXPECT_TRUE(logged(c.log)) << c.file;
        }
    }
}

TEST_F(ToolkitLayer, NamedMembersOfTheFile)
{
    RIdezLayer* root = load("toolkit_layer");
    ASSERT_NE(root, nullptr);
    RIdezLayer* panel = root->getCoreLayer("panel");
    RIdezLayer* inner = root->getCoreLayer("inner");
    // The table below calls through both pointers, so the test has to stop here if either lookup
    // fails.
    ASSERT_NE(panel, nullptr);
    ASSERT_NE(inner, nullptr);

    struct Case
    {
        RIdezLayer* layer;
        std::string name;
        bool recorded;
        // Tells apart nodes that share a name: for "dup" the recorded node must be the one with
        // tag 1. With -1 the row checks only whether the name is known.
        int tag; // checked when >= 0
    };
    const Case cases[] = {
        {root, "title", true, -1},
        {root, "dup", true, 1},           // the first node of a name stays
        {root, "", false, -1},            // a member without a name is not recorded
        {root, "ownerMember", false, -1}, // offered to the owner, not to the layer
        {root, "_self", false, -1},       // the layer itself
        {root, "innerChild", true, -1},   // the file's root takes the members of the whole file
        {inner, "innerChild", false, -1},
        {root, "star", false, -1}, // an embedded file's members go to its own root
        {panel, "star", true, -1},
        {root, "never_bound", false, -1},
    };
    for (const Case& c : cases) {
        Node* node = c.layer->getByName(c.name);
        EXPECT_EQ(node != nullptr, c.recorded) << c.name;
        // EXPECT_NE does not stop the test, so a missing node must be kept away from getTag().
        if (node && c.tag >= 0) {
            EXPECT_EQ(node->getTag(), c.tag) << c.name;
        }
    }

    // Typed lookups answer null for a node of another type.
    EXPECT_NE(root->getSprite("bg"), nullptr);
    EXPECT_EQ(root->getLabel("bg"), nullptr);
    EXPECT_NE(root->getLabel("score"), nullptr);
    EXPECT_EQ(root->getSprite("score"), nullptr);
    EXPECT_EQ(root->getCoreLayer("title"), nullptr);
    EXPECT_EQ(root->getParticle("title"), nullptr);
}

TEST_F(ToolkitLayer, MemberOffersTakenOnlyForThisLayer)
{
    // These layers come from no file. The test offers members to the callback itself, which lets
    // it choose targets and nodes freely.
    RIdezLayer* layer = RIdezLayer::create();
    RIdezLayer* other = RIdezLayer::create();
    Node* a = Node::create();
    Node* b = Node::create();
    struct Case
    {
        fenmo2d::Ref* target;
        std::string name;
        Node* node;
        bool taken;
        Node* recorded; // what getByName(name) answers afterwards
    };
    // The order of the rows matters, because they share what the layer has recorded. The second
    // row offers b under the name "a" after the first stored a, and the lookup must still answer
    // a. The third row fails on its target, the fourth on the empty name, and the last because the
    // node is the layer itself.
    const Case cases[] = {
        {layer, "a", a, true, a},
        {layer, "a", b, true, a}, // taken, but the first node stays
        {other, "b", b, false, nullptr},
        {layer, "", a, false, nullptr},
        {layer, "self", layer, false, nullptr},
    };
    for (const Case& c : cases) {
        // The return value says whether the offer was accepted, not whether it was stored: a
        // repeated name answers true and changes nothing.
        EXPECT_EQ(layer->onAssignSNVMemberVariable(c.target, c.name, c.node), c.taken) << c.name;
        EXPECT_EQ(layer->getByName(c.name), c.recorded) << c.name;
    }
    // The defaults of the interfaces stay.
    EXPECT_EQ(layer->onResolveSNVCCMenuItemSelector(layer, "onTap"), nullptr);
    EXPECT_EQ(layer->onResolveSNVCCControlSelector(layer, "OnClickCCBButton"), nullptr);
    EXPECT_EQ(layer->onResolveSNVCCCallFuncSelector(layer, "onDone"), nullptr);
    EXPECT_FALSE(layer->onAssignSNVCustomProperty(layer, "speed", fenmo2d::Value(2.f)));
}

TEST_F(ToolkitLayer, EveryFileRootKeepsItsOwnManager)
{
    RIdezLayer* root = load("toolkit_layer");
    ASSERT_NE(root, nullptr);
    RIdezLayer* panel = root->getCoreLayer("panel");
    RIdezLayer* inner = root->getCoreLayer("inner");
    ASSERT_NE(panel->getAnimManager(), nullptr);
    EXPECT_NE(panel->getAnimManager(), root->getAnimManager());
    EXPECT_EQ(panel->getAnimManager()->getRootNode(), panel);
    EXPECT_EQ(inner->getAnimManager(), nullptr); // a layer of the same file is no file root

    struct Case
    {
        RIdezLayer* layer;
        std::string sequence;
        // 0 stands for a sequence the layer cannot play, either because its own manager lacks it
        // or because it has no manager.
        float seconds;
    };
    // "pop" belongs to the panel's file and "in" to the root's, so each is 0 when asked of the
    // other. This shows that a lookup does not wander into the embedded file or back out of it.
    // The inner layer has no manager and answers 0 as well.
    const Case cases[] = {
        {root, "in", 0.5f},   {root, "out", 0.5f}, {root, "pop", 0.f},
        {panel, "pop", 0.3f}, {panel, "in", 0.f},  {inner, "in", 0.f},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(c.layer->iAnimTime(c.sequence), c.seconds) << c.sequence;
}

TEST_F(ToolkitLayer, EveryReadOfAKeptEffectFileIsALayerOfItsOwn)
{
    // The second and later reads copy a prepared tree: each still names its own nodes and
    // plays its own timelines.
    std::vector<RIdezLayer*> layers;
    // All three layers are loaded before anything is checked, so they exist side by side and a
    // node shared between copies would show up.
    for (int i = 0; i < 3; ++i) {
        RIdezLayer* layer = load("toolkit_effect_copy");
        ASSERT_NE(layer, nullptr);
        layers.push_back(layer);
    }
    // Makes sure the copying path was really taken; otherwise the checks below would pass on three
    // ordinary reads and prove nothing about copies.
    EXPECT_TRUE(scenova::SNVReader::readsByCopy(
        fenmo2d::FileUtils::getInstance()->fullPathForFilename("toolkit_effect_copy.scenova")));
    for (RIdezLayer* layer : layers) {
        ASSERT_EQ(layer->getChildrenCount(), 2);
        // Comparing with the layer's own children shows that the name leads into this very tree,
        // not into the prepared one or a sibling copy.
        EXPECT_EQ(static_cast<Node*>(layer->getSprite("spark")), layer->getChildren().at(0));
        EXPECT_EQ(static_cast<Node*>(layer->getParticle("dust")), layer->getChildren().at(1));
        EXPECT_EQ(layer->getParticle("spark"), nullptr);
        ASSERT_NE(layer->getAnimManager(), nullptr);
        EXPECT_EQ(layer->getAnimManager()->getRootNode(), layer);
        EXPECT_FLOAT_EQ(layer->iAnimTime("play"), 0.5f);
    }
    // Only the last layer plays, so the 0 degrees expected of the other two shows that the
    // timelines are separate.
    layers[2]->iPlayAnim("play");
    step(0.25f);
    // The timeline turns the node 90 degrees in 0.5 s, so 0.25 s gives 45. One frame of 1/64 s is
    // about 2.8 degrees, which the tolerance of 4 covers.
    EXPECT_NEAR(layers[2]->getByName("spark")->getRotation(), 45.f, 4.f);
    EXPECT_FLOAT_EQ(layers[0]->getByName("spark")->getRotation(), 0.f);
    EXPECT_FLOAT_EQ(layers[1]->getByName("spark")->getRotation(), 0.f);
    layers[1]->iPlayAnim("play");
    // step() runs whole frames: 0.3 s becomes 20 frames, or 0.3125 s, which is 56.25 degrees and
    // inside the tolerance around 54. The last layer has then played for 0.5625 s, past its end at
    // 0.5, and must rest at 90.
    step(0.3f);
    EXPECT_NEAR(layers[1]->getByName("spark")->getRotation(), 54.f, 5.f);
    EXPECT_NEAR(layers[2]->getByName("spark")->getRotation(), 90.f, 1e-3f);
    EXPECT_FLOAT_EQ(layers[0]->getByName("spark")->getRotation(), 0.f);
}

TEST_F(ToolkitLayer, PlaysTimelinesByName)
{
    RIdezLayer* root = load("toolkit_layer");
    ASSERT_NE(root, nullptr);
    Node* title = root->getByName("title");
    // A rotation that differs from the first frame's 0, so both an untouched node and an applied
    // first frame can be recognised.
    title->setRotation(10.f);

    root->iPlayAnim("no_such_sequence");
    step(0.25f);
    EXPECT_FLOAT_EQ(title->getRotation(), 10.f);

    root->iPlayAnim("in");
    EXPECT_FLOAT_EQ(title->getRotation(), 0.f); // the first frame at once
    step(0.25f);
    EXPECT_NEAR(title->getRotation(), 45.f, 4.f); // within a frame of halfway
    // Brings the total to 0.5625 s, beyond the 0.5 s of "in", so the end value is expected almost
    // exactly.
    step(0.3f);
    EXPECT_NEAR(title->getRotation(), 90.f, 1e-3f);
}

TEST_F(ToolkitLayer, CallbackOnceAfterTheSequence)
{
    struct Case
    {
        const char* name;
        bool cancel;
        int calls;
    };
    const Case cases[] = {{"fires once", false, 1}, {"cancelled by its key", true, 0}};
    for (const Case& c : cases) {
        RIdezLayer* root = load("toolkit_layer");
        ASSERT_NE(root, nullptr);
        int calls = 0;
        // The last argument is the key under which the callback is scheduled. Callers can ask for
        // it or cancel it by that key, as the second row does.
        root->iPlayAnim(
            "in", [&calls](float) { ++calls; }, "SCHEDULE_ONCE_in_done");
        EXPECT_TRUE(root->isScheduled("SCHEDULE_ONCE_in_done")) << c.name;
        if (c.cancel) root->unschedule("SCHEDULE_ONCE_in_done");
        // 24 frames, 0.375 s in all, still short of the 0.5 s sequence. The next step brings the
        // total to 0.625 s, past its end.
        step(0.375f);
        EXPECT_EQ(calls, 0) << c.name;
        step(0.25f);
        EXPECT_EQ(calls, c.calls) << c.name;
        // Another full second shows that the callback does not repeat.
        step(1.f);
        EXPECT_EQ(calls, c.calls) << c.name;
        // The callback holds a reference to calls, which ends with this iteration, so the layer
        // leaves the scene first.
        root->removeFromParent();
    }
}

TEST_F(ToolkitLayer, PlayOnceRemovesTheLayerAfterTheSequence)
{
    RIdezLayer* root = load("toolkit_layer");
    ASSERT_NE(root, nullptr);
    // The scene lets go of the layer during the test. This extra reference keeps the pointer valid
    // for the checks after the removal, and release() at the end balances it.
    root->retain();
    root->iPlayAnimOnce("out");
    EXPECT_TRUE(root->isScheduled(RIdezLayer::kPlayOnceRemoveKey));
    // "out" lasts 0.5 s: at 0.375 s the layer must still be in the scene, at 0.625 s it must be
    // gone along with its scheduled removal.
    step(0.375f);
    EXPECT_EQ(root->getParent(), scene);
    step(0.25f);
    EXPECT_EQ(root->getParent(), nullptr);
    EXPECT_FALSE(root->isScheduled(RIdezLayer::kPlayOnceRemoveKey));
    root->release();
}

TEST_F(ToolkitLayer, PlayOnceMayFreeTheLayer)
{
    // Nothing but the scene holds the layer: the removal frees it inside its own callback.
    RIdezLayer* root = load("toolkit_layer");
    ASSERT_NE(root, nullptr);
    root->iPlayAnimOnce("out");
    step(0.75f);
    // Looks only at the scene, because root may point to a freed object by now.
    EXPECT_TRUE(scene->getChildren().empty());
}

TEST_F(ToolkitLayer, AnimationSpeedTakesPositiveValuesOnly)
{
    struct Case
    {
        float speed;
        float expected;
    };
    // Zero and negative speeds are ignored, which leaves the manager at its starting speed of 1.
    const Case cases[] = {{2.f, 2.f}, {0.5f, 0.5f}, {0.f, 1.f}, {-1.f, 1.f}};
    for (const Case& c : cases) {
        RIdezLayer* root = load("toolkit_layer");
        ASSERT_NE(root, nullptr);
        root->setAnimSpeed(c.speed);
        EXPECT_FLOAT_EQ(root->getAnimManager()->getAnimationSpeed(), c.expected) << c.speed;
        root->removeFromParent();
    }
    RIdezLayer::create()->setAnimSpeed(2.f); // no manager: nothing happens
}

TEST_F(ToolkitLayer, ChangeToOtherParentKeepsActionsAndSchedules)
{
    RIdezLayer* layer = RIdezLayer::create();
    Node* other = Node::create();
    scene->addChild(layer);
    scene->addChild(other);
    // One second for 90 degrees, so the 0.5 s run after the move should show about 45. The
    // tolerance of 2 leaves room for one frame, about 1.4 degrees.
    layer->runAction(fenmo2d::RotateBy::create(1.f, 90.f));
    int calls = 0;
    layer->scheduleOnce([&calls](float) { ++calls; }, 0.5f, "later");

    // The action and the pending callback both belong to the layer, and both would be lost if the
    // move cleaned it up as a plain removal may do.
    layer->changeToOtherParent(other);
    EXPECT_EQ(layer->getParent(), other);
    EXPECT_EQ(layer->getNumberOfRunningActions(), 1);
    step(0.5f);
    EXPECT_NEAR(layer->getRotation(), 45.f, 2.f);
    // Goes one eighth of a second past the 0.5 s delay, so the callback is due whichever frame it
    // falls on.
    step(0.125f);
    EXPECT_EQ(calls, 1);

    layer->changeToOtherParent(nullptr); // logged; the layer stays where it is
    EXPECT_EQ(layer->getParent(), other);
    EXPECT_TRUE(logged("changeToOtherParent"));
}

// Its callback does nothing; the test needs only an object whose address the manager can hold.
class CountingDelegate : public scenova::SNVAnimationManagerDelegate
{
  public:
    void completedAnimationSequenceNamed(const char*) override {}
};

TEST_F(ToolkitLayer, DestroyedLayerClearsItsManagersDelegate)
{
    RIdezLayer* root = load("toolkit_layer");
    ASSERT_NE(root, nullptr);
    scenova::SNVAnimationManager* manager = root->getAnimManager();
    // Keeps the manager alive after the layer that owns it is destroyed, so its delegate can still
    // be read. The release() at the end gives this reference back.
    manager->retain();
    CountingDelegate delegate;
    manager->setDelegate(&delegate);
    root->removeFromParent();
    step(0.f); // drains the autorelease pool: the layer goes
    EXPECT_EQ(manager->getDelegate(), nullptr);
    manager->release();
}

} // namespace
