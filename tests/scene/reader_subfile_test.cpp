// Embedded sub-files: the placeholder hands its place, its geometry and its
// tracks to the embedded root; extra properties override only what the
// embedded file declared; missing, self-embedding and top-level sub-files.

#include "reader_support.h"

#include <algorithm>

#include "2d/ActionManager.h"
#include "SNVFile.h"

using namespace reader_test;
using fenmo2d::Node;
using scenova::SNVAnimationManager;
using scenova::SNVFile;

namespace {

// Only the first test sets the owner; in the others it stays null through the same teardown.
class ReaderSubFileTest : public ReaderTest
{
  protected:
    void TearDown() override
    {
        // The owner is made with new and never autoreleased, so the fixture holds a reference that
        // must be given back here, before the base teardown destroys the director and drains the
        // pool.
        FENMO_SAFE_RELEASE(owner);
        ReaderTest::TearDown();
    }
    ReaderOwner* owner = nullptr;
};

TEST_F(ReaderSubFileTest, EmbeddedRootTakesThePlaceholdersPlace)
{
    // Stored in the fixture rather than in a local, so a failed ASSERT, which returns from the
    // test at once, still gets the owner released in TearDown.
    owner = new ReaderOwner();
    ReaderCallbacks callbacks;
    LogCapture log;
    Node* root = readFile("reader_subfile_outer", owner, &callbacks);
    ASSERT_NE(root, nullptr);
    ASSERT_EQ(root->getChildrenCount(), 2);

    auto* embedded = dynamic_cast<ReaderLayer*>(root->getChildren().at(0));
    ASSERT_NE(embedded, nullptr) << "the placeholder is replaced by the embedded root";
    EXPECT_EQ(embedded->getParent(), root);
    // The placeholder's position, rotation, scale, tag and visibility ...
    EXPECT_EQ(embedded->getPosition(), fenmo2d::Vec2(10.f, 20.f));
    EXPECT_FLOAT_EQ(embedded->getRotation(), 30.f);
    EXPECT_FLOAT_EQ(embedded->getScaleX(), 2.f);
    EXPECT_FLOAT_EQ(embedded->getScaleY(), 3.f);
    EXPECT_EQ(embedded->getTag(), 42);
    EXPECT_FALSE(embedded->isVisible());
    // ... and its own anchor point and content size.
    EXPECT_EQ(embedded->getAnchorPoint(), fenmo2d::Vec2(0.5f, 0.5f));
    EXPECT_EQ(embedded->getContentSize(), fenmo2d::Size(50.f, 60.f));
    EXPECT_TRUE(embedded->isCascadeOpacityEnabled());

    // The sub-file was read from its base name with the scene extension, with the
    // placeholder's parent as container, and told complete once by its own reader.
    SNVAnimationManager* inner = SNVAnimationManager::fromNode(embedded);
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(inner->getSNVFileName(), "reader_subfile_inner.scenova");
    EXPECT_EQ(inner->getRootContainerSize(), fenmo2d::Size(200.f, 100.f));
    EXPECT_EQ(inner->getRootNode(), embedded);
    EXPECT_EQ(inner->getSequenceId("idle"), 0);
    EXPECT_EQ(embedded->nodeLoadedCount, 1);
    EXPECT_TRUE(log.contains("no sequence") == false);

    SNVAnimationManager* outer = SNVAnimationManager::fromNode(root);
    ASSERT_NE(outer, nullptr);
    EXPECT_NE(outer, inner);
    // The scene has two children that ask for a sub-file, but one of them embeds nothing, so the
    // map holds the outer file's manager and the inner one's. Each is keyed by the root node of
    // its file.
    EXPECT_EQ(managers->size(), 2u);
    EXPECT_EQ(managers->at(embedded), inner);
    EXPECT_EQ(managers->at(root), outer);

    // The placeholder's tracks and base values now belong to the embedded root.
    const scenova::SNVSequenceTracks* tracks = outer->getNodeTracks(embedded);
    // These two ASSERTs guard the dereferences that follow; sequence 0 is the one whose tracks the
    // placeholder declared.
    ASSERT_NE(tracks, nullptr);
    ASSERT_NE(tracks->find(0), nullptr);
    EXPECT_NE(tracks->find(0)->at("position"), nullptr);
    EXPECT_EQ(outer->getBaseValue(embedded, "position").asValueVector().size(), 5u);

    // Members of the sub-file reach its own root (type 1) and the shared owner (type 2),
    // and the placeholder's own member assignment hands over the embedded root.
    EXPECT_TRUE(embedded->members.count("_innerMember"));
    EXPECT_EQ(embedded->members.at("_innerMember")->getContentSize(), fenmo2d::Size(25.f, 60.f));
    EXPECT_TRUE(owner->members.count("_innerChild"));
    // The assignment is made by the outer file, so it goes to the reader's own assigner and not to
    // the embedded root. The exact text also proves that a target was passed, because
    // ReaderCallbacks appends a suffix when the target is null.
    EXPECT_EQ(embedded->members.count("_embedded"), 0u);
    EXPECT_TRUE(callbacks.calls.end() !=
                std::find(callbacks.calls.begin(), callbacks.calls.end(), "member _embedded"));
    EXPECT_EQ(embedded->getUserObject(), inner) << "the declared extra names are gone";
}

TEST_F(ReaderSubFileTest, ExtraPropertiesOverrideOnlyDeclaredNames)
{
    // Same scene as the first test, now read without owner or callbacks: the reader has to cope
    // with null for all of them.
    Node* root = readFile("reader_subfile_outer");
    ASSERT_NE(root, nullptr);
    Node* embedded = root->getChildren().at(0);
    EXPECT_EQ(embedded->getOpacity(), 100) << "declared by the embedded root";
    EXPECT_EQ(embedded->getColor(), fenmo2d::Color3B::WHITE) << "not declared: parsed, not applied";
}

TEST_F(ReaderSubFileTest, MissingSubFileLeavesThePlaceholder)
{
    LogCapture log;
    Node* root = readFile("reader_subfile_outer");
    ASSERT_NE(root, nullptr);
    // The cast to SNVFile shows that the node was not replaced. Its geometry, opacity and child
    // are then checked on the placeholder itself.
    auto* placeholder = dynamic_cast<SNVFile*>(root->getChildren().at(1));
    ASSERT_NE(placeholder, nullptr);
    EXPECT_EQ(placeholder->getSNVFileNode(), nullptr);
    EXPECT_EQ(placeholder->getPosition(), fenmo2d::Vec2(5.f, 6.f));
    EXPECT_EQ(placeholder->getOpacity(), 50) << "extra properties of an empty placeholder apply to it";
    ASSERT_EQ(placeholder->getChildrenCount(), 1);
    EXPECT_EQ(placeholder->getChildren().at(0)->getTag(), 9);
    EXPECT_TRUE(log.contains("embeds no file"));
    EXPECT_TRUE(log.contains("(file: 0 reader: 2)"));
}

TEST_F(ReaderSubFileTest, SubFileAsTheRootOfAFile)
{
    LogCapture log;
    Node* root = readFile("reader_subfile_root");
    ASSERT_NE(root, nullptr);
    ASSERT_NE(dynamic_cast<ReaderLayer*>(root), nullptr);
    EXPECT_EQ(root->getPosition(), fenmo2d::Vec2(3.f, 4.f));
    SNVAnimationManager* manager = SNVAnimationManager::fromNode(root);
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->getRootNode(), root);
    EXPECT_EQ(manager->getSNVFileName(), "reader_subfile_root.scenova");
    // Both files end in the same root node and the map is keyed by node, so one manager is left
    // where a nested sub-file gives two. The name kept is that of the outer file, although the
    // node comes from the embedded one.
    EXPECT_EQ(managers->size(), 1u);
    EXPECT_EQ(root->getContentSize(), fenmo2d::Size(50.f, 60.f));
    EXPECT_EQ(dynamic_cast<ReaderLayer*>(root)->members.count("_innerMember"), 1u);
}

