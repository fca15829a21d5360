/*
 * Plays compiled timelines on the stepped clock and checks positions, callbacks, speed changes and
 * sound notifications at chosen times. The fixture loads one layout whose first sequence starts
 * during the read, makes the panel the manager's delegate and empties heard(), so each timeline
 * test begins at time zero with a clean record. Times are nominal seconds turned into whole
 * frames, hence the tolerances on moving values. Two further tests stand apart from that layout:
 * one replays stored input files through the reader, the other drives a NotificationCenter
 * directly.
 */
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "2d/ActionManager.h"
#include "2d/ActionInterval.h"
#include "audio/AudioEngine.h"
#include "base/FenmoConfig.h"
#include "base/NotificationCenter.h"
#include "base/RefValues.h"
#include "builder_test_support.h"

namespace {

using namespace builder_test;
using fenmo2d::FenmoConfig;

class BuilderTimeline : public BuilderFixture
{
  protected:
    void SetUp() override
    {
        BuilderFixture::SetUp();
        root = dynamic_cast<TestPanel*>(load("builder_timeline"));
        ASSERT_NE(root, nullptr);
        manager = managerOf(root);
        ASSERT_NE(manager, nullptr);
        // Set before any step, so the end of the sequence that the read has already started is not
        // missed.
        manager->setDelegate(root);
        move = root->member("spMove");
        percent = root->member("spPercent");
        ASSERT_NE(move, nullptr);
        ASSERT_NE(percent, nullptr);
        // Removes the member and loaded lines of the read, so the tests' lists hold timeline
        // events only.
        heard().clear();
    }

