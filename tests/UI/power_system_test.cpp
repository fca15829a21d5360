// The power layer on the stepped clock: the fruits from the missing lives,
// the bar's percentages over the 15 steps, the heart and the full lives at
// the end, the inactive layer below level 11, the speed taps and their
// limits, no way out while it counts, one opener at a time, and the unlock
// event after a reported refill.
#include "2d/ProgressTimer.h"
#include "2d/Sprite.h"
#include "map_popup_fixture.h"

namespace {

using fenmo2d::Node;
using map_popup_test::MapPopupTest;

class PowerSystem : public MapPopupTest
{
  protected:
    void SetUp() override
    {
        MapPopupTest::SetUp();
        unlock.attach(LyPower::kEventUnlockLevel, 1, [this](fenmo2d::EventCustom*) { ++unlocks; });
    }
    void TearDown() override
    {
        unlock.detach();
        MapPopupTest::TearDown();
    }

    // The layer opened at this highest level, lives and stored fruits.
    LyPower* openAt(int highest, int lives, int fruits, bool callback = false, bool guide = false)
    {
        storeMaxLevel(highest);
        storeLives(lives);
        PlayerData::getInstance()->updatePowerFruitNum(fruits);
        LyPower* layer = LyPower::open(callback, guide);
        EXPECT_NE(layer, nullptr);
        step(0.f);
        return layer;
    }
    static int fruitsShown(LyPower* layer)
    {
        int n = 0;
        for (int k = 1; k <= LyPower::kFruits; ++k)
            n += layer->getSprite("fruit" + std::to_string(k))->isVisible();
        return n;
    }
    // Seconds of the layer's life in frames of 0.1 s: its steps are whole seconds apart.
    static void wait(float seconds) { step(seconds, 0.1f); }
    static RIdezBtn* speed(LyPower* layer)
    {
        return dynamic_cast<RIdezBtn*>(layer->getByName("btnPowerSpeed"));
    }
    bool layerShown() const
    {
        for (Node* child : scene->getChildren())
            if (dynamic_cast<LyPower*>(child)) return true;
        return false;
    }

