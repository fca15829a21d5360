// The level screen as the player sees it: its start (the goal tip gone, the
// board filled) and its end after a win (the goals ticked, the bonus-time
// effect played). Golden images at half size, backed by checks that
// the goal panel, the moves, the score bar and the board stand where the
// layout puts them and are drawn.
#include <cmath>
#include <filesystem>

#include "CtlGameGuide.h"
#include "CtlGameLoop.h"
#include "GLTestEnv.h"
#include "GoldenImage.h"
#include "LevelPlayer.h"
#include "OrvUtil.h"
#include "RIdezBtn.h"
#include "TurnTestEnv.h"
#include "base/EventListenerCustom.h"
#include "level_screen_fixture.h"
#include "renderer/Renderer.h"

namespace {

using board_test::filled;
using board_test::Grid;
using fenmo2d::Node;
using fenmo2d::Rect;
using fenmo2d::Vec2;
using fenmo2d::test::GLTestEnv;
using level_screen_test::LevelScreenTest;

class LevelGolden : public LevelScreenTest
{
  protected:
    void TearDown() override
    {
        player.reset();
        LevelScreenTest::TearDown();
    }

    fenmo2d::RgbaImage draw()
    {
        const fenmo2d::RgbaImage image = GLTestEnv::drawFrame([&](fenmo2d::Renderer* r) {
            scene->visit(r, fenmo2d::Mat4::IDENTITY, fenmo2d::FLAGS_TRANSFORM_DIRTY);
        });
        const std::string out = std::string(PLUMORA_TEST_OUT) + "/level_screen/";
        std::filesystem::create_directories(out);
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        fenmo2d::Screenshot::writePng(out + info->name() + ".png", image);
        return image;
    }
    // A node's content box in world space (design units, y up).
    static Rect worldBox(Node* node)
    {
        return fenmo2d::RectApplyTransform(Rect(Vec2::ZERO, node->getContentSize()),
                                           node->getNodeToWorldTransform());
    }
    // Whether the image differs from the plain background somewhere in the box: something is drawn there.
    static int distinctColours(const fenmo2d::RgbaImage& image, const Rect& box)
    {
        std::vector<uint32_t> seen;
        for (int y = int(box.getMinY()); y < int(box.getMaxY()); y += 2)
            for (int x = int(box.getMinX()); x < int(box.getMaxX()); x += 2) {
                if (x < 0 || y < 0 || x >= image.width || y >= image.height) continue;
                const fenmo2d::Color4B c = GLTestEnv::pixelAt(image, x, image.height - 1 - y);
                const uint32_t key = (c.r / 32) << 6 | (c.g / 32) << 3 | (c.b / 32);
                if (std::find(seen.begin(), seen.end(), key) == seen.end()) seen.push_back(key);
            }
        return int(seen.size());
    }
    // The widgets the player reads, each inside the screen and showing more than one colour.
    void expectLegible(const fenmo2d::RgbaImage& image)
    {
        const Rect screen(0.f, 0.f, kDesignWidth, kDesignHeight);
        for (const char* member : {"lbMoveLimit", "LbGameScore", "spScoreProgress", "lbLevel"}) {
            Node* node = lyGame->getByName(member);
            ASSERT_NE(node, nullptr) << member;
            const Rect box = worldBox(node);
            EXPECT_TRUE(screen.containsPoint(Vec2(box.getMinX(), box.getMinY())) &&
                        screen.containsPoint(Vec2(box.getMaxX(), box.getMaxY())))
                << member;
            EXPECT_GT(distinctColours(image, box), 2) << member;
        }
        const auto cells = lyGame->getPassCondition();
        const size_t used = CtlWinCondition::getInstance()->getConditionKinds().size();
        for (size_t i = 0; i < used; ++i) {
            EXPECT_GT(distinctColours(image, worldBox(cells[i]->getSpGoal())), 2) << "goal " << i;
        }
        // The board: its used area lies below the panel and above the tray, inside the screen.
        CtlTileMap* board = lyGame->getTileMap();
        Node* candies = board->getLyCandy();
        const Rect area = fenmo2d::RectApplyTransform(
            Rect(board->getGridPosition(cell(0, 9)) - Vec2(45.f, 45.f), fenmo2d::Size(810.f, 900.f)),
            candies->getNodeToWorldTransform());
        EXPECT_GE(area.getMinX(), 0.f);
        EXPECT_LE(area.getMaxX(), kDesignWidth);
        EXPECT_LT(area.getMaxY(), worldBox(lyGame->getByName("spScoreProgress")).getMinY());
        EXPECT_GT(distinctColours(image, area), 8);
    }
    void playLevel()
    {
        OrvUtil::seedRandom(7);
        setLevelLines("moves 9\nstars 300 600 900\ngoal red 3\ngoal green 2\ngoal paper 2",
                      {"o o o o o o o o o", "o o o o o o o o o", "o o o o o o o o o", "o oP1 o o o o o oP1 o",
                       "o o o o o o o o o", "o o o o o o o o o", "o o o o o o o o o", "o o o o o o o o o",
                       "o o o o o o o o o", "o o o o o o o o o"});
        ASSERT_NE(enterLevelScene(), nullptr);
        step(goalTip()->iAnimTime(LyGameTip::kTimeline) + 0.2f);
        ASSERT_EQ(goalTip(), nullptr);
    }

