#include <gtest/gtest.h>

#include <GLES2/gl2.h>

#include <vector>

#include "CGLProgramWithUnifos.h"
#include "ClightSprite.h"
#include "CnormalMappedSprite.h"
#include "GoldenImage.h"
#include "pieces_fixture.h"
#include "renderer/Texture2D.h"

using ens::ClightSprite;
using ens::CnormalMappedSprite;
using fenmo2d::Color4F;
using fenmo2d::Node;
using fenmo2d::Vec2;

namespace {

const char* const kTip = "candy_1_1_1_tip.png";
const char* const kNormal = "candy_red_normal.png";
// Where a candy keeps its hint light, in the candy's space.
const Vec2 kLightRest(-50.f, 92.f);

class LitSpriteTest : public pieces_test::GLPiecesTest
{
  protected:
    void SetUp() override
    {
        GLPiecesTest::SetUp();
        root = Node::create();
    }
    // A candy-like holder at `at` with a hidden light at `light` and a lit tip picture at (0, 0).
    CnormalMappedSprite* litCandy(const Vec2& at, const Vec2& light, const char* normal = kNormal)
    {
        Node* piece = Node::create();
        piece->setPosition(at);
        root->addChild(piece);
        ClightSprite* lamp = ClightSprite::create("light.png");
        EXPECT_NE(lamp, nullptr);
        lamp->setZ(50.f);
        lamp->setPosition(light);
        lamp->setVisible(false);
        piece->addChild(lamp);
        CnormalMappedSprite* sprite = CnormalMappedSprite::create();
        EXPECT_TRUE(sprite->init(kTip, normal));
        sprite->setPosition(0.f, 0.f);
        piece->addChild(sprite);
        sprite->setLight(lamp);
        return sprite;
    }
    std::vector<float> passed(const CnormalMappedSprite* sprite, const char* name, int n)
    {
        return uniformFloats(sprite->getProgram()->getProgram(), name, n);
    }

