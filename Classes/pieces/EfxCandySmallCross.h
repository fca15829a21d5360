#pragma once

// Two stripes combined: the row and the column outward from the cell at once,
// from 0.46 s after the start; the picture shows at 0.2 s.

#include <new>

#include "EfxCandySweep.h"

class EfxCandySmallCross : public EfxCandySweep
{
  public:
    FENMO_CREATE_FUNC(EfxCandySmallCross)

    void start(fenmo2d::Vec2 cell, CANDY_COLOR colour) override;

  protected:
    EfxCandySmallCross() = default;
    bool sweep(int s) override;
};
