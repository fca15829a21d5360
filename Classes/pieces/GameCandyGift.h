#pragma once

// The layered gift (kind 33): a coloured box that can be tapped and grouped;
// its data word is its layer count. Each hit peels a layer: the gift dies and
// comes back in its cell with one layer less and colour 0; the hit on its last
// layer destroys it and counts for the gift goal. The other gifts of a tapped
// group lose the right to change (setCanChange(false)) and vanish into the
// tapped one without counting.

#include "GameCandy.h"

class GameCandyGift : public GameCandy
{
  public:
    static constexpr const char* kHitSound = "sound_normalDie.mp3";

    GameCandyGift();

    // "Candy_Init_33_<colour>_<layers>.scenova"; the gift may change; a new
    // board piece registers with the gift counter.
    void candyInit(fenmo2d::Vec2 cell, CANDY_TYPE type, CANDY_COLOR colour, int data,
                   CANDY_FAKE fake) override;
    int getMyBeatScore() override { return 100; }
    // 1 only for the last layer of a gift that may still change.
    int getRealNum() override { return _canChange && _data == 1 ? 1 : 0; }
    // Dies (its effect and the goal see the layers before the hit); with more
    // than one layer a gift that may change comes back one layer less, colour 0,
    // not registered again. A gift that leaves the board (its last layer, or
    // merged into the tapped one) leaves the gift counter too.
    void beatSelf(bool second) override;
    // "impact" of "efx_die_Candy_33_<colour>_<layers>.scenova" at the cell.
    void showDeadEfx() override;

    void setCanChange(bool canChange) { _canChange = canChange; }
    bool getCanChange() const { return _canChange; }
    // The idle animation "efx".
    void giftPlayAnimate();

    RIdezLayer* getSceneNode() const { return _sceneNode; }

  private:
    bool _canChange = false;
    RIdezLayer* _sceneNode = nullptr; // a child
};
