// The map in a real window on a private X display (tests/support/window_gtest.sh
// runs these with PLUMORA_WINDOW_TEST=1; elsewhere they are skipped): the map
// shows at level 1, a mouse drag scrolls it, a click on level 1 opens its
// popup and a click on its play button enters the level for one life. The
// mouse goes through the window's own event queue.
#include "DavGameLayer.h"
#include "LyPopupLevel.h"
#include "map_window_fixture.h"

namespace {

using fenmo2d::Vec2;
using map_window_test::MapWindow;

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
