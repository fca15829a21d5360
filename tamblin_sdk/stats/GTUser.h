#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "base/Ref.h"

namespace gtuser2 {

class GTDataDay;
class GTDataUser;

// The SDK's per-user tracking model: uses, play time, levels, ad placements,
// gems, props, purchases and free values, recorded into the day record of
// the current day index (local calendar days since the first login, 0 to
// 729) and saved whole after every change; most changes end with an upload
// attempt. A day index outside 0..729 records nothing. Every operation but
// getInstance, addStatisticsBlacklist, isInStatisticsBlacklist,
// getTotalGameTime and neworkIsOk needs setup() first (before it they do
// nothing and answer 0). Main thread only; never destroyed in the program.
class GTUser : public fenmo2d::Ref
{
  public:
    static constexpr const char* kKeyLastStartLevel = "user_data_gt_last_startLevel_201";
    static constexpr const char* kKeyLastStartLevelState = "user_data_gt_last_startLevel_finishState_201";
    static constexpr const char* kKeyTodayIndex = "user_date_gt_today_index";
    static constexpr const char* kKeyTodaySendCount = "user_date_gt_today_send_to_server_count";
    static constexpr const char* kKeySubmitUpdated = "user_date_gt_is_updated_hasSubmit";
    // A return from the background after more than this many seconds is a new use.
    static constexpr int kNewUseAfterSec = 120;
    // A play-time gap of a whole day or more is not counted.
    static constexpr int kMaxCountedGapSec = 86399;

    static GTUser* getInstance();
    // Tests only: drops the instance, as a new process would.
    static void destroyInstance();

    // ---- lifecycle ----
    void setup(int group);
    void onPause();
    void onResume();

    // ---- levels ----
    void addStartLevel(int level);
    void addWinLevel(int level, int moves);
    void addFailLevel(int level);
    void addReplayLevel(int level);
    void addQuitLevel(int level);
    void setMaxLv(int level);

    // ---- ad placements (the ad page's name) ----
    void shouldDisplayPlacement(const std::string& name);
    void cancelDisplayPlacement(const std::string& name);
    void hasDisplayPlacement(const std::string& name, bool isHouseAd, const std::string& adName);
    void clickPlacement(const std::string& name);
    void tamblinDisplayPlacement(const std::string& name);

    // ---- gems, props, purchases, free values ----
    void userCostGem(int n);
    void userGotGem(int n);
    void userAlterGem(int n);
    void updatePropNum(int pltid, int pid, int pc, int lsl, const std::map<int, int>& extraProps, int ci1,
                       int ci2);
    void purchase(int pltid, int pid, float price, int lsl, const std::map<int, int>& props, int ci1,
                  int ci2);
    void customInt(int type, int value);
    void setCustomInt3(int value) { setCustomInt(3, value); }
    void setCustomInt4(int value) { setCustomInt(4, value); }
    void setCustomInt5(int value) { setCustomInt(5, value); }
    void customInt3add(int delta) { addCustomInt(3, delta); }
    void customInt4add(int delta) { addCustomInt(4, delta); }
    void customInt5add(int delta) { addCustomInt(5, delta); }
    void updateCustomIntDic(int key, int value);
    void updateCustomIntDic(const std::map<int, int>& values);
    void dbgInfo(const std::string& text);
    void appendDbgInfo(const std::string& text);
    // Takes effect at the next setup.
    void addStatisticsBlacklist(const std::string& deviceId) { statisticsBlacklist.push_back(deviceId); }

    // ---- queries ----
    int getUserGroup() const;
    int getUserTotalUseCount() const;
    int getUserTotalUseDays() const;
    float getUserTotalPaySum() const;
    int getUserTotalPayCount() const;
    int getUserTotalCostGems() const;
    int getUserTotalGotGems() const;
    bool isOneDayUserLoginAndPlay(int dayIndex) const;
    int getTodayGameTime();
    int getTotalGameTime();
    bool isInStatisticsBlacklist() const { return inStatisticsBlacklist; }

    // The record, for readers of its totals; null before setup.
    GTDataUser* getUserRecord() const { return userRecord; }
    int getTodayIndex() const { return todayIndex; }
    int getTodaySendCount() const { return todaySendCount; }

    // ---- internal steps ----
    bool _loadCurrentDayIndex();
    void _checkOnResumeTimeCount();
    void _addGameCount();
    void _checkUserTimeAndCount();
    void _addGameTime(int seconds);
    int _getLevelSeconds();
    void _saveLastLevelInfo();
    void _checkIsUpdatedOldUserSubmitCount();
    void _initTodaySendCount();
    void _saveTodaySendCount();
    void _saveToFile();
    bool _isGTStatisticsUser() const;
    // The upload attempt.
    void _sendDataToServer();

  private:
    GTUser() = default;
    ~GTUser() override;

    // The shared form of the four end hooks.
    void endLevel(int level, const char* logText, int state, int GTDataDay::*counter, int fourth);
    void setCustomInt(int index, int value);
    void addCustomInt(int index, int delta);
    // The day record of a hook that needs a valid day; marked logged in; null when the day is not valid.
    GTDataDay* activeDay();
    static int now();
    static int64_t nowMs();

    GTDataUser* userRecord = nullptr;
    GTDataDay* todayRecord = nullptr;
    int todayIndex = 0;
    int lastStartLevel = -1;
    int lastStartLevelState = 0;
    int lastSendSuccessTime = 0;
    int todaySendCount = 0;
    std::vector<std::string> statisticsBlacklist;
    bool inStatisticsBlacklist = false;
    int pauseTime = 0;
    int timeMark = 0;
    int64_t levelStartMs = -1;
    int64_t pauseStartMs = -1;
    int64_t pausedMs = 0;
};

} // namespace gtuser2
