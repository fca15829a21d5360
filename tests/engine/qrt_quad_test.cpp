/*
 * Checks the quads that a QRTCCParticleSystemQuad writes for its particles, from frame rectangles
 * to finished pixels. The usual path is to configure a system, emit particles with addParticles or
 * update, let updateWithNoTime or update write the quads, then compare corners, texture
 * coordinates and colours with tables worked out by hand. Further tests grow the storage while
 * chosen allocations fail, feed in bad description dictionaries and redirect the output into a
 * batch's atlas. These run without a GL environment; the last fixture sets one up for buffer names
 * and a golden image. Director, switches, random source and allocation hook are global state,
 * which the base fixture resets around each test.
 */
#include <gtest/gtest.h>

#include <GLES2/gl2.h>

#include <cmath>
#include <string>
#include <vector>

#include "2d/QRTCCParticleSystemQuad.h"
#include "2d/Scene.h"
#include "GLTestEnv.h"
#include "GoldenImage.h"
#include "base/Director.h"
#include "base/EventDispatcher.h"
#include "base/FenmoConfig.h"
#include "qrt_test_support.h"
#include "renderer/Configuration.h"
#include "renderer/Texture2D.h"

using namespace fenmo2d;

namespace {

// A texture of w x h pixels; headless it keeps its sizes only.
Texture2D* makeTexture(int w, int h, bool premultiplied = true)
{
    // The caller owns the reference that new gives and has to release it; the tests do so after
    // their last use of the systems' output.
    auto* t = new Texture2D();
    std::vector<uint8_t> px(size_t(w) * size_t(h) * 4u, 255);
    t->initWithData(px.data(), ssize_t(px.size()), w, h, Size(float(w), float(h)), premultiplied);
    return t;
}

// Only x and y are compared; z is ignored. The tolerance is wider than for texture coordinates
// because positions go through rotation and node transforms.
void expectVec(const Vec3& actual, float x, float y, const char* what)
{
    EXPECT_NEAR(actual.x, x, 1e-4f) << what;
    EXPECT_NEAR(actual.y, y, 1e-4f) << what;
}

void expectTex(const Tex2F& actual, float u, float v, const char* what)
{
    EXPECT_NEAR(actual.u, u, 1e-6f) << what;
    EXPECT_NEAR(actual.v, v, 1e-6f) << what;
}

class QrtQuadTest : public qrt_test::ParticleFixture
{
  protected:
    // One still particle of `size` at (3, 4), grouped with the node.
    QRTCCParticleSystemQuad* oneParticle(float size, float spin)
    {
        // EXPECT_NE is used because a fatal ASSERT_NE returns without a value, which does not
        // compile in a function that returns a pointer.
        QRTCCParticleSystemQuad* s = QRTCCParticleSystemQuad::createWithTotalParticles(4);
        EXPECT_NE(s, nullptr);
        // Grouped particles stay in the node's own space, so the expected corners are simply (3,
        // 4) plus or minus the extents, wherever the node stands.
        s->setPositionType(QRTCCParticleSystem::POSITION_GROUPED);
        s->setLife(10.f), s->setSourcePosition(Vec2(3.f, 4.f));
        s->setStartSize(size), s->setEndSize(QRTCCParticleSystem::END_SIZE_SAME_AS_START);
        s->setStartSpin(spin), s->setEndSpin(spin);
        s->setStartColor(Color4F(1.f, 1.f, 1.f, 1.f)), s->setEndColor(Color4F(1.f, 1.f, 1.f, 1.f));
        // Emission comes last so that the particle starts with the life, place, size, spin and
        // colour set above. No quad is examined until the caller has chosen a texture and updated.
        s->addParticles(1);
        return s;
    }
};

// ---- Texture coordinates, trim factors, quad layout ------------------------

TEST_F(QrtQuadTest, FramesGiveCornerTexCoordsAndTrimFactors)
{
    struct Case
    {
        const char* what;
        // Rectangles, offsets and untrimmed sizes are in points. At scale 2 the rectangle (8, 4,
        // 8, 4) covers the pixels (16, 8, 16, 8), so that case expects the same coordinates as
        // "sub-rectangle".
        float contentScale;
        Rect rect;
        bool rotated;
        Vec2 offset;
        Size untrimmed;
        // Pairs of u and v, with v growing downwards: the bottom left of the whole texture is (0,
        // 1). For the sub-rectangle, u runs from 16/64 = 0.25 to 32/64 = 0.5 and v from 8/32 =
        // 0.25 to 16/32 = 0.5.
        float bl[2], br[2], tl[2], tr[2];
        // How far the visible part reaches from the centre of the untrimmed frame to each side, as
        // a fraction of half the untrimmed size; 1 means nothing was cut off there.
        float left, right, bottom, top;
    };
    // Holds two thirds, the left factor of "trimmed x": (20 - 4) x 2 / 48 = 32/48.
    const float third = 2.f / 3.f;
    // A rotated frame of 16 x 8 takes up 8 x 16 pixels of the texture, so u ends at 24/64 = 0.375
    // and v at 24/32 = 0.75, and the frame's bottom edge runs down the texture's left side. In
    // "trimmed y" the offset of -2 gives (10 + 2) x 2 / 30 = 0.8 below the centre and (10 - 2) x 2
    // / 30 = 16/30 above it.
    const Case cases[] = {
        {"whole",
         1,
         Rect(0, 0, 64, 32),
         false,
         Vec2(),
         Size(64, 32),
         {0, 1},
         {1, 1},
         {0, 0},
         {1, 0},
         1,
         1,
         1,
         1},
        {"sub-rectangle",
         1,
         Rect(16, 8, 16, 8),
         false,
         Vec2(),
         Size(16, 8),
         {0.25f, 0.5f},
         {0.5f, 0.5f},
         {0.25f, 0.25f},
         {0.5f, 0.25f},
         1,
         1,
         1,
         1},
        {"rotated",
         1,
         Rect(16, 8, 16, 8),
         true,
         Vec2(),
         Size(16, 8),
         {0.25f, 0.25f},
         {0.25f, 0.75f},
         {0.375f, 0.25f},
         {0.375f, 0.75f},
         1,
         1,
         1,
         1},
        {"points at scale 2",
         2,
         Rect(8, 4, 8, 4),
         false,
         Vec2(),
         Size(8, 4),
         {0.25f, 0.5f},
         {0.5f, 0.5f},
         {0.25f, 0.25f},
         {0.5f, 0.25f},
         1,
         1,
         1,
         1},
        // (20 - 4) x 2 / 48 of the half size to the left, (20 + 4) x 2 / 48 to the right.
        {"trimmed x",
         1,
         Rect(0, 0, 40, 20),
         false,
         Vec2(4, 0),
         Size(48, 20),
         {0, 0.625f},
         {0.625f, 0.625f},
         {0, 0},
         {0.625f, 0},
         third,
         1,
         1,
         1},
        {"trimmed y",
         1,
         Rect(0, 0, 40, 20),
         false,
         Vec2(0, -2),
         Size(40, 30),
         {0, 0.625f},
         {0.625f, 0.625f},
         {0, 0},
         {0.625f, 0},
         1,
         1,
         0.8f,
         16.f / 30.f},
    };
    Texture2D* texture = makeTexture(64, 32);
    for (const Case& c : cases) {
        // Set before the frame is assigned, since the scale takes part in turning the rectangle's
        // points into texture coordinates.
        Director::getInstance()->setContentScaleFactor(c.contentScale);
        QRTCCParticleSystemQuad* s = QRTCCParticleSystemQuad::create();
        ASSERT_NE(s, nullptr);
        s->setTextureWithRect(texture, c.rect, c.rotated, c.offset, c.untrimmed);
        const auto& t = s->getCornerTexCoords();
        expectTex(t.bl, c.bl[0], c.bl[1], c.what);
        expectTex(t.br, c.br[0], c.br[1], c.what);
        expectTex(t.tl, c.tl[0], c.tl[1], c.what);
        expectTex(t.tr, c.tr[0], c.tr[1], c.what);
        const auto& f = s->getTrimFactors();
        EXPECT_NEAR(f.left, c.left, 1e-6f) << c.what;
        EXPECT_NEAR(f.right, c.right, 1e-6f) << c.what;
        EXPECT_NEAR(f.bottom, c.bottom, 1e-6f) << c.what;
        EXPECT_NEAR(f.top, c.top, 1e-6f) << c.what;
    }
    Director::getInstance()->setContentScaleFactor(1.f);
    texture->release();
}

// The corners are the particle's centre plus half its size times the trim factor of that side,
// turned by the spin. The texture is 64 x 32, yet the quads are square: the size applies to both
// axes and the texture's proportions do not matter.
TEST_F(QrtQuadTest, QuadCornersFollowSizeRotationAndTrim)
{
    struct Case
    {
        const char* what;
        int frame; // 0 no texture, 1 whole texture, 2 trimmed (+4, 0) in 40 of 48
        float size, spin;
        float bl[2], br[2], tl[2], tr[2];
    };
    // Whole: half of 10 around (3, 4) gives -2 to 8 and -1 to 9. Spin 90 turns the bottom left
    // offset (-5, -5) into (-5, 5), so that vertex lands at (-2, 9), the former top left. Trimmed:
    // half of 12 is 6, and the left factor 2/3 makes it 4, so x runs from 3 - 4 = -1 to 3 + 6 = 9
    // while y keeps the full 6 both ways.
    const Case cases[] = {
        {"no texture: no area", 0, 10, 0, {3, 4}, {3, 4}, {3, 4}, {3, 4}},
        {"whole", 1, 10, 0, {-2, -1}, {8, -1}, {-2, 9}, {8, 9}},
        {"clockwise 90", 1, 10, 90, {-2, 9}, {-2, -1}, {8, 9}, {8, -1}},
        {"trimmed", 2, 12, 0, {-1, -2}, {9, -2}, {-1, 10}, {9, 10}},
    };
    Texture2D* texture = makeTexture(64, 32);
    for (const Case& c : cases) {
        QRTCCParticleSystemQuad* s = oneParticle(c.size, c.spin);
        if (c.frame == 1) s->setTexture(texture);
        if (c.frame == 2) s->setTextureWithRect(texture, Rect(0, 0, 40, 20), false, Vec2(4, 0), Size(48, 20));
        // Writes the quads from the present state without ageing the particle, so the texture
        // chosen after the emission is taken into account.
        s->updateWithNoTime();
        ASSERT_EQ(s->getLiveCount(), 1);
        const V3F_C4B_T2F_Quad& q = s->getQuads()[0];
        expectVec(q.bl.vertices, c.bl[0], c.bl[1], c.what);
        expectVec(q.br.vertices, c.br[0], c.br[1], c.what);
        expectVec(q.tl.vertices, c.tl[0], c.tl[1], c.what);
        expectVec(q.tr.vertices, c.tr[0], c.tr[1], c.what);
        // Without a texture the four corners coincide, and the texture coordinates are left
        // unchecked.
        if (c.frame) {
            expectTex(q.bl.texCoords, s->getCornerTexCoords().bl.u, s->getCornerTexCoords().bl.v, c.what);
            expectTex(q.tr.texCoords, s->getCornerTexCoords().tr.u, s->getCornerTexCoords().tr.v, c.what);
        }
    }
    texture->release();
}

TEST_F(QrtQuadTest, QuadColoursAreTintedByDisplayedColourAndOpacity)
{
    struct Case
    {
        const char* what;
        Color4F particle;
        uint8_t opacity;
        Color3B tint;
        bool modifyRGB;
        Color4B expected;
    };
    // Channels are cut down to whole numbers, not rounded: 0.5 x 255 = 127.5 gives 127. With
    // modifyRGB the particle's own alpha also scales its colour, so green becomes 0.5 x 0.5 x 255
    // = 63. The node's opacity scales all four channels even without modifyRGB: in "tinted half"
    // green is 0.5 x 128 x 128 / 255 = 32.1, giving 32, and red is 128.
    const Case cases[] = {
        {"plain", Color4F(1.f, 0.5f, 0.25f, 1.f), 255, Color3B::WHITE, false, Color4B(255, 127, 63, 255)},
        {"premultiplied", Color4F(1.f, 0.5f, 0.25f, 0.5f), 255, Color3B::WHITE, true,
         Color4B(127, 63, 31, 127)},
        {"transparent node", Color4F(1.f, 1.f, 1.f, 1.f), 0, Color3B::WHITE, false, Color4B(0, 0, 0, 0)},
        {"tinted half", Color4F(1.f, 0.5f, 1.f, 1.f), 128, Color3B(255, 128, 0), false,
         Color4B(128, 32, 0, 128)},
    };
    for (const Case& c : cases) {
        QRTCCParticleSystemQuad* s = QRTCCParticleSystemQuad::createWithTotalParticles(4);
        s->setLife(10.f), s->setStartColor(c.particle), s->setEndColor(c.particle);
        s->setOpacity(c.opacity);
        s->setColor(c.tint);
        s->setOpacityModifyRGB(c.modifyRGB);
        // At 50 a second, 0.1 s is worth five particles, more than the four this system has room
        // for, so the loop below sees at most four.
        s->setEmissionRate(50.f), s->setDuration(-1.f);
        s->update(0.1f);
        ASSERT_GT(s->getLiveCount(), 0) << c.what; // emits whatever the opacity
        for (int i = 0; i < s->getLiveCount(); ++i) {
            const V3F_C4B_T2F_Quad& q = s->getQuads()[i];
            // A particle has a single colour, so its four vertices must agree.
            for (const V3F_C4B_T2F* v : {&q.bl, &q.br, &q.tl, &q.tr}) {
                EXPECT_EQ(v->colors.r, c.expected.r) << c.what;
                EXPECT_EQ(v->colors.g, c.expected.g) << c.what;
                EXPECT_EQ(v->colors.b, c.expected.b) << c.what;
                EXPECT_EQ(v->colors.a, c.expected.a) << c.what;
            }
        }
    }
}

// Free particles stay put in the world, relative ones in the parent's space, and grouped ones
// travel with the node. The particle is born at world (10, 0) and the node's origin ends at world
// (30, 50), so the free one is seen from the node at (10 - 30, 0 - 50) = (-20, -50). The relative
// one ignores the parent's move and ends at (-20, 0).
TEST_F(QrtQuadTest, PositionTypesPlaceParticlesAfterTheNodeMoves)
{
    struct Case
    {
        int type;
        float x, y; // quad centre in the node's space
    };
    // Node from (10, 0) to (30, 0) and its parent from (0, 0) to (0, 50) after the emission.
    const Case cases[] = {
        {QRTCCParticleSystem::POSITION_FREE, -20.f, -50.f},
        {QRTCCParticleSystem::POSITION_RELATIVE, -20.f, 0.f},
        {QRTCCParticleSystem::POSITION_GROUPED, 0.f, 0.f},
    };
    Texture2D* texture = makeTexture(8, 8);
    for (const Case& c : cases) {
        Node* parent = Node::create();
        QRTCCParticleSystemQuad* s = QRTCCParticleSystemQuad::createWithTotalParticles(4);
        s->setTexture(texture);
        s->setLife(10.f), s->setStartSize(4.f), s->setEndSize(-1.f);
        s->setPositionType(c.type);
        // The system joins its parent before emitting, so that the parent's place is part of what
        // the emission sees; both moves must come after addParticles.
        parent->addChild(s);
        s->setPosition(10.f, 0.f);
        s->addParticles(1);
        s->setPosition(30.f, 0.f);
        parent->setPosition(0.f, 50.f);
        s->updateWithNoTime();
        const V3F_C4B_T2F_Quad& q = s->getQuads()[0];
        // The midpoint of two opposite corners is the quad's centre, whatever the particle's size.
        EXPECT_NEAR((q.bl.vertices.x + q.tr.vertices.x) / 2.f, c.x, 1e-4f) << "type " << c.type;
        EXPECT_NEAR((q.bl.vertices.y + q.tr.vertices.y) / 2.f, c.y, 1e-4f) << "type " << c.type;
    }
    texture->release();
}

// ---- Capacity --------------------------------------------------------------

TEST_F(QrtQuadTest, GrowingTheCapacityReallocatesAndShrinkingKeepsIt)
{
    QRTCCParticleSystemQuad* s = QRTCCParticleSystemQuad::create();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->getCapacity(), 150);
    // The source lies off the origin so that a carried-over x of 7 can be told from freshly zeroed
    // storage.
    s->setLife(10.f), s->setSourcePosition(Vec2(7.f, 0.f));
    s->addParticles(5);

