#pragma once

// A game process for the board and piece tests: an offscreen GL view, the
// package the build assembled with its sprite sheets loaded (as the start-up
// loads them), a per-test settings store, a record of the sounds played, a
// seeded random generator, and a running scene in which a board enters with
// a level written in the level source form (tools/levelc/FORMAT.md).

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "2d/Scene.h"
#include "2d/SpriteFrameCache.h"
#include "BigFile.h"
#include "BoardShot.h"
#include "CtlAudioMgr.h"
#include "CtlGamePool.h"
#include "CtlLevelData.h"
#include "CtlLifeCD.h"
#include "CtlPlayerSkill.h"
#include "CtlTileMap.h"
#include "GLTestEnv.h"
#include "LevelSource.h"
#include "LogCapture.h"
#include "OrvUtil.h"
#include "PlayerData.h"
#include "RIdezLayer.h"
#include "SNVReader.h"
#include "audio/AudioEngine.h"
#include "audio/SimpleAudioEngine.h"
#include "base/Clock.h"
#include "base/Director.h"
#include "base/FenmoConfig.h"
#include "base/UserDefault.h"
#include "game.h"
#include "platform/FileUtils.h"
#include "platform/GLView.h"

namespace board_test {

// Ten rows of nine cells.
using Grid = std::vector<std::string>;

inline Grid filled(const std::string& cell)
{
    std::string row;
    for (int x = 0; x < 9; ++x)
        row += (x ? " " : "") + cell;
    return Grid(10, row);
}

class BoardTest : public ::testing::Test, protected fenmo2d::test::LogCapture
{
  protected:
    // Frame size of the view: half the board images' design size.
    static constexpr float kFrameWidth = boardshot::kImageWidth / 2.f;
    static constexpr float kFrameHeight = boardshot::kImageHeight / 2.f;
    static constexpr unsigned int kSeed = 20240;

    void SetUp() override
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir = std::string(PLUMORA_TEST_OUT) + "/board/" + info->test_suite_name() + "." + info->name() + "/";
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        fenmo2d::FileUtils::getInstance()->setWritablePath(dir);
        fenmo2d::AudioEngine::setFileNameMapper([this](const std::string& file) {
            played.push_back(file);
            // Looked up now: a downloaded package's sounds are found only while its folder is searched.
            if (fenmo2d::FileUtils::getInstance()->fullPathForFilename(file).empty() &&
                std::find(unfound.begin(), unfound.end(), file) == unfound.end())
                unfound.push_back(file);
            return file;
        });
        ASSERT_TRUE(fenmo2d::test::GLTestEnv::setUp(frameSize(), frames()));
        ASSERT_TRUE(boardshot::prepareGame(packageDir()));
        fenmo2d::Director::getInstance()->getOpenGLView()->setDesignResolutionSize(
            boardshot::kImageWidth, boardshot::kImageHeight, fenmo2d::ResolutionPolicy::EXACT_FIT);
        savedScale = game::_tileMapScale;
        savedDebugCnt = game::_debugCnt;
        savedDropPos = game::_dropPos;
        OrvUtil::seedRandom(kSeed);
        scene = fenmo2d::Scene::create();
        fenmo2d::Director::getInstance()->runWithScene(scene);
        step(0.f);
    }

    void TearDown() override
    {
        EXPECT_EQ(missingSounds(), std::vector<std::string>{}) << "sounds played that the package lacks";
        scene = nullptr;
        board = nullptr;
        fenmo2d::AudioEngine::setFileNameMapper({});
        CtlGamePool::destroyInstance();
        CtlAudioMgr::destroyInstance();
        fenmo2d::SimpleAudioEngine::end();
        fenmo2d::AudioEngine::end();
        // A level start takes a life, which starts the lives clock, and may switch skill scoring on.
        CtlLifeCD::destroyInstance();
        CtlPlayerSkill::destroyInstance();
        PlayerData::destroyInstance();
        fenmo2d::UserDefault::destroyInstance();
        BigFile::resetForTesting();
        fenmo2d::AutoreleasePool::getInstance()->clear();
        // The lit pictures' program belongs to this view's GL context; a later test may get another.
        game::resetGlProgramArray();
        fenmo2d::test::GLTestEnv::tearDown();
        EXPECT_EQ(game::_ctlTileMap, nullptr) << "the board outlived its scene";
        game::_ctlTileMap = nullptr;
        fenmo2d::SpriteFrameCache::destroyInstance();
        scenova::SNVReader::releaseAllSNVFileCache();
        fenmo2d::FileUtils::destroyInstance();
        fenmo2d::Clock::resetToSystem();
        CtlLevelData::getInstance()->freeMemory();
        game::_tileMapScale = savedScale;
        game::_debugCnt = savedDebugCnt;
        game::_dropPos = savedDropPos;
        fenmo2d::FenmoConfig::resetToDefaults();
    }

