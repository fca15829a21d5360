// The animation manager playing scene files on the stepped clock: completion
// order, chaining, stops, callback and sound channels, speed, tweens, first
// frames and base values, embedded files and malformed sequence ids.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "2d/ActionInterval.h"
#include "2d/SpriteFrame.h"
#include "2d/SpriteFrameCache.h"
#include "audio/AudioEngine.h"
#include "base/EventCustom.h"
#include "base/EventDispatcher.h"
#include "base/EventListenerCustom.h"
#include "base/FenmoConfig.h"
#include "base/FenmoConfigRules.h"
#include "renderer/TextureCache.h"
#include "timeline_test_support.h"

using namespace fenmo2d;
using scenova::AnimationCompleteType;
using scenova::SNVAnimationManager;
using scenova::SNVAnimationManagerDelegate;
using timeline_test::callbackLog;
using timeline_test::findTag;
using timeline_test::kFrame;
using timeline_test::LogCapture;
using timeline_test::TimelineOwner;

namespace {

// A reference-counted delegate writing into a shared event list.
class Recorder : public Ref, public SNVAnimationManagerDelegate
{
  public:
    // The list is borrowed, not owned, and has to outlive the notifications; the fixture's
    // `events` member does so within a test.
    explicit Recorder(std::vector<std::string>* events) : _events(events) {}
    void completedAnimationSequenceNamed(const char* name) override
    {
        // The "done:", "next:" and "stop:" prefixes keep delegate entries apart from callback
        // entries such as "cb:end", so one shared list can show the order between the two kinds.
        _events->push_back(std::string("done:") + name);
    }
    void completedAnimationAndPlayNextSequenceNamed(const char* name) override
    {
        _events->push_back(std::string("next:") + name);
    }
    void stopAnimationSequenceNamed(const char* name) override
    {
        _events->push_back(std::string("stop:") + name);
    }

  private:
    std::vector<std::string>* _events;
};

std::string typeName(AnimationCompleteType type)
{
    switch (type) {
    case AnimationCompleteType::ANIMATION_COMPLETE_TYPE_CHAINED:
        return "chained";
    case AnimationCompleteType::ANIMATION_COMPLETE_TYPE_END:
        return "end";
    case AnimationCompleteType::ANIMATION_COMPLETE_TYPE_STOPPED:
        return "stopped";
    }
    // A value outside the three enumerators falls through to here; "?" then shows up in the
    // compared event list and fails the test.
    return "?";
}

// Adds one event list and the root that completion callbacks are expected to report. A test that
// uses record() has to load through loadFile() or loadOrder(): plain load() leaves `_root` null
// and the root check in the callback would fail.
class TimelinePlayerTest : public timeline_test::TimelineFixture
{
  protected:
    // A completion callback writing "<label>:<type>" into `events`.
    scenova::AnimationCompleteCallback record(const std::string& label)
    {
        // The label is copied but the fixture is captured by pointer, so `_root` is read when the
        // callback fires, not when it is made. After a second loadFile() an older callback would
        // be checked against the newer root.
        return [this, label](Node* root, AnimationCompleteType type) {
            EXPECT_EQ(root, _root);
            events.push_back(label + ":" + typeName(type));
        };
    }
    Node* loadFile(const std::string& name, Ref* owner = nullptr)
    {
        _root = load(name, owner);
        return _root;
    }
    Node* loadOrder(Ref* owner = nullptr) { return loadFile("timeline_order", owner); }

    std::vector<std::string> events;

