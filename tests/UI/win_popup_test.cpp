// The win popup in the level scene: the save rule read back from the
// settings store after a restart, the rating button from level 12, the hand
// after the interstitial on levels up to 20, the life given back only with
// the power system off, the left-move rate and the finish report, and the
// ways out (the next level's popup only when this play unlocked it).
#include <algorithm>

#include "CtlMoveLimit.h"
#include "QJAVA.h"
#include "platform/JniHelper.h"
#include "popup_fixture.h"

namespace {

using fenmo2d::JniHelper;
using fenmo2d::JniValue;
using fenmo2d::Node;
using popup_test::LevelReport;
using popup_test::PopupTest;

// Plays a level, wins it with chosen stars and score, and checks the popup, the stored player
// data, the reports and the way to the map. Max level, old record, lives and global switches are
// put in place before playLevel, since starting or winning the level uses them. Where a test
// checks what was saved, leaveLevel ends the play first, and restart, where used, makes PlayerData
// load again from the store.
class WinPopup : public PopupTest
{
  protected:
    // The level won with this score and these stars; the popup. The level
    // layer turns 0 stars into 1 to 3 at random; `direct` hands them to the popup as they are.
    LyGameWin* win(int stars, int score, bool direct = false)
    {
        // The score has to be in place before the win, because the popup shows it and the finish
        // report carries it.
        CtlGameScore::getInstance()->addScore(score);
        if (direct)
            LyGameWin::open(lyGame, stars);
        else
            lyGame->onGameWin(stars);
        LyGameWin* popup = winPopup();
        EXPECT_NE(popup, nullptr);
        return popup;
    }
    static std::string text(RIdezLayer* popup, const char* member)
    {
        fenmo2d::Label* l = popup ? popup->getLabel(member) : nullptr;
        return l ? l->getString() : "<none>";
    }
};

TEST_F(WinPopup, TheRecordKeepsItsBestAndOnlyTheHighestLevelUnlocksTheNext)
{
    struct Case
    {
        const char* what;
        int level;
        int maxLevel;
        int oldStar, oldScore, oldFails;
        int stars, score;
        int star, best, maxAfter;
    };
    // Stars and score are kept at their best: 1 star and 2000 points against 3 and 5000 leave 3
    // and 5000. The next level opens when the level won is the highest reached, so 3 of 3 gives 4,
    // while 2 of 5 stays at 5 and 1630 has no successor.
    const Case cases[] = {
        {"first win of the highest level", 3, 3, 0, 0, 2, 2, 1500, 2, 1500, 4},
        {"fewer stars and a lower score keep the old", 2, 5, 3, 5000, 0, 1, 2000, 3, 5000, 5},
        {"more stars and a higher score replace them", 2, 5, 1, 800, 1, 3, 2600, 3, 2600, 5},
        {"an equal score", 4, 9, 2, 1200, 0, 2, 1200, 2, 1200, 9},
        {"no stars count as one", 4, 4, 0, 0, 0, 0, 100, 1, 100, 5},
        {"the last level of the set unlocks nothing", 1630, 1630, 0, 0, 3, 3, 900, 3, 900, 1630},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        storeMaxLevel(c.maxLevel);
        storeRecord(c.level, c.oldStar, c.oldScore, c.oldStar > 0, c.oldFails);
        ASSERT_NE(playLevel(c.level), nullptr);
        LyGameWin* popup = win(c.stars, c.score, c.stars == 0);
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->getStars(), std::max(1, c.stars));
        EXPECT_EQ(text(popup, "bmf_score"), std::to_string(c.score));
        // The high score is already the updated best when the popup opens: 1500 on a first win,
        // still 5000 after a play of 2000.
        EXPECT_EQ(text(popup, "bmf_high_score"), std::to_string(c.best));
        EXPECT_EQ(text(popup, "lbLevel"), std::to_string(c.level));
        leaveLevel();

        const PlayLvMes stored = storedRecord(c.level);
        EXPECT_EQ(stored.star, c.star);
        EXPECT_EQ(stored.score, c.best);
        EXPECT_TRUE(stored.complete);
        EXPECT_EQ(stored.failCounter, 0);
        EXPECT_EQ(PlayerData::getInstance()->getMaxLevel(), c.maxAfter);
    }
}

