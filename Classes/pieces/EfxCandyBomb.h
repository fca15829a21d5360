#pragma once

// A bomb's own effect: the 3 x 3 block around its cell, hit on the second
// step of a 0.01 s timer, counted out 0.01 s later.

#include <new>

#include "EfxCandyDie.h"

class EfxCandyBomb : public EfxCandyDie
{
  public:
    static constexpr const char* kStepKey = "SCHEDULE_KEY_EfX_CANDY_BOMB";

    FENMO_CREATE_FUNC(EfxCandyBomb)

    void start(fenmo2d::Vec2 cell, CANDY_COLOR colour) override;
    int getStepCount() const { return _stepCount; }

  protected:
    EfxCandyBomb() = default;

  private:
    void step();

    int _stepCount = 0;
};
