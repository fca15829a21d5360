#pragma once

// Install-source attribution and the Unity conversion events over the
// desktop's Java side and the loopback gateway, on the test's clocks. The
// Java attribution class is the desktop's, or (quiet()) one that records the
// calls and never answers, so that a test answers through the native exports.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "../stats/stats_fixture.h"
#include "TamblinClass/AdSource/AdSourcePlatformUtils.h"
#include "TamblinClass/AdSource/UnityEventManager.h"
#include "TamblinClass/Tool/GameToolNet.h"
#include "base/UserDefault.h"
#include "platform/JniHelper.h"

namespace adsource_test {

class AttributionTest : public stats_test::StatsTest
{
  protected:
    void SetUp() override
    {
        StatsTest::SetUp();
        UnityEventManager::setLogObserver([this](const std::string& line) { unityLines.push_back(line); });
    }

    void TearDown() override
    {
        UnityEventManager::setLogObserver(nullptr);
        dropStats();
        GameToolNet::destroyInstance();
        StatsTest::TearDown();
    }

    // A new process on a device where nothing was stored yet.
    void freshInstall()
    {
        restartStats();
        for (const auto& entry : std::filesystem::directory_iterator(dir + "writable/"))
            std::filesystem::remove_all(entry.path());
    }

    // The attribution class records its calls and answers nothing.
    static void quiet()
    {
        for (const char* method : {"callFacebookApi_fenmo", "callGoogleReferrerApi",
                                   "requestGoogleReferrerBroadcast", "requestServerDate", "sendUserRetain"})
            fenmo2d::JniHelper::registerStaticMethod(
                adsource::AdSourcePlatformUtils::kJavaClass, method, "()V",
                [](const std::vector<fenmo2d::JniValue>&) { return fenmo2d::JniValue(); });
    }

    // The attribution class's methods called so far, in order.
    static std::vector<std::string> attributionCalls()
    {
        std::vector<std::string> names;
        for (const std::string& call : javaCalls(adsource::AdSourcePlatformUtils::kJavaClass))
            names.push_back(call.substr(0, call.find('(')));
        return names;
    }

    static int callCount(const std::string& method)
    {
        int n = 0;
        for (const std::string& name : attributionCalls())
            n += name == method;
        return n;
    }

    // The Java class's answers, through the native exports (null: a null Java string).
    static void answerFacebook(const char* deeplink)
    {
        JNIEnv* env = fenmo2d::JniHelper::getEnv();
        fenmo2d::JniHelper::LocalFrame frame;
        Java_com_facebook_appevents_b_AdSourceUtils_receiveFacebookApi(
            env, nullptr, deeplink ? env->NewStringUTF(deeplink) : nullptr);
    }
    static void answerReferrerApi(const std::string& referrer)
    {
        JNIEnv* env = fenmo2d::JniHelper::getEnv();
        fenmo2d::JniHelper::LocalFrame frame;
        Java_com_facebook_appevents_b_AdSourceUtils_receiveGoogleReferrerApi(
            env, nullptr, env->NewStringUTF(referrer.c_str()));
    }
    static void answerBroadcast(const std::string& referrer)
    {
        JNIEnv* env = fenmo2d::JniHelper::getEnv();
        fenmo2d::JniHelper::LocalFrame frame;
        Java_com_facebook_appevents_b_AdSourceUtils_receiveGoogleReferrerBroadcast(
            env, nullptr, env->NewStringUTF(referrer.c_str()));
    }
    static void nativeCallS2S()
    {
        fenmo2d::JniHelper::LocalFrame frame;
        Java_com_facebook_appevents_b_AdSourceUtils_nativeCallS2S(fenmo2d::JniHelper::getEnv(), nullptr);
    }
    static void nativeSendLog()
    {
        fenmo2d::JniHelper::LocalFrame frame;
        Java_com_facebook_appevents_b_AdSourceUtils_nativeSendLog(fenmo2d::JniHelper::getEnv(), nullptr);
    }

    static void setIdfa(const std::string& id)
    {
        fenmo2d::UserDefault::getInstance()->setStringForKey("adsource_idfa_real", id);
    }

    // The requests the gateway received on a path with the act, in order.
    std::vector<PublisherGateway::Request> received(const std::string& path,
                                                    const std::string& act = "") const
    {
        std::vector<PublisherGateway::Request> out;
        for (const auto& r : gateway.requests())
            if (r.path == path && (act.empty() || r.param("act") == act)) out.push_back(r);
        return out;
    }

    // The one object of a request's bracketed "data".
    static json11::Json dataObject(const PublisherGateway::Request& r)
    {
        return parseJsonOrNull(r.param("data"))[0];
    }

    static constexpr const char* kAdTrack = "/adtrack/www/wwwroot/gateway.php";
    static constexpr const char* kRemain = "/remain/www/wwwroot/gateway.php";
    static constexpr const char* kUnity = "/v1/events";

    std::vector<std::string> unityLines;
};

} // namespace adsource_test
