/*
 * Forwards each operation to a static Java method and hands back the answer where there is one.
 * Calls without a result go through callVoid, which fixes the target to kJavaClass; calls that
 * need an answer or another class use JniHelper directly. No state is kept here, so what a call
 * does depends on its arguments and on the Java side.
 */
#include "AdPlatformUtils.h"

#include "platform/JniHelper.h"

using fenmo2d::JniHelper;

namespace ad {

namespace {

// The argument types are part of the lookup signature, so passing an int where the Java method
// takes a float would look for a different method.
template <class... A> void callVoid(const char* method, const A&... args)
{
    JniHelper::callStaticVoidMethod(AdPlatformUtils::kJavaClass, method, args...);
}

} // namespace

void AdPlatformUtils::init(const std::string& adId, const std::string& adKey, int adType)
{
    callVoid("init", adId, adKey, adType);
}

void AdPlatformUtils::initPlatformAdpters(int platform, const std::string& appId)
{
    callVoid("initPlatformAdpters", platform, appId);
}

// Shares its Java name with the two-argument form; the extra string in the signature is what
// selects the other Java overload.
void AdPlatformUtils::initPlatformAdpters(int platform, const std::string& appId, const std::string& extra)
{
    callVoid("initPlatformAdpters", platform, appId, extra);
}

void AdPlatformUtils::preload(const std::string& adKey)
{
    callVoid("preload", adKey);
}

void AdPlatformUtils::show(const std::string& adKey)
{
    callVoid("show", adKey);
}

void AdPlatformUtils::showVideo(const std::string& adKey)
{
    show(adKey);
}

void AdPlatformUtils::showBanner(const std::string& adKey)
{
    callVoid("show", adKey);
}

// The names cross here: Java's "showBanner" is reached from this method, while the C++ showBanner
// calls Java's "show".
void AdPlatformUtils::visibleShowBanner(const std::string& adKey)
{
    callVoid("showBanner", adKey);
}

void AdPlatformUtils::visibleHideBanner(const std::string& adKey)
{
    callVoid("hideBanner", adKey);
}

void AdPlatformUtils::bidQueryPrice(const std::string& adId)
{
    callVoid("bidQueryPrice", adId);
}

// The bidding calls take the ad id, unlike preload and show, which take the ad key. Both are
// strings, so the compiler does not catch a mix-up.
void AdPlatformUtils::bidNotifyWin(const std::string& adId, float secondPrice)
{
    callVoid("bidNotifyWin", adId, secondPrice);
}

void AdPlatformUtils::bidNotifyLoss(const std::string& adId, float winningPrice)
{
    callVoid("bidNotifyLoss", adId, winningPrice);
}

void AdPlatformUtils::destructCallback(const std::string& adId)
{
    callVoid("destructCallback", adId);
}

void AdPlatformUtils::nativeAdShow(const std::string& adKey)
{
    callVoid("nativeAdShow", adKey);
}

void AdPlatformUtils::nativeAdClicked(const std::string& adKey)
{
    callVoid("nativeAdClicked", adKey);
}

void AdPlatformUtils::nativeAdClosed(const std::string& adKey)
{
    callVoid("nativeAdClosed", adKey);
}

void AdPlatformUtils::nativeAdChoiceClicked(const std::string& adKey)
{
    callVoid("nativeAdChoiceClicked", adKey);
}

bool AdPlatformUtils::isReady(const std::string& adKey)
{
    return JniHelper::callStaticBooleanMethod(kJavaClass, "isReady", adKey);
}

std::string AdPlatformUtils::getNativeAdContent(const std::string& adKey)
{
    return JniHelper::callStaticStringMethod(kJavaClass, "getNativeAdContent", adKey);
}

std::string AdPlatformUtils::getFacebookAdCacheDir()
{
    return JniHelper::callStaticStringMethod(kJavaClass, "getFacebookAdCacheDir");
}

void AdPlatformUtils::showWithAlpha(const std::string& adKey, float alpha)
{
    callVoid("showWithAlpha", adKey, alpha);
}

void AdPlatformUtils::preInit_vungle(const std::string& first, const std::string& second)
{
    callVoid("preInit_vungle", first, second);
}

// Bypasses callVoid because the target is not kJavaClass; the four ints are passed on in the order
// given.
void AdPlatformUtils::setNativeMediaViewFrame(int a, int b, int c, int d)
{
    JniHelper::callStaticVoidMethod(kNativeViewHelperClass, "setNativeMediaViewFrame", a, b, c, d);
}

} // namespace ad
