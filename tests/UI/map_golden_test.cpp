// The level map as the player sees it, golden images at half size.
#include <filesystem>

#include "GLTestEnv.h"
#include "GoldenImage.h"
#include "map_fixture.h"
#include "renderer/Renderer.h"

namespace {

using fenmo2d::test::GLTestEnv;
using map_test::MapTest;

class MapGolden : public MapTest
{
  protected:
    fenmo2d::RgbaImage draw()
    {
        const fenmo2d::RgbaImage image = GLTestEnv::drawFrame([&](fenmo2d::Renderer* r) {
            scene->visit(r, fenmo2d::Mat4::IDENTITY, fenmo2d::FLAGS_TRANSFORM_DIRTY);
        });
        const std::string out = std::string(PLUMORA_TEST_OUT) + "/map/";
        std::filesystem::create_directories(out);
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        fenmo2d::Screenshot::writePng(out + info->name() + ".png", image);
        return image;
    }
};

TEST_F(MapGolden, Level1)
{
    setPlayer(1, 5);
    ASSERT_NE(enterMap(1), nullptr);
    step(1.f);
    draw();
}

TEST_F(MapGolden, Level37)
{
    setPlayer(37, 5, true);
    for (int level = 1; level < 37; ++level)
        setStars(level, 1 + level % 3);
    ASSERT_NE(enterMap(37), nullptr);
    step(1.f);
    draw();
}

TEST_F(MapGolden, Level1630)
{
    setPlayer(1630, 5, true);
    ASSERT_NE(enterMap(1630), nullptr);
    step(1.f);
    draw();
}

} // namespace