    // One call has to grow three things together: the particle arrays, the quads and the indices.
    // The checks below look at each.
    s->setTotalParticles(300);
    EXPECT_EQ(s->getCapacity(), 300);
    EXPECT_EQ(s->getQuadCapacity(), 300);
    EXPECT_EQ(s->getTotalParticles(), 300);
    // Live particles are carried over (and die at the next update: the system restarted).
    ASSERT_EQ(s->getLiveCount(), 5);
    // Index 4 is the last of the five live particles, so a copy that stopped short would show
    // here.
    EXPECT_EQ(s->getParticleData().x[4], 7.f);
    EXPECT_EQ(s->getParticleData().lifeLeft[4], 0.f);
    const uint16_t* idx = s->getIndices();
    // Quad 299 starts at vertex 299 x 4 = 1196. Its two triangles, 1196-1197-1198 and
    // 1199-1198-1197, share the edge between the second and third vertices.
    const uint16_t last[6] = {1196, 1197, 1198, 1199, 1198, 1197};
    for (int k = 0; k < 6; ++k)
        EXPECT_EQ(idx[299 * 6 + k], last[k]);

    // A smaller total lowers the limit on particles but keeps the storage, so the capacity and the
    // total differ from here on. The description reports the total.
    s->setTotalParticles(100);
    EXPECT_EQ(s->getCapacity(), 300);
    EXPECT_EQ(s->getTotalParticles(), 100);
    EXPECT_EQ(s->getDescription(), "<QRTCCParticleSystemQuad | Tag = -1, Total Particles = 100>");
}

