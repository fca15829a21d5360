#pragma once

// Three columns outward from the cell (the columns left of, of and right of
// it), one row up and down per step, from the start on.

#include <new>

#include "EfxCandySweep.h"

class EfxCandyBigCrossVer : public EfxCandySweep
{
  public:
    static constexpr const char* kSound = "sound_die_candy_5x2.mp3";

    FENMO_CREATE_FUNC(EfxCandyBigCrossVer)

    void start(fenmo2d::Vec2 cell, CANDY_COLOR colour) override;

  protected:
    EfxCandyBigCrossVer() = default;
    bool sweep(int s) override;
};
