// The idle hint on the stepped clock: armed, it shows the first group 3 s
// later (its candies rock under the light, the hint sound plays once),
// arming again restarts the wait, stopping ends it; a board without a tap
// shows nothing, a lone special is shown without moving. A golden image of
// the lit hint look, backed by the pixels that must and must not change.
#include <set>

#include "2d/LayerColor.h"
#include "2d/Sprite.h"
#include "BoardTestEnv.h"
#include "CnormalMappedSprite.h"
#include "CtlCandyIdel.h"
#include "GameCandyNormal.h"
#include "GoldenImage.h"

namespace {

using board_test::BoardTest;
using board_test::filled;
using board_test::Grid;
using fenmo2d::Vec2;

// Reads the hint from two sides: what the candies on the board display, and which cells the hint
// itself lists. The two differ for a lone special, which is listed but does not rock.
class HintsTip : public BoardTest
{
  protected:
    CtlCandyIdel* idel() const { return CtlCandyIdel::getInstance(); }

    // Fills the board from the top row down and leaves the remaining rows without pieces, over a
    // full set of tiles. The index is unchecked, so pass no more rows than the grid has.
    void enterRows(std::initializer_list<std::string> first)
    {
        Grid pieces = filled(".");
        size_t y = 0;
        for (const std::string& row : first)
            pieces[y++] = row;
        // ASSERT_NE needs a function returning void, and on failure it leaves only this helper,
        // not the calling test.
        ASSERT_NE(enterLevel(filled("o"), pieces), nullptr);
    }

