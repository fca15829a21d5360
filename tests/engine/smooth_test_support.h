#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <set>

#include "2d/Scene.h"
#include "base/Clock.h"
#include "base/Director.h"
#include "base/Log.h"
#include "base/Ref.h"
#include "extension/ScrollViewSmooth.h"
#include "platform/Device.h"
#include "platform/GLView.h"

namespace smooth_test {

using namespace fenmo2d;
using fenmo2d::extension::ScrollViewDelegateSmooth;
using fenmo2d::extension::ScrollViewSmooth;

constexpr float FRAME_DT = 1.f / 60.f;

// A running scene on a headless view, the engine clock under the test's
// control, and fingers put down in design coordinates.
class SmoothFixture : public ::testing::Test
{
  public:
    void SetUp() override
    {
        Clock::setMonotonicClock([this] { return _nowMs; });
        Device::setDPI(Device::kDefaultDpi);
        useView(Size(480, 800), Size(480, 800));
    }

    void TearDown() override
    {
        // The view's finger table is process-wide: lift whatever is still down.
        for (intptr_t id : std::set<intptr_t>(_down))
            cancel(id);
        Director::destroyInstance();
        AutoreleasePool::getInstance()->clear();
        Clock::resetToSystem();
        Device::setDPI(Device::kDefaultDpi);
    }

    // A fresh director with a view whose frame is `frame` pixels showing `design` points.
    void useView(const Size& frame, const Size& design)
    {
        for (intptr_t id : std::set<intptr_t>(_down))
            cancel(id);
        Director::destroyInstance();
        _director = Director::getInstance();
        _view = GLView::createHeadless("smooth-test", frame);
        ASSERT_NE(_view, nullptr);
        _view->setDesignResolutionSize(design.width, design.height, ResolutionPolicy::EXACT_FIT);
        _director->setOpenGLView(_view);
        _scene = Scene::create();
        _director->runWithScene(_scene);
        _director->stepFrame(0.f);
        ASSERT_TRUE(_scene->isRunning());
    }

    void down(intptr_t id, float x, float y) { input(&GLView::handleTouchesBegin, id, x, y, true); }
    void move(intptr_t id, float x, float y) { input(&GLView::handleTouchesMove, id, x, y, true); }
    void up(intptr_t id, float x, float y) { input(&GLView::handleTouchesEnd, id, x, y, false); }
    void cancel(intptr_t id) { input(&GLView::handleTouchesCancel, id, _last[id].x, _last[id].y, false); }

    void advanceMs(int64_t ms) { _nowMs += ms; }
    // Frames of 1/60 s.
    void frames(int count)
    {
        for (int i = 0; i < count; ++i)
            _director->stepFrame(FRAME_DT);
    }
    // Frames until the view stops auto-scrolling (at most `limit`); returns how many ran.
    int runAutoScroll(ScrollViewSmooth* view, int limit = 2000)
    {
        int n = 0;
        while (view->isAutoScrolling() && n < limit) {
            _director->stepFrame(FRAME_DT);
            ++n;
        }
        return n;
    }

    Director* _director = nullptr;
    GLView* _view = nullptr;
    Scene* _scene = nullptr;
    int64_t _nowMs = 1000000;

  private:
    void input(void (GLView::*entry)(int, const intptr_t[], const float[], const float[]), intptr_t id,
               float x, float y, bool stillDown)
    {
        const Size design = _view->getDesignResolutionSize();
        const float fx = x * _view->getScaleX();
        const float fy = (design.height - y) * _view->getScaleY();
        _last[id] = Vec2(x, y);
        if (stillDown)
            _down.insert(id);
        else
            _down.erase(id);
        (_view->*entry)(1, &id, &fx, &fy);
    }

    std::set<intptr_t> _down;
    std::map<intptr_t, Vec2> _last;
};

// Keeps expected error lines off stderr while alive.
struct QuietLog
{
    QuietLog() { setLogQuiet(true); }
    ~QuietLog() { setLogQuiet(false); }
    QuietLog(const QuietLog&) = delete;
    QuietLog& operator=(const QuietLog&) = delete;
};

// Counts the scroll view's reports.
struct RecordingScrollDelegate : ScrollViewDelegateSmooth
{
    void scrollViewDidScroll(ScrollViewSmooth*) override { ++scrolls; }
    void scrollViewDidZoom(ScrollViewSmooth*) override { ++zooms; }
    int scrolls = 0;
    int zooms = 0;
};

} // namespace smooth_test