    OwnedEventListener unlock;
    int unlocks = 0;
};

TEST_F(PowerSystem, RefillsTheMissingLivesInFifteenSteps)
{
    LyPower* layer = openAt(30, 2, 0, true);
    ASSERT_NE(layer, nullptr);
    EXPECT_TRUE(layer->isActive());
    EXPECT_EQ(fruitsShown(layer), 3);
    EXPECT_EQ(PlayerData::getInstance()->getPowerFruitNum(), 3);
    EXPECT_EQ(layer->getLabel("lbPowerNum")->getString(), "2");
    EXPECT_EQ(layer->getLocalZOrder(), LyPower::kTopZOrder);
    EXPECT_FALSE(layer->getByName("adsNode")->isVisible());
    EXPECT_FALSE(shown(layer->getByName("btnClose")));
    // The bar starts at 6 %, not 0.
    EXPECT_FLOAT_EQ(layer->getShownPercent(), 6.f);
    ASSERT_NE(layer->getProgressBar(), nullptr);
    EXPECT_FALSE(layer->getSprite("spTimeProgress")->isVisible());
    // The fruits fly one after the other into the machine and vanish there.
    wait(2.f);
    EXPECT_EQ(timesPlayed(LyPower::kCollectSound), 3);
    EXPECT_FLOAT_EQ(layer->getSprite("fruit1")->getScale(), 0.f);

    struct Mark
    {
        float at; // seconds since the opening
        int remaining;
        float percent;
    };
    // ((15 - remaining) * 100 + 100) / 15, whole percent.
    const Mark marks[] = {{2.5f, 13, 20.f}, {7.5f, 8, 53.f}, {13.5f, 2, 93.f}, {14.5f, 1, 100.f}};
    float now = 2.f;
    for (const Mark& m : marks) {
        wait(m.at - now);
        now = m.at;
        EXPECT_EQ(layer->getRemainingSteps(), m.remaining) << m.at;
        EXPECT_FLOAT_EQ(layer->getShownPercent(), m.percent) << m.at;
        EXPECT_FALSE(layer->isFinished()) << m.at;
    }
    // The heart starts at 15 s and lands 2.5 s later.
    step(0.6f);
    EXPECT_TRUE(layer->isFinished());
    EXPECT_NEAR(layer->getProgressBar()->getPercentage(), 100.f, 0.01f);
    EXPECT_EQ(PlayerData::getInstance()->getLife(), 2);
    step(2.2f);
    EXPECT_EQ(PlayerData::getInstance()->getLife(), 2);
    step(0.4f);
    EXPECT_EQ(PlayerData::getInstance()->getLife(), PlayerData::kMaxLife);
    EXPECT_EQ(timesPlayed(LyPower::kAddLifeSound), 1);
    EXPECT_EQ(layer->getLabel("lbPowerNum")->getString(), "5");
    EXPECT_TRUE(shown(layer->getByName("btnClose")));
    // Stored as a restarted program reads it.
    restart();
    EXPECT_EQ(PlayerData::getInstance()->getLife(), PlayerData::kMaxLife);
    EXPECT_EQ(PlayerData::getInstance()->getPowerFruitNum(), 0);

    // Close: the map hears the unlock once, however often it is asked.
    click(layer, "btnClose");
    EXPECT_FALSE(layerShown());
    EXPECT_EQ(unlocks, 1);
    EXPECT_FALSE(game::_lyPowerEnter);
}

TEST_F(PowerSystem, BelowLevelElevenItOnlyShowsItsState)
{
    LyPower* layer = openAt(10, 2, 3, true);
    ASSERT_NE(layer, nullptr);
    EXPECT_FALSE(layer->isActive());
    EXPECT_EQ(fruitsShown(layer), 3);
    EXPECT_TRUE(shown(layer->getByName("btnClose")));
    wait(20.f);
    EXPECT_EQ(layer->getRemainingSteps(), 0);
    EXPECT_FALSE(layer->isFinished());
    EXPECT_EQ(PlayerData::getInstance()->getLife(), 2);
    EXPECT_EQ(PlayerData::getInstance()->getPowerFruitNum(), 3);
    // Not refilled: no unlock on close; Back closes it like the button.
    pressBack();
    EXPECT_FALSE(layerShown());
    EXPECT_EQ(unlocks, 0);
}

TEST_F(PowerSystem, SpeedTapsCutTwoStepsUpToSpeedFive)
{
    setNetwork(true);
    LyPower* layer = openAt(30, 1, 4);
    ASSERT_NE(layer, nullptr);
    struct Tap
    {
        int remaining;
        int total;
        int speed;
    };
    const Tap taps[] = {{13, 13, 2}, {11, 11, 3}, {9, 9, 4}, {7, 7, 5}, {7, 7, 5}};
    for (const Tap& t : taps) {
        click(layer, "btnPowerSpeed");
        EXPECT_EQ(layer->getRemainingSteps(), t.remaining);
        EXPECT_EQ(layer->getTotalSteps(), t.total);
        EXPECT_EQ(layer->getSpeedLevel(), t.speed);
        EXPECT_EQ(layer->getLabel("lbSpeed")->getString(), std::to_string(t.speed));
    }
    EXPECT_FALSE(speed(layer)->isArmed());
    EXPECT_FLOAT_EQ(layer->getAnimManager()->getAnimationSpeed(), 5 * LyPower::kSpeedAnimFactor);
    EXPECT_EQ(running(layer), "in1");
    // The steps done still count: after one more second ((7 - 6) * 100 + 100) / 7.
    step(0.6f);
    EXPECT_EQ(layer->getRemainingSteps(), 6);
    EXPECT_FLOAT_EQ(layer->getShownPercent(), 28.f);
}

TEST_F(PowerSystem, SpeedTapsStopAtThreeStepsLeftAndWithoutNetwork)
{
    setNetwork(true);
    struct Case
    {
        int remaining; // when tapped
        bool cuts;
    };
    const Case cases[] = {{5, true}, {4, true}, {3, false}, {1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.remaining);
        LyPower* layer = openAt(30, 4, 1);
        ASSERT_NE(layer, nullptr);
        wait(15.5f - static_cast<float>(c.remaining));
        ASSERT_EQ(layer->getRemainingSteps(), c.remaining);
        click(layer, "btnPowerSpeed");
        EXPECT_EQ(layer->getRemainingSteps(), c.cuts ? c.remaining - 2 : c.remaining);
        EXPECT_EQ(layer->getSpeedLevel(), c.cuts ? 2 : 1);
        EXPECT_EQ(speed(layer)->isArmed(), c.cuts);
        leaveLevel();
    }

    // Without network: the notice on the layer, the button usable again, nothing cut.
    setNetwork(false);
    LyPower* layer = openAt(30, 4, 1);
    click(layer, "btnPowerSpeed");
    EXPECT_EQ(layer->getRemainingSteps(), 15);
    EXPECT_EQ(notices(layer), 1);
    EXPECT_TRUE(speed(layer)->isArmed());
    // The tutorial asks for no network, and shows its hand on the speed button.
    leaveLevel();
    layer = openAt(30, 4, 1, true, true);
    wait(1.f);
    EXPECT_TRUE(shown(layer->getByName("guideNodeSpeed")));
    EXPECT_EQ(layer->getByName("guideNodeSpeed")->getChildrenCount(), 1u);
    click(layer, "btnPowerSpeed");
    EXPECT_EQ(layer->getRemainingSteps(), 12);
    EXPECT_EQ(notices(layer), 0);
    // The close hand waits for the end.
    EXPECT_FALSE(shown(layer->getByName("guideNodeClose")));
    wait(15.f);
    EXPECT_TRUE(shown(layer->getByName("guideNodeClose")));
}

TEST_F(PowerSystem, NoWayOutWhileCountingAndOneLayerAtATime)
{
    LyPower* layer = openAt(30, 3, 2, true);
    ASSERT_NE(layer, nullptr);
    EXPECT_TRUE(game::_lyPowerEnter);
    // A second opener is refused while the layer is shown.
    EXPECT_EQ(LyPower::open(true, false), nullptr);
    wait(5.f);
    pressBack();
    EXPECT_TRUE(layerShown());
    // Done: Back closes it, with one unlock.
    wait(13.f);
    ASSERT_EQ(PlayerData::getInstance()->getLife(), PlayerData::kMaxLife);
    pressBack();
    EXPECT_FALSE(layerShown());
    EXPECT_EQ(unlocks, 1);
    EXPECT_FALSE(game::_lyPowerEnter);

    // A layer that leaves the scene before the end loses its countdown: the next one starts from 15.
    storeLives(3);
    layer = openAt(30, 3, 2, true);
    wait(6.f);
    leaveLevel();
    EXPECT_FALSE(game::_lyPowerEnter);
    EXPECT_EQ(unlocks, 1);
    layer = openAt(30, 3, 2, true);
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->getRemainingSteps(), 15);
    EXPECT_EQ(PlayerData::getInstance()->getLife(), 3);
}

TEST_F(PowerSystem, TheBeforeInterstitialShowsAboveLevelEleven)
{
    for (const int highest : {11, 12}) {
        shownPages.clear();
        ASSERT_NE(openAt(highest, 2, 0), nullptr);
        EXPECT_EQ(shownPages, highest > 11 ? std::vector<std::string>{"Before"} : std::vector<std::string>{});
        leaveLevel();
    }
}

} // namespace