    // Whether the candy at the cell shows its rocking hint picture.
    bool rocking(int x, int y) const
    {
        // The cast gives null for an empty cell and for a piece of another class, so both count as
        // not rocking.
        auto* candy = dynamic_cast<GameCandyNormal*>(board->getCandy(cell(x, y)));
        // Both halves matter: the hint picture must be showing and the normal one hidden. The null
        // test comes first because a candy may have no hint picture.
        return candy && candy->getTipSprite() && candy->getTipSprite()->isVisible() &&
               !candy->getPicture()->isVisible();
    }
    // The cells whose candies rock.
    std::set<std::pair<int, int>> rockingCells() const
    {
        std::set<std::pair<int, int>> cells;
        // Walks the 9 by 10 board row by row: i = 13 is column 4 of row 1.
        for (int i = 0; i < 90; ++i)
            if (rocking(i % 9, i / 9)) cells.insert({i % 9, i / 9});
        return cells;
    }
    // The cells as the hint lists them, whether or not their pieces move. Being a set, it compares
    // without regard to the order of the list.
    std::set<std::pair<int, int>> tipCells() const
    {
        std::set<std::pair<int, int>> cells;
        for (const Vec2& c : idel()->getTipCells())
            cells.insert({static_cast<int>(c.x), static_cast<int>(c.y)});
        return cells;
    }
};

TEST_F(HintsTip, ThePairRocksThreeSecondsAfterTheHintIsArmed)
{
    // The two reds at the top left are the only pair: the third red, at (2, 1), touches (1, 0)
    // only at a corner.
    enterRows({"Nr Nr Ny Nb . . . . .", "Ny Nb Nr Ny . . . . ."});
    ASSERT_TRUE(idel()->checkHaveEffectiveCandyExchange());
    idel()->scheduleTip();
    EXPECT_TRUE(idel()->isTipArmed());
    // The two steps bracket the 3 s wait at 2.95 s and 3.05 s, so the test does not hang on
    // rounding at exactly 3 s.
    step(2.95f);
    EXPECT_TRUE(rockingCells().empty());
    EXPECT_EQ(timesPlayed(CtlCandyIdel::kTipSound), 0);
    step(0.1f);
    const std::set<std::pair<int, int>> pair = {{0, 0}, {1, 0}};
    EXPECT_EQ(rockingCells(), pair);
    EXPECT_EQ(tipCells(), pair);
    EXPECT_EQ(timesPlayed(CtlCandyIdel::kTipSound), 1);
    // Armed means waiting, not showing: the flag drops as soon as the hint appears.
    EXPECT_FALSE(idel()->isTipArmed());
    // It keeps rocking; the sound is not repeated.
    step(5.f);
    EXPECT_EQ(rockingCells(), pair);
    EXPECT_EQ(timesPlayed(CtlCandyIdel::kTipSound), 1);
    // Stopped: every candy shows its picture again.
    idel()->stopTip();
    EXPECT_TRUE(rockingCells().empty());
    EXPECT_TRUE(tipCells().empty());
}

// Each case is a small script of operations and waits, with the board looked at after every step,
// including the steps that take no time.
TEST_F(HintsTip, TimersOnTheSteppedClock)
{
    enterRows({"Nr Nr Ny . . . . . ."});
    enum Op
    {
        Arm,
        Stop,
        // Ends the wait but leaves a hint that is already showing, whereas Stop ends both.
        StopFlagOnly,
        Wait
    };
    struct Step
    {
        Op op;
        float seconds; // for Wait
        bool rockingAfter;
    };
    struct Case
    {
        const char* name;
        std::vector<Step> steps;
    };
    // In the first case the second arming comes at 2 s, so at 4.9 s the first wait would be long
    // over, yet nothing may rock. The hint appears only at 5.05 s, which is 3.05 s after the
    // second arming.
    const Case cases[] = {
        {"arming again restarts the wait",
         {{Arm, 0, false}, {Wait, 2.f, false}, {Arm, 0, false}, {Wait, 2.9f, false}, {Wait, 0.15f, true}}},
        {"stopped before it shows",
         {{Arm, 0, false}, {Wait, 1.f, false}, {Stop, 0, false}, {Wait, 5.f, false}}},
        {"disarmed before it shows",
         {{Arm, 0, false}, {Wait, 1.f, false}, {StopFlagOnly, 0, false}, {Wait, 5.f, false}}},
        {"disarming leaves a running hint alone",
         {{Arm, 0, false}, {Wait, 3.05f, true}, {StopFlagOnly, 0, true}, {Wait, 1.f, true}}},
        {"stopping ends a running hint", {{Arm, 0, false}, {Wait, 3.05f, true}, {Stop, 0, false}}},
        {"a running hint ends when armed again and shows again later",
         {{Arm, 0, false}, {Wait, 3.05f, true}, {Arm, 0, false}, {Wait, 2.9f, false}, {Wait, 0.15f, true}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases share one board, and some end with the hint still running, so each starts by
        // stopping it.
        idel()->stopTip();
        int i = 0;
        for (const Step& s : c.steps) {
            switch (s.op) {
            case Arm:
                idel()->scheduleTip();
                break;
            case Stop:
                idel()->stopTip();
                break;
            case StopFlagOnly:
                idel()->stopTipScheduleAndFlag();
                break;
            case Wait:
                step(s.seconds);
                break;
            }
            // Asks only whether anything rocks; which cells do is checked in the test of the pair.
            EXPECT_EQ(!rockingCells().empty(), s.rockingAfter) << "after step " << i;
            ++i;
        }
    }
}

TEST_F(HintsTip, ABoardWithoutATapShowsNothingAndALoneSpecialIsShownStill)
{
    // Four different colours give no group to tap, so once the wait is over there is no list, no
    // sound and no armed flag left.
    enterRows({"Nr Ny Nb Ng . . . . ."});
    EXPECT_FALSE(idel()->checkHaveEffectiveCandyExchange());
    idel()->scheduleTip();
    step(3.5f);
    EXPECT_TRUE(rockingCells().empty());
    EXPECT_TRUE(tipCells().empty());
    EXPECT_EQ(timesPlayed(CtlCandyIdel::kTipSound), 0);
    EXPECT_FALSE(idel()->isTipArmed());

    // A special on its own counts as a tap, so column 2 is the cell to show.
    enterRows({"Nr Ny H Nb . . . . ."});
    ASSERT_TRUE(idel()->checkHaveEffectiveCandyExchange());
    idel()->scheduleTip();
    step(3.05f);
    EXPECT_EQ(tipCells(), (std::set<std::pair<int, int>>{{2, 0}}));
    EXPECT_TRUE(rockingCells().empty()) << "specials have no hint animation";
    // The count was still 0 on the board before, so this one play belongs to the lone special.
    EXPECT_EQ(timesPlayed(CtlCandyIdel::kTipSound), 1);
}

TEST_F(HintsTip, TheBoardLeavingStopsTheHint)
{
    enterRows({"Nr Nr . . . . . . ."});
    idel()->scheduleTip();
    board->removeFromParent();
    // Removing the board may have destroyed it, and the fixture's helpers read through this
    // pointer.
    board = nullptr;
    EXPECT_FALSE(idel()->isTipArmed());
    // Runs past the 3 s wait. With no board left to look at, the sound is the sign by which a
    // surviving timer would show itself.
    step(4.f);
    EXPECT_EQ(timesPlayed(CtlCandyIdel::kTipSound), 0);
    // A new board starts with the hint disarmed.
    enterRows({"Nr Nr . . . . . . ."});
    EXPECT_FALSE(idel()->isTipArmed());
    EXPECT_TRUE(idel()->getTipCells().empty());
}

// Adds the shader programs that the lit look is drawn with, and the means to compare two captures
// cell by cell.
class HintsTipImage : public HintsTip
{
  protected:
    void SetUp() override
    {
        HintsTip::SetUp();
        game::createShaderGLProgram();
    }
    void TearDown() override
    {
        // Reverse of the set-up: the programs go before the base fixture takes down what it had
        // set up ahead of them.
        game::resetGlProgramArray();
        HintsTip::TearDown();
    }
    // Reads the pixel at a design position. The capture may differ in size, so both axes are
    // scaled, and y is flipped: with a scale of 1 and a height of 100, y = 0 reads row 99 and y =
    // 99 reads row 0.
    static fenmo2d::Color4B at(const fenmo2d::RgbaImage& image, const Vec2& design)
    {
        const float sx = image.width / static_cast<float>(boardshot::kImageWidth);
        const float sy = image.height / static_cast<float>(boardshot::kImageHeight);
        return fenmo2d::test::GLTestEnv::pixelAt(image, static_cast<int>(design.x * sx),
                                                 image.height - 1 - static_cast<int>(design.y * sy));
    }
    // Sum of channel differences over a square of the cell's centre.
    int difference(const fenmo2d::RgbaImage& a, const fenmo2d::RgbaImage& b, int x, int y) const
    {
        // Grid positions belong to the candy layer, and the test moves the board, so they have to
        // be converted before they can address the image.
        const Vec2 centre = board->getLyCandy()->convertToWorldSpace(board->getGridPosition(cell(x, y)));
        int sum = 0;
        // 13 by 13 sample points, 169 in all, over red, green and blue. The limit of 2000 used
        // below is therefore an average change of about 12 per point.
        for (int dy = -24; dy <= 24; dy += 4)
            for (int dx = -24; dx <= 24; dx += 4) {
                const fenmo2d::Color4B p = at(a, centre + Vec2(float(dx), float(dy)));
                const fenmo2d::Color4B q = at(b, centre + Vec2(float(dx), float(dy)));
                sum += std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b);
            }
        return sum;
    }
};

// Five greens (the horizontal-stripe look) rock under the light a tenth of a second into the hint.
TEST_F(HintsTipImage, GoldenHintLookOfAGroupOfFive)
{
    // Added before the board, so at equal z order it is drawn behind it.
    scene->addChild(fenmo2d::LayerColor::create(fenmo2d::Color4B(86, 120, 178, 255), boardshot::kImageWidth,
                                                boardshot::kImageHeight));
    // The five greens are the only group of more than one: every other colour meets its like only
    // at corners.
    Grid pieces = filled(".");
    pieces[3] = "Nb Ng Ng Ng Ny Nr Np Nb Ny";
    pieces[4] = "Ny Nb Ng Ng Nr Np Nb Ny Nr";
    pieces[5] = "Nr Ny Nb Nr Np Nb Ny Nr Np";
    Grid tiles = filled(".");
    for (int y = 3; y <= 5; ++y)
        tiles[y] = "o o o o o o o o o";
    setLevel(tiles, pieces);
    ASSERT_NE(enterBoard(), nullptr);
    // Puts the middle of the board's layer on the middle of the image. It has to happen before the
    // first capture, as both must show the board in the same place.
    board->setPosition(boardshot::kImageWidth / 2.f - CtlTileMap::kLayerWidth / 2.f,
                       boardshot::kImageHeight / 2.f - CtlTileMap::kLayerHeight / 2.f);
    ASSERT_TRUE(idel()->checkHaveEffectiveCandyExchange());
    ASSERT_EQ(idel()->getGroups().front().size(), 5u);
    idel()->scheduleTip();
    // The captures fall 0.1 s before and 0.1 s after the end of the wait, so the start of the hint
    // lies between them.
    step(2.9f);
    const fenmo2d::RgbaImage still = boardshot::captureScene(scene);
    step(0.2f);
    const fenmo2d::RgbaImage hint = boardshot::captureScene(scene);
    ASSERT_FALSE(still.empty());
    ASSERT_FALSE(hint.empty());

    // The group's candies changed; every other candy looks the same.
    const std::set<std::pair<int, int>> group = {{1, 3}, {2, 3}, {3, 3}, {2, 4}, {3, 4}};
    for (int y = 3; y <= 5; ++y)
        for (int x = 0; x < 9; ++x) {
            // Candies outside the group must match exactly, so nothing else near their centres may
            // move between the captures. Samples end 24 units from the centre; what lies farther
            // out is left to the golden image.
            if (group.count({x, y}))
                EXPECT_GT(difference(still, hint, x, y), 2000) << x << "," << y;
            else
                EXPECT_EQ(difference(still, hint, x, y), 0) << x << "," << y;
        }
    // llvmpipe renders the same bytes run after run; the tolerance covers rounding at the lit edges.
    const auto result = fenmo2d::test::compareWithGolden(hint, "hint_group_of_five", {3, 400});
    EXPECT_TRUE(result.ok) << result.message;
}

} // namespace
