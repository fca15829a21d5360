#pragma once

#include <string>

#include "platform/JniHelper.h"

// Calls into the application's Java utility class through the JNI bridge.
// A missing Java method gives the fallback noted per call and logs nothing here.
class QJAVA
{
  public:
    static constexpr const char* kUtilsClass = "org/fenmo2dx/cpp/NativeUtils";

    // Whether a network is available; true when the method is missing.
    static bool isNetwork();
    // Opens the rating dialog.
    static void ShowRateDialog();
    // Opens the store's rating page.
    static void ShowRateGame();
    // Shows the ad declaration.
    static void ShowAdDeclare();
    // Whether the installed version is the newest; true when the method is missing.
    static bool Java_isMaxVersion();
    // Shows the update prompt.
    static void Java_showUpdateVersionDialog();
    // Sends the text to the Java side's log report.
    static void reportLog(std::string text);
};

// Native method of the engine's renderer Java class; does nothing.
extern "C" JNIEXPORT void JNICALL
Java_org_fenmo2dx_lib_Fenmo2dxRenderer_nativeSetAdPosGameLaunchFinished(JNIEnv* env, jobject thiz);
