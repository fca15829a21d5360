// The timeline actions: tweens that capture their start when they start,
// instant keyframe actions, the instant ease and the skeleton frame action.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "2d/ActionInterval.h"
#include "2d/SpriteFrame.h"
#include "SNVActions.h"
#include "SpineActionInstant.h"
#include "audio/AudioEngine.h"
#include "base/FenmoConfig.h"
#include "base/FenmoConfigRules.h"
#include "renderer/TextureCache.h"
#include "timeline_test_support.h"

using namespace fenmo2d;
using namespace scenova;
using timeline_test::LogCapture;

namespace {

using PairGet = std::function<Vec2(QRTCCParticleSystem*)>;
using PairSet = std::function<void(QRTCCParticleSystem*, const Vec2&)>;
using Make = std::function<SNVParticleTween*(float, const Vec2&)>;

// One row per tween class, so that a single test body can drive them all. The getter and setter
// fold a property into a Vec2: for most rows x is the value and y its variance, for gravity and
// the position variance the two axes.
struct ParticleCase
{
    const char* name;
    Make make;
    PairGet get;
    PairSet set;
};

// Builds a row from the class name and its four accessor names. #Class turns the name into the
// string printed on failure. The lambdas capture nothing, and the setter writes x and y through
// two separate calls because these properties are stored as two floats.
#define PAIR_CASE(Class, Get, GetVar, Set, SetVar)                                                           \
    ParticleCase                                                                                             \
    {                                                                                                        \
#Class, [](float d, const Vec2& e) -> SNVParticleTween* { return Class::create(d, e); },             \
            [](QRTCCParticleSystem* s) { return Vec2(s->Get(), s->GetVar()); },                              \
            [](QRTCCParticleSystem* s, const Vec2& p) {                                                      \
                s->Set(p.x);                                                                                 \
                s->SetVar(p.y);                                                                              \
            }       \
    }

// The last two rows are written out by hand because their accessors already take and return a
// Vec2, which the macro's pair of float accessors can't express.
std::vector<ParticleCase> particleCases()
{
    return {
        PAIR_CASE(SNVParticleSpeedTo, getSpeed, getSpeedVar, setSpeed, setSpeedVar),
        PAIR_CASE(SNVParticleLifeTo, getLife, getLifeVar, setLife, setLifeVar),
        PAIR_CASE(SNVParticleStartSizeTo, getStartSize, getStartSizeVar, setStartSize, setStartSizeVar),
        PAIR_CASE(SNVParticleEndSizeTo, getEndSize, getEndSizeVar, setEndSize, setEndSizeVar),
        PAIR_CASE(SNVParticleStartSpinTo, getStartSpin, getStartSpinVar, setStartSpin, setStartSpinVar),
        PAIR_CASE(SNVParticleEndSpinTo, getEndSpin, getEndSpinVar, setEndSpin, setEndSpinVar),
        PAIR_CASE(SNVParticleAngleTo, getAngle, getAngleVar, setAngle, setAngleVar),
        PAIR_CASE(SNVParticleTangentialAccelTo, getTangentialAccel, getTangentialAccelVar, setTangentialAccel,
                  setTangentialAccelVar),
        PAIR_CASE(SNVParticleRadialAccelTo, getRadialAccel, getRadialAccelVar, setRadialAccel,
                  setRadialAccelVar),
        PAIR_CASE(SNVParticleStartRadiusTo, getStartRadius, getStartRadiusVar, setStartRadius,
                  setStartRadiusVar),
        PAIR_CASE(SNVParticleEndRadiusTo, getEndRadius, getEndRadiusVar, setEndRadius, setEndRadiusVar),
        PAIR_CASE(SNVParticleRotatePerSecondTo, getRotatePerSecond, getRotatePerSecondVar, setRotatePerSecond,
                  setRotatePerSecondVar),
        ParticleCase{
            "SNVParticlePosVarTo",
            [](float d, const Vec2& e) -> SNVParticleTween* { return SNVParticlePosVarTo::create(d, e); },
            [](QRTCCParticleSystem* s) { return s->getPosVar(); },
            [](QRTCCParticleSystem* s, const Vec2& p) { s->setPosVar(p); }},
        ParticleCase{"SNVGravityTo",
                     [](float d, const Vec2& e) -> SNVParticleTween* { return SNVGravityTo::create(d, e); },
                     [](QRTCCParticleSystem* s) { return s->getGravity(); },
                     [](QRTCCParticleSystem* s, const Vec2& p) { s->setGravity(p); }},
    };
}

#undef PAIR_CASE

class TimelineActionsTest : public timeline_test::TimelineFixture
{
};

// Each tween is driven by hand through startWithTarget and update, without a scheduler, so the
// progress is exact and the expected values can be worked out from start + (end - start) * t.
TEST_F(TimelineActionsTest, ParticleTweensCaptureTheirStartAndMeetTheEnd)
{
    for (const ParticleCase& c : particleCases()) {
        QRTCCParticleSystem* system = QRTCCParticleSystem::createWithTotalParticles(4);
        ASSERT_NE(system, nullptr);
        // A decoy start, in place while the tween is made. A tween that captured it at creation
        // would stand at (100.5, 0.5) at half time instead of the (150, 5) expected below.
        c.set(system, Vec2(1.f, 1.f));
        SNVParticleTween* tween = c.make(2.f, Vec2(200.f, 0.f));
        ASSERT_NE(tween, nullptr) << c.name;
        // The start is what the system holds when the tween starts, not when it was made.
        c.set(system, Vec2(100.f, 10.f));
        tween->startWithTarget(system);
        tween->update(0.5f);
        // Half way from (100, 10) to (200, 0): 100 + 0.5 * 100 = 150 and 10 - 0.5 * 10 = 5.
        EXPECT_EQ(c.get(system), Vec2(150.f, 5.f)) << c.name;
        tween->update(1.f);
        EXPECT_EQ(c.get(system), Vec2(200.f, 0.f)) << c.name;
        // These tweens are given only an end value, and reverse() answers null rather than a
        // tween, so callers have to check its result.
        EXPECT_EQ(tween->reverse(), nullptr) << c.name;

        // A clone keeps duration and end, and captures its own start.
        auto* copy = dynamic_cast<SNVParticleTween*>(tween->clone());
        ASSERT_NE(copy, nullptr) << c.name;
        // Dereferencing both pointers compares the dynamic types. A subclass that inherited
        // clone() and returned some other tween class would pass the cast above but fail here.
        EXPECT_EQ(typeid(*copy), typeid(*tween)) << c.name;
        EXPECT_FLOAT_EQ(copy->getDuration(), 2.f);
        // A start unlike the first one, (0, 20), shows whether the clone carried over the captured
        // value. At a quarter of the way it must give 0 + 0.25 * 200 = 50 and 20 - 0.25 * 20 = 15.
        c.set(system, Vec2(0.f, 20.f));
        copy->startWithTarget(system);
        copy->update(0.25f);
        EXPECT_EQ(c.get(system), Vec2(50.f, 15.f)) << c.name;
    }

    // Other targets are left alone.
    LogCapture log;
    // With a target of the wrong kind, both startWithTarget and update have to return normally,
    // and the mismatch shows only as a log message naming the tween class.
    Node* plain = Node::create();
    SNVParticleSpeedTo* speed = SNVParticleSpeedTo::create(1.f, Vec2(1.f, 1.f));
    speed->startWithTarget(plain);
    speed->update(0.5f);
    EXPECT_TRUE(log.contains("SNVParticleSpeedTo: the target is no particle system"));
}

// The node starts with different skews on the two axes, so a tween that touches the wrong axis, or
// both, is noticed. At half time towards 40 the x axis gives (10 + 40) / 2 = 25 and the y axis (4
// + 40) / 2 = 22; an untouched axis keeps 10 or 4.
TEST_F(TimelineActionsTest, RotationTweensTurnTheirOwnAxes)
{
    struct Case
    {
        const char* name;
        std::function<ActionInterval*(float, float)> make;
        float x, y; // expected rotation skews at half time from (10, 4) towards 40
    };
    const Case cases[] = {
        {"rotation", [](float d, float a) { return SNVRotateTo::create(d, a); }, 25.f, 25.f},
        {"rotationX", [](float d, float a) { return SNVRotateXTo::create(d, a); }, 25.f, 4.f},
        {"rotationY", [](float d, float a) { return SNVRotateYTo::create(d, a); }, 10.f, 22.f},
    };
    for (const Case& c : cases) {
        Node* node = Node::create();
        node->setRotationSkewX(10.f);
        node->setRotationSkewY(4.f);
        // The tween of the whole rotation needs both axes to agree at the start. This replaces the
        // y skew of 4 by 10, which is why that row expects 25 on both axes.
        if (std::string(c.name) == "rotation") node->setRotation(10.f);
        ActionInterval* tween = c.make(1.f, 40.f);
        tween->startWithTarget(node);
        tween->update(0.5f);
        EXPECT_FLOAT_EQ(node->getRotationSkewX(), c.x) << c.name;
        EXPECT_FLOAT_EQ(node->getRotationSkewY(), c.y) << c.name;
        EXPECT_EQ(tween->reverse(), nullptr);
    }

    // Two tweens of one track: the first starts from what the node holds at its start, the second
    // from where the first ended.
    Node* node = Node::create();
    // The track lasts 2 s, so progress 0.25 is the middle of the first tween and 0.75 the middle
    // of the second.
    Sequence* track = Sequence::create(SNVRotateTo::create(1.f, 30.f), SNVRotateTo::create(1.f, 90.f));
    // Set after the track is built, so 65 = (100 + 30) / 2 comes out only if the first tween reads
    // its start in startWithTarget.
    node->setRotation(100.f);
    track->startWithTarget(node);
    track->update(0.25f);
    EXPECT_FLOAT_EQ(node->getRotation(), 65.f);
    // A disturbance that must not reach the second tween. Passing the boundary first drives the
    // first tween to its end of 30, and the second then starts there: (30 + 90) / 2 = 60. Starting
    // from -50 would give 20.
    node->setRotation(-50.f);
    track->update(0.75f);
    EXPECT_FLOAT_EQ(node->getRotation(), 60.f);
}

TEST_F(TimelineActionsTest, FrameIndexTruncatesTowardZero)
{
    LogCapture quiet; // no frames are cached for the indexes
    struct Case
    {
        int first, last;
        float t;
        int shown;
    };
    // The interpolated index itself is cut, not the distance travelled. Upwards, 3 + 4 * 0.74 =
    // 5.96 shows 5. Downwards, 7 - 4 * 0.3 = 5.8 shows 5, whereas cutting the distance of 1.2
    // first would show 6. A falling track therefore leaves its first frame almost at once (6.96
    // shows 6), and the last index of a rising one appears only at progress 1.
    const Case cases[] = {{3, 7, 0.f, 3}, {3, 7, 0.5f, 5}, {3, 7, 0.74f, 5}, {3, 7, 0.99f, 6},
                          {3, 7, 1.f, 7}, {7, 3, 0.3f, 5}, {7, 3, 0.01f, 6}, {7, 3, 1.f, 3}};
    for (const Case& c : cases) {
        VXFrameActionSprite* sprite = VXFrameActionSprite::create();
        SNVFrameIndexTo* tween = SNVFrameIndexTo::create(1.f, c.first, c.last);
        tween->startWithTarget(sprite);
        tween->update(c.t);
        EXPECT_EQ(sprite->getFrameIndex(), c.shown) << c.first << "->" << c.last << " at " << c.t;
    }
    SNVFrameIndexTo* tween = SNVFrameIndexTo::create(1.f, 0, 9);
    EXPECT_EQ(tween->reverse(), nullptr);
    Node* plain = Node::create();
    tween->startWithTarget(plain);
    tween->update(0.5f);
    EXPECT_TRUE(quiet.contains("SNVFrameIndexTo: the target is no frame-index sprite"));
}

TEST_F(TimelineActionsTest, EaseInstantHoldsTheEndAndSharesItsInnerAction)
{
    Node* node = Node::create();
    // The action is run by the director's frame step here, so the node has to be part of the
    // running scene.
    scene->addChild(node);
    SNVRotateTo* turn = SNVRotateTo::create(2.f, 90.f);
    SNVEaseInstant* instant = SNVEaseInstant::create(turn);
    ASSERT_NE(instant, nullptr);
    EXPECT_FLOAT_EQ(instant->getDuration(), 2.f);
    node->runAction(instant);
    // A single frame of a 2 s action is enough to reach the full 90 degrees, since the ease hands
    // its inner action the end whatever the elapsed share.
    director->stepFrame(timeline_test::kFrame);
    EXPECT_FLOAT_EQ(node->getRotation(), 90.f);
    instant->update(0.4f);
    EXPECT_FLOAT_EQ(node->getRotation(), 90.f);
    // Negative progress is the one case that leads back to the start, here the node's initial
    // rotation of 0.
    instant->update(-0.1f);
    EXPECT_FLOAT_EQ(node->getRotation(), 0.f);

    SNVEaseInstant* copy = instant->clone();
    ASSERT_NE(copy, nullptr);
    // The clone points at the very same inner action, unlike the bezier ease, whose clone gets an
    // inner action of its own. Whatever the inner action captures when it starts is thus shared by
    // original and clone.
    EXPECT_EQ(copy->getInnerAction(), instant->getInnerAction());
    LogCapture quiet;
    EXPECT_EQ(instant->reverse(), nullptr);
    EXPECT_EQ(SNVEaseInstant::create(nullptr), nullptr);
}

TEST_F(TimelineActionsTest, SetSpriteFrameShowsItsFrameOnce)
{
    Texture2D* texture =
        director->getTextureCache()->addImage(std::string(PLUMORA_TEST_DATA) + "/fx/fx_particle.png");
    ASSERT_NE(texture, nullptr);
    SpriteFrame* frame = SpriteFrame::createWithTexture(texture, Rect(0, 0, 2, 2));
    // Read before the action exists, so the check below measures only the one reference the action
    // takes, whatever the texture and autorelease code already hold.
    const unsigned int held = frame->getReferenceCount();
    SNVSetSpriteFrame* action = SNVSetSpriteFrame::create(frame);
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(frame->getReferenceCount(), held + 1);

    Sprite* sprite = Sprite::create();
    action->startWithTarget(sprite);
    // Starting the action must not count as performing it; the flag turns true only with the
    // update that shows the frame.
    EXPECT_FALSE(action->isUpdateDone());
    action->update(1.f);
    EXPECT_TRUE(action->isUpdateDone());
    EXPECT_TRUE(sprite->isFrameDisplayed(frame));

    // The reverse is a new action with the same frame, not an undo: running it shows this frame
    // again instead of the one displayed before.
    SNVSetSpriteFrame* back = action->reverse();
    ASSERT_NE(back, nullptr);
    EXPECT_NE(back, action);
    EXPECT_EQ(back->getSpriteFrame(), frame);
    EXPECT_EQ(action->clone()->getSpriteFrame(), frame);

    // A plain node and a missing frame change nothing.
    Node* plain = Node::create();
    back->startWithTarget(plain);
    back->update(1.f);
    // Creating the action with a null frame still yields a usable action. Its update has to skip
    // the sprite, which keeps the frame set earlier.
    SNVSetSpriteFrame* none = SNVSetSpriteFrame::create(nullptr);
    none->startWithTarget(sprite);
    none->update(1.f);
    EXPECT_TRUE(sprite->isFrameDisplayed(frame));
}

TEST_F(TimelineActionsTest, SoundEffectPlaysOnlyWhileSceneSoundsAreOn)
{
    LogCapture quiet;
    std::vector<std::string> played;
    // The mapper serves as a play counter: a sound that is really sent to the engine passes its
    // file name through here. It refers to a local vector, so it must not be called after the test
    // returns.
    AudioEngine::setFileNameMapper([&](const std::string& file) {
        played.push_back(file);
        return file;
    });
    SNVSoundEffect* sound = SNVSoundEffect::actionWithSoundFile("sfx/pop.wav", 1.5f, -0.25f, 0.5f);
    ASSERT_NE(sound, nullptr);
    struct Case
    {
        bool enabled;
        size_t plays;
    };
    // plays is the running total, not the count per step: one play, still one while sounds are
    // off, then two. The same action object is reused for all three steps.
    const Case cases[] = {{true, 1}, {false, 1}, {true, 2}};
    for (const Case& c : cases) {
        FenmoConfig::setCCBAudioEnable(c.enabled);
        sound->startWithTarget(Node::create());
        sound->update(1.f);
        // The action counts as done even with sounds switched off, so a muted scene's timeline
        // doesn't wait for it.
        EXPECT_TRUE(sound->isUpdateDone());
        EXPECT_EQ(played.size(), c.plays);
    }
    EXPECT_EQ(played.back(), "sfx/pop.wav");
    // A sound has no backward form, so reverse() gives the same file and settings as clone().
    for (SNVSoundEffect* copy : {sound->clone(), sound->reverse()}) {
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->getSoundFile(), "sfx/pop.wav");
        EXPECT_EQ(copy->getPitch(), 1.5f);
        EXPECT_EQ(copy->getPan(), -0.25f);
        EXPECT_EQ(copy->getGain(), 0.5f);
    }
    // The setting is static and outlives this test; left off, it would mute scene sounds for tests
    // that run later in the same process.
    FenmoConfig::setCCBAudioEnable(true);
    FenmoConfigRules::install();
}