// With the switch off, a new total recomputes the rate as total / life, here 200 / 4 = 50; with it
// on, the rate of 7 stays.
TEST_F(QrtQuadTest, TotalParticlesKeepsTheRateOnlyWithTheSwitch)
{
    for (bool keep : {true, false}) {
        FenmoConfig::setCCBParticleUseEmitrate(keep);
        QRTCCParticleSystemQuad* s = QRTCCParticleSystemQuad::create();
        s->setLife(4.f), s->setEmissionRate(7.f), s->setDuration(5.f);
        // Stopped first, so that being active afterwards can only come from the restart inside
        // setTotalParticles.
        s->stopSystem();
        s->setTotalParticles(200);
        EXPECT_FLOAT_EQ(s->getEmissionRate(), keep ? 7.f : 50.f);
        EXPECT_TRUE(s->isActive()); // restarted either way
        EXPECT_EQ(s->getElapsedTime(), 0.f);
    }
}

// Growth must be all or nothing: if one allocation fails, capacity, total, rate, elapsed time and
// live particles all stay as they were. The chosen failures hit the first, a middle and the last
// particle array, then the quads and the indices, so each stage has to undo what earlier ones
// obtained.
TEST_F(QrtQuadTest, FailedGrowthLeavesTheSystemAsItWas)
{
    // The n-th allocation of the growth fails: 26 particle arrays, then quads, then indices.
    for (int failing : {1, 13, 26, 27, 28}) {
        QRTCCParticleSystemQuad* s = QRTCCParticleSystemQuad::create();
        s->setLife(2.f), s->setEmissionRate(9.f), s->setDuration(10.f), s->setStartSize(4.f);
        s->setTexture(nullptr);
        s->update(0.5f);
        const int live = s->getLiveCount();
        ASSERT_GT(live, 0);
        const float elapsed = s->getElapsedTime();

        int calls = 0;
        qrt_test::LogCapture logs;
        // The hook is asked before an allocation, and returning false makes that one fail. Just
        // one call fails per round, and later ones would succeed again. It refers to local
        // variables, so it has to be removed before they go out of scope.
        QRTParticleData::setAllocationHook([&](size_t) { return ++calls != failing; });
        s->setTotalParticles(400);
        QRTParticleData::setAllocationHook(nullptr);

        // Shows that the growth really got as far as the failing allocation; with fewer calls,
        // nothing would have failed.
        EXPECT_GE(calls, failing);
        EXPECT_TRUE(logs.contains("cannot grow")) << failing;
        EXPECT_EQ(s->getCapacity(), 150) << failing;
        EXPECT_EQ(s->getQuadCapacity(), 150) << failing;
        EXPECT_EQ(s->getTotalParticles(), 150) << failing;
        // The keep-rate switch is off here, so a growth that went through would have set the rate
        // to 400 / 2 = 200.
        EXPECT_FLOAT_EQ(s->getEmissionRate(), 9.f) << failing;
        EXPECT_FLOAT_EQ(s->getElapsedTime(), elapsed) << failing; // not restarted
        EXPECT_EQ(s->getLiveCount(), live);
        s->update(0.5f); // the old storage still works
        EXPECT_GT(s->getLiveCount(), live);
    }

    qrt_test::LogCapture logs;
    // With every allocation refused the factory returns null and logs, instead of handing out a
    // system without storage.
    QRTParticleData::setAllocationHook([](size_t) { return false; });
    EXPECT_EQ(QRTCCParticleSystemQuad::createWithTotalParticles(10), nullptr);
    QRTParticleData::setAllocationHook(nullptr);
    EXPECT_TRUE(logs.contains("cannot allocate"));
}

