/*
 * Scans the board for clock pieces, once to count them down and separately to find one at 0. Both
 * walks share forEachClock(), and nothing is remembered between them: the count lives in the
 * pieces. Without a board there are no clocks.
 */
#include "CtlCandyClock.h"

#include <new>

#include "CtlTileMap.h"
#include "GameCandyClock.h"
#include "base/Log.h"
#include "game.h"

CtlCandyClock* CtlCandyClock::getInstance()
{
    static CtlCandyClock* instance = new (std::nothrow) CtlCandyClock();
    return instance;
}

template <typename Visit> void CtlCandyClock::forEachClock(Visit visit)
{
    CtlTileMap* board = game::_ctlTileMap;
    if (!board) return;
    for (int y = board->getMapMinY(); y <= board->getMapMaxY(); ++y)
        for (int x = board->getMapMinX(); x <= board->getMapMaxX(); ++x) {
            GameCandy* piece = board->getCandy(fenmo2d::Vec2(static_cast<float>(x), static_cast<float>(y)));
            if (!piece || piece->getType() != CANDY_TYPE_CLOCK) continue;
            auto* clock = dynamic_cast<GameCandyClock*>(piece);
            if (clock && !visit(clock)) return;
        }
}

void CtlCandyClock::processClock()
{
    bool atZero = false;
    forEachClock([&](GameCandyClock* clock) {
        // reduceCloNum() runs for every clock, even after one has reached 0, because |= does not
        // short-circuit.
        atZero |= clock->reduceCloNum() == 0;
        return true;
    });
    // The loss itself is the lose check's, which asks checkClock0 when the turn finishes.
    if (atZero) fenmo2d::log("CtlCandyClock: a clock shows 0");
}

bool CtlCandyClock::checkClock0() const
{
    bool found = false;
    forEachClock([&](GameCandyClock* clock) {
        // Overwriting the result is enough, since the scan stops at the first clock showing 0.
        found = clock->getData() == 0;
        return !found;
    });
    return found;
}
