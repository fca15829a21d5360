#pragma once

// A game process for the start-up tests: the package the build assembled, a
// store folder of its own (with stored level type and highest level), a fixed
// wall clock, and the globals and engine switches as they are before start-up.
// finish() ends the process so that one test can launch several times.

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "BigFile.h"
#include "CtlAudioMgr.h"
#include "CtlGamePool.h"
#include "GLTestEnv.h"
#include "GameApplication.h"
#include "LogCapture.h"
#include "PlayerData.h"
#include "audio/AudioEngine.h"
#include "audio/SimpleAudioEngine.h"
#include "base/Clock.h"
#include "base/Director.h"
#include "base/FenmoConfig.h"
#include "base/Log.h"
#include "base/Ref.h"
#include "base/UserDefault.h"
#include "game.h"
#include "platform/FileUtils.h"

namespace startup_test {

// 2023-11-14 22:13:20 UTC and a fraction: the seed is the whole second.
inline constexpr double kWallClock = 1700000000.75;
inline constexpr unsigned int kWallSecond = 1700000000u;

struct Stored
{
    int levelType = 2;
    int maxLevel = 1;
};

class StartupTest : public ::testing::Test, protected fenmo2d::test::LogCapture
{
  protected:
    using FC = fenmo2d::FenmoConfig;

    void SetUp() override
    {
        saved = {FC::isCCBParticleUseEmitrate(), FC::getIgnoreCCBPath(),    FC::getParticleVisibleReset(),
                 FC::getParticleOpacity(),       FC::getOpacityCCBEnable(), FC::isAndroidMp3ReplaceOgg()};
        savedPic = FC::getDefaultEmptyPic();
        savedGlobals = Globals::read();
        begin(Stored{});
    }

    void TearDown() override
    {
        finish();
        FC::setCCBParticleUseEmitrate(saved[0]);
        FC::setIgnoreCCBPath(saved[1]);
        FC::setParticleVisibleReset(saved[2]);
        FC::setParticleOpacity(saved[3]);
        FC::setOpacityCCBEnable(saved[4]);
        FC::setAndroidMp3ReplaceOgg(saved[5]);
        FC::setDefaultEmptyPic(savedPic);
        savedGlobals.write();
    }

    // A new process over a fresh store holding these values, with every switch
    // and global that the launch sets in a state the launch must change.
    void begin(const Stored& stored)
    {
        lines.clear();
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir =
            std::string(PLUMORA_TEST_OUT) + "/startup/" + info->test_suite_name() + "." + info->name() + "/";
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        auto* files = fenmo2d::FileUtils::getInstance();
        files->setWritablePath(dir);
        files->setPackageBaseDir(PLUMORA_PACKAGE_DIR);
        fenmo2d::Clock::setWallClock([] { return kWallClock; });

        auto* store = fenmo2d::UserDefault::getInstance();
        store->setIntegerForKey("NewTestLevelType", stored.levelType);
        store->setIntegerForKey("STORAGE_KEY_MAXLEVEL", stored.maxLevel);
        store->flush();

        for (auto set : {FC::setCCBParticleUseEmitrate, FC::setIgnoreCCBPath, FC::setParticleVisibleReset,
                         FC::setParticleOpacity, FC::setOpacityCCBEnable, FC::setAndroidMp3ReplaceOgg})
            set(false);
        FC::setDefaultEmptyPic("");
        Globals{}.write();
    }

    // Ends the process: every singleton the launch made is dropped.
    void finish()
    {
        CtlGamePool::destroyInstance();
        CtlAudioMgr::destroyInstance();
        fenmo2d::SimpleAudioEngine::end();
        fenmo2d::AudioEngine::end();
        PlayerData::destroyInstance();
        fenmo2d::UserDefault::destroyInstance();
        BigFile::resetForTesting();
        fenmo2d::AutoreleasePool::getInstance()->clear();
        fenmo2d::test::GLTestEnv::tearDown();
        fenmo2d::FileUtils::destroyInstance();
        fenmo2d::Clock::resetToSystem();
    }

    void runStep(GameApplication& app, int number)
    {
        for (const auto& step : GameApplication::launchSteps())
            if (step.number == number) step.run(app);
    }

    bool logged(const std::string& part) const { return contains(part); }

    // The globals the launch writes, with values it never writes.
    struct Globals
    {
        int lvId = 0, heroLevelId = 0, levelType = 0, levelLen = 0, cdLife = 900;
        bool power = false, balance = false;
        int balanceLv = 0;
        bool inputForbidden = false;
        int markCnt = 7;

        static Globals read()
        {
            return {game::_lvId,
                    game::_heroLevelId,
                    game::_levelType,
                    game::_game_level_len,
                    game::_game_cd_life,
                    game::_powerSystemEnable,
                    game::_dropRateBalanceEnable,
                    game::_banlance_drop_enable_lv,
                    game::_inputForbiddenDisable,
                    game::_popPlayerMarkCnt};
        }
        void write() const
        {
            game::_lvId = lvId;
            game::_heroLevelId = heroLevelId;
            game::_levelType = levelType;
            game::_game_level_len = levelLen;
            game::_game_cd_life = cdLife;
            game::_powerSystemEnable = power;
            game::_dropRateBalanceEnable = balance;
            game::_banlance_drop_enable_lv = balanceLv;
            game::_inputForbiddenDisable = inputForbidden;
            game::_popPlayerMarkCnt = markCnt;
        }
    };

    std::string dir;
    std::array<bool, 6> saved{};
    std::string savedPic;
    Globals savedGlobals;
};

} // namespace startup_test
