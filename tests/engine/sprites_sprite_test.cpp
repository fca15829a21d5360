/*
 * Checks that a sprite's quad, content size, texture rect, colours and blend function follow the
 * frame or texture it was given. The fixture brings up the GL environment and then loads one frame
 * sheet into the shared frame cache, so the tests can ask for red.png, rot.png and trim.png by
 * name. Geometry is compared corner by corner with tables of expected values, while the colour
 * tests read the colours of single corners. Creation from files, from textures and from bad input
 * is covered as well, with a log capture catching the messages.
 */
#include <gtest/gtest.h>

#include "2d/Sprite.h"
#include "2d/SpriteFrame.h"
#include "2d/SpriteFrameCache.h"
#include "base/Director.h"
#include "platform/Image.h"
#include "renderer/Texture2D.h"
#include "renderer/TextureCache.h"
#include "sprites_test_support.h"

using namespace fenmo2d;
using sprites_test::dataPath;
using sprites_test::LogCapture;

namespace {

struct Corner
{
    float x, y, u, v;
};
// Corners in the order bl, br, tl, tr.
struct QuadExpectation
{
    Corner bl, br, tl, tr;
};

// Compares the position and texture coordinates of the four corners. Colours and z are left out,
// so a test that cares about colour has to read the quad itself.
void expectQuad(const V3F_C4B_T2F_Quad& q, const QuadExpectation& e)
{
    auto check = [](const V3F_C4B_T2F& v, const Corner& c, const char* corner) {
        // Names the corner in a failure message, since the four calls share the same EXPECT lines.
        SCOPED_TRACE(corner);
        EXPECT_FLOAT_EQ(v.vertices.x, c.x);
        EXPECT_FLOAT_EQ(v.vertices.y, c.y);
        EXPECT_FLOAT_EQ(v.texCoords.u, c.u);
        EXPECT_FLOAT_EQ(v.texCoords.v, c.v);
    };
    check(q.bl, e.bl, "bl");
    check(q.br, e.br, "br");
    check(q.tl, e.tl, "tl");
    check(q.tr, e.tr, "tr");
}

class SpritesSpriteTest : public sprites_test::GLFixture
{
  protected:
    void SetUp() override
    {
        GLFixture::SetUp();
        // Needs the GL environment from the base SetUp. The tests look frames up by name and
        // depend on this sheet being loaded.
        ASSERT_TRUE(
            SpriteFrameCache::getInstance()->addSpriteFramesWithFile(dataPath("sheet_format2.plist")));
    }
    void TearDown() override
    {
        // The switch is static and outlives the test. A test here turns it off, and without this
        // line later tests would load their images with straight alpha.
        Image::setPremultipliedAlphaEnabled(true);
        GLFixture::TearDown();
    }
};

} // namespace

