// The map's files in the package: the eleven templates' places (on screen,
// on the road of their background, tap areas apart), the backgrounds meeting
// seamlessly from one screen to the next, and the scene files with every
// member and timeline the map's classes use.
#include <cmath>
#include <cstdlib>

#include "GameTables.h"
#include "GoldenImage.h"
#include "map_fixture.h"

namespace {

using fenmo2d::Vec2;
using map_test::MapTest;

class MapResources : public MapTest
{
  protected:
    static fenmo2d::RgbaImage background(int t)
    {
        return fenmo2d::test::readPng(std::string(PLUMORA_PACKAGE_DIR) + "/assets/" +
                                      MapTemplates::backgroundFile(t));
    }
    static const uint8_t* pixel(const fenmo2d::RgbaImage& image, int x, int yFromTop)
    {
        return &image.pixels[(static_cast<size_t>(yFromTop) * static_cast<size_t>(image.width) +
                              static_cast<size_t>(x)) *
                             4];
    }
    // The road's cream surface.
    static bool onRoad(const uint8_t* p) { return p[0] > 245 && p[1] > 230 && p[2] > 195 && p[2] < 230; }
};

TEST_F(MapResources, EveryPlaceIsOnTheScreenAndOnItsRoad)
{
    MapTemplates templates;
    for (int t = 0; t < MapTemplates::kCount; ++t) {
        const std::vector<Vec2>& places = templates.places(t);
        ASSERT_EQ(static_cast<int>(places.size()), MAP_CELL_LEVELS[t]) << MapTemplates::tileMapFile(t);
        const fenmo2d::RgbaImage bg = background(t);
        ASSERT_EQ(bg.width, 768) << t;
        ASSERT_EQ(bg.height, MAP_CELL_HEIGHT[t]) << t;
        for (size_t j = 0; j < places.size(); ++j) {
            const Vec2 centre = places[j] + Vec2(54.f, 40.f);
            // A 162-wide tap area within the 640 units a phone shows of the centred strip; the button and
            // its stars within its own screen, which the next screen up covers.
            EXPECT_GE(centre.x - 81.f, 64.f) << t << "/" << j;
            EXPECT_LE(centre.x + 81.f, 704.f) << t << "/" << j;
            EXPECT_GE(centre.y - 55.f, 0.f) << t << "/" << j;
            EXPECT_LE(centre.y + 75.f, static_cast<float>(MAP_CELL_HEIGHT[t])) << t << "/" << j;
            int road = 0, all = 0;
            for (int dy = -6; dy <= 6; ++dy)
                for (int dx = -6; dx <= 6; ++dx, ++all)
                    road += onRoad(pixel(bg, static_cast<int>(centre.x) + dx,
                                         MAP_CELL_HEIGHT[t] - static_cast<int>(centre.y) + dy));
            EXPECT_GT(road, all / 2) << "template " << t << " place " << j + 1 << " is off its road";
        }
    }
}

TEST_F(MapResources, NoTwoLevelsShareATapArea)
{
    LyMap* map = LyMap::create();
    ASSERT_NE(map, nullptr);
    // Two cycles (and the seam between them), and the last stretch to the top screen.
    std::vector<int> levels;
    for (int level = 1; level <= 130; ++level)
        levels.push_back(level);
    for (int level = 1560; level <= 1630; ++level)
        levels.push_back(level);
    for (size_t a = 0; a < levels.size(); ++a) {
        for (size_t b = a + 1; b < levels.size() && levels[b] - levels[a] <= 12; ++b) {
            const Vec2 p = map->getPositionByLevel(levels[a]);
            const Vec2 q = map->getPositionByLevel(levels[b]);
            const bool overlap = std::fabs(p.x - q.x) < 162.f && std::fabs(p.y - q.y) < 120.f;
            EXPECT_FALSE(overlap) << "levels " << levels[a] << " and " << levels[b];
        }
    }
    // The top screen holds the map's end 300 above level 1,630.
    float topScreen = 0.f;
    for (int i = 0; i < LyMap::kTopScreen; ++i)
        topScreen += LyMap::cellSizeOfIndex(i).height;
    EXPECT_LE(map->getPositionByLevel(1630).y + 300.f, topScreen + LyMap::kTopScreenHeight);
}

TEST_F(MapResources, OneScreenMeetsTheNextWithoutASeam)
{
    // Every pair of templates that follow each other on the strip.
    const std::pair<int, int> pairs[] = {{0, 1}, {1, 2}, {2, 3}, {3, 4},  {4, 5}, {5, 6},
                                         {6, 7}, {7, 8}, {8, 9}, {9, 10}, {10, 1}};
    for (const auto& [below, above] : pairs) {
        const fenmo2d::RgbaImage low = background(below);
        const fenmo2d::RgbaImage high = background(above);
        ASSERT_FALSE(low.empty() || high.empty());
        int worst = 0;
        long sum = 0;
        for (int x = 0; x < 768; ++x) {
            const uint8_t* a = pixel(low, x, 0);
            const uint8_t* b = pixel(high, x, high.height - 1);
            for (int c = 0; c < 3; ++c) {
                worst = std::max(worst, std::abs(a[c] - b[c]));
                sum += std::abs(a[c] - b[c]);
            }
        }
        EXPECT_LE(worst, 24) << below << " -> " << above;
        EXPECT_LE(static_cast<double>(sum) / (768.0 * 3.0), 2.0) << below << " -> " << above;
        // Opaque: the strip shows nothing through its screens.
        for (const fenmo2d::RgbaImage* image : {&low, &high})
            for (size_t i = 3; i < image->pixels.size(); i += 4)
                ASSERT_EQ(image->pixels[i], 255) << below << " -> " << above;
    }
}

TEST_F(MapResources, TheSceneFilesHoldTheirMembersAndTimelines)
{
    setPlayer(3);
    ASSERT_NE(enterMap(1), nullptr);
    EXPECT_EQ(assertionLines(), 0) << joined();
    const char* buttonTimelines[] = {
        "pass",        "now",       "unlock",    "unlock_flower",      "boostout",
        "boostin_1",   "boostin_2", "boostin_3", "unlock_flower_open", "unlock_flower_open_quick",
        "boostout_out"};
    IG_LevelNormal* button = lyMap->getLevelButton(1);
    ASSERT_NE(button, nullptr);
    for (const char* name : buttonTimelines)
        EXPECT_GT(button->iAnimTime(name), 0.f) << name;
    EXPECT_GT(lyMap->getHero()->iAnimTime("huxi"), 0.f);
    EXPECT_GT(lyMap->getHero()->iAnimTime("huxi op"), 0.f);
    EXPECT_GT(map->getMapFruit()->iAnimTime("shake"), 0.f);
    auto* flight = dynamic_cast<RIdezLayer*>(RIdezLayer::Layer(IG_LevelNormal::kFlightFile));
    ASSERT_NE(flight, nullptr);
    EXPECT_GT(flight->iAnimTime("whole"), 0.f);
    auto* notice = dynamic_cast<RIdezLayer*>(RIdezLayer::Layer(IG_LevelNormal::kNoNetworkFile));
    ASSERT_NE(notice, nullptr);
    EXPECT_GT(notice->iAnimTime("init"), 0.f);
}

} // namespace
