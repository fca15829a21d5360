// The Back key on toolkit layers: only code 6 reaches onKeyBack, the event
// stops at the first layer that hears it, and a popup closes once.
#include "toolkit_support.h"

#include <new>
#include <vector>

#include "base/EventDispatcher.h"
#include "base/EventKeyboard.h"
#include "base/EventListenerKeyboard.h"

using namespace toolkit_test;
using KeyCode = fenmo2d::EventKeyboard::KeyCode;

namespace {

// A popup as the game writes them: it closes on Back while no Back press was seen.
class BackPopup : public RIdezLayer
{
  public:
    static BackPopup* create()
    {
        auto* popup = new (std::nothrow) BackPopup();
        if (popup && popup->init()) {
            popup->autorelease();
            return popup;
        }
        delete popup;
        return nullptr;
    }
    void onKeyBack() override
    {
        ++backCalls;
        if (!isBackKeyPressed()) ++closes;
    }
    int backCalls = 0;
    int closes = 0;
};

class ToolkitBackKey : public ToolkitTest
{
  protected:
    void SetUp() override
    {
        ToolkitTest::SetUp();
        // Heard after every layer (fixed priority above 0).
        auto* listener = fenmo2d::EventListenerKeyboard::create();
        listener->onKeyReleased = [this](KeyCode, fenmo2d::Event*) { ++behindReleases; };
        fenmo2d::Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(listener,
                                                                                                  1);
    }

    static void press(KeyCode key)
    {
        auto* dispatcher = fenmo2d::Director::getInstance()->getEventDispatcher();
        fenmo2d::EventKeyboard down(key, true);
        dispatcher->dispatchEvent(&down);
        fenmo2d::EventKeyboard up(key, false);
        dispatcher->dispatchEvent(&up);
    }

    int behindReleases = 0;
};

TEST_F(ToolkitBackKey, OnlyTheBackKeyCountsAndStopsThere)
{
    struct Case
    {
        const char* name;
        std::vector<KeyCode> keys;
        int backCalls;
        int closes;
        bool marked;
        int behind; // releases that got past the layer
    };
    const Case cases[] = {
        {"back", {KeyCode::KEY_BACK}, 1, 1, true, 0},
        {"back twice closes once", {KeyCode::KEY_BACK, KeyCode::KEY_BACK}, 2, 1, true, 0},
        {"other keys pass", {KeyCode::KEY_A, KeyCode::KEY_MENU, KeyCode::KEY_BACKSPACE}, 0, 0, false, 3},
        {"menu then back", {KeyCode::KEY_MENU, KeyCode::KEY_BACK}, 1, 1, true, 1},
    };
    for (const Case& c : cases) {
        behindReleases = 0;
        BackPopup* popup = BackPopup::create();
        scene->addChild(popup);
        popup->setKeyboardEnabled(true);
        for (KeyCode key : c.keys)
            press(key);
        EXPECT_EQ(popup->backCalls, c.backCalls) << c.name;
        EXPECT_EQ(popup->closes, c.closes) << c.name;
        EXPECT_EQ(popup->isBackKeyPressed(), c.marked) << c.name;
        EXPECT_EQ(behindReleases, c.behind) << c.name;
        popup->removeFromParent();
    }
}

TEST_F(ToolkitBackKey, TopLayerTakesTheKeyFromTheOneBelow)
{
    BackPopup* below = BackPopup::create();
    BackPopup* top = BackPopup::create();
    scene->addChild(below);
    scene->addChild(top);
    below->setKeyboardEnabled(true);
    top->setKeyboardEnabled(true);

    press(KeyCode::KEY_BACK);
    EXPECT_EQ(top->closes, 1);
    EXPECT_EQ(below->backCalls, 0);

    top->removeFromParent(); // the popup closed: the next Back goes to the layer below
    press(KeyCode::KEY_BACK);
    EXPECT_EQ(below->closes, 1);
    EXPECT_EQ(behindReleases, 0);
}

TEST_F(ToolkitBackKey, KeyboardStaysOffUntilTheLayerAsks)
{
    BackPopup* popup = BackPopup::create();
    scene->addChild(popup);
    press(KeyCode::KEY_BACK);
    EXPECT_EQ(popup->backCalls, 0);
    EXPECT_EQ(behindReleases, 1);
}

} // namespace
