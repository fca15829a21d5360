// Files read by name are parsed once and kept: every read builds its own tree,
// manager and tracks from the kept message, bad files stay refused on every
// read, and a read outlives the cache being released under it.

#include "reader_support.h"

#include "SNVSequence.h"

using namespace reader_test;
using fenmo2d::Node;
using fenmo2d::Vec2;
using scenova::SNVAnimationManager;
using scenova::SNVReader;
using scenova::SNVSequenceProperty;

namespace {

// A root with two children at (10, 20) and (30, 40); the first has a position
// track in sequence 0 from (1, 2) to (5, 6).
std::string twoChildScene()
{
    SceneBuilder scene;
    ScenovaInfo::Sequences* sequence = scene.file.add_sequences();
    sequence->set_name(scene.str("in"));
    sequence->set_duration(1.f);
    sequence->set_sequenceid(0);
    sequence->set_chainedsequenceid(-1);
    ScenovaInfo::Node* root = scene.root("CCNode");
    const float at[2][2] = {{10.f, 20.f}, {30.f, 40.f}};
    for (const auto& xy : at) {
        ScenovaInfo::Node* child = root->add_children();
        child->set_classname(scene.str("CCNode"));
        ScenovaInfo::Property* position = scene.property(child, "position", SNVReader::PROPERTY_TYPE_POSITION);
        position->mutable_value()->mutable_position()->set_x(xy[0]);
        position->mutable_value()->mutable_position()->set_y(xy[1]);
    }
    ScenovaInfo::SequenceProperty* track = root->mutable_children(0)->add_sequencepropertymaps()->add_properties();
    track->set_name(scene.str("position"));
    track->set_type(SNVReader::PROPERTY_TYPE_POSITION);
    for (int k = 0; k < 2; ++k) {
        ScenovaInfo::Keyframe* keyframe = track->add_keyframes();
        keyframe->set_time(float(k));
        keyframe->mutable_value()->mutable_vec2()->set_x(1.f + 4.f * float(k));
        keyframe->mutable_value()->mutable_vec2()->set_y(2.f + 4.f * float(k));
    }
    return scene.bytes();
}

class ReaderCacheTest : public ReaderTest
{
  protected:
    void SetUp() override
    {
        ReaderTest::SetUp();
        // One folder per test: the tests run side by side as separate
        // processes, and outDir empties the folder it hands out.
        dir = outDir(std::string("parsed_cache/") +
                     ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fenmo2d::FileUtils::getInstance()->addSearchPath(dir, true);
    }
    static SNVSequenceProperty* positionTrack(Node* root)
    {
        SNVAnimationManager* manager = SNVAnimationManager::fromNode(root);
        const scenova::SNVSequenceTracks* tracks =
            manager ? manager->getNodeTracks(root->getChildren().at(0)) : nullptr;
        const scenova::SNVTrackMap* byName = tracks ? tracks->find(0) : nullptr;
        return byName ? byName->at("position") : nullptr;
    }

    std::string dir;
};

TEST_F(ReaderCacheTest, ReadsOfOneKeptFileAreIndependent)
{
    writeFileBytes(dir + "/kept.scenova", twoChildScene());
    Node* first = readFile("kept");
    ASSERT_NE(first, nullptr);
    first->retain();
    SNVSequenceProperty* firstTrack = positionTrack(first);
    ASSERT_NE(firstTrack, nullptr);

    // Whatever the first tree's holder changes, a later read of the kept file does not see it.
    first->getChildren().at(1)->setPosition(Vec2(-1.f, -1.f));
    first->removeChild(first->getChildren().at(0));
    firstTrack->getKeyframes().at(1).setValue(scenova::SNVValue::ofPair(99.f, 99.f));
    SNVAnimationManager::fromNode(first)->runAnimationsForSequenceIdTweenDuration(0, 0.f, nullptr);

    Node* second = readFile("kept");
    ASSERT_NE(second, nullptr);
    ASSERT_NE(second, first);
    ASSERT_EQ(second->getChildrenCount(), 2);
    EXPECT_EQ(second->getChildren().at(0)->getPosition(), Vec2(10.f, 20.f));
    EXPECT_EQ(second->getChildren().at(1)->getPosition(), Vec2(30.f, 40.f));
    EXPECT_EQ(second->getChildren().at(0)->getNumberOfRunningActions(), 0);
    SNVAnimationManager* secondManager = SNVAnimationManager::fromNode(second);
    ASSERT_NE(secondManager, nullptr);
    EXPECT_NE(secondManager, SNVAnimationManager::fromNode(first));
    EXPECT_EQ(secondManager->getRootNode(), second);
    SNVSequenceProperty* secondTrack = positionTrack(second);
    ASSERT_NE(secondTrack, nullptr);
    EXPECT_NE(secondTrack, firstTrack);
    EXPECT_EQ(secondTrack->getKeyframes().at(1).getValue().pair(), Vec2(5.f, 6.f));
    first->release();
}

TEST_F(ReaderCacheTest, ABadFileIsRefusedOnEveryReadUntilTheCacheIsReleased)
{
    const std::string path = dir + "/bad.scenova";
    writeFileBytes(path, std::string("\xff\xff\xff\xff\x0f garbage", 14));
    {
        LogCapture log;
        EXPECT_EQ(readFile("bad"), nullptr);
        EXPECT_EQ(readFile("bad"), nullptr);
        EXPECT_EQ(log.count("'bad.scenova' is not a readable scene file (14 bytes)"), 2);
    }

    // Mended on disk: the kept file still holds until the cache is released.
    writeFileBytes(path, twoChildScene());
    EXPECT_EQ(readFile("bad"), nullptr);
    SNVReader::releaseAllSNVFileCache();
    Node* root = readFile("bad");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->getChildrenCount(), 2);
}

// Releases the file cache when the first child is loaded: the rest of the read
// goes on with the message it started with.
class ReleasingCallbacks : public ReaderCallbacks
{
  public:
    void onNodeLoaded(Node* node, scenova::NodeLoader* loader) override
    {
        if (loaded.empty()) SNVReader::releaseAllSNVFileCache();
        ReaderCallbacks::onNodeLoaded(node, loader);
    }
};

TEST_F(ReaderCacheTest, AReadOutlivesTheCacheReleasedUnderIt)
{
    writeFileBytes(dir + "/released.scenova", twoChildScene());
    ReleasingCallbacks callbacks;
    Node* root = readFile("released", nullptr, &callbacks);
    ASSERT_NE(root, nullptr);
    ASSERT_EQ(root->getChildrenCount(), 2);
    EXPECT_EQ(root->getChildren().at(1)->getPosition(), Vec2(30.f, 40.f));
    EXPECT_EQ(positionTrack(root)->getKeyframes().at(1).getValue().pair(), Vec2(5.f, 6.f));
    EXPECT_EQ(callbacks.loaded.size(), 3u);
}

} // namespace
