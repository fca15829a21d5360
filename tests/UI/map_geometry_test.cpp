// The level map's strip: which template, cycle and levels each screen holds,
// where each level stands, where the map is locked, and the level labels.
#include <algorithm>

#include "2d/TMXMap.h"
#include "GameTables.h"
#include "map_fixture.h"

namespace {

using fenmo2d::Size;
using fenmo2d::Vec2;
using map_test::MapTest;

// The places of a template as the engine's tile-map reader reports them, read apart from the map.
std::vector<Vec2> placesOf(int t)
{
    std::vector<Vec2> out;
    fenmo2d::TMXMapInfo* info = fenmo2d::TMXMapInfo::create("map_" + std::to_string(t) + ".tmx");
    if (!info) return out;
    for (fenmo2d::TMXObjectGroup* group : info->getObjectGroups()) {
        if (group->getGroupName() != "nodeLayer") continue;
        for (const fenmo2d::Value& object : group->getObjects())
            out.emplace_back(object.asValueMap().at("x").asFloat(), object.asValueMap().at("y").asFloat());
    }
    return out;
}

class MapGeometry : public MapTest
{
};

TEST_F(MapGeometry, ScreensByIndex)
{
    struct Case
    {
        int index;
        int tmpl;
        int firstLevel; // of the screen's first button; 0 for none
        float height;
    };
    const Case cases[] = {
        {0, 0, 0, 350.f},   {1, 1, 1, 768.f},     {10, 10, 61, 365.f},
        {11, 1, 64, 768.f}, {20, 10, 124, 365.f}, {259, 9, 1630, 650.f},
    };
    for (const Case& c : cases) {
        const int t = LyMap::templateOfIndex(c.index);
        EXPECT_EQ(t, c.tmpl) << c.index;
        if (c.firstLevel) {
            EXPECT_EQ(LyMap::firstLevel(LyMap::cycleOfIndex(c.index), t) + 1, c.firstLevel) << c.index;
        }
        EXPECT_EQ(LyMap::cellSizeOfIndex(c.index), Size(768.f, c.height)) << c.index;
    }
    // Consecutive screens number their levels without a gap, from 1 on screen 1 to 1,630 on the top one.
    int next = 1;
    for (int i = 1; i < LyMap::kScreenCount; ++i) {
        const int t = LyMap::templateOfIndex(i);
        ASSERT_EQ(LyMap::firstLevel(LyMap::cycleOfIndex(i), t) + 1, next) << "screen " << i;
        next += MAP_CELL_LEVELS[t];
    }
    EXPECT_EQ(LyMap::firstLevel(LyMap::cycleOfIndex(259), 9) + 1, 1630);
}

TEST_F(MapGeometry, LevelPlacesFollowTheStrip)
{
    LyMap* map = LyMap::create();
    ASSERT_NE(map, nullptr);
    std::vector<std::vector<Vec2>> places;
    for (int t = 0; t <= 10; ++t)
        places.push_back(placesOf(t));
    for (int t = 0; t <= 10; ++t)
        ASSERT_EQ(static_cast<int>(places[t].size()), MAP_CELL_LEVELS[t]) << "map_" << t << ".tmx";

    struct Case
    {
        int level;
        int tmpl;
        int place;   // counting from 0
        float below; // the height of the strip below the level's screen
    };
    const Case cases[] = {
        {1, 1, 0, 350.f},
        {63, 10, 2, 350.f + 9 * 768.f},
        {126, 10, 2, 350.f + 7277.f + 9 * 768.f},
        {64, 1, 0, 350.f + 7277.f},
        {1630, 9, 0, 350.f + 25 * 7277.f + 8 * 768.f},
        {1631, 9, 1, 350.f + 25 * 7277.f + 8 * 768.f},
    };
    for (const Case& c : cases) {
        const Vec2 p = places[c.tmpl][c.place];
        EXPECT_EQ(map->getPositionByLevel(c.level), Vec2(p.x, p.y + c.below)) << c.level;
    }
    EXPECT_FLOAT_EQ(map->getPositionByLevel(126).y - map->getPositionByLevel(63).y, 7277.f);

    // Every level stands on its button's place of the screen that shows it, the strip's screens stacked from
    // the bottom.
    float below = 0.f;
    for (int i = 0; i < LyMap::kScreenCount; ++i) {
        const int t = LyMap::templateOfIndex(i);
        const int first = LyMap::firstLevel(LyMap::cycleOfIndex(i), t);
        for (size_t j = 0; i > 0 && j < places[t].size(); ++j) {
            const int level = first + static_cast<int>(j) + 1;
            ASSERT_EQ(map->getPositionByLevel(level), Vec2(places[t][j].x, places[t][j].y + below)) << level;
        }
        below += LyMap::cellSizeOfIndex(i).height;
    }
}

TEST_F(MapGeometry, TheLockLevel)
{
    struct Case
    {
        int maxLevel;
        int lock;
    };
    const Case cases[] = {{1, 25},  {5, 25},      {19, 25},     {20, 45},     {39, 45},
                          {40, 65}, {1610, 1625}, {1611, 1630}, {1630, 1630}, {1631, 1630}};
    for (const Case& c : cases)
        EXPECT_EQ(LyMap::lockLevel(c.maxLevel, 1630), c.lock) << c.maxLevel;
}

TEST_F(MapGeometry, LabelsForEveryLevelReached)
{
    struct Case
    {
        int maxLevel;
        size_t labels;
    };
    for (const Case& c : {Case{1, 1}, Case{1000, 1000}, Case{1631, 1630}}) {
        setPlayer(c.maxLevel);
        ASSERT_NE(enterMap(1), nullptr);
        EXPECT_EQ(lyMap->getLevelLabels().size(), c.labels) << c.maxLevel;
        map->removeFromParent();
        step(0.f);
    }
    // From level 1,000 on the numbers are smaller; every label covers 162 by 120 map units.
    setPlayer(1000);
    ASSERT_NE(enterMap(1), nullptr);
    for (const auto& [level, scale] : {std::pair{999, 0.3f}, std::pair{1000, 0.24f}, std::pair{1, 0.3f}}) {
        fenmo2d::Label* label = lyMap->getLevelLabel(level);
        ASSERT_NE(label, nullptr) << level;
        EXPECT_FLOAT_EQ(label->getScale(), scale) << level;
        EXPECT_NEAR(label->getContentSize().width * scale, 162.f, 0.01f) << level;
        EXPECT_NEAR(label->getContentSize().height * scale, 120.f, 0.01f) << level;
        EXPECT_EQ(label->getString(), std::to_string(level));
    }
    // The label of level 1 sits over its button: the place plus (56, 30).
    const Vec2 p = placesOf(1)[0];
    EXPECT_EQ(lyMap->getLevelLabel(1)->getPosition(), Vec2(p.x + 56.f, p.y + 350.f + 30.f));
    EXPECT_EQ(lyMap->getLevelLabel(1001), nullptr);
}

// A screen wider than the strip: the strip is stretched across it, and the labels with it.
class MapGeometryWide : public MapTest
{
  protected:
    fenmo2d::Size frameSize() const override { return fenmo2d::Size(1024.f, 768.f); }
};

TEST_F(MapGeometryWide, LabelsStayOverTheirButtonsOnAStretchedStrip)
{
    setPlayer(7);
    ASSERT_NE(enterMap(1), nullptr);
    const float visibleWidth = fenmo2d::Director::getInstance()->getVisibleSize().width;
    ASSERT_GT(visibleWidth, 768.f);
    const float s = visibleWidth / 768.f;
    EXPECT_FLOAT_EQ(table()->getScaleX(), s);
    const std::vector<Vec2> places = placesOf(1);
    for (int level = 1; level <= 7; ++level) {
        const Vec2 p = places[static_cast<size_t>(level - 1)] + Vec2(54.f, 40.f);
        fenmo2d::Label* label = lyMap->getLevelLabel(level);
        EXPECT_NEAR(label->getPositionX(), (p.x - 384.f) * s + 384.f + 2.f, 0.01f) << level;
        IG_LevelNormal* button = lyMap->getLevelButton(level);
        ASSERT_NE(button, nullptr) << level;
        // Centre of the label against the button's origin, both on the screen.
        const Vec2 labelAt = labelCentre(level);
        const Vec2 buttonAt = button->convertToWorldSpace(Vec2::ZERO);
        EXPECT_NEAR(labelAt.x - buttonAt.x, 2.f, 0.5f) << level;
        EXPECT_NEAR(labelAt.y - buttonAt.y, -10.f, 0.5f) << level;
    }
}

} // namespace
