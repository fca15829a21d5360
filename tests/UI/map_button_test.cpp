// The level button: the state it shows and what a tap on it opens, with the
// lives and power-system rules of the map.
#include "LyBoostHeartShow.h"
#include "LyPower.h"
#include "map_fixture.h"

namespace {

using fenmo2d::Node;
using map_test::MapTest;

// Taps are made by calling onPlay directly. Tests with several cases remove the map after a case
// and clear the recorded popups, pages or sounds they count, because those lists would otherwise
// carry over.
class MapButton : public MapTest
{
  protected:
    // The map entered on `level` with that highest level, lives and power system; the level's button.
    IG_LevelNormal* buttonOf(int level, int maxLevel, int lives, bool power, bool opened = false)
    {
        // The power switch and the player's record are set before the map is entered, so that the
        // buttons are built from them. A null result means that the map could not be entered,
        // which is why callers assert on it.
        game::_powerSystemEnable = power;
        setPlayer(maxLevel, lives, opened);
        if (!enterMap(level)) return nullptr;
        IG_LevelNormal* button = lyMap->getLevelButton(level);
        EXPECT_NE(button, nullptr) << level;
        return button;
    }
    static LyBoostHeartShow* heartGift()
    {
        for (Node* child : fenmo2d::Director::getInstance()->getRunningScene()->getChildren())
            if (auto* gift = dynamic_cast<LyBoostHeartShow*>(child)) return gift;
        return nullptr;
    }
    // A notice is recognised by its child named "toast", and all those on the running scene are
    // counted, so a test can tell one notice from two.
    static int noticesOnScene()
    {
        int n = 0;
        for (Node* child : fenmo2d::Director::getInstance()->getRunningScene()->getChildren())
            if (auto* layer = dynamic_cast<RIdezLayer*>(child); layer && layer->getByName("toast")) ++n;
        return n;
    }
    // Counted from the recorded sounds, so it goes on rising until played is cleared.
    int clicks() const { return timesPlayed(IG_LevelNormal::kClickSound); }
};

TEST_F(MapButton, TheStateTimelineOfALevel)
{
    struct Case
    {
        int level;
        int maxLevel;
        bool power;
        bool opened;
        const char* timeline;
    };
    // Levels 8, 12, 14 and 16 show their gift piece until the highest level is above them,
    // whatever the power switch or the opened flag says. Other levels below the highest show
    // "pass". A flower needs the power system and a level from 11 up. The opened flag belongs to
    // the highest level alone: 11 of 11 opened shows "now", but 1630 with 1629 as the highest is
    // still a closed flower.
    const Case cases[] = {
        {8, 8, true, false, "boostout"},
        {8, 5, false, false, "boostout"},
        {8, 9, true, false, "pass"},
        {12, 12, true, false, "boostin_1"},
        {12, 11, true, false, "boostin_1"},
        {12, 13, true, false, "pass"},
        {14, 14, true, true, "boostin_2"},
        {16, 16, false, false, "boostin_3"},
        {16, 17, true, false, "pass"},
        {5, 9, true, false, "pass"},
        {9, 9, true, false, "now"},
        {10, 10, true, false, "now"},
        {11, 11, true, false, "unlock_flower"},
        {11, 11, true, true, "now"},
        {11, 11, false, false, "now"},
        {9, 5, true, false, "unlock"},
        {10, 5, true, false, "unlock"},
        {11, 5, true, false, "unlock_flower"},
        {11, 5, false, false, "unlock"},
        {1630, 1629, true, true, "unlock_flower"},
        {4, 3, true, false, "unlock"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IG_LevelNormal::stateTimeline(c.level, c.level, c.maxLevel, c.power, c.opened), c.timeline)
            << "level " << c.level << ", highest " << c.maxLevel;
}

TEST_F(MapButton, InitLevelPlaysTheStateAndShowsTheStarsOfAPassedLevel)
{
    setPlayer(9);
    setStars(8, 2);
    setStars(5, 3);
    // One button goes through all the cases, so anything left from the level before would show.
    // Level 5 lights three stars and level 9 must put them out; level 8 comes back at the end to
    // show that its two stars return.
    IG_LevelNormal* button = IG_LevelNormal::Layer();
    ASSERT_NE(button, nullptr);
    scene->addChild(button);
    struct Case
    {
        int level;
        const char* timeline;
        bool stars[3];
    };
    const Case cases[] = {
        {8, "pass", {true, true, false}},         {5, "pass", {true, true, true}},
        {9, "now", {false, false, false}},        {7, "pass", {false, false, false}},
        {12, "boostin_1", {false, false, false}}, {8, "pass", {true, true, false}},
    };
    for (const Case& c : cases) {
        button->initLevel(c.level);
        step(0.f);
        EXPECT_EQ(button->getLevel(), c.level);
        EXPECT_EQ(running(button), c.timeline) << c.level;
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(button->getSprite("sp_star" + std::to_string(i + 1))->isVisible(), c.stars[i])
                << c.level << " star " << i + 1;
    }
    // With the highest level at 8 the gift piece is what level 8 shows.
    setPlayer(8);
    button->initLevel(8);
    EXPECT_EQ(running(button), "boostout");
    for (int i = 1; i <= 3; ++i)
        EXPECT_FALSE(button->getSprite("sp_star" + std::to_string(i))->isVisible());
    // updateLevel tests the gift rows on the level shown before and leaves the stars.
    button->getSprite("sp_star1")->setVisible(true);
    // The button showed level 8 with 8 as the highest, so the gift row for 8 still applies and
    // gives "boostout", although the level is 9 afterwards. The star was switched on by hand to
    // make it visible that updateLevel does not touch it.
    button->updateLevel(9);
    EXPECT_EQ(button->getLevel(), 9);
    EXPECT_EQ(running(button), "boostout");
    EXPECT_TRUE(button->getSprite("sp_star1")->isVisible());
}

TEST_F(MapButton, ALockedOrDisabledLevelRefusesTheTap)
{
    IG_LevelNormal* next = buttonOf(8, 8, 5, true);
    ASSERT_NE(next, nullptr);
    // Level 9 is above the highest level 8, so the tap is refused; the button of level 8 is
    // refused next because it is disabled. Neither tap may make the click sound.
    lyMap->getLevelButton(9)->onPlay();
    IG_LevelNormal* current = lyMap->getLevelButton(8);
    current->setBtnDisable(true);
    current->onPlay();
    // Longer than the 0.2 s after which a popup can follow an opening, so a delayed one would be
    // noticed too.
    step(0.5f);
    EXPECT_TRUE(popups.empty());
    EXPECT_EQ(clicks(), 0);
    current->setBtnDisable(false);
    current->onPlay();
    EXPECT_EQ(popups, std::vector<int>{8});
    EXPECT_EQ(clicks(), 1);
    EXPECT_EQ(game::_lvId, 8);
}

TEST_F(MapButton, TheFirstTapOnAFlowerFliesALifeAndOpensTheFlower)
{
    struct Case
    {
        int level;
        const char* opening;
        // Length of the opening timeline, which is twice as fast at level 25 as at level 11.
        float openSeconds;
    };
    for (const Case& c : {Case{11, "unlock_flower_open", 1.0f}, Case{25, "unlock_flower_open_quick", 0.5f}}) {
        IG_LevelNormal* button = buttonOf(c.level, c.level, 3, true);
        ASSERT_NE(button, nullptr);
        popups.clear();
        button->onPlay();
        // Disabling the button for the flight is what keeps the second tap below from sending
        // another life and paying twice.
        EXPECT_TRUE(button->getBtnDisable());
        EXPECT_EQ(flyingLives(), 1);
        button->onPlay(); // refused during the flight
        // The clock stands at 1.55 s, just before the landing, and the count is still 3. At 1.65 s
        // the life is spent, the opened flag is stored and the flower starts to open.
        step(0.9f + 0.65f);
        EXPECT_EQ(lives(), 3) << c.level;
        step(0.1f);
        EXPECT_EQ(lives(), 2) << c.level;
        EXPECT_TRUE(PlayerData::getInstance()->getMaxLevelOpened());
        EXPECT_EQ(running(button), c.opening) << c.level;
        step(c.openSeconds + 0.05f);
        EXPECT_EQ(running(button), "now") << c.level;
        EXPECT_TRUE(lyMap->getLevelLabel(c.level)->isVisible());
        EXPECT_FALSE(button->getBtnDisable());
        EXPECT_EQ(flyingLives(), 0);
        EXPECT_TRUE(popups.empty());
        step(0.25f);
        EXPECT_EQ(popups, std::vector<int>{c.level}) << c.level;
        // The tap that opened the flower made no click, and neither did the popup that followed by
        // itself; the click belongs to a tap that opens the popup directly.
        EXPECT_EQ(clicks(), 0);
        // Opened now: the next tap opens the popup at once, with the click.
        button->onPlay();
        EXPECT_EQ(popups, (std::vector<int>{c.level, c.level}));
        EXPECT_EQ(clicks(), 1);
        EXPECT_EQ(lives(), 2);
        map->removeFromParent();
        step(0.f);
        played.clear();
    }
}

TEST_F(MapButton, AFlowerWithoutLivesOpensThePowerSystem)
{
    MapLinks::fakes().powerPopup = nullptr;
    struct Case
    {
        int maxLevel;
        // Whether the "Before" page is shown along with the power layer: not at level 11, but at
        // 13 and 14.
        bool interstitial;
    };
    for (const Case& c : {Case{11, false}, Case{13, true}, Case{14, true}}) {
        IG_LevelNormal* button = buttonOf(c.maxLevel, c.maxLevel, 0, true);
        ASSERT_NE(button, nullptr);
        shownPages.clear();
        button->onPlay();
        const std::vector<LyPower*> layers = onScene<LyPower>();
        ASSERT_EQ(layers.size(), 1u) << c.maxLevel;
        EXPECT_TRUE(layers[0]->getCallbackFlag());
        EXPECT_EQ(shownPages,
                  c.interstitial ? std::vector<std::string>{"Before"} : std::vector<std::string>{})
            << c.maxLevel;
        // Not while the power system is on screen.
        button->onPlay();
        EXPECT_EQ(onScene<LyPower>().size(), 1u);
        EXPECT_TRUE(popups.empty());
        EXPECT_EQ(flyingLives(), 0);
        layers[0]->removeFromParent();
        map->removeFromParent();
        step(0.f);
    }
}

TEST_F(MapButton, AGiftFlowerSpendsItsLifeWithoutAFlight)
{
    IG_LevelNormal* button = buttonOf(14, 14, 2, true);
    ASSERT_NE(button, nullptr);
    // The gift piece hides the level number, which appears once the life is spent.
    EXPECT_FALSE(lyMap->getLevelLabel(14)->isVisible());
    button->onPlay();
    // No time has passed since the tap, so the payment and the change to "now" happen within
    // onPlay itself. Just the popup waits for its 0.2 s.
    EXPECT_EQ(lives(), 1);
    EXPECT_EQ(flyingLives(), 0);
    EXPECT_EQ(running(button), "now");
    EXPECT_TRUE(lyMap->getLevelLabel(14)->isVisible());
    EXPECT_TRUE(popups.empty());
    step(0.25f);
    EXPECT_EQ(popups, std::vector<int>{14});
}

TEST_F(MapButton, ALifeGoneDuringTheFlightOpensThePowerSystemInstead)
{
    IG_LevelNormal* button = buttonOf(11, 11, 1, true);
    ASSERT_NE(button, nullptr);
    button->onPlay();
    // The flight takes about 1.6 s, so the life disappears while it is still on its way; the next
    // step carries the clock to 1.7 s, past the landing.
    step(0.5f);
    PlayerData::getInstance()->setLife(0);
    step(1.2f);
    EXPECT_EQ(powerPopups, std::vector<bool>{true});
    EXPECT_EQ(lives(), 0);
    EXPECT_FALSE(button->getBtnDisable());
    // Nothing was paid, so the level must not be recorded as opened. The button is enabled again,
    // which lets the player tap the flower once more later.
    EXPECT_FALSE(PlayerData::getInstance()->getMaxLevelOpened());
    EXPECT_EQ(flyingLives(), 0);
    // Long enough for the 1 s opening and the 0.2 s delay, had they been started by mistake.
    step(1.5f);
    EXPECT_TRUE(popups.empty());
    // Still the closed flower.
    EXPECT_TRUE(button->getByName("bud")->isVisible());
    EXPECT_FALSE(button->getByName("faceNow")->isVisible());
}

TEST_F(MapButton, APlayableLevelOpensItsPopupAtOnce)
{
    struct Case
    {
        int level;
        int maxLevel;
        int lives;
        bool power;
    };
    // A passed level with no lives left under the power system; the current level with the power system off.
    for (const Case& c : {Case{5, 12, 0, true}, Case{11, 11, 3, false}}) {
        IG_LevelNormal* button = buttonOf(c.level, c.maxLevel, c.lives, c.power);
        ASSERT_NE(button, nullptr);
        popups.clear();
        played.clear();
        button->onPlay();
        EXPECT_EQ(popups, std::vector<int>{c.level}) << c.level;
        EXPECT_EQ(clicks(), 1);
        // Opening the popup costs nothing: the life count is the same as before the tap, even when
        // it is 0.
        EXPECT_EQ(lives(), c.lives);
        map->removeFromParent();
        step(0.f);
    }
    // A popup already open (tag 1031) keeps another from opening; the level is still chosen.
    IG_LevelNormal* button = buttonOf(5, 9, 5, true);
    ASSERT_NE(button, nullptr);
    popups.clear();
    Node* open = Node::create();
    // An empty node is enough here, because the tag alone marks a popup as open.
    scene->addChild(open, 0, kOnePopupTag);
    button->onPlay();
    EXPECT_TRUE(popups.empty());
    // The choice of level is written in both places before the open popup stops the rest, so the
    // two must agree.
    EXPECT_EQ(game::_lvId, 5);
    EXPECT_EQ(CtlLevelData::getInstance()->getLvId(), 5);
}

TEST_F(MapButton, NoLivesWithoutThePowerSystemOffersAHeartGift)
{
    struct Case
    {
        // Whether the network is reported as available when the gift is tapped; without it the tap
        // brings a notice and no life.
        bool network;
        int livesAfter;
        std::vector<int> popupsAfter;
    };
    for (const Case& c : {Case{false, 0, {}}, Case{true, 1, {7}}}) {
        // Level 7 is already passed, yet with the power system off it still needs a life. With the
        // system on, a passed level opens even at 0 lives.
        IG_LevelNormal* button = buttonOf(7, 9, 0, false);
        ASSERT_NE(button, nullptr);
        fakeNetwork(c.network);
        popups.clear();
        button->onPlay();
        // The tap is accepted and clicks, although the gift comes up in place of the level's
        // popup.
        EXPECT_EQ(clicks(), 1);
        LyBoostHeartShow* gift = heartGift();
        ASSERT_NE(gift, nullptr);
        EXPECT_TRUE(popups.empty());
        // The life is added at the tap itself, before the box has opened; the level's popup has to
        // wait until the gift has left.
        click(gift->getHeartGiftBox()->getOpenButton());
        EXPECT_EQ(lives(), c.livesAfter) << c.network;
        EXPECT_EQ(noticesOnScene(), c.network ? 0 : 1);
        if (c.network) {
            EXPECT_FALSE(gift->getGiftHand()->isVisible());
        }
        // The notice's 2 s, or the box's opening, the popup's leaving and the box's flight.
        step(2.6f);
        EXPECT_EQ(noticesOnScene(), 0);
        // The gift goes away in both cases, but just the one that gave a life leads on to level 7.
        EXPECT_EQ(heartGift(), nullptr) << c.network;
        EXPECT_EQ(popups, c.popupsAfter) << c.network;
        map->removeFromParent();
        step(0.f);
        played.clear();
    }
}

} // namespace