    // These pointers own nothing and hold while the root stays in the scene.
    TestPanel* root = nullptr;
    fenmobuilder::EngineBuilderAnimationManager* manager = nullptr;
    fenmo2d::Node* move = nullptr;
    fenmo2d::Node* percent = nullptr;
};

TEST_F(BuilderTimeline, AutoPlayTracksCallbacksAndTheChain)
{
    // The read started "open": first frames are set.
    EXPECT_STREQ(manager->getRunningSequenceName(), "open");
    EXPECT_EQ(move->getPosition(), fenmo2d::Vec2(0.f, 0.f));
    EXPECT_EQ(percent->getPosition(), fenmo2d::Vec2(0.f, 50.f)); // 50 % of the root's 100
    step(kFrame);
    // "instant" reaches the next keyframe at the first step: 100 % of 200.
    EXPECT_EQ(percent->getPosition().x, 200.f);

    struct Mark
    {
        float at; // seconds since the start
        float x;
        bool visible;
        std::vector<std::string> heard;
    };
    const std::vector<Mark> marks = {
        {0.3f, 30.f, true, {"quarter root"}},
        {0.6f, 60.f, false, {"quarter root"}},
        {0.9f, 90.f, false, {"quarter root", "owner hit"}},
        // "open" ends; "idle" does not animate spMove, which takes its base value back.
        {1.1f, 10.f, false, {"quarter root", "owner hit", "completed open"}},
        {1.6f, 10.f, false, {"quarter root", "owner hit", "completed open", "completed idle"}},
    };
    // The frame stepped above is already spent. The first mark needs 0.3 s less one frame, which
    // is 17 frames, and so lands 18 frames after the start.
    float now = kFrame;
    for (const Mark& m : marks) {
        SCOPED_TRACE(m.at);
        step(m.at - now);
        now = m.at;
        // The track moves 100 a second, about 1.7 a frame, so the slack of 2 allows for one frame.
        EXPECT_NEAR(move->getPosition().x, m.x, 2.f);
        EXPECT_EQ(percent->isVisible(), m.visible); // hidden from 0.5 s on, and no base value brings it back
        // Compares the entire history, so an event that comes twice or out of order fails as well.
        EXPECT_EQ(heard(), m.heard);
    }
    // With "idle" over nothing follows, and the name is a null pointer, not an empty string.
    EXPECT_EQ(manager->getRunningSequenceName(), nullptr);
    EXPECT_FALSE(manager->isRunning());
}

TEST_F(BuilderTimeline, UpdateSpeedRetimesRunningTracksAndTheCompletionNotTheCallbacks)
{
    step(0.25f);
    // Kept as measured, so that a frame of drift here does not add to the error of the later
    // check.
    const float x = move->getPosition().x;
    EXPECT_NEAR(x, 25.f, 2.f);
    manager->updateSpeed(2.f);
    EXPECT_EQ(manager->getAnimationSpeed(), 2.f);
    // Every tagged speed action under the root took the stored speed.
    std::vector<fenmo2d::Action*> tagged;
    root->getActionManager()->getActionsByTag(fenmobuilder::EngineBuilderAnimationManager::kTrackSpeedTag, move,
                                              tagged);
    // One track is running on this node, hence one tagged action.
    ASSERT_EQ(tagged.size(), 1u);
    EXPECT_EQ(dynamic_cast<fenmo2d::Speed*>(tagged[0])->getSpeed(), 2.f);

    step(0.25f);
    // 0.25 s at double speed covers 0.5 s of the timeline, which is 50 units.
    EXPECT_NEAR(move->getPosition().x, x + 50.f, 3.f);
    // The rest of "open" (0.75 nominal) takes 0.375 s: it ends before 0.75 s of real time,
    step(0.15f);
    // Real time stands at 0.65 s: past the end of the tracks at 0.25 + 0.375 = 0.625 s, and short
    // of the callback at 0.75 s. The next step brings it to 0.8 s.
    EXPECT_EQ(heard(), (std::vector<std::string>{"quarter root", "completed open"}));
    // while its callback keyframe still comes at its nominal 0.75 s.
    step(0.15f);
    EXPECT_EQ(heard(), (std::vector<std::string>{"quarter root", "completed open", "owner hit"}));
}

TEST_F(BuilderTimeline, SetAnimationSpeedTakesEffectAtTheNextRun)
{
    step(0.5f);
    // Only stores the speed. Unlike updateSpeed it leaves running tracks alone, so 0.75 s still
    // gives 75.
    manager->setAnimationSpeed(0.5f);
    step(0.25f);
    EXPECT_NEAR(move->getPosition().x, 75.f, 2.f); // "open" keeps its speed
    manager->runAnimationsForSequenceNamed("other");
    // Half speed: 1 s of real time is 0.5 s of the timeline; the turn keeps whole turns.
    step(1.f);
    EXPECT_NEAR(move->getRotation(), 180.f, 4.f);
    step(2.f);
    // 3 s in all are 1.5 s of the timeline at 360 degrees a second; the angle is not folded back
    // to 180.
    EXPECT_NEAR(move->getRotation(), 540.f, 4.f);
    EXPECT_NEAR(move->getOpacity(), 191.f, 3.f);
    // Position is animated by "open" only: "other" puts its base value back.
    EXPECT_EQ(move->getPosition(), fenmo2d::Vec2(10.f, 10.f));
}

TEST_F(BuilderTimeline, NodeSequencesExposeTheTracksOfEachNode)
{
    // Three levels deep: the node, then the sequence id, then the property name.
    const fenmobuilder::BuilderNodeSequences& sequences = manager->getNodeSequences();
    // Checked before at(), which throws on a missing key.
    ASSERT_EQ(sequences.count(move), 1u);
    const auto& bySequence = sequences.at(move);
    // The two are "open" and "other"; "idle" does not animate this node and has no entry.
    ASSERT_EQ(bySequence.size(), 2u);
    EXPECT_EQ(bySequence.at(manager->getSequenceId("open")).count("position"), 1u);
    EXPECT_EQ(bySequence.at(manager->getSequenceId("other")).size(), 2u);
    EXPECT_EQ(bySequence.at(manager->getSequenceId("other")).at("rotation").keyframes.size(), 3u);
    // A node without tracks is absent from the map, not present with an empty entry.
    EXPECT_EQ(sequences.count(root), 0u);
}

TEST_F(BuilderTimeline, SoundKeyframesFollowTheSoundSwitchAndMayNotify)
{
    const bool audio = FenmoConfig::getCCBAudioEnable();
    const bool push = FenmoConfig::pushNotificationWhenCCBSoundPlayed();
    int posted = 0;
    bool integer = false;
    auto* center = fenmo2d::NotificationCenter::getInstance();
    // The lambda writes to locals of this test, so the observer has to be removed before they go
    // out of scope.
    center->addObserver(root,
                        [&](fenmo2d::Ref* object) {
                            ++posted;
                            integer = dynamic_cast<fenmo2d::RefInteger*>(object) != nullptr;
                        },
                        "CCB_PLAY_SOUND");
    struct Case
    {
        bool audio;
        bool push;
        int posted;
    };
    // A notification needs both switches: with the sound off, the push switch alone posts nothing.
    for (const Case& c : std::vector<Case>{{false, true, 0}, {true, false, 0}, {true, true, 1}}) {
        SCOPED_TRACE(std::to_string(c.audio) + std::to_string(c.push));
        posted = 0;
        FenmoConfig::setCCBAudioEnable(c.audio);
        FenmoConfig::setPushNotificationWhenCCBSoundPlayed(c.push);
        // Starts "open" anew for each case; 0.6 s is long enough to pass its sound keyframe.
        manager->runAnimationsForSequenceNamed("open");
        step(0.6f);
        EXPECT_EQ(posted, c.posted);
        // The flag keeps its last value, so it says something only when a post came in this case.
        if (c.posted) {
            EXPECT_TRUE(integer);
        }
    }
    center->removeAllObservers(root);
    FenmoConfig::setCCBAudioEnable(audio);
    FenmoConfig::setPushNotificationWhenCCBSoundPlayed(push);
    // The played keyframe opened the audio device: close it for the tests after this one.
    fenmo2d::AudioEngine::end();
}

// Inputs the fuzz target once failed on, played as it plays them.
TEST_F(BuilderFixture, FuzzRegressionsReadAndPlayCleanly)
{
    const std::filesystem::path folder =
        std::filesystem::path(PLUMORA_TEST_DATA) / "../../fuzz/regressions/fuzz_layout_reader";
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        SCOPED_TRACE(entry.path().string());
        // Binary mode keeps the bytes as stored, where a text stream may translate line endings on
        // some platforms.
        std::ifstream in(entry.path(), std::ios::binary);
        const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), {});
        auto* reader = new fenmobuilder::BuilderReader(library());
        // Null is an accepted outcome: an input may be refused, as long as reading and playing it
        // run through.
        fenmo2d::Node* root =
            reader->readNodeGraphFromData(bytes.data(), bytes.size(), "regression.ccbi", nullptr, {640, 1136});
        reader->release();
        if (root) {
            scene->addChild(root);
            // front() on an empty list is undefined, so a layout without sequences is only
            // stepped.
            if (auto* manager = managerOf(root); manager && !manager->getSequences().empty())
                manager->runAnimationsForSequenceIdTweenDuration(manager->getSequences().front().id, 0.f);
            // Covers a step of no time, a normal frame and long jumps, about 5.27 s in all.
            for (float dt : {0.f, kFrame, 0.25f, 1.f, 4.f})
                director->stepFrame(dt);
            // Leaves the scene empty, so each input plays without the one before it.
            root->removeFromParent();
        }
        ++files;
    }
    // An empty folder would otherwise pass without having tried anything.
    EXPECT_GT(files, 0);
}