    Node* root = nullptr;
};

TEST_F(LitSpriteTest, LightPositionReachesTheShaderInTheSpritesOwnSpace)
{
    // The picture is 90 by 90 about its centre, so the sprite's own origin is its
    // bottom-left corner, (-45, -45) from the holder's origin when unturned.
    struct Case
    {
        float rotation, scale;
        Vec2 light;    // in the holder's space
        Vec2 expected; // in the sprite's space
    };
    const std::vector<Case> cases = {
        {0.f, 1.f, kLightRest, {-5.f, 137.f}},
        // 100 units to the right stays 100 in x.
        {0.f, 1.f, kLightRest + Vec2(100.f, 0.f), {95.f, 137.f}},
        {0.f, 1.f, kLightRest - Vec2(100.f, 0.f), {-105.f, 137.f}},
        // A sprite turned a quarter clockwise sees the same move rotated back: +100 in its y.
        {90.f, 1.f, kLightRest, {-47.f, -5.f}},
        {90.f, 1.f, kLightRest + Vec2(100.f, 0.f), {-47.f, 95.f}},
        {180.f, 1.f, kLightRest, {95.f, -47.f}},
        // Twice the size: half the distance.
        {0.f, 2.f, kLightRest + Vec2(100.f, 0.f), {70.f, 91.f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "rotation " << c.rotation << " scale " << c.scale << " light "
                                          << c.light.x << "," << c.light.y);
        root->removeAllChildren();
        CnormalMappedSprite* sprite = litCandy(Vec2(128.f, 128.f), c.light);
        sprite->setRotation(c.rotation);
        sprite->setScale(c.scale);
        draw(root);
        const std::vector<float> light = passed(sprite, "u_lightPosInLocalSpace", 4);
        EXPECT_NEAR(light[0], c.expected.x, 1e-3);
        EXPECT_NEAR(light[1], c.expected.y, 1e-3);
        EXPECT_FLOAT_EQ(light[2], 50.f);
        EXPECT_FLOAT_EQ(light[3], 1.f);
        float local[4];
        sprite->lightPosInLocalSpace(local);
        EXPECT_NEAR(local[0], c.expected.x, 1e-3);
        EXPECT_NEAR(local[1], c.expected.y, 1e-3);
    }
}

TEST_F(LitSpriteTest, MaterialLightSizeAndBumpArePassedEveryFrame)
{
    CnormalMappedSprite* sprite = litCandy(Vec2(128.f, 128.f), kLightRest);
    EXPECT_EQ(sprite->getMaterialDiffuse().r, 1.f);
    EXPECT_EQ(sprite->getMaterialAmbient().r, 0.5f);
    EXPECT_EQ(sprite->getKBump(), 1.f);
    draw(root);
    EXPECT_EQ(passed(sprite, "u_ambientM", 4), (std::vector<float>{0.5f, 0.5f, 0.5f, 1.f}));
    EXPECT_EQ(passed(sprite, "u_contentSize", 2), (std::vector<float>{90.f, 90.f}));

    sprite->setMaterialDiffuse(Color4F(0.5f, 0.625f, 0.75f, 0.875f));
    sprite->setMaterialAmbient(Color4F(0.25f, 0.125f, 0.375f, 1.f));
    sprite->setKBump(0.75f);
    sprite->getLight()->setDiffuse(Color4F(0.9f, 0.8f, 0.7f, 0.6f));
    sprite->getLight()->setAmbient(Color4F(0.1f, 0.2f, 0.3f, 0.4f));
    sprite->getLight()->setZ(20.f);
    draw(root);
    EXPECT_EQ(passed(sprite, "u_diffuseM", 4), (std::vector<float>{0.5f, 0.625f, 0.75f, 0.875f}));
    EXPECT_EQ(passed(sprite, "u_ambientM", 4), (std::vector<float>{0.25f, 0.125f, 0.375f, 1.f}));
    EXPECT_EQ(passed(sprite, "u_diffuseL", 4), (std::vector<float>{0.9f, 0.8f, 0.7f, 0.6f}));
    EXPECT_EQ(passed(sprite, "u_ambientL", 4), (std::vector<float>{0.1f, 0.2f, 0.3f, 0.4f}));
    EXPECT_EQ(passed(sprite, "u_kBump", 1), (std::vector<float>{0.75f}));
    EXPECT_EQ(passed(sprite, "u_lightPosInLocalSpace", 4)[2], 20.f);
}

TEST_F(LitSpriteTest, UniformStepBindsTheNormalMapOnUnitOneAndLeavesUnitZeroActive)
{
    CnormalMappedSprite* sprite = litCandy(Vec2(128.f, 128.f), kLightRest);
    ASSERT_NE(sprite->getNormalMap(), nullptr);
    sprite->onPassUnifoAndBindTex(fenmo2d::Mat4::IDENTITY, 0);
    GLint active = 0, bound = 0;
    glGetIntegerv(GL_ACTIVE_TEXTURE, &active);
    EXPECT_EQ(active, GL_TEXTURE0);
    glActiveTexture(GL_TEXTURE1);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    glActiveTexture(GL_TEXTURE0);
    EXPECT_EQ(GLuint(bound), sprite->getNormalMap()->getName());
    GLint current = 0;
    glGetIntegerv(GL_CURRENT_PROGRAM, &current);
    EXPECT_EQ(GLuint(current), sprite->getProgram()->getProgram());
}

TEST_F(LitSpriteTest, SpritesShareTheSlotZeroProgramLinkedOnce)
{
    CnormalMappedSprite* first = litCandy(Vec2(60.f, 128.f), kLightRest);
    ens::CGLProgramWithUnifos* program = first->getProgram();
    ASSERT_NE(program, nullptr);
    ASSERT_TRUE(program->isLinked());
    EXPECT_EQ(program, game::glProgram[0]);
    const GLuint linked = program->getProgram();
    // Every uniform of the step is in the shader and recorded with its location.
    EXPECT_EQ(program->getUniformMap().size(), 7u);
    for (const auto& [name, location] : program->getUniformMap())
        EXPECT_GE(location, 0) << name;

    CnormalMappedSprite* second = litCandy(Vec2(190.f, 128.f), kLightRest + Vec2(100.f, 0.f));
    EXPECT_EQ(second->getProgram(), program);
    EXPECT_EQ(program->getProgram(), linked); // not initialised and linked again
    const fenmo2d::RgbaImage image = draw(root);
    EXPECT_EQ(first->getGLProgram(), program);
    EXPECT_EQ(second->getGLProgram(), program);
    // Each drew with its own light: the same picture, lit differently.
    int differ = 0;
    for (int y = 100; y < 156; ++y)
        for (int x = -28; x < 28; ++x)
            differ += at(image, 60 + x, y) != at(image, 190 + x, y);
    EXPECT_GT(differ, 100);

    // The sprites hold the program: it outlives the slot.
    game::resetGlProgramArray();
    EXPECT_TRUE(program->isLinked());
    draw(root);
}

TEST_F(LitSpriteTest, MissingPiecesDrawThePlainPictureOrNothing)
{
    // A plain sprite of the same picture, for comparison.
    fenmo2d::Sprite* plain = fenmo2d::Sprite::create(kTip);
    plain->setPosition(60.f, 128.f);
    root->addChild(plain);
    // No normal map: logged, drawn plainly.
    CnormalMappedSprite* unmapped = litCandy(Vec2(190.f, 128.f), kLightRest, "no_such_normal.png");
    EXPECT_TRUE(contains("no_such_normal.png"));
    EXPECT_EQ(unmapped->getNormalMap(), nullptr);
    // No light: drawn plainly.
    CnormalMappedSprite* unlit = CnormalMappedSprite::create();
    ASSERT_TRUE(unlit->init(kTip, kNormal));
    unlit->setPosition(128.f, 40.f);
    root->addChild(unlit);
    const fenmo2d::RgbaImage image = draw(root);
    for (int y = -40; y <= 40; y += 8)
        for (int x = -40; x <= 40; x += 8) {
            EXPECT_EQ(at(image, 190 + x, 128 + y), at(image, 60 + x, 128 + y)) << x << "," << y;
            EXPECT_EQ(at(image, 128 + x, 40 + y), at(image, 60 + x, 128 + y)) << x << "," << y;
        }
    // No picture: false, logged.
    CnormalMappedSprite* missing = CnormalMappedSprite::create();
    EXPECT_FALSE(missing->init("no_such_tip.png", kNormal));
    EXPECT_TRUE(contains("no_such_tip.png"));
    // A light replaced and the old one gone: the sprite holds only the new one.
    ClightSprite* other = ClightSprite::create("light.png");
    ClightSprite* before = unlit->getLight();
    unlit->setLight(other);
    EXPECT_EQ(before, nullptr);
    EXPECT_EQ(other->getReferenceCount(), 2u); // autoreleased + the sprite's
}

TEST_F(LitSpriteTest, MissingShaderLeavesThePictureDrawnPlainly)
{
    // A package without the shader; the pictures by their full paths.
    const std::string assets = pieces_test::packageBase() + "assets/";
    fenmo2d::FileUtils::getInstance()->setPackageBaseDir(std::string(PLUMORA_TEST_DATA) +
                                                         "/no_such_package/");
    CnormalMappedSprite* sprite = CnormalMappedSprite::create();
    EXPECT_TRUE(sprite->init(assets + kTip, assets + kNormal));
    EXPECT_EQ(sprite->getProgram(), nullptr);
    EXPECT_TRUE(contains("normalMapped.fsh"));
    EXPECT_FALSE(game::glProgram[0]->isLinked());
    sprite->setLight(ClightSprite::create(assets + "light.png"));
    sprite->setPosition(128.f, 128.f);
    root->addChild(sprite);
    const fenmo2d::RgbaImage image = draw(root);
    EXPECT_GT(at(image, 128, 128).r, 100); // the red candy, drawn by the sprite program
}

// Average brightness of a block of pixels (design coordinates, origin bottom left).
double brightness(const fenmo2d::RgbaImage& image, int x0, int y0, int x1, int y1)
{
    double sum = 0.0;
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const fenmo2d::Color4B c = pieces_test::GLPiecesTest::at(image, x, y);
            sum += c.r + c.g + c.b;
            ++n;
        }
    return sum / n;
}

// The hint light's sweep: at its rest position less 100, at rest, and at rest plus 100.
TEST_F(LitSpriteTest, GoldenLightMovingAcrossACandy)
{
    const int xs[3] = {45, 128, 211};
    const float shifts[3] = {-100.f, 0.f, 100.f};
    for (int i = 0; i < 3; ++i)
        litCandy(Vec2(float(xs[i]), 128.f), kLightRest + Vec2(shifts[i], 0.f));
    const fenmo2d::RgbaImage image = draw(root);

    // The light comes from above: the upper half of every candy is brighter than its lower half.
    for (int x : xs)
        EXPECT_GT(brightness(image, x - 25, 138, x + 25, 163), brightness(image, x - 25, 93, x + 25, 118))
            << x;
    // The same picture three times, so the light's place alone makes the differences: the
    // brightness leans further right the further right the light is.
    auto centroid = [&](int cx) {
        double sum = 0.0, weighted = 0.0;
        for (int y = 90; y < 166; ++y)
            for (int x = cx - 40; x <= cx + 40; ++x) {
                const fenmo2d::Color4B c = at(image, x, y);
                sum += c.r + c.g + c.b;
                weighted += double(x - cx) * (c.r + c.g + c.b);
            }
        return weighted / sum;
    };
    EXPECT_LT(centroid(xs[0]) + 0.5, centroid(xs[1]));
    EXPECT_LT(centroid(xs[1]) + 0.5, centroid(xs[2]));

    // llvmpipe is exact; the tolerance covers rounding of the lighting at the picture's soft edges.
    auto result = fenmo2d::test::compareWithGolden(image, "pieces_lit_candy", {3, 40});
    EXPECT_TRUE(result.ok) << result.message;
}

} // namespace
