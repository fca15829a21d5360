// The gift-bag controller: the seeded draw of the gift (a reroll worth 1 or
// 2, every other booster 1), no gift up to level 16, and the countdown on the
// board node telling the widgets each second until it stops at 0.
#include <map>
#include <set>

#include "BoardTestEnv.h"
#include "CtlGameGiftBag.h"
#include "base/EventDispatcher.h"
#include "base/EventListenerCustom.h"

namespace {

using board_test::BoardTest;

class GiftBagDraw : public BoardTest
{
  protected:
    void TearDown() override
    {
        if (listener) fenmo2d::Director::getInstance()->getEventDispatcher()->removeEventListener(listener);
        BoardTest::TearDown();
    }
    static void storeMaxLevel(int level)
    {
        fenmo2d::UserDefault::getInstance()->setIntegerForKey("STORAGE_KEY_MAXLEVEL", level);
        PlayerData::destroyInstance();
    }
    fenmo2d::EventListenerCustom* listener = nullptr;
};

TEST_F(GiftBagDraw, TheSeededGiftIsOneOfTheFourAndARerollIsWorthOneOrTwo)
{
    storeMaxLevel(17);
    CtlGameGiftBag* gifts = CtlGameGiftBag::getInstance();
    std::map<int, std::set<int>> counts; // kind -> counts seen
    for (unsigned int seed = 1; seed <= 64; ++seed) {
        OrvUtil::seedRandom(seed);
        gifts->init();
        ASSERT_EQ(gifts->getBoostGiftArray().size(), 1u) << seed;
        const s_boost_cfg gift = gifts->getBoostGiftArray().front();
        counts[gift.boostId].insert(gift.cnt);
        // The same seed draws the same gift.
        OrvUtil::seedRandom(seed);
        gifts->init();
        EXPECT_EQ(gifts->getBoostGiftArray().front().boostId, gift.boostId) << seed;
        EXPECT_EQ(gifts->getBoostGiftArray().front().cnt, gift.cnt) << seed;
    }
    const std::map<int, std::set<int>> expected = {
        {5, {1}}, {10, {1}}, {11, {1}}, {16, {1, 2}}}; // straw, cherry, cross, reroll
    EXPECT_EQ(counts, expected);
}

TEST_F(GiftBagDraw, UpToLevelSixteenThereIsNoGift)
{
    CtlGameGiftBag* gifts = CtlGameGiftBag::getInstance();
    storeMaxLevel(17);
    gifts->init();
    ASSERT_EQ(gifts->getBoostGiftArray().size(), 1u);
    for (int level : {1, 12, 16}) {
        storeMaxLevel(level);
        gifts->init();
        EXPECT_TRUE(gifts->getBoostGiftArray().empty()) << level;
    }
}

TEST_F(GiftBagDraw, TheCountdownTicksOnTheBoardAndStopsAtZero)
{
    storeMaxLevel(17);
    setLevel(board_test::filled("o"), board_test::filled("?0"));
    ASSERT_NE(enterBoard(), nullptr);
    std::vector<int> told;
    CtlGameGiftBag* gifts = CtlGameGiftBag::getInstance();
    listener = fenmo2d::Director::getInstance()->getEventDispatcher()->addCustomEventListener(
        CtlGameGiftBag::kEventRefresh,
        [&told, gifts](fenmo2d::EventCustom*) { told.push_back(gifts->getSurplusTime()); });
    gifts->init();
    EXPECT_EQ(told, std::vector<int>{10});
    step(0.95f);
    EXPECT_EQ(gifts->getSurplusTime(), 10);
    step(10.f);
    EXPECT_EQ(told, (std::vector<int>{10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0}));
    EXPECT_FALSE(board->isScheduled(CtlGameGiftBag::kScheduleKey));
    step(3.f);
    EXPECT_EQ(gifts->getSurplusTime(), 0);
    // A new level start counts from 10 again.
    gifts->init();
    EXPECT_EQ(gifts->getSurplusTime(), 10);
    EXPECT_TRUE(board->isScheduled(CtlGameGiftBag::kScheduleKey));
    // Leaving the level ends the countdown with the board.
    board->removeFromParent();
    board = nullptr;
    step(0.f);
    step(3.f);
    EXPECT_EQ(gifts->getSurplusTime(), 10);
}

} // namespace