TEST_F(ReaderSubFileTest, SelfEmbeddingFileIsCut)
{
    LogCapture log;
    Node* root = readFile("reader_subfile_self");
    ASSERT_NE(root, nullptr);
    // Cutting the cycle does not fail the read: the root is returned with its child still a
    // placeholder that embeds no node.
    ASSERT_EQ(root->getChildrenCount(), 1);
    auto* placeholder = dynamic_cast<SNVFile*>(root->getChildren().at(0));
    ASSERT_NE(placeholder, nullptr);
    EXPECT_EQ(placeholder->getSNVFileNode(), nullptr);
    EXPECT_TRUE(log.contains("embeds itself"));
}

TEST_F(ReaderSubFileTest, ChainOfSubFilesStopsAtTheDepthLimit)
{
    // Each file embeds the next, more than the reader allows.
    const std::string dir = outDir("chain");
    // The files refer to each other by bare names such as "chain1", so their folder has to be on
    // the search path before the read.
    fenmo2d::FileUtils::getInstance()->addSearchPath(dir, true);
    // With D as the limit, this writes chain0 to chain(D + 2), two files more than can be read.
    const int files = scenova::SNVReader::kMaxSubFileDepth + 3;
    for (int i = 0; i < files; ++i) {
        SceneBuilder scene;
        ScenovaInfo::Node* root = scene.root("CCNode");
        ScenovaInfo::Node* placeholder = root->add_children();
        placeholder->set_classname(scene.str("SNVFile"));
        // The last file keeps a placeholder without a file name, so the chain never points at a
        // file that was not written.
        if (i + 1 < files)
            scene.property(placeholder, "orvFile", scenova::SNVReader::PROPERTY_TYPE_SNV_FILE)
                ->mutable_value()
                ->set_intvalue(scene.str("chain" + std::to_string(i + 1)));
        writeFileBytes(dir + "/chain" + std::to_string(i) + ".scenova", scene.bytes());
    }
    LogCapture log;
    Node* root = readFile("chain0");
    ASSERT_NE(root, nullptr);
    EXPECT_TRUE(log.contains("nests deeper than"));
    // The top file and D nested ones each leave a manager, D + 1 in all; the two deepest files are
    // not read.
    EXPECT_EQ(managers->size(), static_cast<size_t>(scenova::SNVReader::kMaxSubFileDepth) + 1);
}

