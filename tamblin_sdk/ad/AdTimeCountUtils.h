#pragma once

#include <cstdint>

namespace ad {

// In-game time: the seconds the app has spent in the foreground since it was
// installed, kept across runs in the engine's settings store, with a level
// start mark, the duration of the last level and the time since the in-level
// banner started. Seconds of the wall clock. Main thread only.
class AdTimeCountUtils
{
  public:
    static constexpr const char* kSaveKey = "AdTimeCountUtils_InGameTimeTotal_savekey";
    // A level must last longer than this to count as the last level time.
    static constexpr int kMinLevelSeconds = 5;
    // getLastLevelTime while no level lasted long enough.
    static constexpr int kDefaultLevelSeconds = 30;
    // getFacebookShowTime outside the in-level banner mode.
    static constexpr int kNotShowingSeconds = 9999999;

    // Created on first use, with its clock started.
    static AdTimeCountUtils* getInstance();
    static void destroyInstance();

    // Starts the foreground clock now; returns the time.
    int64_t setInGameTimeStart();
    // The stored total (0 while nothing was stored).
    int64_t getInGameTimeTotal();
    // The stored total plus the running foreground stretch.
    int64_t getInGameTimeTotalNow();
    // Adds to the stored total (read first, so a stored total is never lost) and writes it.
    void addInGameTimeTotal(int64_t seconds);
    // Background: banks the running stretch. Foreground: restarts the clock.
    void onAppPause();
    void onAppResume();

    void setLevelStartTime();
    // Level end: the level's duration becomes the last level time when above kMinLevelSeconds.
    void countLevelStartTime();
    int getLastLevelTime() const;
    void setFacebookShowTime(bool on);
    int getFacebookShowTime();

  private:
    AdTimeCountUtils() = default;

    int _levelStart = 0;
    int _lastLevelTime = 0;
    int _bannerStart = 0;
    int64_t _storedTotal = -1; // -1: not read from the store yet
    int64_t _clockStart = 0;
    bool _paused = false;
    bool _bannerShowing = false;
};

} // namespace ad
