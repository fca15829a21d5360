#pragma once

// The reshuffle of a board without a tappable group: a shuffle effect plays,
// and 2.5 s later the movable pieces (the kinds of REROLL_CANDY_TYPE_ARRAY,
// unlocked) are dealt anew over the cells they occupy, each spiralling around
// the middle of the board to its new cell. A deal that leaves no tap is dealt
// again, up to kMaxDeals deals; then the level is lost. Every other piece,
// locked piece and empty cell stays. The deal runs on the board node
// (game::_ctlTileMap). Process-wide. Main thread only.

#include <vector>

#include "math/Vec2.h"

class GameCandy;

class ctlCandyReroll
{
  public:
    static constexpr const char* kEffectFile = "efxChange.scenova";
    static constexpr const char* kEffectTimeline = "change";
    static constexpr const char* kDealKey = "SCHEDULE_ONCE_REROLL";
    // Seconds from the start to the deal.
    static constexpr float kDealDelay = 2.5f;
    // Deals tried before the level is lost, and the lose code passed then.
    static constexpr int kMaxDeals = 15;
    static constexpr int kLoseCode = 5;
    // Seconds of a flight per full turn of sweep (a flight lasts 1 s at most).
    static constexpr double kFlyScale = 2.0;
    // Tag of a piece's flight: a later deal's flight replaces it.
    static constexpr int kFlyActionTag = 0x5201;

    static ctlCandyReroll* getInstance();

    // Stops the hint, plays the shuffle effect in the middle of the level's
    // effect layer (not again while a deal waits), schedules the deal after
    // kDealDelay (a waiting one starts over) and arms the hint, which shows after the deal.
    void startReroll();
    // The deal: deals the movable pieces at random over their own cells until
    // a tap exists, kMaxDeals times at most, then the level is lost.
    void randomLayoutCandy();
    // Flies the piece from where it stands to the cell's grid position on a
    // spiral around the middle of the effect layer; it rests on the cell.
    void candyFly(GameCandy* piece, fenmo2d::Vec2 cell);
    // The flight time from `from` to `to` around `centre`: the counter-clockwise
    // sweep from one to the other over 360, times scale, at most 1; 0 when
    // either lies on the centre.
    static double caculateFlyTime(const fenmo2d::Vec2& centre, const fenmo2d::Vec2& from,
                                  const fenmo2d::Vec2& to, double scale);

  private:
    ctlCandyReroll() = default;

    void playEffect();
    // Puts the piece into the cell (board slot, logic position) and flies it there.
    void placeCandy(GameCandy* piece, const fenmo2d::Vec2& cell);

    // The pieces taking part in the running deal, in the order collected (not owned).
    std::vector<GameCandy*> _rerollCandies;
};
