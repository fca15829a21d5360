/*
 * Gives score tests a headless director, a private resource folder and a small node tree that
 * stands in for the in-game layer. SetUp builds these in that order and then starts a level, so a
 * test can add points at once and move time on with step(). The controller finds the label and bar
 * through the fake layer, and its star events come back through a listener into two parallel
 * lists. TearDown ends the controller first and destroys the shared singletons last, so that
 * nothing carries over to the next test.
 */
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "2d/Label.h"
#include "2d/Node.h"
#include "2d/Sprite.h"
#include "CtlGamePool.h"
#include "CtlGameScore.h"
#include "LogCapture.h"
#include "base/Director.h"
#include "base/EventCustom.h"
#include "base/EventDispatcher.h"
#include "base/EventListenerCustom.h"
#include "base/Ref.h"
#include "base/Scheduler.h"
#include "level_hooks_fixture.h"
#include "platform/FileUtils.h"
#include "platform/GLView.h"

// A level with the targets 1000, 2000 and 3000 and an in-game layer of the
// test's own: a running score layer, a score label and a bar picture inside a
// holder. The pool's score font is the label fixture font. Star events are
// noted with their number.
class ScoreFixture : public ::testing::Test, protected fenmo2d::test::LogCapture
{
  protected:
    void SetUp() override
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The folder is named after the suite and the test, so tests don't share files; emptying
        // it first matters because copy_file fails on an existing target.
        dir = std::string(PLUMORA_TEST_OUT) + "/score/" + info->test_suite_name() + "." + info->name() + "/";
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        const std::string labels = std::string(PLUMORA_TEST_DATA) + "/labels/";
        std::filesystem::copy_file(labels + "mono16.fnt", dir + CtlGamePool::kScoreFont);
        std::filesystem::copy_file(labels + "mono16.png", dir + "mono16.png");
        fenmo2d::FileUtils::getInstance()->addSearchPath(dir, true);
        fenmo2d::Director::getInstance()->setOpenGLView(
            fenmo2d::GLView::createHeadless("score", fenmo2d::Size(640, 1136)));

        hud = fenmo2d::Node::create();
        // create() hands back an autoreleased node, so the fixture takes its own reference and
        // gives it up in TearDown. The children live as long as this holder does.
        hud->retain();
        layer.score = fenmo2d::Node::create();
        layer.label = fenmo2d::Label::create();
        layer.bar = fenmo2d::Sprite::create();
        hud->addChild(layer.score);
        hud->addChild(layer.label);
        hud->addChild(layer.bar);
        // No scene runs this tree, so it is entered by hand, with the matching onExit() in
        // TearDown.
        hud->onEnter();

        listener = fenmo2d::Director::getInstance()->getEventDispatcher()->addCustomEventListener(
            CtlGameScore::kEventStarReach, [this](fenmo2d::EventCustom* e) {
                stars.push_back(static_cast<int>(reinterpret_cast<intptr_t>(e->getUserData())));
                starShown.push_back(CtlGameScore::getInstance()->getShownScore());
            });
        startLevel({1000, 2000, 3000});
    }

    void TearDown() override
    {
        CtlGameScore::getInstance()->exit();
        fenmo2d::Director::getInstance()->getEventDispatcher()->removeEventListener(listener);
        hud->onExit();
        hud->release();
        CtlGamePool::destroyInstance();
        fenmo2d::AutoreleasePool::getInstance()->clear();
        fenmo2d::Director::destroyInstance();
        fenmo2d::FileUtils::destroyInstance();
    }

    CtlGameScore* startLevel(std::vector<float> targets)
    {
        LevelScope::loadLevel(30, false, std::move(targets));
        CtlGameScore* score = CtlGameScore::getInstance();
        score->init();
        // Cleared after init() so that the lists hold only what the new level sends.
        stars.clear();
        starShown.clear();
        return score;
    }

    // Runs frames of dt seconds: timers and actions.
    static void step(float dt, int frames = 1)
    {
        // The time given is per frame, not in total: step(0.01f, 50) makes 50 updates covering 0.5
        // s.
        for (int i = 0; i < frames; ++i)
            fenmo2d::Director::getInstance()->getScheduler()->update(dt);
    }

    std::string dir;
    FakeLevelLayer layer;
    // Declared after the layer it points to, so it is destroyed before it.
    LevelScope scope{&layer};
    fenmo2d::Node* hud = nullptr;
    fenmo2d::EventListenerCustom* listener = nullptr;
    std::vector<int> stars;     // star numbers in the order sent
    std::vector<int> starShown; // the shown score at each
};
