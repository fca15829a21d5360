#include "StatsLinks.h"

#include "GTUser.h"
#include "NotBuiltNotice.h"

namespace {

StatsLinks::Links& links()
{
    static StatsLinks::Links value;
    return value;
}

} // namespace

void StatsLinks::set(Links value)
{
    links() = std::move(value);
    resetNotBuiltNotices();
}

int StatsLinks::sdkUserGroup()
{
    if (links().sdkUserGroup) return links().sdkUserGroup();
    noticeNotBuilt("TamblinSdk::getInstance()->group");
    return 0;
}

std::string StatsLinks::adSourceCountryCode()
{
    if (links().adSourceCountryCode) return links().adSourceCountryCode();
    noticeNotBuilt("adsource::AdSourceUtils::getCountryCode");
    return {};
}

float StatsLinks::userTotalPaySum()
{
    if (links().userTotalPaySum) return links().userTotalPaySum();
    return gtuser2::GTUser::getInstance()->getUserTotalPaySum();
}

bool StatsLinks::isOneDayUserLoginAndPlay(int day)
{
    if (links().isOneDayUserLoginAndPlay) return links().isOneDayUserLoginAndPlay(day);
    return gtuser2::GTUser::getInstance()->isOneDayUserLoginAndPlay(day);
}

void StatsLinks::unityPurchaseEventCountEcpm(float worth)
{
    if (links().unityPurchaseEventCountEcpm) {
        links().unityPurchaseEventCountEcpm(worth);
        return;
    }
    noticeNotBuilt("UnityEventManager::UnityPurchaseEventCountEcpm");
}

void StatsLinks::sdkLevelStart(int levelId)
{
    if (links().sdkLevelStart) return links().sdkLevelStart(levelId);
    noticeNotBuilt("TamblinSdk::levelStart");
}

void StatsLinks::sdkLevelEnd(int levelId, int state)
{
    if (links().sdkLevelEnd) return links().sdkLevelEnd(levelId, state);
    noticeNotBuilt("TamblinSdk::levelEnd");
}

void StatsLinks::unityScanEventLogSend()
{
    if (links().unityScanEventLogSend) return links().unityScanEventLogSend();
    noticeNotBuilt("UnityEventManager::scanUnityEventLogSend");
}

void StatsLinks::adSourceRequestAllSource()
{
    if (links().adSourceRequestAllSource) return links().adSourceRequestAllSource();
    noticeNotBuilt("adsource::AdSourceUtils::requestAllSource");
}

namespace {

std::string adSourceText(const std::function<std::string()>& link, const char* operation)
{
    if (link) return link();
    noticeNotBuilt(operation);
    return {};
}

} // namespace

std::string StatsLinks::adSourceCurrentChannel()
{
    return adSourceText(links().adSourceCurrentChannel, "adsource::AdSourceUtils::getCurrentChannel");
}

std::string StatsLinks::adSourceCurrentSubChannelFrom()
{
    return adSourceText(links().adSourceCurrentSubChannelFrom,
                        "adsource::AdSourceUtils::getCurrentSubChannelFrom");
}

std::string StatsLinks::adSourceCurrentSubChannelCreative()
{
    return adSourceText(links().adSourceCurrentSubChannelCreative,
                        "adsource::AdSourceUtils::getCurrentSubChannelCreative");
}

std::string StatsLinks::adSourceCurrentCountry()
{
    return adSourceText(links().adSourceCurrentCountry, "adsource::AdSourceUtils::getCurrentCountry");
}

float StatsLinks::adSourceCurrentPrice()
{
    if (links().adSourceCurrentPrice) return links().adSourceCurrentPrice();
    noticeNotBuilt("adsource::AdSourceUtils::getCurrentPrice");
    return 0.f;
}