// ---- Bad description files through the quad factories ----------------------

TEST_F(QrtQuadTest, BadInputGivesALoggedErrorAndNoCrash)
{
    struct Case
    {
        const char* what;
        ValueMap dict;
        // Whether the factory returns a system at all. Undecodable embedded picture data makes
        // creation fail, while a missing texture file or a life that is zero or absent is only
        // logged.
        bool created;
        // A fragment that must occur somewhere in the captured log, not the whole message.
        const char* logged;
    };
    const Case cases[] = {
        {"undecodable picture data",
         {{"maxParticles", Value(8)},
          {"particleLifespan", Value(1.f)},
          {"textureImageData", Value("eJzLSM3JyQcABiwCFQ==")}},
         false,
         "textureImageData"},
        {"missing texture",
         {{"maxParticles", Value(8)},
          {"particleLifespan", Value(1.f)},
          {"textureFileName", Value("gone.png")}},
         true,
         "gone.png"},
        {"lifespan 0", {{"maxParticles", Value(8)}, {"particleLifespan", Value(0.f)}}, true, "life"},
        {"lifespan missing", {{"maxParticles", Value(8)}}, true, "life"},
    };
    for (const Case& c : cases) {
        qrt_test::LogCapture logs;
        QRTCCParticleSystemQuad* s = QRTCCParticleSystemQuad::create(c.dict);
        EXPECT_EQ(s != nullptr, c.created) << c.what;
        EXPECT_TRUE(logs.contains(c.logged)) << c.what;
        if (!s) continue;
        // Emits from the first frame on, so that the five short steps give a zero life its chance
        // to reach the vertices as a NaN, for instance through a division by the life.
        s->setEmitFirstFrameEnabled(true);
        for (int i = 0; i < 5; ++i)
            s->update(0.1f);
        for (int i = 0; i < s->getLiveCount(); ++i)
            EXPECT_FALSE(std::isnan(s->getQuads()[i].bl.vertices.x)) << c.what;
    }
}

