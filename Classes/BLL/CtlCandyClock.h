#pragma once

// The clocks' turn: every clock on the board counts down once at the end of
// each tap turn, and a clock at 0 loses the level (asked by the lose check).
// Stateless; process-wide. Main thread only.

class GameCandyClock;

class CtlCandyClock
{
  public:
    // Clocks below this count are raised to it when a lost level is continued.
    static constexpr int kContinueCount = 8;

    static CtlCandyClock* getInstance();

    // The per-turn step: every clock of the board's used area counts down
    // (locked ones too), rows top to bottom, columns left to right.
    void processClock();
    // Whether some clock on the board shows 0.
    bool checkClock0() const;
    // The continue of a lost level: every clock showing less than kContinueCount
    // is raised to kContinueCount (the lose check's reset of the clocks).
    void resetLostClock();

  private:
    CtlCandyClock() = default;
    // The board's clocks in scan order; stops early when `visit` returns false.
    template <typename Visit> static void forEachClock(Visit visit);
};