// A node that counts the instances alive.
class CountedNode : public Node
{
  public:
    // A static local inside a function gives one counter for all instances without a definition
    // outside the class.
    static int& alive()
    {
        static int count = 0;
        return count;
    }
    static CountedNode* create()
    {
        auto* node = new (std::nothrow) CountedNode();
        // On success the autorelease pool takes over the creation reference, which is why the
        // tests drain the pool before they compare the count. If init fails, the delete below runs
        // the destructor and the count stays balanced.
        if (node && node->init()) {
            node->autorelease();
            return node;
        }
        delete node;
        return nullptr;
    }
    CountedNode() { ++alive(); }
    ~CountedNode() override { --alive(); }
};

class CountedNodeLoader : public scenova::NodeLoader
{
  public:
    SCENOVA_NODELOADER_CREATE(CountedNodeLoader)
    Node* createNode(Node*, scenova::SNVReader*) override { return CountedNode::create(); }
};

// Files fan0 .. fan<levels - 1>: each root embeds the next file `fanOut` times
// and plays a rotation track of its own as soon as it is read.
void writeFanOut(const std::string& dir, int levels, int fanOut)
{
    // Only one file is written per level; the repetition comes from reading. With levels 4 and
    // fanOut 4 there are four files on disk, read 1 + 4 + 16 + 64 = 85 times.
    for (int level = 0; level < levels; ++level) {
        SceneBuilder scene;
        // Replaces the builder's default of -1 with the index of the "spin" sequence added next,
        // the first in the file. Without it no track would start on its own and the cleanup checks
        // would prove less.
        scene.file.set_autoplaysequenceid(0);
        ScenovaInfo::Sequences* spin = scene.file.add_sequences();
        spin->set_name(scene.str("spin"));
        spin->set_duration(1.f);
        spin->set_chainedsequenceid(-1);
        // This class name must be registered in the library before the read, as the fan-out test
        // does.
        ScenovaInfo::Node* root = scene.root("Counted");
        ScenovaInfo::SequenceProperty* track = root->add_sequencepropertymaps()->add_properties();
        track->set_type(scenova::SNVReader::PROPERTY_TYPE_DEGREES);
        track->set_name(scene.str("rotation"));
        // Two keyframes, 0 degrees at time 0 and 90 degrees at time 1, span the sequence's
        // duration of 1.
        for (int k = 0; k < 2; ++k) {
            ScenovaInfo::Keyframe* keyframe = track->add_keyframes();
            keyframe->set_time(float(k));
            keyframe->mutable_easing()->set_type(1);
            keyframe->mutable_value()->set_floatvalue(90.f * float(k));
        }
        // The level test is part of the loop condition, so files of the last level get no
        // placeholders and end the recursion.
        for (int i = 0; level + 1 < levels && i < fanOut; ++i) {
            ScenovaInfo::Node* placeholder = root->add_children();
            placeholder->set_classname(scene.str("SNVFile"));
            scene.property(placeholder, "orvFile", scenova::SNVReader::PROPERTY_TYPE_SNV_FILE)
                ->mutable_value()
                ->set_intvalue(scene.str("fan" + std::to_string(level + 1)));
        }
        writeFileBytes(dir + "/fan" + std::to_string(level) + ".scenova", scene.bytes());
    }
}

