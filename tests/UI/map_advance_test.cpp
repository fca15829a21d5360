// The map entered after a win on the hero's level: the won level passes, the
// next one unlocks, the hero walks, and with the power system the fruit and
// life flights, the first-power tip and the power layer, on a stepped clock.
#include "2d/ParticleSystemQuad.h"
#include "LyPopupLevel.h"
#include "LyPower.h"
#include "map_fixture.h"

namespace {

using fenmo2d::Node;
using fenmo2d::Vec2;
using map_test::MapTest;

// The tests step the clock to about 0.05 s before an event is due and then just past it, so each
// step continues from the time reached by the steps before it. In enterAfterWin the first argument
// is the newly reached level: the hero starts on the button one below it, and that is the level
// just won.
class MapAdvance : public MapTest
{
  protected:
    IG_LevelNormal* button(int level) const { return lyMap->getLevelButton(level); }

    // The hero's distance from button `level`, in world units.
    float heroFrom(int level) const
    {
        // The hero and the buttons may hang under different parents, so both points are taken to
        // world space before they are compared. A result below 1 counts as standing on the button,
        // and one above 1 as having left it or not yet arrived.
        RIdezLayer* hero = lyMap->getHero();
        const Vec2 at = hero->getParent()->convertToWorldSpace(hero->getPosition());
        return at.distance(button(level)->convertToWorldSpace(Vec2::ZERO));
    }

    // A fruit is recognised by its child named "fruit", since the map's power node can hold other
    // layers too. The pointers are not retained, so they must not be used after a step that may
    // remove the fruit.
    std::vector<RIdezLayer*> fruits() const
    {
        std::vector<RIdezLayer*> out;
        for (Node* child : map->getMapPower()->getChildren())
            if (auto* layer = dynamic_cast<RIdezLayer*>(child); layer && layer->getByName("fruit"))
                out.push_back(layer);
        return out;
    }

    // The tip has no name or type of its own to look for; its z order of 1000 among the map's
    // direct children identifies it. Another RIdezLayer added to the map with that order could be
    // taken for the tip.
    RIdezLayer* tip() const
    {
        for (Node* child : map->getChildren())
            if (auto* layer = dynamic_cast<RIdezLayer*>(child); layer && layer->getLocalZOrder() == 1000)
                return layer;
        return nullptr;
    }

