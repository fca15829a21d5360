#pragma once

// The ice eaters' turn: at the end of a tap turn in which no eater was
// destroyed, one eater chosen at random eats one neighbouring normal candy or
// clock, which becomes a new eater, and the ice-eater goal grows by one
// ("EVENT_ICEEATE_EATCANDY"). Process-wide; reset by init() when the board
// enters. Holds no reference: every eater leaves the list when it dies or
// leaves the board. Main thread only.

#include <vector>

#include "math/Vec2.h"

class GameCandy;
class GameCandyIceEat;

class CtlCandyIceEat
{
  public:
    static constexpr const char* kEventEatCandy = "EVENT_ICEEATE_EATCANDY";

    static CtlCandyIceEat* getInstance();

    // Level start, before the board's pieces are made: no eaters, and the
    // spread is due again (a destruction in the last level does not hold back
    // this level's first spread).
    void init();
    void exit() {}

    void registerIceEat(GameCandyIceEat* eater);
    // An eater was destroyed: every entry of it goes, and this turn's spread is off.
    void removeIceEat(GameCandyIceEat* eater);
    // A piece leaves the board without a crush: out of the list, the spread unchanged.
    void forgetPiece(GameCandy* piece);

    // One eater's try at its side neighbours (random order): the first normal
    // candy or clock that can drop becomes a new eater. True when it ate.
    bool randomMove(GameCandyIceEat* eater);
    // The per-turn step: nothing (and the spread is due again) after a turn
    // that destroyed an eater; else eaters are tried in random order until
    // one eats. True when one did.
    bool startCandyIceEat();

    const std::vector<GameCandyIceEat*>& getIceEats() const { return _eaters; }
    bool getNoneDestroyed() const { return _noneDestroyed; }

  private:
    CtlCandyIceEat() = default;

    std::vector<GameCandyIceEat*> _eaters; // not owned
    bool _noneDestroyed = true;
};
