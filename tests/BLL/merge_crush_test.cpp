// The crush pass: what a tapped group of each size leaves, how tapped
// specials combine, the pieces a crush touches beside it, collection on exit
// cells, the delayed release of waiting pieces, the pass score, and the
// refusals (a falling piece, waiting pieces), the booster pass and gifts.
#include <string>
#include <vector>

#include "CtlGameLoop.h"
#include "GameCandyFilbert.h"
#include "GameTile.h"
#include "LevelLayerHooks.h"
#include "TurnTestEnv.h"

namespace {

using fenmo2d::Vec2;
using namespace turn_test;

// Row 5 left to right, then row 6 from the right: the first n cells of a snake.
std::vector<Vec2> snake(int n)
{
    // The cells form one connected path, so candies of one colour put on them make a single group.
    // For n = 10 that is all of row 5 and then (8,6), which touches (8,5). For n = 0 the list is
    // empty, and it ends at 18 cells at most.
    std::vector<Vec2> cells;
    for (int x = 0; x < 9 && static_cast<int>(cells.size()) < n; ++x)
        cells.emplace_back(static_cast<float>(x), 5.f);
    for (int x = 8; x >= 0 && static_cast<int>(cells.size()) < n; --x)
        cells.emplace_back(static_cast<float>(x), 6.f);
    return cells;
}

class MergeCrush : public TurnTest
{
  protected:
    CtlCandyMerge* merge = CtlCandyMerge::getInstance();

    // A full board without spawn cells: the checkerboard with these tokens put in.
    bool startWith(const std::vector<std::pair<Vec2, std::string>>& tokens, const Grid& tiles = filled("o"),
                   int level = 1)
    {
        // The checkerboard keeps equal colours apart, so the groups in a test come from its
        // tokens. A token replaces the piece of its cell, and a later one for the same cell wins.
        Grid pieces = checker();
        for (const auto& [at, token] : tokens)
            put(pieces, static_cast<int>(at.x), static_cast<int>(at.y), token);
        return start(source(tiles, pieces, "", level));
    }
};

TEST_F(MergeCrush, AGroupLeavesTheSpecialOfItsSize)
{
    struct Case
    {
        int n;
        CANDY_TYPE left;
        CANDY_COLOR colour;
    };
    // The sizes stand at the edges of the ranges: up to 4 leaves nothing, 5 a horizontal stripe, 6
    // a vertical one, 7 to 9 a bomb, and from 10 a colour bomb, which alone keeps the group's
    // colour.
    const Case cases[] = {
        {2, CANDY_TYPE_NONE, CANDY_COLOR_NONE},    {4, CANDY_TYPE_NONE, CANDY_COLOR_NONE},
        {5, CANDY_TYPE_HOR, CANDY_COLOR_NONE},     {6, CANDY_TYPE_VER, CANDY_COLOR_NONE},
        {7, CANDY_TYPE_BOMB, CANDY_COLOR_NONE},    {9, CANDY_TYPE_BOMB, CANDY_COLOR_NONE},
        {10, CANDY_TYPE_RAINBOW, CANDY_COLOR_RED}, {12, CANDY_TYPE_RAINBOW, CANDY_COLOR_RED},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.n);
        std::vector<std::pair<Vec2, std::string>> tokens;
        for (const Vec2& at : snake(c.n))
            tokens.emplace_back(at, "Nr");
        ASSERT_TRUE(startWith(tokens));
        // The tap is on the first cell of the snake, and the special is expected on the tapped
        // cell, wherever the rest of the group lies.
        tapAt(0, 5);
        EXPECT_EQ(merge->getGroupSize(), c.n);
        EXPECT_EQ(*merge->getMergeResult(), c.left);
        GameCandy* made = at(0, 5);
        if (c.left == CANDY_TYPE_NONE) {
            EXPECT_EQ(made, nullptr);
        } else {
            ASSERT_NE(made, nullptr);
            EXPECT_EQ(made->getType(), c.left);
            EXPECT_EQ(made->getColor(), c.colour);
            EXPECT_FALSE(made->isVisible()) << "shown only after its delay";
            EXPECT_TRUE(board->isScheduled(CtlCandyMerge::kMergeVisibleKey));
        }
        // The tapped cell is left out because it may hold the new special. The others have to be
        // empty right after the tap, before anything drops into them.
        for (const Vec2& cellHit : snake(c.n))
            if (cellHit != cell(0, 5)) { EXPECT_EQ(board->getCandy(cellHit), nullptr); }
        // The level starts with 20 moves, and a tap costs one whatever the size of the group.
        EXPECT_EQ(CtlMoveLimit::getInstance()->getMoveLimit(), 19);
        EXPECT_EQ(mergeEnds, std::vector<bool>{true});
        // Lets the drops and delays of this board run out before the next round loads another.
        ASSERT_TRUE(settle());
    }
}

