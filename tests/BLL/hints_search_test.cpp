// The search for tappable groups on small boards: which pieces join (colours,
// specials, locks, gifts, ice, falling pieces), the order of the groups, the
// look each group gives its candies, whether a tap exists, and the line test
// with its pick of a piece that makes no three in a row.
#include <set>

#include "BoardTestEnv.h"
#include "CtlCandyIdel.h"
#include "CtlWinCondition.h"
#include "GameCandy.h"
#include "LevelLinks.h"
#include "game.h"

namespace {

using board_test::BoardTest;
using board_test::filled;
using board_test::Grid;
using fenmo2d::Vec2;

using CellSet = std::set<std::pair<int, int>>;

// A grid whose first rows are given and the rest empty.
Grid rows(std::initializer_list<std::string> first, const std::string& rest = ".")
{
    Grid g = filled(rest);
    size_t y = 0;
    for (const std::string& row : first)
        g[y++] = row;
    return g;
}

// A red ice piece that a crush can reach: it joins its colour's group but does not spread it.
class CrushableIce : public GameCandy
{
  public:
    CrushableIce()
    {
        CandyBehaviour b = CandyBehaviour::kStillColoured;
        b.canCrush = true;
        setBehaviour(b);
    }
    int getMyBeatScore() override { return 0; }
    int getRealNum() override { return 1; }
    void beatSelf(bool) override {}
};

class HintsSearch : public BoardTest
{
  protected:
    CtlCandyIdel* idel() const { return CtlCandyIdel::getInstance(); }

    // Enters a board with the pieces over the tiles (all cells by default).
    void enter(const Grid& pieces, const Grid& tiles = filled("o"))
    {
        ASSERT_NE(enterLevel(tiles, pieces), nullptr);
    }

