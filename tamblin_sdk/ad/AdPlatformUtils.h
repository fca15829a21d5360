#pragma once

#include <string>

namespace ad {

// The native side's calls into the Java ad layer: one static method of
// kJavaClass per operation, looked up by name and signature on every call
// through the engine's JNI bridge. A method the Java side lacks is logged by
// the bridge (class, method, signature) and nothing is called; isReady then
// answers false and the text operations "". Main thread only.
class AdPlatformUtils
{
  public:
    static constexpr const char* kJavaClass = "com/facebook/appevents/a/AdUtils";
    static constexpr const char* kNativeViewHelperClass = "org.fenmo2dx.lib.Fenmo2dxNativeViewHelper";

    // The Java layer knows the unit under adKey from now on.
    static void init(const std::string& adId, const std::string& adKey, int adType);
    static void initPlatformAdpters(int platform, const std::string& appId);
    static void initPlatformAdpters(int platform, const std::string& appId, const std::string& extra);
    // Answered by the load callbacks of AdJniHelper, or by none.
    static void preload(const std::string& adKey);
    // Interstitials, rewarded videos and banners all go through the one Java "show".
    static void show(const std::string& adKey);
    static void showVideo(const std::string& adKey);
    static void showBanner(const std::string& adKey);
    // The banner view's visibility ("showBanner" and "hideBanner" of the Java side).
    static void visibleShowBanner(const std::string& adKey);
    static void visibleHideBanner(const std::string& adKey);
    // Bidding, by the ad id of the bidder's adapter.
    static void bidQueryPrice(const std::string& adId);
    static void bidNotifyWin(const std::string& adId, float secondPrice);
    static void bidNotifyLoss(const std::string& adId, float winningPrice);
    static void destructCallback(const std::string& adId);
    static void nativeAdShow(const std::string& adKey);
    static void nativeAdClicked(const std::string& adKey);
    static void nativeAdClosed(const std::string& adKey);
    static void nativeAdChoiceClicked(const std::string& adKey);
    static bool isReady(const std::string& adKey);
    static std::string getNativeAdContent(const std::string& adKey);
    static std::string getFacebookAdCacheDir();
    static void showWithAlpha(const std::string& adKey, float alpha);
    static void preInit_vungle(const std::string& first, const std::string& second);
    // On kNativeViewHelperClass.
    static void setNativeMediaViewFrame(int a, int b, int c, int d);
};

} // namespace ad
