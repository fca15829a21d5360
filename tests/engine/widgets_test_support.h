#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "2d/Scene.h"
#include "GLTestEnv.h"
#include "LogCapture.h"
#include "base/Director.h"
#include "base/Log.h"
#include "platform/GLViewImpl.h"

namespace widgets_test {

using namespace fenmo2d;

using LogCapture = fenmo2d::test::LogCapture;

// A running scene on the offscreen view (design size = frame size, SIDE x
// SIDE points), with one finger driven through the view's touch entry.
class WidgetFixture : public ::testing::Test
{
  protected:
    static constexpr float SIDE = 160.f;
    static constexpr float FRAME = 1.f / 60.f;

    void SetUp() override
    {
        view = test::GLTestEnv::setUp(Size(SIDE, SIDE));
        ASSERT_NE(view, nullptr);
        director = Director::getInstance();
        scene = Scene::create();
        director->runWithScene(scene);
        director->stepFrame(0.f);
        ASSERT_TRUE(scene->isRunning());
    }
    void TearDown() override
    {
        // The view keeps fingers across directors: never leave one down.
        if (_down) up(_last);
        test::GLTestEnv::tearDown();
    }

    // Touch phases at a design point (origin bottom left).
    void down(const Vec2& p)
    {
        send(0, p);
        _down = true;
    }
    void move(const Vec2& p) { send(1, p); }
    void up(const Vec2& p)
    {
        send(2, p);
        _down = false;
    }
    void cancel(const Vec2& p)
    {
        send(3, p);
        _down = false;
    }
    void tap(const Vec2& p)
    {
        down(p);
        up(p);
    }
    void step(int frames = 1, float dt = FRAME)
    {
        for (int i = 0; i < frames; ++i)
            director->stepFrame(dt);
    }

    GLViewImpl* view = nullptr;
    Director* director = nullptr;
    Scene* scene = nullptr;

  private:
    void send(int phase, const Vec2& p)
    {
        const intptr_t id = 1;
        const float x = p.x, y = SIDE - p.y;
        _last = p;
        switch (phase) {
        case 0:
            view->handleTouchesBegin(1, &id, &x, &y);
            break;
        case 1:
            view->handleTouchesMove(1, &id, &x, &y);
            break;
        case 2:
            view->handleTouchesEnd(1, &id, &x, &y);
            break;
        default:
            view->handleTouchesCancel(1, &id, &x, &y);
            break;
        }
    }

    bool _down = false;
    Vec2 _last;
};

} // namespace widgets_test
