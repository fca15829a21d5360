// The crush effects' shared counter: a pass that starts an effect ends only
// when the last effect has counted out, and then exactly once; an effect hits
// a cell once per pass, a tile where there is no piece and nothing off the
// board; its node goes once both its logic and its picture are done; and the
// death strength each kind of effect draws.
#include <map>
#include <string>
#include <vector>

#include "EfxCandyDie.h"
#include "GameTile.h"
#include "LevelLayerHooks.h"
#include "TurnTestEnv.h"

namespace {

using fenmo2d::Vec2;
using namespace turn_test;

// Hits its cells one per 0.05 s, then counts out; its picture is done at `pictureDone` seconds.
class StepEffect : public EfxCandyDie
{
  public:
    // Returns an autoreleased node, so it has to be given a parent or retained soon after;
    // effectOver adds it to the effects layer at once.
    static StepEffect* create(std::vector<Vec2> cells, float pictureDone)
    {
        auto* e = new StepEffect();
        e->autorelease();
        e->_cells = std::move(cells);
        e->_pictureDone = pictureDone;
        return e;
    }

    void start(Vec2 cell, CANDY_COLOR colour) override
    {
        _cell = cell;
        _colour = colour;
        // Counts in during start() itself, not at the first step 0.05 s later, so the pass that
        // started the effect already finds the count above 0 and is held.
        addEfxCounter();
        schedule(
            [this](float) {
                // The step that finds no cell left is the one that counts out, so n cells take (n
                // + 1) * 0.05 s: one cell ends at 0.10 s, six at 0.35 s.
                if (_next < _cells.size()) {
                    beatObj(_cells[_next++], EFX_TYPE_HOR);
                    return;
                }
                // Without this the timer would fire again 0.05 s later and take a second one off
                // the shared count.
                unschedule("steps");
                reduceEfxCounter();
            },
            0.05f, "steps");
        // Runs apart from the steps, so the picture may be done before or after the count-out.
        scheduleOnce([this](float) { finishAni(); }, _pictureDone, "picture");
    }

  private:
    std::vector<Vec2> _cells;
    size_t _next = 0;
    float _pictureDone = 0.f;
};

class EfxCounter : public TurnTest
{
  protected:
    // Two stripes at the bottom left (a combination when tapped), a paper cell at (4,0).
    bool startBoard()
    {
        Grid tiles = filled("o");
        put(tiles, 4, 0, "oP1");
        Grid pieces = checker();
        put(pieces, 0, 9, "H");
        put(pieces, 1, 9, "V");
        put(pieces, 4, 0, ".");
        return start(source(tiles, pieces));
    }

    // Every combination starts one StepEffect over these cells instead.
    void effectOver(std::vector<Vec2> cells, float pictureDone)
    {
        // The cells are captured by value because the fake runs later, at the tap. It stays in
        // place for later combinations too, and each one overwrites `effect`.
        LevelLinks::fakes().startCombinationEffect = [this, cells, pictureDone](const s_spe_merge& m,
                                                                                const Vec2& from) {
            effect = StepEffect::create(cells, pictureDone);
            LevelLayerHooks::current()->getLyEfx()->addChild(effect);
            effect->start(from, m.colour);
        };
    }

