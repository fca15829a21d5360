#pragma once

// One level's button on the map: its state timeline (passed with its stars,
// current, locked, closed flower, booster-gift piece) and the rules of a tap
// on it. The map's table view hit-tests the level-number labels and calls
// onPlay(); the button itself takes no touches. Main thread only.

#include <functional>
#include <string>

#include "RIdezLayer.h"

namespace fenmo2d {
class Sprite;
}

class IG_LevelNormal : public RIdezLayer
{
  public:
    static constexpr const char* kSceneFile = "IG_LevelNormal.scenova";
    static constexpr const char* kFlightFile = "IG_MapPowerfly.scenova";
    static constexpr const char* kNoNetworkFile = "lyWIFI.scenova";
    static constexpr const char* kClickSound = "sound_game_buttonclick.mp3";
    static constexpr const char* kFlowerOpenKey = "IPLAY_ANIM_UNLOCK_FLOWER_2";
    // The life flight: start offset from the lives counter, jump, landing wait.
    static constexpr float kFlightStartDx = 39.f;
    static constexpr float kFlightStartDy = -109.f;
    static constexpr float kFlightSeconds = 0.9f;
    static constexpr float kFlightJumpHeight = 100.f;
    static constexpr float kFlightEaseRate = 3.f;
    static constexpr float kFlightLandWait = 0.7f;
    static constexpr int kFlightZOrder = 1000;
    // Up to this highest level the flower opens slowly.
    static constexpr int kSlowFlowerMaxLevel = 20;
    // The heart-gift box's flight to the heart widget, then its shrink.
    static constexpr float kGiftJumpSeconds = 0.5f;
    static constexpr float kGiftJumpHeight = -100.f;
    static constexpr float kGiftEaseRate = 3.f;
    static constexpr float kGiftShrinkSeconds = 0.5f;
    static constexpr float kGiftShrinkScale = 0.3f;

    static IG_LevelNormal* create();
    // A new button read from kSceneFile; null (logged) when unreadable.
    static IG_LevelNormal* Layer();

    void onNodeLoaded(fenmo2d::Node* node, scenova::NodeLoader* nodeLoader) override;

    // Stores the level, hides the stars and plays the level's state timeline.
    void initLevel(int level);
    // As initLevel, but the gift rows test the level shown before and the stars stay as they are.
    void updateLevel(int level);
    // The tap on the level.
    void onPlay();

    int getLevel() const { return _level; }
    void setBtnDisable(bool disable) { _btnDisable = disable; }
    bool getBtnDisable() const { return _btnDisable; }

    // The state timeline of `level` for a highest level reached `maxLevel`
    // (`giftLevel` decides the gift rows); `opened` is whether the highest
    // level was opened with a life.
    static std::string stateTimeline(int level, int giftLevel, int maxLevel, bool powerSystem, bool opened);

    // A life flies from the map's lives counter to this button, which is
    // disabled meanwhile (false, and nothing happens, when it is disabled
    // already). On landing a life is spent and the flower opens under
    // `flowerKey`; then the button plays "now", `opened` runs, the button is
    // enabled and the flying life hides. With no life left on landing the
    // power-system popup opens instead and `refused` runs.
    bool flyLife(const char* flowerKey, std::function<void()> opened, std::function<void()> refused = {});
    // The level's number label of the map shown, when it has one.
    void showLabel() const;

  protected:
    IG_LevelNormal() = default;

  private:
    void landLife(fenmo2d::Node* flyer, const char* flowerKey, const std::function<void()>& opened,
                  const std::function<void()>& refused);
    // Power system off, no lives: the heart-gift popup.
    void openHeartGift();

    int _level = 0;
    bool _btnDisable = false;
    fenmo2d::Sprite* _stars[3] = {nullptr, nullptr, nullptr};
};

class IG_LevelNormalLoader : public scenova::LayerLoader
{
  public:
    SCENOVA_NODELOADER_CREATE(IG_LevelNormalLoader)

    fenmo2d::Node* createNode(fenmo2d::Node* parent, scenova::SNVReader* reader) override;

  protected:
    IG_LevelNormalLoader() = default;
};
