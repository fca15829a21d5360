// The looks of the obstacle pieces on a board as the level starts, compared
// with a golden image (offscreen renderer): blockers of every layer count,
// coloured and metal, ice, doughnuts, jars and eggs, both makers, toasters,
// washer and soap, gifts, hats and the eight collectables. Each obstacle cell
// is also checked against the same board with that cell left empty: the piece
// draws something of its own there.
#include "BoardTestEnv.h"
#include "GoldenImage.h"
#include "LevelSource.h"

namespace {

using board_test::BoardTest;
using board_test::Grid;
using fenmo2d::Color4B;
using fenmo2d::RgbaImage;
using fenmo2d::Vec2;
using fenmo2d::test::GLTestEnv;

const fenmo2d::test::GoldenTolerance kTolerance{3, 400};

// Six rows of obstacles above four rows of plain candies.
const Grid kObstacleRows = {
    "K1 K2 K3 Kr2 Kb3 Km1 Km2 Ko3 Ng",  // blockers
    "Ir1 Iy2 Ib3 Ig1 Ip2 Io3 Nb Ny Ng", // ice
    "D Dr Dy Db Dg Dp Do D1 D2",        // doughnut, jars, eggs of one and two stages
    "M2 M3 M4 Y2 Y3 Y4 T Tr Tb",        // makers and toasters
    "W1 W2 Qr1 Qy2 Qb3 Q1 Q2 Q3 A1",    // washer, soap, gifts, a colourless hat
    "Ar1 Ay1 Ab1 Ag1 Ap1 Ao1 F1 F2 F3", // hats and collectables
    "F4 F5 F6 F7 F8 Nr Ny Nb Ng",       "Nr Ny Nb Ng Np No Nr Ny Nb",
    "Ng Np No Nr Ny Nb Ng Np No",       "Nr Ny Nb Ng Np No Nr Ny Nb",
};

bool isObstacle(const std::string& token)
{
    return token[0] != 'N';
}

std::vector<std::string> tokens(const std::string& row)
{
    std::vector<std::string> out;
    std::string word;
    for (char c : row + " ") {
        if (c != ' ') {
            word += c;
        } else if (!word.empty()) {
            out.push_back(word);
            word.clear();
        }
    }
    return out;
}

class ObstacleLooks : public BoardTest
{
  protected:
    RgbaImage render(const Grid& pieces)
    {
        std::string text = "level 1\nmoves 20\nstars 1000 2000 3000\ntiles\n";
        for (int y = 0; y < 10; ++y)
            text += "  o o o o o o o o o\n";
        text += "pieces\n";
        for (const std::string& row : pieces)
            text += "  " + row + "\n";
        std::string error;
        if (!levelc::parseLevel(text, level, error)) {
            ADD_FAILURE() << error;
            return {};
        }
        boardshot::Options options;
        options.levelData = &level;
        options.seed = 7;
        return boardshot::renderLevel(options);
    }

    // The image pixels of a square of 40 design units around a cell's centre.
    std::vector<Color4B> aroundCell(const RgbaImage& image, int x, int y) const
    {
        CtlTileMap* b = game::_ctlTileMap;
        const Vec2 world = b->getLyCandy()->convertToWorldSpace(b->getGridPosition(cell(x, y)));
        const float sx = image.width / static_cast<float>(boardshot::kImageWidth);
        const float sy = image.height / static_cast<float>(boardshot::kImageHeight);
        std::vector<Color4B> pixels;
        for (int dy = -20; dy <= 20; dy += 2)
            for (int dx = -20; dx <= 20; dx += 2)
                pixels.push_back(
                    GLTestEnv::pixelAt(image, static_cast<int>((world.x + dx) * sx),
                                       image.height - 1 - static_cast<int>((world.y + dy) * sy)));
        return pixels;
    }

    s_level_data level;
};

TEST_F(ObstacleLooks, EveryObstacleShowsItsLook)
{
    const RgbaImage image = render(kObstacleRows);
    ASSERT_FALSE(image.empty());
    const auto result = fenmo2d::test::compareWithGolden(image, "pieces_obstacle_looks", kTolerance);
    EXPECT_TRUE(result.ok) << result.message;
    EXPECT_EQ(count("could not be read"), 0) << "every obstacle finds its scene file";

    std::vector<std::vector<Color4B>> shown;
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 9; ++x)
            shown.push_back(aroundCell(image, x, y));

    Grid empty = kObstacleRows;
    for (std::string& row : empty) {
        std::string out;
        for (const std::string& t : tokens(row))
            out += (out.empty() ? "" : " ") + (isObstacle(t) ? std::string(".") : t);
        row = out;
    }
    const RgbaImage bare = render(empty);
    ASSERT_FALSE(bare.empty());
    for (int y = 0; y < 10; ++y) {
        const std::vector<std::string> row = tokens(kObstacleRows[static_cast<size_t>(y)]);
        for (int x = 0; x < 9; ++x) {
            if (!isObstacle(row[static_cast<size_t>(x)])) continue;
            const std::vector<Color4B>& a = shown[static_cast<size_t>(y * 9 + x)];
            const std::vector<Color4B> b = aroundCell(bare, x, y);
            int changed = 0;
            for (size_t i = 0; i < a.size(); ++i)
                changed +=
                    std::abs(a[i].r - b[i].r) + std::abs(a[i].g - b[i].g) + std::abs(a[i].b - b[i].b) > 24;
            EXPECT_GT(changed, static_cast<int>(a.size()) / 4)
                << row[static_cast<size_t>(x)] << " at (" << x << ", " << y << ") shows nothing of its own";
        }
    }
}

} // namespace
