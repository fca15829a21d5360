/*
 * Runs particle emitters with known random seeds and compares particle arrays, live counts and
 * emitter state with values worked out independently. Many tests call addParticles or update
 * directly on an emitter outside a scene, so time passes just by the steps they give. The
 * registry, exit callback and auto-remove tests put emitters into a running scene and let the
 * Director step it. Draws replays the random sequence, so the order of its next() calls in the
 * expected values must match the order in which the emitter draws. The count factor and the
 * configuration switches are static and affect emitters beyond the one under test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "2d/QRTCCParticleSystem.h"
#include "2d/Scene.h"
#include "2d/SpriteFrame.h"
#include "2d/SpriteFrameCache.h"
#include "base/Director.h"
#include "base/FenmoConfig.h"
#include "qrt_test_support.h"
#include "renderer/Texture2D.h"

using namespace fenmo2d;
using qrt_test::Draws;
using qrt_test::SEED;

namespace {

// Emitter angles are set in degrees. The particle arrays hold the radius-mode angle in radians but
// rotation in degrees, so 45 degrees is expected as about 0.785 in one and as 45 in the other.
constexpr float D2R = 0.017453292f;
constexpr float R2D = 57.29578f;

// The helpers are protected, not private, because TEST_F derives a class from this one for each
// test.
class QrtEmitterTest : public qrt_test::ParticleFixture
{
  protected:
    // EXPECT_NE is used because the ASSERT macros return without a value and don't compile in a
    // function that has a result.
    QRTCCParticleSystem* make(int capacity)
    {
        QRTCCParticleSystem* s = QRTCCParticleSystem::createWithTotalParticles(capacity);
        EXPECT_NE(s, nullptr);
        return s;
    }
    // A gravity-mode emitter with every base value and variance set.
    QRTCCParticleSystem* fullySet(int mode)
    {
        QRTCCParticleSystem* s = make(10);
        // The caller picks the mode. Gravity and radius values are both set below, so one setup
        // serves either mode.
        s->setEmitterMode(mode);
        // Grouped positioning is what makes the expected start x 0 in the gravity test.
        s->setPositionType(QRTCCParticleSystem::POSITION_GROUPED);
        // A property is its base plus its variance times a draw between -1 and 1, so lives fall
        // between 1.5 and 2.5 s. They stay above zero, which keeps the per-second rates finite,
        // and above the 0.5 s step used by the end-value test.
        s->setLife(2.f), s->setLifeVar(0.5f);
        s->setSourcePosition(Vec2(5.f, 6.f)), s->setPosVar(Vec2(3.f, 4.f));
        s->setStartColor(Color4F(0.5f, 0.5f, 0.5f, 0.5f)),
            s->setStartColorVar(Color4F(0.25f, 0.25f, 0.25f, 0.25f));
        s->setEndColor(Color4F(0.25f, 0.25f, 0.25f, 0.25f)),
            s->setEndColorVar(Color4F(0.125f, 0.125f, 0.125f, 0.125f));
        s->setStartSize(10.f), s->setStartSizeVar(2.f), s->setEndSize(4.f), s->setEndSizeVar(1.f);
        s->setStartSpin(30.f), s->setStartSpinVar(10.f), s->setEndSpin(60.f), s->setEndSpinVar(5.f);
        s->setRadialAccel(7.f), s->setRadialAccelVar(1.f), s->setTangentialAccel(3.f),
            s->setTangentialAccelVar(2.f);
        s->setAngle(45.f), s->setAngleVar(15.f), s->setSpeed(100.f), s->setSpeedVar(10.f);
        s->setStartRadius(50.f), s->setStartRadiusVar(5.f), s->setEndRadius(20.f), s->setEndRadiusVar(3.f);
        s->setRotatePerSecond(90.f), s->setRotatePerSecondVar(9.f);
        return s;
    }
    // Tests add children to this scene and expect them to enter at once, which needs a scene that
    // is already running. The frame of zero length gets it there without adding time.
    Scene* runScene()
    {
        Scene* scene = Scene::create();
        Director::getInstance()->runWithScene(scene);
        Director::getInstance()->stepFrame(0.f);
        return scene;
    }
};

struct Expect
{
    const char* what;
    float actual;
    float expected;
};

// EXPECT_FLOAT_EQ allows a difference of 4 units in the last place, which covers small rounding
// differences. A mismatch doesn't end the loop, so one run reports all wrong properties with their
// labels.
void checkAll(const std::vector<Expect>& cases)
{
    for (const Expect& c : cases)
        EXPECT_FLOAT_EQ(c.actual, c.expected) << c.what;
}

// Covers the 19 draws of one gravity-mode particle: life 1, position 2, colours 8, sizes 2, spins
// 2, accelerations 2, angle 1 and speed 1. Swapping two draws in the emitter changes the results
// even where the formulas stay the same.
TEST_F(QrtEmitterTest, DrawsEveryPropertyInOrderFromOneSeed)
{
    for (bool rotationIsDir : {false, true}) {
        QRTCCParticleSystem* s = fullySet(QRTCCParticleSystem::EMITTER_GRAVITY);
        s->setRotationIsDir(rotationIsDir);
        s->addParticles(1);
        ASSERT_EQ(s->getLiveCount(), 1);
        const QRTParticleData& d = s->getParticleData();

        // Both passes of the loop expect a sequence that starts at SEED, so addParticles has to
        // take its seed afresh on each call and not carry on from the previous one.
        Draws r(SEED);
        float ttl = std::max(0.f, 2.f + 0.5f * r.next());
        // Declarators in one declaration are evaluated from left to right, so x takes its draw
        // before y. Passing both draws as arguments of one call would leave their order open.
        float px = 5.f + 3.f * r.next(), py = 6.f + 4.f * r.next();
        float c[4], e[4];
        // Red, green, blue and alpha are drawn in that order, the four start values before the
        // four end values.
        for (float& v : c)
            v = std::clamp(0.5f + 0.25f * r.next(), 0.f, 1.f);
        for (float& v : e)
            v = std::clamp(0.25f + 0.125f * r.next(), 0.f, 1.f);
        float size = std::max(0.f, 10.f + 2.f * r.next());
        float endSize = std::max(0.f, 4.f + 1.f * r.next());
        // This draw is needed even when rotationIsDir replaces the start rotation; skipping it
        // would shift the draws that follow. The value also remains the base of the rotation
        // change in both cases.
        float rot = 30.f + 10.f * r.next();
        float endSpin = 60.f + 5.f * r.next();
        float radial = 7.f + 1.f * r.next();
        float tangential = 3.f + 2.f * r.next();
        // The variance is added in degrees and the sum is then converted, so the spread is 15
        // degrees to either side of 45.
        float a = (45.f + 15.f * r.next()) * D2R;
        float speed = 100.f + 10.f * r.next();
        float dirX = std::cos(a) * speed, dirY = std::sin(a) * speed;
        // With rotationIsDir the start rotation is the negated direction of travel: a particle
        // flying at 45 degrees gets -45.
        float rotation = rotationIsDir ? -std::atan2(dirY, dirX) * R2D : rot;

        // Changes per second are the end value minus the start value, divided by this particle's
        // own life. A size going from 10 to 4 over 2 s changes by -3 a second.
        checkAll({
            {"time to live", d.lifeLeft[0], ttl},
            {"x", d.x[0], px},
            {"y", d.y[0], py},
            {"r", d.red[0], c[0]},
            {"g", d.green[0], c[1]},
            {"b", d.blue[0], c[2]},
            {"a", d.alpha[0], c[3]},
            {"dr", d.redPerSecond[0], (e[0] - c[0]) / ttl},
            {"dg", d.greenPerSecond[0], (e[1] - c[1]) / ttl},
            {"db", d.bluePerSecond[0], (e[2] - c[2]) / ttl},
            {"da", d.alphaPerSecond[0], (e[3] - c[3]) / ttl},
            {"size", d.size[0], size},
            {"size change", d.sizePerSecond[0], (endSize - size) / ttl},
            {"rotation", d.rotation[0], rotation},
            {"rotation change", d.rotationPerSecond[0], (endSpin - rot) / ttl},
            {"start x (grouped)", d.startX[0], 0.f},
            {"radial", d.radialAcceleration[0], radial},
            {"tangential", d.tangentialAcceleration[0], tangential},
            {"dir x", d.directionX[0], dirX},
            {"dir y", d.directionY[0], dirY},
        });
    }
}

// The first 15 draws are the same as in gravity mode; the four that follow are start radius,
// angle, turning speed and end radius.
TEST_F(QrtEmitterTest, RadiusModeDrawsAfterTheCommonValues)
{
    QRTCCParticleSystem* s = fullySet(QRTCCParticleSystem::EMITTER_RADIUS);
    s->addParticles(1);
    const QRTParticleData& d = s->getParticleData();
    Draws r(SEED);
    float ttl = std::max(0.f, 2.f + 0.5f * r.next());
    // 2 + 8 + 2 + 2 = 14 draws are thrown away. One too many or too few would move the radius
    // values below onto the wrong draws.
    for (int i = 0; i < 14; ++i) // position, colours, sizes, spins
        r.next();
    float radius = 50.f + 5.f * r.next();
    float angle = (45.f + 15.f * r.next()) * D2R;
    float perSecond = (90.f + 9.f * r.next()) * D2R;
    // The end radius is drawn last, after the angle values, although it is used together with the
    // start radius.
    float endRadius = 20.f + 3.f * r.next();
    checkAll({
        {"radius", d.radius[0], radius},
        {"angle", d.angle[0], angle},
        {"angle change", d.anglePerSecond[0], perSecond},
        {"radius change", d.radiusPerSecond[0], (endRadius - radius) / ttl},
    });
}

// Two particles are the smallest number that shows the order. With one, drawing property by
// property and drawing particle by particle give the same sequence.
TEST_F(QrtEmitterTest, ValuesAreDrawnPropertyByPropertyOverAllNewParticles)
{
    // Seed 0: the first values are 2.0000610 - 3 and then 2.0628662 - 3.
    Clock::setRandomSource([] { return 0; });
    // This seed must equal the value returned by the random source above.
    Draws r(0);
    float r1 = r.next(), r2 = r.next(), r3 = r.next(), r4 = r.next();
    EXPECT_FLOAT_EQ(r1, -0.99993896f);
    EXPECT_FLOAT_EQ(r2, -0.93713379f);

    QRTCCParticleSystem* s = make(4);
    // A life of 1 with variance 1 and an x variance of 10 let the raw draws show through. The
    // first particle lives 1 - 0.99993896 = 0.00006104 s, which is still above zero.
    s->setLife(1.f), s->setLifeVar(1.f), s->setPosVar(Vec2(10.f, 0.f));
    s->addParticles(2);
    const QRTParticleData& d = s->getParticleData();
    // The lives of both particles take draws 1 and 2, and their x values take draws 3 and 4. Drawn
    // particle by particle, the second life would come from a later draw.
    checkAll({
        {"ttl 0", d.lifeLeft[0], 1.f + r1},
        {"ttl 1", d.lifeLeft[1], 1.f + r2},
        {"x 0", d.x[0], 10.f * r3},
        {"x 1", d.x[1], 10.f * r4},
    });
}

// An end value of -1 is a marker for no change, not a size or radius to shrink to.
TEST_F(QrtEmitterTest, EndSizeAndEndRadiusOfMinusOneKeepTheStartValue)
{
    struct Case
    {
        int mode;
        float endSize, endRadius;
        // The radiusKept column is compared in radius mode only, so its value in the gravity rows
        // has no effect.
        bool sizeKept, radiusKept;
    };
    const Case cases[] = {
        {QRTCCParticleSystem::EMITTER_GRAVITY, -1.f, 0.f, true, false},
        {QRTCCParticleSystem::EMITTER_GRAVITY, 2.f, 0.f, false, false},
        {QRTCCParticleSystem::EMITTER_RADIUS, 2.f, -1.f, false, true},
        {QRTCCParticleSystem::EMITTER_RADIUS, -1.f, 5.f, true, false},
    };
    for (const Case& c : cases) {
        QRTCCParticleSystem* s = fullySet(c.mode);
        s->setEndSize(c.endSize), s->setEndRadius(c.endRadius);
        s->addParticles(3);
        const QRTParticleData& d = s->getParticleData();
        // These are copies because d refers to the arrays that update changes in place; comparing
        // through d alone would compare values with themselves.
        std::vector<float> size0(d.size, d.size + 3), radius0(d.radius, d.radius + 3);
        // The shortest possible life is 1.5 s, so no particle dies in this step and slot i still
        // holds the same particle.
        s->update(0.5f);
        ASSERT_EQ(s->getLiveCount(), 3);
        for (int i = 0; i < 3; ++i) {
            // Exact comparison is right here: a change of 0 per second leaves the float as it was,
            // while an end size of 2 moves it away from a start of 8 to 12.
            EXPECT_EQ(d.size[i] == size0[i], c.sizeKept) << "mode " << c.mode << " particle " << i;
            if (c.mode == QRTCCParticleSystem::EMITTER_RADIUS) {
                EXPECT_EQ(d.radius[i] == radius0[i], c.radiusKept) << "particle " << i;
            }
        }
    }
}

TEST_F(QrtEmitterTest, ZeroEmissionRateEmitsNothingButParticlesAgeAndMove)
{
    QRTCCParticleSystem* s = make(10);
    s->setLife(5.f), s->setSpeed(10.f), s->setAngle(0.f), s->setDuration(-1.f);
    // addParticles places particles directly, without going through the emission rate, so there is
    // something to age once the rate is 0.
    s->addParticles(3);
    s->setEmissionRate(0.f);
    for (int i = 0; i < 10; ++i)
        s->update(0.1f);
    EXPECT_EQ(s->getLiveCount(), 3);
    // 5 s less ten steps of 0.1 s leaves 4 s; the tolerance covers the rounding that adds up over
    // the steps.
    EXPECT_NEAR(s->getParticleData().lifeLeft[0], 4.f, 1e-4f);
    EXPECT_NEAR(s->getParticleData().x[0], 10.f, 1e-3f); // 10 units/s for 1 s
    // A whole second has passed, yet the emitter's own clock is expected to stand still while the
    // rate is 0.
    EXPECT_FLOAT_EQ(s->getElapsedTime(), 0.f);
}

TEST_F(QrtEmitterTest, CountFactorCapsTheLiveParticles)
{
    struct Case
    {
        float factor;
        int total, capacity, expected;
    };
    // The expected limit is the smaller of count times factor and capacity: 100 x 0.5 gives 50,
    // while 100 x 3 = 300 is held at 100.
    const Case cases[] = {
        {1.f, 100, 100, 100}, {0.5f, 100, 100, 50},
        {0.f, 100, 100, 0},   {3.f, 100, 100, 100}, // the storage bounds the target
        {1.f, 300, 100, 100},                       // a count above the capacity too
    };
    for (const Case& c : cases) {
        QRTCCParticleSystem::setTotalParticleCountFactor(c.factor);
        QRTCCParticleSystem* s = make(c.capacity);
        s->setTotalParticles(c.total);
        // 1000 particles a second are 100 per step, so the limit is reached early. The 30 steps
        // last 3 s against a life of 10 s, so deaths don't hide an overshoot.
        s->setLife(10.f), s->setEmissionRate(1000.f), s->setDuration(-1.f);
        // Keeps the highest count seen after an update, so passing the limit in just one step also
        // fails the test.
        int most = 0;
        for (int i = 0; i < 30; ++i) {
            s->update(0.1f);
            most = std::max(most, s->getLiveCount());
        }
        EXPECT_EQ(most, c.expected) << "factor " << c.factor;
        // The factor limits what is alive but leaves the requested count as set, and a request for
        // 300 doesn't enlarge storage made for 100.
        EXPECT_EQ(s->getTotalParticles(), c.total);
        EXPECT_EQ(s->getCapacity(), c.capacity);
    }
}

TEST_F(QrtEmitterTest, LoweringTheFactorDropsTheTopParticlesAtOnce)
{
    QRTCCParticleSystem* s = make(100);
    s->setTotalParticles(100);
    s->setLife(10.f), s->setEmissionRate(100.f), s->setDuration(-1.f);
    // Fills the emitter with an update of zero length, so the particles have not aged when the
    // factor is lowered.
    s->setEmitFirstFrameEnabled(true);
    s->update(0.f);
    ASSERT_EQ(s->getLiveCount(), 100);
    float pending = s->getPendingEmission();
    QRTCCParticleSystem::setTotalParticleCountFactor(0.5f);
    // With no time passing, changes in count and in pending emission come from the trimming alone.
    s->update(0.f);
    EXPECT_EQ(s->getLiveCount(), 50);
    // A dropped particle gives back one emission interval, 1 / 100 s. Fifty of them add 0.5 s to
    // the pending time.
    EXPECT_NEAR(s->getPendingEmission(), pending + 50 * 0.01f, 1e-4f);
}

// The emitter stops when its elapsed time exceeds the duration, not when it reaches it. The step
// of 0.25 s is exact in binary, so the sums meet the duration without rounding.
TEST_F(QrtEmitterTest, DurationStopsAtTheFirstUpdatePastIt)
{
    struct Case
    {
        float duration;
        int stopsAtUpdate; // 0: never within 40 updates
    };
    // For 0.5 s, two steps reach exactly 0.5 and the third, at 0.75, stops it. For 2 s, the eighth
    // step reaches 2 and the ninth stops it. A negative duration runs on without end.
    const Case cases[] = {{-1.f, 0}, {0.5f, 3}, {0.f, 1}, {2.f, 9}};
    for (const Case& c : cases) {
        QRTCCParticleSystem* s = make(10);
        s->setLife(1.f), s->setEmissionRate(5.f), s->setDuration(c.duration);
        int stopped = 0;
        for (int i = 1; i <= 40 && !stopped; ++i) {
            s->update(0.25f);
            if (!s->isActive()) stopped = i;
        }
        EXPECT_EQ(stopped, c.stopsAtUpdate) << "duration " << c.duration;
        if (stopped) {
            // The elapsed time is set back to the duration on stopping: 0.75 becomes 0.5.
            EXPECT_FLOAT_EQ(s->getElapsedTime(), c.duration);
        }
    }
}

TEST_F(QrtEmitterTest, EmitFirstFrameFillsAtTheNextUpdate)
{
    struct Case
    {
        float rate;
        int total;
        bool enable;
        int expected;
    };
    // (rate + dt) x rate particles, within the free places.
    const Case cases[] = {
        {30.f, 50, true, 50}, {5.f, 50, true, 25}, {5.f, 50, false, 0}, {30.f, 50, false, 0}};
    for (const Case& c : cases) {
        QRTCCParticleSystem* s = make(c.total);
        s->setLife(10.f), s->setEmissionRate(c.rate), s->setDuration(-1.f);
        s->setEmitFirstFrameEnabled(c.enable);
        // A step of 0 s brings no ordinary emission, so the particles counted come from the
        // first-frame fill: 5 x 5 = 25, and 30 x 30 = 900 cut to the 50 free places.
        s->update(0.f);
        EXPECT_EQ(s->getLiveCount(), c.expected) << "rate " << c.rate;
    }
}

TEST_F(QrtEmitterTest, DeadParticlesAreReplacedByLiveOnesFromTheTop)
{
    struct Case
    {
        std::vector<float> lives; // per slot; each particle's size is its slot + 1
        std::vector<float> survivors;
    };
    const Case cases[] = {
        {{2, 2, 0.5, 0.5, 0.5}, {1, 2}}, // a live particle below trailing dead ones stays
        {{0.5, 2, 0.5, 2, 0.5}, {2, 4}}, {{2, 0.5, 2}, {1, 3}}, {{0.5, 0.5, 0.5}, {}}, {{2, 2, 2}, {1, 2, 3}},
    };
    for (const Case& c : cases) {
        QRTCCParticleSystem* s = make(10);
        // Keeps the size constant through the update, so it can serve as a label telling which
        // slot a particle started in.
        s->setEndSize(QRTCCParticleSystem::END_SIZE_SAME_AS_START);
        for (size_t i = 0; i < c.lives.size(); ++i) {
            // addParticles uses the values set at the time of the call, which lets one emitter
            // hold particles of different lives.
            s->setLife(c.lives[i]);
            s->setStartSize(float(i + 1));
            s->addParticles(1);
        }
        // One second ends the lives of 0.5 s and leaves those of 2 s with one second to go.
        s->update(1.f);
        const QRTParticleData& d = s->getParticleData();
        // Live particles are packed at the front of the arrays, so slots from the live count on
        // are not read.
        std::vector<float> alive(d.size, d.size + s->getLiveCount());
        // Filling a gap with a particle from the top changes the order: in {2, 0.5, 2} the third
        // particle moves to the second slot. Sorting compares who survived without fixing where.
        std::sort(alive.begin(), alive.end());
        EXPECT_EQ(alive, c.survivors)
            << "first life " << c.lives[0] << ", " << c.lives.size() << " particles";
    }
}

TEST_F(QrtEmitterTest, PausedEmissionsStillAgeAndMove)
{
    QRTCCParticleSystem* s = make(10);
    s->setLife(1.f), s->setEmissionRate(10.f), s->setDuration(-1.f);
    s->addParticles(2);
    s->pauseEmissions();
    // At 10 particles a second this step would bring new ones if emission were running, but the
    // count stays at 2.
    s->update(0.5f);
    EXPECT_TRUE(s->isPaused());
    EXPECT_EQ(s->getLiveCount(), 2);
    // The two have now aged 1.1 s against a life of 1 s, and nothing takes their place during the
    // pause.
    s->update(0.6f);
    EXPECT_EQ(s->getLiveCount(), 0);
    s->resumeEmissions();
    // 0.2 s at 10 a second is enough for new particles; the check asks for some, not for an exact
    // number.
    s->update(0.2f);
    EXPECT_GT(s->getLiveCount(), 0);
}

TEST_F(QrtEmitterTest, HiddenUpdateIsSkippedOnlyWithTheSwitch)
{
    for (bool optimize : {false, true}) {
        FenmoConfig::setParticleUpdateOptimize(optimize);
        QRTCCParticleSystem* s = make(10);
        s->setLife(1.f);
        s->addParticles(1);
        // Hides the emitter without stopping it, which setVisible would do as well. What happens
        // in the update then depends on the switch alone.
        s->setVisibleOnly(false);
        s->update(0.25f);
        // A skipped update leaves the full second of life; one that runs takes off 0.25 s.
        EXPECT_FLOAT_EQ(s->getParticleData().lifeLeft[0], optimize ? 1.f : 0.75f);
    }
}

TEST_F(QrtEmitterTest, ZeroLifespanNeverTurnsIntoNaN)
{
    qrt_test::LogCapture logs;
    QRTCCParticleSystem* s = make(10);
    // The start and end values differ on purpose: dividing 8 - 4 by a life of 0 would give
    // infinity, and 0 divided by 0 gives NaN.
    s->setLife(0.f), s->setStartSize(4.f), s->setEndSize(8.f), s->setEndColor(Color4F(1, 1, 1, 1));
    s->setEndSpin(90.f), s->setEmissionRate(20.f), s->setDuration(-1.f);
    s->addParticles(3);
    const QRTParticleData& d = s->getParticleData();
    // For a life of 0 the rates are expected to be exactly 0, not merely finite.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(d.lifeLeft[i], 0.f);
        EXPECT_EQ(d.sizePerSecond[i], 0.f);
        EXPECT_EQ(d.redPerSecond[i], 0.f);
        EXPECT_EQ(d.rotationPerSecond[i], 0.f);
    }
    s->update(0.1f);
    for (int i = 0; i < s->getLiveCount(); ++i)
        EXPECT_FALSE(std::isnan(d.size[i]));

    // The dictionary gives a capacity and a lifespan but no rate. Working the rate out as 10 / 0
    // would be infinite, so 0 is expected, along with a log message that mentions the life.
    ValueMap dict{{"maxParticles", Value(10)}, {"particleLifespan", Value(0.f)}};
    QRTCCParticleSystem* fromDict = make(1);
    ASSERT_TRUE(fromDict->initWithDictionary(dict));
    EXPECT_EQ(fromDict->getEmissionRate(), 0.f);
    EXPECT_TRUE(logs.contains("life"));
    for (int i = 0; i < 5; ++i)
        fromDict->update(0.1f);
    EXPECT_EQ(fromDict->getLiveCount(), 0);
}

// ---- Visibility, opacity, blending ----------------------------------------

TEST_F(QrtEmitterTest, ShowingRestartsAndHidingStops)
{
    QRTCCParticleSystem* s = make(20);
    s->setLife(5.f), s->setEmissionRate(10.f), s->setDuration(3.f);
    for (int i = 0; i < 5; ++i)
        s->update(0.1f);
    ASSERT_GT(s->getLiveCount(), 0);

    s->setVisible(true); // already visible: nothing
    // The five steps of 0.1 s still stand, so showing a visible emitter didn't restart it.
    EXPECT_NEAR(s->getElapsedTime(), 0.5f, 1e-5f);

    // Hiding stops emission: the elapsed time jumps from 0.5 s to the duration of 3 s, and the
    // pending emission is cleared.
    s->setVisible(false);
    EXPECT_FALSE(s->isVisible());
    EXPECT_FALSE(s->isActive());
    EXPECT_FLOAT_EQ(s->getElapsedTime(), 3.f);
    EXPECT_EQ(s->getPendingEmission(), 0.f);

    s->setVisible(true);
    EXPECT_TRUE(s->isActive());
    EXPECT_EQ(s->getElapsedTime(), 0.f);
    // Every particle alive before the restart dies at the next update; new ones come from 0 s on.
    s->setEmissionRate(0.f);
    // The old particles had more than 4 s left, so a step of 0.01 s can't end them by age; the
    // restart has to. The rate of 0 keeps new ones from hiding this in the count.
    s->update(0.01f);
    EXPECT_EQ(s->getLiveCount(), 0);

    // setVisibleOnly changes the flag alone, unlike setVisible, which stops and restarts the
    // emitter.
    s->setVisibleOnly(false);
    s->setVisibleOnly(true);
    EXPECT_TRUE(s->isVisible());
    EXPECT_EQ(s->getElapsedTime(), 0.f); // no restart, no stop
    EXPECT_TRUE(s->isActive());
}

TEST_F(QrtEmitterTest, OpacityTintsColoursAndSwitchesToAdditiveBelow100)
{
    struct Case
    {
        bool switchOn;
        uint8_t opacity;
        BlendFunc blend;
        float red;
    };
    // Has to differ from the additive function, or the switch at low opacity would not show.
    const BlendFunc own{blend::ONE, blend::ONE};
    // The limit lies between 100 and 99: at 100 the emitter keeps its own blend function, at 99 it
    // turns additive. Red is scaled by opacity / 255, so 0.8 at 100 becomes about 0.314.
    const Case cases[] = {
        {true, 255, own, 0.8f},
        {true, 100, own, 0.8f * 100 / 255},
        {true, 99, BlendFunc::ADDITIVE, 0.8f * 99 / 255},
        {true, 0, BlendFunc::ADDITIVE, 0.f},
        {false, 50, own, 0.8f},
    };
    for (const Case& c : cases) {
        FenmoConfig::setParticleOpacity(c.switchOn);
        QRTCCParticleSystem* s = make(4);
        s->setBlendFunc(own);
        s->setStartColor(Color4F(0.8f, 0.4f, 0.2f, 0.6f));
        s->setEndColorVar(Color4F(0.2f, 0.2f, 0.2f, 0.5f));
        s->updateDisplayedOpacity(c.opacity);
        EXPECT_EQ(s->getBlendFunc(), c.blend) << int(c.opacity);
        EXPECT_NEAR(s->getStartColor().r, c.red, 1e-6f) << int(c.opacity);
        // Opacity scales the red, green and blue parts; the alpha of a colour or of its variance
        // stays as set.
        EXPECT_FLOAT_EQ(s->getStartColor().a, 0.6f);
        EXPECT_FLOAT_EQ(s->getEndColorVar().a, 0.5f);
        // The snapshot is kept: returning to 255 restores the colours and the blend function.
        s->updateDisplayedOpacity(255);
        EXPECT_EQ(s->getBlendFunc(), own);
        // After opacity 0 the tinted red is 0 and can't be scaled back up, so 0.8 has to come from
        // the stored colour.
        EXPECT_FLOAT_EQ(s->getStartColor().r, 0.8f);
    }
}

TEST_F(QrtEmitterTest, BlendRulesFollowTheTexturesAlpha)
{
    struct Case
    {
        int texture; // 0 none, 1 premultiplied, 2 straight alpha
        BlendFunc set;
        BlendFunc expected;
        bool modifyRGB;
    };
    const BlendFunc pre = BlendFunc::ALPHA_PREMULTIPLIED, straight = BlendFunc::ALPHA_NON_PREMULTIPLIED,
                    add = BlendFunc::ADDITIVE;
    // A premultiplied blend on a straight-alpha texture is replaced by the straight one, while
    // additive is kept as given. The RGB flag is true just for a premultiplied texture with a
    // premultiplied blend.
    const Case cases[] = {
        {0, add, add, false}, {1, pre, pre, true},  {2, pre, straight, false},
        {1, add, add, false}, {2, add, add, false},
    };
    for (const Case& c : cases) {
        QRTCCParticleSystem* s = make(4);
        // Starts from a function that is in none of the rows, so a value left over can't pass for
        // the expected one.
        s->setBlendFunc(BlendFunc::DISABLE);
        if (c.texture) {
            auto* t = new Texture2D();
            std::vector<uint8_t> px(4 * 4, 255);
            t->initWithData(px.data(), ssize_t(px.size()), 2, 2, Size(2, 2), c.texture == 1);
            s->setTexture(t);
            // Gives up the test's own reference; the emitter's reference keeps the texture alive
            // from here on.
            t->release();
        }
        // Set after the texture, because the texture's alpha decides which function is really
        // used.
        s->setBlendFunc(c.set);
        EXPECT_EQ(s->getBlendFunc(), c.expected) << "texture kind " << c.texture;
        EXPECT_EQ(s->isOpacityModifyRGB(), c.modifyRGB) << "texture kind " << c.texture;
        EXPECT_EQ(s->isBlendAdditive(), c.expected == add);

        s->setBlendAdditive(true);
        EXPECT_EQ(s->getBlendFunc(), add);
        s->setBlendAdditive(false);
        // Turning additive off doesn't bring back the earlier function. It picks one from the
        // texture: straight for straight alpha, premultiplied otherwise, also with no texture.
        EXPECT_EQ(s->getBlendFunc(), c.texture == 2 ? straight : pre);
    }
}

// ---- Registry, exit callback, auto-remove ----------------------------------

TEST_F(QrtEmitterTest, RegistryHoldsExactlyTheEnteredSystems)
{
    Scene* scene = runScene();
    // A reference to the live list, not a copy, so the sizes read later follow systems as they
    // enter and leave.
    auto& all = QRTCCParticleSystem::getAllQRTCCParticleSystems();
    ASSERT_TRUE(all.empty());
    QRTCCParticleSystem* a = make(4);
    QRTCCParticleSystem* b = make(4);
    // Created but not added to the scene, so it must not show up in the list.
    QRTCCParticleSystem* offstage = make(4);
    (void)offstage;
    // b enters first although a was created first, which shows that the list follows the order of
    // entering.
    scene->addChild(b);
    scene->addChild(a);
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all.at(0), b);
    EXPECT_EQ(all.at(1), a);
    unsigned int refs = a->getReferenceCount();
    a->removeFromParent(); // the autorelease pool still holds it
    EXPECT_EQ(all.size(), 1u);
    EXPECT_EQ(a->getReferenceCount(), refs - 2); // the parent's and the registry's

    // Destroying the Director takes the running scene down, and b, still a child of it, has to
    // leave the list too.
    Director::destroyInstance();
    EXPECT_TRUE(all.empty());
}

TEST_F(QrtEmitterTest, ExitCallbackRunsOnlyForSystemsMadeFromAFile)
{
    Scene* scene = runScene();
    std::vector<std::string> calls;
    // The lambda holds calls by reference, so both emitters must leave the scene before this
    // function returns; the two removals below see to that.
    auto record = [&](const std::string& file, QRTCCParticleSystem* system) {
        calls.push_back(file + (system ? "" : " (null)"));
    };
    QRTCCParticleSystem* fromFile = QRTCCParticleSystem::create(qrt_test::dataPath("fire.plist"));
    ASSERT_NE(fromFile, nullptr);
    QRTCCParticleSystem* byCount = make(4);
    fromFile->setCbOnExit(record);
    byCount->setCbOnExit(record);
    scene->addChild(fromFile);
    scene->addChild(byCount);
    fromFile->removeFromParent();
    byCount->removeFromParent();
    // A single entry shows three things: the file-made system called back once, it passed itself
    // and not null, and the one made by count stayed silent.
    EXPECT_EQ(calls, std::vector<std::string>{qrt_test::dataPath("fire.plist")});
    EXPECT_TRUE(QRTCCParticleSystem::getAllQRTCCParticleSystems().empty());
}

TEST_F(QrtEmitterTest, UpdatesRunOnlyWhileEnteredAndAutoRemoveLeavesInTheSameUpdate)
{
    Scene* scene = runScene();
    QRTCCParticleSystem* s = make(4);
    s->retain(); // outlives the frames' pool drains
    // The 0.1 s frame below asks for 10 particles, of which the capacity lets 4 live. It also
    // passes the duration of 0.05 s, so emission has ended while particles are still alive.
    s->setLife(0.25f), s->setEmissionRate(100.f), s->setDuration(0.05f);
    Director::getInstance()->stepFrame(0.1f);
    EXPECT_EQ(s->getLiveCount(), 0); // not in the scene: no update

    s->setAutoRemoveOnFinish(true);
    scene->addChild(s);
    Director::getInstance()->stepFrame(0.f); // armed this frame
    Director::getInstance()->stepFrame(0.1f);
    ASSERT_GT(s->getLiveCount(), 0);
    EXPECT_FALSE(s->isActive());
    // The particles have used 0.1 s of their 0.25 s, and this frame ends the remaining 0.15 s. The
    // emitter must leave its parent in the same frame, not one later.
    Director::getInstance()->stepFrame(0.2f);
    EXPECT_EQ(s->getLiveCount(), 0);
    EXPECT_EQ(s->getParent(), nullptr);
    EXPECT_FALSE(s->isRunning());
    // Balances the retain above, which kept the pointer valid for the checks made after removal.
    s->release();
}

// ---- Dictionary ------------------------------------------------------------

TEST_F(QrtEmitterTest, DescriptionFilesSetTheEmitter)
{
    QRTCCParticleSystem* fire = QRTCCParticleSystem::create(qrt_test::dataPath("fire.plist"));
    ASSERT_NE(fire, nullptr);
    QRTCCParticleSystem* ring = QRTCCParticleSystem::create(qrt_test::dataPath("ring.plist"));
    ASSERT_NE(ring, nullptr);
    // Integers are cast to float to fit the table. The position read from fire goes to the node, x
    // = 64, while the source position stays 0. Its rate is expected as 40 / 1.5, about 26.7 a
    // second.
    checkAll({
        {"fire capacity", float(fire->getCapacity()), 40.f},
        {"fire angle", fire->getAngle(), 90.f},
        {"fire gravity y", fire->getGravity().y, -40.f},
        {"fire speed var", fire->getSpeedVar(), 20.f},
        {"fire tangential", fire->getTangentialAccel(), 5.f},
        {"fire node x", fire->getPositionX(), 64.f},
        {"fire source x", fire->getSourcePosition().x, 0.f},
        {"fire pos var x", fire->getPosVar().x, 20.f},
        {"fire end alpha", fire->getEndColor().a, 0.25f},
        {"fire start green var", fire->getStartColorVar().g, 0.25f},
        {"fire end size var", fire->getEndSizeVar(), 2.f},
        {"fire end spin", fire->getEndSpin(), 90.f},
        {"fire rate", fire->getEmissionRate(), 40.f / 1.5f},
        {"fire y flip", float(fire->getYCoordFlipped()), 1.f},
        // Named configurations read the radius values as integers.
        {"ring mode", float(ring->getEmitterMode()), 1.f},
        {"ring start radius", ring->getStartRadius(), 40.f},
        {"ring start radius var", ring->getStartRadiusVar(), 2.5f},
        {"ring end radius", ring->getEndRadius(), -1.f},
        {"ring rotate", ring->getRotatePerSecond(), 90.f},
        {"ring rotate var", ring->getRotatePerSecondVar(), 10.f},
        {"ring y flip", float(ring->getYCoordFlipped()), -1.f},
        {"ring duration", ring->getDuration(), 2.5f},
    });
    EXPECT_EQ(fire->getBlendFunc(), BlendFunc::ADDITIVE);
    EXPECT_EQ(ring->getConfigName(), "ring");
    EXPECT_EQ(fire->getFileName(), qrt_test::dataPath("fire.plist"));
    // ASSERT, since the next line dereferences the texture.
    ASSERT_NE(fire->getTexture(), nullptr);
    EXPECT_EQ(fire->getTexture()->getPixelsWide(), 8);
    ASSERT_NE(ring->getTexture(), nullptr); // from the embedded picture
    // The widths 8 and 4 tell the picture loaded for fire from the one embedded in ring.
    EXPECT_EQ(ring->getTexture()->getPixelsWide(), 4);
}

TEST_F(QrtEmitterTest, BadDictionariesFailWithALoggedError)
{
    struct Case
    {
        const char* what;
        ValueMap dict;
        bool ok;
        // A fragment searched for in the captured log, not the full message, so the wording around
        // it may change.
        const char* logged;
    };
    // The three image-data rows fail at successive steps, decoding, inflating and reading the
    // picture, and each expects a word naming its own step. A missing texture file is logged but
    // doesn't make initialisation fail.
    const Case cases[] = {
        {"unknown emitter type",
         {{"maxParticles", Value(5)}, {"emitterType", Value(2)}},
         false,
         "emitter type"},
        {"negative capacity", {{"maxParticles", Value(-3)}}, false, "capacity"},
        {"huge capacity", {{"maxParticles", Value(1 << 30)}}, false, "capacity"},
        {"image data not base64",
         {{"maxParticles", Value(5)},
          {"particleLifespan", Value(1.f)},
          {"textureImageData", Value("**$$**")}},
         false,
         "base64"},
        {"image data not compressed",
         {{"maxParticles", Value(5)},
          {"particleLifespan", Value(1.f)},
          {"textureImageData", Value("aGVsbG8gd29ybGQ=")}},
         false,
         "inflate"},
        {"image data not a picture",
         {{"maxParticles", Value(5)},
          {"particleLifespan", Value(1.f)},
          {"textureImageData", Value("eJzLSM3JyQcABiwCFQ==")}},
         false,
         "picture"},
        {"missing texture",
         {{"maxParticles", Value(5)},
          {"particleLifespan", Value(1.f)},
          {"textureFileName", Value("no_such.png")}},
         true,
         "no_such.png"},
    };
    for (const Case& c : cases) {
        // A new capture for each case, so a message logged by an earlier row can't satisfy this
        // one.
        qrt_test::LogCapture logs;
        QRTCCParticleSystem* s = make(1);
        EXPECT_EQ(s->initWithDictionary(c.dict), c.ok) << c.what;
        EXPECT_TRUE(logs.contains(c.logged)) << c.what;
        if (c.ok) {
            EXPECT_EQ(s->getTexture(), nullptr);
            s->setEmissionRate(10.f);
            // 10 a second for 0.5 s makes 5 particles, and their life of 1 s keeps them alive for
            // the count.
            s->update(0.5f); // still emits
            EXPECT_GT(s->getLiveCount(), 0) << c.what;
        }
    }
    qrt_test::LogCapture logs;
    EXPECT_EQ(QRTCCParticleSystem::create(qrt_test::dataPath("absent.plist")), nullptr);
    EXPECT_TRUE(logs.contains("absent.plist"));
}

TEST_F(QrtEmitterTest, TextureNamesAreTakenRelativeToTheDirectory)
{
    struct Case
    {
        const char* name;
        const char* directory;
        const char* frame;
    };
    // With a directory given, the folder in the name is dropped and the directory put in front:
    // other/spark.png in fx/ becomes fx/spark.png. An empty directory leaves the name whole,
    // folders included.
    const Case cases[] = {
        {"other/spark.png", "fx/", "fx/spark.png"},     {"spark.png", "fx/", "fx/spark.png"},
        {"fx/spark.png", "fx/", "fx/spark.png"},        {"spark.png", "", "spark.png"},
        {"deep/er/spark.png", "", "deep/er/spark.png"},
    };
    for (const Case& c : cases) {
        auto* t = new Texture2D();
        std::vector<uint8_t> px(16, 255);
        t->initWithData(px.data(), ssize_t(px.size()), 2, 2, Size(2, 2), true);
        SpriteFrame* frame = SpriteFrame::createWithTexture(t, Rect(0, 0, 2, 2));
        // The frame is cached under the expected path, so the emitter finds this texture without a
        // file on disk, and just when it builds that exact name.
        SpriteFrameCache::getInstance()->addSpriteFrame(frame, c.frame);
        QRTCCParticleSystem* s = make(1);
        ValueMap dict{
            {"maxParticles", Value(3)}, {"particleLifespan", Value(1.f)}, {"textureFileName", Value(c.name)}};
        EXPECT_TRUE(s->initWithDictionary(dict, c.directory));
        // Compares pointers, so a different texture of the same size would not pass.
        EXPECT_EQ(s->getTexture(), t) << c.name << " in " << c.directory;
        // Three rows share fx/spark.png; a frame left behind could let a later row find the
        // texture of an earlier one.
        SpriteFrameCache::getInstance()->removeSpriteFrameByName(c.frame);
        t->release();
    }
}

} // namespace
