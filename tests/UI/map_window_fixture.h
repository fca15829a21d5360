#pragma once

// The map's screens in a real window on a private X display
// (tests/support/window_gtest.sh runs the MapWindow tests with
// PLUMORA_WINDOW_TEST=1; elsewhere they are skipped). The mouse goes through
// the window's own event queue; frames run as the program's loop runs them.

#include <SDL2/SDL.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "GLTestEnv.h"
#include "GoldenImage.h"
#include "map_fixture.h"
#include "platform/GLViewImpl.h"

namespace map_window_test {

using fenmo2d::Vec2;

class MapWindow : public map_test::MapTest
{
  protected:
    void SetUp() override
    {
        if (!std::getenv("PLUMORA_WINDOW_TEST"))
            GTEST_SKIP() << "runs on a private display (window_gtest.sh)";
        MapTest::SetUp();
    }

    // A window of a small phone's size, the design scaled to 0.56.
    fenmo2d::Size frameSize() const override { return fenmo2d::Size(360.f, 640.f); }

    fenmo2d::GLViewImpl* window() const { return fenmo2d::test::GLTestEnv::view(); }

    // Frames as the program's loop runs them: the window's events, then a frame drawn into it.
    void frames(int n) const
    {
        for (int i = 0; i < n; ++i) {
            window()->pollEvents();
            fenmo2d::Director::getInstance()->stepFrame(1.f / 60.f);
        }
    }

    // A design point in the window's coordinates (y down).
    SDL_Point toWindow(Vec2 p) const
    {
        const fenmo2d::Rect port = window()->getViewPortRect();
        int w = 0, h = 0;
        SDL_GetWindowSize(window()->getWindow(), &w, &h);
        const fenmo2d::Size frame = window()->getFrameSize();
        const float fx = p.x * window()->getScaleX() + port.origin.x;
        const float fy = frame.height - (p.y * window()->getScaleY() + port.origin.y);
        return SDL_Point{static_cast<int>(fx * w / frame.width + 0.5f),
                         static_cast<int>(fy * h / frame.height + 0.5f)};
    }

    void push(Uint32 type, SDL_Point at) const
    {
        SDL_Event event{};
        event.type = type;
        const Uint32 id = SDL_GetWindowID(window()->getWindow());
        if (type == SDL_MOUSEMOTION) {
            event.motion.windowID = id;
            event.motion.x = at.x;
            event.motion.y = at.y;
            event.motion.state = SDL_BUTTON_LMASK;
        } else {
            event.button.windowID = id;
            event.button.button = SDL_BUTTON_LEFT;
            event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
            event.button.clicks = 1;
            event.button.x = at.x;
            event.button.y = at.y;
        }
        ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
    }

    // The mouse pressed at `from`, moved to `to` over `steps` frames, and released there.
    void drag(Vec2 from, Vec2 to, int steps) const
    {
        push(SDL_MOUSEBUTTONDOWN, toWindow(from));
        frames(1);
        for (int i = 1; i <= steps; ++i) {
            push(SDL_MOUSEMOTION,
                 toWindow(from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps))));
            frames(1);
        }
        push(SDL_MOUSEBUTTONUP, toWindow(to));
        frames(1);
    }

    // A click of the left button at a design point: pressed, two frames, released.
    void mouseClick(Vec2 at) const
    {
        push(SDL_MOUSEBUTTONDOWN, toWindow(at));
        frames(2);
        push(SDL_MOUSEBUTTONUP, toWindow(at));
        frames(2);
    }
    // The Escape key pressed and released in the window (the desktop's Back).
    void pressEscape() const
    {
        for (const Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
            SDL_Event event{};
            event.type = type;
            event.key.windowID = SDL_GetWindowID(window()->getWindow());
            event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
            event.key.keysym.sym = SDLK_ESCAPE;
            event.key.keysym.scancode = SDL_SCANCODE_ESCAPE;
            ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
            frames(2);
        }
    }
    // The centre of a node in the design space.
    static Vec2 centreOf(const fenmo2d::Node* node)
    {
        return node->convertToWorldSpace(
            Vec2(node->getContentSize().width / 2.f, node->getContentSize().height / 2.f));
    }
    // Frames until `done` holds (at most `limit`); whether it held.
    template <class Pred> bool framesUntil(Pred done, int limit) const
    {
        for (int frame = 0; frame < limit; ++frame) {
            if (done()) return true;
            frames(1);
        }
        return done();
    }
    // Every frame drawn into the window again (the headless level player turns drawing off).
    static void drawInWindow()
    {
        fenmo2d::Director::getInstance()->setDrawHook(
            [](fenmo2d::Scene* scene) { fenmo2d::test::GLTestEnv::view()->drawScene(scene); });
    }

    fenmo2d::RgbaImage shot(const std::string& name) const
    {
        const std::string path = std::string(PLUMORA_TEST_OUT) + "/map_window/" + name + ".png";
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        window()->captureNextFrame(path);
        frames(1);
        return fenmo2d::test::readPng(path);
    }
};

} // namespace map_window_test
