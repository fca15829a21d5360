#pragma once

// The timed gift of a level: once the player's highest level is past the
// booster-progress levels, every level start draws one booster from
// DEFAULT_BOOST_GIFTBAG and counts 10 seconds down on the board node, telling
// the gift-bag widgets through "EVENT_REFRESH_GIFTBAG" after each second. The
// booster bar switches the gift on and off with its boosters. Process-wide;
// main thread only.

#include <vector>

#include "GameTables.h"

class CtlGameGiftBag
{
  public:
    static constexpr const char* kEventRefresh = "EVENT_REFRESH_GIFTBAG";
    static constexpr const char* kScheduleKey = "SCHEDULE_START_UPDATE_TIME";
    static constexpr int kSeconds = 10;
    static constexpr float kTick = 1.f;

    static CtlGameGiftBag* getInstance();

    // Level start: the gift list emptied, then (highest level past the last
    // booster-progress level) one gift drawn and the countdown started.
    void init();
    // Empty, or the one gift of this level with its drawn count.
    const std::vector<s_boost_cfg>& getBoostGiftArray() const { return _gifts; }
    int getSurplusTime() const { return _secondsLeft; }
    void resetSurplusTime() { _secondsLeft = kSeconds; }
    void setEnable(bool enable) { _enabled = enable; }
    bool getEnable() const { return _enabled; }
    // Tells the widgets, then ticks update() every second on the board node (none without a board).
    void startScheduleUpdateTime();
    // One second less (the countdown stops at 0), then the widgets are told.
    void update();

  private:
    CtlGameGiftBag() = default;

    std::vector<s_boost_cfg> _gifts;
    int _secondsLeft = kSeconds;
    bool _enabled = true;
};
