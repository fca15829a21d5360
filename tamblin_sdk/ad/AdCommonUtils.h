#pragma once

#include <cstdint>
#include <string>

#include "ad/AdType.h"

namespace fenmo2d {
class Node;
class Touch;
} // namespace fenmo2d

namespace ad {

// Small helpers of the ad layer; no state.
class AdCommonUtils
{
  public:
    // Wall-clock milliseconds since 1970.
    static int64_t millisecondNow();
    // Whether the touch, in the node's own space, lies inside (0, 0) to the size of the node's bounding box.
    static bool isTouchInNode(fenmo2d::Touch* touch, fenmo2d::Node* node);
};

// Ad-type classification. The lists are not consistent with one another (the
// kind of a type counts 105, 109, 110 and 500 as interstitials where
// isAdTypeIntersitialAd does not): callers rely on each list as it stands.
bool isAdTypeVideoAd(int type);
bool isAdTypeIntersitialAd(int type);
bool isAdTypeBannerAd(int type);
bool isAdTypeFacebookAd(int type);
bool isAdTypeAdmobAd(int type);
bool isAdTypePangleAd(int type);
bool isAdBidder(int type);
AdPlatform getAdPlatform(int type);
AdShowType getAdShowTypeByAdType(int type);
// "banner", "interstitial", "Video", else "unknown".
std::string getAdshowTypeString(AdShowType showType);
std::string getAdshowTypeString(AdType type);

} // namespace ad
