#pragma once

// Three rows outward from the cell (the rows above, of and below it), one
// column each way per step, from the start on.

#include <new>

#include "EfxCandySweep.h"

class EfxCandyBigCrossHor : public EfxCandySweep
{
  public:
    static constexpr const char* kSound = "sound_die_candy_5x2.mp3";

    FENMO_CREATE_FUNC(EfxCandyBigCrossHor)

    void start(fenmo2d::Vec2 cell, CANDY_COLOR colour) override;

  protected:
    EfxCandyBigCrossHor() = default;
    bool sweep(int s) override;
};
