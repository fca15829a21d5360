#pragma once

// The popup of a lost level, added to the in-game layer 1.5 s after the loss
// (LyGame::onGameLose, game::_lyGameLose while it lives). On load it reports
// the failure, feeds the drop-rate balance and counts the failure in the
// level's stored record. It shows one of two faces, chosen once at entry:
// the video face offers a rewarded video ("LevelFail") whose reward
// continues the level with more moves, once per level play; the plain face
// may show an interstitial. Retry leaves for the map and the level's popup
// (or, without a life and with the power system off, through the
// out-of-lives popup's gift); close and the back key leave for the map.
// Callbacks that come back after the popup is gone do nothing. Main thread only.

#include <functional>
#include <string>

#include "AliveToken.h"
#include "RIdezLayer.h"

class RIdezBtn;

class LyGameLose : public RIdezLayer
{
  public:
    static constexpr const char* kSceneFile = "lyGameLose.scenova";
    static constexpr const char* kVideoPage = "LevelFail";
    static constexpr const char* kHandFile = "IG_Hand.scenova";
    static constexpr const char* kHandTimeline = "Init in";
    static constexpr const char* kPlainHandKey = "SCHEDULE_ONCE_SHOUZHI_SETVISIBLE_LYGAMELOSE";
    static constexpr float kPlainHandDelay = 0.5f;
    static constexpr const char* kVideoHandKey = "SCHEDULEONCE_ADS_VIDEO_HAND";
    static constexpr float kVideoHandDelay = 1.f;
    static constexpr const char* kStopVideoKey = "SCHEDULEONCE_STOP_VIDEO_ADS";
    static constexpr const char* kOutKey = "outAni";
    // The action record goes with the failure report up to this level.
    static constexpr int kActionRecordMaxLevel = 100;
    // Level ends whose "Before" interstitial was ready before "After" takes over.
    static constexpr int kBeforePageShows = 3;
    static constexpr const char* kClickSound = "sound_game_buttonclick.mp3";
    static constexpr const char* kGiftOpenKey = "ANIM_OPEN_HEART";
    static constexpr const char* kGiftOutKey = "ANIM_LYSHOW_OUT";

    static LyGameLose* create();
    ~LyGameLose() override;
    // A new popup read from kSceneFile (its load completion done), not yet in
    // a parent; null (logged) when the file cannot be read.
    static LyGameLose* Layer();

    void onNodeLoaded(fenmo2d::Node* node, scenova::NodeLoader* nodeLoader) override;
    // Chooses the face and plays its entry.
    void onEnter() override;
    // Forgets the loss (CtlGameLose::resetLost).
    void onExit() override;
    void onKeyBack() override;

    // The popup is the same for every lose kind.
    void setLoseType(int loseCondition) { (void)loseCondition; }

    void onRetry(RIdezBtn* button, int tag);
    void onBacktoMap(RIdezBtn* button, int tag);
    void onAdsVideo(RIdezBtn* button, int tag);

    bool isVideoFace() const { return _videoFace; }

    // Shared with the win popup: the interstitial of a level end. The page is
    // "Before" while fewer than kBeforePageShows level ends found it ready
    // (game::_fbAdsShowCnt, counted here), else "After"; onClosed runs when
    // the ad closes or fails to show.
    static void showLevelEndInterstitial(std::function<void()> onClosed);
    // Hides `hand` and puts a new hand from kHandFile at its place under
    // `holder`; the new hand, or null (logged) when it cannot be built.
    static RIdezLayer* replaceHand(fenmo2d::Node* holder, fenmo2d::Node* hand);
    // What the level-end reports carry: the drop-rate balance as a whole
    // percentage, and the packed action record up to kActionRecordMaxLevel
    // (empty above it).
    static int balanceRatePercent();
    static std::string actionRecordText(int level);
    // The out-of-lives popup on the running scene; its gift gives one life
    // and then leaves to retry the current level.
    static void openHeartGiftForRetry();

  protected:
    LyGameLose() = default;

  private:
    void showPlainHand();
    void showVideoHand();
    void moveVideoHandToRetry();
    // Plays the face's leaving timeline, then retries or goes to the map; once per popup.
    void leave(bool retry);
    void retryAfterLeaving();

    RIdezBtn* _btnAdsVideo = nullptr;
    RIdezBtn* _btnAdsRetry = nullptr;
    RIdezBtn* _btnRetry = nullptr;
    RIdezBtn* _btnClose = nullptr;
    fenmo2d::Label* _lbLevel = nullptr;
    fenmo2d::Node* _ndHandPlay = nullptr;
    fenmo2d::Node* _handPlay = nullptr;
    fenmo2d::Node* _ndHandAdsVideo = nullptr;
    fenmo2d::Node* _handAdsVideo = nullptr;
    fenmo2d::Node* _ndHandAdsPlay = nullptr;
    fenmo2d::Node* _handAdsPlay = nullptr;
    fenmo2d::Node* _tamblinAds = nullptr;

    bool _videoFace = false;
    bool _leaving = false;
    AliveToken _alive;
};

class LyGameLoseLoader : public scenova::LayerLoader
{
  public:
    SCENOVA_NODELOADER_CREATE(LyGameLoseLoader)

    fenmo2d::Node* createNode(fenmo2d::Node* parent, scenova::SNVReader* reader) override;

  protected:
    LyGameLoseLoader() = default;
};
