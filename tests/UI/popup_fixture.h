#pragma once

// The level's end popups in the level scene of the package, with the ad
// facade, the level statistics and the loading overlay replaced by
// recorders: which pages were asked for and shown, which reports went out,
// which level the map was asked to open. Interstitials complete at once
// unless a test holds them. The player's stored state is set through the
// settings store and read back as a restarted program reads it.

#include <functional>
#include <string>
#include <vector>

#include "CtlGameScore.h"
#include "LevelEndLinks.h"
#include "LyBoostHeartShow.h"
#include "LyConfirm.h"
#include "LyGameLose.h"
#include "LyGameWin.h"
#include "PlayerData.h"
#include "RIdezBtn.h"
#include "base/UserDefault.h"
#include "level_screen_fixture.h"

namespace popup_test {

using fenmo2d::Node;
using LevelReport = LevelEndLinks::LevelReport;

class PopupTest : public level_screen_test::LevelScreenTest
{
  protected:
    // The goal tip's length and the first drop.
    static constexpr float kTipSeconds = 2.6f;

    void SetUp() override
    {
        LevelScreenTest::SetUp();
        saved = {game::_fbAdsShowCnt, game::_showNextLvInMap, game::_dropRateBalanceEnable,
                 game::_game_level_len};
        game::_fbAdsShowCnt = 0;
        game::_showNextLvInMap = false;
        game::_dropRateBalanceEnable = false;
        LevelEndLinks::Fakes& f = LevelEndLinks::fakes();
        f.interstitialReady = [this](const std::string& page) {
            asked.push_back(page);
            return beforeReady;
        };
        f.showInterstitial = [this](const std::string& page, LevelEndLinks::Callback done) {
            shownPages.push_back(page);
            if (holdAds)
                heldAds.push_back(std::move(done));
            else if (done)
                done();
        };
        f.hasVideo = [this](const std::string& page) {
            videoAsked.push_back(page);
            return videoReady;
        };
        f.showVideo = [this](const std::string& page, LevelEndLinks::Callback reward,
                             LevelEndLinks::Callback close) {
            videoShown.push_back(page);
            onReward = std::move(reward);
            onClose = std::move(close);
        };
        f.levelFail = [this](const LevelReport& r) { fails.push_back(r); };
        f.levelFinish = [this](const LevelReport& r) { finishes.push_back(r); };
        f.loadMap = [this](int openId) { mapOpened.push_back(openId); };
    }

    void TearDown() override
    {
        heldAds.clear();
        onReward = nullptr;
        onClose = nullptr;
        LevelScreenTest::TearDown();
        game::_fbAdsShowCnt = saved.adsShown;
        game::_showNextLvInMap = saved.showNext;
        game::_dropRateBalanceEnable = saved.balance;
        game::_game_level_len = saved.levelCount;
    }

    // The player's store as a restarted program reads it.
    static void restart()
    {
        PlayerData::destroyInstance();
        fenmo2d::UserDefault::destroyInstance();
    }
    // The highest level reached, written as the store keeps it, then read anew.
    static void storeMaxLevel(int level)
    {
        fenmo2d::UserDefault::getInstance()->setIntegerForKey("STORAGE_KEY_MAXLEVEL", level);
        fenmo2d::UserDefault::getInstance()->flush();
        restart();
    }
    static void storeRecord(int level, int star, int score, bool complete, int failCounter)
    {
        PlayLvMes* r = PlayerData::getInstance()->getLevelMes(level);
        r->star = star;
        r->score = score;
        r->complete = complete;
        r->failCounter = failCounter;
        PlayerData::getInstance()->saveLevelMes(level);
        restart();
    }
    // The record of the level after a restart.
    static PlayLvMes storedRecord(int level)
    {
        restart();
        return *PlayerData::getInstance()->getLevelMes(level);
    }

    // Level `level` (a move level of 20 unless given) entered, its goal tip gone.
    LyGame* playLevel(int level, const std::string& lines = "moves 20\ngoal red 50")
    {
        game::_lvId = level;
        setLevelLines(lines);
        if (!enterLevelScene()) return nullptr;
        step(kTipSeconds);
        return lyGame;
    }

    // The win popup the level layer opened last; null when none.
    LyGameWin* winPopup() const
    {
        LyGameWin* popup = nullptr;
        for (Node* child : lyGame->getChildren())
            if (auto* win = dynamic_cast<LyGameWin*>(child)) popup = win;
        return popup;
    }
    // The out-of-lives popup on the running scene; null when none.
    LyBoostHeartShow* heartGift() const
    {
        for (Node* child : fenmo2d::Director::getInstance()->getRunningScene()->getChildren())
            if (auto* gift = dynamic_cast<LyBoostHeartShow*>(child)) return gift;
        return nullptr;
    }

    // A tap released on the button, and its 0.1 s until the click.
    static void click(RIdezLayer* popup, const char* button)
    {
        auto* b = dynamic_cast<RIdezBtn*>(popup ? popup->getByName(button) : nullptr);
        ASSERT_NE(b, nullptr) << button;
        b->OnClickCCBButton(nullptr, fenmo2d::extension::Control::EventType::TOUCH_UP_INSIDE);
        step(0.15f);
    }
    // The back key released on the popup.
    static void backKey(RIdezLayer* popup)
    {
        popup->onKeyReleased(fenmo2d::EventKeyboard::KeyCode::KEY_BACK, nullptr);
    }

    // Shown on screen: the node and every parent visible.
    static bool shown(Node* node)
    {
        if (!node) return false;
        for (Node* n = node; n; n = n->getParent())
            if (!n->isVisible()) return false;
        return true;
    }

    // Ad facade.
    bool beforeReady = false;
    bool videoReady = false;
    bool holdAds = false;
    std::vector<std::string> asked;      // isReady pages
    std::vector<std::string> shownPages; // interstitial shows
    std::vector<LevelEndLinks::Callback> heldAds;
    std::vector<std::string> videoAsked;
    std::vector<std::string> videoShown;
    LevelEndLinks::Callback onReward;
    LevelEndLinks::Callback onClose;
    // Statistics and the loading overlay.
    std::vector<LevelReport> fails;
    std::vector<LevelReport> finishes;
    std::vector<int> mapOpened;

  private:
    struct Saved
    {
        int adsShown;
        bool showNext;
        bool balance;
        int levelCount;
    };
    Saved saved{};
};

} // namespace popup_test
