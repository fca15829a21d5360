/*
 * Turns calls from Java into calls on the ad objects. An entry point converts its Java strings,
 * looks its key up in the adapter or the bidder factory and forwards the report at once, with no
 * queue in between. Ad life-cycle reports share withAdapter, which holds a reference during the
 * call; price reports go through bidderFor. The game-pause report has no key and goes to AdLinks.
 */
#include "AdJniHelper.h"

#include <string>

#include "ad/AdAdapterFactory.h"
#include "ad/AdBidderFactory.h"
#include "ad/AdLinks.h"
#include "base/Log.h"

using fenmo2d::JniHelper;

namespace {

// The adapter of the key, or null with a log line naming the callback.
ad::AdAdapter* adapterFor(jstring key, const char* callback)
{
    const std::string adKey = JniHelper::jstring2string(key);
    ad::AdAdapter* adapter = ad::AdAdapterFactory::getInstance()->getAdapter(adKey);
    if (!adapter)
        fenmo2d::log("AdJniHelper::%s: no ad unit under the key \"%s\": dropped", callback, adKey.c_str());
    return adapter;
}

// Runs f on the key's adapter, or not at all when there is none; adapterFor has then logged the
// drop, so callers need no branch for it. f has finished by the time this returns, which is why a
// lambda may capture the caller's locals by reference.
template <class F> void withAdapter(jstring key, const char* callback, F&& f)
{
    if (ad::AdAdapter* adapter = adapterFor(key, callback)) {
        // The callback may release the adapter's last outside reference.
        adapter->retain();
        f(adapter);
        // Balances the retain above. The adapter may be destroyed here, so nothing after this line
        // may use it.
        adapter->release();
    }
}

// The bidder of the key, or null with a log line naming the callback.
ad::AdBidder* bidderFor(jstring key, const char* callback)
{
    // The pointer is the factory's lookup result with no retain added. The price callbacks use it
    // for one call and do not keep it.
    const std::string adKey = JniHelper::jstring2string(key);
    ad::AdBidder* bidder = ad::AdBidderFactory::getInstance()->getBidder(adKey);
    if (!bidder)
        fenmo2d::log("AdJniHelper::%s: no bidder under the key \"%s\": dropped", callback, adKey.c_str());
    return bidder;
}

} // namespace

