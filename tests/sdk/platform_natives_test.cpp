#include <string>
#include <vector>

#include "TamblinClass/TamblinAd/TamblinAdController.h"
#include "TamblinClass/Tool/TamblinDelegate.h"
#include "base/EventCustom.h"
#include "base/EventDispatcher.h"
#include "base/Scheduler.h"
#include "platform_fixture.h"
#include "stats/TamblinRetained.h"

namespace {

using fenmo2d::JniHelper;
using sdk_test::JavaSideTest;
using sdk_test::NativeCall;

bool hasDeviceId()
{
    NativeCall call;
    return Java_a_a_a_platform_nativeIsTamblinHasDeviceId(call.env, nullptr) == JNI_TRUE;
}

void deliverDeviceId(const std::string& id)
{
    NativeCall call;
    Java_a_a_a_platform_nativeTamblinRequesInterstitialAdMapCallback(call.env, nullptr, call.str(id));
}

void sendMessage(const std::string& name, const std::string& data)
{
    NativeCall call;
    Java_a_a_a_platform_nativeSendMessage2Cpp(call.env, nullptr, call.str(name), call.str(data));
}

TEST_F(JavaSideTest, DeviceIdArrivesThroughTheHouseAdReceiversInOrder)
{
    EXPECT_FALSE(hasDeviceId());

    std::vector<std::string> order;
    TamblinPlatform::Receivers r;
    r.adControllerFirstRequestAdMap = [&](const std::string& id) {
        order.push_back("interstitial " + id);
        TamblinFile::getInstance()->setDeviceId(id);
    };
    r.iconAdControllerFirstRequestAd = [&](const std::string& id) {
        order.push_back("icon " + id);
        // A receiver that replaces the receivers does not cut the delivery short.
        TamblinPlatform::setReceivers({});
    };
    r.tableViewAdControllerFirstRequestAd = [&](const std::string& id) { order.push_back("table " + id); };
    TamblinPlatform::setReceivers(r);

    deliverDeviceId("x");
    EXPECT_EQ(order, (std::vector<std::string>{"interstitial x", "icon x", "table x"}));
    EXPECT_TRUE(hasDeviceId());
    restart();
    EXPECT_TRUE(hasDeviceId());
    EXPECT_EQ(TamblinFile::getInstance()->getDeviceId(), "x");
}

TEST_F(JavaSideTest, DesktopJavaSideAnswersTheDeviceIdRequestOnTheMainThreadLater)
{
    TamblinPlatform::requestDeviceId();
    // The answer is posted, not given inside the call.
    EXPECT_FALSE(hasDeviceId());
    EXPECT_EQ(DesktopSdkPlatform::appState().deviceIdRequests, 1);
    fenmo2d::Director::getInstance()->getScheduler()->update(0.0f);
    ASSERT_TRUE(hasDeviceId());
    const std::string id = TamblinFile::getInstance()->getDeviceId();
    EXPECT_EQ(id, DesktopSdkPlatform::deviceId());
    EXPECT_EQ(id.size(), 32u);
    EXPECT_EQ(id.find_first_not_of("0123456789abcdef"), std::string::npos) << id;
    // The Java side's shared id is the same one, and it stays across restarts.
    EXPECT_EQ(TamblinPlatform::getLocalSharedDeviceId(), id);
    restart();
    EXPECT_EQ(TamblinPlatform::getLocalSharedDeviceId(), id);
    EXPECT_EQ(JniHelper::liveLocalRefCount(), 0u);
}

TEST_F(JavaSideTest, JavaMessagesBecomeEngineEventsOnlyWithAViewAndAKnownName)
{
    auto* dispatcher = fenmo2d::Director::getInstance()->getEventDispatcher();
    std::vector<std::string> heard;
    for (const char* name : {"NetworkOnChange", "handSendRequest", "EVENT_LIFE_CHANGE", ""}) {
        dispatcher->addCustomEventListener(name, [&heard, name](fenmo2d::EventCustom* e) {
            heard.push_back(std::string(name) + "=" + *static_cast<const std::string*>(e->getUserData()));
        });
    }

    // Before the GL view: dropped, and nothing is logged.
    lines.clear();
    sendMessage("NetworkOnChange", "1");
    EXPECT_TRUE(heard.empty());
    EXPECT_TRUE(lines.empty()) << joined();

    attachView();
    sendMessage("NetworkOnChange", "1");
    sendMessage("handSendRequest", "");
    EXPECT_EQ(heard, (std::vector<std::string>{"NetworkOnChange=1", "handSendRequest="}));

    // A name the SDK does not listen to from the Java side, even one the game listens to.
    heard.clear();
    for (const char* name : {"EVENT_LIFE_CHANGE", "", "networkonchange", "NetworkOnChange "}) {
        lines.clear();
        sendMessage(name, "1");
        EXPECT_TRUE(contains("is not one the SDK listens to")) << name;
    }
    EXPECT_TRUE(heard.empty());
}

TEST_F(JavaSideTest, InterstitialTextReachesTheDelegateWhileOneIsSet)
{
    struct Recorder : TamblinDelegate
    {
        void tamblinInterstitialAdCallback(std::string text) override { texts.push_back(text); }
        std::vector<std::string> texts;
    } recorder;
    auto callback = [](const std::string& text) {
        NativeCall call;
        Java_a_a_a_platform_nativeTamblinInterstitialAdCallback(call.env, nullptr, call.str(text));
    };

    // Before the SDK's init there is no listener: the text goes nowhere.
    callback("before the SDK");

    TamblinDelegate* current = nullptr;
    TamblinPlatform::Receivers r;
    r.tamblinDelegate = [&] { return current; };
    TamblinPlatform::setReceivers(r);
    callback("no delegate yet");
    current = &recorder;
    callback("closed");
    callback("");
    EXPECT_EQ(recorder.texts, (std::vector<std::string>{"closed", ""}));
}

TEST_F(JavaSideTest, HouseAdReadinessIsAskedOfTheHouseAdController)
{
    auto ask = [](const std::string& position) {
        NativeCall call;
        return Java_a_a_a_platform_nativeIsHasTamblinInterstitialAd(call.env, nullptr, call.str(position)) ==
               JNI_TRUE;
    };
    // Unset, the house-ad controller answers: no house ad is there yet.
    EXPECT_FALSE(ask("Before"));
    TamblinAdController::destroyInstance();

    std::vector<std::string> asked;
    TamblinPlatform::Receivers r;
    r.isHasTamblinAd = [&](const std::string& position) {
        asked.push_back(position);
        return position == "Before";
    };
    TamblinPlatform::setReceivers(r);
    EXPECT_TRUE(ask("Before"));
    EXPECT_FALSE(ask("After"));
    EXPECT_EQ(asked, (std::vector<std::string>{"Before", "After"}));
}

TEST_F(JavaSideTest, RetentionForwardersReachTheRetentionModule)
{
    std::vector<std::string> calls;
    TamblinRetained* retained = TamblinRetained::getInstance();
    retained->setSendDay();
    TamblinPlatform::setReturnLevelType(2);
    EXPECT_EQ(retained->getLevelType(), 2);
    EXPECT_EQ(retained->getSendDay(), 0) << "a new level type resets the send day";
    retained->setSendDay();
    TamblinPlatform::resetReturnSendDay();
    EXPECT_EQ(retained->getSendDay(), 0);
    TamblinRetained::destroyInstance();

    TamblinPlatform::Receivers r;
    r.retainedSetLevelType = [&](int type) { calls.push_back("setLevelType " + std::to_string(type)); };
    r.retainedResetSendDay = [&] { calls.push_back("resetSendDay"); };
    r.retainedHandSendRequest = [&] { calls.push_back("handSendRequest"); };
    TamblinPlatform::setReceivers(r);
    TamblinPlatform::setReturnLevelType(3);
    TamblinPlatform::resetReturnSendDay();
    TamblinPlatform::handSendReturnRequest();
    EXPECT_EQ(calls, (std::vector<std::string>{"setLevelType 3", "resetSendDay", "resetSendDay",
                                               "handSendRequest"}));
}

} // namespace