// ---- Batch -----------------------------------------------------------------

class FakeBatch : public QRTParticleBatch
{
  public:
    // The texture is kept as a plain pointer without a retain, so it has to outlive the batch.
    explicit FakeBatch(Texture2D* texture) : _texture(texture) {}
    V3F_C4B_T2F_Quad* getAtlasQuads() override { return quads.data(); }
    size_t getAtlasCapacity() const override { return quads.size(); }
    Texture2D* getTexture() const override { return _texture; }
    // Notes the slots in the order they are reported, because the test compares the order as well.
    void disableParticle(unsigned int atlasSlot) override { disabled.push_back(atlasSlot); }

    // Sized once and not resized, so the pointer from getAtlasQuads stays valid. 32 leaves room
    // for the four slots that start at 10.
    std::vector<V3F_C4B_T2F_Quad> quads = std::vector<V3F_C4B_T2F_Quad>(32);
    std::vector<unsigned int> disabled;

  private:
    Texture2D* _texture;
};

TEST_F(QrtQuadTest, BatchedSystemsWriteIntoTheAtlas)
{
    Texture2D* texture = makeTexture(8, 8);
    FakeBatch batch(texture);
    QRTCCParticleSystemQuad* s = QRTCCParticleSystemQuad::createWithTotalParticles(4);
    s->setPositionType(QRTCCParticleSystem::POSITION_GROUPED);
    s->setTexture(texture);
    s->setLife(1.f), s->setStartSize(2.f), s->setEndSize(-1.f);
    s->setPosition(100.f, 0.f);
    // Particle i of this system writes to atlas quad 10 + i. The particle data keeps slots counted
    // from 0, which is why atlasSlot[3] is 3 and not 13.
    s->setAtlasStart(10);
    // Joining a batch makes the system give up its own quads and vertex buffer; from now on it
    // writes into the batch's memory.
    s->setBatchNode(&batch);
    EXPECT_EQ(s->getQuads(), nullptr);
    EXPECT_EQ(s->getVertexBufferName(), 0u);
    EXPECT_EQ(s->getParticleData().atlasSlot[3], 3u);

    s->addParticles(2);
    s->updateWithNoTime();
    // The node's position is the offset in the batch's space.
    EXPECT_NEAR((batch.quads[11].bl.vertices.x + batch.quads[11].tr.vertices.x) / 2.f, 100.f, 1e-4f);
    // Two seconds exceed the life of 1, so both particles die in one update. Their slots are
    // reported as atlas positions, start included, with 11 before 10.
    s->update(2.f);
    EXPECT_EQ(s->getLiveCount(), 0);
    EXPECT_EQ(batch.disabled, (std::vector<unsigned int>{11, 10}));

    // Leaving the batch gives the system quads of its own again, for its full capacity of 4, and
    // it keeps its texture.
    s->setBatchNode(nullptr);
    EXPECT_NE(s->getQuads(), nullptr);
    EXPECT_EQ(s->getQuadCapacity(), 4);
    EXPECT_EQ(s->getTexture(), texture);
    texture->release();
}

