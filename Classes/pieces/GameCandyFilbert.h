#pragma once

// The falling collectable (kind 11): no hit harms it; it leaves at an exit cell.
// Flags, crush score and goal units; no pictures yet, and a hit leaves it as it is.

#include "GameCandy.h"

class GameCandyFilbert : public GameCandy
{
  public:
    GameCandyFilbert();

    int getMyBeatScore() override { return 1000; }
    int getRealNum() override { return 1; }
    void beatSelf(bool second) override;

    // The crush pass found it standing on an exit cell.
    void setColletc() { _collect = true; }
    bool isCollected() const { return _collect; }
    // Once marked: it dies (counting for its goal) and leaves the collectables' count.
    void collect();

  private:
    bool _collect = false;
};