TEST_F(MergeCrush, ALoneCandyShakesAndIsNotHit)
{
    ASSERT_TRUE(startWith({}));
    GameCandy* lone = at(4, 4);
    tapAt(4, 4);
    // The pointer is compared, so the same candy has to be there, not merely some candy on that
    // cell.
    EXPECT_EQ(at(4, 4), lone);
    EXPECT_EQ(merge->getGroupSize(), 1);
    EXPECT_TRUE(merge->getHitList().empty());
    EXPECT_EQ(timesPlayed(GameCandyNormal::kShakeSound), 1);
    EXPECT_EQ(CtlMoveLimit::getInstance()->getMoveLimit(), 20);
}

TEST_F(MergeCrush, TappedSpecialsCombineByTheirTwoHighestKinds)
{
    struct Case
    {
        const char* name;
        std::vector<std::string> row; // from (0,9) to the right; the tap is on (0,9)
        EFX_TYPE effect;
        CANDY_COLOR colour;
        bool holdsTaps;
        int skill;
    };
    // The order in the row does not matter: bomb and stripe give the same effect as stripe and
    // bomb. With H, B and Rp the two highest kinds are the colour bomb and the bomb, so the stripe
    // adds nothing and the result equals that of "colour bomb and bomb". For two colour bombs the
    // tapped one gives the colour, here red. Only a pair of stripes leaves taps free.
    const Case cases[] = {
        {"two stripes", {"H", "V"}, EFX_TYPE_SMALL_CROSS, CANDY_COLOR_NONE, false, 10},
        {"two horizontal stripes", {"H", "H"}, EFX_TYPE_SMALL_CROSS, CANDY_COLOR_NONE, false, 10},
        {"bomb and stripe", {"B", "H"}, EFX_TYPE_BIG_CROSS, CANDY_COLOR_NONE, true, 13},
        {"stripe and bomb", {"V", "B"}, EFX_TYPE_BIG_CROSS, CANDY_COLOR_NONE, true, 13},
        {"two bombs", {"B", "B"}, EFX_TYPE_BIG_BOMB, CANDY_COLOR_NONE, true, 14},
        {"colour bomb and stripe", {"Ry", "H"}, EFX_TYPE_RAINBOW_HV, CANDY_COLOR_YELLOW, true, 18},
        {"stripe beside a colour bomb", {"H", "Ry"}, EFX_TYPE_RAINBOW_HV, CANDY_COLOR_YELLOW, true, 18},
        {"colour bomb and bomb", {"Rg", "B"}, EFX_TYPE_RAINBOW_BOMB, CANDY_COLOR_GREEN, true, 19},
        {"two colour bombs", {"Rr", "Ry"}, EFX_TYPE_KILL_ALL, CANDY_COLOR_RED, true, 22},
        {"three specials", {"H", "B", "Rp"}, EFX_TYPE_RAINBOW_BOMB, CANDY_COLOR_PURPLE, true, 19},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::pair<Vec2, std::string>> tokens;
        for (size_t i = 0; i < c.row.size(); ++i)
            tokens.emplace_back(cell(static_cast<int>(i), 9), c.row[i]);
        ASSERT_TRUE(startWith(tokens));
        // The score is read after the board has loaded, so the difference below belongs to this
        // tap alone.
        const int skill = CtlGameScore::getInstance()->getSkillScore();
        clear();
        tapAt(0, 9);
        EXPECT_EQ(merge->getGroupSize(), static_cast<int>(c.row.size()));
        EXPECT_EQ(merge->getCombination().effect, c.effect);
        EXPECT_EQ(merge->getCombination().colour, c.colour);
        EXPECT_EQ(merge->getCombination().secondPos, cell(0, 9));
        // One effect runs, the combination's own: the used-up specials start none.
        EXPECT_EQ(EfxCandyDie::getEfxCounter(), 1);
        // The counter alone would not show where the effect runs, so the effect layer is searched
        // too. It has to hold exactly one, placed on the tapped cell.
        std::vector<EfxCandyDie*> running;
        for (fenmo2d::Node* child : LevelLayerHooks::current()->getLyEfx()->getChildren())
            if (auto* effect = dynamic_cast<EfxCandyDie*>(child)) running.push_back(effect);
        ASSERT_EQ(running.size(), 1u);
        EXPECT_EQ(running[0]->getPosition(), board->getGridPosition(cell(0, 9)));
        EXPECT_TRUE(mergeEnds.empty()) << "the pass waits for its effect";
        EXPECT_EQ(CtlGameScore::getInstance()->getSkillScore() - skill, c.skill);
        EXPECT_EQ(merge->isKillAll(), c.effect == EFX_TYPE_KILL_ALL);
        // The hold is checked twice: the log shows that this tap switched it on, and the flag
        // shows that it is still on while the effect runs.
        EXPECT_EQ(contains("---------- setHasWaitForDead true"), c.holdsTaps);
        EXPECT_EQ(CtlGameLoop::getInstance()->getHasWaitForDead(), c.holdsTaps);
        for (size_t i = 0; i < c.row.size(); ++i)
            EXPECT_EQ(at(static_cast<int>(i), 9), nullptr);
        ASSERT_TRUE(settle());
        // The effect's end lets go of the hold and of the whole-board flag.
        EXPECT_FALSE(CtlGameLoop::getInstance()->getHasWaitForDead());
        EXPECT_FALSE(merge->isKillAll());
        // The first pass to end is the one that waited for the effect, and it has to report true.
        // Later passes may follow it, so only the front is compared.
        EXPECT_EQ(mergeEnds.front(), true);
        ASSERT_TRUE(settle());
    }
}

