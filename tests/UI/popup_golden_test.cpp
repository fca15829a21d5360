// The win and lose popups over the level screen as the player sees them,
// golden images at half size, backed by checks that the labels the player
// reads carry this play's values and stand inside the screen.
#include <filesystem>

#include "GLTestEnv.h"
#include "GoldenImage.h"
#include "OrvUtil.h"
#include "popup_fixture.h"
#include "renderer/Renderer.h"

namespace {

using fenmo2d::Node;
using fenmo2d::Rect;
using fenmo2d::Vec2;
using fenmo2d::test::GLTestEnv;
using popup_test::PopupTest;

// Both tests enter a seeded level, end it by calling the level layer directly, and check texts and
// visibility before the picture, so a wrong value is named and not only seen as differing pixels.
class PopupGolden : public PopupTest
{
  protected:
    // Returns the full-size picture; the caller halves it for the comparison. The file is named
    // after the running test, so a second call in the same test would overwrite the first picture.
    fenmo2d::RgbaImage draw()
    {
        const fenmo2d::RgbaImage image = GLTestEnv::drawFrame([&](fenmo2d::Renderer* r) {
            scene->visit(r, fenmo2d::Mat4::IDENTITY, fenmo2d::FLAGS_TRANSFORM_DIRTY);
        });
        const std::string out = std::string(PLUMORA_TEST_OUT) + "/popups/";
        std::filesystem::create_directories(out);
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        fenmo2d::Screenshot::writePng(out + info->name() + ".png", image);
        return image;
    }
    // The label's box lies on the screen.
    static void expectOnScreen(RIdezLayer* popup, const char* member)
    {
        Node* node = popup->getByName(member);
        ASSERT_NE(node, nullptr) << member;
        // The box is taken through all parents into world space, so a scaled or moved popup counts
        // with its real place.
        const Rect box = fenmo2d::RectApplyTransform(Rect(Vec2::ZERO, node->getContentSize()),
                                                     node->getNodeToWorldTransform());
        const Rect screen(0.f, 0.f, kDesignWidth, kDesignHeight);
        // The transformed box is upright, so two opposite corners inside the screen mean the whole
        // box is inside.
        EXPECT_TRUE(screen.containsPoint(Vec2(box.getMinX(), box.getMinY())) &&
                    screen.containsPoint(Vec2(box.getMaxX(), box.getMaxY())))
            << member;
        // An empty label has no width and would pass the corner check, hence the minimum.
        EXPECT_GT(box.size.width, 4.f) << member;
    }
    void playSeeded(int level)
    {
        // The seed comes before the level is entered, so the board behind the popup is the same on
        // each run.
        OrvUtil::seedRandom(7);
        ASSERT_NE(playLevel(level, "moves 12\nstars 300 600 900\ngoal red 40"), nullptr);
    }
};

TEST_F(PopupGolden, TheWinPopupWithThreeStars)
{
    playSeeded(12);
    // The score is added without playing a move, and the three stars are handed to onGameWin
    // directly. With no better score stored for the level, both labels read 18460.
    CtlGameScore::getInstance()->addScore(18460);
    lyGame->onGameWin(3);
    LyGameWin* popup = winPopup();
    ASSERT_NE(popup, nullptr);
    // The stars' entry, and the hand 2 s after the interstitial.
    step(2.6f);
    EXPECT_EQ(popup->getLabel("bmf_score")->getString(), "18460");
    EXPECT_EQ(popup->getLabel("bmf_high_score")->getString(), "18460");
    EXPECT_EQ(popup->getLabel("lbLevel")->getString(), "12");
    for (const char* member : {"bmf_score", "bmf_high_score", "lbLevel"})
        expectOnScreen(popup, member);
    for (const char* member : {"btnContinue", "btnEvaluate", "btnClose", "nd_shouzhi_play", "star3"})
        EXPECT_TRUE(shown(popup->getByName(member))) << member;
    const fenmo2d::RgbaImage image = draw();
    const fenmo2d::test::GoldenResult golden =
        fenmo2d::test::compareWithGolden(fenmo2d::test::halfSize(image), "popup_win", {3, 80});
    EXPECT_TRUE(golden.ok) << golden.message;
}

TEST_F(PopupGolden, TheLosePopupWithItsPlainFace)
{
    playSeeded(37);
    lyGame->onGameLose(LOSE_CONDITION_NO_MOVES);
    // The lose popup is reached through the global pointer, while winPopup() searches the level
    // layer's children.
    LyGameLose* popup = game::_lyGameLose;
    ASSERT_NE(popup, nullptr);
    // The entry, and the hand 0.5 s after the interstitial.
    step(1.4f);
    // The fixture's videoReady stays false here, so no video is on offer: the popup shows the
    // retry button and keeps btnAdsVideo hidden.
    EXPECT_FALSE(popup->isVideoFace());
    EXPECT_EQ(popup->getLabel("lbLevel")->getString(), "37");
    expectOnScreen(popup, "lbLevel");
    for (const char* member : {"btnRetry", "btnClose", "nd_shouzhi_play"})
        EXPECT_TRUE(shown(popup->getByName(member))) << member;
    EXPECT_FALSE(shown(popup->getByName("btnAdsVideo")));
    const fenmo2d::RgbaImage image = draw();
    const fenmo2d::test::GoldenResult golden =
        fenmo2d::test::compareWithGolden(fenmo2d::test::halfSize(image), "popup_lose", {3, 80});
    EXPECT_TRUE(golden.ok) << golden.message;
}

} // namespace
