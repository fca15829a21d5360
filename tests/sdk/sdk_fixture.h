#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>

#include "LogCapture.h"
#include "TamblinClass/Tool/TamblinFile.h"
#include "TamblinClass/Tool/TamblinTool.h"
#include "base/Clock.h"
#include "platform/JniHelper.h"

namespace sdk_test {

// The Java side's int store, registered on the bridge under the SDK's class.
struct FakeJavaStore
{
    std::map<std::string, int> ints;

    void install()
    {
        using fenmo2d::JniValue;
        fenmo2d::JniHelper::registerStaticMethod("a/a/a/platform", "getIntForKey", "(Ljava/lang/String;I)I",
                                                 [this](const std::vector<JniValue>& a) {
                                                     auto it = ints.find(a[0].asString());
                                                     return JniValue(it == ints.end() ? a[1].asInt()
                                                                                      : it->second);
                                                 });
        fenmo2d::JniHelper::registerStaticMethod("a/a/a/platform", "setIntForKey", "(Ljava/lang/String;I)V",
                                                 [this](const std::vector<JniValue>& a) {
                                                     ints[a[0].asString()] = a[1].asInt();
                                                     return JniValue();
                                                 });
    }
};

// Fake wall and monotonic clocks, a fresh Java store, log mode on with the log captured.
class SdkTest : public ::testing::Test, protected fenmo2d::test::LogCapture
{
  protected:
    void SetUp() override
    {
        fenmo2d::Clock::setWallClock([this] { return static_cast<double>(wall); });
        fenmo2d::Clock::setMonotonicClock([this] { return monotonic; });
        store.install();
        TamblinFile::getInstance()->reload();
        TamblinTool::SetLogMode(true);
        tool = TamblinTool::getInstance();
    }
    void TearDown() override
    {
        TamblinTool::SetLogMode(false);
        fenmo2d::JniHelper::clearRegistry();
        TamblinFile::getInstance()->reload();
        fenmo2d::Clock::resetToSystem();
    }

    int64_t wall = 1700000000;
    int64_t monotonic = 5000;
    FakeJavaStore store;
    TamblinTool* tool = nullptr;
};

} // namespace sdk_test
