// The level popup over the map: its goals (one to four cells, the row
// centred on the screen, the default picture for a goal without one), the
// egg and the gift box by the highest level reached, the pointing hand by
// the shown level, the free-booster list emptied on load, and its ways out
// (play through the loading overlay, close, Back) with the global that
// points at it cleared when it goes.
#include "CellGoal.h"
#include "CtlLevelData.h"
#include "map_popup_fixture.h"

namespace {

using fenmo2d::Node;
using fenmo2d::Vec2;
using map_popup_test::MapPopupTest;

class LevelPopup : public MapPopupTest
{
  protected:
    static CellGoal* cell(LyPopupLevel* popup, int i)
    {
        return dynamic_cast<CellGoal*>(popup->getByName("lyGoal" + std::to_string(i)));
    }
    static bool showsPicture(CellGoal* cell, const std::string& picture)
    {
        return cell->getSpGoal()->getSpriteFrame() ==
               fenmo2d::SpriteFrameCache::getInstance()->getSpriteFrameByName(picture);
    }
};

TEST_F(LevelPopup, ShowsOneToFourGoalsCentredOnTheScreen)
{
    struct Case
    {
        std::string goals;
        int n;
        float shiftInPitches; // nd_target's move right from its layout
    };
    const Case cases[] = {
        {"goal red 20", 1, 1.5f},
        {"goal red 20\ngoal paper 7", 2, 1.f},
        {"goal red 20\ngoal paper 7\ngoal lock 3", 3, 0.5f},
        {"goal red 20\ngoal paper 7\ngoal lock 3\ngoal bomb 12", 4, 0.f},
    };
    const std::vector<std::pair<std::string, std::string>> shown = {
        {"goal_nor_red.png", "20"}, {"goal_paper.png", "7"}, {"goal_lock.png", "3"}, {"goal_bomb.png", "12"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.n);
        LyPopupLevel* popup = openPopup(9, c.goals);
        ASSERT_NE(popup, nullptr);
        Node* row = popup->getByName("nd_target");
        const float pitch = (cell(popup, 4)->getPositionX() - cell(popup, 1)->getPositionX()) / 3.f;
        EXPECT_GT(pitch, 60.f);
        float sumX = 0.f;
        for (int i = 1; i <= 4; ++i) {
            CellGoal* goal = cell(popup, i);
            EXPECT_EQ(goal->isVisible(), i <= c.n) << i;
            if (i > c.n) continue;
            EXPECT_TRUE(showsPicture(goal, shown[i - 1].first)) << i;
            EXPECT_EQ(goal->getLbGoal()->getString(), shown[i - 1].second) << i;
            sumX += worldOf(goal).x;
        }
        // The shown cells stand centred on the screen (the popup is centred).
        EXPECT_NEAR(sumX / c.n, kDesignWidth / 2.f, 0.5f);
        EXPECT_NEAR(row->getPositionX(), c.shiftInPitches * pitch, 0.01f);
        leaveLevel();
        EXPECT_EQ(game::_lyPopupLevel, nullptr);
    }
}

TEST_F(LevelPopup, AGoalWithoutPictureOrCountShowsTheFirstKindsPictureAndOne)
{
    game::_lvId = 9;
    setLevelLines("moves 20\ngoal red 20");
    s_level_data level;
    level.lvId = 9;
    // Kind 200 has no picture; a count of 0 is not shown.
    level.winConditions = {{200, 6}, {2, 0}, {7, 5}};
    CtlLevelData::getInstance()->setLevel(level);
    LyPopupLevel* popup = LyPopupLevel::open(9);
    ASSERT_NE(popup, nullptr);
    step(0.f);
    for (int i : {1, 2}) {
        EXPECT_TRUE(cell(popup, i)->isVisible()) << i;
        EXPECT_TRUE(showsPicture(cell(popup, i), goalPicture(1))) << i;
        EXPECT_EQ(cell(popup, i)->getLbGoal()->getString(), "1") << i;
    }
    EXPECT_TRUE(showsPicture(cell(popup, 3), "goal_paper.png"));
    EXPECT_EQ(cell(popup, 3)->getLbGoal()->getString(), "5");
    EXPECT_FALSE(cell(popup, 4)->isVisible());
}

TEST_F(LevelPopup, TheEggAndTheBoxFollowTheHighestLevel)
{
    const int G = LyPopupLevel::giftLevel();
    ASSERT_EQ(G, 8);
    struct Case
    {
        int highest;
        const char* egg;
        const char* box;
        GIFTBOX_BOOST_TYPE type;
    };
    // In order: the first popup at the gift level hatches the egg, every later one waits.
    const Case cases[] = {{7, "1", "", GIFTBOX_BOOST_TYPE_NONE},
                          {8, "3", "waitopen", GIFTBOX_BOOST_TYPE_READY},
                          {8, "waitopen", "waitopen", GIFTBOX_BOOST_TYPE_READY},
                          {9, "waitopen", "waitopen", GIFTBOX_BOOST_TYPE_READY},
                          {240, "waitopen", "waitopen", GIFTBOX_BOOST_TYPE_READY}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.highest);
        const bool hatchedBefore = PlayerData::getInstance()->getLvEggShow(G);
        storeMaxLevel(c.highest);
        EXPECT_EQ(PlayerData::getInstance()->getLvEggShow(G), hatchedBefore);
        LyPopupLevel* popup = openPopup(5);
        ASSERT_NE(popup, nullptr);
        IG_BoostGiftEgg* egg = popup->getEgg();
        ASSERT_NE(egg, nullptr);
        IG_BoostGiftBox* box = egg->getGiftBox();
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(running(egg), c.egg);
        EXPECT_EQ(running(box), c.box);
        EXPECT_EQ(box->getGiftBoxType(), c.type);
        EXPECT_TRUE(shown(popup->getByName("nd_egg")));
        EXPECT_TRUE(shown(popup->getByName("nd_mormal")));
        // The egg counts as shown, in the store, from the first popup at the gift level on.
        restart();
        EXPECT_EQ(PlayerData::getInstance()->getLvEggShow(G), c.highest >= G);
        leaveLevel();
    }
}

