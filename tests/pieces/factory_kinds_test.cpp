// The piece factory over every kind number 0 to 40: the class each number
// makes, the number it keeps, the behaviour flags, crush scores and goal units
// of each class (as the kinds' table gives them), and what a kind without a
// colour does with the colour it is given.
#include <typeinfo>

#include "BoardTestEnv.h"
#include "GameCandy.h"
#include "GameCandyFactory.h"
#include "GameCandyNormal.h"

namespace {

using board_test::BoardTest;

struct KindCase
{
    int kind;
    const char* className;
    int keptType;
    // colour kept, move, drop, merge, normal type, merge type, affects tile, crush on tap, fixed
    bool colour, move, drop, merge, normal;
    int mergeType;
    bool tile, crush, fixed;
    int score;
    int units; // getRealNum with data 1
};

// Written from the kinds' table, not from the classes.
const KindCase kNormal{0, "GameCandyNormal", 0, 1, 1, 1, 1, 1, 1, 1, 1, 0, 50, 1};

KindCase normalOf(int kind)
{
    KindCase c = kNormal;
    c.kind = kind;
    c.keptType = kind;
    return c;
}

std::vector<KindCase> kindTable()
{
    std::vector<KindCase> t;
    for (int kind = 1; kind <= 40; ++kind)
        t.push_back(normalOf(kind));
    auto set = [&](int kind, KindCase c) {
        c.kind = kind;
        if (!c.keptType) c.keptType = kind;
        t[kind - 1] = c;
    };
    set(2, {0, "GameCandyHor", 0, 1, 1, 1, 1, 1, 1, 1, 1, 0, 350, 1});
    set(3, {0, "GameCandyVer", 0, 1, 1, 1, 1, 1, 1, 1, 1, 0, 350, 1});
    set(5, {0, "GameCandyBomb", 0, 1, 1, 1, 1, 1, 1, 1, 1, 0, 350, 1});
    set(6, {0, "GameCandyRainbow", 0, 1, 1, 1, 0, 0, 0, 1, 1, 0, 1000, 1});
    set(7, {0, "GameCandyDoughnut", 0, 1, 1, 1, 0, 0, 0, 0, 0, 0, 100, 1});
    set(10, {0, "GameCandyCoco", 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 100, 1});
    set(11, {0, "GameCandyFilbert", 0, 0, 1, 1, 0, 0, 0, 0, 0, 0, 1000, 1});
    set(12, {0, "GameCandyClock", 0, 1, 1, 1, 1, 1, 1, 1, 1, 0, 50, 1});
    set(13, {0, "GameCandyGinger", 0, 1, 1, 1, 1, 0, 1, 1, 0, 0, 50, 1});
    set(25, {0, "GameCandyIce", 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1});
    set(26, {0, "GameCandyCoco", 10, 1, 0, 0, 0, 0, 0, 0, 0, 0, 100, 1});
    // Made with data 1, the eater is a machine, which candyInit fixes in place.
    set(27, {0, "GameCandyIceEat", 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 100, 1});
    set(28, {0, "GameCandyToaster", 0, 1, 0, 0, 0, 0, 0, 0, 0, 1, 100, 1});
    set(29, {0, "GameCandyPiggy", 0, 0, 1, 1, 0, 0, 0, 0, 0, 0, 100, 1});
    set(30, {0, "GameCandyDiamond", 0, 1, 1, 1, 1, 1, 1, 1, 1, 0, 100, 1});
    set(32, {0, "GameCandyHat", 0, 1, 1, 1, 0, 0, 0, 0, 0, 0, 100, 1});
    set(33, {0, "GameCandyGift", 0, 1, 1, 1, 0, 0, 3, 0, 1, 0, 100, 1});
    set(34, {0, "GameCandyDoughnutMaker", 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 1});
    // Data 1 makes the washer, which is fixed (the soap, data 2, moves and falls).
    set(35, {0, "GameCandyWasher", 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 1});
    set(36, {0, "GameCandyUfo", 0, 0, 1, 1, 0, 0, 0, 0, 0, 0, 100, 1});
    set(37, {0, "GameCandyEggMaker", 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 1});
    return t;
}

// The demangled class name without the length prefixes of the mangled one.
std::string className(const GameCandy* piece)
{
    std::string mangled = typeid(*piece).name();
    size_t i = 0;
    while (i < mangled.size() && std::isdigit(static_cast<unsigned char>(mangled[i])))
        ++i;
    return mangled.substr(i);
}

class FactoryKinds : public BoardTest
{
};

TEST_F(FactoryKinds, EveryKindMakesItsClassWithItsFlagsScoresAndUnits)
{
    for (const KindCase& c : kindTable()) {
        SCOPED_TRACE("kind " + std::to_string(c.kind));
        GameCandy* piece = GameCandyFactory::creatCandy(cell(2, 3), static_cast<CANDY_TYPE>(c.kind),
                                                        CANDY_COLOR_BLUE, 1, CANDY_FAKE_NONE);
        ASSERT_NE(piece, nullptr);
        EXPECT_EQ(className(piece), c.className);
        EXPECT_EQ(piece->getType(), c.keptType);
        EXPECT_EQ(piece->getColor(), c.colour ? CANDY_COLOR_BLUE : CANDY_COLOR_NONE);
        EXPECT_EQ(piece->getLogicPos(), cell(2, 3));
        EXPECT_EQ(piece->canMove(), c.move);
        EXPECT_EQ(piece->canDrop(), c.drop);
        EXPECT_EQ(piece->canMerge(), c.merge);
        EXPECT_EQ(piece->isNormalCandyType(), c.normal);
        EXPECT_EQ(piece->getMergeType(), c.mergeType);
        EXPECT_EQ(piece->affectsTile(), c.tile);
        EXPECT_EQ(piece->canCrush(), c.crush);
        EXPECT_EQ(piece->isFixed(), c.fixed);
        EXPECT_EQ(piece->getMyBeatScore(), c.score);
        EXPECT_EQ(piece->getRealNum(), c.units);
        EXPECT_EQ(piece->isSpeCandy(), c.kind == 2 || c.kind == 3 || c.kind == 5 || c.kind == 6);
        // Off any board the crush score is the kind's own: the paper bonus needs a tile.
        EXPECT_EQ(piece->getBeatScore(), c.score);
        EXPECT_EQ(piece->getParent(), nullptr);
    }
}

TEST_F(FactoryKinds, KindZeroIsAnEmptyCellAndMakesNothing)
{
    EXPECT_EQ(GameCandyFactory::creatCandy(cell(0, 0), CANDY_TYPE_NONE, CANDY_COLOR_RED, 1, CANDY_FAKE_NONE),
              nullptr);
    EXPECT_TRUE(contains("kind 0"));
}

TEST_F(FactoryKinds, UnassignedAndLaterKindsAreNormalCandiesShowingTheirOwnNumber)
{
    for (int kind : {14, 15, 18, 24, 38, 40}) {
        SCOPED_TRACE(kind);
        auto* piece = dynamic_cast<GameCandyNormal*>(GameCandyFactory::creatCandy(
            cell(0, 0), static_cast<CANDY_TYPE>(kind), CANDY_COLOR_GREEN, 0, CANDY_FAKE_NONE));
        ASSERT_NE(piece, nullptr);
        EXPECT_EQ(piece->getType(), kind);
        EXPECT_EQ(piece->getData(), 1);
        EXPECT_EQ(piece->getPicName(piece->getType(), piece->getColor(), 1),
                  "candy_" + std::to_string(kind) + "_4_1.png");
        // Every kind the level format can hold (6 bits) has its picture.
        ASSERT_NE(piece->getPicture(), nullptr);
    }
}

// Goal units that depend on the data word: layers, stages and states.
TEST_F(FactoryKinds, GoalUnitsFollowTheDataWord)
{
    struct Case
    {
        CANDY_TYPE kind;
        CANDY_COLOR colour;
        int data;
        int units;
    } cases[] = {
        {CANDY_TYPE_COCO, CANDY_COLOR_NONE, 1, 1},        {CANDY_TYPE_COCO, CANDY_COLOR_NONE, 3, 0},
        {CANDY_TYPE_COCO_ALIAS, CANDY_COLOR_METAL, 2, 0}, {CANDY_TYPE_DOUGHNUT, CANDY_COLOR_NONE, 0, 1},
        {CANDY_TYPE_DOUGHNUT, CANDY_COLOR_RED, 0, 1},     {CANDY_TYPE_DOUGHNUT, CANDY_COLOR_NONE, 1, 1},
        {CANDY_TYPE_DOUGHNUT, CANDY_COLOR_NONE, 2, 0},    {CANDY_TYPE_DOUGHNUT, CANDY_COLOR_NONE, 99, 0},
        {CANDY_TYPE_PIGGY, CANDY_COLOR_NONE, 1, 1},       {CANDY_TYPE_PIGGY, CANDY_COLOR_NONE, 0, 1},
        {CANDY_TYPE_PIGGY, CANDY_COLOR_NONE, 3, 0},       {CANDY_TYPE_PIGGY, CANDY_COLOR_NONE, 17, 1},
        {CANDY_TYPE_PIGGY, CANDY_COLOR_NONE, 18, 0},      {CANDY_TYPE_UFO, CANDY_COLOR_NONE, 1, 1},
        {CANDY_TYPE_UFO, CANDY_COLOR_NONE, 2, 0},         {CANDY_TYPE_GIFT, CANDY_COLOR_RED, 1, 1},
        {CANDY_TYPE_GIFT, CANDY_COLOR_RED, 2, 0},         {CANDY_TYPE_ICE, CANDY_COLOR_BLUE, 3, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.kind) + "/" + std::to_string(c.data));
        GameCandy* piece =
            GameCandyFactory::creatCandy(cell(1, 1), c.kind, c.colour, c.data, CANDY_FAKE_NONE);
        ASSERT_NE(piece, nullptr);
        EXPECT_EQ(piece->getRealNum(), c.units);
    }
    EXPECT_TRUE(contains("[ERROR]: layer number can not < 1"));
}

TEST_F(FactoryKinds, ColourlessKindsDropTheColourAndEachPieceTakesTheNextId)
{
    game::_debugCnt = 41;
    GameCandy* maker = GameCandyFactory::creatCandy(cell(0, 0), CANDY_TYPE_DOUGHNUT_MAKER, CANDY_COLOR_BLUE,
                                                    3, CANDY_FAKE_NONE);
    GameCandy* ginger =
        GameCandyFactory::creatCandy(cell(1, 0), CANDY_TYPE_GINGER, CANDY_COLOR_BLUE, 0, CANDY_FAKE_NONE);
    ASSERT_TRUE(maker && ginger);
    EXPECT_EQ(maker->getColor(), CANDY_COLOR_NONE);
    EXPECT_EQ(ginger->getColor(), CANDY_COLOR_BLUE);
    EXPECT_EQ(maker->getCandyId(), 41);
    EXPECT_EQ(ginger->getCandyId(), 42);
    EXPECT_EQ(game::_debugCnt, 43);
    // setColor changes the stored colour of any kind; the picture is not touched.
    maker->setColor(CANDY_COLOR_RED);
    EXPECT_EQ(maker->getColor(), CANDY_COLOR_RED);
}

} // namespace