extern "C" {

// Names no unit, so no factory is asked. It ends in AdConditionGameResume::resumeBySdk, unless a
// hook is set in AdLinks, and the coming return then shows no resume ad.
JNIEXPORT void JNICALL Java_com_facebook_appevents_a_AdJniHelper_nativeOnPauseGameByAd(JNIEnv*, jobject)
{
    ad::AdLinks::resumeBySdk();
}

JNIEXPORT void JNICALL Java_com_facebook_appevents_a_AdJniHelper_nativeOnAdStartLoading(JNIEnv*, jobject,
                                                                                        jstring adKey)
{
    withAdapter(adKey, "nativeOnAdStartLoading", [](ad::AdAdapter* a) { a->sdkCallbackOnAdStartLoading(); });
}

JNIEXPORT void JNICALL Java_com_facebook_appevents_a_AdJniHelper_nativeOnAdLoaded(JNIEnv*, jobject,
                                                                                  jstring adKey)
{
    withAdapter(adKey, "nativeOnAdLoaded", [](ad::AdAdapter* a) { a->sdkCallbackOnAdLoaded(); });
}

JNIEXPORT void JNICALL Java_com_facebook_appevents_a_AdJniHelper_nativeOnAdLoadError(JNIEnv*, jobject,
                                                                                     jstring adKey,
                                                                                     jboolean flag,
                                                                                     jstring message)
{
    // Converted ahead of the lookup, so the text exists even when the key turns out to be unknown.
    // It must outlive the withAdapter call, because the lambda holds a reference to it.
    const std::string text = JniHelper::jstring2string(message);
    withAdapter(adKey, "nativeOnAdLoadError",
                [&](ad::AdAdapter* a) { a->sdkCallbackOnAdLoadError(flag == JNI_TRUE, text); });
}

JNIEXPORT void JNICALL
Java_com_facebook_appevents_a_AdJniHelper_nativeOnChangeLoadedState2Failed(JNIEnv*, jobject, jstring adKey)
{
    withAdapter(adKey, "nativeOnChangeLoadedState2Failed",
                [](ad::AdAdapter* a) { a->sdkCallbackChangeLoadedState2Failed(); });
}

JNIEXPORT void JNICALL Java_com_facebook_appevents_a_AdJniHelper_onSdkAdContinue(JNIEnv*, jobject,
                                                                                 jstring adKey)
{
    withAdapter(adKey, "onSdkAdContinue", [](ad::AdAdapter* a) { a->sdkCallbackOnSdkAdContinue(); });
}

JNIEXPORT void JNICALL Java_com_facebook_appevents_a_AdJniHelper_nativeOnAdShow(JNIEnv*, jobject,
                                                                                jstring adKey)
{
    withAdapter(adKey, "nativeOnAdShow", [](ad::AdAdapter* a) { a->sdkCallbackOnAdShow(); });
}

JNIEXPORT void JNICALL Java_com_facebook_appevents_a_AdJniHelper_nativeOnAdClicked(JNIEnv*, jobject,
                                                                                   jstring adKey)
{
    withAdapter(adKey, "nativeOnAdClicked", [](ad::AdAdapter* a) { a->sdkCallbackOnAdClicked(); });
}

JNIEXPORT void JNICALL Java_com_facebook_appevents_a_AdJniHelper_nativeOnAdClosed(JNIEnv*, jobject,
                                                                                  jstring adKey)
{
    withAdapter(adKey, "nativeOnAdClosed", [](ad::AdAdapter* a) { a->sdkCallbackOnAdClosed(); });
}

// Independent of nativeOnAdClosed: neither entry triggers the other, so the adapter sees reward
// and close in the order in which Java reports them.
JNIEXPORT void JNICALL Java_com_facebook_appevents_a_AdJniHelper_nativeOnVideoAdRewardGot(JNIEnv*, jobject,
                                                                                          jstring adKey)
{
    withAdapter(adKey, "nativeOnVideoAdRewardGot",
                [](ad::AdAdapter* a) { a->sdkCallbackOnAdVideoAdRewardGot(); });
}

// Looks the key up among the bidders, not the adapters: a key that only the adapter factory knows
// is dropped. The price is passed on as received, with no range check or conversion here.
JNIEXPORT void JNICALL Java_com_facebook_appevents_a_AdJniHelper_nativeCallbackOnPriceReady(JNIEnv*, jobject,
                                                                                            jstring adKey,
                                                                                            jfloat price)
{
    if (ad::AdBidder* bidder = bidderFor(adKey, "nativeCallbackOnPriceReady"))
        bidder->nativeCallbackOnPriceReady(price);
}

JNIEXPORT void JNICALL Java_com_facebook_appevents_a_AdJniHelper_nativeCallbackOnPriceError(JNIEnv*, jobject,
                                                                                            jstring adKey,
                                                                                            jstring message)
{
    // A local copy keeps the text alive for the whole bidder call.
    const std::string text = JniHelper::jstring2string(message);
    if (ad::AdBidder* bidder = bidderFor(adKey, "nativeCallbackOnPriceError"))
        bidder->nativeCallbackOnPriceError(text);
}

// The encrypted price stays text all the way to the bidder; nothing here decodes it or turns it
// into a number.
JNIEXPORT void JNICALL Java_com_facebook_appevents_a_AdJniHelper_nativeCallbackOnFacebookGotEncryptCPM(
    JNIEnv*, jobject, jstring adKey, jstring encryptedCpm)
{
    const std::string text = JniHelper::jstring2string(encryptedCpm);
    if (ad::AdBidder* bidder = bidderFor(adKey, "nativeCallbackOnFacebookGotEncryptCPM"))
        bidder->nativeCallbackOnFacebookGotEncryptCPM(text);
}
}
