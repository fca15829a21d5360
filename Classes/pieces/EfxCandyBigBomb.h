#pragma once

// Two bombs combined: the 7 x 7 block around the cell, hit ring by ring
// (the cell, then the 8, 16 and 24 cells around it), one ring per 0.01 s
// step from 1.15 s after the start, with a shake of the board at 1.2 s. The
// picture shows at 0.15 s. Its end lets go of the turn loop's hold on taps.

#include <new>
#include <vector>

#include "EfxCandyDie.h"

class EfxCandyBigBomb : public EfxCandyDie
{
  public:
    static constexpr const char* kStepKey = "SCHEDULE_KEY_EfX_CANDY_BOMB";
    static constexpr const char* kSound = "sound_die_candy_5.mp3";
    static constexpr float kShowDelay = 0.15f;
    static constexpr float kLogicDelay = 1.15f;
    static constexpr float kShakeDelay = 1.2f;

    FENMO_CREATE_FUNC(EfxCandyBigBomb)

    void start(fenmo2d::Vec2 cell, CANDY_COLOR colour) override;

    // Offsets into the 7 x 7 window (3 is the centre), ring by ring.
    const std::vector<std::vector<fenmo2d::Vec2>>& getRings() const { return _rings; }

  protected:
    EfxCandyBigBomb() = default;

  private:
    void step();

    int _stepCount = 0;
    std::vector<std::vector<fenmo2d::Vec2>> _rings;
};
