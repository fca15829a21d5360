// The engine particle system's switch-board rules: visibility restart and
// stop, the opacity snapshot, first-frame emission, total particle changes
// and the hidden-update skip.
#include <gtest/gtest.h>

#include <vector>

#include "2d/Node.h"
#include "2d/ParticleSystemQuad.h"
#include "base/Clock.h"
#include "base/Director.h"
#include "base/Log.h"
#include "switchboard_test_support.h"

using namespace fenmo2d;

namespace {

// Each test gets its own fixture, so the seed, the log state and the switches start from the same
// point whatever ran before.
class SwitchboardParticlesTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        setLogQuiet(true);
        // A fixed seed makes the random draws repeat from run to run, which matters for the start
        // colours, as they have a variance here.
        engineSrand(3);
    }
    void TearDown() override
    {
        // The pool is emptied while the director still exists, so emitters and parents released by
        // it go before the director does.
        AutoreleasePool::getInstance()->clear();
        Director::destroyInstance();
        setLogQuiet(false);
    }
    // No variance; colours and blend chosen so a snapshot is recognisable.
    static ParticleSystemQuad* emitter(int total, float rate, float life, float duration)
    {
        ParticleSystemQuad* s = ParticleSystemQuad::createWithTotalParticles(total);
        s->setEmissionRate(rate);
        s->setLife(life);
        s->setDuration(duration);
        s->setStartColor(Color4F(1.f, 0.5f, 0.25f, 0.8f));
        // Only the start colour gets a variance, with alpha different from the other channels.
        // This lets the opacity test tell a scaled channel (0.2) from the kept alpha (0.1).
        s->setStartColorVar(Color4F(0.2f, 0.2f, 0.2f, 0.1f));
        s->setEndColor(Color4F(0.5f, 1.f, 0.f, 0.6f));
        s->setEndColorVar(Color4F(0.f, 0.f, 0.f, 0.f));
        // This is the blend the opacity tests expect to get back whenever the emitter is not
        // additive.
        s->setBlendFunc(BlendFunc::ALPHA_NON_PREMULTIPLIED);
        return s;
    }

    // Built before SetUp and destroyed after TearDown, so a switch set in a test body is put back
    // even when an ASSERT leaves the body early.
    switchboard_test::SwitchGuard switches;
};

} // namespace

