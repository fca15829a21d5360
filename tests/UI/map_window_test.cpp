// The map in a real window on a private X display (tests/support/window_gtest.sh
// runs these with PLUMORA_WINDOW_TEST=1; elsewhere they are skipped): the map
// shows at level 1, a mouse drag scrolls it, a click on level 1 opens its
// popup and a click on its play button enters the level for one life. The
// mouse goes through the window's own event queue.
#include <SDL2/SDL.h>

#include <cstdlib>
#include <filesystem>

#include "DavGameLayer.h"
#include "GLTestEnv.h"
#include "GoldenImage.h"
#include "LyPopupLevel.h"
#include "map_fixture.h"
#include "platform/GLViewImpl.h"

namespace {

using fenmo2d::Vec2;
using map_test::MapTest;

class MapWindow : public MapTest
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

    fenmo2d::RgbaImage shot(const std::string& name) const
    {
        const std::string path = std::string(PLUMORA_TEST_OUT) + "/map_window/" + name + ".png";
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        window()->captureNextFrame(path);
        frames(1);
        return fenmo2d::test::readPng(path);
    }
};

TEST_F(MapWindow, TheMapShowsScrollsAndOpensLevel1)
{
    ASSERT_FALSE(window()->isOffscreen()) << "no window on this display";
    MapLinks::fakes().levelPopup = nullptr; // the game's own road
    game::_powerSystemEnable = false;        // hearts: the level takes its life when it starts
    setPlayer(1);
    ASSERT_NE(enterMap(1), nullptr);
    frames(30);

    // Level 1's button, the one to play, stands on the screen with its number.
    const Vec2 button = lyMap->getLevelButton(1)->convertToWorldSpace(Vec2(2.f, -10.f));
    const fenmo2d::RgbaImage first = shot("level1");
    ASSERT_FALSE(first.pixels.empty());
    const SDL_Point face = toWindow(button + Vec2(-25.f, -18.f));
    const fenmo2d::Color4B gold = fenmo2d::test::GLTestEnv::pixelAt(first, face.x, face.y);
    EXPECT_GT(gold.r, 200);
    EXPECT_GT(gold.g, 110);
    EXPECT_LT(gold.b, 110);
    EXPECT_TRUE(lyMap->getLevelLabel(1)->isVisible());

    // A drag down the window scrolls the map up to the levels above.
    drag(Vec2(320.f, 900.f), Vec2(320.f, 400.f), 20);
    settle();
    EXPECT_LT(table()->getContentOffset().y, -300.f);
    shot("scrolled");
    // And back down to its bottom end.
    drag(Vec2(320.f, 300.f), Vec2(320.f, 1000.f), 20);
    settle();
    frames(60);
    EXPECT_FLOAT_EQ(table()->getContentOffset().y, 0.f);

    // A click on level 1's number opens its popup, whose play enters the level.
    const Vec2 label = labelCentre(1);
    push(SDL_MOUSEBUTTONDOWN, toWindow(label));
    frames(2);
    push(SDL_MOUSEBUTTONUP, toWindow(label));
    frames(40);
    LyPopupLevel* popup = game::_lyPopupLevel;
    ASSERT_NE(popup, nullptr);
    shot("level_popup");
    fenmo2d::Node* play = popup->getByName("btnPlay");
    ASSERT_NE(play, nullptr);
    const Vec2 at = play->convertToWorldSpace(Vec2(play->getContentSize().width / 2.f,
                                                   play->getContentSize().height / 2.f));
    push(SDL_MOUSEBUTTONDOWN, toWindow(at));
    frames(2);
    push(SDL_MOUSEBUTTONUP, toWindow(at));
    for (int frame = 0; frame < 400 && !game::_lyGame; ++frame)
        frames(1);
    map = nullptr;
    lyMap = nullptr;
    scene = fenmo2d::Director::getInstance()->getRunningScene();
    bool level = false;
    for (fenmo2d::Node* child : scene->getChildren())
        level = level || dynamic_cast<DavGameLayer*>(child) != nullptr;
    EXPECT_TRUE(level);
    EXPECT_EQ(CtlLevelData::getInstance()->getLvId(), 1);
    EXPECT_EQ(PlayerData::getInstance()->getLife(), 4);
    shot("level_scene");
}

} // namespace
