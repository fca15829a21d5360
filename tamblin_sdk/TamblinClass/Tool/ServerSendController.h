#pragma once

#include <cstdint>
#include <functional>
#include <map>

// The upload throttle of the retention reports and the per-user tracking
// uploads. Early in a user's life every upload may go; later a minimum spacing
// since the kind's last successful upload applies, growing with the install
// age in whole UTC days. Nothing is stored: after a start every kind may send.
// Main thread only; never destroyed in the program.
class ServerSendController
{
  public:
    enum SERVER_TYPE
    {
        SERVER_TYPE_RETAINED = 0,
        SERVER_TYPE_GT_USER = 1,
    };

    static constexpr int64_t kSecondsPerDay = 86400;
    // Install days 0 to 2 send freely; days 3 to 5 need kShortSpacingSec since
    // the last success, day 6 on kLongSpacingSec.
    static constexpr int kFreeDays = 3;
    static constexpr int kLongSpacingFromDay = 6;
    static constexpr int64_t kShortSpacingSec = 300;
    static constexpr int64_t kLongSpacingSec = 600;

    // True while an interstitial is on screen. Takes effect for the next
    // instance made; unset, the ad facade answers.
    using AdShowingSource = std::function<bool()>;
    static void setAdShowingSource(AdShowingSource source);

    // The instance; the first call reads the first-launch second from the stored counters.
    static ServerSendController* getInstance();
    // Tests only: drops the instance, as a restarted program would.
    static void destroyInstance();

    // May this kind upload now (on the engine's clock)?
    bool isSendCheckOk(SERVER_TYPE type);
    // The rule on plain numbers: a last success of 0 always passes; the day is
    // now / 86400 - firstLaunchDay; a negative day never passes.
    static bool isSendCheckOk(int64_t lastSuccess, int64_t firstLaunchSec, int64_t firstLaunchDay,
                              int64_t now);
    // Records now as the kind's last successful upload.
    void onSendSuccess(SERVER_TYPE type);
    // Clears both kinds' last success, unless an interstitial is on screen.
    void resetAllOnPause();

  private:
    ServerSendController();

    std::map<SERVER_TYPE, int64_t> _lastSuccess;
    int64_t _firstLaunchSec = 0;
    int64_t _firstLaunchDay = 0;
    AdShowingSource _adShowing;
};
