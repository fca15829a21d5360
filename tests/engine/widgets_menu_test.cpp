// Menus and menu items driven by touches through the view.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "2d/Menu.h"
#include "2d/MenuItem.h"
#include "2d/Sprite.h"
#include "2d/SpriteFrame.h"
#include "base/EventDispatcher.h"
#include "base/EventListenerTouch.h"
#include "renderer/TextureCache.h"
#include "widgets_test_support.h"

using namespace fenmo2d;
using widgets_test::LogCapture;
using widgets_test::WidgetFixture;

namespace {

// Builds an image without a picture file. The texture rect gives the sprite its size, and the item
// later reports that size as its own.
Sprite* box(float w, float h)
{
    Sprite* s = Sprite::create();
    s->setTextureRect(Rect(0.f, 0.f, w, h));
    return s;
}

// One 40 x 20 item centred at (80, 80) in a menu whose origin is the scene's.
class MenuTest : public WidgetFixture
{
  protected:
    void SetUp() override
    {
        // The base SetUp has to run first because it creates the scene that the menu is added to
        // below.
        WidgetFixture::SetUp();
        normal = box(40.f, 20.f);
        selected = box(40.f, 20.f);
        disabled = box(40.f, 20.f);
        item = MenuItemSprite::create(normal, selected, disabled, [this](Ref* sender) {
            // The lambda captures this and reads item when it runs, so it sees the pointer
            // assigned after create returns.
            EXPECT_EQ(sender, item);
            ++activations;
        });
        item->setPosition(Vec2(80.f, 80.f));
        Vector<MenuItem*> items;
        items.pushBack(item);
        menu = Menu::createWithArray(items);
        // Item positions are relative to the menu, so with the menu at the origin they are also
        // scene points. The item then covers x 60..100 and y 70..90.
        menu->setPosition(Vec2(0.f, 0.f));
        scene->addChild(menu);
    }