    // The package the game reads: the loose folder the build assembles unless a fixture reads another.
    virtual std::string packageDir() const { return PLUMORA_PACKAGE_DIR; }

    // The view's frame: kFrameWidth by kFrameHeight unless a fixture needs another shape.
    virtual fenmo2d::Size frameSize() const { return fenmo2d::Size(kFrameWidth, kFrameHeight); }
    // What the frames the director steps do: visited only unless a fixture needs them drawn.
    virtual fenmo2d::test::GLTestEnv::Frames frames() const { return fenmo2d::test::GLTestEnv::Frames::Visited; }

    // Frames of dt seconds until `seconds` have passed (one frame of 0 s when 0).
    static void step(float seconds, float dt = 1.f / 64.f)
    {
        auto* director = fenmo2d::Director::getInstance();
        if (seconds <= 0.f) {
            director->stepFrame(0.f);
            return;
        }
        for (float t = 0.f; t < seconds - 1e-6f; t += dt)
            director->stepFrame(dt);
    }

    // Puts a level in the holder: the two grids in the source form and any further source lines.
    void setLevel(const Grid& tiles, const Grid& pieces, const std::string& more = "")
    {
        setLevelText("level 1\nmoves 20\nstars 1000 2000 3000\n" + gridsText(tiles, pieces) + more);
    }

    // The two grids in the source form.
    static std::string gridsText(const Grid& tiles, const Grid& pieces)
    {
        std::string text = "tiles\n";
        for (const std::string& row : tiles)
            text += "  " + row + "\n";
        text += "pieces\n";
        for (const std::string& row : pieces)
            text += "  " + row + "\n";
        return text;
    }

    // Puts a whole level written in the source form in the holder.
    static void setLevelText(const std::string& text)
    {
        s_level_data level;
        std::string error;
        ASSERT_TRUE(levelc::parseLevel(text, level, error)) << error << "\n" << text;
        CtlLevelData::getInstance()->setLevel(level);
    }

    // A board read from its scene file entering the running scene with the level in the holder.
    CtlTileMap* enterBoard()
    {
        board = CtlTileMap::Layer();
        EXPECT_NE(board, nullptr);
        if (!board) return nullptr;
        scene->addChild(board);
        step(0.f);
        return board;
    }

    // The board before (if any) leaves; a new one enters with the level of these grids.
    CtlTileMap* enterLevel(const Grid& tiles, const Grid& pieces)
    {
        if (board) {
            board->removeFromParent();
            board = nullptr;
        }
        setLevel(tiles, pieces);
        return enterBoard();
    }

    static fenmo2d::Vec2 cell(int x, int y)
    {
        return fenmo2d::Vec2(static_cast<float>(x), static_cast<float>(y));
    }

    // The sounds played so far that could not be found when they were played, each once.
    std::vector<std::string> missingSounds() const { return unfound; }

    int timesPlayed(const std::string& file) const
    {
        int n = 0;
        for (const std::string& f : played)
            n += f == file;
        return n;
    }

    fenmo2d::Scene* scene = nullptr;
    CtlTileMap* board = nullptr;
    std::vector<std::string> played;
    std::vector<std::string> unfound;
    std::string dir;

  private:
    float savedScale = 1.f;
    int savedDebugCnt = 0;
    fenmo2d::Vec2 savedDropPos;
};

} // namespace board_test
