#include <functional>
#include <set>
#include <string>
#include <vector>

#include "json11.hpp"
#include "ad/AdConditionGameResume.h"
#include "platform_fixture.h"

namespace {

using fenmo2d::JniHelper;
using fenmo2d::JniValue;
using sdk_test::JavaSideTest;

constexpr const char* kSdk = "a/a/a/platform";
constexpr const char* kFirebase = "com/orv/google/OrvFirebaseAnalytics";

// One bridge operation: what the native side is called with, the Java method
// it must reach, the arguments that must arrive there, and the result.
struct Operation
{
    const char* what;
    std::function<JniValue()> call; // the operation's result (null for none)
    const char* className;
    const char* method;
    const char* signature;
    std::string arguments; // as the bridge's call log renders them
    JniValue answer;       // what the Java side returns
    JniValue result;       // what the operation must return
    JniValue missing;      // what it returns when the Java method is missing
};

template <class F> std::function<JniValue()> returning(F f)
{
    return [f] { return JniValue(f()); };
}

template <class F> std::function<JniValue()> none(F f)
{
    return [f] {
        f();
        return JniValue();
    };
}

using P = TamblinPlatform;

std::vector<Operation> operations()
{
    const int64_t wide = 6'000'000'123LL;
    return {
        // Key-value store.
        {"setIntForKey",
         none([] { P::setIntForKey("k", -7); }),
         kSdk,
         "setIntForKey",
         "(Ljava/lang/String;I)V",
         "\"k\", -7",
         {},
         {},
         {}},
        {"getIntForKey", returning([] { return P::getIntForKey("k", -2); }), kSdk, "getIntForKey",
         "(Ljava/lang/String;I)I", "\"k\", -2", 41, 41, -2},
        {"setStringForKey",
         none([] { P::setStringForKey("k", "v w"); }),
         kSdk,
         "setStringForKey",
         "(Ljava/lang/String;Ljava/lang/String;)V",
         "\"k\", \"v w\"",
         {},
         {},
         {}},
        {"getStringForKey", returning([] { return P::getStringForKey("k"); }), kSdk, "getStringForKey",
         "(Ljava/lang/String;)Ljava/lang/String;", "\"k\"", "stored", "stored", ""},
        {"getStringForKey of null", returning([] { return P::getStringForKey("k"); }), kSdk,
         "getStringForKey", "(Ljava/lang/String;)Ljava/lang/String;", "\"k\"", nullptr, "", ""},
        {"setBoolForKey",
         none([] { P::setBoolForKey("k", true); }),
         kSdk,
         "setBoolForKey",
         "(Ljava/lang/String;Z)V",
         "\"k\", true",
         {},
         {},
         {}},
        {"getBoolForKey", returning([] { return P::getBoolForKey("k"); }), kSdk, "getBoolForKey",
         "(Ljava/lang/String;)Z", "\"k\"", true, true, false},
        {"setLongForKey",
         none([wide] { P::setLongForKey("t", wide); }),
         kSdk,
         "setLongForKey",
         "(Ljava/lang/String;J)V",
         "\"t\", 6000000123",
         {},
         {},
         {}},
        {"getLongForKey", returning([wide] { return P::getLongForKey("t", wide); }), kSdk, "getLongForKey",
         "(Ljava/lang/String;J)J", "\"t\", 6000000123", int64_t{1} << 40, int64_t{1} << 40, wide},
        {"getLongForKey of one argument", returning([] { return P::getLongForKey("t"); }), kSdk,
         "getLongForKey", "(Ljava/lang/String;)J", "\"t\"", int64_t{-5} << 33, int64_t{-5} << 33, 0},

        // Device and app information.
        {"getAppVersion", returning(&P::getAppVersion), kSdk, "getAppVersion", "()I", "", 57, 57, 0},
        {"getPackageName", returning(&P::getPackageName), kSdk, "getPackageName", "()Ljava/lang/String;", "",
         "com.example", "com.example", ""},
        {"getPackageName of null", returning(&P::getPackageName), kSdk, "getPackageName",
         "()Ljava/lang/String;", "", nullptr, "", ""},
        {"getCountryCode", returning(&P::getCountryCode), kSdk, "getCountryCode", "()Ljava/lang/String;", "",
         "FR", "FR", ""},
        {"getDeviceCountryCode", returning(&P::getDeviceCountryCode), kSdk, "getDeviceCountryCode",
         "()Ljava/lang/String;", "", "DE", "DE", ""},
        {"getAndroidVersion", returning(&P::getAndroidVersion), kSdk, "getAndroidVersion",
         "()Ljava/lang/String;", "", "13", "13", ""},
        {"getAndroidAPIVersion", returning(&P::getAndroidAPIVersion), kSdk, "getAndroidAPIVersion", "()I", "",
         33, 33, 0},
        {"getDeviceName", returning(&P::getDeviceName), kSdk, "getDeviceName", "()Ljava/lang/String;", "",
         "Pixel", "Pixel", ""},
        {"getDeviceResolution", returning(&P::getDeviceResolution), kSdk, "getDeviceResolution",
         "()Ljava/lang/String;", "", "1080x1920", "1080x1920", ""},
        {"getScreenOrientation", returning(&P::getScreenOrientation), kSdk, "getScreenOrientation",
         "()Ljava/lang/String;", "", "portrait", "portrait", ""},
        {"getTotalMemory", returning(&P::getTotalMemory), kSdk, "getTotalMemory", "()I", "", 3900, 3900, 0},
        {"getLocalTimeZoneHour", returning(&P::getLocalTimeZoneHour), kSdk, "getLocalTimeZoneHour", "()I", "",
         -5, -5, 0},
        {"isNetworkAvailable", returning(&P::isNetworkAvailable), kSdk, "isNetworkAvailable", "()Z", "", true,
         true, false},
        {"isInstalledApp", returning([] { return P::isInstalledApp("com.other"); }), kSdk, "isInstalledApp",
         "(Ljava/lang/String;)Z", "\"com.other\"", true, true, false},
        {"getLocalSharedDeviceId", returning(&P::getLocalSharedDeviceId), kSdk, "getLocalSharedDeviceId",
         "()Ljava/lang/String;", "", "shared", "shared", ""},
        {"getUserChannel", returning(&P::getUserChannel), kSdk, "getUserChannel", "()Ljava/lang/String;", "",
         "c", "c", ""},
        {"getUserSubChannel", returning(&P::getUserSubChannel), kSdk, "getUserSubChannel",
         "()Ljava/lang/String;", "", "s", "s", ""},
        {"getSubChannel", returning(&P::getSubChannel), kSdk, "getSubChannel", "()Ljava/lang/String;", "",
         "u", "u", ""},
        {"getGoogleS2SAgent", returning(&P::getGoogleS2SAgent), kSdk, "getGoogleS2SAgent",
         "()Ljava/lang/String;", "", "agent", "agent", ""},

        // Store pages, mail and update prompts.
        {"showMarket",
         none([] { P::showMarket("com.a"); }),
         kSdk,
         "showMarket",
         "(Ljava/lang/String;)V",
         "\"com.a\"",
         {},
         {},
         {}},
        {"showMarketForTamblin",
         none([] { P::showMarketForTamblin("com.b"); }),
         kSdk,
         "showMarketForTamblin",
         "(Ljava/lang/String;)V",
         "\"com.b\"",
         {},
         {},
         {}},
        {"showSelfMarket", none(&P::showSelfMarket), kSdk, "showSelfMarket", "()V", "", {}, {}, {}},
        {"sendMail",
         none([] { P::sendMail("to", "subject", "body"); }),
         kSdk,
         "sendMail",
         "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V",
         "\"to\", \"subject\", \"body\"",
         {},
         {},
         {}},
        {"showUpdateGameDialog",
         none([] { P::showUpdateGameDialog("com.c"); }),
         kSdk,
         "showUpdateGameDialog",
         "(Ljava/lang/String;)V",
         "\"com.c\"",
         {},
         {},
         {}},
        {"forceUpdateGame",
         none([] { P::forceUpdateGame("com.d"); }),
         kSdk,
         "forceUpdateGame",
         "(Ljava/lang/String;)V",
         "\"com.d\"",
         {},
         {},
         {}},

        // App state and device id.
        {"setGameLaunchFinished",
         none(&P::setGameLaunchFinished),
         kSdk,
         "setGameLaunchFinished",
         "()V",
         "",
         {},
         {},
         {}},
        {"setLoadingFinished",
         none(&P::setLoadingFinished),
         kSdk,
         "setLoadingFinished",
         "()V",
         "",
         {},
         {},
         {}},
        {"setCanShowAdXall", none(&P::setCanShowAdXall), kSdk, "setCanShowAdXall", "()V", "", {}, {}, {}},
        {"setLogMode", none([] { P::setLogMode(true); }), kSdk, "setLogMode", "(Z)V", "true", {}, {}, {}},
        {"setMultipleTouchEnabled",
         none([] { P::setMultipleTouchEnabled(false); }),
         kSdk,
         "setMultipleTouchEnabled",
         "(Z)V",
         "false",
         {},
         {},
         {}},
        {"setReturnUserGroup",
         none([] { P::setReturnUserGroup(7); }),
         kSdk,
         "setReturnUserGroup",
         "(I)V",
         "7",
         {},
         {},
         {}},
        {"requestDeviceId", none(&P::requestDeviceId), kSdk, "requestDeviceId", "()V", "", {}, {}, {}},

        // Analytics and value events.
        {"SetGoogleAnalyticsUserID",
         none([] { P::SetGoogleAnalyticsUserID("uid"); }),
         kSdk,
         "SetGoogleAnalyticsUserID",
         "(Ljava/lang/String;)V",
         "\"uid\"",
         {},
         {},
         {}},
        {"SendGoogleAnalyticsEventLog",
         none([] { P::SendGoogleAnalyticsEventLog("ev", "{}"); }),
         kSdk,
         "SendGoogleAnalyticsEventLog",
         "(Ljava/lang/String;Ljava/lang/String;)V",
         "\"ev\", \"{}\"",
         {},
         {},
         {}},
        {"UserAdWorthEventAllIn1",
         none([] { P::UserAdWorthEventAllIn1(3, 0.25f); }),
         kSdk,
         "EventUserAdWorthEventAllIn1",
         "(IF)V",
         "3, 0.25",
         {},
         {},
         {}},
        {"UserAdWorthLogCustomerEvent",
         none([] { P::UserAdWorthLogCustomerEvent("x", "y"); }),
         kSdk,
         "EventUserAdWorthLogCustomerEvent",
         "(Ljava/lang/String;Ljava/lang/String;)V",
         "\"x\", \"y\"",
         {},
         {},
         {}},
        {"UserAdWorthChanged",
         none([] { P::UserAdWorthChanged(1.5f); }),
         kSdk,
         "EventUserAdWorthChanged",
         "(F)V",
         "1.5",
         {},
         {},
         {}},
        {"UserDay1Login", none(&P::UserDay1Login), kSdk, "EventUserDay1Login", "()V", "", {}, {}, {}},
        {"UserDay0Mins20", none(&P::UserDay0Mins20), kSdk, "EventUserDay0Mins20", "()V", "", {}, {}, {}},
        {"UserDay0Mins40", none(&P::UserDay0Mins40), kSdk, "EventUserDay0Mins40", "()V", "", {}, {}, {}},
        {"UserEvery10Mins", none(&P::UserEvery10Mins), kSdk, "EventUserEvery10Mins", "()V", "", {}, {}, {}},
        {"UserDay0Mins60", none(&P::UserDay0Mins60), kSdk, "EventUserDay0Mins60", "()V", "", {}, {}, {}},
        {"UserDay1Mins120", none(&P::UserDay1Mins120), kSdk, "EventUserDay1Mins120", "()V", "", {}, {}, {}},
        {"UserAdWorthGet0005",
         none(&P::UserAdWorthGet0005),
         kSdk,
         "EventUserAdWorthGet0005",
         "()V",
         "",
         {},
         {},
         {}},
        {"UserAdWorthTest11111",
         none(&P::UserAdWorthTest11111),
         kSdk,
         "sendEventUserAdWorthTest11111",
         "()V",
         "",
         {},
         {},
         {}},
        {"UserAdWorthTest22222",
         none(&P::UserAdWorthTest22222),
         kSdk,
         "sendEventUserAdWorthTest22222",
         "()V",
         "",
         {},
         {},
         {}},
        {"UserAdWorthTest33333",
         none(&P::UserAdWorthTest33333),
         kSdk,
         "sendEventUserAdWorthTest33333",
         "()V",
         "",
         {},
         {},
         {}},
        {"UserAdWorthTest44444",
         none(&P::UserAdWorthTest44444),
         kSdk,
         "sendEventUserAdWorthTest44444",
         "()V",
         "",
         {},
         {},
         {}},
        {"UserAdWorthTest55555",
         none(&P::UserAdWorthTest55555),
         kSdk,
         "sendEventUserAdWorthTest55555",
         "()V",
         "",
         {},
         {},
         {}},
        {"sendFirebaseOnAdShowEvent",
         none([] { P::sendFirebaseOnAdShowEvent("admob", "inter", "u1", 0.5f); }),
         kFirebase,
         "sendOnAdShowEvent",
         "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;F)V",
         "\"admob\", \"inter\", \"u1\", 0.5",
         {},
         {},
         {}},
    };
}

TEST_F(JavaSideTest, EveryOperationReachesItsJavaMethodWithItsArgumentsInOrder)
{
    for (const Operation& op : operations()) {
        SCOPED_TRACE(op.what);
        JniHelper::clearRegistry();
        const JniValue answer = op.answer;
        ASSERT_TRUE(
            JniHelper::registerStaticMethod(op.className, op.method, op.signature,
                                            [answer](const std::vector<JniValue>&) { return answer; }));
        const JniValue result = op.call();
        EXPECT_EQ(result, op.result) << result.render();
        const std::string expected =
            std::string(op.className) + "." + op.method + op.signature + "(" + op.arguments + ")";
        EXPECT_EQ(JniHelper::callLog(), std::vector<std::string>{expected});
        // The class, every argument string and a returned string are released.
        EXPECT_EQ(JniHelper::liveLocalRefCount(), 0u);
    }
}

// The method a missing-method log names: the two-argument "long" forms fall
// back to their 32-bit ones, which are then the ones named.
std::string loggedSignature(const Operation& op)
{
    const std::string signature = op.signature;
    if (signature == "(Ljava/lang/String;J)V") return "(Ljava/lang/String;I)V";
    if (signature == "(Ljava/lang/String;J)J") return "(Ljava/lang/String;I)I";
    return signature;
}

TEST_F(JavaSideTest, WithoutTheJavaSideEveryOperationGivesItsDefaultAndNamesTheMethodOnce)
{
    // A method found again is named again when it goes missing: each is found once first.
    for (const Operation& op : operations()) {
        JniHelper::clearRegistry();
        JniHelper::registerStaticMethod(op.className, op.method, loggedSignature(op),
                                        [](const std::vector<JniValue>&) { return JniValue(); });
        op.call();
    }
    std::set<std::string> named;
    for (const Operation& op : operations()) {
        SCOPED_TRACE(op.what);
        JniHelper::clearRegistry();
        lines.clear();
        const JniValue first = op.call();
        EXPECT_EQ(first, op.missing) << first.render();
        EXPECT_EQ(op.call(), op.missing);
        EXPECT_TRUE(JniHelper::callLog().empty());
        EXPECT_EQ(JniHelper::liveLocalRefCount(), 0u);
        const std::string line = std::string("class ") + op.className + ", method " + op.method +
                                 ", signature " + loggedSignature(op);
        // Once: a row that asks for a method an earlier row named logs nothing.
        EXPECT_EQ(count(line), named.insert(line).second ? 1 : 0) << joined();
    }
}

TEST_F(JavaSideTest, LongValuesFallBackToTheThirtyTwoBitFormsOfAnOlderJavaSide)
{
    JniHelper::clearRegistry();
    std::vector<std::vector<JniValue>> got;
    JniHelper::registerStaticMethod(kSdk, "setLongForKey", "(Ljava/lang/String;I)V",
                                    [&](const std::vector<JniValue>& a) {
                                        got.push_back(a);
                                        return JniValue();
                                    });
    JniHelper::registerStaticMethod(kSdk, "getLongForKey", "(Ljava/lang/String;I)I",
                                    [&](const std::vector<JniValue>& a) {
                                        got.push_back(a);
                                        return JniValue(-9);
                                    });
    struct Case
    {
        const char* what;
        std::function<int64_t()> call;
        std::vector<JniValue> sent;
        int64_t result;
        bool cutLogged;
    };
    const Case cases[] = {
        {"set a value that fits",
         [] {
             P::setLongForKey("t", -123);
             return int64_t{0};
         },
         {"t", -123},
         0,
         false},
        // The low 32 bits of 2^32 + 5.
        {"set a wide value",
         [] {
             P::setLongForKey("t", (int64_t{1} << 32) + 5);
             return int64_t{0};
         },
         {"t", 5},
         0,
         true},
        {"get with a default that fits", [] { return P::getLongForKey("t", 77); }, {"t", 77}, -9, false},
        {"get with a wide default",
         [] { return P::getLongForKey("t", int64_t{1} << 40); },
         {"t", 0},
         -9,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        got.clear();
        lines.clear();
        EXPECT_EQ(c.call(), c.result);
        ASSERT_EQ(got.size(), 1u);
        EXPECT_EQ(got[0], c.sent);
        EXPECT_EQ(contains("is cut"), c.cutLogged) << joined();
        // The missing 64-bit form is not reported while the 32-bit one serves.
        EXPECT_FALSE(contains("(Ljava/lang/String;J)")) << joined();
    }
}

TEST_F(JavaSideTest, CustomerEventSendsTheNameAndTheParametersAsOneJsonObject)
{
    JniHelper::clearRegistry();
    std::vector<JniValue> sent;
    JniHelper::registerStaticMethod(kSdk, "EventUserLogCustomerEvent",
                                    "(Ljava/lang/String;Ljava/lang/String;)V",
                                    [&](const std::vector<JniValue>& a) {
                                        sent = a;
                                        return JniValue();
                                    });
    P::UserLogCustomerEvent("e", {{"a", 1}, {"b", "x"}});
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].asString(), "e");
    std::string error;
    const json11::Json params = json11::Json::parse(sent[1].asString(), error);
    EXPECT_EQ(error, "");
    EXPECT_EQ(params, json11::Json(json11::Json::object{{"a", 1}, {"b", "x"}}));

