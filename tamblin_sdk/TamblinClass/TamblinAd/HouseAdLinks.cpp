#include "HouseAdLinks.h"

#include "base/Log.h"

namespace {

HouseAdLinks::Handlers& handlers()
{
    static HouseAdLinks::Handlers h;
    return h;
}

void notBuilt(const char* what)
{
    fenmo2d::log("%s not built yet", what);
}

} // namespace

void HouseAdLinks::setHandlers(Handlers h)
{
    handlers() = std::move(h);
}

void HouseAdLinks::hideBanner()
{
    if (const auto& f = handlers().hideBanner)
        f();
    else
        notBuilt("ad::AdBannerController::_setHide");
}

void HouseAdLinks::showBanner()
{
    if (const auto& f = handlers().showBanner)
        f();
    else
        notBuilt("ad::AdBannerController::_setShow");
}

void HouseAdLinks::setAdShowing(bool showing)
{
    if (const auto& f = handlers().setAdShowing)
        f(showing);
    else
        notBuilt("ad::AdUtils::setAdShowing");
}

void HouseAdLinks::setOwnAdShowing(bool showing)
{
    if (const auto& f = handlers().setOwnAdShowing)
        f(showing);
    else
        notBuilt("ad::AdConditionGameResume::setOwnAdShowing");
}
