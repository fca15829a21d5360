// Effects on screen, mid-course, against golden images: a stripe's row
// sweep, a big bomb gathering, and a colour bomb's beams out to its targets.
#include "BoardShot.h"
#include "GoldenImage.h"
#include "efx_specials_fixture.h"

namespace {

using namespace efx_test;
using fenmo2d::RgbaImage;

const fenmo2d::test::GoldenTolerance kTolerance{3, 600};

class EffectGolden : public EffectTest
{
  protected:
    void SetUp() override
    {
        // The base set-up comes first; the shader programs are then ready before a test draws its
        // frame.
        EffectTest::SetUp();
        game::createShaderGLProgram();
    }

    // Takes the whole running scene, so a change to the board or its pieces alters these images as
    // well as one to the effect.
    RgbaImage frame() { return boardshot::captureScene(fenmo2d::Director::getInstance()->getRunningScene()); }

    void expectGolden(const std::string& name)
    {
        const RgbaImage image = frame();
        // Leaves this helper alone: the calling test still goes on to settle the board.
        ASSERT_FALSE(image.empty());
        const auto result = fenmo2d::test::compareWithGolden(image, name, kTolerance);
        EXPECT_TRUE(result.ok) << result.message;
    }

    void runFor(float seconds)
    {
        // Steps whole frames; the 1e-4 keeps rounding in the sum from adding one more. At 0.005 s
        // a frame, 0.29 s is 58 steps.
        for (float t = 0.f; t + 1e-4f < seconds; t += kFrame)
            player->stepFrames(1);
    }
};

TEST_F(EffectGolden, ARowSweepHalfWayOut)
{
    ASSERT_TRUE(startWith({{cell(4, 5), "H"}}));
    tapAt(4, 5);
    runFor(0.29f);
    expectGolden("efx_row_sweep");
    ASSERT_TRUE(settle());
}

TEST_F(EffectGolden, ABigBombAboutToBurst)
{
    ASSERT_TRUE(startWith({{cell(4, 5), "B"}, {cell(5, 5), "B"}}));
    tapAt(4, 5);
    // The first ring hits at 1.16 s, so at 1.0 s the board around the bombs is still whole.
    runFor(1.0f);
    expectGolden("efx_big_bomb");
    ASSERT_TRUE(settle());
}

TEST_F(EffectGolden, AColourBombsBeamsOnTheirWay)
{
    // The four targets lie near the board's corners, so the beams leave the middle in four
    // directions.
    ASSERT_TRUE(startWith({{cell(4, 5), "Rr"},
                           {cell(0, 0), "Nr"},
                           {cell(8, 1), "Nr"},
                           {cell(1, 8), "Nr"},
                           {cell(7, 9), "Nr"}}));
    tapAt(4, 5);
    runFor(1.3f);
    expectGolden("efx_colour_bomb_beams");
    ASSERT_TRUE(settle());
}

} // namespace
