/*
 * Builds a list of checkers from a page's "ctrl" object and passes only if each of them does. The
 * init methods append without clearing, so calling one twice on a chain doubles its checks.
 */
#include "AdCheckChain.h"

#include <new>

#include "ad/AdLinks.h"
#include "base/Log.h"

namespace ad {

namespace {

// The member as an int when present and a number; false (logged when present) otherwise.
bool readInt(const json11::Json& ctrl, const char* name, int* out)
{
    const json11::Json& value = ctrl[name];
    if (value.is_null()) return false;
    if (!value.is_number()) {
        fenmo2d::log("ad: page \"ctrl\" member \"%s\" is not a number: no check from it", name);
        return false;
    }
    *out = value.int_value();
    return true;
}

} // namespace

AdCheckChain* AdCheckChain::create()
{
    AdCheckChain* chain = new (std::nothrow) AdCheckChain();
    if (chain) chain->autorelease();
    return chain;
}

void AdCheckChain::addChecker(AdChecker* checker)
{
    if (checker) _checkers.pushBack(checker);
}

// Stops at the first refusal, so the checkers after it are not asked. An empty chain passes.
bool AdCheckChain::check()
{
    for (AdChecker* checker : _checkers) {
        if (!checker->check()) return false;
    }
    return true;
}

void AdCheckChain::addLevelAndDay(const json11::Json& ctrl)
{
    int value = 0;
    if (readInt(ctrl, "level", &value)) addChecker(AdLevelChecker::create(value));
    if (readInt(ctrl, "d", &value)) addChecker(AdLaunchDayChecker::create(value));
}

void AdCheckChain::initForBannerPage(const json11::Json& ctrl)
{
    addLevelAndDay(ctrl);
}

void AdCheckChain::initForVideoPage(const json11::Json& ctrl)
{
    addLevelAndDay(ctrl);
}

void AdCheckChain::initForIntersitialPage(const json11::Json& ctrl)
{
    addLevelAndDay(ctrl);
    int gap = 0;
    // Unlike level and day, the gap is checked even without a usable member: "msg": 30 gives 30,
    // while a missing or non-numeric one takes the general gap.
    if (!readInt(ctrl, "msg", &gap)) gap = AdLinks::getShowGap();
    addChecker(AdInterstitialShowGapChecker::create(gap));
}

} // namespace ad