TEST_F(SwitchboardParticlesTest, VisibilityChangesRestartOrStopWhileSwitchedOn)
{
    enum class Op
    {
        SET_VISIBLE,
        SET_VISIBLE_ONLY
    };
    // A row with neither `restarted` nor `stopped` expects the emitter to run on as if nothing had
    // happened.
    struct Case
    {
        const char* what;
        bool reset;
        bool startVisible;
        Op op;
        bool value;
        bool restarted; // active, elapsed 0, live particles expire
        bool stopped;   // inactive, elapsed = duration
    };
    const Case cases[] = {
        {"hiding stops", true, true, Op::SET_VISIBLE, false, false, true},
        {"showing restarts", true, false, Op::SET_VISIBLE, true, true, false},
        {"showing a visible system does nothing", true, true, Op::SET_VISIBLE, true, false, false},
        {"hiding a hidden system does nothing", true, false, Op::SET_VISIBLE, false, false, false},
        {"switch off: hiding only hides", false, true, Op::SET_VISIBLE, false, false, false},
        {"switch off: showing only shows", false, false, Op::SET_VISIBLE, true, false, false},
        {"visibility only shows without restart", true, false, Op::SET_VISIBLE_ONLY, true, false, false},
        {"visibility only hides without stop", true, true, Op::SET_VISIBLE_ONLY, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FenmoConfig::setParticleVisibleReset(c.reset);
        ParticleSystemQuad* s = emitter(50, 10.f, 10.f, 5.f);
        // Sets the starting visibility without a restart or a stop, so the call under test is the
        // only one that can cause either.
        s->setVisibleOnly(c.startVisible);
        // Two updates leave the elapsed time at 2 of 5 seconds. The three outcomes can then be
        // told apart by that one value: 0 after a restart, 5 after a stop, 2 when untouched. With
        // a life of 10 seconds no particle expires by itself.
        s->update(1.f);
        s->update(1.f);
        const int alive = s->getParticleCount();
        ASSERT_GT(alive, 0);
        ASSERT_TRUE(s->isActive());

        if (c.op == Op::SET_VISIBLE) {
            s->setVisible(c.value);
        } else {
            s->setVisibleOnly(c.value);
        }
        EXPECT_EQ(s->isVisible(), c.value);
        // Holds for a restart too: the call marks the particles as expired through their time to
        // live and leaves their slots counted.
        EXPECT_EQ(s->getParticleCount(), alive);
        // Points into the emitter's own storage. Nothing below updates or resizes the system, so
        // it stays valid for the loops.
        const float* ttl = s->getParticleData().timeToLive.data();
        if (c.restarted) {
            EXPECT_TRUE(s->isActive());
            EXPECT_FLOAT_EQ(s->getElapsedTime(), 0.f);
            for (int i = 0; i < alive; ++i)
                EXPECT_LE(ttl[i], 0.f);
        } else if (c.stopped) {
            EXPECT_FALSE(s->isActive());
            EXPECT_FLOAT_EQ(s->getElapsedTime(), 5.f);
            for (int i = 0; i < alive; ++i)
                EXPECT_GT(ttl[i], 0.f); // live ones finish their life
        } else {
            EXPECT_TRUE(s->isActive());
            EXPECT_FLOAT_EQ(s->getElapsedTime(), 2.f);
            for (int i = 0; i < alive; ++i)
                EXPECT_GT(ttl[i], 0.f);
        }
    }
}

TEST_F(SwitchboardParticlesTest, OpacityScalesColoursAndBlendsAdditivelyBelowOneHundred)
{
    FenmoConfig::setParticleOpacity(true);
    Node* parent = Node::create();
    parent->setCascadeOpacityEnabled(true);
    ParticleSystemQuad* s = emitter(10, 1.f, 1.f, -1.f);
    parent->addChild(s);

    // The steps run on one emitter, so their order matters. 100 and 99 sit on either side of the
    // blend limit. Going from 0 back to 100 shows that colours are computed from the saved ones:
    // scaling the current ones would leave them at 0.
    struct Step
    {
        int opacity;
        bool additive;
    };
    // A parent fading out and back in.
    const Step steps[] = {{255, false}, {200, false}, {100, false}, {99, true},
                          {0, true},    {100, false}, {255, false}};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.opacity);
        parent->setOpacity(static_cast<uint8_t>(step.opacity));
        // For opacity 100 the factor is 100 / 255, about 0.392, so the start colour (1, 0.5, 0.25)
        // becomes about (0.392, 0.196, 0.098) while its alpha stays 0.8.
        const float k = step.opacity / 255.f;
        EXPECT_EQ(s->getBlendFunc(),
                  step.additive ? BlendFunc::ADDITIVE : BlendFunc::ALPHA_NON_PREMULTIPLIED);
        const Color4F& start = s->getStartColor();
        EXPECT_FLOAT_EQ(start.r, 1.f * k);
        EXPECT_FLOAT_EQ(start.g, 0.5f * k);
        EXPECT_FLOAT_EQ(start.b, 0.25f * k);
        EXPECT_FLOAT_EQ(start.a, 0.8f); // alpha is kept
        // The variance has to shrink with the colour. At opacity 0 an unscaled variance of 0.2
        // could still give new particles some colour.
        EXPECT_FLOAT_EQ(s->getStartColorVar().r, 0.2f * k);
        EXPECT_FLOAT_EQ(s->getStartColorVar().a, 0.1f);
        EXPECT_FLOAT_EQ(s->getEndColor().g, 1.f * k);
        EXPECT_FLOAT_EQ(s->getEndColor().a, 0.6f);
    }
}

TEST_F(SwitchboardParticlesTest, OpacitySnapshotIsTakenOnceAndOnlyNewParticlesChange)
{
    FenmoConfig::setParticleOpacity(true);
    Node* parent = Node::create();
    parent->setCascadeOpacityEnabled(true);
    // One particle per second, and a life of 100 seconds keeps the first one alive while the
    // second is emitted.
    ParticleSystemQuad* s = emitter(10, 1.f, 100.f, -1.f);
    // Without variance the red of a new particle is exactly the emitter's start red, so it can be
    // compared with fixed numbers.
    s->setStartColorVar(Color4F(0.f, 0.f, 0.f, 0.f));
    parent->addChild(s);
    s->update(1.f);
    ASSERT_EQ(s->getParticleCount(), 1);

    const float aliveRed = s->getParticleData().colorR[0];
    parent->setOpacity(0);
    EXPECT_FLOAT_EQ(s->getParticleData().colorR[0], aliveRed); // alive: keeps its colour
    // Red runs from 1 to 0.5 over 100 seconds, at most 0.005 in this one second, so a particle
    // born at full opacity is still close to 1.
    EXPECT_GT(aliveRed, 0.9f);
    s->update(1.f);
    ASSERT_EQ(s->getParticleCount(), 2);
    // The new particle takes the next free index, 1. Its start and end red were both scaled to 0,
    // so there is no change over its life either.
    EXPECT_FLOAT_EQ(s->getParticleData().colorR[1], 0.f);

    // Colours set later are not snapshotted again: the next update restores the saved ones.
    s->setStartColor(Color4F(0.f, 0.f, 1.f, 1.f));
    // Red returns to 1 and blue to 0.25, although the emitter had just been given 0 and 1.
    parent->setOpacity(255);
    EXPECT_FLOAT_EQ(s->getStartColor().r, 1.f);
    EXPECT_FLOAT_EQ(s->getStartColor().b, 0.25f);
}