TEST_F(LevelPopup, TheHandPointsAtTheGiftOnTheGiftLevelAndTenLevelsAfter)
{
    struct Case
    {
        int level;
        int highest;
        float delay;
        bool giftHand;
        bool in1;
    };
    const Case cases[] = {
        {8, 8, 2.0f, true, true},    {8, 9, 0.5f, true, true},     {9, 9, 0.5f, true, false},
        {18, 30, 0.5f, true, false}, {19, 30, 0.5f, false, false}, {7, 30, 0.5f, false, false},
        {1, 1, 0.5f, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.level) + " at highest " + std::to_string(c.highest));
        storeMaxLevel(c.highest);
        LyPopupLevel* popup = openPopup(c.level);
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(running(popup), c.in1 ? "in1" : "in");
        Node* giftHand = popup->getGiftHandHolder();
        Node* playHand = popup->getPlayHandHolder();
        step(c.delay - 0.05f);
        EXPECT_FALSE(shown(giftHand));
        step(0.1f);
        EXPECT_EQ(shown(giftHand), c.giftHand);
        EXPECT_FALSE(shown(playHand));
        // The placeholders gave their places to new hands.
        EXPECT_FALSE(popup->getByName("shouzhi_gift")->isVisible());
        EXPECT_EQ(popup->getPlayHand()->getParent(), playHand);
        if (c.giftHand) {
            EXPECT_EQ(running(dynamic_cast<RIdezLayer*>(giftHand->getChildren().back())), "Init in");
        }
        leaveLevel();
        EXPECT_EQ(game::_lyPopupLevel, nullptr);
    }
}

TEST_F(LevelPopup, LoadingEmptiesTheFreeBoostersAndPlayEntersTheShownLevel)
{
    game::_boostCandyFreeArray = {{3, 1, 3, 1.f, 2}};
    const int lives = PlayerData::getInstance()->getLife();
    LyPopupLevel* popup = openPopup(12);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(game::_lyPopupLevel, popup);
    EXPECT_EQ(popup->getTag(), LyPopupLevel::kPopupTag);
    EXPECT_TRUE(game::_boostCandyFreeArray.empty());
    EXPECT_EQ(timesPlayed(LyPopupLevel::kOpenSound), 1);
    EXPECT_EQ(popup->getLabel("lbLevel")->getString(), "12");

    // A second opener while the popup is shown changes nothing, not even the level play enters.
    EXPECT_EQ(LyPopupLevel::open(30), nullptr);
    EXPECT_EQ(game::_lvId, 12);

    step(0.6f);
    click(popup, "btnPlay");
    EXPECT_FALSE(shown(popup->getGiftHandHolder()));
    EXPECT_TRUE(gameLoaded.empty());
    step(popup->iAnimTime("out"));
    EXPECT_EQ(gameLoaded, std::vector<int>{12});
    EXPECT_EQ(loadParent, scene);
    // The play button stays disarmed: a second tap does nothing.
    click(popup, "btnPlay");
    step(0.5f);
    EXPECT_EQ(gameLoaded.size(), 1u);
    // The popup takes no life.
    EXPECT_EQ(PlayerData::getInstance()->getLife(), lives);
}

TEST_F(LevelPopup, CloseAndBackTakeThePopupAwayAndClearItsGlobal)
{
    for (const bool byBack : {false, true}) {
        SCOPED_TRACE(byBack ? "Back" : "close");
        LyPopupLevel* popup = openPopup(12);
        ASSERT_NE(popup, nullptr);
        step(0.5f);
        if (byBack) {
            pressBack();
            // A second Back while it leaves changes nothing.
            pressBack();
        } else {
            click(popup, "btnX");
        }
        EXPECT_EQ(running(popup), "out");
        step(0.4f);
        EXPECT_EQ(scene->getChildByTag(LyPopupLevel::kPopupTag), nullptr);
        EXPECT_EQ(game::_lyPopupLevel, nullptr);
        EXPECT_TRUE(gameLoaded.empty());
        // Another popup may open now.
        ASSERT_NE(openPopup(13), nullptr);
        leaveLevel();
    }
}

TEST_F(LevelPopup, AFileWithoutItsMembersIsLoggedAndStillOpensAndCloses)
{
    // A popup built without its file: every member is missing.
    LyPopupLevel* popup = LyPopupLevel::create();
    ASSERT_NE(popup, nullptr);
    popup->onNodeLoaded(popup, nullptr);
    // One line for each of the 18 members the popup binds.
    EXPECT_EQ(assertionLines(), 18);
    scene->addChild(popup);
    step(3.f);
    pressBack();
    step(0.1f);
    // No "out" timeline: the popup goes at once.
    for (Node* child : scene->getChildren())
        EXPECT_EQ(dynamic_cast<LyPopupLevel*>(child), nullptr);
}

} // namespace
