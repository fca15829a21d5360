#pragma once

// The clocks' turn: every clock on the board counts down once at the end of
// each tap turn, and a clock at 0 loses the level (asked by the lose check).
// Stateless; process-wide. Main thread only.

class GameCandyClock;

class CtlCandyClock
{
  public:
    static CtlCandyClock* getInstance();

    // The per-turn step: every clock of the board's used area counts down
    // (locked ones too), rows top to bottom, columns left to right.
    void processClock();
    // Whether some clock on the board shows 0.
    bool checkClock0() const;

  private:
    CtlCandyClock() = default;
    // The board's clocks in scan order; stops early when `visit` returns false.
    template <typename Visit> static void forEachClock(Visit visit);
};
