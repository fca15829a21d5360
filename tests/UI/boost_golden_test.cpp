// The booster bar as the player sees it: at a level start with a brought-in
// booster landed in its slot, and with the cross selected over the board,
// its copy raised over the dimmed bar and its row and column marked.
// Golden images at half size.
#include <filesystem>

#include "GLTestEnv.h"
#include "GoldenImage.h"
#include "OrvUtil.h"
#include "boost_fixture.h"
#include "renderer/Renderer.h"

namespace {

using namespace boost_test;
using fenmo2d::test::GLTestEnv;

class BoostGolden : public BoostTest
{
  protected:
    fenmo2d::RgbaImage draw()
    {
        const fenmo2d::RgbaImage image = GLTestEnv::drawFrame([&](fenmo2d::Renderer* r) {
            scene->visit(r, fenmo2d::Mat4::IDENTITY, fenmo2d::FLAGS_TRANSFORM_DIRTY);
        });
        const std::string out = std::string(PLUMORA_TEST_OUT) + "/boost_golden/";
        std::filesystem::create_directories(out);
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        fenmo2d::Screenshot::writePng(out + info->name() + ".png", image);
        return image;
    }
    bool start()
    {
        OrvUtil::seedRandom(7);
        return startLevel(board_test::filled("o"), mixedPieces(), {{BOOST_KIND_2_XCROSS, 1, 1, 1.f, 2}});
    }
};

TEST_F(BoostGolden, TheBarAtALevelStart)
{
    ASSERT_TRUE(start());
    step(3.f); // the brought-in booster has landed
    IG_Boost* third = bar->getBoostArray()[2];
    ASSERT_TRUE(third->isEnable());
    EXPECT_EQ(third->getLabel("lbNum")->getString(), "2");
    const fenmo2d::test::GoldenResult golden =
        fenmo2d::test::compareWithGolden(fenmo2d::test::halfSize(draw()), "boost_bar_start", {3, 60});
    EXPECT_TRUE(golden.ok) << golden.message;
}

TEST_F(BoostGolden, TheCrossSelectedWithItsPreview)
{
    ASSERT_TRUE(start());
    step(3.f);
    IG_Boost* cross = bar->getBoostArray()[2];
    tapButton(cross);
    step(lyGame->iAnimTime(IG_Boost::kBoostIn) + 0.05f);
    touch(0, cell(3, 6));
    EXPECT_EQ(markerCells().size(), 19u) << "9 in the row, 10 in the column, the chosen cell in both";
    // The copy's "UseBoost" settles into its loop.
    step(0.3f);
    const fenmo2d::test::GoldenResult golden =
        fenmo2d::test::compareWithGolden(fenmo2d::test::halfSize(draw()), "boost_cross_selected", {3, 60});
    EXPECT_TRUE(golden.ok) << golden.message;
}

} // namespace
