/*
 * Gives each test a recorded level whose time and files it controls. SetUp empties the test's own
 * folder, makes it the writable and search path, and puts the wall clock on the test's variable
 * before it starts the level, because the level start sets the first step time. TearDown puts the
 * process-wide settings back in place for the next test.
 */
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "CtlUserActRec.h"
#include "LogCapture.h"
#include "base/Clock.h"
#include "game.h"
#include "platform/FileUtils.h"

// A recorded level (level 5 unless a test says otherwise) with a wall clock
// of the test's own and a writable folder of its own.
class ActRecFixture : public ::testing::Test, protected fenmo2d::test::LogCapture
{
  protected:
    static constexpr double kStartTime = 1700000000.0;

    void SetUp() override
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir = std::string(PLUMORA_TEST_OUT) + "/actrec/" + info->test_suite_name() + "." + info->name() + "/";
        // A record file left by an earlier run would otherwise still be found by readFile.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        fenmo2d::FileUtils::getInstance()->setWritablePath(dir);
        fenmo2d::FileUtils::getInstance()->addSearchPath(dir, true);
        now = kStartTime;
        // The member is read at each call, so a test moves time by changing it. The lambda holds
        // this, so the clock must be reset before the fixture goes.
        fenmo2d::Clock::setWallClock([this] { return now; });
        savedLevel = game::_lvId;
        rec = startLevel(5);
    }

    void TearDown() override
    {
        startLevel(101); // recording off, nothing kept
        // Comes after startLevel, which has just written 101 here.
        game::_lvId = savedLevel;
        fenmo2d::Clock::resetToSystem();
        fenmo2d::FileUtils::destroyInstance();
    }

    static CtlUserActRec* startLevel(int id)
    {
        game::_lvId = id;
        CtlUserActRec* r = CtlUserActRec::getInstance();
        r->levelStart();
        return r;
    }

    // The text's numbers (without the closing ">").
    static std::vector<std::string> numbers(const std::string& text)
    {
        // What follows the last comma is dropped: "1,770,>" gives "1" and "770".
        std::vector<std::string> out;
        size_t start = 0;
        for (size_t comma; (comma = text.find(',', start)) != std::string::npos; start = comma + 1)
            out.push_back(text.substr(start, comma - start));
        return out;
    }

    static std::string zeros(int n)
    {
        std::string text;
        for (int i = 0; i < n; ++i)
            text += "0,";
        return text;
    }

    std::string dir;
    double now = kStartTime;
    int savedLevel = 1;
    CtlUserActRec* rec = nullptr;
};