// A root node carrying a manager with sequences "a" (id 0) and "b" (id 1).
Node* embeddedRoot(int autoPlayId)
{
    Node* root = Node::create();
    SNVAnimationManager* manager = SNVAnimationManager::create();
    const char* names[] = {"a", "b"};
    for (int id = 0; id < 2; ++id) {
        SNVSequence* sequence = SNVSequence::create();
        sequence->setName(names[id]);
        sequence->setSequenceId(id);
        sequence->setChainedSequenceId(-1);
        sequence->setDuration(1.f);
        manager->getSequences().pushBack(sequence);
    }
    // An id of -1 matches neither sequence and stands for a file without auto-play.
    manager->setAutoPlaySequenceId(autoPlayId);
    manager->setRootNode(root);
    // Links the pair both ways: the manager knows its root, and the root carries the manager,
    // which the test fetches back with fromNode.
    root->setUserObject(manager);
    return root;
}

TEST_F(TimelineActionsTest, AnimationRunsTheEmbeddedFilesSequence)
{
    struct Case
    {
        int id;
        int autoPlay;
        const char* running;
        int resolvedId;
    };
    // An id of 0 or more picks that sequence whatever the auto-play setting, as in the first row,
    // where auto-play is off and "b" still runs. Both -1 and -2 defer to the manager's auto-play
    // id: -2 with auto-play 1 runs "b", -1 with auto-play 0 runs "a".
    const Case cases[] = {
        {1, -1, "b", 1},
        {-2, 1, "b", 1},
        {-1, 0, "a", 0},
        // No auto-play: the embedded file goes back to its first-frame state and nothing runs.
        {-2, -1, nullptr, -1},
    };
    for (const Case& c : cases) {
        Node* root = embeddedRoot(c.autoPlay);
        scene->addChild(root);
        SNVAnimationManager* manager = SNVAnimationManager::fromNode(root);
        SNVAnimation* action = SNVAnimation::create(c.id);
        action->startWithTarget(root);
        action->update(1.f);
        if (c.running)
            EXPECT_STREQ(manager->getRunningSequenceName(), c.running) << "id " << c.id;
        else
            EXPECT_EQ(manager->getRunningSequenceName(), nullptr) << "id " << c.id;
        // Running the action replaces a negative id by the one it resolved to, and a clone made
        // afterwards carries the resolved id, not the original -2 or -1.
        EXPECT_EQ(action->getAnimationId(), c.resolvedId);
        EXPECT_EQ(action->clone()->getAnimationId(), c.resolvedId);
        // No done flag: a further step runs the sequence again.
        EXPECT_FALSE(action->hasDoneFlag());
    }
    // A node without a manager: nothing happens.
    SNVAnimation* action = SNVAnimation::create(0);
    Node* plain = Node::create();
    action->startWithTarget(plain);
    action->update(1.f);
    EXPECT_EQ(action->reverse()->getAnimationId(), 0);
}

