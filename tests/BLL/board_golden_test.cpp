// Boards of the game's level set as they look when their level starts,
// compared with golden images (offscreen renderer) and backed by pixel checks
// of what must be where: a plain early level, locks on a stepped board, paper
// and portals around a hole, and an irregular board with its frame.
#include <algorithm>
#include <array>

#include "BoardTestEnv.h"
#include "Game9PalacesConstruct.h"
#include "GameTile.h"
#include "GoldenImage.h"
#include "LevelSource.h"

namespace {

using board_test::BoardTest;
using fenmo2d::Color4B;
using fenmo2d::RgbaImage;
using fenmo2d::Vec2;
using fenmo2d::test::GLTestEnv;

// llvmpipe renders the same bytes run after run; the tolerance covers rounding at
// the edges of scaled, filtered sprites.
const fenmo2d::test::GoldenTolerance kTolerance{3, 400};
const Color4B kBackground(86, 120, 178, 255);

class BoardGolden : public BoardTest
{
  protected:
    RgbaImage render(int level)
    {
        boardshot::Options options;
        options.level = level;
        options.seed = 7;
        return boardshot::renderLevel(options);
    }

    // The image pixel at the centre of a cell of the running board.
    Color4B atCell(const RgbaImage& image, int x, int y) const
    {
        CtlTileMap* b = game::_ctlTileMap;
        const Vec2 world = b->getLyCandy()->convertToWorldSpace(b->getGridPosition(cell(x, y)));
        return at(image, world);
    }
    // The image pixel of a design-space point.
    static Color4B at(const RgbaImage& image, const Vec2& design)
    {
        const float sx = image.width / static_cast<float>(boardshot::kImageWidth);
        const float sy = image.height / static_cast<float>(boardshot::kImageHeight);
        return GLTestEnv::pixelAt(image, static_cast<int>(design.x * sx),
                                  image.height - 1 - static_cast<int>(design.y * sy));
    }
    static bool near(const Color4B& a, const Color4B& b, int tolerance = 6)
    {
        return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
               std::abs(a.b - b.b) <= tolerance;
    }
    void expectGolden(const RgbaImage& image, const std::string& name)
    {
        ASSERT_FALSE(image.empty());
        EXPECT_EQ(image.width, static_cast<int>(kFrameWidth));
        EXPECT_EQ(image.height, static_cast<int>(kFrameHeight));
        const auto result = fenmo2d::test::compareWithGolden(image, name, kTolerance);
        EXPECT_TRUE(result.ok) << result.message;
    }
};

TEST_F(BoardGolden, APlainEarlyLevel)
{
    const RgbaImage image = render(2);
    expectGolden(image, "board_level_2");
    EXPECT_TRUE(near(at(image, Vec2(4.f, 4.f)), kBackground)) << "the level screen around the board";
    CtlTileMap* b = game::_ctlTileMap;
    ASSERT_NE(b, nullptr);
    for (int y = b->getMapMinY(); y <= b->getMapMaxY(); ++y)
        for (int x = b->getMapMinX(); x <= b->getMapMaxX(); ++x)
            EXPECT_FALSE(near(atCell(image, x, y), kBackground, 20))
                << "a candy on (" << x << ", " << y << ")";
}

TEST_F(BoardGolden, LocksOnASteppedBoard)
{
    const RgbaImage image = render(56);
    expectGolden(image, "board_level_56_locks");
    CtlTileMap* b = game::_ctlTileMap;
    ASSERT_NE(b, nullptr);
    int locks = 0;
    for (int i = 0; i < 90; ++i)
        if (GameTile* tile = b->getTile(cell(i % 9, i / 9)); tile && tile->isLock()) ++locks;
    EXPECT_GT(locks, 0);
    // The board's top-left cells are missing: the screen shows there.
    EXPECT_TRUE(near(atCell(image, 0, 0), kBackground)) << "outside the steps";
}

TEST_F(BoardGolden, PaperAndPortalsAroundAHole)
{
    const RgbaImage image = render(110);
    expectGolden(image, "board_level_110_paper_portals");
    CtlTileMap* b = game::_ctlTileMap;
    ASSERT_NE(b, nullptr);
    EXPECT_TRUE(near(atCell(image, 4, 4), kBackground)) << "the hole between the portals";
    EXPECT_FALSE(near(atCell(image, 4, 3), kBackground, 20));
    EXPECT_GT(CtlLevelData::getInstance()->getPortals().size(), 0u);
}

// Paper lies over the piece of its cell: the candy under it keeps its colours where the player reads it
// (the middle of the cell), while the paper shows at the cell's edge.
TEST_F(BoardGolden, PaperLeavesTheCandyUnderItReadable)
{
    // Rows 0-4 without paper, rows 5-9 with one layer; each column one colour all the way down.
    std::string text = "level 1\nmoves 20\nstars 1000 2000 3000\ntiles\n";
    for (int y = 0; y < 10; ++y)
        text += y < 5 ? "  o o o o o o o o o\n" : "  oP1 oP1 oP1 oP1 oP1 oP1 oP1 oP1 oP1\n";
    text += "pieces\n";
    for (int y = 0; y < 10; ++y)
        text += "  Nr Ny Nb Ng Np No Nr Ny Nb\n";
    s_level_data level;
    std::string error;
    ASSERT_TRUE(levelc::parseLevel(text, level, error)) << error;
    boardshot::Options options;
    options.levelData = &level;
    options.seed = 7;
    const RgbaImage image = boardshot::renderLevel(options);
    ASSERT_FALSE(image.empty());
    fenmo2d::Screenshot::writePng(std::string(PLUMORA_TEST_OUT) + "/board_paper_over_candies.png", image);
    CtlTileMap* b = game::_ctlTileMap;
    ASSERT_NE(b, nullptr);

    // The mean colour of the points within `half` board units of a cell's centre, offset by `at`.
    auto meanAround = [&](int x, int y, Vec2 offset, float half) {
        double sum[3] = {0, 0, 0};
        int n = 0;
        for (float dy = -half; dy <= half; dy += 2.f)
            for (float dx = -half; dx <= half; dx += 2.f) {
                const Vec2 point = b->getGridPosition(cell(x, y)) + offset + Vec2(dx, dy);
                const Color4B c = this->at(image, b->getLyCandy()->convertToWorldSpace(point));
                sum[0] += c.r;
                sum[1] += c.g;
                sum[2] += c.b;
                ++n;
            }
        return std::array<double, 3>{sum[0] / n, sum[1] / n, sum[2] / n};
    };
    auto farthest = [](const std::array<double, 3>& a, const std::array<double, 3>& b) {
        return std::max({std::abs(a[0] - b[0]), std::abs(a[1] - b[1]), std::abs(a[2] - b[2])});
    };
    for (int x = 0; x < 6; ++x) {
        SCOPED_TRACE(x);
        ASSERT_NE(b->getTile(cell(x, 7)), nullptr);
        ASSERT_EQ(b->getTile(cell(x, 7))->getPaperNum(), 1);
        // The candy's middle, 44 units square: nearly as without paper.
        EXPECT_LE(farthest(meanAround(x, 2, Vec2::ZERO, 22.f), meanAround(x, 7, Vec2::ZERO, 22.f)), 16.0);
        // The paper's edge along the cell's top side: plainly there.
        EXPECT_GE(farthest(meanAround(x, 2, Vec2(0.f, 41.f), 3.f), meanAround(x, 7, Vec2(0.f, 41.f), 3.f)),
                  40.0);
    }
}

TEST_F(BoardGolden, AnIrregularBoardAndItsFrame)
{
    const RgbaImage image = render(16);
    expectGolden(image, "board_level_16_shape");
    CtlTileMap* b = game::_ctlTileMap;
    ASSERT_NE(b, nullptr);
    ASSERT_NE(b->getEdgeFrame(), nullptr);
    EXPECT_GT(b->getEdgeFrame()->pieceCount(), 40u);
    // The rim's light pink just outside a left-edge cell, half a cell plus a few units from its centre.
    const Vec2 edge = b->getGridPosition(cell(b->getMapMinX(), 5)) - Vec2(50.f, 0.f);
    const Color4B rim = at(image, b->getLyEdge()->convertToWorldSpace(edge));
    EXPECT_GT(rim.r, 200);
    EXPECT_GT(rim.r, rim.b);
}

} // namespace
