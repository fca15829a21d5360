#pragma once

#include <functional>
#include <string>

// The calls of the statistics, value-event and analytics units into the SDK
// facade, install-source attribution, the Unity event queue and the per-user
// tracking model: test seams; a link not set calls the unit. Main thread only.
class StatsLinks
{
  public:
    struct Links
    {
        // TamblinSdk::getInstance()->getGroup(): the user group given to TamblinSdk::init.
        std::function<int()> sdkUserGroup;
        // gtuser2::GTUser::getUserTotalPaySum.
        std::function<float()> userTotalPaySum;
        // gtuser2::GTUser::isOneDayUserLoginAndPlay(day). Unset: the tracking model's answer.
        std::function<bool(int day)> isOneDayUserLoginAndPlay;
        // TamblinSdk::levelStart(levelId) and TamblinSdk::levelEnd(levelId, state: 1 win, 2 fail,
        // 3 quit).
        std::function<void(int levelId)> sdkLevelStart;
        std::function<void(int levelId, int state)> sdkLevelEnd;
        // UnityEventManager::scanUnityEventLogSend. Unset: the Unity event queue.
        std::function<void()> unityScanEventLogSend;
        // adsource::AdSourceUtils::requestAllSource. Unset: the attribution unit.
        std::function<void()> adSourceRequestAllSource;
        // adsource::AdSourceUtils: the current install source's channel, sub-channel, creative, country
        // and price. Unset: the attribution unit's answers.
        std::function<std::string()> adSourceCurrentChannel;
        std::function<std::string()> adSourceCurrentSubChannelFrom;
        std::function<std::string()> adSourceCurrentSubChannelCreative;
        std::function<std::string()> adSourceCurrentCountry;
        std::function<float()> adSourceCurrentPrice;
    };

    // Replaces every link (an empty Links calls the units).
    static void set(Links links);

    static int sdkUserGroup();
    static float userTotalPaySum();
    static bool isOneDayUserLoginAndPlay(int day);
    static void sdkLevelStart(int levelId);
    static void sdkLevelEnd(int levelId, int state);
    static void unityScanEventLogSend();
    static void adSourceRequestAllSource();
    static std::string adSourceCurrentChannel();
    static std::string adSourceCurrentSubChannelFrom();
    static std::string adSourceCurrentSubChannelCreative();
    static std::string adSourceCurrentCountry();
    static float adSourceCurrentPrice();
};
