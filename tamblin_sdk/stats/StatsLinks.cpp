#include "StatsLinks.h"

#include <set>

#include "base/Log.h"

namespace {

StatsLinks::Links& links()
{
    static StatsLinks::Links value;
    return value;
}

// The operations already reported as missing since the links were last set.
std::set<std::string>& noticed()
{
    static std::set<std::string> names;
    return names;
}

void notBuilt(const char* operation)
{
    if (noticed().insert(operation).second) fenmo2d::log("%s not built yet", operation);
}

} // namespace

void StatsLinks::set(Links value)
{
    links() = std::move(value);
    noticed().clear();
}

int StatsLinks::sdkUserGroup()
{
    if (links().sdkUserGroup) return links().sdkUserGroup();
    notBuilt("TamblinSdk::getInstance()->group");
    return 0;
}

std::string StatsLinks::adSourceCountryCode()
{
    if (links().adSourceCountryCode) return links().adSourceCountryCode();
    notBuilt("adsource::AdSourceUtils::getCountryCode");
    return {};
}

float StatsLinks::userTotalPaySum()
{
    if (links().userTotalPaySum) return links().userTotalPaySum();
    notBuilt("gtuser2::GTUser::getUserTotalPaySum");
    return 0.f;
}

bool StatsLinks::isOneDayUserLoginAndPlay(int day)
{
    if (links().isOneDayUserLoginAndPlay) return links().isOneDayUserLoginAndPlay(day);
    notBuilt("gtuser2::GTUser::isOneDayUserLoginAndPlay");
    return false;
}

void StatsLinks::unityPurchaseEventCountEcpm(float worth)
{
    if (links().unityPurchaseEventCountEcpm) {
        links().unityPurchaseEventCountEcpm(worth);
        return;
    }
    notBuilt("UnityEventManager::UnityPurchaseEventCountEcpm");
}
