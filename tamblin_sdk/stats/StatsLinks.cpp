/*
 * Holds one process-wide set of replaceable calls and routes each statistics call through it.
 * Every wrapper tests its own link at call time: a set link answers and the real unit is left
 * alone, otherwise the unit's singleton is fetched and asked. The four text answers about the
 * install source share one helper for that choice. Links should be set before the first call that
 * is meant to use them, because nothing is cached between calls.
 */
#include "StatsLinks.h"

#include "GTUser.h"
#include "TamblinClass/AdSource/AdSourceUtils.h"
#include "TamblinClass/AdSource/UnityEventManager.h"
#include "TamblinClass/Tool/TamblinSdk.h"

namespace {

// A function-local static is built on first use, so a call made during another file's static
// initialisation still finds an empty, usable set.
StatsLinks::Links& links()
{
    static StatsLinks::Links value;
    return value;
}

} // namespace

void StatsLinks::set(Links value)
{
    // The whole set is replaced, not merged: a link left empty in the new value goes back to the
    // real unit even if it was set before.
    links() = std::move(value);
}

int StatsLinks::sdkUserGroup()
{
    if (links().sdkUserGroup) return links().sdkUserGroup();
    return TamblinSdk::getInstance()->getGroup();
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

void StatsLinks::sdkLevelStart(int levelId)
{
    // Returning the link's void result also leaves the function, so a set link replaces the SDK
    // call and does not run in addition to it.
    if (links().sdkLevelStart) return links().sdkLevelStart(levelId);
    TamblinSdk::getInstance()->levelStart(levelId);
}

void StatsLinks::sdkLevelEnd(int levelId, int state)
{
    if (links().sdkLevelEnd) return links().sdkLevelEnd(levelId, state);
    TamblinSdk::getInstance()->levelEnd(levelId, state);
}

void StatsLinks::unityScanEventLogSend()
{
    if (links().unityScanEventLogSend) return links().unityScanEventLogSend();
    UnityEventManager::GetUnityEventManager()->scanUnityEventLogSend();
}

void StatsLinks::adSourceRequestAllSource()
{
    if (links().adSourceRequestAllSource) return links().adSourceRequestAllSource();
    adsource::AdSourceUtils::getInstance()->requestAllSource();
}

namespace {

std::string adSourceText(const std::function<std::string()>& link,
                         std::string (adsource::AdSourceUtils::*answer)() const)
{
    // The singleton is fetched only after this test, so a set link keeps the attribution unit from
    // being created or touched.
    if (link) return link();
    return (adsource::AdSourceUtils::getInstance()->*answer)();
}

} // namespace

std::string StatsLinks::adSourceCurrentChannel()
{
    return adSourceText(links().adSourceCurrentChannel, &adsource::AdSourceUtils::getCurrentChannel);
}

std::string StatsLinks::adSourceCurrentSubChannelFrom()
{
    return adSourceText(links().adSourceCurrentSubChannelFrom,
                        &adsource::AdSourceUtils::getCurrentSubChannelFrom);
}

std::string StatsLinks::adSourceCurrentSubChannelCreative()
{
    return adSourceText(links().adSourceCurrentSubChannelCreative,
                        &adsource::AdSourceUtils::getCurrentSubChannelCreative);
}

std::string StatsLinks::adSourceCurrentCountry()
{
    return adSourceText(links().adSourceCurrentCountry, &adsource::AdSourceUtils::getCurrentCountry);
}

float StatsLinks::adSourceCurrentPrice()
{
    if (links().adSourceCurrentPrice) return links().adSourceCurrentPrice();
    return adsource::AdSourceUtils::getInstance()->getCurrentPrice();
}
