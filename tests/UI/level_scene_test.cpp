// The level scene as the package builds it: every member bound, load
// completion and entry doing their steps (the moves or time display, the
// life rule, the panel, the overlays, the goal tip, the role figure, the drop
// delay), the goal panel centred for its goals, the goal tip's course, and
// a goal cell showing what it is given.
#include "CtlAudioMgr.h"
#include "CtlGameInput.h"
#include "IG_Boost.h"
#include "PlayerData.h"
#include "level_screen_fixture.h"

namespace {

using fenmo2d::Node;
using level_screen_test::LevelScreenTest;

class LevelScene : public LevelScreenTest
{
};

TEST_F(LevelScene, EveryMemberOfThePackagedFileIsBound)
{
    setLevelLines("moves 20\ngoal red 10");
    ASSERT_NE(enterLevelScene(), nullptr);
    EXPECT_EQ(assertionLines(), 0) << joined();
    EXPECT_EQ(lyGame->getTileMap(), game::_ctlTileMap);
    EXPECT_NE(lyGame->getLyEfx(), nullptr);
    EXPECT_NE(lyGame->getLyScore(), nullptr);
    EXPECT_NE(lyGame->getScoreLabel(), nullptr);
    EXPECT_NE(lyGame->getSpScoreProgress(), nullptr);
    EXPECT_NE(lyGame->getDropRoad(), nullptr);
    EXPECT_NE(lyGame->getBoostGiftBag(), nullptr);
    EXPECT_NE(lyGame->getForkBoostNode(), nullptr);
    EXPECT_NE(lyGame->getBoostInProgressNd(), nullptr);
    const auto cells = lyGame->getPassCondition();
    ASSERT_EQ(cells.size(), 4u);
    for (GoalCellView* cell : cells) {
        ASSERT_NE(cell, nullptr);
        EXPECT_NE(cell->getSpGoal(), nullptr);
        EXPECT_NE(cell->getLbGoal(), nullptr);
    }
}

TEST_F(LevelScene, LoadCompletionAndEntryStartTheLevel)
{
    struct Case
    {
        const char* what;
        std::string limit;
        bool powerSystem;
        bool timeShown;
        std::string shown; // what the shown panel's label reads
        int livesTaken;
    };
    const Case cases[] = {
        {"a move level with the power system", "moves 24", true, false, "24", 0},
        {"a move level without it", "moves 24", false, false, "24", 1},
        {"a time level", "time 90", true, true, "01:30", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        game::_powerSystemEnable = c.powerSystem;
        game::_goalFlyCnt = 7;
        game::_loseCountInLevel = 2;
        game::_boostClickDisable = true;
        CtlWinCondition::getInstance()->setIsBonusTimeDoing(true);
        PlayerData::getInstance()->addLife(5);
        const int lives = PlayerData::getInstance()->getLife();
        CtlAudioMgr::getInstance()->stopMusic();
        played.clear();
        setLevelLines(c.limit + "\ngoal red 10\ngoal blue 12");
        ASSERT_NE(enterLevelScene(), nullptr);

        EXPECT_EQ(label("lbLevel"), "2");
        EXPECT_EQ(lyGame->getByName("nd_time")->isVisible(), c.timeShown);
        EXPECT_EQ(lyGame->getByName("nd_move")->isVisible(), !c.timeShown);
        EXPECT_EQ(label(c.timeShown ? "lbTimeLimit" : "lbMoveLimit"), c.shown);
        EXPECT_EQ(lives - PlayerData::getInstance()->getLife(), c.livesTaken);
        EXPECT_EQ(lyGame->isScheduled(LyGame::kTimeKey), c.timeShown);
        EXPECT_EQ(timesPlayed(LyGame::kMusic), 1);
        EXPECT_EQ(game::_goalFlyCnt, 0);
        EXPECT_EQ(game::_loseCountInLevel, 0);
        EXPECT_FALSE(game::_boostClickDisable);
        EXPECT_FALSE(CtlWinCondition::getInstance()->getIsBonusTimeDoing());
        EXPECT_EQ(game::_lyGame, lyGame);
        EXPECT_EQ(LevelLayerHooks::current(), lyGame);
        EXPECT_EQ(game::_dropCnt, 1);
        EXPECT_FLOAT_EQ(game::_dropDelayTime, 0.09f);

        // The goals, the score and the moves were set up through the installed layer.
        EXPECT_EQ(CtlWinCondition::getInstance()->getConditionNumArray(), (std::vector<int>{10, 12}));
        EXPECT_EQ(label("LbGameScore"), "0");
        EXPECT_NE(CtlGameScore::getInstance()->getProgressBar(), nullptr);
        EXPECT_EQ(CtlMoveLimit::getInstance()->getMoveLimit(), c.timeShown ? 90 : 24);
        // The overlays cover the board exactly.
        for (const char* overlay : {"lyScore", "lyEfx"}) {
            Node* node = lyGame->getByName(overlay);
            EXPECT_EQ(node->getContentSize(), fenmo2d::Size(810.f, 900.f)) << overlay;
            EXPECT_FLOAT_EQ(node->getScale(), game::_tileMapScale) << overlay;
        }
        EXPECT_FALSE(lyGame->getBoostGiftBag()->isVisible());
        EXPECT_NE(goalTip(), nullptr);
        ASSERT_NE(lyGame->getRoleFigure(), nullptr);
        EXPECT_EQ(lyGame->getRoleFigure()->getParent(), lyGame->getByName("moveUiTableNd"));
        // More than 10 moves (or seconds) left: the role figure cheers at the start.
        EXPECT_EQ(running(lyGame->getRoleFigure()), "on");
        leaveLevel();
    }
}

TEST_F(LevelScene, TheClockFirstTicksASecondAfterEntry)
{
    setLevelLines("time 30\ngoal red 10");
    ASSERT_NE(enterLevelScene(), nullptr);
    step(0.98f);
    EXPECT_EQ(label("lbTimeLimit"), "00:30");
    step(0.04f);
    EXPECT_EQ(label("lbTimeLimit"), "00:29");
    EXPECT_EQ(CtlMoveLimit::getInstance()->getMoveLimit(), 29);
}

TEST_F(LevelScene, LevelsWithShownPortalsDropFaster)
{
    setLevelLines("moves 20\ngoal red 10\nportal 3,4 -> 6,4");
    ASSERT_NE(enterLevelScene(), nullptr);
    EXPECT_FLOAT_EQ(game::_dropDelayTime, 0.05f);
}

TEST_F(LevelScene, TheGoalPanelIsCentredForItsGoals)
{
    struct Case
    {
        std::string goals;
        float spacings; // how far nd_order moves right
    };
    const Case cases[] = {
        {"goal red 10", 1.5f},
        {"goal red 10\ngoal blue 5", 1.f},
        {"goal red 10\ngoal blue 5\ngoal paper 3", 0.5f},
        {"goal red 10\ngoal blue 5\ngoal paper 3\ngoal lock 2", 0.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.goals);
        setLevelLines("moves 20\n" + c.goals);
        // The panel as the file lays it out.
        DavGameLayer* unentered = DavGameLayer::Layer();
        ASSERT_NE(unentered, nullptr);
        auto* fresh = dynamic_cast<LyGame*>(unentered->getByName("lyGame"));
        const float fileX = fresh->getByName("nd_order")->getPositionX();
        const float spacing = (fresh->getByName("ptPassCondition4")->getPositionX() -
                               fresh->getByName("ptPassCondition1")->getPositionX()) /
                              3.f;
        ASSERT_GT(spacing, 0.f);

        ASSERT_NE(enterLevelScene(), nullptr);
        EXPECT_NEAR(lyGame->getByName("nd_order")->getPositionX() - fileX, c.spacings * spacing, 0.01f);
        const size_t used = CtlWinCondition::getInstance()->getConditionNumArray().size();
        const auto cells = lyGame->getPassCondition();
        for (size_t i = 0; i < cells.size(); ++i)
            EXPECT_EQ(cells[i]->getCellNode()->isVisible(), i < used) << i;
        leaveLevel();
    }
}

// The level tab reads "LEVEL", a space, then the level number, for every number of digits the game has,
// and the whole text stays inside the tab.
TEST_F(LevelScene, TheLevelLabelKeepsASpaceAfterLevelAndFitsItsTab)
{
    auto worldBox = [](Node* node) {
        return fenmo2d::RectApplyTransform(fenmo2d::Rect(fenmo2d::Vec2::ZERO, node->getContentSize()),
                                           node->getNodeToWorldTransform());
    };
    for (int level : {1, 9, 10, 99, 100, 1630}) {
        SCOPED_TRACE(level);
        game::_lvId = level;
        setLevelLines("moves 20\ngoal red 10");
        ASSERT_NE(enterLevelScene(), nullptr);
        EXPECT_EQ(label("lbLevel"), std::to_string(level));
        EXPECT_EQ(label("lbLevelCaption"), "LEVEL");
        const fenmo2d::Rect caption = worldBox(lyGame->getLabel("lbLevelCaption"));
        const fenmo2d::Rect number = worldBox(lyGame->getLabel("lbLevel"));
        const fenmo2d::Rect tab = worldBox(lyGame->getByName("spLevelTab"));
        // A space of the caption's font at its size: about a quarter of its line height.
        const float gap = number.getMinX() - caption.getMaxX();
        EXPECT_GE(gap, caption.size.height * 0.2f);
        EXPECT_LE(gap, caption.size.height * 0.5f);
        // Inside the tab, clear of its rounded ends by a few points.
        EXPECT_GE(caption.getMinX(), tab.getMinX() + 6.f);
        EXPECT_LE(number.getMaxX(), tab.getMaxX() - 6.f);
        EXPECT_NEAR(number.getMidY(), tab.getMidY(), tab.size.height * 0.2f);
        leaveLevel();
    }
}

// The booster flights under "boostoutAnimNd".
int flights(LyGame* layer)
{
    Node* holder = layer->getByName("boostoutAnimNd");
    return holder ? static_cast<int>(holder->getChildrenCount()) : -1;
}

TEST_F(LevelScene, TheGoalTipShowsTheGoalsThenLeaves)
{
    game::_boostCandyFreeArray = {{BOOST_KIND_2_FORK, 1, 1, 1.f, 2}};
    setLevelLines("moves 20\ngoal paper 18\ngoal green 25");
    ASSERT_NE(enterLevelScene(), nullptr);
    LyGameTip* tip = goalTip();
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(running(tip), "in");
    // Board input waits for the card.
    EXPECT_EQ(CtlGameInput::getInstance()->getReasons(),
              std::vector<std::string>{CtlGameInput::kBoostSelect});
    const float spacing =
        (tip->getByName("lyGoal4")->getPositionX() - tip->getByName("lyGoal1")->getPositionX()) / 3.f;
    for (int i = 0; i < LyGameTip::kCells; ++i)
        EXPECT_EQ(tip->getGoalCell(i)->isVisible(), i < 2) << i;
    EXPECT_EQ(tip->getGoalCell(0)->getLbGoal()->getString(), "18");
    EXPECT_EQ(tip->getGoalCell(1)->getLbGoal()->getString(), "25");
    auto* frames = fenmo2d::SpriteFrameCache::getInstance();
    EXPECT_EQ(tip->getGoalCell(0)->getSpGoal()->getSpriteFrame(),
              frames->getSpriteFrameByName("goal_paper.png"));
    EXPECT_EQ(tip->getGoalCell(1)->getSpGoal()->getSpriteFrame(),
              frames->getSpriteFrameByName("goal_nor_green.png"));
    // Two goals: the row moved right by one spacing from where the file put it.
    LyGameTip* unentered = LyGameTip::Layer();
    ASSERT_NE(unentered, nullptr);
    EXPECT_NEAR(tip->getByName("nd_order")->getPositionX() - unentered->getByName("nd_order")->getPositionX(),
                spacing, 0.01f);

    const float length = tip->iAnimTime(LyGameTip::kTimeline);
    ASSERT_GT(length, 0.f);
    step(length - 0.05f);
    EXPECT_NE(goalTip(), nullptr);
    EXPECT_EQ(flights(lyGame), 0);
    step(0.1f);
    EXPECT_EQ(goalTip(), nullptr);
    EXPECT_TRUE(CtlGameInput::getInstance()->canInput());
    // Level 2 has no tutorial: the brought-in booster flies now.
    EXPECT_EQ(flights(lyGame), 1);
}

TEST_F(LevelScene, ALevelWithATutorialFliesNoBoosterAfterTheTip)
{
    game::_lvId = 1;
    game::_boostCandyFreeArray = {{BOOST_KIND_2_FORK, 1, 1, 1.f, 2}};
    setLevelLines("moves 20\ngoal red 10");
    ASSERT_NE(enterLevelScene(), nullptr);
    step(goalTip()->iAnimTime(LyGameTip::kTimeline) + 0.1f);
    EXPECT_EQ(goalTip(), nullptr);
    EXPECT_EQ(flights(lyGame), 0);
}

} // namespace

namespace {

TEST_F(LevelScene, AGoalCellShowsItsPictureAndItsCountAsGiven)
{
    CellGoal* cell = CellGoal::Layer();
    ASSERT_NE(cell, nullptr);
    ASSERT_NE(cell->getSpGoal(), nullptr);
    ASSERT_NE(cell->getLbGoal(), nullptr);
    struct Case
    {
        const char* picture;
        int count;
        const char* shown;
    };
    const Case cases[] = {
        {"goal_paper.png", 0, "0"}, {"goal_nor_red.png", 12, "12"}, {"goal_lock.png", -3, "-3"}};
    for (const Case& c : cases) {
        cell->initLevelGoalInfo(c.picture, c.count);
        EXPECT_EQ(cell->getLbGoal()->getString(), c.shown) << c.picture;
        EXPECT_EQ(cell->getSpGoal()->getSpriteFrame(),
                  fenmo2d::SpriteFrameCache::getInstance()->getSpriteFrameByName(c.picture))
            << c.picture;
    }
    // An unknown picture keeps the last one (logged); the count still changes.
    cell->initLevelGoalInfo("goal_no_such.png", 4);
    EXPECT_EQ(cell->getSpGoal()->getSpriteFrame(),
              fenmo2d::SpriteFrameCache::getInstance()->getSpriteFrameByName("goal_lock.png"));
    EXPECT_EQ(cell->getLbGoal()->getString(), "4");
    EXPECT_TRUE(contains("goal_no_such.png"));
}

} // namespace
