/*
 * Tests a laser beam made of two overlaid halves, from its geometry to the finished picture. Start
 * and end go through the beam to both halves, which work out their position, rotation and stretch
 * at once; the next update writes the stretch into their colour and moves their shader clock on. A
 * flying light holds a beam and sets its end to its own position in every frame. The tests check
 * these values directly, then the textures and shader state, missing pictures, and last an image
 * drawn at a fixed clock time.
 */
#include <gtest/gtest.h>

#include <GLES2/gl2.h>

#include <cmath>
#include <vector>

#include "2d/Scene.h"
#include "CensHalfLaser.h"
#include "CensLaser.h"
#include "GoldenImage.h"
#include "LaserSprite.h"
#include "pieces_fixture.h"
#include "renderer/GLProgramCache.h"
#include "renderer/GLProgramState.h"
#include "renderer/Texture2D.h"
#include "renderer/TextureCache.h"

using fenmo2d::Color3B;
using fenmo2d::Node;
using fenmo2d::Vec2;

namespace {

// The root node is autoreleased and retained by nothing here, so it suits tests that do not step
// the director. The test that runs frames builds a scene of its own instead.
class LaserBeamTest : public pieces_test::GLPiecesTest
{
  protected:
    void SetUp() override
    {
        GLPiecesTest::SetUp();
        root = Node::create();
    }
    // Hangs the beam under root, which keeps a reference to it and lets draw(root) show it.
    CensLaser* beam(const Vec2& start, const Vec2& end)
    {
        CensLaser* b = CensLaser::create();
        b->setStart(start);
        b->setEnd(end);
        root->addChild(b);
        return b;
    }
    Node* root = nullptr;
};

TEST_F(LaserBeamTest, HalvesSpanTheirSegmentAndCarryTheStretchInTheirColour)
{
    // The rotation is the negated mathematical angle, brought into 0 to 360: up is 90 degrees
    // counter-clockwise, hence 270 here. The red byte is the whole part of the stretch and the
    // green byte its hundredths. A segment of 176 units gives 176 / 64 = 2.75, so red is 2 and
    // green 75; a diagonal of 16 by 16 is 22.63 long, which gives 0.3535 and green 35.
    struct Case
    {
        Vec2 start, end;
        float rotation; // engine degrees, clockwise
        float stretch;  // length over the picture's 64-unit width
        uint8_t red, green;
    };
    const std::vector<Case> cases = {
        {{10, 10}, {10, 74}, 270.f, 1.f, 1, 0}, // straight up
        {{10, 74}, {10, 10}, 90.f, 1.f, 1, 0},  // straight down
        {{0, 0}, {176, 0}, 0.f, 2.75f, 2, 75},  // right
        {{0, 0}, {-32, 0}, 180.f, 0.5f, 0, 50}, // left
        {{0, 0}, {16, 16}, 315.f, 0.35355339f, 0, 35},
        {{0, 0}, {-16, -16}, 135.f, 0.35355339f, 0, 35},
        {{5, 5}, {-11, 21}, 225.f, 0.35355339f, 0, 35},
        // A stretch past 255 keeps the red byte at 255.
        {{0, 0}, {19232, 0}, 0.f, 300.5f, 255, 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << c.start.x << "," << c.start.y << " -> " << c.end.x << "," << c.end.y);
        CensLaser* b = beam(c.start, c.end);
        ASSERT_NE(b->getHalf1(), nullptr);
        ASSERT_NE(b->getHalf2(), nullptr);
        EXPECT_EQ(b->getStart(), c.start);
        EXPECT_EQ(b->getEnd(), c.end);
        // Both halves lie exactly on top of each other, so every check of the geometry holds for
        // each of them.
        for (CensHalfLaser* half : {b->getHalf1(), b->getHalf2()}) {
            ASSERT_FLOAT_EQ(half->getContentSize().width, 64.f);
            EXPECT_EQ(half->getStart(), c.start);
            EXPECT_EQ(half->getEnd(), c.end);
            EXPECT_FLOAT_EQ(half->getPositionX(), (c.start.x + c.end.x) / 2.f);
            EXPECT_FLOAT_EQ(half->getPositionY(), (c.start.y + c.end.y) / 2.f);
            EXPECT_NEAR(half->getRotation(), c.rotation, 1e-3);
            EXPECT_NEAR(half->getScaleX(), c.stretch, 1e-5);
            // The thickness stays the same whatever the length; only the x scale follows the
            // segment.
            EXPECT_FLOAT_EQ(half->getScaleY(), 0.4f);
            // The colour is passed on the next update.
            half->update(0.f);
            // Blue carries the tint of the half. The colour is thus data and not a visible shade,
            // and setting it from elsewhere would destroy the stretch stored in it.
            EXPECT_EQ(half->getColor(), Color3B(c.red, c.green, uint8_t(half->getTint())));
        }
        // The picture's x axis points from start to end: the middle of its far edge lands on the end.
        CensHalfLaser* half = b->getHalf1();
        const fenmo2d::Vec2 farEdge =
            half->getNodeToParentTransform().transformPoint(Vec2(64.f, half->getContentSize().height / 2.f));
        // For the segment of 176 units the centre is at 88 and half the stretched width is 32 *
        // 2.75 = 88, which lands on 176. The tolerance leaves room for rounding on the longest
        // case, where neighbouring floats are about 0.002 apart.
        EXPECT_NEAR(farEdge.x, c.end.x, 0.02f);
        EXPECT_NEAR(farEdge.y, c.end.y, 0.02f);
    }
}

// Two equal points have no direction, so the rotation must still come out as a number, and the
// zero length must give a stretch of 0 in both scale and colour.
TEST_F(LaserBeamTest, CoincidingPointsAreInvisibleUntilTheEndMoves)
{
    CensLaser* b = CensLaser::create();
    EXPECT_FLOAT_EQ(b->getHalf1()->getScaleX(), 0.f); // (0, 0) to (0, 0) when made
    b->setStart(Vec2(40, 40));
    b->setEnd(Vec2(40, 40));
    for (CensHalfLaser* half : {b->getHalf1(), b->getHalf2()}) {
        EXPECT_FLOAT_EQ(half->getScaleX(), 0.f);
        EXPECT_FALSE(std::isnan(half->getRotation()));
        half->update(0.f);
        EXPECT_EQ(half->getColor().r, 0);
        EXPECT_EQ(half->getColor().g, 0);
    }
    // Leaving the zero stretch must work as well: 128 units upwards over a width of 64 give a
    // scale of 2 and a rotation of 270.
    b->setEnd(Vec2(40, 168));
    EXPECT_FLOAT_EQ(b->getHalf1()->getScaleX(), 2.f);
    EXPECT_FLOAT_EQ(b->getHalf2()->getRotation(), 270.f);
}

TEST_F(LaserBeamTest, BeamIsTwoAdditiveHalvesWithTheirTintsOverSharedTextures)
{
    CensLaser* one = beam(Vec2(0, 0), Vec2(64, 0));
    CensLaser* two = beam(Vec2(0, 0), Vec2(0, 64));
    EXPECT_EQ(one->getChildrenCount(), 2u);
    EXPECT_EQ(one->getHalf1()->getTint(), 30);
    EXPECT_EQ(one->getHalf2()->getTint(), 40);
    // The program is looked up by name in the cache, and all four halves of the two beams must use
    // that same one.
    fenmo2d::GLProgram* laser = fenmo2d::GLProgramCache::getInstance()->getGLProgram("laser");
    ASSERT_NE(laser, nullptr);
    fenmo2d::TextureCache* cache = fenmo2d::Director::getInstance()->getTextureCache();
    for (CensLaser* b : {one, two})
        for (CensHalfLaser* half : {b->getHalf1(), b->getHalf2()}) {
            EXPECT_EQ(half->getParent(), b);
            // With ONE for both factors the colours add up, so the second half brightens the first
            // instead of covering it.
            EXPECT_EQ(half->getBlendFunc().src, fenmo2d::blend::ONE);
            EXPECT_EQ(half->getBlendFunc().dst, fenmo2d::blend::ONE);
            EXPECT_EQ(half->getGLProgram(), laser);
            fenmo2d::GLProgramState* state = half->getGLProgramState();
            for (const char* file : {"mask.png", "mask2.png", "noise.png", "noise2.png", "light2.png"}) {
                SCOPED_TRACE(file);
                fenmo2d::Texture2D* texture = cache->getTextureForKey(file);
                ASSERT_NE(texture, nullptr);
                // Repeat wrapping needs sides that are powers of two on GL ES 2.
                const int w = texture->getPixelsWide(), h = texture->getPixelsHigh();
                // A power of two has a single bit set, so n & (n - 1) is 0: 64 & 63 gives 0,
                // whereas 96 & 95 gives 64.
                EXPECT_EQ(w & (w - 1), 0);
                EXPECT_EQ(h & (h - 1), 0);
                EXPECT_EQ(texture->getTexParameters().wrapS, GLenum(GL_REPEAT));
                EXPECT_EQ(texture->getTexParameters().wrapT, GLenum(GL_REPEAT));
                EXPECT_EQ(texture->getTexParameters().minFilter, GLenum(GL_LINEAR));
            }
            EXPECT_EQ(state->getUniformTexture("u_maskTex"), cache->getTextureForKey("mask.png")->getName());
            EXPECT_EQ(state->getUniformTexture("u_maskTex2"),
                      cache->getTextureForKey("mask2.png")->getName());
            EXPECT_EQ(state->getUniformTexture("u_noiseTex"),
                      cache->getTextureForKey("noise.png")->getName());
            EXPECT_EQ(state->getUniformTexture("u_noiseTex2"),
                      cache->getTextureForKey("noise2.png")->getName());
            // The light picture is the sprite's own texture, while the other four reach the shader
            // as named uniforms.
            EXPECT_EQ(half->getTexture(), cache->getTextureForKey("light2.png"));
        }
    // Each half keeps a state of its own, so that its clock is its own.
    EXPECT_NE(one->getHalf1()->getGLProgramState(), one->getHalf2()->getGLProgramState());
}

// Reaching 10000 sets the clock to 0 and drops any excess: 9999.75 + 0.25 gives 0, and so does
// 9999.75 + 0.5, where a remainder would give 0.25. All steps are multiples of a quarter, which
// floats hold exactly at this size, so the times can be compared for equality.
TEST_F(LaserBeamTest, ShaderClockAdvancesAndWrapsAtTenThousandSeconds)
{
    CensHalfLaser* half = beam(Vec2(0, 0), Vec2(64, 0))->getHalf1();
    fenmo2d::GLProgramState* state = half->getGLProgramState();
    EXPECT_EQ(half->getShaderTime(), 0.f);
    EXPECT_EQ(state->getUniformFloat("u_time", -1.f), 0.f);
    struct Step
    {
        float dt, time;
    };
    for (const Step& s : std::vector<Step>{{0.5f, 0.5f},
                                           {9999.f, 9999.5f},
                                           {0.25f, 9999.75f},
                                           {0.25f, 0.f},
                                           {1.25f, 1.25f},
                                           {9998.75f, 0.f},
                                           {9999.75f, 9999.75f},
                                           {0.5f, 0.f}}) {
        half->update(s.dt);
        EXPECT_EQ(half->getShaderTime(), s.time) << s.dt;
        EXPECT_EQ(state->getUniformFloat("u_time", -1.f), s.time) << s.dt;
    }
}

TEST_F(LaserBeamTest, FlyingLightDragsItsBeamsEndEveryFrame)
{
    fenmo2d::Director* director = fenmo2d::Director::getInstance();
    fenmo2d::Scene* scene = fenmo2d::Scene::create();
    director->runWithScene(scene);
    // The scene given to runWithScene becomes the running one in the next frame. A frame of zero
    // length does that before the beam exists, so the clock checked below has seen one frame only.
    director->stepFrame(0.f);
    CensLaser* b = CensLaser::create();
    b->setStart(Vec2(20, 20));
    b->setEnd(Vec2(20, 20));
    scene->addChild(b);
    LaserSprite* light = LaserSprite::create();
    light->setBeam(b);
    light->setPosition(20, 20);
    scene->addChild(light);
    // The light gets its updates from this call, while the halves advance without any such call in
    // the test.
    light->scheduleUpdate();
    light->setPosition(84, 20);
    // The light was moved 64 units from the start, so this frame must bring the stretch to exactly
    // 1.
    director->stepFrame(1.f / 60.f);
    EXPECT_EQ(b->getEnd(), Vec2(84, 20));
    EXPECT_FLOAT_EQ(b->getHalf2()->getScaleX(), 1.f);
    // The halves advance their own clocks in the same frames.
    EXPECT_NEAR(b->getHalf1()->getShaderTime(), 1.f / 60.f, 1e-6);

    // A beam taken off the layer stays alive while its light holds it.
    b->retain();
    b->removeFromParent();
    // One reference is the test's own and the other belongs to the light; the one from creation
    // went with the frames already run. After the release below, the light alone keeps the beam
    // alive.
    EXPECT_EQ(b->getReferenceCount(), 2u);
    b->release();
    light->setPosition(20, 84);
    director->stepFrame(1.f / 60.f);
    EXPECT_EQ(b->getEnd(), Vec2(20, 84));
    // The pointer b must not be used after this line.
    light->setBeam(nullptr); // frees the beam
    EXPECT_EQ(light->getBeam(), nullptr);
    // One more frame with no beam set: the light's update has to cope with a null beam.
    director->stepFrame(1.f / 60.f);
}

TEST_F(LaserBeamTest, MissingPicturesAreLoggedAndTheBeamStillWorks)
{
    // The directory is changed before the beam is made, because the pictures are looked up during
    // its creation.
    fenmo2d::FileUtils::getInstance()->setPackageBaseDir(std::string(PLUMORA_TEST_DATA) +
                                                         "/no_such_package/");
    CensLaser* b = beam(Vec2(0, 0), Vec2(64, 0));
    for (const char* file : {"light2.png", "mask.png", "mask2.png", "noise.png", "noise2.png"})
        EXPECT_TRUE(contains(file)) << file;
    // Without a picture the width is 0, and dividing the length by it must not reach the scale.
    EXPECT_FLOAT_EQ(b->getHalf1()->getScaleX(), 0.f); // no picture, no width
    // Neither this update nor the drawing has a check of its own; the test only needs them to run
    // through without textures.
    b->getHalf1()->update(0.1f);
    draw(root);
}

TEST_F(LaserBeamTest, GoldenBeamMidAnimation)
{
    CensLaser* b = beam(Vec2(24, 60), Vec2(232, 196));
    // A fixed step from 0 gives both clocks the same known time, which makes the moving pattern
    // repeatable for the golden image.
    for (CensHalfLaser* half : {b->getHalf1(), b->getHalf2()})
        half->update(1.3f);
    const fenmo2d::RgbaImage image = draw(root);

    // Bright along the segment, dark away from it.
    auto sum = [&](int x, int y) {
        const fenmo2d::Color4B c = at(image, x, y);
        return c.r + c.g + c.b;
    };
    for (float t : {0.25f, 0.5f, 0.75f}) {
        // A point on the segment: 208 and 136 are the distances from start to end in x and y, so t
        // = 0.5 gives (128, 128).
        const int x = int(24 + 208 * t), y = int(60 + 136 * t);
        EXPECT_GT(sum(x, y), 240) << t;
    }
    // Both points lie well off the segment and must be exactly black, so the glow may not reach
    // that far.
    EXPECT_EQ(sum(40, 200), 0);
    EXPECT_EQ(sum(220, 40), 0);
    // A shimmer, not a flat band: the brightness along the beam's core varies.
    int lo = 765, hi = 0;
    // Samples t from 0.1 to 0.9, leaving out the ends of the beam, where fading out would count as
    // variation.
    for (int i = 20; i <= 180; ++i) {
        const float t = float(i) / 200.f;
        const int s = sum(int(24 + 208 * t), int(60 + 136 * t));
        lo = std::min(lo, s);
        hi = std::max(hi, s);
    }
    EXPECT_GT(hi - lo, 40);

    auto result = fenmo2d::test::compareWithGolden(image, "pieces_laser_beam", {2, 40});
    EXPECT_TRUE(result.ok) << result.message;
}

} // namespace