    std::unique_ptr<levelplay::LevelPlayer> player;
};

TEST_F(LevelGolden, TheLevelAtItsStart)
{
    playLevel();
    const fenmo2d::RgbaImage image = draw();
    expectLegible(image);
    EXPECT_EQ(label("lbMoveLimit"), "9");
    EXPECT_EQ(label("LbGameScore"), "0");
    const fenmo2d::test::GoldenResult golden =
        fenmo2d::test::compareWithGolden(fenmo2d::test::halfSize(image), "level_screen_start", {3, 60});
    EXPECT_TRUE(golden.ok) << golden.message;
}

TEST_F(LevelGolden, TheLevelAfterAWin)
{
    // Red, green and paper goals, each done by one of two taps; the bonus time turns the moves left into
    // points.
    Grid tiles = filled("o");
    tiles[0] = "oS oS oS oS oS oS oS oS oS";
    tiles[9] = "oP1 oP1 o o o o o o o";
    Grid pieces = turn_test::checker();
    turn_test::put(pieces, 0, 9, "Nr");
    turn_test::put(pieces, 1, 9, "Nr");
    turn_test::put(pieces, 5, 9, "Ng");
    levelplay::Options options;
    options.levelSource = turn_test::source(
        tiles, pieces,
        turn_test::topSpawns() + "rule 1\n  Ny 100\n" + "goal red 2\ngoal green 2\ngoal paper 2\n", 30, 9);
    options.seed = kSeed;
    player = std::make_unique<levelplay::LevelPlayer>(options, levelplay::scripted({cell(0, 9), cell(4, 9)}));
    const levelplay::Result r = player->play();
    ASSERT_EQ(r.end, levelplay::EndState::Won);
    ASSERT_EQ(r.taps, 2);
    ASSERT_EQ(r.winPopupStars, 3) << player->boardText();
    scene = fenmo2d::Director::getInstance()->getRunningScene();
    lyGame = player->levelLayer();
    ASSERT_NE(lyGame, nullptr);
    const auto goals = lyGame->getPassCondition();
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(goals.at(i)->getLbGoal()->getParent(), nullptr) << "goal " << i << " shows its tick";
    EXPECT_FALSE(goals.at(3)->getCellNode()->isVisible()) << "the fourth cell has no goal";

    const fenmo2d::RgbaImage image = draw();
    expectLegible(image);
    EXPECT_EQ(label("lbMoveLimit"), "0");
    EXPECT_EQ(label("LbGameScore"), std::to_string(r.score));
    const fenmo2d::test::GoldenResult golden =
        fenmo2d::test::compareWithGolden(fenmo2d::test::halfSize(image), "level_screen_won", {3, 60});
    EXPECT_TRUE(golden.ok) << golden.message;
}

// New pieces wait above the top cells before they drop, where the goal panel and the score bar are: the
// board shows its pieces only over its cells and their top strips.
TEST_F(LevelGolden, PiecesAboveTheBoardAreNotDrawn)
{
    playLevel();
    const fenmo2d::RgbaImage before = draw();
    CtlTileMap* board = lyGame->getTileMap();
    Node* candies = board->getLyCandy();
    Vec2 born;
    ASSERT_TRUE(lyGame->getCandyBornPos(&born));
    const float bornY = candies->convertToNodeSpace(born).y;
    const float top = board->getGridPosition(cell(0, 0)).y + 45.f + CtlTileMap::kTopStripHeight;
    ASSERT_GT(bornY, top + 30.f) << "the spawn point lies above the board";
    // A piece at the spawn point of every column, one half-way down, and one straddling the top edge.
    std::vector<Node*> added;
    for (int x = 0; x < 9; ++x)
        for (float y : {bornY, (bornY + top) / 2.f, top}) {
            auto* piece = fenmo2d::Sprite::createWithSpriteFrameName("candy_1_1_1.png");
            ASSERT_NE(piece, nullptr);
            piece->setPosition(board->getGridPosition(cell(x, 0)).x, y);
            candies->addChild(piece, 40);
            added.push_back(piece);
        }
    const fenmo2d::RgbaImage after = draw();
    // Nothing changed above the board's top edge (rows counted from the image's top).
    const int edgeRow = after.height - int(std::ceil(candies->convertToWorldSpace(Vec2(0.f, top)).y)) - 1;
    int changedAbove = 0;
    for (int y = 0; y < edgeRow; ++y)
        for (int x = 0; x < after.width; ++x) {
            const fenmo2d::Color4B a = GLTestEnv::pixelAt(before, x, y), b = GLTestEnv::pixelAt(after, x, y);
            changedAbove += std::abs(a.r - b.r) > 2 || std::abs(a.g - b.g) > 2 || std::abs(a.b - b.b) > 2;
        }
    EXPECT_EQ(changedAbove, 0);
    // The lower half of the straddling pieces shows on the strip.
    int changedOnStrip = 0;
    const int stripRow = edgeRow + int(CtlTileMap::kTopStripHeight * game::_tileMapScale / 2.f);
    for (int x = 0; x < after.width; ++x) {
        const fenmo2d::Color4B a = GLTestEnv::pixelAt(before, x, stripRow),
                               b = GLTestEnv::pixelAt(after, x, stripRow);
        changedOnStrip += std::abs(a.r - b.r) > 20 || std::abs(a.g - b.g) > 20 || std::abs(a.b - b.b) > 20;
    }
    EXPECT_GT(changedOnStrip, 9 * 20);
    const fenmo2d::test::GoldenResult golden =
        fenmo2d::test::compareWithGolden(fenmo2d::test::halfSize(after), "level_screen_spawn", {3, 60});
    EXPECT_TRUE(golden.ok) << golden.message;
}

// The level tab of the game's last level, at full size: "LEVEL", a space, "1630", inside the tab.
TEST_F(LevelGolden, TheLevelTabOfTheLastLevel)
{
    game::_lvId = 1630;
    playLevel();
    const fenmo2d::RgbaImage image = draw();
    const Rect tab = worldBox(lyGame->getByName("spLevelTab"));
    // The tab and a margin of 6 points, rows counted from the top of the image.
    const int x0 = int(tab.getMinX()) - 6, width = int(tab.size.width) + 12,
              height = int(tab.size.height) + 12;
    const int top = image.height - int(tab.getMaxY()) - 6;
    fenmo2d::RgbaImage crop;
    crop.width = width;
    crop.height = height;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < 4; ++c)
                crop.pixels.push_back(
                    image.pixels[(size_t(top + y) * size_t(image.width) + size_t(x0 + x)) * 4 + size_t(c)]);
    const fenmo2d::test::GoldenResult golden =
        fenmo2d::test::compareWithGolden(crop, "level_tab_1630", {3, 20});
    EXPECT_TRUE(golden.ok) << golden.message;
}

