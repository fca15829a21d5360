// The goal-piece counters: how many of a family stand on the board and how
// many the level may still bring in, and when the spawn draw must hold the
// family back.
#include <string>
#include <vector>

#include "CtlCandyNum.h"
#include "LevelSource.h"
#include "bll_fixture.h"

namespace {

// The counters are singletons that outlive a test, so level() resets them for each level it loads
// and TearDown() releases the level data.
class CandyNum : public BllFixture
{
  protected:
    void TearDown() override
    {
        // The level data is freed before the base fixture takes down its own part.
        CtlLevelData::getInstance()->freeMemory();
        BllFixture::TearDown();
    }

    // A level with these goal and setting lines; every counter reset for it.
    void level(const std::string& lines)
    {
        // The given lines are placed between the header and the tiles, so each of them must end
        // with a line break. The board has 9 by 10 cells and no pieces, which leaves the counts to
        // the calls a test makes.
        std::string text = "level 5\nmoves 20\nstars 1000 2000 3000\n" + lines + "tiles\n";
        for (int y = 0; y < 10; ++y)
            text += "  o o o o o o o o o\n";
        text += "pieces\n";
        for (int y = 0; y < 10; ++y)
            text += "  . . . . . . . . .\n";
        s_level_data data;
        std::string error;
        // A failed ASSERT leaves only this helper, not the test that called it; the counters then
        // keep the state of the level before.
        ASSERT_TRUE(levelc::parseLevel(text, data, error)) << error;
        CtlLevelData::getInstance()->setLevel(data);
        // The counters take their goal and settings from the current level in init(), so it has to
        // come after setLevel().
        for (CtlCandyNum* counter : all())
            counter->init();
    }