TEST_F(MergeCrush, LoneSpecialsAreSetOffUnlessLocked)
{
    // All three taps share one board, so the score and the moves are read anew before each tap,
    // and the board settles after it.
    Grid tiles = filled("o");
    put(tiles, 4, 4, "oL");
    ASSERT_TRUE(startWith({{cell(0, 9), "B"}, {cell(4, 4), "H"}, {cell(8, 9), "Rr"}}, tiles));
    struct Case
    {
        int x, y;
        bool setOff;
        int skill;
    };
    // The locked stripe is the refused case: it stays, scores nothing, starts no effect and costs
    // no move. The bomb gives 3 skill points and the colour bomb 5.
    const Case cases[] = {{0, 9, true, 3}, {4, 4, false, 0}, {8, 9, true, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        const int skill = CtlGameScore::getInstance()->getSkillScore();
        const int moves = CtlMoveLimit::getInstance()->getMoveLimit();
        tapAt(c.x, c.y);
        EXPECT_EQ(at(c.x, c.y) == nullptr, c.setOff);
        EXPECT_EQ(CtlGameScore::getInstance()->getSkillScore() - skill, c.skill);
        EXPECT_EQ(moves - CtlMoveLimit::getInstance()->getMoveLimit(), c.setOff ? 1 : 0);
        EXPECT_EQ(EfxCandyDie::getEfxCounter(), c.setOff ? 1 : 0);
        ASSERT_TRUE(settle());
        EXPECT_FALSE(CtlGameLoop::getInstance()->getHasWaitForDead()) << "a colour bomb's hold ends with it";
    }
}

TEST_F(MergeCrush, ACrushTouchesThePiecesBesideItThatReactToIt)
{
    struct Case
    {
        const char* tapped; // at (1,9), beside a red candy at (0,9)
        const char* beside; // at (2,9)
        bool touched;
    };
    // A red pair taps (0,9) and (1,9); a lone red colour bomb at (1,9) hits its own cell.
    const Case cases[] = {
        {"Nr", "D", true},    {"Nr", "Dr", true},   {"Nr", "Db", false},   {"Nr", "K2", true},
        {"Nr", "Kr2", true},  {"Nr", "Kb2", false}, {"Nr", "A", true},     {"Nr", "Ar", true},
        {"Nr", "Ab", false},  {"Nr", "T", true},    {"Rr", "Cr5", true},   {"Rr", "Cb5", false},
        {"Rr", "t9r", true},  {"Rr", "t9b", false}, {"Nr", "t8b", true},   {"Nr", "t20", true},
        {"Nr", "t22b", true}, {"Nr", "Ib", true},   {"Nr", "t26:2", true}, {"Nr", "E", true},
        {"Nr", "M", true},    {"Nr", "U", true},    {"Nr", "Y", true},     {"Nr", "W1", true},
        {"Nr", "W2", false},  {"Nr", "G", false},   {"Nr", "P1", false},   {"Nr", "F1", false},
        {"Nr", "Q1", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.tapped) + " beside " + c.beside);
        ASSERT_TRUE(startWith({{cell(0, 9), "Nr"}, {cell(1, 9), c.tapped}, {cell(2, 9), c.beside}}));
        ASSERT_NE(at(2, 9), nullptr);
        // The sounds add up over the rounds, so the count before the tap is the base.
        const int sounds = timesPlayed("sound_normalDie.mp3");
        tapAt(1, 9);
        // This asks whether the crush reached the cell, not whether the piece is gone, as a
        // touched piece need not leave at once.
        EXPECT_EQ(merge->posInKillMap(cell(2, 9)), c.touched);
        // A small plain group without a touch sounds its crush.
        const bool plainPair = std::string(c.tapped) == "Nr";
        // One sound is due only for a red pair that touches nothing: "Nr" beside "G" gives 1, "Nr"
        // beside "D" gives 0, and "Rr" beside "Cb5" gives 0 although nothing was touched.
        EXPECT_EQ(timesPlayed("sound_normalDie.mp3") - sounds, plainPair && !c.touched ? 1 : 0);
        ASSERT_TRUE(settle());
    }
}

