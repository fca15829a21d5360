#pragma once

// The pre-level gift box inside the level popup's egg. A tap opens it: the
// interstitial "LuckOut" shows, and when it is done the box draws one free
// booster of DEFAULT_BOOST_GIFT through the game's random source, shows its
// picture and count, adds it to game::_boostCandyFreeArray (the boosters the
// next level starts with) and points the popup's hand at play. Without a
// network (off the gift level) it shows the no-network notice and stays
// usable. A completion that arrives after the box is gone does nothing.
// Main thread only.

#include <vector>

#include "AliveToken.h"
#include "GameTables.h"
#include "RIdezLayer.h"

namespace fenmo2d {
class Label;
}

class LyPopupLevel;
class RIdezBtn;

// The box's kind: set by the level popup from the gift level on.
enum GIFTBOX_BOOST_TYPE : int
{
    GIFTBOX_BOOST_TYPE_NONE = 0,
    GIFTBOX_BOOST_TYPE_READY = 1,
};

class IG_BoostGiftBox : public RIdezLayer
{
  public:
    static constexpr const char* kInterstitialPage = "LuckOut";
    static constexpr const char* kWaitTimeline = "waitopen";
    static constexpr const char* kOpenTimeline = "open";
    static constexpr const char* kPlayHandKey = "SCHEDULE_ONCE_VISIBLE_SHOUZHI";
    static constexpr float kPlayHandDelay = 0.3f;
    // Count labels of the drawn boosters: the show places at most this many.
    static constexpr int kCountLabels = 2;
    // x shift of the drawn boosters: kShiftBase - kShiftStep * drawn.
    static constexpr float kShiftBase = 140.f;
    static constexpr float kShiftStep = 70.f;

    static IG_BoostGiftBox* create();

    // Binds the members; the button opens the gift.
    void onNodeLoaded(fenmo2d::Node* node, scenova::NodeLoader* nodeLoader) override;

    void setGiftBoxType(GIFTBOX_BOOST_TYPE type) { _type = type; }
    GIFTBOX_BOOST_TYPE getGiftBoxType() const { return _type; }

    // The tap on the box (its button disarmed by the tap).
    void openGift();
    // The reveal, run when the interstitial is done.
    void rollGiftBoosts();

    // Draws the gift's boosters: as many as randomInt(head0, head1), each a
    // different candidate picked as rand() modulo the candidates left, its
    // count randomInt(minCnt, maxCnt); in the order drawn.
    static std::vector<s_boost_cfg> drawGift(const s_boost_gift& gift);

  protected:
    IG_BoostGiftBox() = default;

  private:
    // The level popup that holds this box; null outside one.
    LyPopupLevel* popup() const;
    void showBoosts(int drawn);

    RIdezBtn* _btnOpenGift = nullptr;
    fenmo2d::Label* _lbNum[kCountLabels] = {};
    fenmo2d::Node* _boostNd1 = nullptr;
    GIFTBOX_BOOST_TYPE _type = GIFTBOX_BOOST_TYPE_NONE;
    AliveToken _alive;
};

class IG_BoostGiftBoxLoader : public scenova::LayerLoader
{
  public:
    SCENOVA_NODELOADER_CREATE(IG_BoostGiftBoxLoader)

    fenmo2d::Node* createNode(fenmo2d::Node* parent, scenova::SNVReader* reader) override;

  protected:
    IG_BoostGiftBoxLoader() = default;
};
