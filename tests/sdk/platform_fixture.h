#pragma once

// A process of the SDK over the desktop's Java side (a store file in the
// test's own writable folder); restart() drops every singleton and the
// Java side's memory, as a killed and restarted program would. A recording
// Java side stands in where a test checks what crosses the bridge.

#include <map>
#include <string>
#include <vector>

#include "DesktopPlatform.h"
#include "DesktopSdkPlatform.h"
#include "DesktopSdkStore.h"
#include "TamblinClass/Tool/DeviceIdUtils.h"
#include "TamblinClass/Tool/IDFATool.h"
#include "TamblinClass/Tool/TamblinFile.h"
#include "TamblinClass/Tool/TamblinLanguage.h"
#include "TamblinClass/Tool/TamblinPlatform.h"
#include "TamblinClass/Tool/TamblinUserData.h"
#include "appconfig_fixture.h"
#include "base/Clock.h"
#include "base/Director.h"
#include "platform/GLView.h"
#include "platform/JniHelper.h"

namespace sdk_test {

// Calls a native method the way the Java side does: its strings are local references of the call.
class NativeCall
{
  public:
    jstring str(const std::string& text) { return env->NewStringUTF(text.c_str()); }
    JNIEnv* env = fenmo2d::JniHelper::getEnv();

  private:
    fenmo2d::JniHelper::LocalFrame _frame;
};

class JavaSideTest : public SdkProcessTest
{
  protected:
    void SetUp() override
    {
        SdkProcessTest::SetUp();
        fenmo2d::JniHelper::clearRegistry();
        DesktopSdkPlatform::reset();
        DesktopPlatform::resetSettings();
        DesktopPlatform::registerDefaults();
        TamblinPlatform::setReceivers({});
    }

    void TearDown() override
    {
        dropSdk();
        TamblinPlatform::setReceivers({});
        TamblinUserData::setCurEnterLevelTimeSource(nullptr);
        DesktopSdkPlatform::reset();
        DesktopPlatform::resetSettings();
        fenmo2d::JniHelper::clearRegistry();
        fenmo2d::Director::destroyInstance();
        fenmo2d::Clock::resetToSystem();
        SdkProcessTest::TearDown();
    }

    void dropSdk()
    {
        IDFATool::destroyInstance();
        TamblinLanguage::destroyInstance();
        TamblinUserData::destroyInstance();
        TamblinFile::destroyInstance();
    }

    // A new process: the SDK's memory, the Java side's memory and the engine's settings store go.
    void restart()
    {
        dropSdk();
        dropProcess();
        DesktopSdkPlatform::reset();
        DesktopPlatform::registerDefaults();
    }

    // The engine has its GL view from now on.
    void attachView()
    {
        fenmo2d::GLView* view = fenmo2d::GLView::createHeadless("test", fenmo2d::Size(640, 1136));
        fenmo2d::Director::getInstance()->setOpenGLView(view);
    }

    // Calls made to the Java side, as "method(signature)(args)" without the class.
    static std::vector<std::string> javaCalls(const char* className = TamblinPlatform::kJavaClass)
    {
        std::vector<std::string> calls;
        const std::string prefix = std::string(className) + ".";
        for (const std::string& line : fenmo2d::JniHelper::callLog()) {
            if (line.rfind(prefix, 0) == 0) calls.push_back(line.substr(prefix.size()));
        }
        return calls;
    }
};

} // namespace sdk_test
