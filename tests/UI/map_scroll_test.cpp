// The map scrolled: the clamp at the bottom, the lock's fade past the top,
// where the map centres on entering, the screens reused for other levels,
// the hero and the lock.
#include <algorithm>

#include "2d/Sprite.h"
#include "map_fixture.h"

namespace {

using fenmo2d::Vec2;
using map_test::MapTest;

// Moves the map's table view and reads back its offset, height, lock opacity and the level buttons
// each screen holds. A test sets the highest level reached, enters the map through the fixture,
// then compares what is shown with values worked out mostly from getPositionByLevel. Offsets run
// down from 0, so a screen higher up the strip needs a more negative one. Tests that enter a map
// for each case remove it again before the next.
class MapScroll : public MapTest
{
  protected:
    // The strip's height below screen i.
    static float screenStart(int i)
    {
        // Screen i's own height is left out, so screen 0 starts at 0.
        float y = 0.f;
        for (int k = 0; k < i; ++k)
            y += LyMap::cellSizeOfIndex(k).height;
        return y;
    }
    fenmo2d::Sprite* lockSprite(const char* name) const { return lyMap->getLock()->getSprite(name); }
    // The offset that shows screen i at the bottom of the view.
    void showScreen(int i) { scrollTo(-screenStart(i)); }
};

TEST_F(MapScroll, TheBottomEndClampsAndTheLockFadesPastTheTop)
{
    setPlayer(1);
    ASSERT_NE(enterMap(1), nullptr);
    // The offset at which the map's top edge, 300 above level 25, meets the top of the 1136 high
    // view.
    const float lockY = 1136.f - lyMap->getPositionByLevel(25).y - 300.f;
    EXPECT_FLOAT_EQ(lyMap->getLockPositionY(), lockY);
    struct Case
    {
        float offset;
        float settled;
        int opacity;
    };
    // Above 0 the offset settles back to 0. Below lockY it is kept, and the lock loses one step of
    // opacity per unit: 50 past gives 180 - 50 = 130, 180 or more gives 0. The half step left at
    // 179.5 still counts as 1.
    const Case cases[] = {
        {40.f, 0.f, 180},
        {0.5f, 0.f, 180},
        {-100.f, -100.f, 180},
        {lockY, lockY, 180},
        {lockY - 50.f, lockY - 50.f, 130},
        {lockY - 179.5f, lockY - 179.5f, 1},
        {lockY - 180.f, lockY - 180.f, 0},
        {lockY - 1000.f, lockY - 1000.f, 0},
    };
    for (const Case& c : cases) {
        scrollTo(c.offset);
        EXPECT_FLOAT_EQ(table()->getContentOffset().y, c.settled) << c.offset;
        EXPECT_FLOAT_EQ(lyMap->getEfxNode()->getPositionY(), c.settled) << c.offset;
        EXPECT_EQ(lockSprite("sp_maplock")->getOpacity(), c.opacity) << c.offset;
        EXPECT_EQ(lockSprite("sp_maplock2")->getOpacity(), c.opacity) << c.offset;
        EXPECT_FLOAT_EQ(table()->getContentSize().height, 1136.f - lockY) << c.offset;
    }
}

TEST_F(MapScroll, EnteringCentresTheLevelLastPlayed)
{
    struct Case
    {
        int maxLevel;
        int lvId;
        bool showNext;
        int centred;
    };
    // With showNext the level after the one entered is centred, 38 for 37, but not beyond 1630.
    const Case cases[] = {
        {40, 37, false, 37},      {40, 37, true, 38},       {1, 1, false, 1},
        {1631, 1630, true, 1630}, {1630, 1629, true, 1630},
    };
    for (const Case& c : cases) {
        setPlayer(c.maxLevel);
        game::_showNextLvInMap = c.showNext;
        ASSERT_NE(enterMap(c.lvId), nullptr);
        // Half the window height over the level, within the map's two ends.
        const float lockY = lyMap->getLockPositionY();
        // The max stops at the map's top, the min then at its bottom: a level at height 300 gives
        // 568 - 300 = 268, which ends as 0.
        const float expected = std::min(0.f, std::max(568.f - lyMap->getPositionByLevel(c.centred).y, lockY));
        EXPECT_FLOAT_EQ(table()->getContentOffset().y, expected) << c.lvId << (c.showNext ? " +1" : "");
        // At rest the lock shows whole.
        EXPECT_EQ(lockSprite("sp_maplock")->getOpacity(), 180) << c.lvId;
        map->removeFromParent();
        step(0.f);
    }
}

TEST_F(MapScroll, TheLockClosesTheMapAboveTheNextMilestone)
{
    struct Case
    {
        int maxLevel;
        int lock;
        bool endPicture;
    };
    // 1610 and 1611 lie on either side of a switch: the lock goes from 1625 to 1630, and
    // sp_maplock2 shows as well as sp_maplock.
    for (const Case& c :
         {Case{1, 25, false}, Case{20, 45, false}, Case{1610, 1625, false}, Case{1611, 1630, true}}) {
        setPlayer(c.maxLevel);
        ASSERT_NE(enterMap(c.maxLevel), nullptr);
        EXPECT_FLOAT_EQ(lyMap->getLock()->getPositionY(), lyMap->getPositionByLevel(c.lock).y + 300.f)
            << c.maxLevel;
        EXPECT_EQ(lockSprite("sp_maplock2")->isVisible(), c.endPicture) << c.maxLevel;
        EXPECT_TRUE(lockSprite("sp_maplock")->isVisible()) << c.maxLevel;
        // The map goes no further up than 300 above the lock level.
        EXPECT_FLOAT_EQ(table()->getContentSize().height, lyMap->getPositionByLevel(c.lock).y + 300.f)
            << c.maxLevel;
        map->removeFromParent();
        step(0.f);
    }
}

TEST_F(MapScroll, TheHeroStandsOnTheHighestLevelFacingItsWay)
{
    struct Case
    {
        int maxLevel;
        const char* timeline; // "" when none is played
    };
    // Level 1's place lies left of level 2's, level 2's right of level 3's.
    for (const Case& c : {Case{1, ""}, Case{2, "huxi op"}, Case{3, "huxi"}, Case{1631, ""}}) {
        setPlayer(c.maxLevel);
        ASSERT_NE(enterMap(std::min(c.maxLevel, 1630)), nullptr);
        // The expected timelines rest on this layout, so a changed layout stops the test here.
        ASSERT_LT(lyMap->getPositionByLevel(1).x, lyMap->getPositionByLevel(2).x);
        ASSERT_GT(lyMap->getPositionByLevel(2).x, lyMap->getPositionByLevel(3).x);
        EXPECT_EQ(lyMap->getHero()->getPosition(), lyMap->getPositionByLevel(c.maxLevel) + Vec2(54.f, 40.f));
        EXPECT_EQ(running(lyMap->getHero()), c.timeline) << c.maxLevel;
        map->removeFromParent();
        step(0.f);
    }
}

TEST_F(MapScroll, AScreenReusedForOtherLevelsDropsItsOldButtons)
{
    setPlayer(200);
    ASSERT_NE(enterMap(1), nullptr);
    showScreen(10);
    auto* cell = dynamic_cast<CustomTableCell*>(table()->cellAtIndex(10));
    ASSERT_NE(cell, nullptr);
    ASSERT_EQ(cell->getIgLevelNormals().size(), 3u);
    for (int j = 0; j < 3; ++j) {
        EXPECT_EQ(cell->getIgLevelNormals()[j]->getLevel(), 61 + j);
        EXPECT_EQ(lyMap->getLevelButton(61 + j), cell->getIgLevelNormals()[j]);
    }
    showScreen(20);
    // Screen 10 must have left the view, or its cell would not be free to serve screen 20.
    ASSERT_EQ(table()->cellAtIndex(10), nullptr);
    EXPECT_EQ(table()->cellAtIndex(20), cell); // the same screen, template 10 again
    for (int j = 0; j < 3; ++j) {
        IG_LevelNormal* button = cell->getIgLevelNormals()[j];
        EXPECT_EQ(button->getLevel(), 124 + j);
        EXPECT_EQ(lyMap->getLevelButton(124 + j), button);
        // The lookup has to forget 61 to 63, as those buttons now stand for 124 to 126.
        EXPECT_EQ(lyMap->getLevelButton(61 + j), nullptr);
        EXPECT_TRUE(button->isVisible());
    }
    // Screens are kept, at most a few per template.
    int cells = 0;
    for (int i = 0; i < LyMap::kScreenCount; i += 3) {
        showScreen(i);
        // Shown and waiting cells count together, and the peak of the climb is kept, so a pile-up
        // halfway is caught even if it shrinks later.
        cells = std::max(cells,
                         static_cast<int>(table()->getShownCells().size() + table()->getReusableCellCount()));
    }
    EXPECT_LE(cells, 2 * MapTemplates::kCount);
}

TEST_F(MapScroll, TheTopScreenShowsLevel1630Only)
{
    setPlayer(1631);
    ASSERT_NE(enterMap(1630), nullptr);
    showScreen(259);
    auto* cell = dynamic_cast<CustomTableCell*>(table()->cellAtIndex(259));
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->getTag(), 9);
    const auto& buttons = cell->getIgLevelNormals();
    ASSERT_EQ(buttons.size(), 6u);
    EXPECT_EQ(buttons[0]->getLevel(), 1630);
    EXPECT_TRUE(buttons[0]->isVisible());
    EXPECT_EQ(lyMap->getLevelButton(1630), buttons[0]);
    EXPECT_TRUE(lyMap->getLevelLabel(1630)->isVisible());
    // The other five buttons are numbered on, 1631 to 1635, but must stay hidden.
    for (size_t j = 1; j < buttons.size(); ++j) {
        EXPECT_EQ(buttons[j]->getLevel(), 1630 + static_cast<int>(j));
        EXPECT_FALSE(buttons[j]->isVisible()) << j;
    }
}

} // namespace