TEST_F(WinPopup, TheRatingButtonShowsFromLevelTwelveAndStaysUsable)
{
    int dialogs = 0;
    // The fake dialog counts its calls through a reference to the local dialogs, so it has to be
    // unregistered before the test returns.
    JniHelper::registerStaticMethod(QJAVA::kUtilsClass, "Java_showEvaluateDialog", "()V",
                                    [&](const std::vector<JniValue>&) -> JniValue {
                                        ++dialogs;
                                        return JniValue();
                                    });
    const struct
    {
        int level;
        bool shown;
    } cases[] = {{1, false}, {11, false}, {12, true}, {400, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        ASSERT_NE(playLevel(c.level), nullptr);
        LyGameWin* popup = win(3, 3000);
        ASSERT_NE(popup, nullptr);
        step(2.f);
        EXPECT_EQ(shown(popup->getByName("btnEvaluate")), c.shown);
        leaveLevel();
    }
    ASSERT_NE(playLevel(12), nullptr);
    LyGameWin* popup = win(3, 3000);
    step(2.f);
    // Two taps must give two dialogs: the first neither hides the button nor locks it.
    click(popup, "btnEvaluate");
    click(popup, "btnEvaluate");
    EXPECT_EQ(dialogs, 2);
    EXPECT_TRUE(dynamic_cast<RIdezBtn*>(popup->getByName("btnEvaluate"))->isArmed());
    // Rating leaves the player in the popup.
    EXPECT_TRUE(mapOpened.empty());
    leaveLevel();
    restart();
    EXPECT_TRUE(PlayerData::getInstance()->isPlayerMarked());
    JniHelper::unregisterStaticMethod(QJAVA::kUtilsClass, "Java_showEvaluateDialog", "()V");
}

TEST_F(WinPopup, TheHandPointsAtContinueTwoSecondsAfterTheAdOnTheFirstTwentyLevels)
{
    holdAds = true;
    for (int level : {1, 20, 21}) {
        SCOPED_TRACE(level);
        ASSERT_NE(playLevel(level), nullptr);
        LyGameWin* popup = win(2, 2000);
        Node* holder = popup->getByName("nd_shouzhi_play");
        ASSERT_NE(holder, nullptr);
        // Three seconds are longer than the hand's delay of two, so a delay counted from the
        // opening of the popup would fail here.
        step(3.f);
        // The hand waits for the interstitial to close.
        EXPECT_FALSE(shown(holder));
        ASSERT_EQ(heldAds.size(), 1u);
        heldAds.front()();
        heldAds.clear();
        // 1.95 s and then 0.1 s more put the checks just before and just after the two seconds.
        step(1.95f);
        EXPECT_FALSE(shown(holder));
        step(0.1f);
        EXPECT_EQ(shown(holder), level <= 20);
        if (level <= 20) {
            // A new hand from the hand file, playing its entry.
            std::vector<RIdezLayer*> hands;
            for (Node* child : holder->getChildren())
                if (auto* hand = dynamic_cast<RIdezLayer*>(child); hand && hand->isVisible())
                    hands.push_back(hand);
            ASSERT_EQ(hands.size(), 1u);
            EXPECT_EQ(running(hands.front()), "Init in");
        }
        step(3.f);
        EXPECT_EQ(shown(holder), level <= 20);
        leaveLevel();
    }
    // An interstitial that closes after the popup has gone touches nothing.
    ASSERT_NE(playLevel(5), nullptr);
    // Level 5 is one that gets the hand, so the late callback would have work to do if the popup
    // were still there. The step of 2.5 s also runs past the hand's delay.
    win(1, 500);
    ASSERT_EQ(heldAds.size(), 1u);
    leaveLevel();
    heldAds.front()();
    step(2.5f);
}

TEST_F(WinPopup, AWinGivesBackTheLifeOfTheStartOnlyWithThePowerSystemOff)
{
    struct Case
    {
        bool power;
        const char* limit;
        int afterStart, afterWin;
    };
    // From 3 lives: with the power system off the start takes one and the win returns it, 3 to 2
    // to 3. With it on, the timed level costs a life that stays spent, and the level with moves
    // costs none.
    const Case cases[] = {
        {false, "moves 20", 2, 3},
        {true, "moves 20", 3, 3},
        {true, "time 60", 2, 2},
        {false, "time 60", 2, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.limit) + (c.power ? ", power on" : ", power off"));
        game::_powerSystemEnable = c.power;
        PlayerData::getInstance()->setLife(3);
        ASSERT_NE(playLevel(7, std::string(c.limit) + "\ngoal red 50"), nullptr);
        EXPECT_EQ(PlayerData::getInstance()->getLife(), c.afterStart);
        win(1, 1000);
        leaveLevel();
        restart();
        EXPECT_EQ(PlayerData::getInstance()->getLife(), c.afterWin);
    }
}