    P::UserLogCustomerEvent("empty", {});
    EXPECT_EQ(sent[1].asString(), "{}");
}

TEST_F(JavaSideTest, StorePagesMarkTheTripBeforeTheJavaSideOpensThem)
{
    JniHelper::clearRegistry();
    std::vector<std::string> order;
    TamblinPlatform::Receivers r;
    r.resumeBySdk = [&] { order.push_back("resumeBySdk"); };
    TamblinPlatform::setReceivers(r);
    for (const char* method : {"showMarket", "showMarketForTamblin"}) {
        JniHelper::registerStaticMethod(kSdk, method, "(Ljava/lang/String;)V",
                                        [&order, method](const std::vector<JniValue>& a) {
                                            order.push_back(std::string(method) + " " + a[0].asString());
                                            return JniValue();
                                        });
    }
    JniHelper::registerStaticMethod(kSdk, "showSelfMarket", "()V", [&](const std::vector<JniValue>&) {
        order.push_back("showSelfMarket");
        return JniValue();
    });
    P::showMarket("com.a");
    P::showMarketForTamblin("com.b");
    P::showSelfMarket();
    EXPECT_EQ(order,
              (std::vector<std::string>{"resumeBySdk", "showMarket com.a", "resumeBySdk",
                                        "showMarketForTamblin com.b", "resumeBySdk", "showSelfMarket"}));

    // The mark is made even when the Java side lacks the page; the mail and update prompts make none.
    JniHelper::clearRegistry();
    order.clear();
    P::showMarketForTamblin("com.b");
    P::showUpdateGameDialog("com.c");
    P::sendMail("a", "b", "c");
    EXPECT_EQ(order, std::vector<std::string>{"resumeBySdk"});

    // Without a receiver the ad layer's resume condition takes the mark, and the page opens.
    TamblinPlatform::setReceivers({});
    DesktopPlatform::registerDefaults();
    lines.clear();
    ad::AdConditionGameResume::destroyInstance();
    ASSERT_TRUE(ad::AdConditionGameResume::shared()->isUserPause());
    P::showMarketForTamblin("com.b");
    EXPECT_FALSE(ad::AdConditionGameResume::shared()->isUserPause());
    ad::AdConditionGameResume::destroyInstance();
    EXPECT_TRUE(contains("store page of the house-ad product com.b")) << joined();
}

TEST_F(JavaSideTest, OtherPlatformsOperationsCrossNothing)
{
    JniHelper::clearRegistry();
    JniHelper::registerStaticMethod(kSdk, "getPackageName", "()Ljava/lang/String;",
                                    [](const std::vector<JniValue>&) { return JniValue("com.example"); });
    EXPECT_EQ(P::getIOSOpenUUID(), "");
    EXPECT_EQ(P::getIOSDateForKey("k"), 0);
    EXPECT_EQ(P::iosURLEncode("a b&c"), "a b&c");
    EXPECT_EQ(P::getIOSBundleId(), "com.example");
    P::logPurchaseEvent(1.99f, "USD");
    P::logCustomuzeEvent();
    EXPECT_EQ(JniHelper::callLog().size(), 1u);
    EXPECT_EQ(P::getInstance(), P::getInstance());
    EXPECT_NE(P::getInstance(), nullptr);
}

} // namespace
