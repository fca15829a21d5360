#pragma once

// A game process for the start-up tests: the package the build assembled, a
// store folder of its own (with stored level type and highest level), a fixed
// wall clock, and the globals and engine switches as they are before start-up.
// finish() ends the process so that one test can launch several times.

#include <gtest/gtest.h>

#include <array>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "BigFile.h"
#include "CtlAudioMgr.h"
#include "CtlGamePool.h"
#include "GLTestEnv.h"
#include "DesktopPlatform.h"
#include "DesktopSdkPlatform.h"
#include "GameApplication.h"
#include "LogCapture.h"
#include "PlayerData.h"
#include "TamblinClass/Tool/IDFATool.h"
#include "TamblinClass/Tool/TamblinFile.h"
#include "TamblinClass/Tool/TamblinUserData.h"
#include "TamblinClass/Tool/TamblinWiring.h"
#include "TamblinClass/TamblinAd/TamblinIconAdController.h"
#include "TamblinClass/TamblinAd/TamblinTableViewAdController.h"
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
#include "platform/JniHelper.h"

namespace startup_test {

// 2023-11-14 22:13:20 UTC and a fraction: the seed is the whole second.
inline constexpr double kWallClock = 1700000000.75;
inline constexpr unsigned int kWallSecond = 1700000000u;

// The resources the start-up may still miss (tests/core/startup_pending_resources.txt).
inline std::vector<std::string> pendingResources()
{
    std::vector<std::string> names;
    std::ifstream in(PLUMORA_PENDING_RESOURCES);
    EXPECT_TRUE(in) << "cannot read " << PLUMORA_PENDING_RESOURCES;
    for (std::string line; std::getline(in, line);) {
        while (!line.empty() && (line.back() == ' ' || line.back() == '\r'))
            line.pop_back();
        if (!line.empty() && line[0] != '#') names.push_back(line);
    }
    return names;
}

// Whether the line names the file as a whole word: not as part of a longer name.
inline bool mentions(const std::string& line, const std::string& name)
{
    auto isNameChar = [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '.';
    };
    for (size_t at = line.find(name); at != std::string::npos; at = line.find(name, at + 1)) {
        const size_t end = at + name.size();
        if ((at == 0 || (!isNameChar(line[at - 1]) && line[at - 1] != '/')) &&
            (end == line.size() || !isNameChar(line[end])))
            return true;
    }
    return false;
}

// The log lines that report a missing resource that is not on the pending list.
// (A Java method the bridge lacks is not a resource.)
inline std::vector<std::string> unexpectedMissing(const std::vector<std::string>& lines,
                                                  const std::vector<std::string>& pending)
{
    std::vector<std::string> found;
    for (const std::string& line : lines) {
        if (line.find("not found") == std::string::npos && line.find("cannot find") == std::string::npos)
            continue;
        if (line.rfind("JniHelper:", 0) == 0) continue;
        bool allowed = false;
        for (const std::string& name : pending)
            allowed = allowed || mentions(line, name);
        if (!allowed) found.push_back(line);
    }
    return found;
}
inline std::vector<std::string> unexpectedMissing(const std::vector<std::string>& lines)
{
    static const std::vector<std::string> pending = pendingResources();
    return unexpectedMissing(lines, pending);
}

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
        // The desktop's Java side answers the SDK, as in the program.
        fenmo2d::JniHelper::clearRegistry();
        DesktopSdkPlatform::reset();
        DesktopPlatform::resetSettings();
        DesktopPlatform::registerDefaults();

        auto* store = fenmo2d::UserDefault::getInstance();
        store->setIntegerForKey("NewTestLevelType", stored.levelType);
        store->setIntegerForKey("STORAGE_KEY_MAXLEVEL", stored.maxLevel);
        store->flush();

        for (auto set : {FC::setCCBParticleUseEmitrate, FC::setIgnoreCCBPath, FC::setParticleVisibleReset,
                         FC::setParticleOpacity, FC::setOpacityCCBEnable, FC::setAndroidMp3ReplaceOgg})
            set(false);
        FC::setDefaultEmptyPic("");
        Globals{}.write();
        TamblinIconAdController::destroyInstance();
        TamblinTableViewAdController::destroyInstance();
    }

    // Ends the process: every singleton the launch made is dropped. Fails on
    // any resource the process missed that is not on the pending list.
    void finish()
    {
        EXPECT_EQ(unexpectedMissing(lines), std::vector<std::string>{}) << "missing resources";
        CtlGamePool::destroyInstance();
        TamblinWiring::unwire();
        IDFATool::destroyInstance();
        TamblinUserData::destroyInstance();
        TamblinFile::destroyInstance();
        DesktopSdkPlatform::reset();
        DesktopPlatform::resetSettings();
        fenmo2d::JniHelper::clearRegistry();
        CtlAudioMgr::destroyInstance();
        fenmo2d::SimpleAudioEngine::end();
        fenmo2d::AudioEngine::end();
        PlayerData::destroyInstance();
        TamblinIconAdController::destroyInstance();
        TamblinTableViewAdController::destroyInstance();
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
        // Written by level 1's scene, which the launch enters.
        float tileMapScale = 1.f, dropDelay = 0.09f;
        fenmo2d::Vec2 dropPos{-1.f, -1.f};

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
                    game::_popPlayerMarkCnt,
                    game::_tileMapScale,
                    game::_dropDelayTime,
                    game::_dropPos};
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
            game::_tileMapScale = tileMapScale;
            game::_dropDelayTime = dropDelay;
            game::_dropPos = dropPos;
        }
    };

    std::string dir;
    std::array<bool, 6> saved{};
    std::string savedPic;
    Globals savedGlobals;
};

} // namespace startup_test