TEST_F(ReaderSubFileTest, SubFilesThatFanOutStopAtTheNodeBudget)
{
    library->registerNodeLoader("Counted", CountedNodeLoader::create());
    // Start from a drained pool and a count of zero, so that later counts speak only of nodes made
    // by the reads below.
    fenmo2d::AutoreleasePool::getInstance()->clear();
    ASSERT_EQ(CountedNode::alive(), 0);

    // 85 files of 4 x 4 x 4: within the budget.
    std::string dir = outDir("fan_small");
    fenmo2d::FileUtils::getInstance()->addSearchPath(dir, true);
    writeFanOut(dir, 4, 4);
    ASSERT_NE(readFile("fan0"), nullptr);
    // One manager per time a file is read, not per distinct file.
    EXPECT_EQ(managers->size(), 85u);
    managers.reset();
    // The auto-play actions of a successful read are still running and hold on to their nodes, so
    // they must go before the pool is drained, or the count would not reach zero.
    fenmo2d::Director::getInstance()->getActionManager()->removeAllActions();
    fenmo2d::AutoreleasePool::getInstance()->clear();
    EXPECT_EQ(CountedNode::alive(), 0);

    // 21,845 files of eight levels of four: the read stops at the budget, yields
    // null and leaves nothing alive (the sub-files' auto-play tracks are stopped).
    dir = outDir("fan_large");
    fenmo2d::FileUtils::getInstance()->addSearchPath(dir, true);
    writeFanOut(dir, 8, 4);
    LogCapture log;
    EXPECT_EQ(readFile("fan0"), nullptr);
    // The message appears once, even though the failure passes up through several nested reads.
    EXPECT_EQ(log.count("the read passes 20000 nodes"), 1);
    EXPECT_TRUE(managers->empty());
    // Unlike the first half, removeAllActions is not called here: the count reaches zero only if
    // the failed read has stopped its own tracks.
    managers.reset();
    fenmo2d::AutoreleasePool::getInstance()->clear();
    EXPECT_EQ(CountedNode::alive(), 0);
}

TEST_F(ReaderSubFileTest, NodeBudgetHoldsExactlyItsCount)
{
    // One file of exactly the budget reads; one node more fails.
    for (int extra : {0, 1}) {
        SceneBuilder scene;
        ScenovaInfo::Node* root = scene.root("CCNode");
        // Counting starts at 1 because the root uses up one node. With a budget of 20000 the first
        // round adds 19999 children, 20000 nodes in all, and the second round adds 20000, making
        // 20001.
        for (int i = 1; i < scenova::SNVReader::kMaxNodesPerRead + extra; ++i)
            root->add_children()->set_classname(scene.str("CCNode"));
        LogCapture log;
        Node* read = readBytes(scene.bytes());
        EXPECT_EQ(read != nullptr, extra == 0) << extra;
        EXPECT_EQ(log.contains("the read passes"), extra == 1) << extra;
        // Frees the tree of this round before the next one is built; the pointer in read must not
        // be used after this.
        fenmo2d::AutoreleasePool::getInstance()->clear();
    }
}

} // namespace