TEST_F(MergeCrush, PiecesOfTheGroupsColourJoinItInsteadOfBeingTouched)
{
    // The ice at (3,9) borders the clock at (2,9) but neither of the two candies, so it can be
    // touched only because the clock is part of the group.
    ASSERT_TRUE(startWith({{cell(0, 9), "Nr"}, {cell(1, 9), "Nr"}, {cell(2, 9), "Cr5"}, {cell(3, 9), "Ir"}}));
    tapAt(0, 9);
    EXPECT_EQ(merge->getGroupSize(), 3) << "the red clock groups; the ice does not";
    EXPECT_TRUE(merge->posInKillMap(cell(3, 9))) << "the ice is touched";
}

TEST_F(MergeCrush, ALockedHitCellTouchesNothing)
{
    Grid tiles = filled("o");
    // The lock is on (1,9), the only cell of the pair that borders (2,9). The other one, (0,9), is
    // too far away to touch it.
    put(tiles, 1, 9, "oL");
    ASSERT_TRUE(startWith({{cell(0, 9), "Nr"}, {cell(1, 9), "Nr"}, {cell(2, 9), "D"}}, tiles));
    tapAt(0, 9);
    EXPECT_EQ(merge->getGroupSize(), 2) << "a locked candy joins its group";
    EXPECT_FALSE(merge->posInKillMap(cell(2, 9)));
}

