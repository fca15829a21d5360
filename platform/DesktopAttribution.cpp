/*
 * Answers the attribution calls that native code makes through JniHelper with values from the
 * desktop settings. A call reaches its handler through the table kJavaMethods; a handler with an
 * answer to give queues it through later() and returns an empty JniValue. On the main thread the
 * queued lambda then calls the native export, so results arrive as callbacks and not as return
 * values. The server date is put in the SDK store instead of being passed along.
 */
#include "DesktopAttribution.h"

#include <functional>
#include <string>
#include <vector>

#include "DesktopPlatform.h"
#include "DesktopSdkPlatform.h"
#include "DesktopSdkStore.h"
#include "TamblinClass/AdSource/AdSourcePlatformUtils.h"
#include "base/Clock.h"
#include "base/Director.h"
#include "base/Log.h"
#include "base/Scheduler.h"
#include "platform/JniHelper.h"

using fenmo2d::JniHelper;
using fenmo2d::JniValue;
using fenmo2d::log;

namespace {

using Args = std::vector<JniValue>;

// Runs an answer on the main thread after the current call, inside a Java-to-native frame.
void later(std::function<void(JNIEnv* env)> answer)
{
    fenmo2d::Director::getInstance()->getScheduler()->performFunctionInMainThread(
        [answer = std::move(answer)] {
            // Fetched when the answer runs and not captured, since a JNIEnv belongs to one thread.
            JNIEnv* env = JniHelper::getEnv();
            // Must exist before the answer creates its Java strings, so that their local
            // references end with this lambda.
            JniHelper::LocalFrame frame;
            answer(env);
        });
}

jstring javaText(JNIEnv* env, const std::string& text)
{
    return env->NewStringUTF(text.c_str());
}

JniValue callFacebookApi(const Args&)
{
    const std::string deeplink = DesktopPlatform::setting("facebook_deeplink");
    later([deeplink](JNIEnv* env) {
        Java_com_facebook_appevents_b_AdSourceUtils_receiveFacebookApi(env, nullptr, javaText(env, deeplink));
    });
    return {};
}

JniValue callGoogleReferrerApi(const Args&)
{
    const std::string referrer = DesktopPlatform::setting("install_referrer");
    later([referrer](JNIEnv* env) {
        Java_com_facebook_appevents_b_AdSourceUtils_receiveGoogleReferrerApi(env, nullptr,
                                                                             javaText(env, referrer));
    });
    return {};
}

JniValue requestGoogleReferrerBroadcast(const Args&)
{
    const std::string referrer = DesktopPlatform::setting("install_referrer_broadcast");
    later([referrer](JNIEnv* env) {
        // An unset setting leaves out the broadcast alone; the server call and the log upload
        // still follow, in this order.
        if (!referrer.empty())
            Java_com_facebook_appevents_b_AdSourceUtils_receiveGoogleReferrerBroadcast(
                env, nullptr, javaText(env, referrer));
        Java_com_facebook_appevents_b_AdSourceUtils_nativeCallS2S(env, nullptr);
        Java_com_facebook_appevents_b_AdSourceUtils_nativeSendLog(env, nullptr);
    });
    return {};
}

JniValue requestServerDate(const Args&)
{
    later([](JNIEnv* env) {
        DesktopSdkStore& store = DesktopSdkPlatform::store();
        // Zero means that no date is stored yet. A date stored earlier is kept, so repeated
        // requests do not move it.
        if (store.getLong(DesktopAttribution::kKeyServerDate, 0) == 0)
            store.setInt(DesktopAttribution::kKeyServerDate, static_cast<int64_t>(fenmo2d::Clock::now()));
        Java_com_facebook_appevents_b_AdSourceUtils_nativeSendLog(env, nullptr);
    });
    return {};
}

JniValue sendUserRetain(const Args&)
{
    log("DesktopAttribution: the install source changed (sendUserRetain)");
    return {};
}

struct JavaMethod
{
    const char* methodName;
    JniValue (*handler)(const Args& args);
};

constexpr JavaMethod kJavaMethods[] = {
    {"callFacebookApi_fenmo", &callFacebookApi},
    {"callGoogleReferrerApi", &callGoogleReferrerApi},
    {"requestGoogleReferrerBroadcast", &requestGoogleReferrerBroadcast},
    {"requestServerDate", &requestServerDate},
    {"sendUserRetain", &sendUserRetain},
};

} // namespace

void DesktopAttribution::registerMethods()
{
    // One signature serves the whole table: no handler here takes arguments or returns a value.
    for (const JavaMethod& m : kJavaMethods)
        JniHelper::registerStaticMethod(kJavaClass, m.methodName, "()V", m.handler);
}
