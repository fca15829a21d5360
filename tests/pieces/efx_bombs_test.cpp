// The bomb effects and the specials' hits: a bomb's 3 x 3 block on its second
// step (clipped at the board's corner) and a bomb set off inside another's
// block; the big bomb's four rings in their order and on their times, at the
// board's edge too; no cell hit twice by effects that overlap (a paper of two
// layers keeps one); the specials' hint and about-to-go looks.
#include "EfxCandyBigBomb.h"
#include "GameCandyBomb.h"
#include "GameCandyRainbow.h"
#include "RIdezLayer.h"
#include "efx_specials_fixture.h"

namespace {

using namespace efx_test;

constexpr float kTol = 0.0026f;

TEST_F(EffectTest, ABombHitsItsBlockOnItsSecondStepAndEndsOneStepLater)
{
    struct Case
    {
        const char* name;
        std::vector<std::pair<Vec2, std::string>> tokens;
        int x, y;
        std::vector<std::pair<int, int>> block;  // cells hit at 0.02 s
        std::vector<std::pair<int, int>> second; // cells hit at 0.04 s by a bomb in the block
        float end;
        int mostEffects;
    };
    const Case cases[] = {
        {"corner", {{cell(0, 0), "B"}}, 0, 0, {{1, 0}, {0, 1}, {1, 1}}, {}, 0.03f, 1},
        {"middle",
         {{cell(4, 4), "B"}},
         4,
         4,
         {{3, 3}, {4, 3}, {5, 3}, {3, 4}, {5, 4}, {3, 5}, {4, 5}, {5, 5}},
         {},
         0.03f,
         1},
        {"a bomb in the block",
         {{cell(4, 4), "B"}, {cell(5, 5), "B"}},
         4,
         4,
         {{3, 3}, {4, 3}, {5, 3}, {3, 4}, {5, 4}, {3, 5}, {4, 5}, {5, 5}},
         {{6, 4}, {6, 5}, {4, 6}, {5, 6}, {6, 6}},
         0.05f,
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(startWith(c.tokens));
        int most = 0;
        const float t =
            tapAndWatch(c.x, c.y, 1.f, [&most] { most = std::max(most, EfxCandyDie::getEfxCounter()); });
        EXPECT_NEAR(t, c.end, kTol);
        EXPECT_EQ(most, c.mostEffects) << "the second bomb is counted in before the first counts out";
        EXPECT_EQ(mergeEnds, std::vector<bool>{true});
        for (const auto& [x, y] : c.block)
            EXPECT_NEAR(hitTime(x, y), 0.02f, kTol) << x << "," << y;
        for (const auto& [x, y] : c.second)
            EXPECT_NEAR(hitTime(x, y), 0.04f, kTol) << x << "," << y;
        EXPECT_EQ(hitAt.size(), c.block.size() + c.second.size() + 1) << "and the tapped cell";
        ASSERT_TRUE(settle());
    }
}

TEST_F(EffectTest, TheBigBombHitsFourRingsOnePerStepFrom115)
{
    struct Case
    {
        const char* name;
        int x, y; // the tapped bomb; the other stands to its right
        size_t cellsHit;
    };
    // The middle: all 49 cells of the block on the board; the corner: a 4 x 4 quarter.
    const Case cases[] = {{"middle", 4, 5, 49}, {"corner", 0, 0, 16}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(startWith({{cell(c.x, c.y), "B"}, {cell(c.x + 1, c.y), "B"}}));
        const float end = tapAndWatch(c.x, c.y, 3.f);
        EXPECT_NEAR(end, 1.2f, kTol) << "the step after the fourth ring";
        EXPECT_EQ(hitAt.size(), c.cellsHit);
        for (const auto& [at, when] : hitAt) {
            const int ring = std::max(std::abs(at.first - c.x), std::abs(at.second - c.y));
            if (at == std::make_pair(c.x, c.y) || at == std::make_pair(c.x + 1, c.y)) continue;
            EXPECT_NEAR(when, 1.15f + (ring + 1) * 0.01f, kTol) << at.first << "," << at.second;
        }
        EXPECT_EQ(player->shakes(), "S");
        ASSERT_TRUE(settle());
        EXPECT_FALSE(CtlGameLoop::getInstance()->getHasWaitForDead());
    }
}

TEST_F(EffectTest, TheBigBombsRingsRunByColumnFromTheLeftAndWithinAColumnFromTheTop)
{
    ASSERT_TRUE(startWith({{cell(4, 5), "B"}, {cell(5, 5), "B"}}));
    tapAt(4, 5);
    std::vector<EfxCandyDie*> running = effects();
    ASSERT_EQ(running.size(), 1u);
    auto* big = dynamic_cast<EfxCandyBigBomb*>(running[0]);
    ASSERT_NE(big, nullptr);
    const auto& rings = big->getRings();
    ASSERT_EQ(rings.size(), 4u);
    EXPECT_EQ(rings[0].size(), 1u);
    EXPECT_EQ(rings[1].size(), 8u);
    EXPECT_EQ(rings[2].size(), 16u);
    EXPECT_EQ(rings[3].size(), 24u);
    EXPECT_EQ(rings[0][0], Vec2(3, 3));
    const std::vector<Vec2> ring1 = {{2, 2}, {2, 3}, {2, 4}, {3, 2}, {3, 4}, {4, 2}, {4, 3}, {4, 4}};
    EXPECT_EQ(rings[1], ring1);
    // Ring 3 starts down the leftmost column of the window.
    for (int j = 0; j < 7; ++j)
        EXPECT_EQ(rings[3][j], Vec2(0, j));
    ASSERT_TRUE(settle());
}

TEST_F(EffectTest, EffectsThatOverlapHitEachCellOnce)
{
    struct Case
    {
        const char* name;
        std::vector<std::pair<Vec2, std::string>> tokens;
        int x, y;
    };
    // Every cell has two paper layers; a cell hit once keeps one.
    const Case cases[] = {
        {"a row that sets off a column", {{cell(0, 5), "H"}, {cell(4, 5), "V"}}, 0, 5},
        {"the big cross's rows and columns", {{cell(4, 5), "B"}, {cell(4, 6), "V"}}, 4, 5},
        {"the big bomb's rings", {{cell(4, 5), "B"}, {cell(4, 4), "B"}}, 4, 5},
        {"a stripe inside a bomb's block", {{cell(4, 5), "B"}, {cell(5, 6), "H"}}, 4, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(startWith(c.tokens, filled("oP2")));
        tapAndWatch(c.x, c.y, 4.f);
        ASSERT_FALSE(mergeEnds.empty());
        ASSERT_GT(hitAt.size(), 9u);
        for (const auto& [at, when] : hitAt)
            EXPECT_EQ(board->getTile(cell(at.first, at.second))->getPaperNum(), 1)
                << at.first << "," << at.second;
        ASSERT_TRUE(settle());
    }
}

TEST_F(EffectTest, SpecialsSwitchLooksAndWaitToGoOff)
{
    ASSERT_TRUE(startWith({{cell(1, 1), "B"}, {cell(3, 3), "H"}, {cell(5, 5), "Rr"}, {cell(7, 7), "V"}}));
    auto* bomb = dynamic_cast<GameCandySpecial*>(at(1, 1));
    auto* stripe = dynamic_cast<GameCandySpecial*>(at(3, 3));
    auto* colourBomb = dynamic_cast<GameCandySpecial*>(at(5, 5));
    auto* dying = dynamic_cast<GameCandySpecial*>(at(7, 7));
    ASSERT_TRUE(bomb && stripe && colourBomb && dying);
    for (GameCandySpecial* s : {bomb, stripe, colourBomb, dying})
        EXPECT_NE(s->getSceneNode(), nullptr) << "its scene file was read";

    bomb->setWaitForDeadForSpe();
    EXPECT_TRUE(bomb->isWaitForDead());
    for (GameCandySpecial* s : {bomb, stripe, colourBomb, dying})
        s->playConnectAnim();
    player->stepFrames(39); // 0.195 s
    for (GameCandySpecial* s : {bomb, stripe, colourBomb, dying})
        EXPECT_EQ(s->getConnectLayer(), nullptr) << "not before 0.2 s";
    dying->beat(true, false);
    player->stepFrames(2);
    EXPECT_EQ(bomb->getConnectLayer(), nullptr) << "a waiting bomb keeps its look";
    EXPECT_NE(stripe->getConnectLayer(), nullptr);
    EXPECT_NE(colourBomb->getConnectLayer(), nullptr);
    EXPECT_EQ(dying->getConnectLayer(), nullptr) << "a special that died meanwhile never shows it";
    stripe->playInitAnim();
    colourBomb->playInitAnim();
    EXPECT_EQ(stripe->getConnectLayer(), nullptr);
    EXPECT_EQ(colourBomb->getConnectLayer(), nullptr);
    ASSERT_TRUE(settle());
    // The waiting bomb went off in the pass after the stripe's.
    EXPECT_EQ(at(1, 1) == bomb, false);
}

} // namespace
