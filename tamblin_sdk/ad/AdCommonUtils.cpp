/*
 * Reads the wall clock, tests touches against nodes and sorts ad-type numbers by fixed lists.
 * Nothing here keeps state. getAdPlatform builds on the Facebook and Pangle lists, while
 * getAdShowTypeByAdType has ranges of its own, so a new type number must be entered in each list
 * that should know it.
 */
#include "AdCommonUtils.h"

#include <sys/time.h>

#include "2d/Node.h"
#include "base/Clock.h"
#include "base/Touch.h"

namespace ad {

int64_t AdCommonUtils::millisecondNow()
{
    timeval now{};
    fenmo2d::Clock::getTimeOfDay(&now);
    // The cast widens the seconds before the multiplication, which could overflow where time_t has
    // 32 bits. 5 s and 678900 us give 5678; the remaining microseconds are cut off.
    return static_cast<int64_t>(now.tv_sec) * 1000 + now.tv_usec / 1000;
}

bool AdCommonUtils::isTouchInNode(fenmo2d::Touch* touch, fenmo2d::Node* node)
{
    // A null touch or node counts as a miss.
    if (!touch || !node) return false;
    const fenmo2d::Vec2 local = node->convertToNodeSpace(touch->getLocation());
    const fenmo2d::Size size = node->getBoundingBox().size;
    return fenmo2d::Rect(0.f, 0.f, size.width, size.height).containsPoint(local);
}

namespace {

bool inRange(int type, int low, int high)
{
    return type >= low && type <= high;
}

} // namespace

// Leaves 300, 301, 304 to 308, 310 and 311. 309 fails here, although getAdShowTypeByAdType counts
// it as a video.
bool isAdTypeVideoAd(int type)
{
    return inRange(type, 300, 311) && type != 302 && type != 303 && type != 309;
}

bool isAdTypeIntersitialAd(int type)
{
    return inRange(type, 100, 104) || type == 107 || type == 111 || type == 112 || type == 206;
}

// 402 fails here but is a banner to getAdShowTypeByAdType; 404 is a banner to neither.
bool isAdTypeBannerAd(int type)
{
    return inRange(type, 400, 408) && type != 402 && type != 404;
}

bool isAdTypeFacebookAd(int type)
{
    switch (type) {
    case 101:
    case 109:
    case 301:
    case 309:
    case 401:
    case 403:
        return true;
    default:
        return false;
    }
}

bool isAdTypeAdmobAd(int type)
{
    return type == 100 || type == 300 || type == 400 || type == 500;
}

bool isAdTypePangleAd(int type)
{
    switch (type) {
    case 111:
    case 112:
    case 310:
    case 311:
    case 407:
    case 408:
        return true;
    default:
        return false;
    }
}

bool isAdBidder(int type)
{
    switch (type) {
    case 109:
    case 110:
    case 112:
    case 309:
    case 311:
    case 402:
    case 403:
    case 408:
        return true;
    default:
        return false;
    }
}

// The switch answers first, then the Facebook and Pangle lists. 500 passes isAdTypeAdmobAd but
// ends as unknown here.
AdPlatform getAdPlatform(int type)
{
    switch (type) {
    case 100:
    case 300:
    case 400:
        return AD_PLATFORM_ADMOB;
    case 105:
    case 305:
        return AD_PLATFORM_UNITY;
    case 405:
        return AD_PLATFORM_SMAATO;
    default:
        break;
    }
    if (isAdTypeFacebookAd(type)) return AD_PLATFORM_FACEBOOK;
    if (isAdTypePangleAd(type)) return AD_PLATFORM_PANGLE;
    return AD_PLATFORM_UNKNOWN;
}

AdShowType getAdShowTypeByAdType(int type)
{
    if (inRange(type, 100, 105) || type == 107 || inRange(type, 109, 112) || type == 206 || type == 500)
        return AD_SHOW_TYPE_INTERSTITIAL;
    if (type == 300 || type == 301 || inRange(type, 304, 311)) return AD_SHOW_TYPE_VIDEO;
    if (inRange(type, 400, 403) || inRange(type, 405, 408)) return AD_SHOW_TYPE_BANNER;
    return AD_SHOW_TYPE_UNKNOWN;
}

std::string getAdshowTypeString(AdShowType showType)
{
    switch (showType) {
    case AD_SHOW_TYPE_INTERSTITIAL:
        return "interstitial";
    case AD_SHOW_TYPE_BANNER:
        return "banner";
    case AD_SHOW_TYPE_VIDEO:
        return "Video";
    default:
        return "unknown";
    }
}

std::string getAdshowTypeString(AdType type)
{
    return getAdshowTypeString(getAdShowTypeByAdType(type));
}

} // namespace ad
