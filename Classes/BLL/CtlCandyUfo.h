#pragma once

// The ufos' turn: at the end of every tap turn each open ufo registered when
// the step begins counts a step, and one that has counted kStepsOpen powers
// off (re-created shielded). Process-wide; reset by init() when the board
// enters. Holds no reference: every ufo leaves the list when it dies or
// leaves the board. Main thread only.

#include <vector>

class GameCandy;
class GameCandyUfo;

class CtlCandyUfo
{
  public:
    static CtlCandyUfo* getInstance();

    // Level start, before the board's pieces are made: no ufos.
    void init();
    void exit() {}

    void registerUfo(GameCandyUfo* ufo);
    // The first registered entry of that ufo goes.
    void removeUfo(GameCandyUfo* ufo);
    // Queues a powered-off ufo for removal at the end of the running step.
    void pushToRemoveArray(GameCandyUfo* ufo);
    // A piece leaves the board without a crush: out of every list.
    void forgetPiece(GameCandy* piece);

    // The per-turn step (the argument is not used).
    void startCandyUfo(float unused = 0.f);

    const std::vector<GameCandyUfo*>& getUfos() const { return _ufos; }

  private:
    CtlCandyUfo() = default;

    std::vector<GameCandyUfo*> _ufos;     // not owned
    std::vector<GameCandyUfo*> _toRemove; // not owned; emptied when a step ends
};
