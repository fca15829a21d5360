#pragma once

// The map's power system: a full-screen layer that refills the lives. One
// power fruit stands for each missing life; from the highest level 11 on the
// fruits fly into the machine, a bar runs kSteps steps of a second, and at
// the end a heart flies to its place and the lives become full. The speed
// button cuts two steps at a time (up to speed level kMaxSpeed) and needs a
// network outside the tutorial. Below level 11, or without fruit, the layer
// only shows its state. While it counts it cannot be closed; afterwards its
// close (or the Back key) removes it, dispatching "EVENT_START_UNLOCK_LEVEL"
// when the opener asked for it and the refill ran. The countdown is never
// stored. game::_lyPowerEnter is set from its read to its exit.
// Main thread only.

#include "OwnedEventListener.h"
#include "RIdezLayer.h"

namespace fenmo2d {
class Label;
class ProgressTimer;
class Sprite;
} // namespace fenmo2d

class RIdezBtn;

class LyPower : public RIdezLayer
{
  public:
    static constexpr const char* kSceneFile = "lyPower.scenova";
    static constexpr const char* kEventRefresh = "EVENT_REFRESH_POWER";
    static constexpr const char* kEventUnlockLevel = "EVENT_START_UNLOCK_LEVEL";
    static constexpr const char* kUpdateKey = "SCHEDULE_START_UPDATE_TIME_POWERSYSTEM";
    static constexpr const char* kHandFile = "IG_Hand.scenova";
    static constexpr const char* kHeartFrame = "power_23_01.png";
    static constexpr const char* kCollectSound = "sound_game_collect.mp3";
    static constexpr const char* kAddLifeSound = "sound_gameAddLife.mp3";
    static constexpr const char* kBeforePage = "Before";
    static constexpr int kFruits = 5;
    static constexpr int kSteps = 15;
    static constexpr float kStepSeconds = 1.f;
    // The system works above this highest level; the interstitial shows above kBeforeAboveLevel.
    static constexpr int kActiveAboveLevel = 10;
    static constexpr int kBeforeAboveLevel = 11;
    static constexpr int kMaxSpeed = 5;
    static constexpr int kSpeedStepCut = 2;
    // Speed taps work only while more steps than this remain.
    static constexpr int kSpeedMinSteps = 3;
    static constexpr float kSpeedAnimFactor = 2.2f;
    static constexpr float kFruitInterval = 0.3f;
    static constexpr int kTopZOrder = 9999;
    // imgBg is laid out for this size.
    static constexpr float kDesignWidth = 768.f;
    static constexpr float kDesignHeight = 1136.f;

    static LyPower* create();
    ~LyPower() override;
    // A new layer read from `file` (the openers pass kSceneFile); null (logged) when unreadable.
    static LyPower* Layer(const char* file);
    // The opening protocol: nothing while a power layer is shown; otherwise
    // a new layer with these flags on the running scene, with the "Before"
    // interstitial above level kBeforeAboveLevel. The layer, or null.
    static LyPower* open(bool callbackFlag, bool guide);

    void setCallbackFlag(bool on) { _callbackFlag = on; }
    void setGuideEnable(bool on) { _guide = on; }
    bool getCallbackFlag() const { return _callbackFlag; }
    bool getGuideEnable() const { return _guide; }

    // Sets game::_lyPowerEnter, fits the background and binds the buttons.
    void onNodeLoaded(fenmo2d::Node* node, scenova::NodeLoader* nodeLoader) override;
    // Shows the fruits and the lives and, when active, starts the countdown and the fruits' flights.
    void onEnter() override;
    // Abandons the countdown and clears game::_lyPowerEnter.
    void onExit() override;
    // Closes the layer like its close button once the close button shows; ignored while counting.
    void onKeyBack() override;

    void startScheduleUpdateTime();
    void updateTime();
    void refreshUI();
    void updateProgress();
    void powerMakeStart();
    void bezierFly(fenmo2d::Node* fruit, int k);
    void powerMakeFinish();
    void onSpeed(RIdezBtn* button, int tag);
    void onClose(RIdezBtn* button, int tag);

    bool isActive() const { return _active; }
    bool isFinished() const { return _finished; }
    int getSpeedLevel() const { return _speedLevel; }
    int getRemainingSteps() const { return _remaining; }
    int getTotalSteps() const { return _total; }
    float getShownPercent() const { return _shownPercent; }
    fenmo2d::ProgressTimer* getProgressBar() const { return _bar; }

  protected:
    LyPower() = default;

  private:
    // Removes the layer, with the unlock event after a reported refill; once.
    void close();
    fenmo2d::Vec2 positionIn(fenmo2d::Node* node, fenmo2d::Node* space) const;
    void addHand(fenmo2d::Node* holder, bool show);

    RIdezBtn* _btnClose = nullptr;
    RIdezBtn* _btnPowerSpeed = nullptr;
    fenmo2d::Sprite* _fruits[kFruits] = {};
    fenmo2d::Sprite* _spTimeProgress = nullptr;
    fenmo2d::Label* _lbSpeed = nullptr;
    fenmo2d::Label* _lbPowerNum = nullptr;
    fenmo2d::Node* _powerBornNode = nullptr;
    fenmo2d::Sprite* _powerBornPos = nullptr;
    fenmo2d::Sprite* _powerTargetPos = nullptr;
    fenmo2d::Node* _fruitTargetPos = nullptr;
    fenmo2d::Node* _fruitTargets[kFruits] = {};
    fenmo2d::Node* _guideNodeSpeed = nullptr;
    fenmo2d::Node* _guideNodeClose = nullptr;
    fenmo2d::Node* _adsNode = nullptr;
    fenmo2d::Node* _imgBg = nullptr;
    fenmo2d::Node* _boxNode = nullptr;

    bool _active = false;
    bool _finished = false;
    bool _callbackFlag = false;
    bool _guide = false;
    bool _closed = false;
    // The heart has landed: lives full, close shown.
    bool _refilled = false;
    // This layer set game::_lyPowerEnter.
    bool _entered = false;
    int _speedLevel = 1;
    int _remaining = 0;
    int _total = 0;
    float _shownPercent = 0.f;
    OwnedEventListener _refreshListener;
    fenmo2d::ProgressTimer* _bar = nullptr;
};

class LyPowerLoader : public scenova::LayerLoader
{
  public:
    SCENOVA_NODELOADER_CREATE(LyPowerLoader)

    fenmo2d::Node* createNode(fenmo2d::Node* parent, scenova::SNVReader* reader) override;

  protected:
    LyPowerLoader() = default;
};
