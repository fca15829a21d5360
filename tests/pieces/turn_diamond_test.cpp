// The colour-changing candy: its colour list read from the data word, the
// draw of a new colour at each turn end (stopped by a locked piece), the
// picture that follows at the next refresh, its death and the lit hint.
#include <map>

#include "2d/Sprite.h"
#include "2d/SpriteFrameCache.h"
#include "ClightSprite.h"
#include "CnormalMappedSprite.h"
#include "CtlCandyDiamond.h"
#include "GameCandyDiamond.h"
#include "turn_fixture.h"

namespace {

using turn_test::grid;
using turn_test::TurnBoard;

class Diamond : public TurnBoard
{
  protected:
    CtlCandyDiamond* diamonds() const { return CtlCandyDiamond::getInstance(); }
    static bool shows(fenmo2d::Sprite* sprite, const std::string& frame)
    {
        fenmo2d::SpriteFrame* f = fenmo2d::SpriteFrameCache::getInstance()->getSpriteFrameByName(frame);
        return sprite && f && sprite->isFrameDisplayed(f);
    }
};

TEST(DiamondColours, TheListIsTheOctalDigitsFromTheLowestUpToTheFirstZero)
{
    struct Case
    {
        int data;
        std::vector<int> colours;
    } cases[] = {
        {0, {}},
        {0321, {1, 2, 3}}, // 209
        {021, {1, 2}},     // 17
        {04, {4}},
        {010, {}},   // the lowest code is 0: nothing follows
        {0605, {5}}, // the 0 in the middle ends the list
        {0654321, {1, 2, 3, 4, 5, 6}},
        {01111111, {1, 1, 1, 1, 1, 1, 1}},
        {077, {7, 7}},
        // Every 3-bit group of a word with all bits set is 7, and the top two bits make a 3.
        {-1, {7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 3}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GameCandyDiamond::colourList(c.data), c.colours) << c.data;
}

TEST_F(Diamond, EachTurnEndDrawsAColourFromTheList)
{
    // 17 is red or yellow; 4 only green; 0 nothing; seven entries are too many; 7 is no candy colour.
    ASSERT_NE(play(grid({{0, 0, "Xr17"}, {1, 0, "Xr4"}, {2, 0, "Xb"}, {3, 0, "Xb:299593"}, {4, 0, "Xg7"}})),
              nullptr);
    ASSERT_EQ(at<GameCandyDiamond>(3, 0)->getColorArray().size(), 7u);
    std::map<int, int> drawn;
    for (int i = 0; i < 200; ++i) {
        EXPECT_TRUE(diamonds()->startCandyDiamond());
        drawn[at<GameCandyDiamond>(0, 0)->getColor()] += 1;
        EXPECT_EQ(at<GameCandyDiamond>(1, 0)->getColor(), CANDY_COLOR_GREEN);
        EXPECT_EQ(at<GameCandyDiamond>(2, 0)->getColor(), CANDY_COLOR_BLUE);
        EXPECT_EQ(at<GameCandyDiamond>(3, 0)->getColor(), CANDY_COLOR_BLUE);
        EXPECT_EQ(at<GameCandyDiamond>(4, 0)->getColor(), CANDY_COLOR_GREEN);
    }
    ASSERT_EQ(drawn.size(), 2u);
    EXPECT_GT(drawn[CANDY_COLOR_RED], 60);
    EXPECT_GT(drawn[CANDY_COLOR_YELLOW], 60);
    // The step lists the board's colour changers in row-major order.
    ASSERT_EQ(diamonds()->getDiamonds().size(), 5u);
    EXPECT_EQ(diamonds()->getDiamonds()[4], at<GameCandyDiamond>(4, 0));

    // Alone with lists that never change, no draw is made.
    leaveBoard();
    ASSERT_NE(play(grid({{2, 0, "Xb"}, {3, 3, "Xb:299593"}})), nullptr);
    EXPECT_FALSE(diamonds()->startCandyDiamond());
}

TEST_F(Diamond, TheNewColourShowsAtTheNextPictureRefresh)
{
    ASSERT_NE(play(grid({{4, 4, "Xr4"}})), nullptr);
    auto* piece = at<GameCandyDiamond>(4, 4);
    EXPECT_TRUE(shows(piece->getPicture(), "candy_30_1_0.png"));
    diamonds()->startCandyDiamond();
    EXPECT_EQ(piece->getColor(), CANDY_COLOR_GREEN);
    EXPECT_TRUE(shows(piece->getPicture(), "candy_30_1_0.png")) << "not before the refresh";
    piece->changeData(5);
    EXPECT_TRUE(shows(piece->getPicture(), "candy_30_4_0.png")) << "always the plain picture";
    EXPECT_EQ(piece->getData(), 4);
    EXPECT_EQ(piece->getPngTipName(CANDY_TYPE_NORMAL, CANDY_COLOR_RED, 2), "candy_30_4_0_tip.png");
}

TEST_F(Diamond, ALockedPieceStopsTheStepForItselfAndThoseAfterIt)
{
    board_test::Grid tiles = board_test::filled("o");
    tiles[2] = "o o o o oL o o o o";
    // Red pieces whose only colour is green: the ones that were drawn turn green.
    ASSERT_NE(
        play(grid({{0, 0, "Xr4"}, {8, 1, "Xr4"}, {1, 2, "Xr4"}, {4, 2, "Xr4"}, {6, 2, "Xr4"}, {0, 9, "Xr4"}}),
             "", tiles),
        nullptr);
    ASSERT_TRUE(at<GameCandyDiamond>(4, 2)->isLock());
    EXPECT_TRUE(diamonds()->startCandyDiamond());
    const struct
    {
        int x, y;
        CANDY_COLOR colour;
    } expected[] = {{0, 0, CANDY_COLOR_GREEN}, {8, 1, CANDY_COLOR_GREEN}, {1, 2, CANDY_COLOR_GREEN},
                    {4, 2, CANDY_COLOR_RED},   {6, 2, CANDY_COLOR_RED},   {0, 9, CANDY_COLOR_RED}};
    for (const auto& e : expected)
        EXPECT_EQ(at<GameCandyDiamond>(e.x, e.y)->getColor(), e.colour) << e.x << "," << e.y;
    // A locked first piece stops everything: no draw at all.
    leaveBoard();
    tiles[2] = "oL o o o o o o o o";
    ASSERT_NE(play(grid({{0, 2, "Xr4"}, {5, 5, "Xr4"}}), "", tiles), nullptr);
    EXPECT_FALSE(diamonds()->startCandyDiamond());
    EXPECT_EQ(at<GameCandyDiamond>(5, 5)->getColor(), CANDY_COLOR_RED);
}

TEST_F(Diamond, APieceOutOfItsCellDrawsNothingAndADeadOneLeavesTheList)
{
    ASSERT_NE(play(grid({{2, 2, "Xr4"}, {3, 3, "Xy4"}})), nullptr);
    auto* away = at<GameCandyDiamond>(2, 2);
    board->setCandy(cell(2, 2), nullptr);
    EXPECT_FALSE(diamonds()->genRandomColor(away));
    EXPECT_FALSE(diamonds()->genRandomColor(nullptr));
    board->setCandy(cell(2, 2), away);
    EXPECT_TRUE(diamonds()->genRandomColor(away));
    auto* crushed = at<GameCandyDiamond>(3, 3);
    crushed->retain();
    ASSERT_EQ(diamonds()->getDiamonds().size(), 2u);
    crushed->beat(false, false);
    EXPECT_TRUE(crushed->isCandyDead());
    EXPECT_EQ(diamonds()->getDiamonds().size(), 1u);
    EXPECT_TRUE(contains("~~~~~~~~~~~~~~diamond number: 1"));
    EXPECT_EQ(board->getCandy(cell(3, 3)), nullptr);
    crushed->release();
}

TEST_F(Diamond, TheHintShowsTheLitTipInPlaceOfThePicture)
{
    ASSERT_NE(play(grid({{1, 1, "Xo6"}})), nullptr);
    auto* piece = at<GameCandyDiamond>(1, 1);
    piece->tipAnim(0);
    ASSERT_NE(piece->getTipSprite(), nullptr);
    ASSERT_NE(piece->getLight(), nullptr);
    EXPECT_TRUE(piece->getTipSprite()->isVisible());
    EXPECT_FALSE(piece->getPicture()->isVisible());
    EXPECT_FALSE(piece->getLight()->isVisible());
    ens::ClightSprite* light = piece->getLight();
    piece->tipAnim(0);
    EXPECT_EQ(piece->getLight(), light);
    piece->tipAnimStop();
    EXPECT_FALSE(piece->getTipSprite()->isVisible());
    EXPECT_TRUE(piece->getPicture()->isVisible());
    EXPECT_EQ(light->getNumberOfRunningActions(), 0);
    // The colour-bomb look takes the picture in.
    piece->setWaitForDeadForSpe();
    auto* wrapper = dynamic_cast<RIdezLayer*>(piece->getConversionNode());
    ASSERT_NE(wrapper, nullptr);
    EXPECT_EQ(piece->getPicture()->getParent(), wrapper->getByName("candyNd"));
    EXPECT_EQ(piece->getLocalZOrder(), 107);
}

} // namespace
