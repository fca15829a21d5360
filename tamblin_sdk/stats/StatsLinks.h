#pragma once

#include <functional>
#include <string>

// The calls of the statistics, value-event and analytics units into SDK units
// that are built later (the SDK facade, install-source attribution and the
// Unity event queue), and into the per-user tracking model. A link not set
// logs "<unit>::<operation> not built yet" (once per operation until the
// links are set again) and answers its default; the tracking links answer
// from gtuser2::GTUser unless a test sets them. Main thread only.
class StatsLinks
{
  public:
    struct Links
    {
        // TamblinSdk::getInstance()->group: the user group given to TamblinSdk::init. Default 0.
        std::function<int()> sdkUserGroup;
        // adsource::AdSourceUtils::getCountryCode: the current install source's country. Default "".
        std::function<std::string()> adSourceCountryCode;
        // gtuser2::GTUser::getUserTotalPaySum. Unset: the tracking model's answer.
        std::function<float()> userTotalPaySum;
        // gtuser2::GTUser::isOneDayUserLoginAndPlay(day). Unset: the tracking model's answer.
        std::function<bool(int day)> isOneDayUserLoginAndPlay;
        // UnityEventManager::UnityPurchaseEventCountEcpm(worth). Default: nothing.
        std::function<void(float worth)> unityPurchaseEventCountEcpm;
        // TamblinSdk::levelStart(levelId) and TamblinSdk::levelEnd(levelId, state: 1 win, 2 fail,
        // 3 quit). Default: nothing.
        std::function<void(int levelId)> sdkLevelStart;
        std::function<void(int levelId, int state)> sdkLevelEnd;
        // UnityEventManager::scanUnityEventLogSend. Default: nothing.
        std::function<void()> unityScanEventLogSend;
        // adsource::AdSourceUtils::requestAllSource. Default: nothing.
        std::function<void()> adSourceRequestAllSource;
        // adsource::AdSourceUtils: the current install source's channel, sub-channel, creative, country
        // and price. Defaults "" and 0.
        std::function<std::string()> adSourceCurrentChannel;
        std::function<std::string()> adSourceCurrentSubChannelFrom;
        std::function<std::string()> adSourceCurrentSubChannelCreative;
        std::function<std::string()> adSourceCurrentCountry;
        std::function<float()> adSourceCurrentPrice;
    };

    // Replaces every link (an empty Links restores the "not built yet" answers).
    static void set(Links links);

    static int sdkUserGroup();
    static std::string adSourceCountryCode();
    static float userTotalPaySum();
    static bool isOneDayUserLoginAndPlay(int day);
    static void unityPurchaseEventCountEcpm(float worth);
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