    Node *normal = nullptr, *selected = nullptr, *disabled = nullptr;
    MenuItemSprite* item = nullptr;
    Menu* menu = nullptr;
    int activations = 0;
};

TEST_F(MenuTest, ActivatesOnlyWhenTheTouchEndsOnAnEnabledItem)
{
    // With the item ending at x = 100, edge lies one point past it, while in is off centre but
    // well inside.
    const Vec2 in(85.f, 75.f), out(20.f, 20.f), edge(101.f, 80.f);
    struct Case
    {
        const char* name;
        bool itemEnabled;
        bool menuEnabled;
        std::vector<Vec2> path; // began, moves..., ended
        int activations;
    };
    const Case cases[] = {
        {"tap inside", true, true, {in, in}, 1},
        {"slide out and release", true, true, {in, out, out}, 0},
        {"slide out and back", true, true, {in, out, in, in}, 1},
        {"just past the right edge", true, true, {edge, edge}, 0},
        {"begins outside, ends inside", true, true, {out, in, in}, 0},
        {"disabled item", false, true, {in, in}, 0},
        {"disabled menu", true, false, {in, in}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        item->setEnabled(c.itemEnabled);
        menu->setEnabled(c.menuEnabled);
        // The cases share one item and one menu, so the count starts again for each of them.
        activations = 0;
        down(c.path.front());
        // The first and last points belong to down and up, so a path of two points sends no move
        // at all.
        for (size_t i = 1; i + 1 < c.path.size(); ++i)
            move(c.path[i]);
        up(c.path.back());
        EXPECT_EQ(activations, c.activations);
        // The menu must be back at rest with nothing selected even when it did not take the touch.
        // Otherwise one case would leak into the next.
        EXPECT_EQ(menu->getState(), Menu::State::WAITING);
        EXPECT_FALSE(item->isSelected());
    }
}

TEST_F(MenuTest, ShowsTheImageOfTheItemsState)
{
    // Joins the names of the visible images, so an expected "normal " also proves that the other
    // two are hidden.
    auto shown = [&] {
        std::string s;
        if (normal->isVisible()) s += "normal ";
        if (selected->isVisible()) s += "selected ";
        if (disabled && disabled->isVisible()) s += "disabled ";
        return s;
    };
    EXPECT_EQ(item->getContentSize(), Size(40.f, 20.f));
    EXPECT_EQ(shown(), "normal ");
    down(Vec2(80.f, 80.f));
    EXPECT_TRUE(item->isSelected());
    EXPECT_EQ(shown(), "selected ");
    // Sliding off the item restores the normal image at once, before the finger is lifted.
    move(Vec2(10.f, 10.f));
    EXPECT_EQ(shown(), "normal ");
    up(Vec2(10.f, 10.f));
    item->setEnabled(false);
    EXPECT_EQ(shown(), "disabled ");

    // Without a disabled image the normal one stands in.
    item->setDisabledImage(nullptr);
    EXPECT_EQ(item->getDisabledImage(), nullptr);
    // shown() reads through this pointer unless it is null, so it is cleared once the item has
    // given the sprite up.
    disabled = nullptr;
    EXPECT_EQ(shown(), "normal ");
}

TEST_F(MenuTest, SwallowsTouchesOnItemsAndPassesTheRestOn)
{
    Node* below = Node::create();
    // The lower z order puts this node behind the menu, so its listener counts just the touches
    // that the menu lets through.
    scene->addChild(below, -1);
    int belowBegan = 0;
    auto* listener = EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [&](Touch*, Event*) {
        ++belowBegan;
        return true;
    };
    director->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, below);

    tap(Vec2(80.f, 80.f));
    EXPECT_EQ(belowBegan, 0);
    EXPECT_EQ(activations, 1);
    tap(Vec2(20.f, 20.f));
    EXPECT_EQ(belowBegan, 1);
    // A hidden item takes no touch: the same point that activated it before now reaches the node
    // below.
    item->setVisible(false);
    tap(Vec2(80.f, 80.f));
    EXPECT_EQ(belowBegan, 2);
    EXPECT_EQ(activations, 1);
}

TEST_F(MenuTest, ItemRemovedDuringTheTouchIsNotActivated)
{
    // This extra reference keeps the item alive after the menu drops it, so isSelected can still
    // be asked below.
    item->retain();
    down(Vec2(80.f, 80.f));
    menu->removeChild(item);
    up(Vec2(80.f, 80.f));
    EXPECT_EQ(activations, 0);
    EXPECT_FALSE(item->isSelected());
    item->release();
}

TEST_F(MenuTest, CallbackMayRemoveTheMenu)
{
    // This callback replaces the one from SetUp and so does its own counting. It takes the menu
    // out of the scene while the menu is still handling the touch end.
    item->setCallback([this](Ref*) {
        ++activations;
        menu->removeFromParent();
    });
    tap(Vec2(80.f, 80.f));
    EXPECT_EQ(activations, 1);
    // Runs one more frame with the menu gone, after the touch has been fully handled.
    step();
}

using MenuItemImageTest = WidgetFixture;

TEST_F(MenuItemImageTest, ImagesFromFilesAndFrames)
{
    const std::string file = std::string(PLUMORA_TEST_DATA) + "/sprites/quadrants.png";
    MenuItemImage* item = MenuItemImage::create(file, file, [](Ref*) {});
    ASSERT_NE(item, nullptr);
    ASSERT_NE(item->getNormalImage(), nullptr);
    ASSERT_NE(item->getSelectedImage(), nullptr);
    EXPECT_EQ(item->getDisabledImage(), nullptr);
    EXPECT_EQ(item->getContentSize(), item->getNormalImage()->getContentSize());
    EXPECT_GT(item->getContentSize().width, 0.f);

    Texture2D* white = director->getTextureCache()->getWhiteTexture();
    SpriteFrame* frame = SpriteFrame::createWithTexture(white, Rect(0.f, 0.f, 2.f, 2.f));
    // Replacing the normal image also resizes the item, here to the 2 x 2 of the frame.
    item->setNormalSpriteFrame(frame);
    item->setDisabledSpriteFrame(frame);
    EXPECT_EQ(item->getContentSize(), Size(2.f, 2.f));
    ASSERT_NE(item->getDisabledImage(), nullptr);
    // A null frame leaves the present selected image in place instead of removing it.
    item->setSelectedSpriteFrame(nullptr);
    EXPECT_NE(item->getSelectedImage(), nullptr);

    LogCapture log;
    // A picture that cannot be loaded still gives an item, but one with no normal image and zero
    // size, and the log names the file.
    MenuItemImage* missing = MenuItemImage::create("no-such-picture.png", "", [](Ref*) {});
    ASSERT_NE(missing, nullptr);
    EXPECT_EQ(missing->getNormalImage(), nullptr);
    EXPECT_EQ(missing->getContentSize(), Size(0.f, 0.f));
    EXPECT_TRUE(log.contains("no-such-picture.png"));
}

} // namespace
