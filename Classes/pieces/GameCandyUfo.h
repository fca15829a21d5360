#pragma once

// The ufo (kind 36): a colourless piece to be hit twice in quick succession.
// Its data is its state: 2 shielded (more: extra shields), 1 open. A hit on a
// shielded ufo opens it (re-created with data - 1); an open ufo counts the tap
// turns that end while it is open and, at 2, powers off and is shielded again
// (CtlCandyUfo); a hit on an open ufo destroys it. Its picture is
// "Candy_Init_36_0_<data>.scenova".

#include "GameCandy.h"

class RIdezLayer;

class GameCandyUfo : public GameCandy
{
  public:
    static constexpr int kOpen = 1;
    static constexpr int kShielded = 2;
    // Tap-turn ends an open ufo stays open.
    static constexpr int kStepsOpen = 2;
    static constexpr const char* kHitSound = "sound_die_candy_coco.mp3";
    // Milliseconds between two plays of the hit sound.
    static constexpr int kSoundInterval = 100;

    GameCandyUfo();
    // Out of the controller's lists, wherever it still stands in them.
    ~GameCandyUfo() override;

    // Base initialisation, no steps, the picture; a new or re-created board
    // piece registers with CtlCandyUfo, and a new shielded one is counted.
    void candyInit(fenmo2d::Vec2 cell, CANDY_TYPE type, CANDY_COLOR colour, int data,
                   CANDY_FAKE fake) override;
    int getMyBeatScore() override { return 100; }
    // Only an open ufo that has not powered off counts for the goal.
    int getRealNum() override { return _data == kOpen && !_powerOff ? 1 : 0; }
    // The hit sound; dies and leaves the controller; re-created with data - 1
    // above data 1, collected at data 1, gone for good at 0 or less.
    void beatSelf(bool unused) override;

    // An open ufo powers off: it dies without counting, is queued for removal
    // from the controller and is re-created shielded in its cell.
    void poweroff();
    void addstep() { ++_step; }
    int getStep() const { return _step; }
    bool isPowerOff() const { return _powerOff; }
    // The idle animation "efx" of a shielded ufo.
    void ufoPlayAnimate();
    RIdezLayer* getUfo() const { return _sceneNode; }

  private:
    RIdezLayer* _sceneNode = nullptr; // a child
    bool _powerOff = false;
    int _step = 0;
};
