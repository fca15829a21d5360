#pragma once

// The popup that asks the player to confirm leaving or restarting a level
// when that costs a life (the power system off: every level start took one
// that only a win gives back). It shows the five hearts: the lives left
// whole, the one the level took breaking, the rest broken. Confirm carries
// out the kind set by the opener (1 retry, 2 back to the map); cancel (or
// Back) makes the breaking heart whole again and removes the popup. The popup never
// changes the lives itself. Main thread only.

#include <array>
#include <functional>
#include <utility>

#include "RIdezLayer.h"

class RIdezBtn;

class LyConfirm : public RIdezLayer
{
  public:
    static constexpr const char* kSceneFile = "lyConfirm.scenova";
    static constexpr int kHearts = 5;
    static constexpr int kKindRetry = 1;
    static constexpr int kKindBackToMap = 2;
    static constexpr const char* kWindowSound = "sound_game_window.mp3";
    static constexpr const char* kHeartSound = "sound_game_lostHeart.mp3";
    static constexpr const char* kHeartSoundKey = "SCHEDULE_ONCE_HEARTBROKEN";
    static constexpr float kHeartSoundDelay = 0.8f;
    static constexpr const char* kOutKey = "outout";

    static LyConfirm* create();
    // A new popup read from kSceneFile, not yet in a parent; null (logged) when unreadable.
    static LyConfirm* Layer();

    void onNodeLoaded(fenmo2d::Node* node, scenova::NodeLoader* nodeLoader) override;
    // The window sound, then the hearts by the lives left.
    void onEnter() override;

    // 1 retries the level, 2 goes back to the map; any other kind makes confirm only hide the popup.
    void setLyConfirmCallback(int kind) { _kind = kind; }
    int getConfirmKind() const { return _kind; }
    // Runs when the player confirms, before the kind is carried out (a cancel never runs it).
    void setOnConfirmed(std::function<void()> onConfirmed) { _onConfirmed = std::move(onConfirmed); }

    void onConfirm(RIdezBtn* button, int tag);
    void onCancel(RIdezBtn* button, int tag);
    void onKeyBack() override;
    void onRetryCallback();
    void onBackToMapCallback();

    // Heart 1 to kHearts; null outside or when the file has none.
    RIdezLayer* getHeart(int i) const;

  protected:
    LyConfirm() = default;

  private:
    RIdezBtn* _btnCancel = nullptr;
    RIdezBtn* _btnOk = nullptr;
    // Left to right.
    std::array<RIdezLayer*, kHearts> _hearts{};
    int _kind = 0;
    std::function<void()> _onConfirmed;
};

class LyConfirmLoader : public scenova::LayerLoader
{
  public:
    SCENOVA_NODELOADER_CREATE(LyConfirmLoader)

    fenmo2d::Node* createNode(fenmo2d::Node* parent, scenova::SNVReader* reader) override;

  protected:
    LyConfirmLoader() = default;
};