// Vertices and texture coordinates of sheet frames (sheet 64x64 pixels; v runs down).
TEST_F(SpritesSpriteTest, FrameQuads)
{
    struct Case
    {
        const char* frame;
        bool flipX, flipY;
        Size contentSize;
        QuadExpectation quad;
    };
    // Pixel edges divided by the sheet size of 64: a = 16/64, b = 28/64, c = 24/64, d = 44/64, e =
    // 8/64. So red.png spans 0..16 both ways, rot.png is stored 12 wide and 24 high at (16, 0),
    // and trim.png is 16x8 at (28, 0).
    const float a = 0.25f, b = 0.4375f, c = 0.375f, d = 0.6875f, e = 0.125f;
    // Flipping red.png swaps only the texture coordinates, because it fills its whole size. A
    // trimmed frame moves too: flipX puts the left edge of trim.png at 32 - 4 - 16 = 12, and flipY
    // puts its bottom edge at 32 - 4 - 8 = 20. For the turned frame flipX swaps v and flipY swaps
    // u, since its axes are exchanged in the sheet.
    const Case cases[] = {
        {"red.png", false, false, Size(16, 16), {{0, 0, 0, a}, {16, 0, a, a}, {0, 16, 0, 0}, {16, 16, a, 0}}},
        {"red.png", true, false, Size(16, 16), {{0, 0, a, a}, {16, 0, 0, a}, {0, 16, a, 0}, {16, 16, 0, 0}}},
        // Stored turned clockwise: the picture's bottom edge runs down the region's left column.
        {"rot.png", false, false, Size(24, 12), {{0, 0, a, 0}, {24, 0, a, c}, {0, 12, b, 0}, {24, 12, b, c}}},
        {"rot.png", true, false, Size(24, 12), {{0, 0, a, c}, {24, 0, a, 0}, {0, 12, b, c}, {24, 12, b, 0}}},
        {"rot.png", false, true, Size(24, 12), {{0, 0, b, 0}, {24, 0, b, c}, {0, 12, a, 0}, {24, 12, a, c}}},
        // 16x8 of a 32x32 picture, 4 from the left and 20 from the top: placed at (4, 4)..(20, 12).
        {"trim.png",
         false,
         false,
         Size(32, 32),
         {{4, 4, b, e}, {20, 4, d, e}, {4, 12, b, 0}, {20, 12, d, 0}}},
        // Flipping mirrors the trimmed quad inside the untrimmed size.
        {"trim.png",
         true,
         false,
         Size(32, 32),
         {{12, 4, d, e}, {28, 4, b, e}, {12, 12, d, 0}, {28, 12, b, 0}}},
        {"trim.png",
         false,
         true,
         Size(32, 32),
         {{4, 20, b, 0}, {20, 20, d, 0}, {4, 28, b, e}, {20, 28, d, e}}},
    };
    for (const auto& cs : cases) {
        SCOPED_TRACE(std::string(cs.frame) + (cs.flipX ? " flipX" : "") + (cs.flipY ? " flipY" : ""));
        Sprite* s = Sprite::createWithSpriteFrameName(cs.frame);
        ASSERT_NE(s, nullptr);
        // The flips are set on a finished sprite, so the quad has to be rebuilt or adjusted by the
        // setters and not just at creation.
        s->setFlippedX(cs.flipX);
        s->setFlippedY(cs.flipY);
        EXPECT_EQ(s->getContentSize(), cs.contentSize);
        // The anchor stays at the centre for trimmed and flipped frames too; it is relative to the
        // untrimmed size.
        EXPECT_EQ(s->getAnchorPoint(), Vec2(0.5f, 0.5f));
        expectQuad(s->getQuad(), cs.quad);
    }
}

TEST_F(SpritesSpriteTest, SwitchingFramesReplacesGeometry)
{
    // Starts from the trimmed frame because it has an offset and an untrimmed size of 32x32, both
    // of which would show if the switch left old state behind.
    Sprite* s = Sprite::createWithSpriteFrameName("trim.png");
    ASSERT_NE(s, nullptr);
    s->setSpriteFrame("rot.png");
    EXPECT_TRUE(s->isTextureRectRotated());
    EXPECT_EQ(s->getContentSize(), Size(24, 12));
    EXPECT_EQ(s->getOffsetPosition(), Vec2(0, 0)); // the trim offset does not stick
    EXPECT_EQ(s->getSpriteFrame(), SpriteFrameCache::getInstance()->getSpriteFrameByName("rot.png"));
    EXPECT_TRUE(s->isFrameDisplayed(SpriteFrameCache::getInstance()->getSpriteFrameByName("rot.png")));

    // An empty name does nothing; an unknown one is logged and keeps the frame.
    s->setSpriteFrame(std::string());
    // Capturing starts after the call with the empty name, so the log check covers the unknown
    // name alone.
    LogCapture logs;
    s->setSpriteFrame("no_such_frame.png");
    EXPECT_TRUE(logs.contains("no_such_frame.png"));
    EXPECT_EQ(s->getSpriteFrame(), SpriteFrameCache::getInstance()->getSpriteFrameByName("rot.png"));

    // The overload taking a frame, going from a turned frame to an upright one: the rotated flag
    // has to be cleared as well as set.
    s->setSpriteFrame(SpriteFrameCache::getInstance()->getSpriteFrameByName("red.png"));
    EXPECT_FALSE(s->isTextureRectRotated());
    EXPECT_EQ(s->getTextureRect(), Rect(0, 0, 16, 16));
}

