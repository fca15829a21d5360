#include "HouseAdAnalytics.h"

#include "base/Log.h"

namespace {

HouseAdAnalytics::Handlers& handlers()
{
    static HouseAdAnalytics::Handlers h;
    return h;
}

void notBuilt(const char* operation)
{
    fenmo2d::log("orvAnalytics::OrvGoogleAnalytics::%s not built yet", operation);
}

} // namespace

void HouseAdAnalytics::setHandlers(Handlers h)
{
    handlers() = std::move(h);
}

void HouseAdAnalytics::onGetInternalAdConfig(const std::string& placementId, const std::string& adsIds)
{
    if (const auto& f = handlers().onGetInternalAdConfig)
        f(placementId, adsIds);
    else
        notBuilt("onGetInternalAdConfig");
}

void HouseAdAnalytics::onDownloadInternalAd(const std::string& placementId, const std::string& adsId)
{
    if (const auto& f = handlers().onDownloadInternalAd)
        f(placementId, adsId);
    else
        notBuilt("onDownloadInternalAd");
}

void HouseAdAnalytics::onInternalAdInterstitialShow(const std::string& placementId, const std::string& adsId,
                                                    int index)
{
    if (const auto& f = handlers().onInternalAdInterstitialShow)
        f(placementId, adsId, index);
    else
        notBuilt("onInternalAdInterstitialShow");
}
