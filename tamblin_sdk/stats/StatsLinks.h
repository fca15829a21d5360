#pragma once

#include <functional>
#include <string>

// The calls of the statistics, value-event and analytics units into SDK units
// that are built later: the SDK facade, install-source attribution, the
// per-user tracking model and the Unity event queue. A link not set logs
// "<unit>::<operation> not built yet" (once per operation until the links are
// set again) and answers its default. Main thread only.
class StatsLinks
{
  public:
    struct Links
    {
        // TamblinSdk::getInstance()->group: the user group given to TamblinSdk::init. Default 0.
        std::function<int()> sdkUserGroup;
        // adsource::AdSourceUtils::getCountryCode: the current install source's country. Default "".
        std::function<std::string()> adSourceCountryCode;
        // gtuser2::GTUser::getUserTotalPaySum. Default 0.
        std::function<float()> userTotalPaySum;
        // gtuser2::GTUser::isOneDayUserLoginAndPlay(day). Default false.
        std::function<bool(int day)> isOneDayUserLoginAndPlay;
        // UnityEventManager::UnityPurchaseEventCountEcpm(worth). Default: nothing.
        std::function<void(float worth)> unityPurchaseEventCountEcpm;
    };

    // Replaces every link (an empty Links restores the "not built yet" answers).
    static void set(Links links);

    static int sdkUserGroup();
    static std::string adSourceCountryCode();
    static float userTotalPaySum();
    static bool isOneDayUserLoginAndPlay(int day);
    static void unityPurchaseEventCountEcpm(float worth);
};