TEST_F(SpritesSpriteTest, CreatorsAndBadInput)
{
    Texture2D* sheet = Director::getInstance()->getTextureCache()->addImage(dataPath("sheet.png"));
    ASSERT_NE(sheet, nullptr);
    Sprite* whole = Sprite::create(dataPath("sheet.png"));
    ASSERT_NE(whole, nullptr);
    // Creating by path goes through the texture cache, so the sprite shares the texture loaded
    // above and does not get a second copy.
    EXPECT_EQ(whole->getTexture(), sheet);
    EXPECT_EQ(whole->getContentSize(), Size(64, 64));
    Sprite* part = Sprite::create(dataPath("sheet.png"), Rect(0, 24, 24, 24));
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(part->getContentSize(), Size(24, 24));
    // The rect gives the size of the upright picture, 24x12, although the region in the sheet is
    // 12 wide and 24 high. The last argument marks it as turned.
    Sprite* byTexture = Sprite::createWithTexture(sheet, Rect(16, 0, 24, 12), true);
    ASSERT_NE(byTexture, nullptr);
    EXPECT_TRUE(byTexture->isTextureRectRotated());
    // The frame describing a sprite made from a texture and a rect.
    SpriteFrame* described = byTexture->getSpriteFrame();
    ASSERT_NE(described, nullptr);
    EXPECT_EQ(described->getRect(), Rect(16, 0, 24, 12));
    EXPECT_TRUE(described->isRotated());

    // No picture: the white texture, drawn once given a size.
    Sprite* empty = Sprite::create();
    ASSERT_NE(empty, nullptr);
    ASSERT_NE(empty->getTexture(), nullptr);
    EXPECT_EQ(empty->getContentSize(), Size::ZERO);
    // A sprite without a picture has zero size until it is given a rect, which then sets the
    // content size.
    empty->setTextureRect(Rect(0, 0, 10, 6));
    EXPECT_EQ(empty->getContentSize(), Size(10, 6));

    LogCapture logs;
    EXPECT_EQ(Sprite::create(dataPath("no_such.png")), nullptr);
    EXPECT_EQ(Sprite::create(""), nullptr);
    EXPECT_EQ(Sprite::createWithSpriteFrameName("no_such_frame.png"), nullptr);
    EXPECT_EQ(Sprite::createWithSpriteFrame(nullptr), nullptr);
    EXPECT_EQ(Sprite::createWithTexture(nullptr), nullptr);
    // The five failed creations must log at least five lines between them. This is a lower bound
    // on the total, so extra messages do not fail the test.
    EXPECT_GE(logs.lines.size(), 5u);
}

// Colour and opacity reach the quad, premultiplied when the texture is.
TEST_F(SpritesSpriteTest, ColourAndBlendFollowTheTextureAlphaKind)
{
    Sprite* premultiplied = Sprite::create(dataPath("pattern.png"));
    ASSERT_NE(premultiplied, nullptr);
    EXPECT_EQ(premultiplied->getBlendFunc(), BlendFunc::ALPHA_PREMULTIPLIED);
    premultiplied->setColor(Color3B(255, 128, 0));
    premultiplied->setOpacity(128);
    // Red becomes 255 * 128 / 255 = 128 and green 128 * 128 / 255 = 64, while alpha stays 128.
    EXPECT_EQ(premultiplied->getQuad().tl.colors, Color4B(128, 64, 0, 128));
    EXPECT_EQ(premultiplied->getQuad().br.colors, Color4B(128, 64, 0, 128));

    Image::setPremultipliedAlphaEnabled(false);
    // The first half left pattern.png in the cache. The switch takes effect when an image is
    // loaded, so the cached texture has to go or the second sprite would get the premultiplied one
    // again.
    Director::getInstance()->getTextureCache()->removeAllTextures();
    Sprite* straight = Sprite::create(dataPath("pattern.png"));
    ASSERT_NE(straight, nullptr);
    EXPECT_FALSE(straight->getTexture()->hasPremultipliedAlpha());
    EXPECT_EQ(straight->getBlendFunc(), BlendFunc::ALPHA_NON_PREMULTIPLIED);
    straight->setColor(Color3B(255, 128, 0));
    straight->setOpacity(128);
    // With straight alpha the colour is stored as set, and opacity appears in the alpha byte
    // alone.
    EXPECT_EQ(straight->getQuad().tl.colors, Color4B(255, 128, 0, 128));

    // A user blend function stays until the texture changes.
    straight->setBlendFunc(BlendFunc::ADDITIVE);
    EXPECT_EQ(straight->getBlendFunc(), BlendFunc::ADDITIVE);
}

TEST_F(SpritesSpriteTest, CascadedOpacityReachesTheQuad)
{
    Node* parent = Node::create();
    Sprite* s = Sprite::createWithSpriteFrameName("red.png");
    ASSERT_TRUE(parent && s);
    parent->addChild(s);
    // Both cascade switches are on before the parent's values change, so the later setters push
    // opacity and colour down to the child.
    parent->setCascadeOpacityEnabled(true);
    parent->setCascadeColorEnabled(true);
    parent->setOpacity(102);
    parent->setColor(Color3B(255, 0, 255));
    EXPECT_EQ(s->getDisplayedOpacity(), 102);
    // The child's own white and full opacity are multiplied by the parent's: 255 * 102 / 255 = 102
    // for alpha. Red and blue are then premultiplied to 102, and green is 0 from the parent's
    // colour.
    EXPECT_EQ(s->getQuad().tl.colors, Color4B(102, 0, 102, 102));
}