    std::set<CellSet> groupSets() const
    {
        std::set<CellSet> found;
        for (const auto& group : idel()->getGroups()) {
            CellSet cells;
            for (const Vec2& c : group)
                cells.insert({static_cast<int>(c.x), static_cast<int>(c.y)});
            EXPECT_EQ(cells.size(), group.size()) << "a cell twice in one group";
            found.insert(cells);
        }
        return found;
    }
};

TEST_F(HintsSearch, GroupsJoinByColourAndSpecialsOnlyWithSpecials)
{
    struct Case
    {
        const char* name;
        Grid pieces;
        Grid tiles;
        std::set<CellSet> groups;
    };
    const Case cases[] = {
        {"a pair beside a single", rows({"Nr Nr Ny . . . . . ."}), filled("o"), {{{0, 0}, {1, 0}}, {{2, 0}}}},
        {"a bend over two rows",
         rows({"Nr Nr . . . . . . .", "Nb Nr Nr . . . . . ."}),
         filled("o"),
         {{{0, 0}, {1, 0}, {1, 1}, {2, 1}}, {{0, 1}}}},
        {"diagonals do not join",
         rows({"Nr . . . . . . . .", ". Nr . . . . . . ."}),
         filled("o"),
         {{{0, 0}}, {{1, 1}}}},
        {"a lone special among singles",
         rows({"Nr H Ny . . . . . ."}),
         filled("o"),
         {{{0, 0}}, {{1, 0}}, {{2, 0}}}},
        {"specials of any colours chain into one group",
         rows({"Hb Vy Br Rg Nb . . . ."}),
         filled("o"),
         {{{0, 0}, {1, 0}, {2, 0}, {3, 0}}, {{4, 0}}}},
        {"a special beside normal candies of its colour",
         rows({"Nr Hr Nr Nr . . . . ."}),
         filled("o"),
         {{{0, 0}}, {{1, 0}}, {{2, 0}, {3, 0}}}},
        {"a locked special stays alone, a locked candy still joins",
         rows({"Hr Vb Nr Nr . . . . ."}),
         rows({"o oL o oL o o o o o"}, "o"),
         {{{0, 0}}, {{1, 0}}, {{2, 0}, {3, 0}}}},
        {"gifts join only gifts of their data",
         rows({"Qr1 Qr1 Qr2 . . . . . ."}),
         filled("o"),
         {{{0, 0}, {1, 0}}, {{2, 0}}}},
        {"blockers split a row and join nothing",
         rows({"Nr K3 Nr . . . . . .", "Nr K3 . . . . . . ."}),
         filled("o"),
         {{{0, 0}, {0, 1}}, {{2, 0}}}},
        {"an empty board", filled("."), filled("o"), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        enter(c.pieces, c.tiles);
        idel()->checkHaveEffectiveCandyExchangeOrder(false, false);
        EXPECT_EQ(groupSets(), c.groups);
    }
}

TEST_F(HintsSearch, CrushableIceBelongsToAGroupButDoesNotSpreadIt)
{
    enter(rows({"Nr . Nr . . . . . .", ". . Nr . . . . . ."}));
    auto* ice = new CrushableIce();
    ASSERT_TRUE(ice->init());
    ice->autorelease();
    ice->candyInit(cell(1, 0), CANDY_TYPE_ICE, CANDY_COLOR_RED, 1, CANDY_FAKE_NONE);
    board->getLyCandy()->addChild(ice);
    board->setCandy(cell(1, 0), ice);
    idel()->checkHaveEffectiveCandyExchangeOrder(false, false);
    // From the left candy the fill reaches the ice and stops there; the right candies make their own group.
    EXPECT_EQ(groupSets(), (std::set<CellSet>{{{0, 0}, {1, 0}}, {{2, 0}, {2, 1}}}));
    EXPECT_TRUE(idel()->candyInArray(ice));
}

TEST_F(HintsSearch, PiecesInTheirFirstDropStepAreLeftOutOnlyWhenAsked)
{
    enter(rows({"Nr Nr Nr . . . . . ."}));
    board->getCandy(cell(1, 0))->setDropStep1Status(true);
    idel()->checkHaveEffectiveCandyExchangeOrder(true, false);
    // The falling middle candy is refused as a neighbour; as a seed it still fills its own group.
    EXPECT_EQ(groupSets(), (std::set<CellSet>{{{0, 0}}, {{1, 0}, {2, 0}}}));
    idel()->checkHaveEffectiveCandyExchangeOrder(false, false);
    EXPECT_EQ(groupSets(), (std::set<CellSet>{{{0, 0}, {1, 0}, {2, 0}}}));
    // Without the start-up's switch the flag has no effect either.
    game::_inputForbiddenDisable = false;
    idel()->setCandyTipFlag(false);
    idel()->checkHaveEffectiveCandyExchangeOrder(true, false);
    EXPECT_EQ(groupSets(), (std::set<CellSet>{{{0, 0}, {1, 0}, {2, 0}}}));
    game::_inputForbiddenDisable = true;
}

TEST_F(HintsSearch, AValidSearchIsReusedOnlyWithoutTheStartUpSwitch)
{
    enter(rows({"Nr Nr . . . . . . ."}));
    board->getCandy(cell(1, 0))->setColor(CANDY_COLOR_BLUE);
    game::_inputForbiddenDisable = false;
    idel()->checkHaveEffectiveCandyExchangeOrder(false, false);
    EXPECT_EQ(idel()->getGroups().front().size(), 2u) << "the board's entry search is still valid";
    idel()->setCandyTipFlag(false);
    idel()->checkHaveEffectiveCandyExchangeOrder(false, false);
    EXPECT_EQ(idel()->getGroups().front().size(), 1u);
    EXPECT_TRUE(idel()->getCandyTipFlag());
    game::_inputForbiddenDisable = true;
    board->getCandy(cell(1, 0))->setColor(CANDY_COLOR_RED);
    idel()->checkHaveEffectiveCandyExchangeOrder(false, false);
    EXPECT_EQ(idel()->getGroups().front().size(), 2u) << "with the switch on the search always runs";
}

TEST_F(HintsSearch, GroupsComeLargestFirstAndEveryPieceInOneGroup)
{
    // Scan order meets groups of 1, 3, 2 and 4.
    enter(rows({"Ny Nr Nr Nr Nb Nb Ng Ng .", ". . . . . . Ng Ng ."}));
    idel()->checkHaveEffectiveCandyExchangeOrder(false, false);
    std::vector<size_t> sizes;
    for (const auto& group : idel()->getGroups())
        sizes.push_back(group.size());
    EXPECT_EQ(sizes, (std::vector<size_t>{4, 3, 2, 1}));
    EXPECT_EQ(groupSets(),
              (std::set<CellSet>{
                  {{6, 0}, {7, 0}, {6, 1}, {7, 1}}, {{1, 0}, {2, 0}, {3, 0}}, {{4, 0}, {5, 0}}, {{0, 0}}}));
    // A full board of many groups: sizes never grow down the list, and every cell is in exactly one.
    Grid full;
    for (int y = 0; y < 10; ++y) {
        std::string row;
        for (int x = 0; x < 9; ++x)
            row += std::string(x ? " " : "") + "N" + "rybgpo"[(x * x + 3 * y + (x ^ y)) % 4 + (y % 3)];
        full.push_back(row);
    }
    enter(full);
    idel()->checkHaveEffectiveCandyExchangeOrder(false, false);
    size_t cells = 0, last = 90;
    CellSet all;
    for (const auto& group : idel()->getGroups()) {
        EXPECT_LE(group.size(), last);
        last = group.size();
        cells += group.size();
        for (const Vec2& c : group)
            all.insert({static_cast<int>(c.x), static_cast<int>(c.y)});
    }
    EXPECT_EQ(cells, 90u);
    EXPECT_EQ(all.size(), 90u);
}

TEST_F(HintsSearch, EveryCandyShowsTheSpecialItsGroupWouldLeave)
{
    // Group size: the look (candy data) of the special a crush of that size leaves.
    const std::pair<int, int> cases[] = {{1, 1}, {2, 1}, {4, 1},  {5, 2}, {6, 3},
                                         {7, 5}, {9, 5}, {10, 6}, {12, 6}};
    for (const auto& [size, look] : cases) {
        SCOPED_TRACE(size);
        // `size` greens filling rows 0 and 1 from the left, blue candies after them.
        Grid pieces = filled(".");
        std::string row[2];
        for (int i = 0; i < 18; ++i)
            row[i / 9] += std::string(i % 9 ? " " : "") + (i < size ? "Ng" : i % 2 ? "Nb" : "Ny");
        pieces[0] = row[0];
        pieces[1] = row[1];
        enter(pieces);
        for (int i = 0; i < size; ++i)
            EXPECT_EQ(board->getCandy(cell(i % 9, i / 9))->getData(), look) << i;
        EXPECT_EQ(CtlCandyIdel::swapType(size), look);
    }
    // A group that shrinks goes back to the plain look; a candy still in its first drop step keeps its look.
    board->getCandy(cell(0, 1))->setColor(CANDY_COLOR_RED);
    board->getCandy(cell(1, 1))->setColor(CANDY_COLOR_RED);
    board->getCandy(cell(2, 1))->setColor(CANDY_COLOR_RED);
    board->getCandy(cell(0, 0))->setDropStep1Status(true);
    idel()->checkHaveEffectiveCandyExchangeOrder(false, true);
    EXPECT_EQ(board->getCandy(cell(1, 0))->getData(), 5) << "nine greens left";
    EXPECT_EQ(board->getCandy(cell(0, 0))->getData(), 6) << "falling: unchanged";
    EXPECT_EQ(board->getCandy(cell(0, 1))->getData(), 1) << "three reds";
}

TEST_F(HintsSearch, SpecialsInAGroupConnectAloneTheyShowTheirInitLookAndAWonLevelKeepsThem)
{
    // Per case: the columns of row 0 whose special plays its connect (C) or init (I) look, '-' none.
    struct Case
    {
        const char* name;
        const char* row;
        const char* looks;
        bool noConnect = false;
        bool won = false;
    };
    const Case cases[] = {
        {"two stripes side by side", "Hr Vb Nr . . . . . .", "CC-"},
        {"a bomb and a colour bomb with a stripe", "Br Rg Hy Ny . . . . .", "CCC-"},
        {"a lone special", "Hr Ny Bb . . . . . .", "I-I"},
        {"while a colour bomb runs the pair shows its init look", "Hr Vb Nr . . . . . .", "II-", true},
        {"a won level keeps every look", "Hr Vb Bb Ny . . . . .", "----", false, true},
    };
    const bool savedNoConnect = game::_candyNoConnectStatus;
    std::string seen;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LevelLinks::resetFakes();
        enter(rows({c.row}));
        seen.assign(std::string(c.looks).size(), '-');
        if (c.won) CtlWinCondition::getInstance()->setGameWin();
        LevelLinks::fakes().specialLook = [&seen](GameCandy* special, bool connect) {
            const auto x = static_cast<size_t>(special->getLogicPos().x);
            ASSERT_LT(x, seen.size());
            EXPECT_EQ(seen[x], '-') << "one look per search";
            seen[x] = connect ? 'C' : 'I';
        };
        game::_candyNoConnectStatus = c.noConnect;
        idel()->setCandyTipFlag(false);
        idel()->checkHaveEffectiveCandyExchangeOrder(false, true);
        EXPECT_EQ(seen, c.looks);
        // Without restyling, no look.
        seen.assign(seen.size(), '-');
        idel()->setCandyTipFlag(false);
        idel()->checkHaveEffectiveCandyExchangeOrder(false, false);
        EXPECT_EQ(seen, std::string(seen.size(), '-'));
    }
    game::_candyNoConnectStatus = savedNoConnect;
    LevelLinks::resetFakes();
}

TEST_F(HintsSearch, ATapExistsWithAPairOrALoneSpecial)
{
    struct Case
    {
        const char* name;
        const char* row;
        bool tap;
        int frontX;       // the lone special's cell, shown first by the hint (-1: not asked)
        int lockedX = -1; // a lock over this cell of the row
    };
    const Case cases[] = {
        {"singles only", "Nr Ny Nb Nr . . . . .", false, -1},
        {"a pair", "Nr Ny Ny Nb . . . . .", true, -1},
        {"a lone stripe last", "Nr Ny Nb H . . . . .", true, 3},
        {"a lone colour bomb", "Rb Ny . . . . . . .", true, 0},
        // A crush does not set off a locked special alone.
        {"a lone special under a lock", "Nr Ny Nb H . . . . .", false, -1, 3},
        {"a locked and a free special", "H Ny Nb V . . . . .", true, 3, 0},
        {"blockers only", "K1 K2 F1 . . . . . .", false, -1},
        {"no pieces", ". . . . . . . . .", false, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Grid tiles = filled("o");
        if (c.lockedX >= 0) tiles[0].replace(2 * c.lockedX, 1, "oL");
        enter(rows({c.row}), tiles);
        EXPECT_EQ(idel()->checkHaveEffectiveCandyExchange(), c.tap);
        if (c.frontX < 0) continue;
        ASSERT_FALSE(idel()->getGroups().empty());
        EXPECT_EQ(idel()->getGroups().front().front(), cell(c.frontX, 0));
    }
}

TEST_F(HintsSearch, TheLineTestFindsTwoEqualPiecesInEachDirection)
{
    // Around the cell (4, 4): the two cells each direction looks at.
    struct Case
    {
        MERGE_CHECK_DIR dir;
        int ax, ay, bx, by;
    };
    const Case cases[] = {
        {MERGE_CHECK_DIR_UP, 4, 3, 4, 2},         {MERGE_CHECK_DIR_DOWN, 4, 5, 4, 6},
        {MERGE_CHECK_DIR_LEFT, 3, 4, 2, 4},       {MERGE_CHECK_DIR_RIGHT, 5, 4, 6, 4},
        {MERGE_CHECK_DIR_LEFT_RIGHT, 3, 4, 5, 4}, {MERGE_CHECK_DIR_UP_DOWN, 4, 3, 4, 5},
    };
    const MERGE_CHECK_DIR all[] = {MERGE_CHECK_DIR_UP,         MERGE_CHECK_DIR_DOWN,
                                   MERGE_CHECK_DIR_LEFT,       MERGE_CHECK_DIR_RIGHT,
                                   MERGE_CHECK_DIR_LEFT_RIGHT, MERGE_CHECK_DIR_UP_DOWN};
    // Pairs of pieces: whether they make a line, and of which colour and merge type.
    struct Pair
    {
        const char *a, *b;
        bool valid;
        int colour, mergeType;
    };
    const Pair pairs[] = {
        {"Nb", "Nb", true, CANDY_COLOR_BLUE, 1},
        {"Hb", "Nb", true, CANDY_COLOR_BLUE, 1},
        {"Qy1", "Qy2", true, CANDY_COLOR_YELLOW, 3},
        {"Nb", "Ng", false, 0, 0},
        {"Qb1", "Nb", false, 0, 0},
        {"K1", "K1", false, 0, 0},
        {"Rb", "Rb", false, 0, 0},
    };
    for (const Pair& p : pairs)
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(p.a) + "+" + p.b + " dir " + std::to_string(c.dir));
            Grid pieces = filled(".");
            pieces[c.ay] = pieces[c.ay].substr(0, 2 * c.ax) + "X" + pieces[c.ay].substr(2 * c.ax + 1);
            pieces[c.by] = pieces[c.by].substr(0, 2 * c.bx) + "Z" + pieces[c.by].substr(2 * c.bx + 1);
            for (std::string& row : pieces) {
                if (auto at = row.find('X'); at != std::string::npos) row.replace(at, 1, p.a);
                if (auto at = row.find('Z'); at != std::string::npos) row.replace(at, 1, p.b);
            }
            enter(pieces);
            for (MERGE_CHECK_DIR dir : all) {
                const s_forbidden info = idel()->getForbiddenInfoByDir(cell(4, 4), dir);
                EXPECT_EQ(info.valid, p.valid && dir == c.dir) << "asked " << dir;
                if (!info.valid) continue;
                EXPECT_EQ(info.color, p.colour);
                EXPECT_EQ(info.mergeType, p.mergeType);
            }
        }
    // At the board's edges the cells outside are no pieces.
    enter(rows({"Nr Nr . . . . . . .", "Nr . . . . . . . ."}));
    for (MERGE_CHECK_DIR dir : all) {
        EXPECT_FALSE(idel()->getForbiddenInfoByDir(cell(0, 0), dir).valid) << dir;
        EXPECT_FALSE(idel()->getForbiddenInfoByDir(cell(8, 9), dir).valid) << dir;
    }
}

