#pragma once

// The column effect of a vertical stripe: 0.26 s after its start it sweeps the
// column outward from its cell, one row up and down per step.

#include <new>

#include "EfxCandySweep.h"

class EfxCandyV : public EfxCandySweep
{
  public:
    FENMO_CREATE_FUNC(EfxCandyV)

    void start(fenmo2d::Vec2 cell, CANDY_COLOR colour) override;

  protected:
    EfxCandyV() = default;
    bool sweep(int s) override;
};
