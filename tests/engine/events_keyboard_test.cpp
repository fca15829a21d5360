// Keyboard events on layers: the Back key, propagation, and enabling.
#include <gtest/gtest.h>

#include <string>

#include "2d/Layer.h"
#include "2d/Scene.h"
#include "base/Director.h"
#include "base/EventDispatcher.h"
#include "base/EventKeyboard.h"
#include "base/Log.h"
#include "platform/GLView.h"

using namespace fenmo2d;

namespace {

using KeyCode = EventKeyboard::KeyCode;

// A layer that answers the Back key and stops it there, like a popup.
class BackKeyLayer : public Layer
{
  public:
    static BackKeyLayer* create(const std::string& name, std::string* log)
    {
        auto* layer = new BackKeyLayer();
        layer->init();
        layer->autorelease();
        layer->setName(name);
        layer->_log = log;
        return layer;
    }
    void onKeyPressed(KeyCode key, Event*) override
    {
        *_log += getName() + ":down" + std::to_string(int(key)) + " ";
    }
    void onKeyReleased(KeyCode key, Event* event) override
    {
        *_log += getName() + ":up" + std::to_string(int(key)) + " ";
        EXPECT_EQ(event->getCurrentTarget(), this);
        if (key == KeyCode::KEY_BACK) event->stopPropagation();
    }

  private:
    std::string* _log = nullptr;
};

class KeyboardTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        setLogQuiet(true);
        _director = Director::getInstance();
        _scene = Scene::create();
        _director->runWithScene(_scene);
        if (!_scene->isRunning()) _director->stepFrame(1.f / 60.f);
        ASSERT_TRUE(_scene->isRunning());
    }
    void TearDown() override
    {
        Director::destroyInstance();
        AutoreleasePool::getInstance()->clear();
        setLogQuiet(false);
    }
    void key(KeyCode code, bool pressed)
    {
        EventKeyboard event(code, pressed);
        _director->getEventDispatcher()->dispatchEvent(&event);
    }

    Director* _director = nullptr;
    Scene* _scene = nullptr;
    std::string _log;
};

TEST_F(KeyboardTest, BackKeyStopsAtTheTopLayer)
{
    BackKeyLayer* popup = BackKeyLayer::create("popup", &_log);
    BackKeyLayer* screen = BackKeyLayer::create("screen", &_log);
    _scene->addChild(screen, 0);
    _scene->addChild(popup, 1);
    popup->setKeyboardEnabled(true);
    screen->setKeyboardEnabled(true);

    struct Case
    {
        KeyCode key;
        bool pressed;
        std::string expected;
    };
    const std::string menu = std::to_string(int(KeyCode::KEY_MENU));
    const Case cases[] = {
        // The raw value 6 is the Back key handlers compare against.
        {static_cast<KeyCode>(6), false, "popup:up6 "},
        {KeyCode::KEY_BACK, true, "popup:down6 screen:down6 "},
        {KeyCode::KEY_MENU, false, "popup:up" + menu + " screen:up" + menu + " "},
    };
    for (const Case& c : cases) {
        _log.clear();
        key(c.key, c.pressed);
        EXPECT_EQ(_log, c.expected);
    }

    // With the popup gone the screen gets the Back key.
    popup->removeFromParent();
    _log.clear();
    key(KeyCode::KEY_BACK, false);
    EXPECT_EQ(_log, "screen:up6 ");
}

TEST_F(KeyboardTest, KeyboardCanBeSwitchedOffAndNeedsARunningLayer)
{
    BackKeyLayer* layer = BackKeyLayer::create("l", &_log);
    EXPECT_FALSE(layer->isKeyboardEnabled());
    layer->setKeyboardEnabled(true);
    EXPECT_TRUE(layer->isKeyboardEnabled());
    key(KeyCode::KEY_BACK, false);
    EXPECT_EQ(_log, "") << "not in the running scene";

    _scene->addChild(layer);
    key(KeyCode::KEY_BACK, false);
    EXPECT_EQ(_log, "l:up6 ");

    // Enabling twice must not install a second listener.
    layer->setKeyboardEnabled(true);
    _log.clear();
    key(KeyCode::KEY_A, false);
    EXPECT_EQ(_log, "l:up" + std::to_string(int(KeyCode::KEY_A)) + " ");

    layer->setKeyboardEnabled(false);
    EXPECT_FALSE(layer->isKeyboardEnabled());
    _log.clear();
    key(KeyCode::KEY_BACK, false);
    EXPECT_EQ(_log, "");

    // A keyboard-enabled layer that is freed takes its listener along.
    layer->setKeyboardEnabled(true);
    AutoreleasePool::getInstance()->clear();
    layer->removeFromParent();
    key(KeyCode::KEY_BACK, false);
    EXPECT_EQ(_log, "");
}

TEST_F(KeyboardTest, LayerFillsTheVisibleArea)
{
    GLView* view = GLView::createHeadless("test", Size(960, 640));
    view->setDesignResolutionSize(480, 320, ResolutionPolicy::SHOW_ALL);
    _director->setOpenGLView(view);
    Layer* layer = Layer::create();
    ASSERT_NE(layer, nullptr);
    const Size visible = _director->getVisibleSize();
    EXPECT_EQ(layer->getContentSize().width, visible.width);
    EXPECT_EQ(layer->getContentSize().height, visible.height);
    EXPECT_EQ(visible.width, 480.f);
    EXPECT_TRUE(layer->isIgnoreAnchorPointForPosition());
    EXPECT_FALSE(layer->isTouchEnabled());
    layer->setTouchEnabled(true);
    layer->setAccelerometerEnabled(true);
    EXPECT_TRUE(layer->isTouchEnabled());
    EXPECT_TRUE(layer->isAccelerometerEnabled());
}

} // namespace
