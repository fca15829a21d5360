#pragma once

// What the board uses of the booster bar: a touch while a booster targets,
// and the replay of a recorded booster use. The bar installs itself while it
// lives and removes itself when it goes; tests may install their own. Main
// thread only; the hooks object is not owned.

#include "math/Vec2.h"

namespace fenmo2d {
class Event;
class Touch;
} // namespace fenmo2d

class BoostBarHooks
{
  public:
    virtual ~BoostBarHooks() = default;

    // A touch on the board in targeting state: phase 0 began, 1 moved, 2 ended.
    virtual void boostGesture(int phase, fenmo2d::Touch* touch, fenmo2d::Event* event) = 0;
    // A recorded booster use (its cell and recorded value) played again.
    virtual void replayBoost(const fenmo2d::Vec2& cell, int kind) = 0;

    // Null removes the installed hooks.
    static void install(BoostBarHooks* hooks);
    static BoostBarHooks* current();
};