// ---- GL: buffers, the renderer-recreated event, drawing ---------------------

class QrtQuadGLTest : public qrt_test::ParticleFixture
{
  protected:
    void SetUp() override
    {
        // The base goes first because it destroys the Director, which would otherwise take away
        // what the GL environment has just set up. TearDown runs in the opposite order.
        qrt_test::ParticleFixture::SetUp();
        ASSERT_NE(test::GLTestEnv::setUp(Size(128.f, 128.f)), nullptr);
    }
    void TearDown() override
    {
        test::GLTestEnv::tearDown();
        qrt_test::ParticleFixture::TearDown();
    }
};

TEST_F(QrtQuadGLTest, BuffersAreMadeAgainWhenTheRendererIsRecreated)
{
    // Vertex array objects are optional, so the array's name must be non-zero exactly where they
    // are supported.
    const bool vao = Configuration::getInstance()->supportsShareableVAO();
    Scene* scene = Scene::create();
    Director::getInstance()->runWithScene(scene);
    // The scene has to be running before the child is added, because the recreated event reaches
    // only systems that run. The second system is left without a parent to show the other side.
    Director::getInstance()->stepFrame(0.f);

    QRTCCParticleSystemQuad* onStage = QRTCCParticleSystemQuad::create();
    QRTCCParticleSystemQuad* offStage = QRTCCParticleSystemQuad::create();
    ASSERT_NE(onStage, nullptr);
    scene->addChild(onStage);
    ASSERT_NE(onStage->getVertexBufferName(), 0u);
    ASSERT_NE(onStage->getIndexBufferName(), 0u);
    EXPECT_EQ(onStage->getVertexArrayName() != 0, vao);
    EXPECT_TRUE(glIsBuffer(onStage->getVertexBufferName()));

    // The old buffers still exist when the new ones are made, so GL cannot hand out the same names
    // again and the inequality checks below are meaningful. The system does not delete them on
    // this event; the test does.
    const unsigned int oldOn[2] = {onStage->getVertexBufferName(), onStage->getIndexBufferName()};
    const unsigned int oldOff = offStage->getVertexBufferName();
    Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(
        QRTCCParticleSystemQuad::EVENT_RENDERER_RECREATED);
    EXPECT_NE(onStage->getVertexBufferName(), 0u);
    EXPECT_NE(onStage->getVertexBufferName(), oldOn[0]);
    EXPECT_NE(onStage->getIndexBufferName(), oldOn[1]);
    EXPECT_EQ(onStage->getVertexArrayName() != 0, vao);
    EXPECT_EQ(offStage->getVertexBufferName(), oldOff); // its listener waits until it runs
    glDeleteBuffers(2, oldOn);                          // the context was not really lost here

    // Destruction deletes the buffers.
    const unsigned int current = onStage->getVertexBufferName();
    // The buffer is looked up only after a further frame step, by which time the system must have
    // been destroyed.
    onStage->removeFromParent();
    Director::getInstance()->stepFrame(0.f);
    EXPECT_FALSE(glIsBuffer(current));
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(QrtQuadGLTest, GoldenFireAfterFixedSteps)
{
    unsigned int n = 0;
    // Replaces the fixture's constant seed, which would start each particle alike, with a
    // repeatable spread of values. The product wraps at 32 bits and the mask clears the top bit,
    // so the int is not negative: the first values are 0 and 506952113.
    Clock::setRandomSource([&n] { return int((n++ * 2654435761u) & 0x7fffffffu); });
    QRTCCParticleSystemQuad* fire = QRTCCParticleSystemQuad::create(qrt_test::dataPath("fire.plist"));
    ASSERT_NE(fire, nullptr);
    ASSERT_NE(fire->getTexture(), nullptr);
    Node* root = Node::create();
    root->addChild(fire);
    // 45 steps of 1/30 s simulate 1.5 s regardless of the machine's speed, which keeps the picture
    // repeatable.
    for (int i = 0; i < 45; ++i)
        fire->update(1.f / 30.f);
    ASSERT_GT(fire->getLiveCount(), 10);

    RgbaImage image = test::GLTestEnv::drawFrame(
        [&](Renderer* r) { root->visit(r, Mat4::IDENTITY, FLAGS_TRANSFORM_DIRTY); });
    // One quad must be drawn for each live particle, with nothing from the unused part of the
    // storage.
    EXPECT_EQ(fire->getDrawCommand().getQuadCount(), fire->getLiveCount());
    auto result = test::compareWithGolden(image, "qrt_fire", test::GoldenTolerance{2, 16});
    EXPECT_TRUE(result.ok) << result.message;
}

} // namespace
