#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "CtlLifeCD.h"
#include "CtlPlayerSkill.h"
#include "LogCapture.h"
#include "PlayerData.h"
#include "base/Clock.h"
#include "base/Director.h"
#include "base/EventCustom.h"
#include "base/EventDispatcher.h"
#include "base/Log.h"
#include "base/Scheduler.h"
#include "base/UserDefault.h"
#include "game.h"
#include "platform/FileUtils.h"

// A process of the game over a store folder of its own, with an injected wall
// clock. restart() ends the process without any further write (as a kill
// would) and starts a new one over the same store.
class BllFixture : public ::testing::Test, protected fenmo2d::test::LogCapture
{
  protected:
    // Any whole second works; this one is a Tuesday 22:13:20 UTC.
    static constexpr double kStartTime = 1700000000.0;

    struct Event
    {
        std::string name;
        std::string text; // the C string of EVENT_LIFE_CD_UPDATE
        int lives;        // PlayerData's lives during the dispatch
        int fruits;       // PlayerData's power fruits during the dispatch
    };

    void SetUp() override
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir = std::string(PLUMORA_TEST_OUT) + "/bll/" + info->test_suite_name() + "." + info->name() + "/";
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        fenmo2d::FileUtils::getInstance()->setWritablePath(dir);
        now = kStartTime;
        fenmo2d::Clock::setWallClock([this] { return now; });
        savedPowerSystem = game::_powerSystemEnable;
        savedCdLife = game::_game_cd_life;
        game::_powerSystemEnable = true;
        game::_game_cd_life = 1800;
        listen();
    }

    void TearDown() override
    {
        shutdown();
        fenmo2d::FileUtils::destroyInstance();
        fenmo2d::Clock::resetToSystem();
        game::_powerSystemEnable = savedPowerSystem;
        game::_game_cd_life = savedCdLife;
    }

    void shutdown()
    {
        CtlPlayerSkill::destroyInstance();
        CtlLifeCD::destroyInstance();
        PlayerData::destroyInstance();
        fenmo2d::UserDefault::destroyInstance();
        fenmo2d::Director::destroyInstance();
    }

    PlayerData* restart()
    {
        shutdown();
        listen();
        return PlayerData::getInstance();
    }

    // Ends the process and wipes its store folder: the next run is a new installation.
    void freshInstall()
    {
        shutdown();
        for (const auto& e : std::filesystem::directory_iterator(dir))
            std::filesystem::remove_all(e.path());
        listen();
    }

    void listen()
    {
        auto* d = fenmo2d::Director::getInstance()->getEventDispatcher();
        for (const char* name : {PlayerData::kEventLifeChange, CtlLifeCD::kEventCDUpdate}) {
            d->addCustomEventListener(name, [this](fenmo2d::EventCustom* e) {
                const char* text = static_cast<const char*>(e->getUserData());
                PlayerData* pd = PlayerData::getInstance();
                events.push_back(
                    {e->getEventName(), text ? text : "", pd->getLife(), pd->getPowerFruitNum()});
            });
        }
    }

    // Moves the wall clock on by whole seconds, stepping the scheduler each second as frames would.
    void runFor(int seconds)
    {
        for (int i = 0; i < seconds; ++i) {
            now += 1.0;
            fenmo2d::Director::getInstance()->getScheduler()->update(1.0f);
        }
    }

    bool lifeClockScheduled() const
    {
        return fenmo2d::Director::getInstance()->getScheduler()->isScheduled(CtlLifeCD::kScheduleKey,
                                                                             CtlLifeCD::getInstance());
    }

    int64_t nowMs() const { return static_cast<int64_t>(now * 1000.0); }

    std::string storePath() const { return dir + fenmo2d::UserDefault::kFileName; }

    // The store as it is on disk (null when there is no file).
    nlohmann::json onDisk() const
    {
        std::ifstream in(storePath(), std::ios::binary);
        if (!in) return nullptr;
        return nlohmann::json::parse(in, nullptr, false);
    }

    std::string fileText(const std::string& path) const
    {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream out;
        out << in.rdbuf();
        return out.str();
    }

    bool logged(const std::string& part) const
    {
        for (const auto& l : lines) {
            if (l.find(part) != std::string::npos) return true;
        }
        return false;
    }

    std::vector<std::string> eventNames() const
    {
        std::vector<std::string> names;
        for (const auto& e : events)
            names.push_back(e.name);
        return names;
    }

    std::string dir;
    double now = kStartTime;
    std::vector<Event> events;
    bool savedPowerSystem = true;
    int savedCdLife = 900;
};