TEST_F(MergeCrush, CollectablesLeaveFromExitCellsInPassesWithoutATap)
{
    // One collectable stands on an open exit, one on a locked exit and one on a plain cell, so a
    // single start covers all three.
    Grid tiles = filled("o");
    put(tiles, 2, 9, "oX");
    put(tiles, 6, 9, "oXL");
    ASSERT_TRUE(startWith({{cell(2, 9), "F1"}, {cell(6, 9), "F2"}, {cell(4, 9), "F1"}}, tiles));
    // The pass after the first drop took the one on the open exit; its column fell after it.
    EXPECT_EQ(dynamic_cast<GameCandyFilbert*>(at(2, 9)), nullptr);
    // The cast above also gives null for an empty cell. This line adds that another piece has
    // taken the place.
    EXPECT_NE(at(2, 9), nullptr);
    EXPECT_NE(dynamic_cast<GameCandyFilbert*>(at(6, 9)), nullptr) << "a locked exit keeps it";
    EXPECT_NE(dynamic_cast<GameCandyFilbert*>(at(4, 9)), nullptr) << "not an exit";
    // The position (-1,-1) stands for a pass without a tap. It returns false when it finds nothing
    // to do.
    EXPECT_FALSE(merge->startCandyMerge(Vec2(-1.f, -1.f))) << "nothing more to collect";
    EXPECT_EQ(CtlMoveLimit::getInstance()->getMoveLimit(), 20);
}

