/*
 * Exercises skeleton loading, animation playback and drawing through SkeletonAnimation, checking
 * numbers that can be worked out by hand. Success cases mostly take a node from load(), start
 * animations on numbered tracks, advance time with update() and compare world transforms through
 * expectPose(). Parser cases feed short texts straight to SkeletonData and Atlas and expect a
 * refusal with an error text. One test renders a frame and probes its pixels. The expected poses
 * depend on the fixture files under kDir, so a change to those files must be matched here.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "GLTestEnv.h"
#include "LogCapture.h"
#include "base/Director.h"
#include "base/Log.h"
#include "spine/SkeletonAnimation.h"

using namespace fenmo2d;
using fenmo2d::test::GLTestEnv;
using spine::Bone;
using spine::SkeletonAnimation;
using spine::SkeletonData;
using spine::TrackEntry;

namespace {

// Strings at namespace scope are initialised in the order they are written, so kDir has to stay
// above the two paths built from it.
const std::string kDir = std::string(PLUMORA_TEST_DATA) + "/fx/";
const std::string kSkeleton = kDir + "fx_skeleton.json";
const std::string kAtlas = kDir + "fx_skeleton.atlas";

// Fixture that mixes in LogCapture, whose captured lines the tests read and clear directly. Nodes
// are not released by the tests; they are left to the autorelease pool.
class SkeletonTest : public ::testing::Test, protected fenmo2d::test::LogCapture
{
  protected:
    void SetUp() override {}
    void TearDown() override
    {
        // The pool is emptied first, so that pooled nodes are released while the Director still
        // exists.
        AutoreleasePool::getInstance()->clear();
        Director::destroyInstance();
    }
    bool loggedSomething(const std::string& part) const { return contains(part); }
    // Loads the fixture at the default scale. The checks do not stop the calling test, but a
    // broken fixture shows up here as well as in the later pose mismatches.
    SkeletonAnimation* load()
    {
        SkeletonAnimation* node = SkeletonAnimation::createWithFile(kSkeleton, kAtlas);
        EXPECT_NE(node, nullptr);
        EXPECT_NE(node->getSkeletonData(), nullptr);
        return node;
    }
};

// Expected world position and rotation of one bone. Rotation is in degrees and is compared as a
// plain number, so 0 and 360 would not match.
struct BonePose
{
    const char* bone;
    float worldX, worldY, worldRotation;
};

// Compares only the bones listed, so a case may leave out those it does not care about. The ASSERT
// leaves this helper alone: after an unknown bone the remaining entries are skipped, yet the
// calling test carries on. The tolerance of 1e-3 absorbs rounding from the chained rotations.
void expectPose(SkeletonAnimation* node, const std::vector<BonePose>& pose)
{
    for (const BonePose& p : pose) {
        SCOPED_TRACE(p.bone);
        const Bone* bone = node->findBone(p.bone);
        ASSERT_NE(bone, nullptr);
        EXPECT_NEAR(bone->worldX, p.worldX, 1e-3f);
        EXPECT_NEAR(bone->worldY, p.worldY, 1e-3f);
        EXPECT_NEAR(bone->getWorldRotation(), p.worldRotation, 1e-3f);
    }
}

// A child's offset is turned by its parent's rotation before it is added. The hand sits 10 along
// the arm's own x axis; with the arm at (20, 10) turned by 90 degrees, that offset points up and
// gives (20, 20).
TEST_F(SkeletonTest, SetupPoseChainsParentTransforms)
{
    SkeletonAnimation* node = load();
    expectPose(node, {{"root", 0, 0, 0}, {"body", 0, 10, 0}, {"arm", 20, 10, 90}, {"hand", 20, 20, 90}});
    EXPECT_EQ(node->findSlot("hand")->attachment, "hand_open");
    EXPECT_NE(node->findSlot("body")->region, nullptr);
    EXPECT_EQ(node->findBone("nope"), nullptr);
}

// The load scale applies to positions and not to angles: at 0.5 the hand moves from (20, 20) to
// (10, 10) while its rotation stays 90.
TEST_F(SkeletonTest, LoadScaleMultipliesLengths)
{
    SkeletonAnimation* node = SkeletonAnimation::createWithFile(kSkeleton, kAtlas, 0.5f);
    expectPose(node, {{"body", 0, 5, 0}, {"hand", 10, 10, 90}});
}

TEST_F(SkeletonTest, AnimationValuesAtStartHalfEndAndWrap)
{
    // Both components of the hand's offset of 10 when the arm stands at 45 degrees, about 7.07.
    const float h = 10.f * std::sqrt(0.5f);
    struct Case
    {
        const char* name;
        bool loop;
        // Time steps passed to update() one after another, so a case can also show that steps add
        // up.
        std::vector<float> steps;
        // Track time keeps growing past the end, while animation time is what the keys are sampled
        // at. After 1.75 seconds it is held at 1 without looping; after 1.25 seconds with looping
        // it wraps to 0.25.
        float trackTime, animationTime;
        std::vector<BonePose> pose;
        float handScaleX, handScaleY;
        const char* handAttachment;
    };
    const Case cases[] = {
        {"t = 0 is the setup pose here",
         false,
         {0.f},
         0.f,
         0.f,
         {{"body", 0, 10, 0}, {"arm", 20, 10, 90}, {"hand", 20, 20, 90}},
         1.f,
         1.f,
         "hand_open"},
        {"half way",
         false,
         {0.25f, 0.25f},
         0.5f,
         0.5f,
         {{"body", 10, 10, 0}, {"arm", 30, 10, 45}, {"hand", 30 + h, 10 + h, 45}},
         1.5f,
         2.f,
         "hand_fist"},
        {"end",
         false,
         {1.f},
         1.f,
         1.f,
         {{"body", 0, 10, 0}, {"arm", 20, 10, 0}, {"hand", 30, 10, 0}},
         2.f,
         3.f,
         "hand_fist"},
        {"non-loop holds the last frame",
         false,
         {1.f, 0.75f},
         1.75f,
         1.f,
         {{"arm", 20, 10, 0}, {"hand", 30, 10, 0}},
         2.f,
         3.f,
         "hand_fist"},
        {"loop wraps",
         true,
         {1.f, 0.25f},
         1.25f,
         0.25f,
         {{"body", 5, 10, 0}, {"arm", 25, 10, 67.5f}},
         1.25f,
         1.5f,
         "hand_open"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh node for each case, so that no pose, attachment or track time carries over from
        // the one before.
        SkeletonAnimation* node = load();
        TrackEntry* entry = node->setAnimation(0, "wave", c.loop);
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(node->getCurrent(0), entry);
        for (float dt : c.steps)
            node->update(dt);
        EXPECT_FLOAT_EQ(entry->getTrackTime(), c.trackTime);
        EXPECT_FLOAT_EQ(entry->getAnimationTime(), c.animationTime);
        expectPose(node, c.pose);
        EXPECT_NEAR(node->findBone("hand")->scaleX, c.handScaleX, 1e-5f);
        EXPECT_NEAR(node->findBone("hand")->scaleY, c.handScaleY, 1e-5f);
        EXPECT_EQ(node->findSlot("hand")->attachment, c.handAttachment);
    }
}

// Stopping a track does not undo what it has already written to the bones; only setToSetupPose()
// does that.
TEST_F(SkeletonTest, ClearingTracksKeepsThePoseAndSetupPoseResetsIt)
{
    SkeletonAnimation* node = load();
    node->setAnimation(0, "wave", false);
    // Tracks need not be adjacent: 0 and 2 play while 1 stays unused. Both key the hand's
    // attachment, and the higher track has the last word, so the hand ends up empty although
    // "wave" alone would show the fist at 0.5.
    node->setAnimation(2, "hide", false);
    node->update(0.5f);
    EXPECT_EQ(node->findSlot("hand")->attachment, "");
    EXPECT_EQ(node->findSlot("hand")->region, nullptr);

    node->clearTrack(0);
    EXPECT_EQ(node->getCurrent(0), nullptr);
    EXPECT_NE(node->getCurrent(2), nullptr);
    node->clearTracks();
    EXPECT_EQ(node->getCurrent(2), nullptr);
    // With no track left, passing time must leave the half way pose as it was.
    node->update(1.f);
    expectPose(node, {{"body", 10, 10, 0}, {"arm", 30, 10, 45}});

    node->setToSetupPose();
    expectPose(node, {{"body", 0, 10, 0}, {"arm", 20, 10, 90}, {"hand", 20, 20, 90}});
    EXPECT_EQ(node->findSlot("hand")->attachment, "hand_open");
}

// Unlike clearing tracks, an empty animation brings back the setup values of whatever the previous
// animation keyed, and leaves other values alone.
TEST_F(SkeletonTest, EmptyAnimationsEndWhatPlayedAndReturnKeyedValuesToSetup)
{
    SkeletonAnimation* node = load();
    node->setEmptyAnimations(0.f); // no tracks yet: nothing happens
    EXPECT_EQ(node->getCurrent(0), nullptr);

    node->setAnimation(0, "wave", true);
    node->update(0.5f);
    node->findBone("root")->x = 3.f; // not keyed by "wave": stays
    node->setEmptyAnimations(0.f);
    ASSERT_NE(node->getCurrent(0), nullptr);
    // The track is still occupied, but by an entry without an animation, so code that reads the
    // name through getCurrent() has to check getAnimation() first.
    EXPECT_EQ(node->getCurrent(0)->getAnimation(), nullptr);
    node->update(0.f);
    // The root's 3 is passed down the chain: the arm's setup x of 20 becomes 23.
    expectPose(node, {{"root", 3, 0, 0}, {"body", 3, 10, 0}, {"arm", 23, 10, 90}, {"hand", 23, 20, 90}});
    EXPECT_EQ(node->findSlot("hand")->attachment, "hand_open");
    node->update(1.f);
    expectPose(node, {{"arm", 23, 10, 90}});
}

TEST_F(SkeletonTest, QueuedAnimationStartsWhenThePreviousEnds)
{
    SkeletonAnimation* node = load();
    node->setAnimation(0, "hide", false);
    TrackEntry* next = node->addAnimation(0, "wave", false);
    ASSERT_NE(next, nullptr);
    // The delay is taken from the length of the animation queued before it, here the 0.5 seconds
    // of "hide".
    EXPECT_FLOAT_EQ(next->getDelay(), 0.5f);
    node->update(0.25f);
    EXPECT_EQ(node->getCurrent(0)->getAnimation()->name, "hide");
    node->update(0.5f);
    ASSERT_EQ(node->getCurrent(0), next);
    // Time left over after the switch is not lost: 0.25 + 0.5 seconds have passed, 0.5 of them
    // belong to "hide", and the remaining 0.25 go to "wave".
    EXPECT_FLOAT_EQ(next->getTrackTime(), 0.25f);
}

TEST_F(SkeletonTest, UnknownAnimationsAndTracksAreLoggedAndGiveNull)
{
    SkeletonAnimation* node = load();
    EXPECT_EQ(node->setAnimation(0, "dance", true), nullptr);
    EXPECT_TRUE(loggedSomething("dance"));
    EXPECT_EQ(node->addAnimation(0, "dance", true), nullptr);
    EXPECT_EQ(node->findAnimation("dance"), nullptr);
    EXPECT_NE(node->findAnimation("wave"), nullptr);
    // Drops the earlier messages, so that the "track" check below can only be met by the calls
    // with a bad index.
    lines.clear();
    // Valid indexes run from 0 to kMaxTracks - 1, so kMaxTracks itself is the first one refused.
    EXPECT_EQ(node->setAnimation(SkeletonAnimation::kMaxTracks, "wave", true), nullptr);
    EXPECT_EQ(node->setAnimation(-1, "wave", true), nullptr);
    EXPECT_TRUE(loggedSomething("track"));
    EXPECT_EQ(node->getCurrent(-1), nullptr);
    node->clearTrack(99); // no effect, no crash
}

// A node without data must tolerate playback calls. The data is built by whichever setter supplies
// the second path, and no separate load call is needed.
TEST_F(SkeletonTest, FileNameSettersRebuildOnceBothAreSet)
{
    SkeletonAnimation* node = SkeletonAnimation::create();
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->getSkeletonData(), nullptr);
    EXPECT_EQ(node->setAnimation(0, "wave", true), nullptr);
    node->update(0.f);
    node->setEmptyAnimations(0.f);

    node->setSkeletonDataFile(kSkeleton);
    EXPECT_EQ(node->getSkeletonData(), nullptr);
    node->setAtlasFile(kAtlas);
    ASSERT_NE(node->getSkeletonData(), nullptr);
    EXPECT_EQ(node->getSkeletonData()->getScale(), 1.f);
    EXPECT_NE(node->setAnimation(0, "wave", true), nullptr);

    // Debug switches are kept and change nothing.
    node->setDebugBonesEnabled(true);
    node->setDebugSlotsEnabled(true);
    node->setDebugBoundingRectEnabled(true);
    node->setAutoPlay(false);
    EXPECT_TRUE(node->getDebugBonesEnabled());
}

TEST_F(SkeletonTest, MalformedSkeletonTextIsRefused)
{
    // Each text should break one rule, so that a refusal points to that rule. Among the rules:
    // parents come before their children, key times may not run backwards, and numbers must fit a
    // float, which 1e300 does not.
    struct Case
    {
        const char* name;
        const char* json;
    };
    const Case cases[] = {
        {"empty", ""},
        {"not json", "bones: root"},
        {"array at top", "[]"},
        {"no bones", R"({"slots": []})"},
        {"bone without a name", R"({"bones": [{"x": 1}]})"},
        {"duplicate bone", R"({"bones": [{"name": "a"}, {"name": "a"}]})"},
        {"parent listed later", R"({"bones": [{"name": "a", "parent": "b"}, {"name": "b"}]})"},
        {"number as text", R"({"bones": [{"name": "a", "x": "1"}]})"},
        {"slot on unknown bone", R"({"bones": [{"name": "a"}], "slots": [{"name": "s", "bone": "z"}]})"},
        {"animations not an object", R"({"bones": [{"name": "a"}], "animations": []})"},
        {"key times out of order",
         R"({"bones": [{"name": "a"}], "animations": {"m": {"bones": {"a": {"rotate": [{"time": 1}, {"time": 0.5}]}}}}})"},
        {"negative key time",
         R"({"bones": [{"name": "a"}], "animations": {"m": {"bones": {"a": {"rotate": [{"time": -1}]}}}}})"},
        {"animation on unknown bone",
         R"({"bones": [{"name": "a"}], "animations": {"m": {"bones": {"q": {}}}}})"},
        {"negative duration", R"({"bones": [{"name": "a"}], "animations": {"m": {"duration": -2}}})"},
        {"huge number", R"({"bones": [{"name": "a", "x": 1e300}]})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        // The empty atlas is enough because no case names an attachment. A refusal needs both a
        // null result and a message in error.
        EXPECT_EQ(SkeletonData::createFromText(c.json, spine::Atlas(), 1.f, error), nullptr);
        EXPECT_FALSE(error.empty());
    }
}

TEST_F(SkeletonTest, MalformedAtlasTextIsRefused)
{
    // A region line holds a name followed by x, y, width and height. The accepted case mixes CRLF
    // and LF endings and has a blank line, so "page.png" must come out without a trailing carriage
    // return.
    struct Case
    {
        const char* name;
        const char* text;
        bool ok;
    };
    const Case cases[] = {
        {"page and regions with comments and CRLF", "# c\r\npage.png\r\n\r\na 0 0 4 4\r\nb 4 0 2 2\n", true},
        {"no page", "# only a comment\n", false},
        {"too few fields", "page.png\na 0 0 4\n", false},
        {"negative size", "page.png\na 0 0 -4 4\n", false},
        {"not a number", "page.png\na 0 0 four 4\n", false},
        {"duplicate region", "page.png\na 0 0 4 4\na 1 1 1 1\n", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        spine::Atlas atlas;
        std::string error;
        EXPECT_EQ(spine::Atlas::parse(c.text, atlas, error), c.ok) << error;
        if (c.ok) {
            EXPECT_EQ(atlas.page, "page.png");
            ASSERT_NE(atlas.findRegion("b"), nullptr);
            EXPECT_EQ(atlas.findRegion("b")->rect.size.width, 2.f);
        }
    }
}

// A failed load still returns a usable node, so callers must test getSkeletonData() and not the
// node pointer to learn whether it worked.
TEST_F(SkeletonTest, MissingOrMalformedFilesGiveAnEmptySkeleton)
{
    struct Case
    {
        const char* name;
        std::string skeleton, atlas;
    };
    const Case cases[] = {
        {"missing skeleton", kDir + "no_such.json", kAtlas},
        {"missing atlas", kSkeleton, kDir + "no_such.atlas"},
        {"skeleton is not json", kDir + "fx_skeleton.atlas", kAtlas},
        {"atlas is not an atlas", kSkeleton, kDir + "fx_map.tmx"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared for each case, or the log of an earlier one would satisfy the check below.
        lines.clear();
        SkeletonAnimation* node = SkeletonAnimation::createWithFile(c.skeleton, c.atlas);
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(node->getSkeletonData(), nullptr);
        EXPECT_TRUE(node->getBones().empty());
        EXPECT_FALSE(lines.empty());
        EXPECT_EQ(node->setAnimation(0, "wave", true), nullptr);
        node->update(0.1f);
    }
}

TEST_F(SkeletonTest, DrawsEachSlotRegionUnderItsBone)
{
    ASSERT_NE(GLTestEnv::setUp(Size(64, 48)), nullptr);
    SkeletonAnimation* node = load();
    node->setPosition(20.f, 10.f);
    node->setAnimation(0, "wave", false);
    node->update(1.f); // hand at (30, 10) in node space, fist region, scaled 2 x 3
    // The node is visited directly with an identity parent transform, so its position alone maps
    // node space to the frame: the hand at (30, 10) lands on (50, 20).
    RgbaImage image = GLTestEnv::drawFrame([&](Renderer* r) { node->visit(r, Mat4::IDENTITY, 0); });
    GLTestEnv::tearDown();

    // One expected pixel, with y counted up from the bottom as in node space. Points on both sides
    // of an edge pin the size: the hand covers y 30 but not 34, and y 30 is out of reach without
    // the vertical scale of 3.
    struct Probe
    {
        const char* what;
        int x, yUp;
        Color4B expected;
    };
    const Probe probes[] = {
        {"body centre", 20, 20, Color4B(255, 0, 0, 255)},
        {"body edge inside", 13, 13, Color4B(255, 0, 0, 255)},
        {"left of the body", 10, 20, Color4B(0, 0, 0, 255)},
        {"hand (fist) centre", 50, 20, Color4B(0, 0, 255, 255)},
        {"hand stretched up by scaleY 3", 50, 30, Color4B(0, 0, 255, 255)},
        {"above the hand", 50, 34, Color4B(0, 0, 0, 255)},
    };
    for (const Probe& p : probes) {
        SCOPED_TRACE(p.what);
        // Image rows count down from the top, hence the flip: in a frame 48 pixels high, yUp 20 is
        // row 27.
        EXPECT_EQ(GLTestEnv::pixelAt(image, p.x, image.height - 1 - p.yUp), p.expected);
    }
}

} // namespace
