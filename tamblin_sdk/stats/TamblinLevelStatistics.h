#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "json11.hpp"

// Level event and outcome codes of the level statistics and the level-action table.
enum LEVEL_STATE
{
    LEVEL_STATE_START = 1,
    LEVEL_STATE_FINISH = 2,
    LEVEL_STATE_FAIL = 3,
    LEVEL_STATE_QUIT = 4,
    LEVEL_STATE_REPLAY = 5,
};

// Passed through to the replay record as it is.
using REPLAY_STATE = int;

// The SDK's entry point for the game's level events (start, win, fail,
// quit, replay): the stored level counters, the per-user tracking, the ad
// timing and floor-price hooks, the value-event clock, the SDK's level
// stopwatch and the level-action table; for sampled level-statistics users
// one level-info record per event is posted to the self-push gateway, and a
// confirmed record marks that event, the previous level's ad clicks and the
// device info as reported. Main thread only; never destroyed in the program.
class TamblinLevelStatistics
{
  public:
    static constexpr int kLevelSpareCount = 10;
    static constexpr int kPlayerSpareCount = 6;
    // Values of the level-info record's "f" and "g" arrays.
    static constexpr size_t kLevelValues = 30;
    static constexpr size_t kPlayerValues = 24;
    static constexpr const char* kKeyReplayFirstTime = "UploadReplayFirstTime";
    static constexpr const char* kNotSampledLog = "不是统计关卡用户";

    static TamblinLevelStatistics* getInstance();
    // Tests only: drops the instance, as a new process would.
    static void destroyInstance();

    // The game's hooks. actionRecord is the level's user-action record or "".
    void levelStart_statistics(int levelType, int levelId);
    void levelFinish_statistics(int levelType, int levelId, int movesUsed, int score, int stars,
                                int skillScore, int dropRatePercent, const std::string& actionRecord);
    void levelFail_statistics(int levelType, int levelId, int skillScore, int dropRatePercent,
                              const std::string& actionRecord);
    void levelQuit_statistics(int levelType, int levelId, int skillScore, int dropRatePercent,
                              const std::string& actionRecord);
    void levelReplay_statistics(int levelType, int levelId, int skillScore, int dropRatePercent,
                                const std::string& actionRecord);
    // A start report without a level-action record.
    void statistics_event_with_level(int levelType, int levelId);

    // The replay record (sampled users only).
    void statistics_uploadReplay(int a1, int a2, REPLAY_STATE replayState, const std::string& actionRecord,
                                 int b1, int b2, int b3, int b4, int b5, int b6, int b7, int b8);

    // Local midnight of the day of the first call, kept from then on.
    int64_t getUpladReplayFirstTime();

    const std::array<int32_t, kLevelSpareCount>& getLevelGameSpareList() const { return _levelSpare; }
    const std::array<int32_t, kPlayerSpareCount>& getPlayerGameSpareList() const { return _playerSpare; }
    void setLevelGameSpareForIndex(int index, int32_t value);
    void setPlayerGameSpareForIndex(int index, int32_t value);

    // When the current level was entered (seconds); -1 while no level is open.
    int64_t getCurEnterLevelTimeSec() const { return _enterTime; }
    void setCurEnterLevelTimeSec(int64_t seconds) { _enterTime = seconds; }

    // The level-info record of an event, as it is sent (before URL encoding).
    json11::Json levelInfoRecord(int levelType, int levelId, int state, int movesUsed, int score, int stars,
                                 int skillScore, int dropRatePercent, const std::string& actionRecord,
                                 int64_t playSeconds, int reportLevel);

  private:
    TamblinLevelStatistics() = default;

    void _levelInfoEvent(int levelType, int levelId, int state, int movesUsed, int score, int stars,
                         int skillScore, int dropRatePercent, const std::string& actionRecord,
                         int reportLevel);
    // The stored counters and neighbouring services of one event; the play seconds it reports.
    int64_t _bookkeeping(int levelId, int state, int movesUsed);
    void _levelAction_statistics(int levelType, int levelId, int state);

    std::array<int32_t, kLevelSpareCount> _levelSpare{};
    std::array<int32_t, kPlayerSpareCount> _playerSpare{};
    int64_t _enterTime = -1;
};
