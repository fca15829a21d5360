// The lose popup in the level scene: its two faces (the video once per level
// play), the hands of each face, the rewarded continue and a video closed
// without reward, retry with and without lives (the out-of-lives gift), the
// way back to the map, the failure counted in the stored record and
// reported, and the interstitial pages of both level-end popups by how many
// "Before" pages were ready.
#include "CtlGameInput.h"
#include "CtlGameLose.h"
#include "CtlMoveLimit.h"
#include "popup_fixture.h"

namespace {

using fenmo2d::Node;
using popup_test::PopupTest;

class LosePopup : public PopupTest
{
  protected:
    // The level lost; the popup after its entry.
    LyGameLose* lose(float entry = 0.7f)
    {
        lyGame->onGameLose(LOSE_CONDITION_NO_MOVES);
        LyGameLose* popup = game::_lyGameLose;
        EXPECT_NE(popup, nullptr);
        step(entry);
        return popup;
    }
};

TEST_F(LosePopup, TheVideoFaceIsOfferedOnlyOnTheFirstLossOfALevelPlay)
{
    struct Case
    {
        bool videoReady;
        int continues;
        bool videoFace;
    };
    const Case cases[] = {{true, 0, true}, {true, 1, false}, {false, 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.videoReady) + " " + std::to_string(c.continues));
        videoReady = c.videoReady;
        shownPages.clear();
        videoAsked.clear();
        ASSERT_NE(playLevel(4), nullptr);
        game::_loseCountInLevel = c.continues;
        LyGameLose* popup = lose(0.f);
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->isVideoFace(), c.videoFace);
        EXPECT_EQ(running(popup), c.videoFace ? "in ads" : "in");
        // The video is always asked for: asking loads videos when none is ready.
        EXPECT_EQ(videoAsked, std::vector<std::string>{"LevelFail"});
        // Only the plain face shows an interstitial.
        EXPECT_EQ(shownPages.size(), c.videoFace ? 0u : 1u);
        EXPECT_TRUE(contains(c.videoFace ? "[videoads] ads ready" : "[videoads] ads is not exist"));
        leaveLevel();
    }
}

TEST_F(LosePopup, EachFaceShowsItsHandsInTurn)
{
    videoReady = true;
    ASSERT_NE(playLevel(4), nullptr);
    LyGameLose* popup = lose(0.95f);
    Node* videoHand = popup->getByName("nd_shouzhi_ads_video");
    Node* retryHand = popup->getByName("nd_shouzhi_ads_play");
    EXPECT_FALSE(shown(videoHand));
    step(0.1f);
    EXPECT_TRUE(shown(videoHand));
    // After "in ads" and "on ads" the hand moves to retry.
    const float moveAt = popup->iAnimTime("in ads") + popup->iAnimTime("on ads");
    step(moveAt - 1.05f - 0.1f);
    EXPECT_TRUE(shown(videoHand));
    EXPECT_FALSE(shown(retryHand));
    step(0.2f);
    EXPECT_FALSE(shown(videoHand));
    EXPECT_TRUE(shown(retryHand));
    leaveLevel();

    // The plain face: the retry hand 0.5 s after the interstitial closed.
    videoReady = false;
    holdAds = true;
    ASSERT_NE(playLevel(4), nullptr);
    popup = lose(2.f);
    Node* plainHand = popup->getByName("nd_shouzhi_play");
    EXPECT_FALSE(shown(plainHand));
    ASSERT_EQ(heldAds.size(), 1u);
    heldAds.front()();
    step(0.45f);
    EXPECT_FALSE(shown(plainHand));
    step(0.1f);
    EXPECT_TRUE(shown(plainHand));
}

