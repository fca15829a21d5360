// The Java ad bridge: every outgoing call's class, method and signature as
// the Java side receives it, a Java side that lacks a method, and every
// native export reaching the unit its key names.
#include <functional>

#include "ad/AdAdapter.h"
#include "ad/AdBidder.h"
#include "ad/AdBidderFactory.h"
#include "ad/AdJniHelper.h"
#include "ad/AdPlatformUtils.h"
#include "ad/AdConditionGameResume.h"
#include "ad_fixture.h"

namespace {

using ad::AdPlatformUtils;
using ad_test::AdTest;
using ad_test::RecordingListener;
using fenmo2d::JniHelper;
using fenmo2d::JniValue;

// JniHelper plays the Java side here: its registry holds the static methods that exist there, and
// its call log keeps outgoing calls as lines of text. Calls the other way go through fromJava,
// which invokes the exported functions directly.
class BridgeTest : public AdTest
{
  protected:
    // Runs an export as the Java side does: inside a local frame, with new Java strings.
    template <class F> void fromJava(F f)
    {
        // The frame lives until f has returned, so the strings f makes through js go with it. The
        // checks for zero live local references rest on this.
        JNIEnv* env = JniHelper::getEnv();
        JniHelper::LocalFrame frame;
        f(env);
    }
    // The result is a local reference that nothing here deletes, so call it inside a function run
    // by fromJava.
    static jstring js(JNIEnv* env, const char* text) { return env->NewStringUTF(text); }
};

// Each row registers just the one method it expects, makes the call and compares the whole log
// with a single line. A wrong class, name, signature or argument fails, and so does a second call.
TEST_F(BridgeTest, EveryOutgoingCallAsTheJavaSideReceivesIt)
{
    const char* cls = AdPlatformUtils::kJavaClass;
    const char* str = "(Ljava/lang/String;)V";
    struct Case
    {
        std::function<void()> call;
        // Class, method and signature serve twice: as the registration the call must find, and as
        // the start of the expected log line.
        const char* className;
        const char* method;
        const char* signature;
        // The arguments as the log prints them, brackets included. The floats 0.5, 1.5 and 2.25
        // are exact in binary, so their text has no rounding digits.
        const char* args;
    };
    // initPlatformAdpters has two rows because a third argument selects another Java signature; it
    // isn't an empty string passed to the same one.
    const Case cases[] = {
        {[] { AdPlatformUtils::init("id", "key", 101); }, cls, "init",
         "(Ljava/lang/String;Ljava/lang/String;I)V", "(\"id\", \"key\", 101)"},
        {[] { AdPlatformUtils::initPlatformAdpters(2, "app"); }, cls, "initPlatformAdpters",
         "(ILjava/lang/String;)V", "(2, \"app\")"},
        {[] { AdPlatformUtils::initPlatformAdpters(4, "app", "x,y"); }, cls, "initPlatformAdpters",
         "(ILjava/lang/String;Ljava/lang/String;)V", "(4, \"app\", \"x,y\")"},
        {[] { AdPlatformUtils::preload("k"); }, cls, "preload", str, "(\"k\")"},
        // Interstitials, videos and banners all reach the one "show".
        {[] { AdPlatformUtils::show("k"); }, cls, "show", str, "(\"k\")"},
        {[] { AdPlatformUtils::showVideo("v"); }, cls, "show", str, "(\"v\")"},
        {[] { AdPlatformUtils::showBanner("b"); }, cls, "show", str, "(\"b\")"},
        {[] { AdPlatformUtils::visibleShowBanner("b"); }, cls, "showBanner", str, "(\"b\")"},
        {[] { AdPlatformUtils::visibleHideBanner("b"); }, cls, "hideBanner", str, "(\"b\")"},
        {[] { AdPlatformUtils::bidQueryPrice("bid"); }, cls, "bidQueryPrice", str, "(\"bid\")"},
        {[] { AdPlatformUtils::bidNotifyWin("bid", 1.5f); }, cls, "bidNotifyWin", "(Ljava/lang/String;F)V",
         "(\"bid\", 1.5)"},
        {[] { AdPlatformUtils::bidNotifyLoss("bid", 2.25f); }, cls, "bidNotifyLoss", "(Ljava/lang/String;F)V",
         "(\"bid\", 2.25)"},
        {[] { AdPlatformUtils::destructCallback("bid"); }, cls, "destructCallback", str, "(\"bid\")"},
        {[] { AdPlatformUtils::nativeAdShow("n"); }, cls, "nativeAdShow", str, "(\"n\")"},
        {[] { AdPlatformUtils::nativeAdClicked("n"); }, cls, "nativeAdClicked", str, "(\"n\")"},
        {[] { AdPlatformUtils::nativeAdClosed("n"); }, cls, "nativeAdClosed", str, "(\"n\")"},
        {[] { AdPlatformUtils::nativeAdChoiceClicked("n"); }, cls, "nativeAdChoiceClicked", str, "(\"n\")"},
        {[] { AdPlatformUtils::isReady("k"); }, cls, "isReady", "(Ljava/lang/String;)Z", "(\"k\")"},
        {[] { AdPlatformUtils::getNativeAdContent("k"); }, cls, "getNativeAdContent",
         "(Ljava/lang/String;)Ljava/lang/String;", "(\"k\")"},
        {[] { AdPlatformUtils::getFacebookAdCacheDir(); }, cls, "getFacebookAdCacheDir",
         "()Ljava/lang/String;", "()"},
        {[] { AdPlatformUtils::showWithAlpha("k", 0.5f); }, cls, "showWithAlpha", "(Ljava/lang/String;F)V",
         "(\"k\", 0.5)"},
        {[] { AdPlatformUtils::preInit_vungle("a", "b"); }, cls, "preInit_vungle",
         "(Ljava/lang/String;Ljava/lang/String;)V", "(\"a\", \"b\")"},
        {[] { AdPlatformUtils::setNativeMediaViewFrame(1, 2, 3, 4); },
         "org.fenmo2dx.lib.Fenmo2dxNativeViewHelper", "setNativeMediaViewFrame", "(IIII)V", "(1, 2, 3, 4)"},
    };
    for (const Case& c : cases) {
        // The one-line comparison needs a log that starts empty, and this is the only reset in the
        // loop. It also removes the previous row's method, so no row can lean on another's
        // registration.
        JniHelper::clearRegistry();
        JniHelper::registerStaticMethod(c.className, c.method, c.signature,
                                        [](const std::vector<JniValue>&) { return JniValue(); });
        c.call();
        const std::string line = std::string(c.className) + "." + c.method + c.signature + c.args;
        EXPECT_EQ(JniHelper::callLog(), std::vector<std::string>{line}) << c.method;
        // The Java strings made for the call are gone after it.
        EXPECT_EQ(JniHelper::liveLocalRefCount(), 0u) << c.method;
    }
}

// A call that finds no Java method logs the class, method and signature it looked for and gives a
// fallback: false from isReady, an empty string from the getters. The caller goes on either way.
TEST_F(BridgeTest, AJavaSideWithoutTheMethod)
{
    JniHelper::clearRegistry();
    EXPECT_FALSE(AdPlatformUtils::isReady("k"));
    EXPECT_TRUE(
        contains("class com/facebook/appevents/a/AdUtils, method isReady, signature (Ljava/lang/String;)Z"));
    EXPECT_EQ(AdPlatformUtils::getNativeAdContent("k"), "");
    EXPECT_EQ(AdPlatformUtils::getFacebookAdCacheDir(), "");
    AdPlatformUtils::preload("k");
    EXPECT_TRUE(contains("method preload, signature (Ljava/lang/String;)V"));
    // Only the true of the Java side counts as ready.
    JniHelper::registerStaticMethod(
        AdPlatformUtils::kJavaClass, "isReady", "(Ljava/lang/String;)Z",
        [](const std::vector<JniValue>& a) { return JniValue(a[0].asString() == "yes"); });
    // The one registered method answers by its argument, so the two keys show that the key reaches
    // Java and that its answer comes back.
    EXPECT_TRUE(AdPlatformUtils::isReady("yes"));
    EXPECT_FALSE(AdPlatformUtils::isReady("no"));

    // A lost load request ends with the adapter's own timeout.
    RecordingListener listener;
    ad::AdAdapter* a = adapter(ad::AdType_Interstitial_Admob, "lost");
    // preload is still unregistered, so no Java callback answers this request.
    a->preload(&listener);
    // 45 seconds is also the request time-out the facade tests expect when the configuration names
    // none. The list compared has one entry, so neither a load failure nor a second timeout may
    // come with it.
    step(45);
    EXPECT_EQ(listener.calls, std::vector<std::string>{"onLoadTimeout lost"});
}

// The rows run in turn on the same adapter, so each starts from the state the one before left and
// their order matters. The second adapter gets no report and must stay as it is, which shows that
// the key picks the unit.
TEST_F(BridgeTest, EveryExportReachesTheAdapterOfItsKey)
{
    installJavaAdLayer();
    RecordingListener listener;
    ad::AdAdapter* a = adapter(ad::AdType_Video_Admob, "rv_key");
    ad::AdAdapter* other = adapter(ad::AdType_Interstitial_Admob, "other_key");
    // Both units report to the same listener, so an event that went to the wrong unit would show
    // up in its list as well.
    a->preload(&listener);
    a->showVideo(&listener);
    other->preload(&listener);
    struct Case
    {
        const char* name;
        std::function<void(JNIEnv*)> call;
        const char* state;
        // The listener calls of this row alone, as the list is cleared before each row.
        std::vector<std::string> listenerCalls;
    };
    const Case cases[] = {
        {"start loading",
         [](JNIEnv* e) {
             Java_com_facebook_appevents_a_AdJniHelper_nativeOnAdStartLoading(e, nullptr, js(e, "rv_key"));
         },
         "Loading",
         {}},
        {"loaded",
         [](JNIEnv* e) {
             Java_com_facebook_appevents_a_AdJniHelper_nativeOnAdLoaded(e, nullptr, js(e, "rv_key"));
         },
         "LoadSuccessed",
         {"onLoadSuccess rv_key"}},
        {"loaded turned failed",
         [](JNIEnv* e) {
             // A loaded ad that turns bad goes to LoadFailed without a word to the listener,
             // unlike a load error, which brings onLoadFail.
             Java_com_facebook_appevents_a_AdJniHelper_nativeOnChangeLoadedState2Failed(e, nullptr,
                                                                                        js(e, "rv_key"));
         },
         "LoadFailed",
         {}},
        {"continue",
         [](JNIEnv* e) {
             Java_com_facebook_appevents_a_AdJniHelper_onSdkAdContinue(e, nullptr, js(e, "rv_key"));
         },
         "LoadFailed",
         {}},
        {"load error",
         [](JNIEnv* e) {
             // The state is LoadFailed already, so the listener call is what proves that the
             // report arrived. JNI_FALSE and the text come back as "false network down" in the
             // entry checked after the loop.
             Java_com_facebook_appevents_a_AdJniHelper_nativeOnAdLoadError(e, nullptr, js(e, "rv_key"),
                                                                           JNI_FALSE, js(e, "network down"));
         },
         "LoadFailed",
         {"onLoadFail rv_key"}},
        {"show",
         [](JNIEnv* e) {
             Java_com_facebook_appevents_a_AdJniHelper_nativeOnAdShow(e, nullptr, js(e, "rv_key"));
         },
         "Showing",
         {"onVideoAdShown rv_key"}},
        {"click",
         [](JNIEnv* e) {
             Java_com_facebook_appevents_a_AdJniHelper_nativeOnAdClicked(e, nullptr, js(e, "rv_key"));
         },
         "Showing",
         {"onVideoAdClicked rv_key"}},
        {"reward",
         [](JNIEnv* e) {
             // The reward itself takes the unit to Closed, so the close row after it is told apart
             // only by onVideoAdClosed.
             Java_com_facebook_appevents_a_AdJniHelper_nativeOnVideoAdRewardGot(e, nullptr, js(e, "rv_key"));
         },
         "Closed",
         {"onVideoAdRewardGot rv_key"}},
        {"close",
         [](JNIEnv* e) {
             Java_com_facebook_appevents_a_AdJniHelper_nativeOnAdClosed(e, nullptr, js(e, "rv_key"));
         },
         "Closed",
         {"onVideoAdClosed rv_key"}},
    };
    for (const Case& c : cases) {
        listener.calls.clear();
        fromJava(c.call);
        EXPECT_EQ(a->getStateString(), c.state) << c.name;
        EXPECT_EQ(listener.calls, c.listenerCalls) << c.name;
        // preload alone leaves a unit at Inited; the start report is what brings Loading.
        EXPECT_EQ(other->getStateString(), "Inited") << c.name;
        EXPECT_EQ(JniHelper::liveLocalRefCount(), 0u) << c.name;
    }
    // The flag and the message reach the ad-value log unchanged.
    EXPECT_EQ(links.count("logAdLoadFailed rv_key false network down"), 1);
}

// Three keys match no unit: an unknown one, an empty one and a null string. A known unit exists
// beside them, so the reports are dropped for their keys and not for want of units.
TEST_F(BridgeTest, AnExportWithAnUnknownKeyIsDropped)
{
    installJavaAdLayer();
    RecordingListener listener;
    ad::AdAdapter* a = adapter(ad::AdType_Interstitial_Admob, "known");
    a->preload(&listener);
    fromJava([](JNIEnv* e) {
        Java_com_facebook_appevents_a_AdJniHelper_nativeOnAdLoaded(e, nullptr, js(e, "unknown"));
        Java_com_facebook_appevents_a_AdJniHelper_nativeOnAdShow(e, nullptr, js(e, ""));
        // A null key takes the same path as an unknown one. Its log text isn't pinned here; the
        // count of 3 below covers it.
        Java_com_facebook_appevents_a_AdJniHelper_nativeOnAdLoadError(e, nullptr, nullptr, JNI_TRUE, nullptr);
    });
    EXPECT_TRUE(contains("AdJniHelper::nativeOnAdLoaded: no ad unit under the key \"unknown\": dropped"));
    EXPECT_TRUE(contains("AdJniHelper::nativeOnAdShow: no ad unit under the key \"\": dropped"));
    EXPECT_EQ(count("no ad unit under the key"), 3);
    EXPECT_TRUE(listener.calls.empty());
    EXPECT_EQ(a->getStateString(), "Inited");
}

// Two bidders get different reports in one go, so a report sent to the wrong one would show in its
// state or price.
TEST_F(BridgeTest, ThePriceExportsReachTheBidderOfTheirKey)
{
    installJavaAdLayer();
    ad::AdBidderFactory* factory = ad::AdBidderFactory::getInstance();
    ad::AdBidder* fb = factory->getOrCreateAdapter(ad::AD_SHOW_TYPE_INTERSTITIAL, "facebook", "fb_bid");
    ad::AdBidder* other = factory->getOrCreateAdapter(ad::AD_SHOW_TYPE_INTERSTITIAL, "pangle", "pg_bid");
    fb->requestPrice(nullptr);
    other->requestPrice(nullptr);
    // Six reports share one frame: the encrypted CPM and the price for fb_bid, an error for
    // pg_bid, and each of the three exports once for a key without a bidder. Those last three make
    // the count of 3 below, and the price of 3 among them must not replace 1.75.
    fromJava([](JNIEnv* e) {
        Java_com_facebook_appevents_a_AdJniHelper_nativeCallbackOnFacebookGotEncryptCPM(
            e, nullptr, js(e, "fb_bid"), js(e, "enc"));
        Java_com_facebook_appevents_a_AdJniHelper_nativeCallbackOnPriceReady(e, nullptr, js(e, "fb_bid"),
                                                                             1.75f);
        Java_com_facebook_appevents_a_AdJniHelper_nativeCallbackOnPriceError(e, nullptr, js(e, "pg_bid"),
                                                                             js(e, "x"));
        Java_com_facebook_appevents_a_AdJniHelper_nativeCallbackOnPriceReady(e, nullptr, js(e, "nobody"),
                                                                             3.f);
        Java_com_facebook_appevents_a_AdJniHelper_nativeCallbackOnPriceError(e, nullptr, js(e, "nobody"),
                                                                             js(e, "x"));
        Java_com_facebook_appevents_a_AdJniHelper_nativeCallbackOnFacebookGotEncryptCPM(
            e, nullptr, js(e, "nobody"), js(e, "x"));
    });
    EXPECT_EQ(fb->getFacebookEncryptedCpm(), "enc");
    EXPECT_EQ(fb->getStateString(), "PRICE_READY");
    EXPECT_FLOAT_EQ(fb->getPrice(), 1.75f);
    EXPECT_EQ(other->getStateString(), "REQUEST_PRICE_ERROR");
    EXPECT_EQ(count("no bidder under the key \"nobody\": dropped"), 3);
    EXPECT_EQ(JniHelper::liveLocalRefCount(), 0u);
    // An adapter's key is not a bidder's: its price report is dropped too.
    adapter(ad::AdType_Interstitial_Admob, "plain");
    fromJava([](JNIEnv* e) {
        Java_com_facebook_appevents_a_AdJniHelper_nativeCallbackOnPriceReady(e, nullptr, js(e, "plain"), 1.f);
    });
    EXPECT_TRUE(contains("no bidder under the key \"plain\""));
}

TEST_F(BridgeTest, APauseCausedByAnAdMarksTheTripAsTheSdks)
{
    fromJava([](JNIEnv* e) { Java_com_facebook_appevents_a_AdJniHelper_nativeOnPauseGameByAd(e, nullptr); });
    EXPECT_EQ(links.calls, std::vector<std::string>{"resumeBySdk"});
    // Empty hooks take the recording fakes away, so the second call lands in the real
    // AdConditionGameResume.
    ad::AdLinks::setHooks({});
    // Asserted first, because a flag that was false already would let the last check pass without
    // the export doing anything.
    ASSERT_TRUE(ad::AdConditionGameResume::shared()->isUserPause());
    fromJava([](JNIEnv* e) { Java_com_facebook_appevents_a_AdJniHelper_nativeOnPauseGameByAd(e, nullptr); });
    EXPECT_FALSE(ad::AdConditionGameResume::shared()->isUserPause());
}

} // namespace
