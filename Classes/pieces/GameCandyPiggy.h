#pragma once

// The piggy (kind 29): a colourless layered piece. Data bits 0-3 are its
// layers (0 read as 1), bit 4 whether it swaps: a swapping piggy placed on
// the board changes places with a random side neighbour at the end of every
// tap turn (CtlCandyPiggy). Every hit takes a layer by re-creating the piggy
// in its cell with one layer less; the hit on the last layer destroys it.
// Its picture is "Candy_Init_29_0_<data>.scenova".

#include "GameCandy.h"

class RIdezLayer;

class GameCandyPiggy : public GameCandy
{
  public:
    static constexpr int kLayerMask = 0x0F;
    static constexpr int kSwapBit = 0x10;
    static constexpr const char* kDeathEffect = "efx_die_Candy_29_0_2.scenova";
    // Milliseconds between two plays of a hit sound.
    static constexpr int kSoundInterval = 100;

    GameCandyPiggy();
    // Out of the controller's lists, wherever it still stands in them.
    ~GameCandyPiggy() override;

    // Base initialisation, layers and swap flag, the picture; a new board
    // piece registers with CtlCandyPiggy when it swaps, and is counted.
    void candyInit(fenmo2d::Vec2 cell, CANDY_TYPE type, CANDY_COLOR colour, int data,
                   CANDY_FAKE fake) override;
    int getMyBeatScore() override { return 100; }
    // Only the last layer counts for the goal.
    int getRealNum() override { return _layerNum == 1 ? 1 : 0; }
    // The hit sound of data 1, 2 and 17; dies; re-created with one layer less
    // unless this was the last, which is collected; leaves the controller.
    void beatSelf(bool unused) override;
    // "impact" of "efx_die_Candy_29_0_2.scenova" for a piggy that does not swap and has data above 1.
    void showDeadEfx() override;

    bool canSwap() const { return _canSwap; }
    int getLayerNum() const { return _layerNum; }
    RIdezLayer* getPiggy() const { return _sceneNode; }

  private:
    RIdezLayer* _sceneNode = nullptr; // a child
    bool _canSwap = false;
    int _layerNum = 1;
};
