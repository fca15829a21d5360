#pragma once

// The ad layer on its own: a fake wall clock stepped together with the
// engine's scheduler, the Java side's int store, a recording Java ad layer,
// and the neighbours of AdLinks as recording fakes. Every singleton of the ad
// layer is dropped after each test.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "LogCapture.h"
#include "TamblinClass/Tool/TamblinFile.h"
#include "TamblinClass/Tool/TamblinTool.h"
#include "ad/AdAdapterFactory.h"
#include "ad/AdBidderFactory.h"
#include "ad/AdGlobalData.h"
#include "ad/AdLinks.h"
#include "ad/AdListeners.h"
#include "ad/AdPlatformUtils.h"
#include "ad/AdTimeCountUtils.h"
#include "ad_fake_links.h"
#include "ad_recording_listener.h"
#include "base/Clock.h"
#include "base/Director.h"
#include "base/Scheduler.h"
#include "base/UserDefault.h"
#include "platform/FileUtils.h"
#include "platform/JniHelper.h"

namespace ad_test {

using fenmo2d::JniValue;

class AdTest : public ::testing::Test, protected fenmo2d::test::LogCapture
{
  protected:
    void SetUp() override;
    void TearDown() override;

    // Moves the wall clock and the scheduler together, in steps of at most one second.
    void step(double seconds);
    // The Java ad layer: every AdUtils method answers nothing and is recorded.
    void installJavaAdLayer();
    // Calls that reached the Java ad layer, as "method(signature)(args)" without the class.
    std::vector<std::string> javaCalls() const;
    int javaCount(const std::string& prefix) const;
    // The install day is today (day 1).
    void installToday();
    // The SDK's stored highest level, as the Java side holds it.
    void setMaxLevel(int level)
    {
        javaInts["CurMaxLevel"] = level;
        TamblinFile::getInstance()->reload();
    }

    // An adapter made by the factory (retained by it).
    ad::AdAdapter* adapter(ad::AdType type, const std::string& key, const std::string& platform = "admob");

    double wall = 1700000000.0;
    int64_t monotonic = 5000;
    std::map<std::string, int> javaInts;
    FakeLinks links;
    std::string dir;
};

} // namespace ad_test
