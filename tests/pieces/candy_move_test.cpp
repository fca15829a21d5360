// A piece's move along its recorded path, on a stepped clock of 1 ms: the
// eased first cell and the steady cells after it, the spawn wait, the landing
// bounce by rows fallen, the portal jump, the move that only ends, and the
// merge flight of a crushed piece's picture.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "2d/Sprite.h"
#include "CtlTileMap.h"
#include "LevelLayerHooks.h"
#include "TurnTestEnv.h"

namespace {

using fenmo2d::Vec2;
using namespace turn_test;

constexpr float kTick = 0.001f;

class CandyMove : public TurnTest
{
  protected:
    // The checkerboard with tokens put in; row 0 refills with yellow when `refill`.
    bool startWith(const std::vector<std::pair<Vec2, std::string>>& tokens, bool refill = false,
                   const Grid& baseTiles = filled("o"), const std::string& more = "")
    {
        Grid tiles = baseTiles;
        std::string lines = more;
        if (refill) {
            for (int x = 0; x < 9; ++x)
                put(tiles, x, 0, "oS");
            lines += topSpawns() + "rule 1\n  Ny 100\n";
        }
        Grid pieces = checker();
        for (const auto& [at, token] : tokens)
            put(pieces, static_cast<int>(at.x), static_cast<int>(at.y), token);
        return start(source(tiles, pieces, lines));
    }

    void tick(float seconds)
    {
        auto* director = fenmo2d::Director::getInstance();
        for (float t = 0.f; t < seconds - 1e-6f; t += kTick)
            director->stepFrame(kTick);
    }

    // Ticks until the piece's move has started (it is counted); false after two seconds.
    bool untilMoving(GameCandy* piece)
    {
        for (int i = 0; i < 2000 && !piece->getCandyAnimCounterAdded(); ++i)
            tick(kTick);
        return piece->getCandyAnimCounterAdded();
    }

    // Seconds from now until the piece's y comes within half a unit of `y` (-1 after `limit`).
    float timeTo(GameCandy* piece, float y, float limit = 2.f)
    {
        for (float t = 0.f; t < limit; t += kTick) {
            if (std::fabs(piece->getPositionY() - y) < 0.5f) return t;
            tick(kTick);
        }
        return -1.f;
    }

    float gridY(int x, int y) const { return board->getGridPosition(cell(x, y)).y; }

