#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// The seconds the game runs on each day since the first launch, in two day
// vectors side by side: by install day (24-hour periods from the first-launch
// minute) and by UTC day (from the first launch's UTC day). A 5-second timer
// adds play time to today's slot of both and keeps a running copy of today's
// counters in the settings store, so time played before the process was
// killed is recovered at the next start; the vectors are saved at every
// background, level start and level end. A new process on a day that already
// has play time carries on from that day's slot. Main thread only.
class GameTimeDataMonitor
{
  public:
    static constexpr const char* kKeyDayVector = "GameLoginAndPlayTimeVector";
    static constexpr const char* kKeyDayVectorUtc = "GameLoginAndPlayTimeVector_UTC";
    static constexpr const char* kKeyTodaySeconds = "GameDataTimeMonitorTodayPlayTime";
    static constexpr const char* kKeyTodaySecondsUtc = "GameDataTimeMonitorTodayPlayTime_UTC";
    static constexpr const char* kTickKey = "GameDataTimeMonitor_ScheduleCountUserLoginAndPlayTime";
    static constexpr float kTickSeconds = 5.0f;
    static constexpr int kSecondsPerTick = 5;

    // The monitor; the first call runs the start-up (vectors read, fitted,
    // unsaved time recovered, saved; the tick started).
    static GameTimeDataMonitor* getInstance();
    // Tests only: stops the tick and drops the monitor, as a new process would.
    static void destroyInstance();

    // Today's seconds into today's slot of both vectors; both saved; the stored counters cleared.
    void onApplicationPauseOrLeverStart();
    // Slot `day` of the install-day vector becomes minutes × 60 (no save); nothing outside the vector.
    void setOneDayPlayTimeSec(int day, int minutes);

    // The install-day slot's seconds; -1 outside the vector.
    int getPlayTimeInDaySec(int day) const;
    bool isLoginDay(int day) const;
    bool isLoginDayUTC(int day) const;
    // (day, seconds): the latest day before today with play; else today and its slot (0 outside the vector).
    std::pair<int32_t, int32_t> getLastLoginDay() const;
    std::pair<int32_t, int32_t> getLastLoginDayUTC() const;
    int getTotalLoginDays() const { return _totalLoginDays; }
    int getTotalLoginDaysUTC() const { return _totalLoginDaysUtc; }
    int getTodayPlayTimeSecUTC() const { return _todaySecondsUtc; }
    int getToday() const { return _today; }
    int getTodayUTC() const { return _todayUtc; }
    const std::vector<int>& getDayVector() const { return _days; }
    const std::vector<int>& getDayVectorUTC() const { return _daysUtc; }

    // Over first..last inclusive: -1 when first < 0 or last is past the vector, 0 when last < first.
    int loginDaysBetween(int first, int last) const;
    int continuousLoginDayBetween(int first, int last) const;
    int continuousLoginDayOverTimeBetween(int first, int last, int minutes) const;
    int OldDataHandle5DayLoginOver30minNum(int first, int last, int minutes, int carried) const;

    // The timer's step.
    void tick(float dt);

    // Test helpers (no save).
    void testAddPlayTime(int seconds);
    void testAddLoginPlayTime(int days, int minutes);

  private:
    GameTimeDataMonitor() = default;
    void startUp();
    void save() const;
    // The longest run of days in first..last whose slot is at least `least`.
    int longestRun(int first, int last, int least) const;

    int32_t _today = -1;
    int32_t _todaySeconds = 0;
    int32_t _totalLoginDays = 0;
    int32_t _todayUtc = -1;
    int32_t _todaySecondsUtc = 0;
    int32_t _totalLoginDaysUtc = 0;
    std::vector<int> _days;
    std::vector<int> _daysUtc;
};