    // The effect started last; not owned. It isn't cleared when the node leaves the layer, so a
    // test that looks at it after that has to retain it first.
    StepEffect* effect = nullptr;
};

TEST_F(EfxCounter, APassWithAnEffectEndsWhenTheEffectCountsOut)
{
    // Hits fall at 0.05, 0.10, 0.15, 0.20, 0.25 and 0.30 s in list order, and the count-out at
    // 0.35 s. The second (3,3) comes after its piece is gone.
    ASSERT_TRUE(startBoard());
    // (0,9) is the tapped cell: hit already. (4,0) holds a tile only; (-1,2) is off the board.
    effectOver({cell(0, 9), cell(3, 3), cell(4, 0), cell(-1, 2), cell(3, 3), cell(5, 5)}, 1.f);
    tapAt(0, 9);
    EXPECT_TRUE(mergeEnds.empty()) << "held while the effect runs";
    EXPECT_EQ(EfxCandyDie::getEfxCounter(), 1);
    EXPECT_TRUE(EfxCandyDie::isAllEfxNotCompleted());
    run(0.12f);
    EXPECT_EQ(at(3, 3), nullptr) << "the effect's second cell";
    EXPECT_TRUE(CtlCandyMerge::getInstance()->posInKillMap(cell(3, 3)));
    // Now at 0.32 s: all six cells have had their turn, but the count-out is still 0.03 s away, so
    // the pass must not have ended.
    run(0.2f);
    EXPECT_EQ(board->getTile(cell(4, 0))->getPaperNum(), 0) << "a cell with only a tile: the tile is hit";
    EXPECT_TRUE(CtlCandyMerge::getInstance()->posInKillMap(cell(4, 0)));
    EXPECT_FALSE(CtlCandyMerge::getInstance()->posInKillMap(cell(-1, 2)));
    EXPECT_TRUE(mergeEnds.empty());
    // Passes 0.35 s, the count-out, yet stays well short of the picture's end at 1 s.
    run(0.1f);
    EXPECT_EQ(mergeEnds, std::vector<bool>{true}) << "once, when the count is back at 0";
    EXPECT_FALSE(EfxCandyDie::isAllEfxNotCompleted());
    EXPECT_TRUE(effect->isLogicFinished());
    EXPECT_NE(effect->getParent(), nullptr) << "its picture still plays";
    ASSERT_TRUE(settle());
    EXPECT_EQ(mergeEnds.size(), 2u) << "the pass after the drop";
}

TEST_F(EfxCounter, TheNodeGoesOnceItsLogicAndItsPictureAreBothDone)
{
    struct Case
    {
        float pictureDone;
        const char* order;
    };
    // The single cell is hit at 0.05 s and the logic ends at 0.10 s, so 0.02 puts the picture's
    // end before it and 2 well after it.
    const Case cases[] = {{0.02f, "picture first"}, {2.f, "logic first"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.order);
        ASSERT_TRUE(startBoard());
        effectOver({cell(6, 6)}, c.pictureDone);
        tapAt(0, 9);
        ASSERT_NE(effect, nullptr);
        // Keeps the effect alive past its removal from the layer, so that getParent() and
        // isLogicFinished() can still be asked.
        effect->retain();
        run(0.06f);
        EXPECT_NE(effect->getParent(), nullptr) << "its logic still runs";
        // At 0.12 s the logic is done in both cases; the node is gone just where the picture ended
        // at 0.02 s.
        run(0.06f);
        EXPECT_TRUE(effect->isLogicFinished());
        EXPECT_EQ(effect->getParent() == nullptr, c.pictureDone < 1.f);
        run(2.f);
        EXPECT_EQ(effect->getParent(), nullptr);
        effect->release();
        // Cleared so that the next round's check for null can't pass on this round's pointer.
        effect = nullptr;
        ASSERT_TRUE(settle());
    }
}

TEST_F(EfxCounter, ANewPassFindsTheCountAtZero)
{
    ASSERT_TRUE(startBoard());
    effectOver({cell(6, 6)}, 0.01f);
    tapAt(0, 9);
    ASSERT_TRUE(settle());
    EXPECT_EQ(EfxCandyDie::getEfxCounter(), 0) << "every effect of the turn counted out";
    // Takes the fake away, so the tap below can't start another StepEffect.
    LevelLinks::fakes().startCombinationEffect = nullptr;
    tapAt(7, 7); // a lone candy: a pass without effects
    EXPECT_EQ(mergeEnds.back(), false);
    EXPECT_TRUE(contains("---------- EfxCandyDie resetEfxCounter - _efxCounter = 0"));
}

TEST_F(EfxCounter, AnEffectThatCrushesTheLastFallingPiecesLeavesOneDropEnd)
{
    Grid tiles = filled("o");
    tiles[0] = "oS oS oS oS oS oS oS oS oS";
    Grid pieces = checker();
    put(pieces, 0, 0, "Nr");
    put(pieces, 1, 0, "Nr");
    put(pieces, 7, 9, "H");
    put(pieces, 8, 9, "V");
    ASSERT_TRUE(start(source(tiles, pieces, topSpawns() + "rule 1\n  Ny 100\n")));
    tapAt(0, 0);
    CtlGameCandyDrop* drop = CtlGameCandyDrop::getInstance();
    // Stops at the first frame where the drop is no longer busy but pieces still move. The limit
    // of 600 frames keeps a drop that never gets there from hanging the test; the count of falling
    // pieces then fails instead.
    for (int i = 0; i < 600 && (drop->getDropDoing() || drop->getMovingCount() == 0); ++i)
        player->stepFrames(1);
    std::vector<Vec2> falling;
    // The board's 90 cells are 9 columns by 10 rows; a piece still counted as moving marks its
    // cell.
    for (int i = 0; i < 90; ++i)
        if (GameCandy* piece = board->getCandy(CtlTileMap::cellAt(i));
            piece && piece->getCandyAnimCounterAdded())
            falling.push_back(CtlTileMap::cellAt(i));
    ASSERT_EQ(falling.size(), 2u) << "the two new candies";
    effectOver(falling, 0.01f);
    tapAt(7, 9);
    ASSERT_NE(effect, nullptr);
    // Both cells are hit by 0.10 s and the count-out comes at 0.15 s, so 0.12 s looks between the
    // two.
    run(0.12f);
    EXPECT_EQ(drop->getMovingCount(), 0) << "the effect crushed both while they fell";
    EXPECT_TRUE(contains("its end waits for the pass"));
    EXPECT_TRUE(dropEnds.empty()) << "no drop end while the effect runs";
    ASSERT_TRUE(settle());
    EXPECT_EQ(dropEnds.size(), 1u) << "one, after the drop that refills the crushed cells";
    EXPECT_TRUE(player->checkInvariants().empty());
}

TEST(EfxDeathStrength, EachKindDrawsItsStrengths)
{
    struct Case
    {
        EFX_TYPE type;
        std::map<int, double> share; // strength -> expected share of the draws
    };
    const Case cases[] = {
        {EFX_TYPE_HOR, {{1, 1.0}}},
        {EFX_TYPE_VER, {{1, 1.0}}},
        {EFX_TYPE_BOMB, {{1, 1.0}}},
        {EFX_TYPE_SMALL_CROSS, {{1, 0.7}, {2, 0.3}}},
        {EFX_TYPE_BIG_CROSS, {{1, 0.5}, {2, 0.5}}},
        {EFX_TYPE_BIG_BOMB, {{1, 0.5}, {2, 0.5}}},
        {EFX_TYPE_KILL_ALL, {{1, 0.2}, {2, 0.4}, {3, 0.4}}},
        {static_cast<EFX_TYPE>(3), {{2, 1.0}}},
        {EFX_TYPE_BIG_CROSS_HOR, {{2, 1.0}}},
        {static_cast<EFX_TYPE>(99), {{2, 1.0}}},
    };
    // A fixed seed makes the draws, and so the shares, repeat from run to run.
    OrvUtil::seedRandom(77);
    // For a share of 0.5, 4000 draws give a standard deviation of about 0.008, so the 0.03 allowed
    // below is nearly four of them.
    constexpr int kDraws = 4000;
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        std::map<int, int> seen;
        for (int i = 0; i < kDraws; ++i)
            ++seen[EfxCandyDie::deathStrength(c.type)];
        for (const auto& [strength, n] : seen)
            EXPECT_TRUE(c.share.count(strength)) << "strength " << strength;
        // Goes through the expected strengths, so one that was never drawn reads as 0 and fails.
        for (const auto& [strength, share] : c.share)
            EXPECT_NEAR(seen[strength] / double(kDraws), share, 0.03) << "strength " << strength;
    }
}

} // namespace