TEST_F(LevelGolden, TheTutorialStepOverLevelOne)
{
    // Level 1 of the game's set, its first drop ended: the step lies over the board.
    OrvUtil::seedRandom(7);
    game::_lvId = 1;
    CtlLevelData::getInstance()->initLvMesById(1);
    ASSERT_EQ(CtlLevelData::getInstance()->getLvId(), 1);
    bool started = false;
    auto* events = fenmo2d::Director::getInstance()->getEventDispatcher();
    fenmo2d::EventListenerCustom* listener = events->addCustomEventListener(
        CtlGameLoop::kEventGameStart, [&started](fenmo2d::EventCustom*) { started = true; });
    ASSERT_NE(enterLevelScene(), nullptr);
    for (int frame = 0; !started && frame < 64 * 20; ++frame)
        step(1.f / 64.f);
    events->removeEventListener(listener);
    ASSERT_TRUE(started);
    RIdezLayer* guide = CtlGameGuide::getInstance()->getStep();
    ASSERT_NE(guide, nullptr);
    // Its timeline "in" played out.
    step(guide->iAnimTime("in") + 0.1f);

    // The bubble covers the goal panel: the step's texts and button are what the player reads.
    const fenmo2d::RgbaImage image = draw();
    const Rect screen(0.f, 0.f, kDesignWidth, kDesignHeight);
    for (const char* member : {"title", "text1", "text2", "callbackBtn"}) {
        Node* node = guide->getByName(member);
        ASSERT_NE(node, nullptr) << member;
        Rect box = worldBox(node);
        if (auto* button = dynamic_cast<RIdezBtn*>(node)) box = worldBox(button->getByName("btn"));
        EXPECT_TRUE(screen.containsPoint(Vec2(box.getMinX(), box.getMinY())) &&
                    screen.containsPoint(Vec2(box.getMaxX(), box.getMaxY())))
            << member;
        EXPECT_GT(box.size.width, 40.f) << member;
        EXPECT_GT(distinctColours(image, box), 2) << member;
    }
    const fenmo2d::test::GoldenResult golden =
        fenmo2d::test::compareWithGolden(fenmo2d::test::halfSize(image), "level_screen_guide", {3, 60});
    EXPECT_TRUE(golden.ok) << golden.message;
}

} // namespace