TEST_F(TimelineActionsTest, SkeletonFrameSwitchesFromTheSetupPose)
{
    spine::SkeletonAnimation* skeleton = spine::SkeletonAnimation::createWithFile(
        timeline_test::skeletonFile("json"), timeline_test::skeletonFile("atlas"));
    ASSERT_NE(skeleton, nullptr);
    scene->addChild(skeleton);
    // Track 1 is filled as well, so that the test can tell an action that clears all tracks from
    // one that only replaces track 0.
    skeleton->setAnimation(1, "hide", true);
    skeleton->setAnimation(0, "wave", true);
    skeleton->update(0.5f);
    ASSERT_NE(skeleton->findBone("body"), nullptr);
    // After half a second "wave" has moved the bone to x = 10. Without this offset, the later
    // check for 0 couldn't show that the pose was reset.
    EXPECT_NEAR(skeleton->findBone("body")->x, 10.f, 1e-3f);

    spine::SkeletonFrame hide;
    hide.animation = "hide";
    hide.loop = false;
    hide.progress = 0.75f; // carried, never applied
    spine::SpineActionInstant* action = spine::SpineActionInstant::create(hide);
    ASSERT_NE(action, nullptr);
    action->startWithTarget(skeleton);
    action->update(1.f);
    EXPECT_FALSE(action->hasDoneFlag());
    // The switch empties the other track, then puts "hide" on track 0 with the frame's own loop
    // flag.
    EXPECT_EQ(skeleton->getCurrent(1), nullptr);
    ASSERT_NE(skeleton->getCurrent(0), nullptr);
    EXPECT_EQ(skeleton->getCurrent(0)->getAnimation()->name, "hide");
    EXPECT_FALSE(skeleton->getCurrent(0)->getLoop());
    // The new entry starts from time 0 although the frame carries a progress of 0.75.
    EXPECT_FLOAT_EQ(skeleton->getCurrent(0)->getTrackTime(), 0.f);
    // The bone is back at its setup position within the same update, with no skeleton step in
    // between, so nothing of the "wave" pose lingers.
    EXPECT_FLOAT_EQ(skeleton->findBone("body")->x, 0.f);

    // "Null" and the empty name end the animation at once.
    for (const char* none : {"Null", ""}) {
        // Restarted on each pass so that there is a running animation for the empty name to end as
        // well.
        skeleton->setAnimation(0, "wave", true);
        spine::SkeletonFrame frame;
        frame.animation = none;
        spine::SpineActionInstant* stop = spine::SpineActionInstant::create(frame);
        stop->startWithTarget(skeleton);
        stop->update(1.f);
        // Track 0 still holds an entry after the stop, but one without an animation. Code that
        // reads the current track has to check both pointers.
        ASSERT_NE(skeleton->getCurrent(0), nullptr);
        EXPECT_EQ(skeleton->getCurrent(0)->getAnimation(), nullptr) << "'" << none << "'";
    }

    spine::SpineActionInstant* copy = action->reverse();
    ASSERT_NE(copy, nullptr);
    // The reverse copies the whole frame, including the progress that update ignores.
    EXPECT_EQ(copy->getSkeletonFrame().animation, "hide");
    EXPECT_FLOAT_EQ(copy->getSkeletonFrame().progress, 0.75f);
    // Another node kind is left alone.
    Node* plain = Node::create();
    copy->startWithTarget(plain);
    copy->update(1.f);
}

} // namespace
