#pragma once

// A stripe combined with a bomb: three rows swept outward from the cell, then
// three columns. The picture shows at 0.2 s, the board shakes sideways at
// 0.93 s, the rows start at 0.95 s; the columns may start 0.58 s after that
// (and do once the rows have ended too), with an up-and-down shake at 0.6 s.
// Its end lets go of the turn loop's hold on taps.

#include <new>

#include "EfxCandyDie.h"

class EfxCandyBigCross : public EfxCandyDie
{
  public:
    static constexpr const char* kSound = "sound_die_candy_5x2.mp3";
    static constexpr const char* kStepKey = "SCHEDULE_KEY_EfX_CANDY_BIG_CROSS";
    static constexpr float kShowDelay = 0.2f;
    static constexpr float kShakeHDelay = 0.93f;
    static constexpr float kLogicDelay = 0.95f;
    static constexpr float kColumnsDelay = 0.58f;
    static constexpr float kShakeVDelay = 0.6f;

    FENMO_CREATE_FUNC(EfxCandyBigCross)

    void start(fenmo2d::Vec2 cell, CANDY_COLOR colour) override;

    int getHorizontalStep() const { return _horizontalStep; }
    int getVerticalStep() const { return _verticalStep; }
    bool isVerticalReady() const { return _verticalReady; }

  protected:
    EfxCandyBigCross() = default;

  private:
    void startLogic();
    void step();

    int _verticalStep = 0;
    int _horizontalStep = 0;
    bool _verticalReady = false;
};