    static bool particleOn(Node* node)
    {
        for (Node* child : node->getChildren())
            if (dynamic_cast<fenmo2d::ParticleSystemQuad*>(child)) return true;
        return false;
    }
};

TEST_F(MapAdvance, PowerOffTheHeroWalksAtOnceToTheNextLevelAndItsPopupOpens)
{
    // Level 3 is the new level, so level 2 has just been won. With the power system off nothing
    // has to fly first, and the pass, the unlock and the sound are all checked before the clock
    // moves.
    enterAfterWin(3, 5, false);
    ASSERT_NE(button(2), nullptr);
    ASSERT_NE(button(3), nullptr);
    EXPECT_EQ(running(button(2)), "pass");
    EXPECT_TRUE(particleOn(button(2)));
    EXPECT_EQ(timesPlayed(LyMap::kUnlockSound), 1);
    EXPECT_EQ(running(button(3)), "unlock");
    EXPECT_TRUE(PlayerData::getInstance()->getLevelMes(3)->open);
    EXPECT_LT(heroFrom(2), 1.f);
    EXPECT_EQ(game::_popPlayerMarkCnt, 1);
    // Halfway through the 0.5 s walk the hero is away from both buttons, which a jump straight to
    // level 3 would fail.
    step(0.25f);
    EXPECT_GT(heroFrom(2), 1.f);
    EXPECT_GT(heroFrom(3), 1.f);
    step(0.3f);
    EXPECT_LT(heroFrom(3), 1.f);
    EXPECT_EQ(running(button(3)), "now");
    EXPECT_EQ(game::_heroLevelId, 3);
    EXPECT_TRUE(popups.empty());
    // The popup follows about 0.2 s after the arrival: it is still missing at 0.55 s and is there
    // at 0.8 s.
    step(0.25f);
    EXPECT_EQ(popups, std::vector<int>{3});
    EXPECT_EQ(flyingFruits(), 0);
    // The particle removes itself when it is done.
    step(2.f);
    EXPECT_FALSE(particleOn(button(2)));
    // The next entry finds level 3 not won: only the popup.
    map->removeFromParent();
    step(0.f);
    popups.clear();
    map = dynamic_cast<DavMapLayer*>(MapEntry::buildMapScene(false, 3));
    ASSERT_NE(map, nullptr);
    scene->addChild(map);
    // lyMap has to follow the new map, because button and heroFrom read through it and would
    // otherwise reach into the removed one.
    lyMap = map->getLyMap();
    step(0.3f);
    EXPECT_EQ(popups, std::vector<int>{3});
    // The mark count and the unlock sound stay at 1, which shows that the advance did not run a
    // second time.
    EXPECT_EQ(game::_popPlayerMarkCnt, 1);
    EXPECT_EQ(timesPlayed(LyMap::kUnlockSound), 1);
}

TEST_F(MapAdvance, OnMilestoneLevelsTheAdvanceWaits)
{
    struct Case
    {
        int maxLevel;
        bool power;
        const char* opening; // on the new level's button 1.5 s after entering
        // Seconds from entering the map to the hero's first move.
        float walkAt;
    };
    // With the power system the fruit flies at 1.5 s and the walk follows 2 s later.
    for (const Case& c : {Case{4, false, "unlock", 1.5f}, Case{8, true, "boostout_out", 3.5f},
                          Case{13, false, "unlock", 1.5f}, Case{29, false, "unlock", 1.5f}}) {
        popups.clear();
        enterAfterWin(c.maxLevel, 5, c.power);
        // The clock stops at 1.45 s, just before the wait ends, and the next step takes it to 1.55
        // s.
        step(1.45f);
        EXPECT_TRUE(fruits().empty()) << c.maxLevel;
        EXPECT_LT(heroFrom(c.maxLevel - 1), 1.f) << c.maxLevel;
        step(0.1f);
        EXPECT_EQ(running(button(c.maxLevel)), c.opening) << c.maxLevel;
        EXPECT_EQ(fruits().size(), c.power ? 1u : 0u) << c.maxLevel;
        // A walk due at 1.5 s has already begun by now. For level 8 the steps go on by 3.5 - 1.6 =
        // 1.9 s to 3.45 s, where the hero still stands, and then to 3.55 s, where he walks.
        if (c.walkAt > 1.55f) {
            step(c.walkAt - 1.6f);
            EXPECT_LT(heroFrom(c.maxLevel - 1), 1.f) << c.maxLevel;
            step(0.1f);
        }
        EXPECT_GT(heroFrom(c.maxLevel - 1), 1.f) << c.maxLevel;
        // From 0.05 s into the walk this reaches 0.55 s, past its 0.5 s length; the 0.3 s below
        // then cover the popup's delay.
        step(0.5f);
        EXPECT_LT(heroFrom(c.maxLevel), 1.f) << c.maxLevel;
        step(0.3f);
        EXPECT_EQ(popups, std::vector<int>{c.maxLevel}) << c.maxLevel;
        map->removeFromParent();
        step(0.f);
    }
}

TEST_F(MapAdvance, TheFirstPowerLevelShowsTheTipThenTheGuidedPowerLayer)
{
    // With this hook cleared, LyPower layers appear on the scene and onScene can find them. Tests
    // that leave the fake in place read powerPopups instead.
    MapLinks::fakes().powerPopup = nullptr;
    enterAfterWin(11, 3, true, 1);
    // The won fruit is in the stored count from the start, before its flight ends: 1 stored plus 1
    // makes 2, and the flying fruit plays the timeline of that number.
    EXPECT_EQ(PlayerData::getInstance()->getPowerFruitNum(), 2);
    const std::vector<RIdezLayer*> flying = fruits();
    ASSERT_EQ(flying.size(), 1u);
    EXPECT_EQ(running(flying[0]), "2");
    EXPECT_TRUE(button(11)->getBtnDisable());
    EXPECT_EQ(running(button(11)), "unlock_flower");
    // The fruit reaches the fruit button after 0.2 + 1.3 s, which shakes; 0.3 s later it hides.
    step(1.55f);
    EXPECT_EQ(running(map->getMapFruit()), "shake");
    step(0.35f);
    EXPECT_EQ(flyingFruits(), 0);
    EXPECT_LT(heroFrom(10), 1.f);
    step(0.35f); // 2.25 s: walking
    EXPECT_GT(heroFrom(10), 1.f);
    step(0.5f);
    EXPECT_LT(heroFrom(11), 1.f);
    EXPECT_EQ(tip(), nullptr);
    // The tip comes well after the arrival: it is missing at 2.75 s and playing "in" at 3.45 s.
    // The power layer must wait until that timeline has ended.
    step(0.7f);
    ASSERT_NE(tip(), nullptr);
    EXPECT_EQ(running(tip()), "in");
    EXPECT_EQ(game::_heroLevelId, 11);
    EXPECT_TRUE(lyMap->getLevelLabel(11)->isVisible());
    EXPECT_TRUE(onScene<LyPower>().empty());
    step(tip()->iAnimTime("in") + 0.05f);
    EXPECT_EQ(tip(), nullptr);
    EXPECT_FALSE(button(11)->getBtnDisable());
    const std::vector<LyPower*> layers = onScene<LyPower>();
    ASSERT_EQ(layers.size(), 1u);
    EXPECT_TRUE(layers[0]->getCallbackFlag());
    EXPECT_TRUE(layers[0]->getGuideEnable());
    EXPECT_TRUE(shownPages.empty()); // no interstitial at level 11
    // Opening the guided layer takes no life by itself, and the button is enabled again although
    // its flower was not opened by the advance.
    EXPECT_EQ(lives(), 3);
    layers[0]->removeFromParent();
    step(0.f);
}

TEST_F(MapAdvance, WithLivesAboveLevel20ALifeFliesQuicklyToTheNewLevel)
{
    enterAfterWin(30, 3, true);
    const std::vector<RIdezLayer*> flying = fruits();
    ASSERT_EQ(flying.size(), 1u);
    EXPECT_EQ(running(flying[0]), "1_quick");
    // The quick fruit lands after 0.1 + 1.1 s.
    step(1.15f);
    EXPECT_NE(running(map->getMapFruit()), "shake");
    step(0.1f);
    EXPECT_EQ(running(map->getMapFruit()), "shake");
    step(0.4f); // 1.65 s
    EXPECT_LT(heroFrom(29), 1.f);
    step(0.1f);
    EXPECT_GT(heroFrom(29), 1.f);
    step(0.5f); // 2.25 s: arrived, the life flies
    EXPECT_LT(heroFrom(30), 1.f);
    EXPECT_EQ(flyingLives(), 1);
    EXPECT_TRUE(button(30)->getBtnDisable());
    // The life is spent when it lands, not when it takes off, so the count must still be 3 here.
    EXPECT_EQ(lives(), 3);
    step(1.6f);
    EXPECT_EQ(lives(), 2);
    EXPECT_EQ(running(button(30)), "unlock_flower_open_quick");
    EXPECT_TRUE(popups.empty());
    // The quick opening lasts 0.5 s. Only after it does the button show "now", become the hero's
    // level and accept taps again.
    step(0.55f);
    EXPECT_EQ(running(button(30)), "now");
    EXPECT_EQ(game::_heroLevelId, 30);
    EXPECT_FALSE(button(30)->getBtnDisable());
    EXPECT_EQ(flyingLives(), 0);
    step(0.25f);
    EXPECT_EQ(popups, std::vector<int>{30});
}

TEST_F(MapAdvance, WithoutLivesThePowerLayerOrTheLevelWaits)
{
    MapLinks::fakes().powerPopup = nullptr;
    struct Case
    {
        int maxLevel;
        // Without lives the two flower levels start the walk at once, while level 9 still waits
        // for the fruit's flight.
        float walkAt;  // when the hero leaves the won level
        // The sums are the start of the walk, 0.5 s of walking and a delay that depends on the
        // level. For level 9 that gives 1.8 + 0.5 + 0.2 = 2.5 s.
        float openAt;  // when the power layer or the popup opens
        bool power;    // the power layer, else the level popup
        std::vector<std::string> pages;
    };
    const Case cases[] = {
        {30, 0.f, 0.5f + 1.5f, true, {"Before"}},
        {12, 0.f, 0.5f + 1.8f, true, {"Before"}},
        {9, 1.8f, 1.8f + 0.5f + 0.2f, false, {}},
    };
    for (const Case& c : cases) {
        popups.clear();
        shownPages.clear();
        enterAfterWin(c.maxLevel, 0, true);
        step(c.walkAt + 0.05f);
        EXPECT_GT(heroFrom(c.maxLevel - 1), 1.f) << c.maxLevel;
        // The clock was at walkAt + 0.05, so this brings it to openAt - 0.05, and the next 0.1 s
        // cross the moment of opening.
        step(c.openAt - c.walkAt - 0.1f);
        EXPECT_TRUE(onScene<LyPower>().empty() && popups.empty()) << c.maxLevel;
        EXPECT_EQ(game::_heroLevelId, c.maxLevel) << c.maxLevel;
        step(0.1f);
        EXPECT_EQ(onScene<LyPower>().size(), c.power ? 1u : 0u) << c.maxLevel;
        EXPECT_EQ(popups, c.power ? std::vector<int>{} : std::vector<int>{c.maxLevel}) << c.maxLevel;
        EXPECT_EQ(shownPages, c.pages) << c.maxLevel;
        EXPECT_EQ(flyingLives(), 0) << c.maxLevel;
        for (LyPower* layer : onScene<LyPower>()) {
            EXPECT_TRUE(layer->getCallbackFlag());
            // A layer left on the scene would be counted again in the next case.
            layer->removeFromParent();
        }
        map->removeFromParent();
        step(0.f);
    }
}

TEST_F(MapAdvance, GiftLevelsSpendTheirLifeWithoutAFlight)
{
    enterAfterWin(14, 3, true);
    // Read right after entry, while the gift level still has its own look; it must not start as a
    // flower or as a plain unlock.
    const std::string before = running(button(14));
    EXPECT_NE(before, "unlock_flower");
    EXPECT_NE(before, "unlock");
    // By now the hero has arrived and the life is already gone, with no flight seen, where a
    // flower level would just have sent its life off.
    step(2.55f);
    EXPECT_LT(heroFrom(14), 1.f);
    EXPECT_EQ(lives(), 2);
    EXPECT_EQ(flyingLives(), 0);
    EXPECT_EQ(running(button(14)), "now");
    step(0.25f);
    EXPECT_EQ(popups, std::vector<int>{14});
}

TEST_F(MapAdvance, TheFruitCountShownStartsAgainAfterFive)
{
    struct Case
    {
        int stored;
        const char* timeline;
    };
    // The stored count runs on and only the number shown wraps: 4 stored becomes 5 and shows "5",
    // while 5 stored becomes 6 and shows "1" again.
    for (const Case& c : {Case{0, "1"}, Case{4, "5"}, Case{5, "1"}}) {
        enterAfterWin(9, 5, true, c.stored);
        EXPECT_EQ(PlayerData::getInstance()->getPowerFruitNum(), c.stored + 1);
        ASSERT_EQ(fruits().size(), 1u);
        EXPECT_EQ(running(fruits()[0]), c.timeline) << c.stored;
        map->removeFromParent();
        step(0.f);
    }
}

TEST_F(MapAdvance, TheUnlockEventFliesALifeUnlessAFlightRuns)
{
    // Refilled lives on level 30, not yet opened: a life flies to it and opens it.
    game::_powerSystemEnable = true;
    setPlayer(30, 1);
    ASSERT_NE(enterMap(30), nullptr);
    lyMap->setOpenPopupLevel(30);
    step(0.3f);
    // Whatever the entry itself opened is dropped, so the check at the end sees just the popup
    // that the event led to.
    popups.clear();
    dispatch(LyMap::kEventStartUnlockLevel);
    EXPECT_EQ(flyingLives(), 1);
    EXPECT_TRUE(button(30)->getBtnDisable());
    // A second event during the flight does nothing.
    dispatch(LyMap::kEventStartUnlockLevel);
    EXPECT_EQ(flyingLives(), 1);
    // The life lands about 1.6 s after the event. Had the second event started another flight, two
    // lives would have been in the air.
    step(1.65f);
    EXPECT_EQ(lives(), 0);
    EXPECT_EQ(running(button(30)), "unlock_flower_open_quick");
    step(0.55f);
    EXPECT_EQ(running(button(30)), "now");
    step(0.25f);
    EXPECT_EQ(popups, std::vector<int>{30});
    EXPECT_EQ(game::_heroLevelId, 0); // the hero's level is not touched
    EXPECT_FALSE(button(30)->getBtnDisable());
}

TEST_F(MapAdvance, ALifeGoneBeforeTheFlightLandsOpensThePowerLayer)
{
    enterAfterWin(30, 1, true);
    step(2.25f);
    ASSERT_EQ(flyingLives(), 1);
    // The life is taken away in mid-flight. The landing has to look at the count again, or it
    // would open the level with no life to pay for it.
    PlayerData::getInstance()->setLife(0);
    step(1.7f);
    EXPECT_EQ(powerPopups, std::vector<bool>{true});
    EXPECT_EQ(lives(), 0);
    EXPECT_FALSE(button(30)->getBtnDisable());
    EXPECT_EQ(game::_heroLevelId, 30);
    // This is longer than the flower's opening and the popup's delay together, so a level popup
    // that still came late would be caught.
    step(1.f);
    EXPECT_TRUE(popups.empty());
}

} // namespace