TEST_F(MergeCrush, WaitingPiecesAreSetOffAFewPerPass)
{
    struct Case
    {
        int level;
        std::vector<int> leftAfterEachPass;
    };
    // Five pieces wait. In level 1 a pass sets off up to three, so 5 becomes 2 and then 0. From
    // the slow level's row it is one per pass: 4, 3, 2, 1, 0.
    const Case cases[] = {{1, {2, 0}}, {CtlCandyMerge::kSlowReleaseLevel, {4, 3, 2, 1, 0}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        ASSERT_TRUE(startWith({}, filled("o"), c.level));
        // Every second column, so no two waiting pieces are neighbours and each has to be released
        // on its own account.
        for (int x = 0; x < 9; x += 2)
            at(x, 0)->setWaitForDead();
        // A tap is refused while pieces wait.
        tapAt(4, 4);
        EXPECT_TRUE(contains("---------- return isWaitForDead"));
        EXPECT_EQ(CtlMoveLimit::getInstance()->getMoveLimit(), 20);
        for (int left : c.leftAfterEachPass) {
            EXPECT_TRUE(merge->startCandyMerge(Vec2(-1.f, -1.f)));
            int waiting = 0;
            // A released piece has left its cell, so the null check comes before the call. Each
            // piece still waiting adds 1.
            for (int x = 0; x < 9; ++x)
                waiting += at(x, 0) && at(x, 0)->isWaitForDead();
            EXPECT_EQ(waiting, left);
        }
        // Released first in row-major order.
        EXPECT_EQ(at(0, 0), nullptr);
        ASSERT_TRUE(settle());
    }
}

TEST_F(MergeCrush, APassScoresItsPiecesAndDoublesWithoutAPopUp)
{
    struct Case
    {
        const char* name;
        int groupSize; // 0: two waiting candies set off without a tap
        int points;
    };
    // The points fit n * (30n + 20): 2 * 80 = 160, 5 * 170 = 850 and 10 * 320 = 3200. Two candies
    // released without a tap get twice the 160 of a tapped pair, which makes 320.
    const Case cases[] = {{"group of 2", 2, 160},
                          {"group of 5", 5, 850},
                          {"group of 10", 10, 3200},
                          {"two released without a tap", 0, 320}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::pair<Vec2, std::string>> tokens;
        // For size 0 the snake is empty and the board stays the plain checkerboard.
        for (const Vec2& at : snake(c.groupSize))
            tokens.emplace_back(at, "Nr");
        ASSERT_TRUE(startWith(tokens));
        const int score = CtlGameScore::getInstance()->getScore();
        if (c.groupSize > 0) {
            tapAt(0, 5);
        } else {
            // The two are not neighbours, and a level 1 pass has room for both, so their points
            // come from one pass.
            at(0, 0)->setWaitForDead();
            at(2, 0)->setWaitForDead();
            merge->startCandyMerge(Vec2(-1.f, -1.f));
        }
        EXPECT_EQ(CtlGameScore::getInstance()->getScore() - score, c.points);
        ASSERT_TRUE(settle());
    }
}

TEST_F(MergeCrush, ATapOnAFallingPieceRunsAPassWithoutATap)
{
    ASSERT_TRUE(startWith({{cell(0, 9), "Nr"}, {cell(1, 9), "Nr"}}));
    // The flag is set by hand on a candy at rest. Without it the tap would crush the pair and take
    // a move.
    at(0, 9)->setDropStatus(true);
    const int moves = CtlMoveLimit::getInstance()->getMoveLimit();
    // Forgets the passes of the start, so the single false below belongs to this tap.
    mergeEnds.clear();
    tapAt(0, 9);
    EXPECT_TRUE(contains("---------- return getDropStatus"));
    EXPECT_NE(at(0, 9), nullptr);
    EXPECT_EQ(CtlMoveLimit::getInstance()->getMoveLimit(), moves);
    EXPECT_EQ(mergeEnds, std::vector<bool>{false});
    // The candy was not crushed and is still on the board, so the flag is taken back.
    at(0, 9)->setDropStatus(false);
}

TEST_F(MergeCrush, ABoosterHitsItsCellsPiecesAndTilesAlike)
{
    Grid tiles = filled("o");
    // The tile at (4,0) carries two layers of paper and the "." token leaves no piece on it, so a
    // hit there can show only on the tile: 2 becomes 1.
    put(tiles, 4, 0, "oP2");
    std::vector<std::pair<Vec2, std::string>> tokens{{cell(4, 0), "."}};
    ASSERT_TRUE(startWith(tokens, tiles));
    // The list names (0,9) twice and holds one cell outside the board, which is logged and does
    // not stop the other cells from being hit.
    std::vector<Vec2> cells{cell(0, 9), cell(1, 9), cell(4, 0), cell(0, 9), cell(-1, 3)};
    GameCandy* first = at(0, 9);
    // The crush takes this candy off the board, and the test still reads its death kind
    // afterwards, so it holds a reference of its own until then.
    first->retain();
    CtlGameLoop::getInstance()->startWithBoostKill(cells);
    EXPECT_EQ(at(0, 9), nullptr);
    EXPECT_EQ(at(1, 9), nullptr);
    EXPECT_EQ(first->getDeadLowEfx(), 1) << "nine cells or fewer: the light death";
    first->release();
    EXPECT_EQ(board->getTile(cell(4, 0))->getPaperNum(), 1) << "an empty cell's tile is hit";
    EXPECT_TRUE(contains("booster cell off the board"));
    // A booster leaves no special behind, and the next check shows that it costs no move.
    EXPECT_EQ(*merge->getMergeResult(), 0);
    EXPECT_EQ(CtlMoveLimit::getInstance()->getMoveLimit(), 20);
    ASSERT_TRUE(settle());
}

TEST_F(MergeCrush, GiftsGroupOnlyWithGiftsOfTheirData)
{
    struct Case
    {
        const char* second;
        int group;
        int result;
    };
    // "Qr2" differs from the tapped gift in its number and "Qb1" in its letter. Either difference
    // is enough to leave the tapped gift alone, with a group of 1 and result 0.
    const Case cases[] = {{"Qr1", 2, CANDY_TYPE_GIFT}, {"Qr2", 1, 0}, {"Qb1", 1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.second);
        ASSERT_TRUE(startWith({{cell(0, 9), "Qr1"}, {cell(1, 9), c.second}}));
        tapAt(0, 9);
        EXPECT_EQ(merge->getGroupSize(), c.group);
        EXPECT_EQ(*merge->getMergeResult(), c.result);
        // A pair of gifts leaves the tapped cell empty although the result names a type, unlike
        // the stripes and bombs, which appear on that cell.
        EXPECT_EQ(at(0, 9) == nullptr, c.group == 2);
        ASSERT_TRUE(settle());
    }
}

} // namespace
