#pragma once

// The gingers' turn: at the end of every tap turn each registered ginger
// climbs to the nearest tile cell above it by changing places with the piece
// there, and new gingers are born by chance on the level's birth cells
// (TILE_ATTR_GINGER_BORN) up to the level's maximum. A ginger standing on the
// top tile cell of its column when a step begins has won: the level is lost
// (asked by the lose check). Process-wide; reset by init() when the board
// enters. Holds no reference: every ginger leaves the list when it dies or
// leaves the board. Main thread only.

#include <vector>

#include "CtlLevelData.h"
#include "math/Vec2.h"

class GameCandy;
class GameCandyGinger;

class CtlCandyGinger
{
  public:
    // Seconds a displaced piece slides to its new cell.
    static constexpr float kSlideTime = 0.4f;
    static constexpr const char* kRunKey = "play";
    static constexpr const char* kJumpSound = "sound_ginger_jump.mp3";
    static constexpr const char* kBornSound = "sound_ginger_born.mp3";

    static CtlCandyGinger* getInstance();

    // Level start, before the board's pieces are made: no win, no gingers,
    // the birth cells in row-major order, the level's ginger settings.
    void init();
    void exit() {}

    void registerGinger(GameCandyGinger* ginger);
    // Every entry of that ginger goes.
    void removeGinger(GameCandyGinger* ginger);
    // Records a piece displaced in the running step, once.
    void candyProcess(GameCandy* piece);
    // A piece leaves the board without a crush: out of every list.
    void forgetPiece(GameCandy* piece);

    // Whether the cell is the first cell with a tile of its column, from row 0 down.
    bool findWinPos(const fenmo2d::Vec2& cell) const;
    // One climb of one ginger to the nearest tile cell above when its piece
    // can drop; true when it moved.
    bool moveToNext(GameCandyGinger* ginger);
    // The births: on each free birth cell, by chance, a ginger of the colour
    // of the droppable piece there, which leaves the board without a crush.
    void createGinger();
    // The per-turn step; true when a ginger climbed.
    bool startCandyGinger();
    // A ginger reached its winning cell in this level.
    bool getGingerWin() const { return _win; }

    const std::vector<GameCandyGinger*>& getGingers() const { return _gingers; }
    const std::vector<fenmo2d::Vec2>& getBornCells() const { return _bornCells; }

  private:
    CtlCandyGinger() = default;

    bool _win = false;
    std::vector<fenmo2d::Vec2> _bornCells;
    std::vector<GameCandyGinger*> _gingers; // not owned
    std::vector<GameCandy*> _displaced;     // not owned; emptied when a step ends
    s_ginger_mes _settings;
};
