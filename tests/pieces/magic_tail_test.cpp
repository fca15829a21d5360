/*
 * Checks the tail node at three levels: its static math helpers, the particle arrays it computes
 * on the CPU, and the uniforms and pixels that a draw leaves behind. The fixture keeps one root
 * node alive across stepped frames, and the node tests hang their tails under it. They set spread,
 * drift, lifetime and time scale first, feed head positions through setMPPosition, then either
 * call computeParticles directly or draw the root before reading values back. Particle slot 0 is
 * never in use, so the particle loops start at 1.
 */
#include <set>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "2d/Sprite.h"
#include "CGLProgramWithUnifos.h"
#include "GoldenImage.h"
#include "magicTailNode.h"
#include "pieces_fixture.h"
#include "renderer/GLProgram.h"
#include "renderer/GLProgramCache.h"

using ens::magicTailNode;
using fenmo2d::Vec2;

namespace {

TEST(MagicTailMathTest, HelpersFollowTheirDefinitions)
{
    // One helper call with its expected value; the call runs while the table is being built, and
    // what names the row when the later loop reports a mismatch.
    struct Case
    {
        float got, want;
        const char* what;
    };
    const std::vector<Case> cases = {
        {magicTailNode::fract(1.75f), 0.75f, "fract 1.75"},
        {magicTailNode::fract(-1.25f), -0.25f, "fract keeps the sign"},
        {magicTailNode::fract(3.f), 0.f, "fract of a whole"},
        {magicTailNode::mix(2.f, 6.f, 0.25f), 3.f, "mix"},
        {magicTailNode::mix(2.f, 6.f, -0.5f), 0.f, "mix below 0"},
        {magicTailNode::mod(5.5f, 2.f), 1.5f, "mod"},
        {magicTailNode::mod(-1.f, 3.f), 2.f, "mod of a negative: floor, not truncation"},
        {magicTailNode::mod(-7.5f, 2.5f), 0.f, "mod to 0"},
        {magicTailNode::smoothstep(0.f, 1.f, -1.f), 0.f, "below edge0"},
        {magicTailNode::smoothstep(0.f, 1.f, 0.5f), 0.5f, "middle"},
        {magicTailNode::smoothstep(0.f, 1.f, 1.f), 1.f, "at edge1"},
        {magicTailNode::smoothstep(0.f, 2.f, 0.5f), 0.15625f, "a quarter: t^2 (3 - 2t)"},
        {magicTailNode::smoothstep(1.f, 3.f, 7.f), 1.f, "past edge1"},
        {magicTailNode::random(0.f), 0.f, "random(0)"},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(c.got, c.want) << c.what;
    // random is a fraction carrying the sign of its sine.
    for (float x : {1.f, 2.f, -33.f, 7.5f})
        EXPECT_GE(magicTailNode::random(x) * std::sin(12.989f * x), 0.f) << x;
    // Over many inputs it stays inside (-1, 1) and spreads: most inputs have their own value,
    // the magnitudes about evenly over [0, 1).
    std::set<float> values;
    double magnitude = 0.0;
    for (int i = -200; i <= 200; ++i) {
        // The inputs run from -74 to 74 in steps of 0.37, so both signs of the sine are covered,
        // and i = 0 adds the exact 0 from the table above.
        const float r = magicTailNode::random(float(i) * 0.37f);
        EXPECT_GT(r, -1.f);
        EXPECT_LT(r, 1.f);
        values.insert(r);
        magnitude += std::fabs(r);
    }
    EXPECT_GT(values.size(), 200u); // float steps of 1/256 near 43758 limit the distinct fractions
    // There are 401 inputs because -200 and 200 are both included. Magnitudes spread evenly over
    // [0, 1) average 0.5; a helper that clustered near 0 or 1 would leave the 0.1 margin.
    EXPECT_NEAR(magnitude / 401.0, 0.5, 0.1);
}

// Owns the root that the tails are attached to. Its own reference must be taken after the base
// set-up and given back before the base tear-down.
class MagicTailTest : public pieces_test::GLPiecesTest
{
  protected:
    void SetUp() override
    {
        GLPiecesTest::SetUp();
        root = fenmo2d::Node::create();
        root->retain(); // frames drain the autorelease pool
    }
    void TearDown() override
    {
        // Balances the retain in SetUp, while the environment built by the base class still
        // exists.
        root->release();
        GLPiecesTest::TearDown();
    }
    // A tail under the root.
    magicTailNode* tail()
    {
        // A gtest ASSERT cannot be used in a function that returns a value, so a failed create is
        // recorded here and the null is handed on to the caller.
        magicTailNode* node = magicTailNode::create("magicTail.png");
        EXPECT_NE(node, nullptr);
        if (node) root->addChild(node);
        return node;
    }
    // The first n elements of a uniform array as the program holds them.
    std::vector<float> passedArray(magicTailNode* node, const char* name, int n)
    {
        // Looks up each element by its full name, such as "particlePosX[3]", and reads one float
        // from the GL program itself rather than from the node's arrays. A draw has to come first
        // for the values to be those of the current particles.
        std::vector<float> out;
        for (int i = 0; i < n; ++i)
            out.push_back(uniformFloats(node->getProgram()->getProgram(),
                                        std::string(name) + "[" + std::to_string(i) + "]", 1)[0]);
        return out;
    }
    void frames(int n)
    {
        // Each step is a sixtieth of a second and raises the director's total frame count, which
        // the tail clock follows; 0 steps nothing.
        for (int i = 0; i < n; ++i)
            fenmo2d::Director::getInstance()->stepFrame(1.f / 60.f);
    }

    fenmo2d::Node* root = nullptr;
};

TEST_F(MagicTailTest, ProgramIsTheSharedSlotTwoWithEveryUniformFound)
{
    magicTailNode* one = tail();
    ASSERT_NE(one->getProgram(), nullptr);
    EXPECT_EQ(one->getProgram(), game::glProgram[2]);
    EXPECT_EQ(one->getSprite()->getGLProgram(), one->getProgram());
    EXPECT_EQ(one->getSprite()->getParent(), one);
    EXPECT_EQ(one->getSprite()->getPosition(), Vec2(0, 0));
    // The sprite keeps its earlier program as its user object.
    EXPECT_EQ(one->getSprite()->getUserObject(),
              fenmo2d::GLProgramCache::getInstance()->getGLProgram(
                  fenmo2d::GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR_NO_MVP));
    for (const char* name :
         {"plt", "runnr", "time2", "time4", "particlePosX", "particlePosY", "mainPosX", "mainPosY"})
        EXPECT_GE(one->getProgram()->getUniformLocationFromMap(name), 0) << name;
    // The GL name is noted before a second tail exists, so the comparison below shows that
    // creating another node reuses the linked program instead of linking again.
    const GLuint linked = one->getProgram()->getProgram();
    magicTailNode* two = tail();
    EXPECT_EQ(two->getProgram(), one->getProgram());
    EXPECT_EQ(two->getProgram()->getProgram(), linked);
    EXPECT_EQ(magicTailNode::create("no_such_tail.png"), nullptr);
    EXPECT_TRUE(contains("no_such_tail.png"));
}

TEST_F(MagicTailTest, EmptyHistoryPutsTheHeadAndEveryBaseAtMinusOne)
{
    magicTailNode* node = tail();
    // Zero spread and zero drift remove the random and the age-dependent terms, leaving each
    // particle exactly on its base, so exact comparison is possible.
    node->setSpread(0.f, 0.f);
    node->setDrift(0.f, 0.f);
    draw(root);
    EXPECT_EQ(node->getMainPos(), Vec2(-1, -1));
    EXPECT_EQ(uniformFloats(node->getProgram()->getProgram(), "mainPosX", 1)[0], -1.f);
    EXPECT_EQ(uniformFloats(node->getProgram()->getProgram(), "mainPosY", 1)[0], -1.f);
    const std::vector<float> xs = passedArray(node, "particlePosX", 20);
    const std::vector<float> ys = passedArray(node, "particlePosY", 20);
    EXPECT_EQ(xs[0], 0.f); // index 0 stays empty
    EXPECT_EQ(ys[0], 0.f);
    for (int i = 1; i < 20; ++i) {
        EXPECT_EQ(xs[i], -1.f) << i;
        EXPECT_EQ(ys[i], -1.f) << i;
    }
    // The position scales apply to the base.
    node->setPositionScale(2.f, 3.f);
    // Computes without drawing, so the result is read from the node's arrays: base -1 times the
    // scales 2 and 3 gives -2 and -3.
    node->computeParticles(0.f);
    EXPECT_EQ(node->getParticlePosX()[7], -2.f);
    EXPECT_EQ(node->getParticlePosY()[7], -3.f);
    // Nothing glows before the head has a position.
    node->getSprite()->setScale(4.f);
    node->setPosition(128.f, 128.f);
    const fenmo2d::RgbaImage image = draw(root);
    for (int y = 0; y < 256; y += 16)
        for (int x = 0; x < 256; x += 16)
            EXPECT_EQ(at(image, x, y), fenmo2d::Color4B(0, 0, 0, 255)) << x << "," << y;
}

TEST_F(MagicTailTest, FullHistoryKeepsTheNewestAndTrailsTheParticlesBehindTheHead)
{
    magicTailNode* node = tail();
    node->setSpread(0.f, 0.f);
    node->setDrift(0.f, 0.f);
    // Feeds 25 points into a history of 20: points 0 to 4 drop out, leaving (5, 10) as the oldest
    // at the front and (24, 48) as the newest at the back.
    for (int i = 0; i < 25; ++i)
        node->setMPPosition(Vec2(float(i), float(2 * i)));
    ASSERT_EQ(node->getHistory().size(), 20u);
    EXPECT_EQ(node->getHistory().front(), Vec2(5, 10));
    EXPECT_EQ(node->getHistory().back(), Vec2(24, 48));
    draw(root);
    EXPECT_EQ(uniformFloats(node->getProgram()->getProgram(), "mainPosX", 1)[0], 24.f);
    EXPECT_EQ(uniformFloats(node->getProgram()->getProgram(), "mainPosY", 1)[0], 48.f);
    const std::vector<float> xs = passedArray(node, "particlePosX", 20);
    const std::vector<float> ys = passedArray(node, "particlePosY", 20);
    // Bases lie 2i behind the head on both axes, not on recorded points. Particle 1 is at (22,
    // 46), while the point recorded one step before the head was (23, 46); only x tells the two
    // apart.
    for (int i = 1; i < 20; ++i) {
        EXPECT_EQ(xs[i], 24.f - 2.f * i) << i;
        EXPECT_EQ(ys[i], 48.f - 2.f * i) << i;
    }
}

TEST_F(MagicTailTest, ParticleClocksSplitTheTailTimeIntoRunsAndAges)
{
    magicTailNode* node = tail();
    node->setTimeSpeed(2.f);
    node->setStartTimeSpread(1.5f);
    node->setLifetime(0.5f, 1.5f);
    node->setSpread(0.f, 0.f);
    node->setDrift(250.f, -500.f);
    node->setMPPosition(Vec2(100, 100));
    fenmo2d::Director::getInstance()->setAnimationInterval(1.f / 60.f);
    // The counts add up over the loop: the checks run 0, 1, 91 and 691 frames after the start. The
    // expected clock uses the director's total, so frames stepped earlier do not matter.
    for (int n : {0, 1, 90, 600}) {
        SCOPED_TRACE(n);
        frames(n);
        node->computeParticles(0.25f);
        const float frameTime = float(fenmo2d::Director::getInstance()->getTotalFrames()) / 60.f;
        EXPECT_NEAR(node->getTailTime(), 2.f * (frameTime + 0.25f), 1e-4);
        for (int i = 1; i < 20; ++i) {
            // For example, with start 1, lifetime 0.8 and clock 3.5, 2.5 / 0.8 is 3.125, so run is
            // 3 and age 0.1. Before its start a particle has a negative run: clock 0.5 gives run
            // -1 and age 0.3, because rounding is downwards.
            const float life = node->getLifetimes()[i], age = node->getAges()[i],
                        run = node->getRunNumbers()[i];
            // A lifetime of 0 marks a slot that holds no particle, as slot 0 does below, and the
            // checks that follow would mean nothing for it.
            ASSERT_NE(life, 0.f);
            EXPECT_EQ(run, std::floor(run)) << i;
            // The age lies within one lifetime (on the lifetime's side of 0) ...
            EXPECT_LT(std::fabs(age), std::fabs(life) + 1e-5) << i;
            EXPECT_GE(age * life, 0.f) << i;
            // ... and start + runs of the lifetime + age give the clock back.
            EXPECT_NEAR(node->getStartTimes()[i] + run * life + age, node->getTailTime(), 1e-3) << i;
            // Drift grows with the square of the age, from the base 2i behind the head.
            EXPECT_NEAR(node->getParticlePosX()[i], 100.f - 2.f * i + age * age, 1e-3) << i;
            // Drift 250 gives a factor of 1 on the squared age and -500 a factor of -2: particle 3
            // at age 0.5 stands at (94.25, 93.5).
            EXPECT_NEAR(node->getParticlePosY()[i], 100.f - 2.f * i - 2.f * age * age, 1e-3) << i;
        }
        EXPECT_EQ(node->getLifetimes()[0], 0.f);
    }
    // The same clock gives the same particles; start times do not depend on the clock.
    const auto before = node->getParticlePosX();
    const auto starts = node->getStartTimes();
    node->computeParticles(0.25f);
    EXPECT_EQ(node->getParticlePosX(), before);
    node->computeParticles(3.f);
    EXPECT_EQ(node->getStartTimes(), starts);
}

TEST_F(MagicTailTest, ParticleCountIsHeldToTheArraysAndTrimsTheHistory)
{
    magicTailNode* node = tail();
    EXPECT_EQ(node->getParticleCount(), 20);
    // The count is held between 0 and 20, the array length: 25 becomes 20 here and -3 becomes 0
    // further down.
    node->setParticleCount(25);
    EXPECT_EQ(node->getParticleCount(), 20);
    for (int i = 0; i < 30; ++i)
        node->setMPPosition(Vec2(float(i), 0.f));
    EXPECT_EQ(node->getHistory().size(), 20u);
    // Lowering the count cuts the history at once, dropping the oldest points: of x = 10 to 29,
    // only 25 to 29 remain.
    node->setParticleCount(5);
    ASSERT_EQ(node->getHistory().size(), 5u);
    EXPECT_EQ(node->getHistory().front(), Vec2(25, 0));
    // Empties the captured log so that the count below sees only the lines of the next
    // computeParticles call.
    clear();
    node->computeParticles(0.f);
    // Particles 1 to 4 only, one log line each.
    EXPECT_EQ(count("particle "), 4);
    EXPECT_TRUE(contains("particle 4, x: "));
    for (int i = 1; i < 20; ++i)
        EXPECT_EQ(node->getLifetimes()[i] != 0.f, i < 5) << i;
    node->setParticleCount(-3);
    EXPECT_EQ(node->getParticleCount(), 0);
    EXPECT_TRUE(node->getHistory().empty());
    // With a count of 0 there is no room for a point, so the new one is not kept and the head
    // falls back to (-1, -1), as with an empty history.
    node->setMPPosition(Vec2(1, 1));
    EXPECT_TRUE(node->getHistory().empty());
    EXPECT_EQ(node->getMainPos(), Vec2(-1, -1));
}

TEST_F(MagicTailTest, GoldenTailBehindAHead)
{
    magicTailNode* node = tail();
    node->setPosition(128.f, 128.f);
    node->getSprite()->setScale(4.f); // the picture covers the view
    node->setTimeSpeed(1.f);
    node->setStartTimeSpread(1.5f);
    node->setLifetime(0.8f, 2.f);
    node->setSpread(0.6f, -0.25f); // x and y share one random offset: unequal spreads fan it out
    node->setDrift(-30.f, -160.f);
    // The last point, (170, 170), is the head; before spread and drift the particle bases run from
    // (168, 168) down to (132, 132).
    for (const Vec2& p : {Vec2(60, 60), Vec2(100, 100), Vec2(140, 130), Vec2(170, 170)})
        node->setMPPosition(p);
    fenmo2d::Director::getInstance()->setAnimationInterval(1.f / 60.f);
    frames(45);
    const fenmo2d::RgbaImage image = draw(root);

    // Every live particle glows at its own place; far corners stay dark.
    int lit = 0;
    for (int i = 1; i < 20; ++i) {
        const int x = int(node->getParticlePosX()[i]), y = int(node->getParticlePosY()[i]);
        // Leaves out particles on or beyond the edge of the 256-pixel view, since they have no
        // pixel to sample.
        if (x < 2 || y < 2 || x > 253 || y > 253) continue;
        const fenmo2d::Color4B c = at(image, x, y);
        // The comparison applies to the sum of the three channels, so lit grows by one for each
        // particle whose pixel is brighter than 60 in total.
        lit += c.r + c.g + c.b > 60;
    }
    // Asks for 10 of the 19 particles at most, because some may be outside the view or too dim at
    // this moment of their lifetime.
    EXPECT_GE(lit, 10);
    EXPECT_EQ(at(image, 250, 5), fenmo2d::Color4B(0, 0, 0, 255));
    EXPECT_EQ(at(image, 5, 250), fenmo2d::Color4B(0, 0, 0, 255));

    auto result = fenmo2d::test::compareWithGolden(image, "pieces_magic_tail", {2, 40});
    EXPECT_TRUE(result.ok) << result.message;
}

} // namespace
