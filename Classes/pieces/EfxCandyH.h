#pragma once

// The row effect of a horizontal stripe: 0.26 s after its start it sweeps the
// row outward from its cell, one column each way per step.

#include <new>

#include "EfxCandySweep.h"

class EfxCandyH : public EfxCandySweep
{
  public:
    FENMO_CREATE_FUNC(EfxCandyH)

    void start(fenmo2d::Vec2 cell, CANDY_COLOR colour) override;

  protected:
    EfxCandyH() = default;
    bool sweep(int s) override;
};
