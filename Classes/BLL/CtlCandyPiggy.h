#pragma once

// The swapping piggies' turn: at the end of every tap turn each registered
// piggy changes places with a random side neighbour that can drop and is no
// piggy, and both slide to their new cells, until a piggy stands on a locked
// tile. Process-wide; reset by init() when the board enters. Holds no
// reference: every piggy leaves the list when it dies or leaves the board.
// Main thread only.

#include <vector>

class GameCandy;
class GameCandyPiggy;

class CtlCandyPiggy
{
  public:
    // Seconds of the slides.
    static constexpr float kSlideTime = 0.4f;
    static constexpr const char* kSwapSound = "sound_bird_laugh.mp3";
    // Milliseconds between two plays of the swap sound.
    static constexpr int kSoundInterval = 100;

    static CtlCandyPiggy* getInstance();

    // Level start, before the board's pieces are made: no piggies.
    void init();
    void exit() {}

    void registerPiggy(GameCandyPiggy* piggy);
    // The first entry of that piggy goes.
    void removePiggy(GameCandyPiggy* piggy);
    // Records a piece displaced in the running step, once.
    void candyProcess(GameCandy* piece);
    // A piece leaves the board without a crush: out of every list.
    void forgetPiece(GameCandy* piece);

    // One move of one piggy: side neighbours above, below, left and right
    // tried in random order. True when it moved.
    bool moveToNext(GameCandyPiggy* piggy);
    // The per-turn step; true when a piggy moved.
    bool startCandyPiggy();

    const std::vector<GameCandyPiggy*>& getPiggies() const { return _piggies; }

  private:
    CtlCandyPiggy() = default;

    std::vector<GameCandyPiggy*> _piggies; // not owned
    std::vector<GameCandy*> _displaced;    // not owned; emptied when a step ends
};