TEST_F(HintsSearch, TheLineTestsComeInTheirOrderAndPickAPieceThatMakesNoLine)
{
    // At (4, 4): up-down red (the cells above and below), left green, right purple; up,
    // down and left-right are broken.
    Grid pieces = filled(".");
    pieces[2] = ". . . . Nb . . . .";
    pieces[3] = ". . . . Nr . . . .";
    pieces[4] = ". . Ng Ng . Np Np . .";
    pieces[5] = ". . . . Nr . . . .";
    pieces[6] = ". . . . Ny . . . .";
    // The pieces offered for the cell, on the bottom row: red, green, red stripe, blue, red gift.
    pieces[9] = "Nr Ng Hr Nb Qr1 Np . . .";
    pieces[8] = "Ny . . . . . . . .";
    enter(pieces);
    const std::vector<s_forbidden> infos = idel()->getForbiddenInfos(cell(4, 4));
    ASSERT_EQ(infos.size(), 3u);
    EXPECT_EQ(infos[0].color, CANDY_COLOR_RED);
    EXPECT_EQ(infos[1].color, CANDY_COLOR_GREEN);
    EXPECT_EQ(infos[2].color, CANDY_COLOR_PURPLE);

    auto piece = [&](int x, int y) { return board->getCandy(cell(x, y)); };
    GameCandy *red = piece(0, 9), *green = piece(1, 9), *stripe = piece(2, 9), *blue = piece(3, 9),
              *gift = piece(4, 9), *purple = piece(5, 9), *yellow = piece(0, 8);
    struct Case
    {
        const char* name;
        Vec2 at;
        std::vector<GameCandy*> offered;
        int expected;
    };
    const Case cases[] = {
        {"no line threatens: the first piece", cell(7, 1), {red, red}, 0},
        {"the first piece that completes no line", cell(4, 4), {red, stripe, green, purple, blue, red}, 4},
        {"a red gift is not a red candy", cell(4, 4), {red, gift}, 1},
        {"every piece completes a line", cell(4, 4), {red, stripe, green, purple}, -1},
        {"nothing offered", cell(4, 4), {}, -1},
        {"a yellow stands free", cell(4, 4), {green, yellow}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clear();
        EXPECT_EQ(idel()->calcPosMathCandy(c.offered, c.at), c.expected);
        EXPECT_EQ(contains("NO MATCH! posy = 4.000000,posx = 4.000000"), c.expected < 0);
    }
    // The log names the row first.
    clear();
    pieces = filled(".");
    pieces[5] = "Nr Nr . . . . . . .";
    enter(pieces);
    EXPECT_EQ(idel()->calcPosMathCandy({board->getCandy(cell(0, 5))}, cell(2, 5)), -1);
    EXPECT_TRUE(contains("NO MATCH! posy = 5.000000,posx = 2.000000"));
}

} // namespace
