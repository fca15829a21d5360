/*
 * Creates the one record on first use and stamps it from the engine's Clock: milliseconds at an
 * interstitial close, which AdInterstitialShowGapChecker subtracts from the present time, and
 * whole seconds at launch.
 */
#include "AdGlobalData.h"

#include <new>

#include "base/Clock.h"

namespace ad {

namespace {

AdGlobalData* s_instance = nullptr;

} // namespace

AdGlobalData* AdGlobalData::getInstance()
{
    if (!s_instance) s_instance = new (std::nothrow) AdGlobalData();
    return s_instance;
}

void AdGlobalData::destroyInstance()
{
    FENMO_SAFE_RELEASE(s_instance);
    s_instance = nullptr;
}

void AdGlobalData::updateLastInstersitialAdShowTime()
{
    _lastInterstitialMs = fenmo2d::Clock::nowMs();
}

void AdGlobalData::onGameLaunch()
{
    _launchSec = static_cast<int>(fenmo2d::Clock::time());
}

} // namespace ad