TEST_F(LosePopup, TheVideosRewardContinuesTheLevelOnce)
{
    videoReady = true;
    ASSERT_NE(playLevel(4, "moves 3\ngoal red 50"), nullptr);
    for (int i = 0; i < 3; ++i)
        CtlMoveLimit::getInstance()->reduceMoveNum();
    ASSERT_TRUE(CtlGameLose::getInstance()->checkGameLose());
    step(1.6f); // the popup comes 1.5 s after the loss
    LyGameLose* popup = game::_lyGameLose;
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(popup->isVideoFace());
    click(popup, "btnAdsVideo");
    EXPECT_EQ(running(popup), "on ads after 5s");
    ASSERT_EQ(videoShown, std::vector<std::string>{"LevelFail"});
    // The button does not act again.
    click(popup, "btnAdsVideo");
    EXPECT_EQ(videoShown.size(), 1u);

    onReward();
    // The popup's way out, then the extra moves' flight to the move counter.
    step(popup->iAnimTime("out") + LyGame::kStepFlyTime + 0.05f);
    EXPECT_EQ(game::_lyGameLose, nullptr);
    EXPECT_EQ(CtlMoveLimit::getInstance()->getMoveLimit(), 8);
    EXPECT_TRUE(CtlGameInput::getInstance()->canInput());
    EXPECT_EQ(game::_loseCountInLevel, 1);
    EXPECT_TRUE(mapOpened.empty());

    // A reward reported again after the popup went changes nothing.
    onReward();
    step(1.f);
    EXPECT_EQ(CtlMoveLimit::getInstance()->getMoveLimit(), 8);

    // The second loss of this play: the plain face, though a video is ready.
    for (int i = 0; i < 8; ++i)
        CtlMoveLimit::getInstance()->reduceMoveNum();
    ASSERT_TRUE(CtlGameLose::getInstance()->checkGameLose());
    step(1.6f);
    ASSERT_NE(game::_lyGameLose, nullptr);
    EXPECT_FALSE(game::_lyGameLose->isVideoFace());
}

TEST_F(LosePopup, AVideoClosedWithoutRewardOrMissingAtTheTapChangesNothing)
{
    for (bool readyAtTap : {true, false}) {
        SCOPED_TRACE(readyAtTap);
        videoReady = true;
        videoShown.clear();
        ASSERT_NE(playLevel(4), nullptr);
        LyGameLose* popup = lose();
        ASSERT_TRUE(popup->isVideoFace());
        videoReady = readyAtTap;
        click(popup, "btnAdsVideo");
        EXPECT_EQ(running(popup), "on ads after 5s");
        EXPECT_EQ(videoShown.size(), readyAtTap ? 1u : 0u);
        if (onClose) onClose();
        step(1.f);
        EXPECT_EQ(game::_lyGameLose, popup);
        EXPECT_EQ(game::_loseCountInLevel, 0);
        EXPECT_FALSE(lyGame->isContinueGranted());
        leaveLevel();
        onReward = nullptr;
        onClose = nullptr;
    }
}

TEST_F(LosePopup, RetryWithALifeOrThePowerSystemGoesToTheLevelsPopup)
{
    struct Case
    {
        bool power;
        int lives; // before the level's start
        bool gift;
    };
    // With the power system off the level's start takes a life.
    const Case cases[] = {{true, 0, false}, {false, 2, false}, {false, 1, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.power) + " " + std::to_string(c.lives));
        game::_powerSystemEnable = c.power;
        PlayerData::getInstance()->setLife(c.lives);
        mapOpened.clear();
        shownPages.clear();
        ASSERT_NE(playLevel(8), nullptr);
        LyGameLose* popup = lose();
        click(popup, "btnRetry");
        EXPECT_TRUE(mapOpened.empty());
        step(popup->iAnimTime("out") + 0.05f);
        LyBoostHeartShow* gift = heartGift();
        EXPECT_EQ(gift != nullptr, c.gift);
        if (!c.gift) {
            EXPECT_EQ(mapOpened, std::vector<int>{8});
            leaveLevel();
            continue;
        }
        // The gift shows the "Before" page and waits for its tap.
        EXPECT_EQ(shownPages.back(), "Before");
        EXPECT_TRUE(mapOpened.empty());
        EXPECT_EQ(PlayerData::getInstance()->getLife(), 0);
        click(gift->getHeartGiftBox(), "btnOpenGift");
        EXPECT_EQ(PlayerData::getInstance()->getLife(), 1);
        EXPECT_FALSE(shown(gift->getGiftHand()));
        EXPECT_EQ(running(gift->getHeartGiftBox()), "open");
        step(gift->getHeartGiftBox()->iAnimTime("open") + gift->iAnimTime("out") + 0.1f);
        EXPECT_EQ(mapOpened, std::vector<int>{8});
        EXPECT_FALSE(gift->isVisible());
        leaveLevel();
    }
}

TEST_F(LosePopup, CloseAndTheBackKeyGoToTheMapOnce)
{
    for (const char* way : {"close", "back", "ads retry"}) {
        SCOPED_TRACE(way);
        const std::string w = way;
        videoReady = w == "ads retry";
        mapOpened.clear();
        game::_showNextLvInMap = true;
        ASSERT_NE(playLevel(8), nullptr);
        LyGameLose* popup = lose();
        if (w == "back")
            backKey(popup);
        else
            click(popup, w == "close" ? "btnClose" : "btnAdsRetry");
        EXPECT_FALSE(game::_showNextLvInMap);
        EXPECT_EQ(running(popup), videoReady ? "out ads" : "out");
        // Another way out while leaving does nothing.
        click(popup, "btnRetry");
        backKey(popup);
        step(0.4f);
        EXPECT_EQ(mapOpened, std::vector<int>{w == "ads retry" ? 8 : 0});
        leaveLevel();
    }
}