    static std::vector<CtlCandyNum*> all()
    {
        // A counter left out of this list would not be reset by level() and would carry its
        // numbers into the next level.
        return {CtlCandyNumCandyjar::getInstance(), CtlCandyNumDoughnut::getInstance(),
                CtlCandyNumEgg::getInstance(),      CtlCandyNumGift::getInstance(),
                CtlCandyNumPiggy::getInstance(),    CtlCandyNumSoap::getInstance(),
                CtlCandyNumUfo::getInstance()};
    }
};

TEST_F(CandyNum, AFamilyStopsAtItsMaximumOnBoardAndAtItsGoalOverTheLevel)
{
    level("goal doughnut 5\nsetting doughnut min 1 max 2 interval 0\n");
    CtlCandyNum* doughnuts = CtlCandyNumDoughnut::getInstance();
    EXPECT_TRUE(contains("CtlCandyNumDoughnut init"));
    ASSERT_TRUE(doughnuts->isEnabled());
    EXPECT_EQ(doughnuts->getAvailable(), 5);
    struct Step
    {
        const char* what;
        int placed, collected;
        int available, current;
        bool max;
    };
    // The steps add up. Available is the goal of 5 less the pieces placed, and current is placed
    // less collected. The family is held back when current reaches 2 or when nothing is available:
    // after the fifth piece is collected current is 0, yet the answer stays true. Collecting more
    // than was placed leaves current at 0.
    const Step steps[] = {
        {"two on the starting board", 2, 0, 3, 2, true},
        {"one collected", 0, 1, 3, 1, false},
        {"one falls in", 1, 0, 2, 2, true},
        {"two collected", 0, 2, 2, 0, false},
        {"two more fall in", 2, 0, 0, 2, true},
        {"all collected: the goal's five were placed", 0, 2, 0, 0, true},
        {"more collected than placed", 0, 3, 0, 0, true},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        for (int i = 0; i < s.placed; ++i)
            doughnuts->createOneCandy();
        for (int i = 0; i < s.collected; ++i)
            doughnuts->collectCandy();
        EXPECT_EQ(doughnuts->getAvailable(), s.available);
        EXPECT_EQ(doughnuts->getCurrent(), s.current);
        EXPECT_EQ(doughnuts->isMaxCandyNum(), s.max);
    }
}

TEST_F(CandyNum, EachCounterReadsOnlyItsOwnSettingsAndGoalKind)
{
    struct Case
    {
        const char* lines;
        CtlCandyNum* counter;
        bool enabled;
        int available;
        bool max;
    };
    // A counter is enabled by its own setting line, not by its goal. A setting without a goal is
    // enabled with nothing available and so at its maximum; a goal without a setting is disabled.
    // Settings that are all 0 also disable it, while the jar with only an interval of 4 is
    // enabled, and its maximum of 0 is reached at once.
    const Case cases[] = {
        {"goal gift 3\nsetting gift min 0 max 2 interval 0\n", CtlCandyNumGift::getInstance(), true, 3,
         false},
        {"goal piggy 3\nsetting piggy min 1 max 3 interval 0\n", CtlCandyNumPiggy::getInstance(), true, 3,
         false},
        // Only goals of kind 34 fill the piggy list: a swapping-piggy goal brings none in.
        {"goal swap_piggy 3\nsetting piggy min 1 max 3 interval 0\n", CtlCandyNumPiggy::getInstance(), true,
         0, true},
        {"goal doughnut_color 2\nsetting jar min 0 max 0 interval 4\n", CtlCandyNumCandyjar::getInstance(),
         true, 2, true},
        {"goal egg 4\nsetting egg min 1 max 1 interval 0\n", CtlCandyNumEgg::getInstance(), true, 4, false},
        {"goal ufo 2\nsetting ufo min 1 max 2 interval 0\n", CtlCandyNumUfo::getInstance(), true, 2, false},
        {"setting ufo min 1 max 2 interval 0\n", CtlCandyNumUfo::getInstance(), true, 0, true},
        {"goal ufo 2\n", CtlCandyNumUfo::getInstance(), false, 0, false},
        {"goal ufo 2\nsetting ufo min 0 max 0 interval 0\n", CtlCandyNumUfo::getInstance(), false, 0, false},
        {"goal gift 3\nsetting doughnut min 1 max 2 interval 0\n", CtlCandyNumGift::getInstance(), false, 0,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lines);
        level(c.lines);
        EXPECT_EQ(c.counter->isEnabled(), c.enabled);
        // For a disabled counter the table's available value is not compared.
        if (c.enabled) { EXPECT_EQ(c.counter->getAvailable(), c.available); }
        EXPECT_EQ(c.counter->isMaxCandyNum(), c.max);
    }
}

TEST_F(CandyNum, ADisabledCounterNeverHoldsItsFamilyBack)
{
    // A level that counted doughnuts comes first: its count does not carry over.
    level("goal doughnut 2\nsetting doughnut min 1 max 2 interval 0\n");
    CtlCandyNum* doughnuts = CtlCandyNumDoughnut::getInstance();
    ASSERT_TRUE(doughnuts->isEnabled());
    doughnuts->createOneCandy();
    ASSERT_EQ(doughnuts->getCurrent(), 1);
    CtlCandyNum* soaps = CtlCandyNumSoap::getInstance();
    // This level has no doughnut setting, so it disables the doughnut counter while its count was
    // 1, and it leaves one soap counted for the next level to clear.
    level("goal paper 10\nsetting soap min 0 max 3 interval 0\n");
    soaps->createOneCandy();
    ASSERT_EQ(soaps->getCurrent(), 1);

    level("goal doughnut 1\n");
    EXPECT_EQ(soaps->getCurrent(), 0) << "no soap counted in a level without soaps";
    // Ten pieces are far beyond the goal of 1, so a counter that still counted would report its
    // maximum here.
    for (int i = 0; i < 10; ++i)
        doughnuts->createOneCandy();
    EXPECT_FALSE(doughnuts->isEnabled());
    EXPECT_FALSE(doughnuts->isMaxCandyNum());
    EXPECT_EQ(doughnuts->getCurrent(), 0) << "nothing is counted";
}

TEST_F(CandyNum, SoapsAreLimitedByTheirMaximumAlone)
{
    level("goal paper 10\nsetting soap min 0 max 3 interval 0\n");
    CtlCandyNum* soaps = CtlCandyNumSoap::getInstance();
    ASSERT_TRUE(soaps->isEnabled());
    // For doughnuts nothing available means held back. Soaps are enabled with 0 available and must
    // still be let in until three stand on the board.
    EXPECT_EQ(soaps->getAvailable(), 0) << "the goals are not read";
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(soaps->isMaxCandyNum()) << i;
        soaps->createOneCandy();
    }
    EXPECT_TRUE(soaps->isMaxCandyNum());
    soaps->collectCandy();
    EXPECT_FALSE(soaps->isMaxCandyNum());
    // Two soaps are left at this point, so three of the five calls have nothing to take and the
    // count must stop at 0.
    for (int i = 0; i < 5; ++i)
        soaps->collectCandy();
    EXPECT_EQ(soaps->getCurrent(), 0);
}

TEST_F(CandyNum, TheGiftBudgetWidensToWhatTheGoalStillNeeds)
{
    level("goal gift 2\nsetting gift min 1 max 4 interval 0\n");
    CtlCandyNumGift* gifts = CtlCandyNumGift::getInstance();
    gifts->createOneCandy(); // current 1, one entry left
    ASSERT_EQ(gifts->getCurrent(), 1);
    ASSERT_EQ(gifts->getAvailable(), 1);
    // The argument is the total to reach, not a number to add. With 1 on the board and 1
    // available, a need of 4 raises available to 3; the later need of 2 is already covered by 1 +
    // 3 and must not shrink it.
    gifts->addMoreCandy(4);
    EXPECT_EQ(gifts->getAvailable(), 3) << "1 + 1 widened to 4";
    gifts->addMoreCandy(2);
    EXPECT_EQ(gifts->getAvailable(), 3) << "already wide enough";
}

} // namespace