  private:
    // Not retained here; it serves as the pointer the callbacks compare with.
    Node* _root = nullptr;
    // The order file's sounds do not exist; their play failures are logged.
    LogCapture _quiet;
};

using Events = std::vector<std::string>;

TEST_F(TimelinePlayerTest, EndThenDelegateAndChainedOrder)
{
    Node* root = loadOrder();
    ASSERT_NE(root, nullptr);
    SNVAnimationManager* manager = managerOf(root);
    ASSERT_NE(manager, nullptr);
    auto* delegate = new Recorder(&events);
    manager->setDelegate(delegate);
    // One reference comes from `new`, the other from the manager, which retains a delegate that is
    // a Ref.
    EXPECT_EQ(delegate->getReferenceCount(), 2u);

    manager->runAnimationsForSequenceNamedTweenDuration("solo", 0.f, record("cb"));
    EXPECT_STREQ(manager->getRunningSequenceName(), "solo");
    // The end of "solo" is bracketed: nothing at 1.9 s, complete at 1.9 + 0.15 = 2.05 s.
    step(1.9f);
    EXPECT_TRUE(events.empty());
    step(0.15f);
    // The completion callback comes before the delegate. Both write into the same list, so
    // swapping them would fail this comparison.
    EXPECT_EQ(events, (Events{"cb:end", "done:solo"}));
    EXPECT_EQ(manager->getRunningSequenceName(), nullptr);

    // "intro" chains to "loop": chained callback, both delegate calls, then "loop" runs with the same
    // callback.
    events.clear();
    manager->runAnimationsForSequenceNamedTweenDuration("intro", 0.f, record("cb"));
    step(1.05f);
    EXPECT_EQ(events, (Events{"cb:chained", "next:intro", "done:intro"}));
    EXPECT_STREQ(manager->getRunningSequenceName(), "loop");
    // The chained run starts inside the completing frame, so its first step comes a frame later.
    step(1.05f);
    EXPECT_EQ(events, (Events{"cb:chained", "next:intro", "done:intro", "cb:end", "done:loop"}));
    // "loop" has ended by now, and the mover keeps the rotation the sequence finished on.
    EXPECT_NEAR(findTag(root, 1)->getRotation(), 180.f, 1e-3f);

    // Detaching first makes the manager give back its reference, so the count falls from 2 to 1
    // and the release() below drops the last one.
    manager->setDelegate(nullptr);
    EXPECT_EQ(delegate->getReferenceCount(), 1u);
    delegate->release();
}

TEST_F(TimelinePlayerTest, NewRunStopsTheRunningOneBeforeItStarts)
{
    Node* root = loadOrder();
    ASSERT_NE(root, nullptr);
    SNVAnimationManager* manager = managerOf(root);
    // This recorder lives on the stack, so it has to be detached before the scope ends. Detaching
    // it early also keeps "stop:" entries out of the second half, which compares callback order
    // alone.
    Recorder delegate(&events);
    manager->setDelegate(&delegate);
    Node* mover = findTag(root, 1);

    manager->runAnimationsForSequenceNamedTweenDuration("solo", 0.f, record("solo"));
    step(0.5f);
    const float movedX = mover->getPosition().x;
    // "solo" moves the mover at about 100 units a second, so 0.5 s gives roughly 50; the lower
    // bound leaves room for frame rounding.
    EXPECT_GT(movedX, 40.f);
    // Starts below zero so that the later check for more than 10 also fails when the stopped
    // callback was not called.
    float xWhenTold = -1.f;
    manager->runAnimationsForSequenceNamedTweenDuration("intro", 0.f, [&](Node*, AnimationCompleteType type) {
        events.push_back("intro:" + typeName(type));
    });
    // The stop notification came before the reset put the mover back on its base value.
    manager->setDelegate(nullptr);
    // The replaced run reports to its callback and then to the delegate, while the new run has
    // reported nothing yet.
    EXPECT_EQ(events, (Events{"solo:stopped", "stop:solo"}));
    EXPECT_FLOAT_EQ(mover->getPosition().x, 0.f);
    EXPECT_STREQ(manager->getRunningSequenceName(), "intro");

    // A stopped listener that starts another sequence: the run that stopped it still wins.
    events.clear();
    manager->runAnimationsForSequenceNamedTweenDuration("solo", 0.f, [&](Node*, AnimationCompleteType type) {
        events.push_back("solo2:" + typeName(type));
        // Taken inside the callback: about 25 after 0.25 s of movement. A value of 0 would mean
        // that the reset had run before the listener was told.
        xWhenTold = mover->getPosition().x;
        if (type == AnimationCompleteType::ANIMATION_COMPLETE_TYPE_STOPPED)
            manager->runAnimationsForSequenceNamedTweenDuration("loop", 0.f, record("loop"));
    });
    step(0.25f);
    manager->runAnimationsForSequenceNamedTweenDuration("intro", 0.f, record("intro"));
    // "intro:stopped" comes from starting "solo" above. Starting "intro" again then stops "solo",
    // whose callback starts "loop" from inside that call; the outer run goes on, stops "loop" too,
    // and is the one left running.
    EXPECT_EQ(events, (Events{"intro:stopped", "solo2:stopped", "loop:stopped"}));
    EXPECT_GT(xWhenTold, 10.f);
    EXPECT_STREQ(manager->getRunningSequenceName(), "intro");
    step(1.05f);
    // The surviving "intro" still plays to its end and chains on as usual, so the nested start has
    // not disturbed its completion.
    EXPECT_EQ(events.back(), "intro:chained");
    EXPECT_STREQ(manager->getRunningSequenceName(), "loop");
}

TEST_F(TimelinePlayerTest, EndCallbackMayStartAnotherSequence)
{
    Node* root = loadOrder();
    ASSERT_NE(root, nullptr);
    SNVAnimationManager* manager = managerOf(root);
    // The callback starts "solo" from inside the completion of "loop". It captures `manager` by
    // reference, which works because the steps that fire it happen while this test's locals are
    // alive.
    manager->runAnimationsForSequenceNamedTweenDuration("loop", 0.f, [&](Node*, AnimationCompleteType type) {
        events.push_back("loop:" + typeName(type));
        manager->runAnimationsForSequenceNamedTweenDuration("solo", 0.f, record("solo"));
    });
    step(1.05f);
    // No stop notification for the finished sequence.
    EXPECT_EQ(events, (Events{"loop:end"}));
    // By the time the callback runs, "loop" no longer counts as running, so the nested start has
    // nothing to stop and its result is not overwritten once the callback returns.
    EXPECT_STREQ(manager->getRunningSequenceName(), "solo");
    step(2.05f);
    EXPECT_EQ(events, (Events{"loop:end", "solo:end"}));
}

TEST_F(TimelinePlayerTest, ManagerGoneWhileItsSequenceRunsLeavesInertActions)
{
    Node* root = loadOrder();
    ASSERT_NE(root, nullptr);
    auto* delegate = new Recorder(&events);
    managerOf(root)->setDelegate(delegate);
    managerOf(root)->runAnimationsForSequenceNamedTweenDuration("solo", 0.f, record("solo"));
    step(0.2f);
    // The root lets go of its manager (the only holder): the completion and callback actions stay queued.
    root->setUserObject(nullptr);
    // The fall from 2 to 1 shows that the manager has really been destroyed; if something else
    // still held it, the silence checked below would prove nothing.
    EXPECT_EQ(delegate->getReferenceCount(), 1u);
    // Runs to 2.2 s, beyond the end of "solo" at about 2 s and beyond its callback at about 0.5 s,
    // so the queued actions do come due and have to cope without their manager.
    step(2.f);
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(callbackLog().empty());
    delegate->release();
}

TEST_F(TimelinePlayerTest, CallbackChannelTargetsAndCustomEvents)
{
    auto* owner = keep(new TimelineOwner());
    Node* root = loadOrder(owner);
    ASSERT_NE(root, nullptr);
    std::vector<std::string> custom;
    // The handler reads the user data as a std::string, which holds for this event name, and
    // copies the text so that the list does not depend on the event's lifetime.
    auto* listener = director->getEventDispatcher()->addCustomEventListener(
        "SNVAnimationManager_ActionForCallbackChannel_OrvWiseEvent",
        [&](EventCustom* event) { custom.push_back(*static_cast<std::string*>(event->getUserData())); });

    managerOf(root)->runAnimationsForSequenceNamed("solo");
    struct Case
    {
        // Seconds since the run started, not the length of a step.
        float until;
        std::vector<std::string> callbacks;
        std::vector<std::string> customEvents;
    };
    // Each row holds the complete logs up to its time, not what is new. For example, "root:self"
    // falls between 0.45 s and 0.55 s and is repeated in the later rows.
    const Case cases[] = {
        {0.45f, {}, {}},
        {0.55f, {"root:self"}, {}},
        {1.05f, {"root:self", "owner:root"}, {""}},
        {1.3f, {"root:self", "owner:root"}, {"", "ping"}},
        // Target type 4 and a name the root does not resolve add only their delay.
        {1.7f, {"root:self", "owner:root"}, {"", "ping"}},
        {1.8f, {"root:self", "owner:root", "root:self"}, {"", "ping"}},
    };
    float now = 0.f;
    for (const Case& c : cases) {
        // Turns the absolute times into steps: from 0.45 s to 0.55 s the clock moves 0.1 s. The
        // rows therefore have to stay in rising order of time.
        step(c.until - now);
        now = c.until;
        EXPECT_EQ(callbackLog(), c.callbacks) << "at " << c.until;
        EXPECT_EQ(custom, c.customEvents) << "at " << c.until;
    }
    // The listener refers to the local `custom` list while the dispatcher belongs to the director,
    // so it has to go before the list does.
    director->getEventDispatcher()->removeEventListener(listener);
}

TEST_F(TimelinePlayerTest, SpeedHalvesTracksButNotCompletionOrChannels)
{
    auto* owner = keep(new TimelineOwner());
    Node* root = loadOrder(owner);
    ASSERT_NE(root, nullptr);
    SNVAnimationManager* manager = managerOf(root);
    Node* mover = findTag(root, 1);
    manager->setAnimationSpeed(2.f);
    manager->runAnimationsForSequenceNamedTweenDuration("solo", 0.f, record("solo"));

    step(0.3f);
    // At normal speed 0.3 s would give about 30; at speed 2 the track has covered 60.
    EXPECT_NEAR(mover->getPosition().x, 60.f, 4.f);
    EXPECT_TRUE(callbackLog().empty());
    step(0.75f);
    EXPECT_FLOAT_EQ(mover->getPosition().x, 200.f);
    // Now at 1.05 s. The track has reached its end value of 200 in half its time, yet the log
    // holds just the two callbacks due by 1.05 s at normal speed.
    EXPECT_EQ(callbackLog(), (std::vector<std::string>{"root:self", "owner:root"}));
    step(0.85f);
    // At 1.9 s the sequence is still unfinished although its track stopped long ago: completion
    // keeps the unscaled 2 s.
    EXPECT_TRUE(events.empty());
    step(0.15f);
    EXPECT_EQ(events, (Events{"solo:end"}));

    // updateSpeed retunes a running track; setAnimationSpeed waits for the next run.
    manager->setAnimationSpeed(1.f);
    manager->runAnimationsForSequenceNamed("solo");
    step(0.5f);
    EXPECT_NEAR(mover->getPosition().x, 50.f, 3.f);
    manager->setAnimationSpeed(4.f);
    step(0.25f);
    // The new speed of 4 has no effect on this run: another 0.25 s at speed 1 adds 25, from 50 to
    // 75.
    EXPECT_NEAR(mover->getPosition().x, 75.f, 3.f);
    manager->updateSpeed(2.f);
    EXPECT_FLOAT_EQ(manager->getAnimationSpeed(), 2.f);
    step(0.25f);
    // After updateSpeed(2) the same 0.25 s adds 50, from 75 to 125. The call also replaced the
    // stored speed of 4.
    EXPECT_NEAR(mover->getPosition().x, 125.f, 4.f);
}

TEST_F(TimelinePlayerTest, SoundChannelFollowsTheSceneSoundSwitch)
{
    LogCapture quiet;
    std::vector<std::string> played;
    // The mapper is used as a probe: it notes each file name it is asked about and returns it
    // unchanged, so requests can be checked although the sound files do not exist.
    AudioEngine::setFileNameMapper([&](const std::string& file) {
        played.push_back(file);
        return file;
    });
    Node* root = loadOrder();
    ASSERT_NE(root, nullptr);
    SNVAnimationManager* manager = managerOf(root);
    FenmoConfig::setCCBAudioEnable(true);
    // Speed 2 would bring the first sound forward to about 0.25 s if sounds were scaled; it is
    // expected between 0.45 s and 0.55 s all the same.
    manager->setAnimationSpeed(2.f);
    manager->runAnimationsForSequenceNamed("solo");
    step(0.45f);
    EXPECT_TRUE(played.empty());
    step(0.1f);
    EXPECT_EQ(played, (std::vector<std::string>{"sfx/first.wav"}));
    FenmoConfig::setCCBAudioEnable(false);
    step(1.f);
    // The switch went off in the middle of the run and still silenced the second sound, so it is
    // consulted when a sound comes due, not when the sequence starts.
    EXPECT_EQ(played.size(), 1u);
    FenmoConfig::setCCBAudioEnable(true);
    manager->runAnimationsForSequenceNamed("solo");
    step(1.55f);
    // The first entry is from the earlier run. The new run adds both sounds within 1.55 s, which
    // shows that the silent step above did pass the second sound's time.
    EXPECT_EQ(played, (std::vector<std::string>{"sfx/first.wav", "sfx/first.wav", "sfx/second.wav"}));
    FenmoConfigRules::install();
}

TEST_F(TimelinePlayerTest, TrackDelaysFollowTheFirstKeyframeAndTheTween)
{
    Node* root = load("timeline_tracks");
    ASSERT_NE(root, nullptr);
    SNVAnimationManager* manager = managerOf(root);
    Node* late = findTag(root, 1);
    struct Case
    {
        float tween;
        float at;
        float x;
    };
    // The track waits about 0.5 s and then goes from 0 to 100 in 1 s, so at 1 s it shows 50. With
    // a tween of 0.2 s the same point is reached at 0.2 + 0.5 + 0.5 = 1.2 s.
    const Case cases[] = {
        {0.f, 0.45f, 0.f},
        {0.f, 1.f, 50.f},
        {0.f, 1.6f, 100.f},
        // The tween moves from the base value (5, 7) to the first frame, then the track starts 0.2 s later.
        {0.2f, 0.1f, 2.5f},
        {0.2f, 0.65f, 0.f},
        {0.2f, 1.2f, 50.f},
        {0.2f, 1.8f, 100.f},
    };
    for (const Case& c : cases) {
        // "single" does not animate this node's position, so running it puts the node back on its
        // base value and each row starts from the same place whatever the previous one left.
        manager->runAnimationsForSequenceNamedTweenDuration("single", 0.f, nullptr);
        EXPECT_EQ(late->getPosition(), Vec2(5.f, 7.f));
        manager->runAnimationsForSequenceNamedTweenDuration("offset", c.tween, nullptr);
        step(c.at);
        EXPECT_NEAR(late->getPosition().x, c.x, 2.f) << "tween " << c.tween << " at " << c.at;
    }
}

TEST_F(TimelinePlayerTest, FirstFramesBaseValuesAndStoppedForeignActions)
{
    Node* root = load("timeline_tracks");
    ASSERT_NE(root, nullptr);
    SNVAnimationManager* manager = managerOf(root);
    Node* still = findTag(root, 2);
    ASSERT_NE(still, nullptr);

    manager->runAnimationsForSequenceNamed("fade");
    step(1.05f);
    // Leaves the opacity at 0, well away from the base value of 200, so that the later check can
    // tell a reset from a value that was not touched.
    EXPECT_EQ(still->getOpacity(), 0);

    // An action the manager did not start, long enough that it cannot have finished by itself
    // before the count of running actions is taken.
    still->runAction(RotateBy::create(5.f, 90.f));
    manager->runAnimationsForSequenceNamed("single");
    // One keyframe: shown at once and nothing runs, not even the foreign action.
    EXPECT_EQ(still->getPosition(), Vec2(50.f, 60.f));
    EXPECT_EQ(still->getNumberOfRunningActions(), 0);
    // Opacity is not animated by "single": back to its scene-file value.
    EXPECT_EQ(still->getOpacity(), 200);
    step(0.6f);
    EXPECT_EQ(still->getPosition(), Vec2(50.f, 60.f));

    // -1 is no sequence: every animated node shows its base values.
    manager->refreshStatusOnFirstFream(-1, 0.f);
    EXPECT_EQ(still->getPosition(), Vec2(1.f, 2.f));
    EXPECT_EQ(manager->getRunningSequenceName(), nullptr);
}

TEST_F(TimelinePlayerTest, InstantKeyframesSwitchAtTheLaterKeyframeAndAreNeverEased)
{
    Node* root = load("timeline_tracks");
    ASSERT_NE(root, nullptr);
    Node* flag = findTag(root, 3);
    managerOf(root)->runAnimationsForSequenceNamed("switch");
    struct Case
    {
        float until;
        bool visible;
    };
    // The times sit on both sides of the keyframes at 1 s and 2 s. The value of a keyframe holds
    // until the next one is reached, so halfway, at 0.5 s, the node still shows the first value.
    const Case cases[] = {{0.5f, true}, {0.95f, true}, {1.05f, false}, {1.95f, false}, {2.05f, true}};
    float now = 0.f;
    for (const Case& c : cases) {
        step(c.until - now);
        now = c.until;
        EXPECT_EQ(flag->isVisible(), c.visible) << "at " << c.until;
    }
}

TEST_F(TimelinePlayerTest, SpriteFrameKeyframesAndTheirBaseObject)
{
    Texture2D* texture =
        director->getTextureCache()->addImage(std::string(PLUMORA_TEST_DATA) + "/fx/fx_particle.png");
    ASSERT_NE(texture, nullptr);
    SpriteFrameCache* cache = SpriteFrameCache::getInstance();
    const char* names[] = {"tl_base.png", "tl_a.png", "tl_b.png"};
    SpriteFrame* frames[3] = {};
    for (int i = 0; i < 3; ++i) {
        // Three one-pixel rects at different x positions let one texture supply frames that
        // isFrameDisplayed() can tell apart.
        frames[i] = SpriteFrame::createWithTexture(texture, Rect(static_cast<float>(i), 0, 1, 1));
        // The frames have to be cached before the scene file is loaded, because the file and its
        // keyframes find them by name.
        cache->addSpriteFrame(frames[i], names[i]);
    }
    Node* root = load("timeline_frames");
    ASSERT_NE(root, nullptr);
    auto* sprite = dynamic_cast<Sprite*>(findTag(root, 1));
    ASSERT_NE(sprite, nullptr);
    EXPECT_TRUE(sprite->isFrameDisplayed(frames[0]));

    managerOf(root)->runAnimationsForSequenceNamed("flip");
    EXPECT_TRUE(sprite->isFrameDisplayed(frames[1]));
    step(0.95f);
    EXPECT_TRUE(sprite->isFrameDisplayed(frames[1]));
    step(0.1f);
    EXPECT_TRUE(sprite->isFrameDisplayed(frames[2]));
    // "rest" does not animate the frame: the scene file's frame comes back.
    managerOf(root)->runAnimationsForSequenceNamed("rest");
    EXPECT_TRUE(sprite->isFrameDisplayed(frames[0]));
    // The cache is shared by the whole process; dropping it keeps these names out of later tests.
    SpriteFrameCache::destroyInstance();
}

TEST_F(TimelinePlayerTest, NodeAnimationByNameMovesByTheOffset)
{
    Node* root = load("timeline_tracks");
    ASSERT_NE(root, nullptr);
    SNVAnimationManager* manager = managerOf(root);
    Node* late = findTag(root, 1);
    // Three ways to get no action: a name that is no sequence, a node that "offset" does not
    // animate, and a sequence that does not animate this node.
    EXPECT_EQ(manager->getNodeAniByName("nothing", late, Vec2(10.f, 0.f)), nullptr);
    EXPECT_EQ(manager->getNodeAniByName("offset", root, Vec2(10.f, 0.f)), nullptr);
    EXPECT_EQ(manager->getNodeAniByName("fade", late, Vec2(10.f, 0.f)), nullptr);

    Spawn* action = manager->getNodeAniByName("offset", late, Vec2(10.f, 0.f));
    ASSERT_NE(action, nullptr);
    // The unary plus makes a temporary of the constant, since EXPECT_EQ takes its arguments by
    // reference and could otherwise need a definition outside the class.
    EXPECT_EQ(action->getTag(), +Action::INVALID_TAG);
    late->setPosition(Vec2(0.f, 0.f));
    late->runAction(action);
    step(0.45f);
    // The action keeps the track's delay of about 0.5 s, so nothing has moved at 0.45 s.
    EXPECT_EQ(late->getPosition(), Vec2(0.f, 0.f));
    step(1.2f);
    // The track's last x of 100 plus the offset of 10, reached by 1.65 s.
    EXPECT_EQ(late->getPosition(), Vec2(110.f, 0.f));
}

TEST_F(TimelinePlayerTest, AnimationTracksDriveTheEmbeddedFile)
{
    Node* root = load("timeline_host");
    ASSERT_NE(root, nullptr);
    Node* sub = findTag(root, 21);
    Node* subAuto = findTag(root, 22);
    SNVAnimationManager* subManager = managerOf(sub);
    SNVAnimationManager* autoManager = managerOf(subAuto);
    ASSERT_NE(subManager, nullptr);
    ASSERT_NE(autoManager, nullptr);
    // The embedded file has a manager of its own; if both nodes shared one, the checks below would
    // be watching the host's sequence.
    ASSERT_NE(subManager, managerOf(root));
    Node* dot = findTag(sub, 11);
    ASSERT_NE(dot, nullptr);
    // Loading alone leaves the file without auto-play idle, while the other one is already running
    // "b".
    EXPECT_EQ(subManager->getRunningSequenceName(), nullptr);
    EXPECT_STREQ(autoManager->getRunningSequenceName(), "b");

    managerOf(root)->runAnimationsForSequenceNamed("drive");
    // The first frame puts the sub-file on the first frame of sequence 0.
    EXPECT_EQ(dot->getPosition(), Vec2(10.f, 0.f));
    step(0.1f);
    EXPECT_STREQ(subManager->getRunningSequenceName(), "a");
    step(0.85f);
    EXPECT_STREQ(subManager->getRunningSequenceName(), "a");
    step(0.1f);
    EXPECT_STREQ(subManager->getRunningSequenceName(), "b");
    // An x of 0 is neither the base value 3 nor the 10 that "a" begins with, so the switch to "b"
    // has also put its first frame on show.
    EXPECT_EQ(dot->getPosition().x, 0.f);

    // -1 on a file without auto-play: back to its base values, nothing runs;
    // -2 on one with auto-play "b": that sequence.
    subManager->runAnimationsForSequenceNamed("a");
    // Moves the dot away from its base position first; otherwise finding it on (3, 4) would not
    // show that "auto" put it back.
    step(0.5f);
    managerOf(root)->runAnimationsForSequenceNamed("auto");
    EXPECT_EQ(dot->getPosition(), Vec2(3.f, 4.f));
    step(0.6f);
    EXPECT_EQ(subManager->getRunningSequenceName(), nullptr);
    EXPECT_EQ(dot->getPosition(), Vec2(3.f, 4.f));
    EXPECT_STREQ(autoManager->getRunningSequenceName(), "b");
}

TEST_F(TimelinePlayerTest, SequenceIdsNamingNoSequenceRunNothing)
{
    LogCapture log;
    Node* root = loadFile("timeline_missing");
    ASSERT_NE(root, nullptr);
    EXPECT_TRUE(log.contains("no sequence 7"));
    SNVAnimationManager* manager = managerOf(root);
    Node* node = findTag(root, 1);
    // The unknown id is reported during loading and leaves the node on its base opacity of 100
    // instead of some half-started state.
    EXPECT_EQ(node->getOpacity(), 100);
    EXPECT_EQ(manager->getRunningSequenceName(), nullptr);

    manager->runAnimationsForSequenceNamedTweenDuration("only", 0.f, record("only"));
    EXPECT_EQ(node->getOpacity(), 255);
    step(0.6f);
    // The callback still reports "chained", since the sequence names a successor; that id 9 does
    // not exist is found when the successor is to start, and the node then returns to its base
    // opacity.
    EXPECT_EQ(events, (Events{"only:chained"}));
    EXPECT_TRUE(log.contains("no sequence 9"));
    EXPECT_EQ(manager->getRunningSequenceName(), nullptr);
    EXPECT_EQ(node->getOpacity(), 100);
    step(1.f);
    EXPECT_EQ(events.size(), 1u);

    // A name that is no sequence does nothing at all.
    manager->runAnimationsForSequenceNamedTweenDuration("absent", 0.f, record("absent"));
    // The count is still 1, so the callback was dropped without a call, and an unknown name has a
    // duration of 0.
    EXPECT_TRUE(events.size() == 1u && manager->getSequenceDuration("absent") == 0.f);
}

TEST_F(TimelinePlayerTest, ParticleFrameIndexSkeletonAndRotationTracks)
{
    Node* root = load("timeline_kinds");
    ASSERT_NE(root, nullptr);
    auto* particles = dynamic_cast<QRTCCParticleSystem*>(findTag(root, 1));
    auto* frames = dynamic_cast<VXFrameActionSprite*>(findTag(root, 2));
    auto* skeleton = dynamic_cast<spine::SkeletonAnimation*>(findTag(root, 3));
    Node* turner = findTag(root, 4);
    ASSERT_TRUE(particles && frames && skeleton && turner);

    LogCapture quiet; // the frame sprite has no frames cached and says so
    managerOf(root)->runAnimationsForSequenceNamed("play");
    EXPECT_EQ(frames->getFrameIndex(), 3);
    // The steps below add up to checks at 0.05, 0.6, 0.9, 1.0, 1.1, 1.6 and 2.1 s after the start,
    // so changing one of them shifts those that follow.
    step(0.05f);
    // Easing 0 holds the end value from the first step.
    EXPECT_EQ(particles->getGravity(), Vec2(5.f, 30.f));
    ASSERT_NE(skeleton->getCurrent(0), nullptr);
    ASSERT_NE(skeleton->getCurrent(0)->getAnimation(), nullptr);
    EXPECT_EQ(skeleton->getCurrent(0)->getAnimation()->name, "wave");
    EXPECT_TRUE(skeleton->getCurrent(0)->getLoop());

    step(0.55f);
    EXPECT_EQ(frames->getFrameIndex(), 5);
    EXPECT_NEAR(turner->getRotationSkewX(), 18.f, 0.6f);
    EXPECT_FLOAT_EQ(turner->getRotationSkewY(), 12.f);
    step(0.3f);
    EXPECT_EQ(frames->getFrameIndex(), 6);
    step(0.1f);
    // Halfway through the track: the speed is on its way to 200 and its variance on its way to 0,
    // the values checked at the end.
    EXPECT_NEAR(particles->getSpeed(), 150.f, 1.f);
    EXPECT_NEAR(particles->getSpeedVar(), 5.f, 0.1f);
    step(0.1f);
    EXPECT_EQ(frames->getFrameIndex(), 7);
    EXPECT_EQ(turner->getColor(), Color3B(200, 100, 50));
    ASSERT_NE(skeleton->getCurrent(0), nullptr);
    EXPECT_EQ(skeleton->getCurrent(0)->getAnimation()->name, "hide");
    EXPECT_FALSE(skeleton->getCurrent(0)->getLoop());
    step(0.5f);
    ASSERT_NE(skeleton->getCurrent(0), nullptr);
    // Once "hide" is over the track entry still exists but holds no animation, which is why the
    // two pointers are checked separately.
    EXPECT_EQ(skeleton->getCurrent(0)->getAnimation(), nullptr);
    step(0.5f);
    EXPECT_FLOAT_EQ(particles->getSpeed(), 200.f);
    EXPECT_FLOAT_EQ(particles->getSpeedVar(), 0.f);
}

TEST_F(TimelinePlayerTest, EasingOptionsThatMakeNoCurveAreReplacedWhenRead)
{
    LogCapture log;
    Node* root = load("timeline_bad_options");
    ASSERT_NE(root, nullptr);
    SNVAnimationManager* manager = managerOf(root);
    const int inId = manager->getSequenceId("in");
    struct Case
    {
        int tag;
        const char* track;
        std::array<float, 4> options;
    };
    // Rates -2, -0.5, -1 and NaN read as 1; the curve with NaN and infinities
    // as the straight one; an infinite period as 0 (the engine's default).
    const Case cases[] = {
        {1, "opacity", {1.f, 0.f, 0.f, 0.f}}, {2, "opacity", {1.f, 0.f, 0.f, 0.f}},
        {3, "color", {1.f, 0.f, 0.f, 0.f}},   {4, "color", {1.f, 0.f, 0.f, 0.f}},
        {5, "opacity", {0.f, 0.f, 1.f, 1.f}}, {6, "opacity", {0.f, 0.f, 0.f, 0.f}},
    };
    for (const Case& c : cases) {
        // Looks at the stored tracks before anything is played, so the replacement has to happen
        // while reading the file and not at the first use of the curve.
        const scenova::SNVSequenceTracks* tracks = manager->getNodeTracks(findTag(root, c.tag));
        ASSERT_TRUE(tracks && tracks->find(inId)) << c.tag;
        const scenova::SNVSequenceProperty* track = tracks->find(inId)->at(c.track);
        ASSERT_NE(track, nullptr) << c.tag;
        const float* opt = track->getKeyframes().at(0).getEasingOpt();
        // Copied into an array because comparing the bare pointers would compare addresses, not
        // the four options.
        EXPECT_EQ((std::array<float, 4>{opt[0], opt[1], opt[2], opt[3]}), c.options) << c.tag;
    }
    // One message for each of the six rows above.
    EXPECT_EQ(log.count("has options that make no curve"), 6);

    // Played, every frame holds bytes of the tracks' ranges; tracks whose ends
    // are equal stay put (a NaN progress would have made them garbage).
    manager->runAnimationsForSequenceNamed("in");
    // The checks come before the step, so frame 0 covers the state right after the start and the
    // last rounds cover the time after the end.
    for (int frame = 0; frame <= 61; ++frame) {
        SCOPED_TRACE(frame);
        EXPECT_EQ(findTag(root, 1)->getOpacity(), 100);
        EXPECT_EQ(findTag(root, 2)->getOpacity(), 100);
        EXPECT_EQ(findTag(root, 3)->getColor(), Color3B(10, 20, 30));
        EXPECT_EQ(findTag(root, 4)->getColor(), Color3B(10, 20, 30));
        EXPECT_GE(findTag(root, 5)->getOpacity(), 50);
        EXPECT_LE(findTag(root, 5)->getOpacity(), 150);
        if (frame == 30) {
            // The replaced curve is a straight line: halfway from 50 to 150 is 100.
            EXPECT_NEAR(findTag(root, 5)->getOpacity(), 100, 2);
        }
        step(kFrame);
    }
    EXPECT_EQ(findTag(root, 5)->getOpacity(), 150);
    EXPECT_EQ(findTag(root, 6)->getOpacity(), 200);
}

TEST_F(TimelinePlayerTest, AnimationTrackOnTheFilesOwnRootIsRefused)
{
    // The root's "animation" track names the file's own sequence: run, it would
    // restart the file on every frame.
    LogCapture log;
    Node* root = loadFile("timeline_self_animation");
    ASSERT_NE(root, nullptr);
    Node* mover = findTag(root, 1);
    managerOf(root)->runAnimationsForSequenceIdTweenDuration(0, 0.f, record("loop"));
    // Logged once, when the run is started; the same count at the end shows that later frames do
    // not try again.
    EXPECT_EQ(log.count("on the root of 'timeline_self_animation.scenova' would run the file itself"), 1);
    step(0.5f);
    // Covers 100 units in 1 s, so 50 after 0.5 s. A file restarted on each frame would still have
    // its mover near the start.
    EXPECT_NEAR(mover->getPosition().x, 50.f, 2.f);
    step(0.6f);
    EXPECT_EQ(events, (Events{"loop:end"}));
    EXPECT_EQ(mover->getPosition(), Vec2(100.f, 0.f));
    EXPECT_EQ(log.count("would run the file itself"), 1);
}

TEST_F(TimelinePlayerTest, AnimatedNodesRemovedFromTheTreeStayValidUntilTheManagerGoes)
{
    Node* root = load("timeline_tracks");
    ASSERT_NE(root, nullptr);
    SNVAnimationManager* manager = managerOf(root);

    // Removed and no longer held by the tree: a run still resets and starts it.
    findTag(root, 1)->removeFromParentAndCleanup(true);
    step(kFrame);
    // No value is compared here: what counts is that the reset and the start reach the removed
    // node without touching freed memory.
    manager->runAnimationsForSequenceNamed("offset");
    step(0.1f);

    // Removed while held elsewhere: the manager lets go of it (and of the actions
    // it started there) when the file goes.
    Node* held = findTag(root, 2);
    // The test's own reference, and the one expected to be left when the count is read at the end.
    held->retain();
    held->removeFromParentAndCleanup(true);
    manager->runAnimationsForSequenceNamed("fade");
    step(0.5f);
    EXPECT_EQ(held->getOpacity(), 255) << "not in the running scene: its fade waits";
    root->removeFromParentAndCleanup(true);
    step(kFrame);
    // Down to the reference taken above, so the tree, the manager and the waiting fade have all
    // let go of the node.
    EXPECT_EQ(held->getReferenceCount(), 1u);
    held->release();
}

} // namespace
