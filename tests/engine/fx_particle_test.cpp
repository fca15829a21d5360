/*
 * Runs particle systems, mostly without a GL context, and checks what they hold after known time
 * steps. A test makes an emitter from a dictionary, a plist file or plain setters, moves it on
 * with update(dt) or director frames, then reads the live count, the particle arrays or the corner
 * positions of the quads. Random spread is repeatable because the fixture seeds the engine's
 * generator, and the two GL tests add a context on top for textures and a golden image. Emitters
 * belong to the autorelease pool, which TearDown clears.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "2d/ParticleSystemQuad.h"
#include "2d/Scene.h"
#include "GLTestEnv.h"
#include "GoldenImage.h"
#include "LogCapture.h"
#include "base/Clock.h"
#include "base/Director.h"
#include "base/FenmoConfig.h"
#include "base/Log.h"
#include "platform/Image.h"
#include "renderer/Texture2D.h"

using namespace fenmo2d;
using fenmo2d::test::GLTestEnv;

namespace {

const std::string kDataDir = std::string(PLUMORA_TEST_DATA) + "/fx/";

class ParticleTest : public ::testing::Test, protected fenmo2d::test::LogCapture
{
  protected:
    void SetUp() override { engineSrand(7); }
    void TearDown() override
    {
        AutoreleasePool::getInstance()->clear();
        Director::destroyInstance();
        Clock::resetToSystem();
    }
    bool loggedSomething(const std::string& part) const { return contains(part); }
};

// A plain emitter: fixed life, no variance, so counts and ages are exact.
ParticleSystemQuad* makeEmitter(int total, float rate, float life, float duration)
{
    ParticleSystemQuad* s = ParticleSystemQuad::createWithTotalParticles(total);
    s->setEmissionRate(rate);
    s->setLife(life);
    s->setDuration(duration);
    s->setStartSize(4.f);
    s->setEndSize(ParticleSystem::START_SIZE_EQUAL_TO_END_SIZE);
    s->setStartColor(Color4F(1.f, 1.f, 1.f, 1.f));
    s->setEndColor(Color4F(1.f, 1.f, 1.f, 1.f));
    return s;
}

std::vector<float> sortedAges(const ParticleSystem* s)
{
    // timeToLive holds the time a particle has left, so with a life of 1 a particle aged by 0.25
    // appears as 0.75. Slots from getParticleCount() on hold no live particle and are left out.
    // Sorting makes the result independent of which slots the particles sit in.
    const auto& ttl = s->getParticleData().timeToLive;
    std::vector<float> ages(ttl.begin(), ttl.begin() + s->getParticleCount());
    std::sort(ages.begin(), ages.end());
    return ages;
}

// Halfway between two opposite corners, so neither size nor spin of the quad matters: corners (3,
// -7) and (7, -3) give (5, -5).
Vec2 quadCentre(const V3F_C4B_T2F_Quad& q)
{
    return Vec2((q.bl.vertices.x + q.tr.vertices.x) / 2.f, (q.bl.vertices.y + q.tr.vertices.y) / 2.f);
}

// --- plist parsing ---

TEST_F(ParticleTest, EveryPlistKeyLandsInItsGetter)
{
    using Get = std::function<float(ParticleSystem*)>;
    struct Case
    {
        const char* key;
        int emitterType;
        Get get;
    };
    // The radius and rotation speed keys are read with emitter type 1 and the gravity, speed and
    // acceleration keys with type 0, since each group belongs to one mode. maxRadius lands in the
    // start radius and minRadius in the end radius.
    const Case cases[] = {
        {"duration", 0, [](ParticleSystem* s) { return s->getDuration(); }},
        {"angle", 0, [](ParticleSystem* s) { return s->getAngle(); }},
        {"angleVariance", 0, [](ParticleSystem* s) { return s->getAngleVar(); }},
        {"speed", 0, [](ParticleSystem* s) { return s->getSpeed(); }},
        {"speedVariance", 0, [](ParticleSystem* s) { return s->getSpeedVar(); }},
        {"gravityx", 0, [](ParticleSystem* s) { return s->getGravity().x; }},
        {"gravityy", 0, [](ParticleSystem* s) { return s->getGravity().y; }},
        {"radialAcceleration", 0, [](ParticleSystem* s) { return s->getRadialAccel(); }},
        {"radialAccelVariance", 0, [](ParticleSystem* s) { return s->getRadialAccelVar(); }},
        {"tangentialAcceleration", 0, [](ParticleSystem* s) { return s->getTangentialAccel(); }},
        {"tangentialAccelVariance", 0, [](ParticleSystem* s) { return s->getTangentialAccelVar(); }},
        {"maxRadius", 1, [](ParticleSystem* s) { return s->getStartRadius(); }},
        {"maxRadiusVariance", 1, [](ParticleSystem* s) { return s->getStartRadiusVar(); }},
        {"minRadius", 1, [](ParticleSystem* s) { return s->getEndRadius(); }},
        {"minRadiusVariance", 1, [](ParticleSystem* s) { return s->getEndRadiusVar(); }},
        {"rotatePerSecond", 1, [](ParticleSystem* s) { return s->getRotatePerSecond(); }},
        {"rotatePerSecondVariance", 1, [](ParticleSystem* s) { return s->getRotatePerSecondVar(); }},
        {"particleLifespan", 0, [](ParticleSystem* s) { return s->getLife(); }},
        {"particleLifespanVariance", 0, [](ParticleSystem* s) { return s->getLifeVar(); }},
        {"startParticleSize", 0, [](ParticleSystem* s) { return s->getStartSize(); }},
        {"startParticleSizeVariance", 0, [](ParticleSystem* s) { return s->getStartSizeVar(); }},
        {"finishParticleSize", 0, [](ParticleSystem* s) { return s->getEndSize(); }},
        {"finishParticleSizeVariance", 0, [](ParticleSystem* s) { return s->getEndSizeVar(); }},
        {"rotationStart", 0, [](ParticleSystem* s) { return s->getStartSpin(); }},
        {"rotationStartVariance", 0, [](ParticleSystem* s) { return s->getStartSpinVar(); }},
        {"rotationEnd", 0, [](ParticleSystem* s) { return s->getEndSpin(); }},
        {"rotationEndVariance", 0, [](ParticleSystem* s) { return s->getEndSpinVar(); }},
        {"startColorRed", 0, [](ParticleSystem* s) { return s->getStartColor().r; }},
        {"startColorGreen", 0, [](ParticleSystem* s) { return s->getStartColor().g; }},
        {"startColorBlue", 0, [](ParticleSystem* s) { return s->getStartColor().b; }},
        {"startColorAlpha", 0, [](ParticleSystem* s) { return s->getStartColor().a; }},
        {"startColorVarianceRed", 0, [](ParticleSystem* s) { return s->getStartColorVar().r; }},
        {"startColorVarianceGreen", 0, [](ParticleSystem* s) { return s->getStartColorVar().g; }},
        {"startColorVarianceBlue", 0, [](ParticleSystem* s) { return s->getStartColorVar().b; }},
        {"startColorVarianceAlpha", 0, [](ParticleSystem* s) { return s->getStartColorVar().a; }},
        {"finishColorRed", 0, [](ParticleSystem* s) { return s->getEndColor().r; }},
        {"finishColorGreen", 0, [](ParticleSystem* s) { return s->getEndColor().g; }},
        {"finishColorBlue", 0, [](ParticleSystem* s) { return s->getEndColor().b; }},
        {"finishColorAlpha", 0, [](ParticleSystem* s) { return s->getEndColor().a; }},
        {"finishColorVarianceRed", 0, [](ParticleSystem* s) { return s->getEndColorVar().r; }},
        {"finishColorVarianceGreen", 0, [](ParticleSystem* s) { return s->getEndColorVar().g; }},
        {"finishColorVarianceBlue", 0, [](ParticleSystem* s) { return s->getEndColorVar().b; }},
        {"finishColorVarianceAlpha", 0, [](ParticleSystem* s) { return s->getEndColorVar().a; }},
        {"sourcePositionx", 0, [](ParticleSystem* s) { return s->getPosition().x; }},
        {"sourcePositiony", 0, [](ParticleSystem* s) { return s->getPosition().y; }},
        {"sourcePositionVariancex", 0, [](ParticleSystem* s) { return s->getPosVar().x; }},
        {"sourcePositionVariancey", 0, [](ParticleSystem* s) { return s->getPosVar().y; }},
        {"blendFuncSource", 0, [](ParticleSystem* s) { return float(s->getBlendFunc().src); }},
        {"blendFuncDestination", 0, [](ParticleSystem* s) { return float(s->getBlendFunc().dst); }},
        {"positionType", 0, [](ParticleSystem* s) { return float(int(s->getPositionType())); }},
        {"emitterType", 1, [](ParticleSystem* s) { return float(int(s->getEmitterMode())); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        ValueMap d{{"maxParticles", Value(12)}, {"emitterType", Value(c.emitterType)}};
        // A value no default produces; the integer keys take small valid ones.
        const std::string key = c.key;
        const float expected = key == "positionType"            ? 2.f
                               : key == "emitterType"           ? 1.f
                               : key.rfind("blendFunc", 0) == 0 ? 774.f
                                                                : 3.25f;
        // emitterType already sits in d as an integer. The remaining keys are stored as floats, so
        // positionType and the blend factors also show that the loader converts a float Value to
        // an integer.
        if (key != "emitterType") d[key] = Value(expected);
        ParticleSystemQuad* s = ParticleSystemQuad::create(d);
        ASSERT_NE(s, nullptr);
        EXPECT_FLOAT_EQ(c.get(s), expected);
        EXPECT_EQ(s->getTotalParticles(), 12);
    }
}

// Creation alone emits nothing: the system is active, yet its count stays 0 until an update. The
// rate is derived, 40 particles over a life of 1 second, so the system gets full about when its
// first particles die.
TEST_F(ParticleTest, DescriptionFileSetsCountRateAndModeDefaults)
{
    GLTestEnv::shutdown(); // an earlier test may have left its GL context current
    ParticleSystemQuad* s = ParticleSystemQuad::create(kDataDir + "fx_particle.plist");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->getTotalParticles(), 40);
    EXPECT_FLOAT_EQ(s->getEmissionRate(), 40.f / 1.f); // maxParticles / particleLifespan
    EXPECT_EQ(s->getDuration(), ParticleSystem::DURATION_INFINITY);
    EXPECT_EQ(s->getEmitterMode(), ParticleSystem::Mode::GRAVITY);
    EXPECT_EQ(s->getPositionType(), ParticleSystem::PositionType::FREE);
    EXPECT_EQ(s->getPosition(), Vec2(24.f, 8.f));
    EXPECT_EQ(s->getBlendFunc(), BlendFunc::ADDITIVE);
    EXPECT_EQ(s->getFileName(), kDataDir + "fx_particle.plist");
    EXPECT_TRUE(s->isActive());
    EXPECT_EQ(s->getParticleCount(), 0);
    // No GL context, so no texture is made.
    EXPECT_EQ(s->getTexture(), nullptr);
}

TEST_F(ParticleTest, MalformedOrMissingDescriptionsGiveNullAndALog)
{
    struct Case
    {
        const char* name;
        // A function rather than a ready pointer, so that creation runs inside the loop, after the
        // log was cleared, and its messages belong to its own case.
        std::function<ParticleSystemQuad*()> make;
        const char* logPart;
    };
    const auto dict = [](std::initializer_list<std::pair<const std::string, Value>> extra) {
        ValueMap d{{"maxParticles", Value(5)}, {"particleLifespan", Value(1.f)}};
        for (const auto& [k, v] : extra)
            d[k] = v;
        return d;
    };
    // The three image cases fail one stage later each: decoding base64, inflating, then
    // recognising the picture. The log part tells which stage gave up. The counts -1, -3 and 1 <<
    // 30 all fall outside the allowed range, whether they come from a dictionary or from the
    // direct factory.
    const Case cases[] = {
        {"missing file", [] { return ParticleSystemQuad::create(kDataDir + "no_such.plist"); }, "not found"},
        {"empty name", [] { return ParticleSystemQuad::create(std::string()); }, "not found"},
        {"truncated plist",
         [] { return ParticleSystemQuad::create(kDataDir + "fx_particle_truncated.plist"); }, "malformed"},
        {"not a plist", [] { return ParticleSystemQuad::create(kDataDir + "fx_map.tmx"); }, "malformed"},
        {"unknown emitter type",
         [&] {
             return ParticleSystemQuad::create(dict({{"emitterType", Value(2)}}));
         },
         "emitterType"},
        {"unknown position type",
         [&] {
             return ParticleSystemQuad::create(dict({{"positionType", Value(7)}}));
         },
         "positionType"},
        {"negative maxParticles",
         [&] {
             return ParticleSystemQuad::create(dict({{"maxParticles", Value(-1)}}));
         },
         "outside"},
        {"huge maxParticles",
         [&] {
             return ParticleSystemQuad::create(dict({{"maxParticles", Value(1 << 30)}}));
         },
         "outside"},
        {"image data not base64",
         [&] {
             return ParticleSystemQuad::create(dict({{"textureImageData", Value("*** not base64 ***")}}));
         },
         "base64"},
        {"image data not compressed",
         [&] {
             return ParticleSystemQuad::create(dict({{"textureImageData", Value("aGVsbG8gd29ybGQ=")}}));
         },
         "inflate"},
        {"image data not a picture",
         [] { return ParticleSystemQuad::create(kDataDir + "fx_particle_badimage.plist"); }, "picture"},
        {"negative total", [] { return ParticleSystemQuad::createWithTotalParticles(-3); }, "outside"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        lines.clear();
        EXPECT_EQ(c.make(), nullptr);
        EXPECT_TRUE(loggedSomething(c.logPart));
    }
}

// --- emission and ageing ---

TEST_F(ParticleTest, EmissionCountsAndDurationEndAfterFixedSteps)
{
    struct Case
    {
        const char* name;
        int total;
        float rate, life, duration, dt;
        int steps;
        int expectedCount;
        bool expectedActive;
    };
    // At rate 4 a step of 0.25 emits one particle, which is aged in that same step. With life 1 it
    // has 0.75, 0.5 and 0.25 left after its first three steps and dies on the fourth, hence a
    // steady count of 3. A duration of 0.5 ends when the elapsed time passes it: steps 1 to 3
    // reach 0.25, 0.5 and 0.75, so the third still emits. Those three die on steps 4, 5 and 6,
    // which leaves 1 after five steps and 0 after six.
    const Case cases[] = {
        {"one per step", 100, 4.f, 1.f, -1.f, 0.25f, 3, 3, true},
        {"steady state: a particle at age == life dies", 100, 4.f, 1.f, -1.f, 0.25f, 10, 3, true},
        {"a long step catches up", 100, 4.f, 2.f, -1.f, 1.f, 1, 4, true},
        {"the total caps emission", 5, 100.f, 10.f, -1.f, 0.25f, 2, 5, true},
        {"duration ends emission after it is exceeded", 100, 4.f, 1.f, 0.5f, 0.25f, 3, 3, false},
        {"stopped emitter drains", 100, 4.f, 1.f, 0.5f, 0.25f, 5, 1, false},
        {"stopped emitter empties", 100, 4.f, 1.f, 0.5f, 0.25f, 6, 0, false},
        {"rate 0 emits nothing", 100, 0.f, 1.f, -1.f, 0.25f, 4, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ParticleSystemQuad* s = makeEmitter(c.total, c.rate, c.life, c.duration);
        for (int i = 0; i < c.steps; ++i)
            s->update(c.dt);
        EXPECT_EQ(s->getParticleCount(), c.expectedCount);
        EXPECT_EQ(s->isActive(), c.expectedActive);
    }
}

TEST_F(ParticleTest, ParticleAgesAfterFixedSteps)
{
    ParticleSystemQuad* s = makeEmitter(100, 4.f, 1.f, -1.f);
    for (int i = 0; i < 3; ++i)
        s->update(0.25f);
    EXPECT_EQ(sortedAges(s), (std::vector<float>{0.25f, 0.5f, 0.75f}));
    EXPECT_FLOAT_EQ(s->getElapsedTime(), 0.75f);

    // Reset: live particles expire at the next update, emission starts over.
    s->resetSystem();
    EXPECT_EQ(s->getElapsedTime(), 0.f);
    // This update emits one new particle and ages it, and drops the three old ones, whose
    // remaining time the reset took away.
    s->update(0.25f);
    EXPECT_EQ(sortedAges(s), (std::vector<float>{0.75f}));

    // Stop: no new particles, the live one finishes its life.
    s->stopSystem();
    s->update(0.25f);
    EXPECT_EQ(sortedAges(s), (std::vector<float>{0.5f}));
    EXPECT_FALSE(s->isActive());
}

TEST_F(ParticleTest, SeededRunsRepeatExactly)
{
    auto run = [] {
        // Seeding inside the function gives both runs the same random sequence, counted from
        // before the system is made.
        engineSrand(42);
        ParticleSystemQuad* s = ParticleSystemQuad::create(kDataDir + "fx_particle.plist");
        for (int i = 0; i < 20; ++i)
            s->update(1.f / 30.f);
        const ParticleData& p = s->getParticleData();
        std::vector<float> state;
        for (int i = 0; i < s->getParticleCount(); ++i) {
            state.insert(state.end(), {p.posx[i], p.posy[i], p.size[i], p.colorG[i], p.rotation[i]});
        }
        return state;
    };
    const std::vector<float> first = run();
    EXPECT_FALSE(first.empty());
    EXPECT_EQ(run(), first);
}

TEST_F(ParticleTest, GrowingTheTotalKeepsLiveParticlesThenRestarts)
{
    // Keep the emission rate across the change (otherwise it becomes count / life).
    FenmoConfig::setCCBParticleUseEmitrate(true);
    // The setting is global, and a failed ASSERT leaves the test early; the destructor puts it
    // back on that way out too.
    struct Restore
    {
        ~Restore() { FenmoConfig::setCCBParticleUseEmitrate(false); }
    } restore;
    // 100 a second over 0.1 seconds asks for 10, more than the total of 3, so one update fills the
    // system, and the life of 10 keeps age from removing anything.
    ParticleSystemQuad* s = makeEmitter(3, 100.f, 10.f, -1.f);
    // Spreads the particles so that their x values differ and a mixed-up copy would show.
    s->setPosVar(Vec2(50.f, 50.f));
    s->update(0.1f);
    ASSERT_TRUE(s->isFull());
    const std::vector<float> xs(s->getParticleData().posx.begin(), s->getParticleData().posx.begin() + 3);

    s->setTotalParticles(8);
    EXPECT_EQ(s->getTotalParticles(), 8);
    EXPECT_EQ(s->getParticleCount(), 3);
    EXPECT_EQ(std::vector<float>(s->getParticleData().posx.begin(), s->getParticleData().posx.begin() + 3),
              xs);
    EXPECT_EQ(sortedAges(s), (std::vector<float>{0.f, 0.f, 0.f})) << "the restart expires them";

    // The first update adds 5 to reach 8 and then drops the 3 that were reset, leaving 5; the
    // second adds the last 3.
    s->update(0.1f);
    s->update(0.1f);
    EXPECT_EQ(s->getParticleCount(), 8);
    EXPECT_TRUE(s->isFull());

    // Shrinking keeps the storage; only the count the emitter fills up to drops.
    s->setTotalParticles(2);
    // Here the 8 old particles expire first and leave room for 2 new ones on the second update.
    s->update(0.1f);
    s->update(0.1f);
    EXPECT_EQ(s->getParticleCount(), 2);
}

// Storage is made at the first emission, for the total rather than the default capacity, and
// grows when the total does: each live particle keeps its values and its quad the texture's rectangle.
TEST_F(ParticleTest, StorageFollowsTheTotalAndKeepsTextureCoordinates)
{
    FenmoConfig::setCCBParticleUseEmitrate(true);
    struct Restore
    {
        ~Restore() { FenmoConfig::setCCBParticleUseEmitrate(false); }
    } restore;
    std::vector<uint8_t> pixels(64 * 32 * 4, 255);
    auto* texture = new Texture2D();
    ASSERT_TRUE(texture->initWithData(pixels.data(), ssize_t(pixels.size()), 64, 32, Size(64.f, 32.f), true));
    texture->autorelease();

    ParticleSystemQuad* s = ParticleSystemQuad::create(); // room for 150
    s->setEmissionRate(1e5f); // every update fills the system
    s->setLife(10.f);
    s->setDuration(-1.f);
    s->setPosVar(Vec2(50.f, 50.f));
    // On a texture of 64 by 32, u runs from 16/64 to 32/64 and v from 8/32 to 16/32.
    s->setTextureWithRect(texture, Rect(16.f, 8.f, 16.f, 8.f)); // u 0.25..0.5, v 0.25..0.5
    s->setTotalParticles(4);
    EXPECT_EQ(s->getParticleData().capacity(), 0u) << "nothing stored before the first emission";

    // A new total restarts the system: the live particles expire at the next update, after it has
    // filled the system up to the total, so `count` is the total less the particles that were live.
    struct Step
    {
        int total; // set before the update; 0 keeps it
        int count;
        size_t capacity;
    };
    // The counts worked out: 9 less the 4 live ones is 5, then 200 less those 5 is 195.
    const Step steps[] = {
        {0, 4, 4},       // the first emission stores the total, not 150
        {9, 5, 9},       // a larger total within the room: the storage grows as particles come
        {200, 195, 200}, // past the room: the room and the storage grow together
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(testing::Message() << "total " << step.total);
        if (step.total) {
            // p refers to the system's own arrays while live is a copy, so the comparison after
            // setTotalParticles sees whether growing disturbed them.
            const ParticleData& p = s->getParticleData();
            const std::vector<float> live(p.posx.begin(), p.posx.begin() + s->getParticleCount());
            s->setTotalParticles(step.total);
            EXPECT_EQ(std::vector<float>(p.posx.begin(), p.posx.begin() + s->getParticleCount()), live);
        }
        s->update(0.0625f);
        ASSERT_EQ(s->getParticleCount(), step.count);
        EXPECT_EQ(s->getParticleData().capacity(), step.capacity);
        for (int i = 0; i < step.count; ++i) {
            const V3F_C4B_T2F_Quad& q = s->getQuads()[i];
            // The bottom corner has the larger v, as texture rows are counted from the top.
            EXPECT_FLOAT_EQ(q.bl.texCoords.u, 0.25f) << "quad " << i;
            EXPECT_FLOAT_EQ(q.bl.texCoords.v, 0.5f) << "quad " << i;
            EXPECT_FLOAT_EQ(q.tr.texCoords.u, 0.5f) << "quad " << i;
            EXPECT_FLOAT_EQ(q.tr.texCoords.v, 0.25f) << "quad " << i;
        }
    }
}

TEST_F(ParticleTest, AutoRemoveOnFinishFreesTheNode)
{
    struct Probe : ParticleSystemQuad
    {
        bool* destroyed = nullptr;
        // Writes through a pointer to a flag of the test, so that pointer must be set before
        // anything can delete the probe.
        ~Probe() override { *destroyed = true; }
    };
    bool destroyed = false;
    auto* probe = new Probe();
    probe->destroyed = &destroyed;
    ASSERT_TRUE(probe->initWithTotalParticles(10));
    probe->autorelease();
    probe->setEmissionRate(4.f);
    probe->setLife(0.5f);
    probe->setDuration(0.25f);
    probe->setAutoRemoveOnFinish(true);

    Scene* scene = Scene::create();
    scene->addChild(probe);
    Director* director = Director::getInstance();
    director->runWithScene(scene);
    // With full steps of 0.25 the second passes the duration and emits the last particle, and the
    // third ends its life of 0.5, so ten frames are ample. The loop stops at the deletion, after
    // which probe must not be used.
    for (int frame = 0; frame < 10 && !destroyed; ++frame)
        director->stepFrame(0.25f);
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(scene->getChildrenCount(), 0);
}

// --- movement ---

TEST_F(ParticleTest, ParticlePositionsInGravityAndRadiusModes)
{
    struct Case
    {
        const char* name;
        ParticleSystem::Mode mode;
        std::function<void(ParticleSystem*)> setUp;
        float dt;
        Vec2 expected;
    };
    const float q = 50.f * std::sqrt(0.5f);
    const Case cases[] = {
        {"gravity: speed along the angle, bent by gravity", ParticleSystem::Mode::GRAVITY,
         [](ParticleSystem* s) {
             // Gravity changes the velocity before the velocity moves the particle: -20 over 0.5
             // seconds turns (10, 0) into (10, -10), and half a second of that gives (5, -5).
             // Moving first would leave y at 0.
             s->setSpeed(10.f);
             s->setGravity(Vec2(0.f, -20.f));
         },
         0.5f, Vec2(5.f, -5.f)},
        {"gravity: angle 90 goes up", ParticleSystem::Mode::GRAVITY,
         [](ParticleSystem* s) {
             s->setSpeed(8.f);
             s->setAngle(90.f);
         },
         0.25f, Vec2(0.f, 2.f)},
        {"radius: constant radius, quarter turn in a second", ParticleSystem::Mode::RADIUS,
         [](ParticleSystem* s) {
             // In radius mode a particle sits at minus the radius times the cosine and sine of its
             // angle. 90 degrees a second for 0.5 seconds is 45, which puts it at (-q, -q).
             s->setStartRadius(50.f);
             s->setEndRadius(ParticleSystem::START_RADIUS_EQUAL_TO_END_RADIUS);
             s->setRotatePerSecond(90.f);
         },
         0.5f, Vec2(-q, -q)},
        {"radius: shrinking to the end radius over the life", ParticleSystem::Mode::RADIUS,
         [](ParticleSystem* s) {
             // Halfway through a life of 1 second the radius has gone from 40 to 20, and at 180
             // degrees minus the cosine is 1, so x is 20.
             s->setStartRadius(40.f);
             s->setEndRadius(0.f);
             s->setAngle(180.f);
         },
         0.5f, Vec2(20.f, 0.f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One particle at most and a rate that asks for many: the first update emits it and moves
        // it by the whole dt.
        ParticleSystemQuad* s = makeEmitter(1, 1000.f, 1.f, -1.f);
        s->setEmitterMode(c.mode);
        s->setPositionType(ParticleSystem::PositionType::GROUPED);
        c.setUp(s);
        s->update(c.dt);
        ASSERT_EQ(s->getParticleCount(), 1);
        EXPECT_NEAR(s->getParticleData().posx[0], c.expected.x, 1e-3f);
        EXPECT_NEAR(s->getParticleData().posy[0], c.expected.y, 1e-3f);
        const Vec2 centre = quadCentre(s->getQuads()[0]);
        EXPECT_NEAR(centre.x, c.expected.x, 1e-3f);
        EXPECT_NEAR(centre.y, c.expected.y, 1e-3f);
    }
}

TEST_F(ParticleTest, PositionTypeDecidesWhetherParticlesFollowTheNode)
{
    struct Case
    {
        ParticleSystem::PositionType type;
        Vec2 moveNodeBy, moveParentBy;
        Vec2 expectedInNodeSpace;
    };
    using PT = ParticleSystem::PositionType;
    // In the system's space a particle that stays behind moves the opposite way. A free one stays
    // put in the world, so moves of the node and of the parent both show; a relative one stays put
    // in the parent, so the move of the parent does not; a grouped one goes along with both.
    const Case cases[] = {
        {PT::FREE, Vec2(30, 0), Vec2(0, 0), Vec2(-30, 0)},
        {PT::FREE, Vec2(0, 0), Vec2(0, 40), Vec2(0, -40)},
        {PT::RELATIVE, Vec2(30, 0), Vec2(0, 0), Vec2(-30, 0)},
        {PT::RELATIVE, Vec2(0, 0), Vec2(0, 40), Vec2(0, 0)},
        {PT::GROUPED, Vec2(30, 0), Vec2(0, 40), Vec2(0, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.type));
        Node* parent = Node::create();
        ParticleSystemQuad* s = makeEmitter(1, 1000.f, 10.f, -1.f);
        s->setPositionType(c.type);
        s->setPosition(10.f, 10.f);
        parent->addChild(s);
        s->update(0.01f);
        ASSERT_EQ(s->getParticleCount(), 1);
        s->setPosition(s->getPosition() + c.moveNodeBy);
        parent->setPosition(parent->getPosition() + c.moveParentBy);
        // A zero step rebuilds the quad without ageing or moving the particle.
        s->update(0.f);
        const Vec2 centre = quadCentre(s->getQuads()[0]);
        EXPECT_NEAR(centre.x, c.expectedInNodeSpace.x, 1e-3f);
        EXPECT_NEAR(centre.y, c.expectedInNodeSpace.y, 1e-3f);
    }
}

// Free particles stay where they were emitted in the world while any ancestor moves, the
// system changes parent or its position type changes, whatever the system cached before.
TEST_F(ParticleTest, FreeParticlesFollowEveryChangeOfTheParentChain)
{
    // Plain pointers that own nothing. The pool holds the nodes until TearDown, which is why a
    // system can be taken out of one parent and put into another without being freed.
    struct Tree
    {
        Node *root, *grand, *parent, *other;
        ParticleSystemQuad* system;
    };
    auto build = [] {
        Tree t{Node::create(), Node::create(), Node::create(), Node::create(), makeEmitter(1, 1000.f, 10.f, -1.f)};
        t.root->addChild(t.grand);
        t.root->addChild(t.other);
        t.grand->addChild(t.parent);
        t.parent->addChild(t.system);
        t.grand->setPosition(100, 0);
        t.grand->setScale(2.f);
        t.parent->setPosition(10, 5);
        t.system->setPosition(1, 1);
        t.other->setPosition(-50, -50);
        // From the inside out: (1, 1) plus the parent's (10, 5) is (11, 6), times the scale of 2
        // is (22, 12), plus (100, 0) is (122, 12).
        t.system->update(0.01f); // one particle, emitted at the world's (122, 12)
        return t;
    };
    struct Step
    {
        const char* name;
        std::function<void(Tree&)> change;
        Vec2 centre; // of the particle's quad in the system's space, worked by hand
    };
    // The changes add up, each step starting from the state the one before left. After the
    // parent's move the system's origin is ((20 + 1) * 2 + 100, 12) = (142, 12), so the particle
    // lies 20 to the left, or -10 in a space scaled by 2. With the scale back at 1 the origin is
    // (121, 6) and the offset (1, 6).
    const std::vector<Step> steps = {
        {"as emitted", [](Tree&) {}, {0, 0}},
        {"the parent moves", [](Tree& t) { t.parent->setPosition(20, 5); }, {-10, 0}},
        {"the grandparent scales", [](Tree& t) { t.grand->setScale(1.f); }, {1, 6}},
        {"the system moves to another parent", [](Tree& t) {
             // The origin is now (-50 + 1, -50 + 1) = (-49, -49), so the offset is 122 + 49 = 171
             // and 12 + 49 = 61.
             t.system->removeFromParent();
             t.other->addChild(t.system);
         }, {171, 61}},
        {"the new parent's anchor moves its frame", [](Tree& t) {
             // With size 10 and a middle anchor the parent's corner sits 5 below and left of its
             // position, which adds 5 to both offsets.
             t.other->setContentSize(Size(10, 10));
             t.other->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
         }, {176, 66}},
        {"the system moves", [](Tree& t) { t.system->setPosition(2, 1); }, {175, 66}},
        {"the position type becomes relative", [](Tree& t) {
             // Relative takes the kept emission point as one in the parent's space, so just the
             // system's position (2, 1) is subtracted: (120, 11). The detached system in the last
             // step has no parent to account for and gets the same result.
             t.system->setPositionType(ParticleSystem::PositionType::RELATIVE);
         }, {120, 11}},
        {"and free again", [](Tree& t) { t.system->setPositionType(ParticleSystem::PositionType::FREE); }, {175, 66}},
        {"the new parent turns a quarter clockwise", [](Tree& t) { t.other->setRotation(90); }, {-59, 176}},
        {"the system is detached", [](Tree& t) { t.system->removeFromParent(); }, {120, 11}},
    };

    Tree played = build();
    for (size_t k = 0; k < steps.size(); ++k) {
        SCOPED_TRACE(steps[k].name);
        played.system->update(0.f); // the quads, and whatever the system keeps, of the last step
        steps[k].change(played);
        played.system->update(0.f);
        ASSERT_EQ(played.system->getParticleCount(), 1);
        const Vec2 centre = quadCentre(played.system->getQuads()[0]);
        // For the quarter turn: the particle is (172, 62) from the parent's position, turning back
        // counterclockwise gives (-62, 172), the anchor adds (5, 5) and the system's position
        // takes (2, 1), which ends at (-59, 176).
        EXPECT_NEAR(centre.x, steps[k].centre.x, 1e-3f);
        EXPECT_NEAR(centre.y, steps[k].centre.y, 1e-3f);

        // A system built afresh and given every change at once draws the same quads.
        Tree fresh = build();
        // No update runs between these changes, so the fresh system has had no chance to keep
        // anything from the steps between; equal bytes mean the played one used nothing outdated.
        for (size_t j = 0; j <= k; ++j)
            steps[j].change(fresh);
        fresh.system->update(0.f);
        ASSERT_EQ(fresh.system->getParticleCount(), 1);
        EXPECT_EQ(std::memcmp(&fresh.system->getQuads()[0], &played.system->getQuads()[0],
                              sizeof(V3F_C4B_T2F_Quad)), 0);
    }
}

TEST_F(ParticleTest, BlendFunctionFollowsTheTexturesAlpha)
{
    auto texture = [](bool premultiplied) {
        auto* t = new Texture2D();
        const unsigned char px[4] = {255, 255, 255, 255};
        t->initWithData(px, 4, 1, 1, Size(1, 1), premultiplied);
        t->autorelease();
        return t;
    };
    ParticleSystemQuad* s = ParticleSystemQuad::create();
    s->setTexture(texture(true));
    EXPECT_EQ(s->getBlendFunc(), BlendFunc::ALPHA_PREMULTIPLIED);
    EXPECT_TRUE(s->isOpacityModifyRGB());
    s->setTexture(texture(false));
    EXPECT_EQ(s->getBlendFunc(), BlendFunc::ALPHA_NON_PREMULTIPLIED);
    EXPECT_FALSE(s->isOpacityModifyRGB());
    s->setBlendFunc(BlendFunc::ADDITIVE);
    EXPECT_EQ(s->getBlendFunc(), BlendFunc::ADDITIVE) << "only the default blend is adapted";
    // The premultiplied function counts as the default, so it is adapted to the current texture
    // even when set by hand.
    s->setBlendFunc(BlendFunc::ALPHA_PREMULTIPLIED);
    EXPECT_EQ(s->getBlendFunc(), BlendFunc::ALPHA_NON_PREMULTIPLIED);
    s->setBlendAdditive(true);
    EXPECT_TRUE(s->isBlendAdditive());
    s->setBlendAdditive(false);
    EXPECT_EQ(s->getBlendFunc(), BlendFunc::ALPHA_NON_PREMULTIPLIED);
}

// --- with GL: textures and a golden frame ---

class ParticleGLTest : public ParticleTest
{
  protected:
    void SetUp() override
    {
        ParticleTest::SetUp();
        ASSERT_NE(GLTestEnv::setUp(Size(64, 48)), nullptr);
    }
    void TearDown() override
    {
        // Textures are released while the GL context still exists; the base class then finds the
        // pool already emptied.
        AutoreleasePool::getInstance()->clear();
        GLTestEnv::tearDown();
        ParticleTest::TearDown();
    }
};

TEST_F(ParticleGLTest, TexturesComeFromTheFileNameOrTheEmbeddedPicture)
{
    ParticleSystemQuad* fromFile = ParticleSystemQuad::create(kDataDir + "fx_particle.plist");
    ASSERT_NE(fromFile, nullptr);
    ASSERT_NE(fromFile->getTexture(), nullptr);
    EXPECT_EQ(fromFile->getTexture()->getPixelsWide(), 8);

    ParticleSystemQuad* embedded = ParticleSystemQuad::create(kDataDir + "fx_particle_embedded.plist");
    ASSERT_NE(embedded, nullptr);
    ASSERT_NE(embedded->getTexture(), nullptr);
    EXPECT_EQ(embedded->getTexture()->getPixelsHigh(), 8);
    // The embedded picture gets a texture of its own, not the one already made from the file.
    EXPECT_NE(embedded->getTexture(), fromFile->getTexture());
}

TEST_F(ParticleGLTest, GoldenFrameAfterFixedSeededSteps)
{
    // Replaces the fixture's seed and has to come before the first update, because the golden
    // image matches one random sequence.
    engineSrand(2024);
    ParticleSystemQuad* s = ParticleSystemQuad::create(kDataDir + "fx_particle.plist");
    ASSERT_NE(s, nullptr);
    s->setPosition(32.f, 8.f);
    for (int i = 0; i < 24; ++i)
        s->update(1.f / 30.f);
    // 24 steps of 1/30 second are 0.8 seconds, about 32 emissions at rate 40. The check keeps an
    // almost empty frame from being compared.
    ASSERT_GT(s->getParticleCount(), 10);
    RgbaImage image = GLTestEnv::drawFrame([&](Renderer* r) { s->visit(r, Mat4::IDENTITY, 0); });
    auto result = fenmo2d::test::compareWithGolden(image, "fx_particles", {2, 4});
    EXPECT_TRUE(result.ok) << result.message;
}

} // namespace
