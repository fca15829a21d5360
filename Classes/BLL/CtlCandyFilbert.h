#pragma once

// The spawner of the falling collectables: which kinds the level still has to
// bring in (one entry per piece its collectable goals ask for), how many stand
// on the board, and whether the next spawn cell that allows them gets one:
// always below the level's minimum, and from the minimum to below its maximum
// only after more taps than its interval since the last one was made.
// Process-wide; reset by init() when the board enters. Main thread only.

#include <vector>

class GameCandy;

class CtlCandyFilbert
{
  public:
    // Collectable kinds, the data word of GameCandyFilbert.
    static constexpr int kFirstKind = 1;
    static constexpr int kLastKind = 8;

    static CtlCandyFilbert* getInstance();

    // Level start, before the board's pieces are made: the level's settings,
    // and one pending entry (a goal kind) per piece of its collectable goals.
    void init();
    void exit() {}

    // A collectable was made: the turn count restarts, and when its goal kind
    // is pending the first such entry is taken and it counts on the board.
    void createFilbert(GameCandy* piece);
    // A collectable left the board; the count never falls below 0.
    void collectFilbert();
    // A tap used a move.
    void addFilbertStep();
    // Nothing more may come now: the board holds the maximum or nothing is pending.
    bool isMaxFilbertNum() const;
    // The kind (1 to 8) the next spawn cell that allows collectables should
    // bring, drawn among the pending entries; -1 for none. The entry stays
    // pending until the piece is made.
    int checkNeedCreateFilbert() const;

    // The goal kind of a collectable kind, or -1 (logged) outside 1 to 8.
    static int goalKindOf(int kind);

    int getMinNum() const { return _minNum; }
    int getMaxNum() const { return _maxNum; }
    int getInterval() const { return _interval; }
    int getOnBoard() const { return _onBoard; }
    int getTurns() const { return _turns; }
    const std::vector<int>& getPending() const { return _pending; }

  private:
    CtlCandyFilbert() = default;

    int _minNum = 0;
    int _maxNum = 0;
    int _onBoard = 0;
    int _interval = 0;
    int _turns = 0;
    std::vector<int> _pending; // WIN_CANDY goal kinds
};
