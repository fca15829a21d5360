#pragma once

// The level's remaining allowance: moves on move levels, seconds on time
// levels, and how much of it was used. Main thread only; one instance for the
// whole process, reset by init at every level start.
class CtlMoveLimit
{
  public:
    // Counts left at which a warning plays, after a move or a second was taken.
    static constexpr int kFirstWarning = 10;
    static constexpr int kLastWarning = 5;

    static CtlMoveLimit* getInstance();

    // Remaining := the level's limit, used := 0.
    void init();
    void exit() {}

    int getMoveLimit() const { return _remaining; }
    int getUseMoveLimit() const { return _used; }

    // A tap crushed something: one move less (move levels with moves left only), warned and shown.
    void reduceMoveNum();
    // One second of a time level passed: one second less, warned; the level layer shows the time.
    void reduceTimeNum();
    // Extra moves on move levels, shown; adding never warns.
    void addMoveLimit(int n);
    // Extra seconds on time levels (the level layer shows the time); nothing on move levels.
    void addTimeLimit(int seconds);
    // Bonus time turns one remaining move into points: one move less, shown, not counted as used.
    void reduceMoveNumScore();

  private:
    CtlMoveLimit() = default;

    // The warning at exactly kFirstWarning or kLastWarning left.
    void playMoveTipAnim();
    void showMoves();

    int _remaining = 0;
    int _used = 0;
};
