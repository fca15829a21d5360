#pragma once

// The map's lives widget while the power system is off: the number of
// lives, the countdown to the next life and a life shop that offers one
// free life through the out-of-lives popup. It follows the lives through
// "EVENT_LIFE_CHANGE" and "EVENT_LIFE_CD_UPDATE" for as long as it lives and
// publishes the world position of its background ("sp_lbBg") as
// game::_ig_mapHeart_wldpos when it enters: the target of flights to it.
// The map's scene file builds it. Main thread only.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "AliveToken.h"
#include "OwnedEventListener.h"
#include "RIdezLayer.h"
#include "extension/Control.h"

namespace fenmo2d {
class Label;
class Sprite;
} // namespace fenmo2d

class IG_HeartGiftBox;
class LyBoostHeartShow;

class IG_MapHeart : public RIdezLayer
{
  public:
    static constexpr const char* kSceneFile = "IG_MapHeart.scenova";
    static constexpr const char* kShopSelector = "onLifeShop";
    static constexpr const char* kClickSound = "sound_game_buttonclick.mp3";
    static constexpr const char* kFullCountdown = "00:00";
    static constexpr const char* kGiftOpenKey = "ANIM_OPEN_HEART";
    static constexpr const char* kGiftOutKey = "ANIM_LYSHOW_OUT";
    // Lives the shop's gift gives.
    static constexpr int kGiftLives = 1;
    // The gift box's flight into the widget: a jump, then a shrink.
    static constexpr float kFlightSeconds = 0.5f;
    static constexpr float kFlightJumpHeight = -100.f;
    static constexpr float kFlightEaseRate = 3.f;
    static constexpr float kShrinkSeconds = 0.5f;
    static constexpr float kShrinkScale = 0.3f;

    static IG_MapHeart* create();
    // A widget read from kSceneFile; null when unreadable (the map's own read builds it).
    static IG_MapHeart* Layer();

    // Listens to the lives and the countdown.
    bool init() override;
    void onEnter() override;
    scenova::SEL_ControlHandler onResolveSNVCCControlSelector(fenmo2d::Ref* target,
                                                              const std::string& selectorName) override;
    // Binds the members and shows the lives, the countdown and the right plus.
    void onNodeLoaded(fenmo2d::Node* node, scenova::NodeLoader* nodeLoader) override;

    void updateLife();
    void updateLifeCD(const std::string& text);
    // The full plus at full lives, the plain plus below.
    void setLifePlusVisible();
    void updateLb();
    void setBtnEnable(bool enabled);
    // The shop: the no-network notice, nothing at full lives, else the
    // out-of-lives popup whose gift gives kGiftLives and flies in here.
    void onLifeShop(fenmo2d::Ref* sender, fenmo2d::extension::Control::EventType event);

  protected:
    IG_MapHeart() = default;

  private:
    // What the gift does to the widget, each a no-op once the widget is gone.
    struct GiftHooks
    {
        std::function<void()> showFull; // the countdown reads kFullCountdown
        std::function<void()> locate;   // *target = the world position of "sp_lbBg"
        std::shared_ptr<std::optional<fenmo2d::Vec2>> target;
    };
    static void giveGift(LyBoostHeartShow* popup, IG_HeartGiftBox* box, const GiftHooks& hooks);

    fenmo2d::extension::Control* _btnLifeShop = nullptr;
    fenmo2d::Label* _lbLife = nullptr;
    fenmo2d::Label* _lbLifeCD = nullptr;
    fenmo2d::Sprite* _imgPlus = nullptr;
    fenmo2d::Sprite* _imgPlusFull = nullptr;
    fenmo2d::Sprite* _spLbBg = nullptr;
    OwnedEventListener _lifeListener;
    OwnedEventListener _countdownListener;
    AliveToken _alive;
};

class IG_MapHeartLoader : public scenova::LayerLoader
{
  public:
    SCENOVA_NODELOADER_CREATE(IG_MapHeartLoader)

    fenmo2d::Node* createNode(fenmo2d::Node* parent, scenova::SNVReader* reader) override;

  protected:
    IG_MapHeartLoader() = default;
};
