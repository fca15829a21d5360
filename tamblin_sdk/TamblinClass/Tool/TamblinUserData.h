#pragma once

#include <cstdint>
#include <functional>
#include <string>

// A read facade over the SDK's user data kept elsewhere (stored counters, the
// Java side, the SDK tool, the level statistics), plus two times of the
// running process held in memory only. Main thread only; never destroyed.
class TamblinUserData
{
  public:
    // The level statistics' time of entering the current level (-1 while no
    // level is open); a source set here answers in its place.
    using EnterLevelTimeSource = std::function<int64_t()>;
    static void setCurEnterLevelTimeSource(EnterLevelTimeSource source);

    static TamblinUserData* getInstance();
    // Tests only: drops the instance, as a restarted program would.
    static void destroyInstance();

    // Seconds since 1970 at this run's login; -1 until the SDK's start sets it.
    int64_t getCurLoginGameTimeSec() const { return _curLoginGameTimeSec; }
    void setCurLoginGameTimeSec(int64_t seconds) { _curLoginGameTimeSec = seconds; }
    // Seconds played in this run.
    int getCurPlayGameTimeSec() const { return _curPlayGameTimeSec; }
    void addCurPlayGameTimeSec(int seconds);

    // Stored counters.
    int getCurLevel();
    void setCurLevel(int level);
    int getMaxLevel();
    int getLoginGameNum();
    int getFirstLaunchSec();
    int getGameTotalTimeSec();
    int getLevelTotalTimeSec();
    int getPlayNumForLevel(int level);
    int getAdShowForDay(int day);
    std::string getRandomUUID();
    // The app version code at the first launch.
    int getFirstAppVersion();

    // The Java side.
    std::string getDeviceName();
    std::string getDeviceResolution();
    int getAndroidAPIVersion();
    std::string getAndroidVersion();
    std::string getCountryCode();
    int getAppVersion();

    // The engine application's two-letter language code.
    std::string getCurrentLanguageCode();
    int64_t getCurEnterLevelTimeSec();
    void setCurLevelLeave() {}

  private:
    TamblinUserData() = default;

    int64_t _curLoginGameTimeSec = -1;
    int _curPlayGameTimeSec = 0;
};