    // Highest y above `base` while the piece is counted; the seconds it stayed counted.
    std::pair<float, float> bounce(GameCandy* piece, float base)
    {
        float peak = 0.f, t = 0.f;
        for (; piece->getCandyAnimCounterAdded() && t < 2.f; t += kTick) {
            peak = std::max(peak, piece->getPositionY() - base);
            tick(kTick);
        }
        return {peak, t};
    }
};

TEST_F(CandyMove, ThreeCellsAtOnceEaseThroughTheFirstThenTakeTheirStepsAndBounce)
{
    ASSERT_TRUE(startWith({{cell(0, 7), "Nr"}, {cell(0, 8), "Nr"}, {cell(0, 9), "Nr"}}));
    GameCandy* piece = at(0, 6);
    tapAt(0, 9);
    ASSERT_TRUE(untilMoving(piece));
    const float first = timeTo(piece, gridY(0, 7));
    const float second = timeTo(piece, gridY(0, 8));
    const float third = timeTo(piece, gridY(0, 9));
    EXPECT_NEAR(first, 0.13f, 0.003f);
    EXPECT_NEAR(second, 0.052f, 0.003f);
    EXPECT_NEAR(third, 0.052f, 0.003f);
    const auto [peak, seconds] = bounce(piece, gridY(0, 9));
    EXPECT_NEAR(peak, 9.f, 0.3f) << "three rows fallen";
    EXPECT_NEAR(seconds, 0.18f, 0.004f);
    EXPECT_FALSE(piece->getDropStatus());
    EXPECT_EQ(piece->getPosition(), board->getGridPosition(cell(0, 9)));
}

TEST_F(CandyMove, ASpawnedPieceWaitsItsBornStepsThenFallsFromTheSpawnPoint)
{
    ASSERT_TRUE(
        startWith({{cell(0, 0), "Nr"}, {cell(0, 1), "Nr"}, {cell(0, 2), "Nr"}, {cell(0, 3), "Nr"}}, true));
    tapAt(0, 0);
    // The fourth piece made at the spawn cell stays in it with born delay 3.
    GameCandy* last = nullptr;
    for (int i = 0; i < 2000 && !last; ++i) {
        tick(kTick);
        GameCandy* top = at(0, 0);
        if (top && top->getCandyAnimCounterAdded()) last = top;
    }
    ASSERT_NE(last, nullptr);
    const Vec2 held = last->getPosition();
    tick(0.255f);
    EXPECT_EQ(last->getPosition(), held) << "still waiting";
    tick(0.01f);
    EXPECT_LT(last->getPositionY(), held.y) << "falling";
    EXPECT_GT(held.y, gridY(0, 0)) << "it waited above the board, at the spawn point";
}

TEST_F(CandyMove, ALongSpawnedFallBouncesWithTheLastStep)
{
    std::vector<std::pair<Vec2, std::string>> column;
    for (int y = 0; y < 10; ++y)
        column.emplace_back(cell(0, y), "Nr");
    ASSERT_TRUE(startWith(column, true));
    tapAt(0, 9);
    // The colour bomb stays at the bottom; the first piece spawned lands on row 8.
    GameCandy* lowest = nullptr;
    for (int i = 0; i < 2000 && !lowest; ++i) {
        tick(kTick);
        GameCandy* p = at(0, 8);
        if (p && p->getCandyAnimCounterAdded()) lowest = p;
    }
    ASSERT_NE(lowest, nullptr);
    ASSERT_GE(timeTo(lowest, gridY(0, 8)), 0.f);
    const auto [peak, seconds] = bounce(lowest, gridY(0, 8));
    EXPECT_NEAR(peak, 25.f, 0.3f) << "8 + 5 rows, capped at the last step";
    EXPECT_NEAR(seconds, 0.23f, 0.004f);
}

TEST_F(CandyMove, APortalStepPutsThePieceAboveTheExitAndSlidesItIn)
{
    Grid tiles = filled("o");
    put(tiles, 4, 5, ".");
    ASSERT_TRUE(startWith({{cell(4, 5), "."}, {cell(4, 6), "Nr"}, {cell(4, 7), "Nr"}}, false, tiles,
                          "portal 4,4 -> 6,4\n"));
    GameCandy* jumper = at(4, 4);
    const Vec2 before = jumper->getPosition();
    tapAt(4, 6);
    ASSERT_TRUE(untilMoving(jumper));
    tick(kTick);
    EXPECT_EQ(jumper->getPosition(), board->getGridPosition(cell(4, 5))) << "placed above the exit";
    EXPECT_NE(jumper->getPosition(), before);
    EXPECT_NEAR(timeTo(jumper, gridY(4, 6)), 0.13f - kTick, 0.003f) << "the first cell, eased";
    EXPECT_NEAR(timeTo(jumper, gridY(4, 7)), 0.052f, 0.003f);
    ASSERT_TRUE(settle());
    EXPECT_EQ(at(4, 7), jumper);
}

TEST_F(CandyMove, MovesWithoutAPathOrWithoutDistance)
{
    struct Case
    {
        const char* name;
        bool recordOwnCell;
        bool tapWhileFalling;
        int counted; // right after the start
        bool bounces;
        float shownBelow = 0.f; // units below its cell the piece is shown at the start
    };
    const Case cases[] = {{"an empty path", false, true, 0, false},
                          {"its own cell, taps while falling", true, true, 1, false},
                          {"its own cell, no taps while falling", true, false, 1, true},
                          {"its own cell, shown below it", true, true, 1, false, 30.f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(startWith({}));
        game::_inputForbiddenDisable = c.tapWhileFalling;
        GameCandy* piece = at(4, 4);
        GameCandy::s_candyState = CANDY_DROP;
        if (c.recordOwnCell) piece->recordMovePath(cell(4, 4));
        // Planned to fall, as the drop marks it (the flags a move with taps while falling clears).
        const bool planned = c.recordOwnCell && c.tapWhileFalling;
        piece->setDropStatus(planned);
        piece->setDropStep1Status(planned);
        piece->setPositionY(gridY(4, 4) - c.shownBelow);
        CtlGameCandyDrop* drop = CtlGameCandyDrop::getInstance();
        piece->startMove();
        EXPECT_EQ(drop->getMovingCount(), c.counted);
        float peak = 0.f;
        for (float t = 0.f; t < 0.5f; t += kTick) {
            peak = std::max(peak, piece->getPositionY() - gridY(4, 4));
            tick(kTick);
        }
        EXPECT_EQ(peak > 0.5f, c.bounces);
        EXPECT_EQ(drop->getMovingCount(), 0);
        EXPECT_EQ(piece->getPosition(), board->getGridPosition(cell(4, 4)));
        // The move is over: the piece may join groups again and keeps no path to move along.
        EXPECT_FALSE(piece->getDropStatus());
        EXPECT_FALSE(piece->getDropStep1Status());
        EXPECT_TRUE(piece->getDropPath().empty());
        game::_inputForbiddenDisable = true;
    }
}

TEST_F(CandyMove, ACrushedPieceSendsItsPictureToTheMergeCell)
{
    struct Case
    {
        const char* token;
        int sprites;
        bool loosesColour;
    };
    const Case cases[] = {{"Nr", 2, false}, {"Cr5", 2, false}, {"Xr", 2, false}, {"H", 1, false},
                          {"Rr", 1, false}, {"Qr1", 1, false}, {"K2", 0, false}, {"Vb", 1, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.token);
        ASSERT_TRUE(startWith({{cell(2, 5), c.token}}));
        fenmo2d::Node* layer = LevelLayerHooks::current()->getLyEfx();
        const size_t children = layer->getChildrenCount();
        GameCandy* piece = at(2, 5);
        piece->mergeAnim(cell(4, 5));
        ASSERT_EQ(layer->getChildrenCount(), children + c.sprites);
        if (c.loosesColour) {
            EXPECT_EQ(piece->getColor(), CANDY_COLOR_NONE);
        }
        if (c.sprites == 0) continue;
        std::vector<int> zOrders;
        for (size_t i = children; i < static_cast<size_t>(layer->getChildrenCount()); ++i)
            zOrders.push_back(layer->getChildren().at(i)->getLocalZOrder());
        std::sort(zOrders.begin(), zOrders.end());
        if (c.sprites == 2) {
            EXPECT_EQ(zOrders, (std::vector<int>{88, 89})) << "the picture over its backing";
        }
        fenmo2d::Node* picture = layer->getChildren().back();
        picture->retain();
        const Vec2 from = board->getGridPosition(cell(2, 5));
        EXPECT_EQ(picture->getPosition(), from);
        tick(0.1f);
        EXPECT_NEAR(picture->getPositionX(), from.x - 20.f, 0.5f) << "wound up 10 units per cell away";
        EXPECT_NEAR(picture->getPositionY(), from.y, 0.5f);
        tick(0.151f);
        EXPECT_EQ(picture->getPosition(), board->getGridPosition(cell(4, 5)));
        EXPECT_EQ(picture->getParent(), nullptr);
        picture->release();
        EXPECT_EQ(layer->getChildrenCount(), children) << "the pictures remove themselves";
    }
}

} // namespace