TEST_F(SwitchboardParticlesTest, OpacityIsIgnoredWhileSwitchedOff)
{
    // The switch is not touched here, so the test counts on it being off by default.
    Node* parent = Node::create();
    parent->setCascadeOpacityEnabled(true);
    ParticleSystemQuad* s = emitter(10, 1.f, 1.f, -1.f);
    parent->addChild(s);
    parent->setOpacity(50);
    // The opacity still cascades to the emitter. 50 is below the blend limit of 100, so with the
    // switch on the blend would be additive and red would be scaled.
    EXPECT_EQ(s->getDisplayedOpacity(), 50);
    EXPECT_EQ(s->getBlendFunc(), BlendFunc::ALPHA_NON_PREMULTIPLIED);
    EXPECT_FLOAT_EQ(s->getStartColor().r, 1.f);
}

TEST_F(SwitchboardParticlesTest, EmitFirstFrameOwesOneSecondOfEmission)
{
    struct Case
    {
        bool enabled;
        int total;
        int emitted; // by one update of 0.5 s at 4 per second
    };
    // Without the first-frame rule 0.5 s at 4 per second gives 2 particles. The last row shows
    // that the total still caps the emission: 10 instead of 18.
    const Case cases[] = {{false, 100, 2}, {true, 100, 18}, {true, 10, 10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.enabled << " total " << c.total);
        ParticleSystemQuad* s = emitter(c.total, 4.f, 10.f, -1.f);
        s->setEmitFirstFrameEnabled(c.enabled);
        s->update(0.5f);
        EXPECT_EQ(s->getParticleCount(), c.emitted);
    }
}

TEST_F(SwitchboardParticlesTest, TotalParticlesGrowStorageOnlyAndSetTheRate)
{
    struct Case
    {
        bool keepRate;
        int count;
        size_t capacity;
        float rate; // life 2, rate 7 before
    };
    // Unless the rate is kept, it becomes count / life: 80 / 2 = 40, 20 / 2 = 10, 50 / 2 = 25. The
    // capacity is the larger of the old 50 and the new count, so lowering the total to 20 frees
    // nothing.
    const Case cases[] = {
        {false, 80, 80, 40.f}, {false, 20, 50, 10.f}, {false, 50, 50, 25.f},
        {true, 80, 80, 7.f},   {true, 20, 50, 7.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.count << (c.keepRate ? " keep rate" : ""));
        FenmoConfig::setCCBParticleUseEmitrate(c.keepRate);
        ParticleSystemQuad* s = emitter(50, 7.f, 2.f, -1.f);
        // Moves the elapsed time off 0, so that the 0 checked below can only come from a restart.
        s->update(1.f);
        s->setTotalParticles(c.count);
        EXPECT_EQ(s->getTotalParticles(), c.count);
        EXPECT_EQ(s->getParticleData().capacity(), c.capacity);
        EXPECT_FLOAT_EQ(s->getEmissionRate(), c.rate);
        EXPECT_FLOAT_EQ(s->getElapsedTime(), 0.f); // restarted
    }
}

TEST_F(SwitchboardParticlesTest, HiddenSystemSkipsItsUpdateWhenOptimized)
{
    struct Case
    {
        bool optimize;
        bool visible;
        bool updated;
    };
    const Case cases[] = {
        {true, false, false}, {true, true, true}, {false, false, true}, {false, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "optimize " << c.optimize << " visible " << c.visible);
        FenmoConfig::setParticleUpdateOptimize(c.optimize);
        ParticleSystemQuad* s = emitter(50, 4.f, 10.f, -1.f);
        // Hides the emitter without going through the visibility reset, so a missing update is the
        // only reason for an elapsed time of 0.
        s->setVisibleOnly(c.visible);
        s->update(0.5f);
        EXPECT_FLOAT_EQ(s->getElapsedTime(), c.updated ? 0.5f : 0.f);
        // 0.5 s at 4 per second makes 2 particles. A skipped update emits none and does not
        // advance the time either.
        EXPECT_EQ(s->getParticleCount(), c.updated ? 2 : 0);
    }
}
