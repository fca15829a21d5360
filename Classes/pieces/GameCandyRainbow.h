#pragma once

// The colour-bomb special (kind 6): crushed, it sends its colour effect to
// every normal-type piece of its own colour; not while the whole-board effect
// runs. Its scene file is its colour's ("Candy_Init_6_<colour>.scenova"); its
// hint look is the hint layer alone.

#include "GameCandySpecial.h"

class GameCandyRainbow : public GameCandySpecial
{
  public:
    GameCandyRainbow();

    int getMyBeatScore() override { return 1000; }
    // Used up, or hit by the whole-board effect: only dies. Otherwise starts its effect, then dies.
    void beatSelf(bool second) override;
    void playInitAnim() override;
    // The hint layer 0.2 s later, waiting to die or not.
    void playConnectAnim() override;
    // Only the stripes and the bomb wait to go off.
    void setWaitForDeadForSpe() = delete;

  protected:
    std::string sceneFile() const override;
    EFX_TYPE effectType() const override { return EFX_TYPE_RAINBOW; }
};
