#pragma once

// The timed gift bag of the level scene: a bar that fills over the gift's
// 10 seconds with the seconds left riding on its top; when the time is up
// the bag opens ("finish") and a tap reveals the gift (LyBoostColorShow),
// whose OK hands it to the next free slot of the booster bar. The countdown
// and the gift are CtlGameGiftBag's; the widget redraws on its
// "EVENT_REFRESH_GIFTBAG". The level scene holds one as its hidden
// placeholder "giftbag1"; the in-game layer adds the one the player sees.
// Main thread only.

#include "AliveToken.h"
#include "RIdezLayer.h"
#include "extension/Control.h"

namespace fenmo2d {
class EventDispatcher;
class EventListenerCustom;
class Label;
class ProgressTimer;
class Sprite;
} // namespace fenmo2d

class LyBoostColorShow;

class IG_BoostGiftBag : public RIdezLayer
{
  public:
    static constexpr const char* kSceneFile = "IG_BoostGiftBag1.scenova";
    static constexpr const char* kTapSelector = "onBoostTapped";
    static constexpr const char* kFinishKey = "finishfinish";
    static constexpr const char* kReplayKey = "SCHEDULE_ONCE_LYBOOST_SHOW";
    static constexpr float kReplayDelay = 1.5f;
    // The cell and value of a gift-bag opening in the action record.
    static constexpr float kRecordCell = 10.f;
    static constexpr int kRecordValue = 1;
    static constexpr float kBarTime = 1.f;
    // How far below the bar's bottom the time label rides.
    static constexpr float kLabelDrop = 5.f;

    static IG_BoostGiftBag* create();
    // A new widget read from kSceneFile; null when unreadable.
    static IG_BoostGiftBag* Layer();
    ~IG_BoostGiftBag() override;

    void onNodeLoaded(fenmo2d::Node* node, scenova::NodeLoader* nodeLoader) override;
    scenova::SEL_ControlHandler onResolveSNVCCControlSelector(fenmo2d::Ref* target,
                                                              const std::string& selectorName) override;
    // Hidden below the last booster-progress level; otherwise listens, builds
    // the bar at 0 %, redraws and plays "init".
    void onEnter() override;
    void onExit() override;

    // Redraws the countdown from CtlGameGiftBag's seconds left.
    void refreshUI();
    // The bag's button: with input allowed, the network popup without network, else the opening.
    void onBoostTapped(fenmo2d::Ref* sender, fenmo2d::extension::Control::EventType event);
    // The opening of a replayed game: no network check, the gift handed over 1.5 s later.
    void playBoostTapped();
    // Hands the gift to the booster bar and hides the bag's container; with every slot
    // holding a booster the gift stays in the bag (logged).
    void confirmCallBack();
    void guideClose() {}

    bool isReady() const { return _ready; }
    float getBarPercent() const { return _percent; }
    fenmo2d::ProgressTimer* getProgressBar() const { return _bar; }
    // The time label; null once the bag is full.
    fenmo2d::Label* getTimeLabel() const { return _lbTime; }
    // The reveal popup while it shows; null otherwise.
    LyBoostColorShow* getRevealPopup() const { return _popup; }

  protected:
    IG_BoostGiftBag() = default;

  private:
    // The countdown is over, the gift is enabled, the bag has opened and no reveal shows.
    bool canOpen() const;
    // Removes the listener, stops the hint and shows the reveal popup on the in-game layer.
    LyBoostColorShow* open();
    void forgetListener();
    void forgetPopup();

    fenmo2d::EventListenerCustom* _listener = nullptr;
    fenmo2d::Sprite* _spProgress = nullptr;
    fenmo2d::Label* _lbTime = nullptr;
    fenmo2d::Node* _rootNode = nullptr;
    fenmo2d::ProgressTimer* _bar = nullptr;
    float _percent = 0.f;
    bool _ready = false;

    fenmo2d::EventDispatcher* _dispatcher = nullptr; // retained while the listener is registered
    LyBoostColorShow* _popup = nullptr;              // retained while it shows
    AliveToken _alive;
};

class IG_BoostGiftBagLoader : public scenova::LayerLoader
{
  public:
    SCENOVA_NODELOADER_CREATE(IG_BoostGiftBagLoader)

    fenmo2d::Node* createNode(fenmo2d::Node* parent, scenova::SNVReader* reader) override;

  protected:
    IG_BoostGiftBagLoader() = default;
};