TEST_F(LosePopup, TheFailureIsCountedInTheStoredRecordAndReported)
{
    storeRecord(11, 2, 1800, true, 2);
    game::_dropRateBalanceEnable = true;
    PlayerData::getInstance()->updateBalanceDropRate(1.25f);
    ASSERT_NE(playLevel(11), nullptr);
    CtlGameScore::getInstance()->addScore(700);
    LyGameLose* popup = lose();
    EXPECT_EQ(popup->getLabel("lbLevel")->getString(), "11");
    ASSERT_EQ(fails.size(), 1u);
    EXPECT_EQ(fails.front().levelId, 11);
    EXPECT_EQ(fails.front().levelType, game::_levelType);
    EXPECT_EQ(fails.front().dropRatePercent, 125);
    EXPECT_EQ(fails.front().skillScore, CtlGameScore::getInstance()->getSkillScore());
    EXPECT_FALSE(fails.front().actionRecord.empty());
    leaveLevel();

    const PlayLvMes stored = storedRecord(11);
    EXPECT_EQ(stored.failCounter, 3);
    EXPECT_EQ(stored.star, 2);
    EXPECT_EQ(stored.score, 1800);
    PlayerData* player = PlayerData::getInstance();
    ASSERT_EQ(player->getBalanceLastMoveRateLen(), 1);
    EXPECT_FLOAT_EQ(player->getLeftMoveRate()[0], 1.f);
    int lastLevel = 0, lastResult = 0;
    player->getBalanceLastLv(&lastLevel, &lastResult);
    EXPECT_EQ(lastLevel, 11);
    EXPECT_EQ(lastResult, 1);

    // Above level 100 the report goes without the action record.
    for (int level : {100, 101}) {
        fails.clear();
        ASSERT_NE(playLevel(level), nullptr);
        lose();
        ASSERT_EQ(fails.size(), 1u);
        EXPECT_EQ(fails.front().actionRecord.empty(), level > 100) << level;
        leaveLevel();
    }
}

TEST_F(LosePopup, LeavingThePopupForgetsTheLoss)
{
    ASSERT_NE(playLevel(4, "moves 1\ngoal red 50"), nullptr);
    CtlMoveLimit::getInstance()->reduceMoveNum();
    ASSERT_TRUE(CtlGameLose::getInstance()->checkGameLose());
    step(1.6f);
    ASSERT_NE(game::_lyGameLose, nullptr);
    EXPECT_TRUE(CtlGameLose::getInstance()->isLost());
    leaveLevel();
    EXPECT_FALSE(CtlGameLose::getInstance()->isLost());
    EXPECT_EQ(game::_lyGameLose, nullptr);
}

TEST_F(LosePopup, BothPopupsShowBeforeUntilThreeWereReadyThenAfter)
{
    struct Case
    {
        int shownBefore;
        bool ready;
        const char* page;
        int shownAfter;
    };
    const Case cases[] = {{0, true, "Before", 1},
                          {0, false, "Before", 0},
                          {2, true, "Before", 3},
                          {3, true, "After", 3},
                          {7, false, "After", 7}};
    for (bool winning : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(winning ? "win " : "lose ") + std::to_string(c.shownBefore));
            game::_fbAdsShowCnt = c.shownBefore;
            beforeReady = c.ready;
            shownPages.clear();
            asked.clear();
            ASSERT_NE(playLevel(4), nullptr);
            if (winning)
                lyGame->onGameWin(1);
            else
                lose(0.f);
            EXPECT_EQ(shownPages, std::vector<std::string>{c.page});
            EXPECT_EQ(asked.size(), c.shownBefore < 3 ? 1u : 0u);
            EXPECT_EQ(game::_fbAdsShowCnt, c.shownAfter);
            leaveLevel();
        }
    }
    // An interstitial that closes after the lose popup has gone touches nothing.
    holdAds = true;
    ASSERT_NE(playLevel(4), nullptr);
    lose(0.f);
    ASSERT_EQ(heldAds.size(), 1u);
    leaveLevel();
    heldAds.front()();
    step(1.f);
}

} // namespace
