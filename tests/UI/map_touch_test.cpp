// Touches on the map: a short tap on a level's number starts that level, a
// slide only scrolls; the numbers a screen shows when it is handed out.
#include "map_fixture.h"

namespace {

using fenmo2d::Vec2;
using map_test::MapTest;

// Sends touches at world positions worked out from a level's label or button and reads the levels
// opened from the fixture's popups list. The list is cleared before each case of a table, so a
// result belongs to one touch. The last test sends no touch and checks which labels are visible
// for a given highest level.
class MapTouch : public MapTest
{
};

TEST_F(MapTouch, ATapWithin50StartsTheLevelASlideDoesNot)
{
    struct Case
    {
        Vec2 move;
        bool opens;
    };
    // The limit holds for each axis and includes 50: a move of (50, 50) is about 70.7 long and
    // still opens. Each of these moves ends inside the label's box, so only the distance decides.
    const Case cases[] = {
        {{0.f, 0.f}, true},    {{50.f, 50.f}, true},  {{-50.f, -50.f}, true}, {{50.f, -50.f}, true},
        {{50.5f, 0.f}, false}, {{0.f, 50.5f}, false}, {{-50.5f, 0.f}, false}, {{0.f, -50.5f}, false},
    };
    setPlayer(3);
    ASSERT_NE(enterMap(1), nullptr);
    for (const Case& c : cases) {
        popups.clear();
        scrollTo(0.f);
        // Taken after the scroll back to 0, since an earlier slide may have moved the label.
        const Vec2 at = labelCentre(1);
        touch(at, at + c.move);
        EXPECT_EQ(popups, c.opens ? std::vector<int>{1} : std::vector<int>{}) << c.move.x << ", " << c.move.y;
        settle();
    }
    EXPECT_TRUE(contains("----------滑动了！！！！！"));
    EXPECT_EQ(game::_lvId, 1);
}

TEST_F(MapTouch, TheTapAreaIsTheLabelsBox)
{
    struct Case
    {
        Vec2 at; // from the label's centre
        bool opens;
    };
    // Pressed and released at one point, so only the box counts: its half width lies between 80
    // and 82, its half height between 59 and 61.
    const Case cases[] = {
        {{80.f, 0.f}, true},  {{-80.f, 0.f}, true},  {{0.f, 59.f}, true},  {{0.f, -59.f}, true},
        {{82.f, 0.f}, false}, {{-82.f, 0.f}, false}, {{0.f, 61.f}, false}, {{0.f, -61.f}, false},
    };
    setPlayer(2);
    ASSERT_NE(enterMap(1), nullptr);
    for (const Case& c : cases) {
        popups.clear();
        const Vec2 at = labelCentre(1) + c.at;
        touch(at, at);
        EXPECT_EQ(popups, c.opens ? std::vector<int>{1} : std::vector<int>{}) << c.at.x << ", " << c.at.y;
    }
}

TEST_F(MapTouch, ATapMustBeginAndEndInTheSameLabel)
{
    setPlayer(3);
    ASSERT_NE(enterMap(1), nullptr);
    // Level 2's label moved beside level 1's, so that a tap can begin in one and end in the other.
    fenmo2d::Label* second = lyMap->getLevelLabel(2);
    second->setPosition(lyMap->getLevelLabel(1)->getPosition() + Vec2(120.f, 0.f));
    const Vec2 c = labelCentre(1);
    // A move of 50 is still a tap, but 85 lies outside level 1's box, which ends before 82.
    touch(c + Vec2(35.f, 0.f), c + Vec2(85.f, 0.f));
    EXPECT_TRUE(popups.empty());
    touch(c + Vec2(85.f, 0.f), c + Vec2(35.f, 0.f));
    EXPECT_TRUE(popups.empty());
    // Both ends now lie in level 2's label, which shows that the moved label does take taps.
    touch(c + Vec2(85.f, 0.f), c + Vec2(120.f, 10.f));
    EXPECT_EQ(popups, std::vector<int>{2});
}

TEST_F(MapTouch, ALockedLevelHasNoNumberToTap)
{
    setPlayer(3);
    ASSERT_NE(enterMap(1), nullptr);
    IG_LevelNormal* locked = lyMap->getLevelButton(5);
    ASSERT_NE(locked, nullptr);
    EXPECT_EQ(lyMap->getLevelLabel(5), nullptr);
    // With no label to aim at, the point is taken from the button itself.
    const Vec2 at = locked->convertToWorldSpace(Vec2(2.f, -10.f));
    touch(at, at);
    EXPECT_TRUE(popups.empty());
    EXPECT_EQ(timesPlayed(IG_LevelNormal::kClickSound), 0);
}

TEST_F(MapTouch, AHandedOutScreenShowsTheNumbersOfItsLevelsReached)
{
    struct Case
    {
        int maxLevel;
        int level;
        bool shown;
    };
    // Level 13 shows its number when it is the highest reached, while 12 needs a highest level of
    // 13.
    const Case cases[] = {
        // The gift levels show their number only once passed.
        {12, 12, false}, {13, 12, true}, {12, 11, true},  {8, 8, false},  {9, 8, true},
        {14, 14, false}, {15, 14, true}, {16, 16, false}, {17, 16, true}, {13, 13, true},
    };
    for (const Case& c : cases) {
        setPlayer(c.maxLevel);
        ASSERT_NE(enterMap(c.level), nullptr);
        ASSERT_NE(lyMap->getLevelButton(c.level), nullptr) << c.level;
        fenmo2d::Label* label = lyMap->getLevelLabel(c.level);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->isVisible(), c.shown) << "level " << c.level << ", highest " << c.maxLevel;
        map->removeFromParent();
        step(0.f);
    }
}

} // namespace
