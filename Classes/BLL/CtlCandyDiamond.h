#pragma once

// The colour-changing candies' turn: at the end of every tap turn each such
// candy on the board, in row-major order, draws a new colour from its list,
// until one stands on a locked tile. Process-wide; reset by init() when the
// board enters. Holds no reference: every piece leaves the list when it dies
// or leaves the board. Main thread only.

#include <vector>

class GameCandy;
class GameCandyDiamond;

class CtlCandyDiamond
{
  public:
    static CtlCandyDiamond* getInstance();

    // The list emptied.
    void init();
    void exit();

    void registerDiamond(GameCandyDiamond* diamond);
    // The first entry of that piece goes.
    void removeDiamond(GameCandyDiamond* diamond);
    // A piece leaves the board without a crush: out of the list.
    void forgetPiece(GameCandy* piece);

    // A colour drawn from the piece's list (OrvUtil::randomInt over its
    // indexes) becomes its colour when it is a candy colour. False for a piece
    // not standing in its cell, or whose list is empty or longer than six.
    bool genRandomColor(GameCandyDiamond* diamond);
    // The per-turn step: the list rebuilt from the board, then a colour for
    // each piece until one stands on a locked tile. True when a draw was made.
    bool startCandyDiamond();

    const std::vector<GameCandyDiamond*>& getDiamonds() const { return _diamonds; }

  private:
    CtlCandyDiamond() = default;

    std::vector<GameCandyDiamond*> _diamonds; // not owned
};
