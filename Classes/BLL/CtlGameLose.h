#pragma once

// Whether the level is lost, and what follows a loss: the loss sound, the
// player-skill bookkeeping, the input lock and, kLosePopupDelay later, the
// level layer's lose popup. A level is lost when its moves (seconds on a time
// level) are used up, when a ginger reached its goal cell or when a clock
// piece shows 0; the reshuffle declares a loss when no deal leaves a tap. A
// loss is acted on once: until resetLost() every later check only answers
// true. Process-wide. Main thread only.

// The lose kind handed to the level layer.
enum LOSE_CONDITION : int
{
    LOSE_CONDITION_GINGER = 1, // also a declared loss (setGameLose)
    LOSE_CONDITION_NO_MOVES = 2,
    LOSE_CONDITION_CLOCK = 3,
    LOSE_CONDITION_TIME_UP = 4,
};

class CtlGameLose
{
  public:
    // The last lose code: what was used up or reached.
    static constexpr int kCodeMoves = 1;
    static constexpr int kCodeTime = 2;
    static constexpr int kCodeGinger = 3;
    static constexpr int kCodeClock = 4;

    static constexpr float kLosePopupDelay = 1.5f;
    static constexpr const char* kLosePopupKey = "SCHEDULE_ONCE_KEY_ONGAMELOSE";
    // A clock showing this or less is set back to kClockResetTo by the continue.
    static constexpr int kClockResetAtMost = 7;
    static constexpr int kClockResetTo = 8;

    static CtlGameLose* getInstance();

    // True when the level is lost, newly (the loss sequence runs) or before.
    bool checkGameLose();
    // Declares the level lost (the reshuffle passes 5); nothing when it is lost already.
    void setGameLose(int code);
    // The loss sequence for a LOSE_CONDITION.
    void showGameLose(int kind);
    // The loss is forgotten: the lose popup left, or the continue resumes the level.
    void resetLost() { _lost = false; }
    // Every clock piece of the board's used area showing kClockResetAtMost or less counts from kClockResetTo
    // again.
    void resetLostClock();

    bool isLost() const { return _lost; }
    int getLastCode() const { return _code; }

  private:
    CtlGameLose() = default;

    void lock();

    int _code = 0;
    bool _lost = false;
};
