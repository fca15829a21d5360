#pragma once

// The countdown candy (kind 12): a coloured candy that crushes like a normal
// one and carries a count (its data word), shown as a number on the piece,
// of the turn ends it still survives. Every clock counts down once at the
// end of each tap turn (CtlCandyClock); a clock at 0 loses the level. One
// hit ends it. Its picture is the scene "Candy_Init_12_<colour>.scenova"
// with the number in the label "_lbCloNum".

#include <string>

#include "CandyTipLight.h"
#include "GameCandy.h"

namespace fenmo2d {
class Label;
}
namespace ens {
class ClightSprite;
class CnormalMappedSprite;
} // namespace ens
class RIdezLayer;

class GameCandyClock : public GameCandy
{
  public:
    // Every clock starts with at least this count.
    static constexpr int kMinStartCount = 30;
    // While the "reduce" timeline plays the clock is drawn above its neighbours.
    static constexpr int kReduceZOrder = 108;
    static constexpr const char* kReduceKey = "CLOCK_REDUCE_ANIMATION";
    static constexpr const char* kCountMember = "_lbCloNum";
    static constexpr const char* kNormalMap = "candy_clock_normal.png";
    static constexpr int kConversionZOrder = 107;

    GameCandyClock();
    ~GameCandyClock() override = default;

    // Base initialisation, the picture, and the count raised to kMinStartCount.
    void candyInit(fenmo2d::Vec2 cell, CANDY_TYPE type, CANDY_COLOR colour, int data,
                   CANDY_FAKE fake) override;
    int getRealNum() override { return 1; }
    int getMyBeatScore() override { return 50; }
    // One hit ends a clock.
    void beatSelf(bool unused) override;
    // The normal candy's pooled death effect in the clock's colour.
    void showDeadEfx() override;

    // Counts down once (never below 0), shows it, and plays "reduce" drawn
    // above the board (kReduceZOrder) until the timeline ends. The new count.
    int reduceCloNum();
    // Adds n at once; the number shrinks away and comes back showing it.
    void addCloNum(int n);
    // "candy_12_<colour>_tip.png" for the clock's own colour (the arguments are not used).
    std::string getPngTipName(CANDY_TYPE type, CANDY_COLOR colour, int data);
    // The idle hint: the lit tip picture below the clock's picture, both rocking, under a sweeping light.
    void tipAnim(int unused);
    void tipAnimStop();
    // The look of a clock a colour bomb is about to take: inside the glowing "Candy_Init_1.scenova".
    void setWaitForDeadForSpe();

    RIdezLayer* getSceneNode() const { return _sceneNode; }
    fenmo2d::Label* getCountLabel() const { return _countLabel; }
    ens::CnormalMappedSprite* getTipSprite() const { return _tip.tip; }
    ens::ClightSprite* getLight() const { return _tip.light; }
    fenmo2d::Node* getConversionNode() const { return _conversionNode; }

  private:
    void showCount();

    RIdezLayer* _sceneNode = nullptr;         // a child (of "candyNd" once converted)
    fenmo2d::Node* _conversionNode = nullptr; // a child
    fenmo2d::Label* _countLabel = nullptr;    // in the scene node
    candy_tip::TipLook _tip;
};
