// The ginger: its picture by colour, the climb of every ginger at a turn end
// (over holes, past undroppable pieces, stopped by a locked ginger), the
// winning cell and the win that loses the level, the births by chance up to
// the maximum, and the pieces a birth takes off the board.
#include "2d/ActionInterval.h"
#include "CtlCandyGinger.h"
#include "CtlCandyPiggy.h"
#include "CtlGameLose.h"
#include "CtlMoveLimit.h"
#include "CtlSpawnRate.h"
#include "GameCandyGinger.h"
#include "GameCandyNormal.h"
#include "GameCandyPiggy.h"
#include "LevelLinks.h"
#include "turn_fixture.h"

namespace {

using turn_test::grid;
using turn_test::TurnBoard;

class Ginger : public TurnBoard
{
  protected:
    CtlCandyGinger* gingers() const { return CtlCandyGinger::getInstance(); }
    // The name of the timeline the ginger's picture runs.
    static std::string running(GameCandyGinger* g)
    {
        return TurnBoard::running(g ? g->getGinger() : nullptr);
    }
};

TEST_F(Ginger, ColourChoosesThePictureAndColourlessOnesShowThePlainGinger)
{
    struct Case
    {
        CANDY_COLOR colour;
        const char* file;
    } cases[] = {{CANDY_COLOR_RED, "Candy_Init_13_1.scenova"},
                 {CANDY_COLOR_ORANGE, "Candy_Init_13_6.scenova"},
                 {CANDY_COLOR_NONE, "Candy_Init_13_0.scenova"},
                 {CANDY_COLOR_METAL, "Candy_Init_13_0.scenova"},
                 {CANDY_COLOR_PENDING, "Candy_Init_13_0.scenova"}};
    ASSERT_NE(play(grid({})), nullptr);
    int x = 0;
    for (const Case& c : cases) {
        EXPECT_STREQ(GameCandyGinger::sceneFileFor(c.colour), c.file) << c.colour;
        auto* g =
            dynamic_cast<GameCandyGinger*>(board->createCandy(cell(x++, 5), CANDY_TYPE_GINGER, c.colour, 0));
        ASSERT_NE(g, nullptr);
        EXPECT_NE(g->getGinger(), nullptr) << c.colour;
        EXPECT_EQ(g->getColor(), c.colour) << "a ginger keeps its colour";
        EXPECT_EQ(running(g), "huxi");
    }
    EXPECT_FALSE(contains("could not be read"));
    EXPECT_EQ(gingers()->getGingers().size(), 5u);
}

TEST_F(Ginger, EachGingerClimbsOneTileCellAndThePieceAboveComesDown)
{
    ASSERT_NE(
        play(grid(
            {{1, 6, "Gr"}, {1, 5, "Nb"}, {2, 6, "Gy"}, {2, 5, "."}, {5, 8, "Gb"}, {5, 7, "Gg"}, {5, 6, "K1"}},
            "Np")),
        nullptr);
    auto* red = at<GameCandyGinger>(1, 6);
    GameCandy* blue = at<GameCandy>(1, 5);
    auto* lower = at<GameCandyGinger>(5, 8);
    auto* upper = at<GameCandyGinger>(5, 7);
    EXPECT_TRUE(gingers()->startCandyGinger());
    EXPECT_EQ(board->getCandy(cell(1, 5)), red);
    EXPECT_EQ(board->getCandy(cell(1, 6)), blue);
    EXPECT_EQ(red->getLogicPos(), cell(1, 5));
    EXPECT_EQ(blue->getLogicPos(), cell(1, 6));
    // The ginger stands in its new cell at once and plays its climb; the piece it passed slides down.
    EXPECT_EQ(red->getPosition(), board->getGridPosition(cell(1, 5)));
    EXPECT_EQ(running(red), "run");
    EXPECT_NE(blue->getPosition(), board->getGridPosition(cell(1, 6)));
    // An empty cell above: no climb.
    EXPECT_EQ(at<GameCandyGinger>(2, 6)->getLogicPos(), cell(2, 6));
    // The upper ginger, under a blocker, stays; the lower one changes places with it (a ginger can drop).
    EXPECT_EQ(board->getCandy(cell(5, 7)), lower);
    EXPECT_EQ(board->getCandy(cell(5, 8)), upper);
    EXPECT_EQ(upper->getLogicPos(), cell(5, 8));
    EXPECT_EQ(timesPlayed(CtlCandyGinger::kJumpSound), 2);
    step(CtlCandyGinger::kSlideTime + 0.05f);
    EXPECT_EQ(blue->getPosition(), board->getGridPosition(cell(1, 6)));
    EXPECT_EQ(upper->getPosition(), board->getGridPosition(cell(5, 8)));
    step(0.5f);
    EXPECT_EQ(running(red), "huxi") << "the breath comes back after the climb";
}

TEST_F(Ginger, AGingerJumpsOverHolesButNotOverUndroppablePieces)
{
    board_test::Grid tiles = board_test::filled("o");
    tiles[5] = "o . o o o o o o o";
    tiles[4] = "o . o o o o o o o";
    ASSERT_NE(play(grid({{1, 6, "Gr"},
                         {1, 5, "."},
                         {1, 4, "."},
                         {1, 3, "Nb"},
                         {4, 6, "Gy"},
                         {4, 5, "K1"},
                         {8, 0, "Go"}},
                        "Np"),
                   "", tiles),
              nullptr);
    auto* overHoles = at<GameCandyGinger>(1, 6);
    EXPECT_TRUE(gingers()->moveToNext(overHoles));
    EXPECT_EQ(overHoles->getLogicPos(), cell(1, 3));
    EXPECT_EQ(at<GameCandy>(1, 6)->getColor(), CANDY_COLOR_BLUE);
    EXPECT_FALSE(gingers()->moveToNext(at<GameCandyGinger>(4, 6))) << "a blocker never drops";
    EXPECT_EQ(at<GameCandyGinger>(4, 6)->getLogicPos(), cell(4, 6));
    EXPECT_FALSE(gingers()->moveToNext(at<GameCandyGinger>(8, 0))) << "nothing is above the top row";
}

TEST_F(Ginger, ALockedGingerHoldsItselfAndTheGingersAfterItButTheBirthsGoOn)
{
    board_test::Grid tiles = board_test::filled("o");
    tiles[6] = "o o oL o o o o o o";
    tiles[9] = "o o o o o o o o oG";
    ASSERT_NE(
        play(grid({{0, 6, "Gr"}, {2, 6, "Gy"}, {4, 6, "Gb"}}, "Ng"), "ginger max 4 chance 100\n", tiles),
        nullptr);
    ASSERT_EQ(gingers()->getGingers().size(), 3u);
    ASSERT_TRUE(at<GameCandyGinger>(2, 6)->isLock());
    EXPECT_TRUE(gingers()->startCandyGinger());
    EXPECT_NE(at<GameCandyGinger>(0, 5), nullptr) << "registered before the locked one: it climbs";
    EXPECT_NE(at<GameCandyGinger>(2, 6), nullptr);
    EXPECT_NE(at<GameCandyGinger>(4, 6), nullptr) << "registered after the locked one: it waits";
    // The piece displaced before the stop still slides.
    GameCandy* displaced = board->getCandy(cell(0, 6));
    step(CtlCandyGinger::kSlideTime + 0.05f);
    EXPECT_EQ(displaced->getPosition(), board->getGridPosition(cell(0, 6)));
    // And the birth cell got its ginger.
    EXPECT_NE(at<GameCandyGinger>(8, 9), nullptr);
    EXPECT_EQ(gingers()->getGingers().size(), 4u);
}

TEST_F(Ginger, TheWinningCellIsTheTopTileCellOfItsColumn)
{
    board_test::Grid tiles = board_test::filled("o");
    tiles[0] = "o . . o o o o o o";
    tiles[1] = "o . o o o o o o o";
    ASSERT_NE(play(grid({}), "", tiles), nullptr);
    struct Case
    {
        int x, y;
        bool wins;
    } cases[] = {{0, 0, true}, {0, 1, false}, {1, 2, true}, {1, 1, false},
                 {2, 1, true}, {2, 0, false}, {8, 0, true}, {8, 9, false}};
    for (const Case& c : cases)
        EXPECT_EQ(gingers()->findWinPos(cell(c.x, c.y)), c.wins) << c.x << "," << c.y;
}

TEST_F(Ginger, AGingerOnItsWinningCellEndsTheClimbsAndLosesTheLevel)
{
    board_test::Grid tiles = board_test::filled("o");
    tiles[9] = "oG o o o o o o o o";
    ASSERT_NE(play(grid({{3, 1, "Gr"}, {6, 5, "Gy"}}, "Nb"), "ginger max 5 chance 100\n", tiles), nullptr);
    // The first ginger reaches the top in this step: one more player turn before the win is seen.
    EXPECT_TRUE(gingers()->startCandyGinger());
    EXPECT_FALSE(gingers()->getGingerWin());
    ASSERT_NE(at<GameCandyGinger>(3, 0), nullptr);
    const size_t born = gingers()->getGingers().size();
    EXPECT_EQ(born, 3u);
    played.clear();
    // Now nothing moves and nothing is born, though the other ginger could climb.
    EXPECT_FALSE(gingers()->startCandyGinger());
    EXPECT_TRUE(gingers()->getGingerWin());
    EXPECT_TRUE(LevelLinks::gingerWin()) << "the lose check's question";
    EXPECT_NE(at<GameCandyGinger>(6, 4), nullptr);
    EXPECT_EQ(at<GameCandyGinger>(6, 3), nullptr);
    EXPECT_EQ(gingers()->getGingers().size(), born);
    EXPECT_EQ(timesPlayed(CtlCandyGinger::kJumpSound), 0);
    EXPECT_TRUE(contains("姜饼人胜利了"));
    // The loss is the lose check's, when the turn finishes: the ginger's sound, then the loss's.
    EXPECT_FALSE(CtlGameLose::getInstance()->isLost());
    CtlMoveLimit::getInstance()->init();
    EXPECT_TRUE(CtlGameLose::getInstance()->checkGameLose());
    EXPECT_EQ(CtlGameLose::getInstance()->getLastCode(), CtlGameLose::kCodeGinger);
    const std::vector<std::string> sounds = {"sound_ginger_win.mp3", "sound_game_lose.mp3"};
    EXPECT_EQ(played, sounds);
    // The win stays for the level; the next level starts without it, and unlost.
    leaveBoard();
    ASSERT_NE(play(grid({{3, 5, "Gr"}}, "Nb")), nullptr);
    EXPECT_FALSE(gingers()->getGingerWin());
    EXPECT_FALSE(LevelLinks::gingerWin());
    EXPECT_FALSE(CtlGameLose::getInstance()->isLost());
}

TEST_F(Ginger, BirthsByChanceUpToTheMaximumOneGingerPerBirthCell)
{
    board_test::Grid tiles = board_test::filled("o");
    tiles[9] = "oG oG oG oG o o o o o";
    ASSERT_NE(play(grid({}, "Nr"), "ginger max 3 chance 100\n", tiles), nullptr);
    CtlSpawnRate* spawn = CtlSpawnRate::getInstance();
    const int reds = spawn->getNorColorNum(CANDY_COLOR_RED);
    // No ginger on the board yet: this step only gives birth.
    EXPECT_FALSE(gingers()->startCandyGinger());
    EXPECT_EQ(gingers()->getGingers().size(), 3u);
    for (int x = 0; x < 3; ++x) {
        auto* g = at<GameCandyGinger>(x, 9);
        ASSERT_NE(g, nullptr) << x;
        EXPECT_EQ(g->getColor(), CANDY_COLOR_RED) << "the colour of the candy it took the place of";
        EXPECT_EQ(g->getGingerBornPt(), cell(x, 9));
    }
    EXPECT_EQ(at<GameCandyGinger>(3, 9), nullptr) << "the maximum is reached";
    EXPECT_EQ(timesPlayed(CtlCandyGinger::kBornSound), 3);
    // The candies went without a crush: out of the colour count, no effect.
    EXPECT_EQ(spawn->getNorColorNum(CANDY_COLOR_RED), reds - 3);
    EXPECT_TRUE(effects().empty());

    // The gingers climb away; their cells feed nobody new while they live.
    EXPECT_TRUE(gingers()->startCandyGinger());
    EXPECT_TRUE(gingers()->startCandyGinger());
    EXPECT_EQ(gingers()->getGingers().size(), 3u);
    EXPECT_EQ(at<GameCandyGinger>(0, 9), nullptr);
    // One dies: its birth cell (not the fourth, free one: the maximum) feeds the next ginger.
    GameCandyGinger* first = at<GameCandyGinger>(1, 7);
    ASSERT_NE(first, nullptr);
    first->beat(false, false);
    EXPECT_EQ(timesPlayed(GameCandyGinger::kDieSound), 1);
    EXPECT_EQ(gingers()->getGingers().size(), 2u);
    EXPECT_EQ(effects().size(), 1u) << "its death effect";
    gingers()->startCandyGinger();
    EXPECT_NE(at<GameCandyGinger>(1, 9), nullptr);
    EXPECT_EQ(at<GameCandyGinger>(3, 9), nullptr);
    EXPECT_EQ(gingers()->getGingers().size(), 3u);
}

TEST_F(Ginger, NoChanceNoBirthAndNoDroppablePieceNoBirth)
{
    board_test::Grid tiles = board_test::filled("o");
    tiles[9] = "oG oG o o o o o o o";
    ASSERT_NE(play(grid({{1, 9, "K2"}}, "Ny"), "ginger max 3 chance 0\n", tiles), nullptr);
    for (int i = 0; i < 20; ++i)
        gingers()->startCandyGinger();
    EXPECT_TRUE(gingers()->getGingers().empty());
    leaveBoard();
    ASSERT_NE(play(grid({{1, 9, "K2"}}, "Ny"), "ginger max 3 chance 100\n", tiles), nullptr);
    gingers()->startCandyGinger();
    EXPECT_NE(at<GameCandyGinger>(0, 9), nullptr);
    EXPECT_EQ(at<GameCandyGinger>(1, 9), nullptr) << "a blocker never drops: no birth there";
}

TEST_F(Ginger, ABirthTakesAnyDroppablePieceOffEveryListItWasIn)
{
    board_test::Grid tiles = board_test::filled("o");
    tiles[9] = "oG oG o o o o o o o";
    tiles[4] = "o o o o o o o o oG";
    // A swapping piggy on one birth cell, a blocker on another, a ginger born on the third.
    ASSERT_NE(
        play(grid({{0, 9, "P17"}, {1, 9, "K2"}, {8, 4, "Gg"}}, "Nb"), "ginger max 3 chance 100\n", tiles),
        nullptr);
    auto* climber = at<GameCandyGinger>(8, 4);
    ASSERT_EQ(CtlCandyPiggy::getInstance()->getPiggies().size(), 1u);
    gingers()->createGinger();
    // The piggy's cell holds a colourless ginger (the plain picture); the piggy left its controller.
    auto* plain = at<GameCandyGinger>(0, 9);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->getColor(), CANDY_COLOR_NONE);
    EXPECT_NE(plain->getGinger(), nullptr);
    EXPECT_TRUE(CtlCandyPiggy::getInstance()->getPiggies().empty());
    EXPECT_EQ(at<GameCandyGinger>(8, 4), climber) << "a birth cell feeds one living ginger";
    EXPECT_EQ(gingers()->getGingers().size(), 2u);

    // Moved onto a birth cell it was not born on, a ginger is replaced by a new one of its colour.
    board->removeCandyWithoutCrush(board->getCandy(cell(1, 9)));
    board->setCandy(cell(8, 4), nullptr);
    board->setCandy(cell(1, 9), climber);
    climber->updateLogicPos(cell(1, 9));
    climber = nullptr;
    gingers()->createGinger();
    auto* reborn = at<GameCandyGinger>(1, 9);
    ASSERT_NE(reborn, nullptr);
    EXPECT_EQ(reborn->getColor(), CANDY_COLOR_GREEN);
    EXPECT_EQ(reborn->getGingerBornPt(), cell(1, 9));
    // Two gingers stand on the board, and the list holds exactly those two.
    ASSERT_EQ(gingers()->getGingers().size(), 2u);
    for (GameCandyGinger* g : gingers()->getGingers())
        EXPECT_EQ(board->getCandy(g->getLogicPos()), g);
    // A step walks the list without touching a freed piece (the sanitizer would tell).
    gingers()->startCandyGinger();
}

} // namespace
