#pragma once

// The falling collectable (kind 11): a colourless piece of one of eight kinds
// (its data word, 1 to 8) that falls with the others, is never harmed by a hit
// and leaves the board from an exit cell, counting for the goal of its kind.
// The crush pass after each drop marks the ones standing unlocked on an exit
// cell and then collects them.

#include "GameCandy.h"

class GameCandyFilbert : public GameCandy
{
  public:
    GameCandyFilbert();

    // "Candy_Init_11_<kind>.scenova"; a new board piece reports itself to CtlCandyFilbert.
    void candyInit(fenmo2d::Vec2 cell, CANDY_TYPE type, CANDY_COLOR colour, int data,
                   CANDY_FAKE fake) override;
    int getMyBeatScore() override { return 1000; }
    int getRealNum() override { return 1; }
    void beatSelf(bool) override {}

    // Marks the piece to be collected by the crush pass.
    void setColletc() { _collect = true; }
    bool isCollected() const { return _collect; }
    // A marked piece dies (its goal counts it) and leaves CtlCandyFilbert's
    // count; an unmarked one is left alone.
    void collect();

    RIdezLayer* getSceneNode() const { return _sceneNode; }

  private:
    RIdezLayer* _sceneNode = nullptr; // a child
    bool _collect = false;
};
