// The booster bar: its five buttons, which slots show by the highest level,
// the brought-in booster in the third slot (usable at once on a tutorial
// level, flown in on the others), the record of it, the slot a gift takes,
// and the board's touches reaching only a selected button.
#include "PlayerData.h"
#include "boost_fixture.h"

namespace {

using namespace boost_test;

class BoostBar : public BoostTest
{
  protected:
    static void reachLevel(int level)
    {
        PlayerData* player = PlayerData::getInstance();
        while (player->getMaxLevel() < level)
            player->updateMaxLevel();
    }
    std::vector<bool> shown() const
    {
        std::vector<bool> v;
        for (IG_Boost* button : bar->getBoostArray())
            v.push_back(button->isVisible());
        return v;
    }
};

TEST_F(BoostBar, TheFirstSlotShowsOnlyBelowTheProgressLevels)
{
    struct Case
    {
        int maxLevel;
        bool first;
    };
    const Case cases[] = {{1, true},  {11, true},  {12, false}, {13, true}, {14, false},
                          {15, true}, {16, false}, {17, false}, {30, false}};
    for (const Case& c : cases) {
        reachLevel(c.maxLevel);
        ASSERT_TRUE(startLevel()) << c.maxLevel;
        EXPECT_EQ(shown(), (std::vector<bool>{c.first, false, true, false, false})) << c.maxLevel;
        EXPECT_EQ(assertionLines(), 0) << joined();
        leaveLevel();
        EXPECT_EQ(game::_igBoostBar, nullptr) << "the bar went with its scene";
    }
}

TEST_F(BoostBar, OnlyTheFirstBroughtInBoosterReachesTheThirdSlot)
{
    struct Case
    {
        std::vector<s_boost_cfg> brought;
        int kind;
        int count;
        int slotsInUse;
        uint8_t recorded; // the stored choice: kind + 64 × count
    };
    const Case cases[] = {
        {{}, 0, 0, 0, 0},
        {{{BOOST_KIND_2_FORK, 1, 1, 1.f, 1}}, BOOST_KIND_2_FORK, 1, 1, 3 + 64},
        {{{BOOST_KIND_2_CHERRY, 1, 2, 1.f, 2}, {BOOST_KIND_2_STRAW, 1, 1, 1.f, 1}},
         BOOST_KIND_2_CHERRY,
         2,
         2,
         10 + 128},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(startLevel(board_test::filled("o"), mixedPieces(), c.brought));
        IG_Boost* third = bar->getBoostArray()[2];
        EXPECT_EQ(third->getKind(), c.kind);
        EXPECT_EQ(third->getCount(), c.count);
        EXPECT_EQ(third->hasBooster(), !c.brought.empty());
        EXPECT_EQ(bar->getBoostLen(), c.slotsInUse);
        EXPECT_EQ(bar->getBoostOutArray().size(), c.brought.size());
        uint8_t first = 0;
        uint8_t second = 0;
        CtlUserActRec::getInstance()->getOneBoost(&first, &second, 1);
        EXPECT_EQ(first + 64 * second, c.recorded);
        leaveLevel();
    }
}

TEST_F(BoostBar, ABroughtInBoosterIsUsableAtOnceOnlyOnATutorialLevel)
{
    for (int level : {1, 2}) {
        game::_lvId = level;
        ASSERT_TRUE(startLevel(board_test::filled("o"), mixedPieces(), {{BOOST_KIND_2_FORK, 1, 1, 1.f, 1}}));
        IG_Boost* third = bar->getBoostArray()[2];
        if (level == 1) {
            EXPECT_TRUE(third->isEnable());
            EXPECT_TRUE(third->getBoostNd()->isVisible());
        } else {
            // The goal tip's end started the flight; the slot shows once it lands.
            Node* flights = lyGame->getByName("boostoutAnimNd");
            ASSERT_EQ(flights->getChildrenCount(), 1u);
            EXPECT_FALSE(third->isEnable());
            EXPECT_FALSE(third->getBoostNd()->isVisible());
            step(3.f);
            EXPECT_EQ(flights->getChildrenCount(), 0u);
            EXPECT_TRUE(third->isEnable());
            EXPECT_TRUE(third->getBoostNd()->isVisible());
        }
        leaveLevel();
    }
}

TEST_F(BoostBar, AGiftTakesTheNextSlotWithoutABooster)
{
    struct Case
    {
        int brought;
        int extra; // addBoostLen calls after enter
        int index;
    };
    // One brought in: slot 2. Two: the third slot holds the first, so the fourth. Past four: the second slot.
    const Case cases[] = {{0, 0, 0}, {1, 0, 1}, {2, 0, 3}, {1, 4, 1}, {0, 4, 4}};
    for (const Case& c : cases) {
        std::vector<s_boost_cfg> brought(static_cast<size_t>(c.brought), {BOOST_KIND_2_FORK, 1, 1, 1.f, 1});
        ASSERT_TRUE(startLevel(board_test::filled("o"), mixedPieces(), brought));
        for (int i = 0; i < c.extra; ++i)
            bar->addBoostLen();
        EXPECT_EQ(bar->giftSlotIndex(), c.index) << c.brought << " " << c.extra;
        leaveLevel();
    }
}

TEST_F(BoostBar, LookupsAndSwitchesGoInSlotOrder)
{
    ASSERT_TRUE(startLevel());
    const auto& buttons = bar->getBoostArray();
    buttons[1]->initWithName(BOOST_KIND_2_STRAW, 1);
    buttons[3]->initWithName(BOOST_KIND_2_STRAW, 1);
    EXPECT_EQ(bar->getBoostNode(BOOST_KIND_2_STRAW), buttons[1]);
    EXPECT_EQ(bar->getBoostNode(BOOST_KIND_2_GLOVE), nullptr);
    EXPECT_EQ(bar->getBoostNode(0), buttons[0]);
    bar->onlyEnableBoost(BOOST_KIND_2_STRAW);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(buttons[i]->isEnable(), i == 1 || i == 3) << i;
    bar->enableAllBoost(true);
    for (IG_Boost* button : buttons)
        EXPECT_TRUE(button->isEnable());
    EXPECT_EQ(bar->getBoostSelect(), nullptr);
}

TEST_F(BoostBar, BoardTouchesReachOnlyASelectedButton)
{
    ASSERT_TRUE(startLevel());
    // Targeting state without a selected button: the touch does nothing.
    tiles_->changeState(2);
    tapCell(cell(4, 4));
    EXPECT_NE(at(4, 4), nullptr);
    EXPECT_TRUE(markerCells().empty());
    EXPECT_FALSE(CtlGameLoop::getInstance()->isActive());
    tiles_->changeState(1);
    // A selected fork takes the press and marks the cell.
    IG_Boost* fork = select(BOOST_KIND_2_FORK);
    EXPECT_EQ(bar->getBoostSelect(), fork);
    touch(0, cell(4, 4));
    EXPECT_EQ(markerCells(), std::vector<Vec2>{cell(4, 4)});
    EXPECT_TRUE(fork->getDisableBoostTap());
}

} // namespace
