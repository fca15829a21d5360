// The two particle loaders: the engine's quad system ("CCParticleSystemQuad")
// and the game's own copy ("QRTParticleSystem") take the same names, read
// here through one table; only their sprite-frame name differs.
#include <gtest/gtest.h>

#include <algorithm>

#include "2d/ParticleSystemQuad.h"
#include "2d/QRTCCParticleSystemQuad.h"
#include "2d/SpriteFrame.h"
#include "2d/SpriteFrameCache.h"
#include "base/Director.h"
#include "loaders_test_support.h"
#include "renderer/TextureCache.h"

using namespace fenmo2d;
using loaders_test::NodeCase;

namespace {

// Both particle systems come from the one file "loaders_particles", under the members "quad" and
// "qrt" with the same settings. That lets one table check the two classes, after which each test
// adds the cases that hold for its own class.
class LoadersParticlesTest : public loaders_test::LoaderFixture
{
  protected:
    void SetUp() override
    {
        LoaderFixture::SetUp();
        ASSERT_NE(read("loaders_particles"), nullptr);
    }
};

// Gives the texture behind the "trim.png" frame, as the expected value for systems that were given
// a frame. It is null when the cache has no such frame.
Texture2D* sheetTexture()
{
    SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName("trim.png");
    return frame ? frame->getTexture() : nullptr;
}

// These overloads level out a difference between the two classes: the engine's getters need a cast
// to an integer, the copy's do not. sharedCases can then call one name, and the compiler picks the
// overload by the base class of the system.
int emitterMode(ParticleSystem* s)
{
    return static_cast<int>(s->getEmitterMode());
}
int emitterMode(QRTCCParticleSystem* s)
{
    return s->getEmitterMode();
}
// Same scheme as emitterMode. A further system type used with sharedCases would need its own
// overload of both helpers, or an implicit conversion to one of these base classes.
int positionType(ParticleSystem* s)
{
    return static_cast<int>(s->getPositionType());
}
int positionType(QRTCCParticleSystem* s)
{
    return s->getPositionType();
}

// Compares channel by channel with float tolerance, as values such as 0.1f have no exact binary
// form. A failure also names the channel.
void expectColor(const Color4F& actual, const Color4F& expected)
{
    EXPECT_FLOAT_EQ(actual.r, expected.r);
    EXPECT_FLOAT_EQ(actual.g, expected.g);
    EXPECT_FLOAT_EQ(actual.b, expected.b);
    EXPECT_FLOAT_EQ(actual.a, expected.a);
}

// The values both fixture nodes set, as each system reads them back.
template <class System> std::vector<NodeCase<System>> sharedCases(const char* member)
{
    // The member argument picks the fixture node, while the expected values are the same for both
    // classes. A value changed here has to be changed for both nodes in the file.
    return {
        {member, "totalParticles", [](System* s) { EXPECT_EQ(s->getTotalParticles(), 40); }},
        {member, "emitterMode and positionType",
         [](System* s) {
             // Compared as plain numbers, because the two classes do not share an enum type.
             EXPECT_EQ(emitterMode(s), 1);
             EXPECT_EQ(positionType(s), 2);
         }},
        {member, "posVar and gravity",
         [](System* s) {
             EXPECT_EQ(s->getPosVar(), Vec2(3, 4));
             EXPECT_EQ(s->getGravity(), Vec2(5, -6));
         }},
        {member, "emissionRate (after totalParticles) and duration",
         [](System* s) {
             // The rate is the one from the file and is not derived: 40 particles over a life of
             // 1.5 would give about 26.7, not 12.
             EXPECT_FLOAT_EQ(s->getEmissionRate(), 12);
             EXPECT_FLOAT_EQ(s->getDuration(), 2.5f);
         }},
        {member, "float-variance pairs: value then variance",
         [](System* s) {
             // Collects the twelve pairs, so one loop can check them. The getters run while the
             // array is being filled.
             struct Pair
             {
                 const char* name;
                 float value, variance, expectedValue, expectedVariance;
             };
             // Value and variance differ within every row and no two rows expect the same pair, so
             // halves that are exchanged, or a pair that lands in another property, make a check
             // fail.
             const Pair pairs[] = {
                 {"life", s->getLife(), s->getLifeVar(), 1.5f, 0.25f},
                 {"startSize", s->getStartSize(), s->getStartSizeVar(), 10, 1},
                 {"endSize", s->getEndSize(), s->getEndSizeVar(), 20, 2},
                 {"startSpin", s->getStartSpin(), s->getStartSpinVar(), 30, 3},
                 {"endSpin", s->getEndSpin(), s->getEndSpinVar(), 40, 4},
                 {"angle", s->getAngle(), s->getAngleVar(), 90, 5},
                 {"speed", s->getSpeed(), s->getSpeedVar(), 60, 6},
                 {"tangentialAccel", s->getTangentialAccel(), s->getTangentialAccelVar(), 7, 0.5f},
                 {"radialAccel", s->getRadialAccel(), s->getRadialAccelVar(), 8, 0.75f},
                 {"startRadius", s->getStartRadius(), s->getStartRadiusVar(), 100, 9},
                 {"endRadius", s->getEndRadius(), s->getEndRadiusVar(), 10, 1.5f},
                 {"rotatePerSecond", s->getRotatePerSecond(), s->getRotatePerSecondVar(), 45, 2},
             };
             for (const Pair& p : pairs) {
                 // EXPECT, not ASSERT, so one wrong pair does not hide the rest; the streamed name
                 // tells which one it was.
                 EXPECT_FLOAT_EQ(p.value, p.expectedValue) << p.name;
                 EXPECT_FLOAT_EQ(p.variance, p.expectedVariance) << p.name;
             }
         }},
        {member, "start and end colours with their variances",
         [](System* s) {
             // The colour and its variance are separate properties with four channels each, so the
             // start and the end take four checks in all.
             expectColor(s->getStartColor(), Color4F(1, 0.5f, 0.25f, 1));
             expectColor(s->getStartColorVar(), Color4F(0.1f, 0.2f, 0.3f, 0.4f));
             expectColor(s->getEndColor(), Color4F(0, 0.25f, 0.5f, 0.75f));
             expectColor(s->getEndColorVar(), Color4F(0, 0, 0, 0.5f));
         }},
        {member, "blendFunc",
         [](System* s) {
             EXPECT_EQ(s->getBlendFunc().src, 770u);
             EXPECT_EQ(s->getBlendFunc().dst, 1u);
         }},
        {member, "the sprite frame's texture", [](System* s) { EXPECT_EQ(s->getTexture(), sheetTexture()); }},
    };
}

TEST_F(LoadersParticlesTest, EngineQuadSystemProperties)
{
    // The shared table is built for the engine's class first; the cases below hold what differs
    // from the game's copy.
    loaders_test::runCases(*owner, sharedCases<ParticleSystemQuad>("quad"));
    loaders_test::runCases<ParticleSystemQuad>(
        *owner,
        {
            {"quad",
             "emitFirstFrameEnabled fills the system at its first update; the frame's rectangle "
             "gives the texture coordinates",
             [](ParticleSystemQuad* s) {
                 // At 12 particles a second, 0.1 seconds would emit about one, so a count of 40
                 // can only come from filling the whole system at its first update.
                 s->update(0.1f);
                 // Fatal, because the next line reads the first quad, which holds a particle's
                 // data only once one has been emitted.
                 ASSERT_EQ(s->getParticleCount(), 40);
                 const V3F_C4B_T2F_Quad& q = s->getQuads()[0];
                 // Taking the smallest and the largest u of the four corners gives the horizontal
                 // extent of the frame, whichever corner holds which edge.
                 const float us[] = {q.bl.texCoords.u, q.br.texCoords.u, q.tl.texCoords.u, q.tr.texCoords.u};
                 // trim.png is x 28..44 of the 64-wide sheet.
                 EXPECT_FLOAT_EQ(*std::min_element(std::begin(us), std::end(us)), 28.f / 64.f);
                 // 44 - 28 = 16 is the width of trim.png. Coordinates for the whole sheet would
                 // run from 0 to 1.
                 EXPECT_FLOAT_EQ(*std::max_element(std::begin(us), std::end(us)), 44.f / 64.f);
             }},
            {"quadPicture", "a texture property becomes a whole-picture frame under the name \"texture\"",
             [](ParticleSystemQuad* s) {
                 EXPECT_EQ(s->getTexture(),
                           Director::getInstance()->getTextureCache()->getTextureForKey("sprites/other.png"));
                 // The cache lookup above gives null for a picture that was not loaded, and two
                 // nulls would compare equal; this check rules that out.
                 EXPECT_NE(s->getTexture(), nullptr);
             }},
        });
}

TEST_F(LoadersParticlesTest, GameParticleSystemProperties)
{
    // Runs the same expectations as for the engine's system, now on the "qrt" node and through the
    // copy's own getters.
    loaders_test::runCases(*owner, sharedCases<QRTCCParticleSystemQuad>("qrt"));
    // The first-frame switch works differently here: the engine's system fills up to 40 at its
    // first update, while this one notes 12 particles as still to be emitted.
    loaders_test::runCases<QRTCCParticleSystemQuad>(
        *owner, {
                    {"qrt", "emitFirstFrameEnabled owes the emission rate in force (12)",
                     [](QRTCCParticleSystemQuad* s) { EXPECT_FLOAT_EQ(s->getPendingEmission(), 12); }},
                    {"qrt", "displayFrame passes the frame's offset and untrimmed size (trim factors)",
                     [](QRTCCParticleSystemQuad* s) {
                         // trim.png: 16 x 8 at offset (-4, -8) in 32 x 32.
                         EXPECT_FLOAT_EQ(s->getTrimFactors().left, 0.75f);
                         // The factors give the distance from the centre of the untrimmed picture
                         // to each edge, in halves of its size. Horizontally the picture covers -4
                         // - 8 = -12 to -4 + 8 = 4; divided by 16 that makes 0.75 to the left and
                         // 0.25 to the right.
                         EXPECT_FLOAT_EQ(s->getTrimFactors().right, 0.25f);
                         EXPECT_FLOAT_EQ(s->getTrimFactors().bottom, 0.75f);
                         // Vertically it covers -8 - 4 = -12 to -8 + 4 = -4. The top edge lies
                         // below the centre, so its factor is negative: -4 / 16 = -0.25.
                         EXPECT_FLOAT_EQ(s->getTrimFactors().top, -0.25f);
                     }},
                    {"qrtMissingPicture", "a texture picture that does not load leaves no texture",
                     [](QRTCCParticleSystemQuad* s) { EXPECT_EQ(s->getTexture(), nullptr); }},
                    {"qrtNoFrame", "a displayFrame without a frame name keeps the texture",
                     [](QRTCCParticleSystemQuad* s) { EXPECT_EQ(s->getTexture(), sheetTexture()); }},
                });
}

} // namespace
