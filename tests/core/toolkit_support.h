#pragma once

// A headless game process for the toolkit tests: a GL view of a chosen frame
// size with the start-up design resolution, a running scene, search paths on
// the compiled scene fixtures, a per-test settings store, and a record of the
// sound files the audio engine was asked to play.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "2d/Scene.h"
#include "CtlAudioMgr.h"
#include "LogCapture.h"
#include "PlayerData.h"
#include "RIdezLayer.h"
#include "SNVReader.h"
#include "audio/AudioEngine.h"
#include "base/Director.h"
#include "base/Log.h"
#include "base/Ref.h"
#include "base/UserDefault.h"
#include "platform/FileUtils.h"
#include "platform/GLView.h"

namespace toolkit_test {

class ToolkitTest : public ::testing::Test, protected fenmo2d::test::LogCapture
{
  protected:
    void SetUp() override
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        const std::string dir =
            std::string(PLUMORA_TEST_OUT) + "/toolkit/" + info->test_suite_name() + "." + info->name() + "/";
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        fenmo2d::FileUtils::getInstance()->setWritablePath(dir);
        fenmo2d::FileUtils::getInstance()->addSearchPath(PLUMORA_TEST_SCENES, true);
        fenmo2d::AudioEngine::setFileNameMapper([this](const std::string& file) {
            played.push_back(file);
            return file;
        });
        setScreen(fenmo2d::Size(640.f, 1136.f));
        scene = fenmo2d::Scene::create();
        fenmo2d::Director::getInstance()->runWithScene(scene);
        step(0.f);
    }

    void TearDown() override
    {
        fenmo2d::AudioEngine::setFileNameMapper({});
        fenmo2d::AudioEngine::end();
        CtlAudioMgr::destroyInstance();
        PlayerData::destroyInstance();
        fenmo2d::UserDefault::destroyInstance();
        scenova::SNVReader::releaseAllSNVFileCache();
        fenmo2d::Director::destroyInstance();
        fenmo2d::FileUtils::destroyInstance();
    }

    // A device screen of that frame size, with the start-up's design resolution:
    // 640 wide with a fixed width on screens taller than 1.775, else 640 x 1136 with a fixed height.
    static void setScreen(const fenmo2d::Size& frame)
    {
        fenmo2d::GLView* view = fenmo2d::GLView::createHeadless("toolkit", frame);
        fenmo2d::Director::getInstance()->setOpenGLView(view);
        const float shape = frame.height / frame.width;
        if (shape > 1.775f)
            view->setDesignResolutionSize(640.f, 640.f * shape, fenmo2d::ResolutionPolicy::FIXED_WIDTH);
        else
            view->setDesignResolutionSize(640.f, 1136.f, fenmo2d::ResolutionPolicy::FIXED_HEIGHT);
    }

    // Runs frames of `dt` seconds until `seconds` have passed (one frame when 0).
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

    // Reads a toolkit file and puts its root on the running scene.
    template <typename T = RIdezLayer> T* load(const std::string& file)
    {
        fenmo2d::Node* root = RIdezLayer::Layer(file);
        auto* layer = dynamic_cast<T*>(root);
        if (layer) scene->addChild(layer);
        return layer;
    }

    bool logged(const std::string& part) const
    {
        for (const auto& l : lines)
            if (l.find(part) != std::string::npos) return true;
        return false;
    }

    fenmo2d::Scene* scene = nullptr;
    std::vector<std::string> played;
};

} // namespace toolkit_test
