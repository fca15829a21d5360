/*
 * Routes each house-ad event either to a handler held in one static set or, where that handler is
 * empty, to the analytics singleton. The choice is made anew on every call, so a change of
 * handlers takes effect with the next event.
 */
#include "HouseAdAnalytics.h"

#include "TamblinClass/AdSource/OrvGoogleAnalytics.h"

namespace {

HouseAdAnalytics::Handlers& handlers()
{
    static HouseAdAnalytics::Handlers h;
    return h;
}

orvAnalytics::OrvGoogleAnalytics* analytics()
{
    return orvAnalytics::OrvGoogleAnalytics::getInstance();
}

} // namespace

void HouseAdAnalytics::setHandlers(Handlers h)
{
    handlers() = std::move(h);
}

void HouseAdAnalytics::onGetInternalAdConfig(const std::string& placementId, const std::string& adsIds)
{
    // f refers to the stored handler itself, not a copy, so a handler must not call setHandlers
    // while it runs.
    if (const auto& f = handlers().onGetInternalAdConfig)
        f(placementId, adsIds);
    else
        analytics()->onGetInternalAdConfig(placementId, adsIds);
}

void HouseAdAnalytics::onDownloadInternalAd(const std::string& placementId, const std::string& adsId)
{
    if (const auto& f = handlers().onDownloadInternalAd)
        f(placementId, adsId);
    else
        analytics()->onDownloadInternalAd(placementId, adsId);
}

void HouseAdAnalytics::onInternalAdInterstitialShow(const std::string& placementId, const std::string& adsId,
                                                    int index)
{
    if (const auto& f = handlers().onInternalAdInterstitialShow)
        f(placementId, adsId, index);
    else
        analytics()->onInternalAdInterstitialShow(placementId, adsId, index);
}
