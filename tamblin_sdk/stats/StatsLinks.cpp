#include "StatsLinks.h"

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
    noticeNotBuilt("gtuser2::GTUser::getUserTotalPaySum");
    return 0.f;
}

bool StatsLinks::isOneDayUserLoginAndPlay(int day)
{
    if (links().isOneDayUserLoginAndPlay) return links().isOneDayUserLoginAndPlay(day);
    noticeNotBuilt("gtuser2::GTUser::isOneDayUserLoginAndPlay");
    return false;
}

void StatsLinks::unityPurchaseEventCountEcpm(float worth)
{
    if (links().unityPurchaseEventCountEcpm) {
        links().unityPurchaseEventCountEcpm(worth);
        return;
    }
    noticeNotBuilt("UnityEventManager::UnityPurchaseEventCountEcpm");
}