TEST(NotificationCenterTest, ObserversByNameSenderAndRemovalDuringAPost)
{
    struct Object : fenmo2d::Ref
    {
    };
    fenmo2d::NotificationCenter center;
    Object a, b, sender, other;
    std::vector<std::string> calls;
    center.addObserver(&a, [&](fenmo2d::Ref*) {
        calls.push_back("a");
        center.removeObserver(&b, "n"); // takes effect from the next post
        center.addObserver(&other, [&](fenmo2d::Ref*) { calls.push_back("late"); }, "n");
    }, "n");
    center.addObserver(&b, [&](fenmo2d::Ref*) { calls.push_back("b"); }, "n");
    center.addObserver(&b, [&](fenmo2d::Ref*) { calls.push_back("b twice"); }, "n");
    center.addObserver(&sender, [&](fenmo2d::Ref*) { calls.push_back("from sender"); }, "n", &sender);
    center.postNotification("n");
    // The post names no sender, so the observer bound to one stays out. Both of b's were removed
    // by a's callback before their turn and are skipped, and the one added for other has to wait
    // for the next post.
    EXPECT_EQ(calls, (std::vector<std::string>{"a"}));
    calls.clear();
    center.postNotification("n", &sender);
    // The callback of a adds other once more during this post, yet "late" is heard once.
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "from sender", "late"}));
    EXPECT_EQ(center.removeAllObservers(&a), 1);
    // What remains is sender and other, the latter counted once although it was added in both
    // posts.
    EXPECT_EQ(center.observerCount("n"), 2);
    // Nobody observes this name, so the post has no one to call and must simply return.
    center.postNotification("other");
}

} // namespace
