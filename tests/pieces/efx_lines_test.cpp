// The effect factory and the line effects: the class made for each kind; a
// stripe's row or column sweep on the stepped clock (one cell further each
// 0.01 s from 0.26 s, bounded by the used area, ending one step after the
// farther end); a stripe that sets off a bomb keeps the pass open until the
// bomb's effect ends and the pass ends once; a long frame runs the same steps
// as many short ones; the big cross's rows, its wait and its columns, with
// the two shakes.
#include <typeinfo>

#include "EfxCandyBigBomb.h"
#include "EfxCandyBigCross.h"
#include "EfxCandyBigCrossHor.h"
#include "EfxCandyBigCrossVer.h"
#include "EfxCandyBomb.h"
#include "EfxCandyDieFactory.h"
#include "EfxCandyH.h"
#include "EfxCandySmallCross.h"
#include "EfxCandyV.h"
#include "EfxRainbowLight.h"
#include "EfxRainbowLightKillAll.h"
#include "efx_specials_fixture.h"

namespace {

using namespace efx_test;

constexpr float kTol = 0.0026f; // half a frame of EffectTest's clock

TEST_F(EffectTest, TheFactoryMakesTheClassOfEachKind)
{
    ASSERT_TRUE(startWith({}));
    struct Case
    {
        int kind;
        const std::type_info& made;
        EFX_TYPE rainbowType; // for the colour-bomb effect
    };
    const Case cases[] = {
        {1, typeid(EfxCandyH), {}},
        {2, typeid(EfxCandyV), {}},
        {3, typeid(EfxCandyH), {}},
        {4, typeid(EfxCandyBomb), {}},
        {5, typeid(EfxCandySmallCross), {}},
        {6, typeid(EfxCandyBigCross), {}},
        {7, typeid(EfxCandyH), {}},
        {8, typeid(EfxCandyBigBomb), {}},
        {9, typeid(EfxRainbowLight), EFX_TYPE_RAINBOW},
        {10, typeid(EfxRainbowLightKillAll), {}},
        {11, typeid(EfxRainbowLight), EFX_TYPE_RAINBOW_BOMB},
        {12, typeid(EfxCandyH), {}},
        {13, typeid(EfxRainbowLight), EFX_TYPE_RAINBOW_HV},
        {14, typeid(EfxCandyBigCrossHor), {}},
        {15, typeid(EfxCandyBigCrossVer), {}},
        {0, typeid(EfxCandyH), {}},
        {-1, typeid(EfxCandyH), {}},
        {16, typeid(EfxCandyH), {}},
        {1000, typeid(EfxCandyH), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        EfxCandyDie* effect = EfxCandyDieFactory::create(static_cast<EFX_TYPE>(c.kind));
        ASSERT_NE(effect, nullptr);
        EXPECT_EQ(typeid(*effect), c.made);
        if (auto* light = dynamic_cast<EfxRainbowLight*>(effect)) {
            EXPECT_EQ(light->getEfxType(), c.rainbowType); }
        EXPECT_EQ(effect->getParent(), nullptr) << "not started: in no layer";
    }
    EXPECT_EQ(EfxCandyDie::getEfxCounter(), 0) << "an effect counts in only when started";
    player->stepFrames(1); // the unstarted effects go with the autorelease pool
}

TEST_F(EffectTest, AStripeSweepsItsLineOutwardAndEndsOneStepAfterTheFartherEnd)
{
    struct Case
    {
        const char* name;
        const char* stripe;
        int x, y;
        int firstColumn, lastColumn; // of the used area (rows 0..9 always)
    };
    const Case cases[] = {
        {"row, left edge", "H", 0, 4, 0, 8},       {"row, middle", "H", 4, 4, 0, 8},
        {"row, right edge", "H", 8, 2, 0, 8},      {"row, narrow board", "H", 2, 4, 0, 5},
        {"column, top", "V", 3, 0, 0, 8},          {"column, middle", "V", 5, 6, 0, 8},
        {"column, narrow board", "V", 4, 3, 2, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Grid tiles = filled("o");
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 9; ++x)
                if (x < c.firstColumn || x > c.lastColumn) put(tiles, x, y, ".");
        ASSERT_TRUE(startWith({{cell(c.x, c.y), c.stripe}}, tiles));
        const bool row = std::string(c.stripe) == "H";
        const int lo = row ? c.firstColumn : 0, hi = row ? c.lastColumn : 9;
        const int at = row ? c.x : c.y;
        const int d = std::max(at - lo, hi - at);
        const float end = tapAndWatch(c.x, c.y);
        EXPECT_NEAR(end, 0.26f + (d + 2) * 0.01f, kTol);
        EXPECT_EQ(mergeEnds, std::vector<bool>{true});
        for (int i = 0; i < 10; ++i) {
            const int x = row ? i : c.x, y = row ? c.y : i;
            if (x > 8) continue;
            const bool inside = i >= lo && i <= hi;
            if (!inside) {
                EXPECT_EQ(hitTime(x, y), -1.f) << x << "," << y << " is outside the used area";
                continue;
            }
            const int distance = std::abs(i - at);
            const float expected = distance == 0 ? 0.f : 0.26f + (distance + 1) * 0.01f;
            EXPECT_NEAR(hitTime(x, y), expected, kTol) << x << "," << y;
        }
        // Nothing beside the line.
        EXPECT_EQ(static_cast<int>(hitAt.size()), hi - lo + 1);
        ASSERT_TRUE(settle());
    }
}

TEST_F(EffectTest, AStripeThatSetsOffABombKeepsThePassOpenUntilTheBombEnds)
{
    ASSERT_TRUE(startWith({{cell(0, 5), "H"}, {cell(8, 5), "B"}}));
    tapAt(0, 5);
    std::vector<int> counts;
    float t = 0.f;
    while (mergeEnds.empty() && t < 3.f) {
        player->stepFrames(1);
        t += kFrame;
        counts.push_back(EfxCandyDie::getEfxCounter());
    }
    // The row reaches the bomb at 0.35 s; the row ends at 0.36 s, the bomb's block at 0.38 s.
    EXPECT_NEAR(t, 0.38f, kTol);
    EXPECT_EQ(*std::max_element(counts.begin(), counts.end()), 2) << "both ran at once";
    EXPECT_NE(std::find(counts.begin(), counts.end(), 1), counts.end());
    EXPECT_EQ(std::find(counts.begin(), counts.end() - 1, 0), counts.end() - 1)
        << "the count fell to 0 only at the end";
    EXPECT_TRUE(CtlCandyMerge::getInstance()->posInKillMap(cell(7, 4)));
    EXPECT_TRUE(CtlCandyMerge::getInstance()->posInKillMap(cell(8, 6)));
    EXPECT_EQ(mergeEnds, std::vector<bool>{true});
    ASSERT_TRUE(settle());
    EXPECT_EQ(mergeEnds.front(), true);
    EXPECT_EQ(std::count(mergeEnds.begin(), mergeEnds.end(), true) >= 1, true);
}

TEST_F(EffectTest, ALongFrameRunsTheSameStepsAsManyShortOnes)
{
    // Two stripes combined: one timer sweeps a row and a column, four cells a step.
    auto crushOrder = [this](bool oneLongFrame) {
        EXPECT_TRUE(startWith({{cell(3, 4), "H"}, {cell(3, 5), "V"}}));
        crushed.clear();
        tapAt(3, 4);
        if (oneLongFrame) {
            player->stepFrames(0);
            fenmo2d::Director::getInstance()->stepFrame(0.47f); // the cross's logic starts at 0.46 s
            fenmo2d::Director::getInstance()->stepFrame(1.f);
        } else {
            for (int i = 0; i < 294; ++i)
                player->stepFrames(1);
        }
        std::vector<Vec2> order = crushed;
        EXPECT_TRUE(settle());
        return order;
    };
    const std::vector<Vec2> fine = crushOrder(false);
    const std::vector<Vec2> coarse = crushOrder(true);
    EXPECT_EQ(fine.size(), 9u + 10u - 1u - 2u) << "row 4 and column 3 but the two stripes";
    EXPECT_EQ(coarse, fine);
}

TEST_F(EffectTest, TheBigCrossSweepsItsRowsThenWaitsThenSweepsItsColumns)
{
    ASSERT_TRUE(startWith({{cell(4, 5), "B"}, {cell(5, 5), "H"}}));
    const float end = tapAndWatch(4, 5, 4.f);
    // Rows 4 to 6: column 4 +- h at 0.95 + (h + 1) * 0.01, h up to 4.
    for (int h = 1; h <= 4; ++h)
        for (int y = 4; y <= 6; ++y) {
            EXPECT_NEAR(hitTime(4 - h, y), 0.95f + (h + 1) * 0.01f, kTol) << 4 - h << "," << y;
            if (!(h == 1 && y == 5)) { EXPECT_NEAR(hitTime(4 + h, y), 0.95f + (h + 1) * 0.01f, kTol); }
        }
    // The rows ended at 1.01 s; the columns wait for 1.53 s, then one row further up and down per step.
    float firstColumnHit = 10.f;
    for (int v = 2; v <= 5; ++v)
        for (int x = 3; x <= 5; ++x) {
            const float up = hitTime(x, 5 - v);
            ASSERT_GT(up, 0.f) << x << "," << 5 - v;
            firstColumnHit = std::min(firstColumnHit, up);
            if (5 + v <= 9) { EXPECT_FLOAT_EQ(hitTime(x, 5 + v), up) << "both ways at once"; }
            if (v > 2) { EXPECT_NEAR(up - hitTime(x, 5 - v + 1), 0.01f, kTol) << "one row per step"; }
        }
    EXPECT_GE(firstColumnHit, 1.53f - kTol);
    EXPECT_LE(firstColumnHit, 1.56f + kTol);
    // Row 0 is the last (v = 5); the step after it finds both rows outside.
    EXPECT_NEAR(end, hitTime(4, 0) + 0.01f, kTol);
    EXPECT_EQ(hitAt.size(), 9u * 3u + 3u * 7u) << "three rows and three columns, each cell once";
    EXPECT_EQ(player->shakes(), "HV");
    EXPECT_TRUE(settle());
    EXPECT_FALSE(CtlGameLoop::getInstance()->getHasWaitForDead());
}

TEST_F(EffectTest, TheBigCrossShakesSidewaysAt093AndUpAndDownAt155)
{
    ASSERT_TRUE(startWith({{cell(4, 5), "B"}, {cell(5, 5), "H"}}));
    tapAt(4, 5);
    struct Mark
    {
        float at;
        const char* shakes;
    };
    const Mark marks[] = {{0.92f, ""}, {0.935f, "H"}, {1.545f, "H"}, {1.555f, "HV"}};
    float t = 0.f;
    for (const Mark& m : marks) {
        while (t < m.at - 1e-4f) {
            player->stepFrames(1);
            t += kFrame;
        }
        EXPECT_EQ(player->shakes(), m.shakes) << "at " << m.at;
    }
    EXPECT_TRUE(settle());
}

} // namespace
