/*
 * Forwards banner and ad-on-screen changes to a handler if one is set, else to the ad unit
 * concerned, looked up on each call.
 */
#include "HouseAdLinks.h"

#include "ad/AdConditionGameResume.h"
#include "ad/AdUtils.h"
#include "ad/AdUtilsBanner.h"

namespace {

HouseAdLinks::Handlers& handlers()
{
    static HouseAdLinks::Handlers h;
    return h;
}

} // namespace

void HouseAdLinks::setHandlers(Handlers h)
{
    handlers() = std::move(h);
}

void HouseAdLinks::hideBanner()
{
    // With neither a handler nor a banner the call does nothing.
    if (const auto& f = handlers().hideBanner)
        f();
    else if (ad::AdUtilsBanner* banner = ad::AdUtils::shared()->getBanner())
        banner->_setHide();
}

void HouseAdLinks::showBanner()
{
    if (const auto& f = handlers().showBanner)
        f();
    else if (ad::AdUtilsBanner* banner = ad::AdUtils::shared()->getBanner())
        banner->_setShow();
}

void HouseAdLinks::setAdShowing(bool showing)
{
    if (const auto& f = handlers().setAdShowing)
        f(showing);
    else
        ad::AdUtils::shared()->setAdShowing(showing);
}

void HouseAdLinks::setOwnAdShowing(bool showing)
{
    // Separate from setAdShowing: neither call sets the other's flag here, so a caller that needs
    // both must make both.
    if (const auto& f = handlers().setOwnAdShowing)
        f(showing);
    else
        ad::AdConditionGameResume::shared()->setHouseAdLayerShowing(showing);
}