TEST_F(WinPopup, TheFinishIsReportedAndFeedsTheBalanceWithTheShareOfMovesLeft)
{
    struct Case
    {
        bool balance;
        int moves, used;
        float rate;
    };
    // The rate is the moves left over the moves given: 15 of 20 is 0.75, 0 of 8 is 0 and 9 of 10
    // is 0.9. The -1 marks the case that adds no rate and is not compared.
    const Case cases[] = {{true, 20, 5, 0.75f}, {true, 8, 8, 0.f}, {true, 10, 1, 0.9f}, {false, 20, 5, -1.f}};
    PlayerData::getInstance()->updateBalanceDropRate(0.8f);
    // Counts the rates expected in the store. It runs on over the cases because the stored list
    // survives restart: 1, 2, 3, and still 3 with the balance off.
    int window = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.moves) + " moves, " + std::to_string(c.used) + " used");
        game::_dropRateBalanceEnable = c.balance;
        finishes.clear();
        ASSERT_NE(playLevel(9, "moves " + std::to_string(c.moves) + "\ngoal red 50"), nullptr);
        for (int i = 0; i < c.used; ++i)
            CtlMoveLimit::getInstance()->reduceMoveNum();
        win(2, 2500);
        ASSERT_EQ(finishes.size(), 1u);
        const LevelReport& r = finishes.front();
        EXPECT_EQ(r.levelId, 9);
        EXPECT_EQ(r.levelType, game::_levelType);
        EXPECT_EQ(r.movesUsed, c.used);
        EXPECT_EQ(r.score, 2500);
        EXPECT_EQ(r.stars, 2); // 2500 of the stars 1000 2000 3000
        EXPECT_EQ(r.skillScore, CtlGameScore::getInstance()->getSkillScore());
        EXPECT_EQ(r.dropRatePercent, 80);
        leaveLevel();
        restart();
        PlayerData* player = PlayerData::getInstance();
        int lastLevel = -1, lastResult = -1;
        player->getBalanceLastLv(&lastLevel, &lastResult);
        if (c.balance) {
            ++window;
            ASSERT_EQ(player->getBalanceLastMoveRateLen(), window);
            EXPECT_FLOAT_EQ(player->getLeftMoveRate()[window - 1], c.rate);
            EXPECT_EQ(lastLevel, 9);
            EXPECT_EQ(lastResult, 2);
        } else {
            EXPECT_EQ(player->getBalanceLastMoveRateLen(), window);
        }
    }
}

TEST_F(WinPopup, TheActionRecordGoesWithTheReportUpToLevelOneHundred)
{
    for (int level : {100, 101}) {
        SCOPED_TRACE(level);
        finishes.clear();
        ASSERT_NE(playLevel(level), nullptr);
        win(1, 1000);
        ASSERT_EQ(finishes.size(), 1u);
        EXPECT_EQ(finishes.front().actionRecord.empty(), level > 100);
        leaveLevel();
    }
}

TEST_F(WinPopup, ContinueOpensTheNextLevelOnlyWhenThisPlayUnlockedIt)
{
    struct Case
    {
        const char* what;
        int level, maxLevel;
        const char* way; // "continue", "close", "back"
        int opened;
    };
    // Winning 6 with 6 as the highest unlocks 7, and continue asks for 7. Close and Back ask for
    // 0, no level, as does continue when nothing was unlocked.
    const Case cases[] = {
        {"first win, continue", 6, 6, "continue", 7},
        {"first win, close", 6, 6, "close", 0},
        {"first win, back key", 6, 6, "back", 0},
        {"an older level, continue", 3, 6, "continue", 0},
        {"the last level, continue", 1630, 1630, "continue", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        storeMaxLevel(c.maxLevel);
        mapOpened.clear();
        game::_showNextLvInMap = false;
        ASSERT_NE(playLevel(c.level), nullptr);
        LyGameWin* popup = win(3, 3000);
        step(2.5f);
        const std::string way = c.way;
        if (way == "back")
            backKey(popup);
        else
            click(popup, way == "continue" ? "btnContinue" : "btnClose");
        EXPECT_TRUE(game::_showNextLvInMap);
        EXPECT_FALSE(shown(popup->getByName("nd_shouzhi_play")));
        // The map comes when the stars' way out has played.
        step(popup->iAnimTime("out3") - 0.2f);
        // The win has 3 stars, hence the animation "out3". This check falls 0.2 s before its end,
        // and the 0.3 s step below passes the end by 0.1 s.
        EXPECT_TRUE(mapOpened.empty());
        // A second way out while leaving does nothing.
        click(popup, "btnClose");
        backKey(popup);
        step(0.3f);
        // One entry shows that the extra tap and Back neither asked for the map again nor started
        // the way out over.
        EXPECT_EQ(mapOpened, std::vector<int>{c.opened});
        leaveLevel();
    }
}

} // namespace
