#pragma once

#include <functional>
#include <string>

// The calls of the statistics, value-event and analytics units into SDK units
// that are built later: the SDK facade and the per-user tracking model. A link
// not set logs "<unit>::<operation> not built yet" (once per operation until
// the links are set again) and answers its default. Main thread only.
class StatsLinks
{
  public:
    struct Links
    {
        // TamblinSdk::getInstance()->group: the user group given to TamblinSdk::init. Default 0.
        std::function<int()> sdkUserGroup;
        // gtuser2::GTUser::getUserTotalPaySum. Default 0.
        std::function<float()> userTotalPaySum;
        // gtuser2::GTUser::isOneDayUserLoginAndPlay(day). Default false.
        std::function<bool(int day)> isOneDayUserLoginAndPlay;
    };

    // Replaces every link (an empty Links restores the "not built yet" answers).
    static void set(Links links);

    static int sdkUserGroup();
    static float userTotalPaySum();
    static bool isOneDayUserLoginAndPlay(int day);
};
