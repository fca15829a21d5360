// The control's swallow switch decides whether a lower node gets the touch the control claimed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "2d/Node.h"
#include "2d/Scene.h"
#include "base/Director.h"
#include "base/EventDispatcher.h"
#include "base/EventListenerTouch.h"
#include "base/EventTouch.h"
#include "base/Log.h"
#include "base/Touch.h"
#include "extension/Control.h"

using namespace fenmo2d;
using fenmo2d::extension::Control;

namespace {

// A control that claims every touch.
class ClaimingControl : public Control
{
  public:
    // Two-step creation: on success the control goes to the autorelease pool and the caller does
    // not own it; if init fails it is deleted and null is returned.
    static ClaimingControl* create()
    {
        auto* c = new ClaimingControl();
        if (c->init()) {
            c->autorelease();
            return c;
        }
        delete c;
        return nullptr;
    }
    bool onTouchBegan(Touch*, Event*) override
    {
        // Counts the touches that reach the control. Returning true claims the touch, and
        // swallowing matters only for a claimed touch.
        ++began;
        return true;
    }
    int began = 0;
};

} // namespace

TEST(SwitchboardControlTest, SwallowSwitchLetsALowerNodeGetTheTouch)
{
    setLogQuiet(true);
    struct Case
    {
        bool callSwitch;
        bool swallow;
        bool lowerGetsTouch;
    };
    // The first row never calls the setter and expects the same as "swallow on", which pins down
    // the default.
    const Case cases[] = {{false, false, false}, {true, true, false}, {true, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << (c.callSwitch ? (c.swallow ? "swallow on" : "swallow off") : "default"));
        Director* director = Director::getInstance();
        Scene* scene = Scene::create();
        director->runWithScene(scene);
        // runWithScene may leave the scene waiting for the next frame. One step makes it the
        // running scene, as the assertion below requires.
        if (!scene->isRunning()) director->stepFrame(1.f / 60.f);
        ASSERT_TRUE(scene->isRunning());

        Node* lower = Node::create();
        scene->addChild(lower, 0);
        int lowerBegan = 0;
        auto* listener = EventListenerTouchOneByOne::create();
        // The lambda refers to a counter local to this pass, so the listener must get no touches
        // after the pass ends.
        listener->onTouchBegan = [&](Touch*, Event*) {
            ++lowerBegan;
            return true;
        };
        director->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, lower);

        ClaimingControl* control = ClaimingControl::create();
        ASSERT_NE(control, nullptr);
        // The control has the higher z order, 1 against 0, so with scene-graph priority it is
        // offered the touch before the lower node.
        scene->addChild(control, 1);
        if (c.callSwitch) control->setControlSwallowTouches(c.swallow);

        Touch* touch = new Touch();
        touch->setTouchInfo(0, 5.f, 5.f);
        EventTouch event;
        event.setEventCode(EventTouch::EventCode::BEGAN);
        event.setTouches({touch});
        director->getEventDispatcher()->dispatchEvent(&event);
        // The control must have been offered the touch exactly once. Otherwise a count of 0 on the
        // lower node would say nothing about swallowing.
        EXPECT_EQ(control->began, 1);
        EXPECT_EQ(lowerBegan, c.lowerGetsTouch ? 1 : 0);

        // Gives up the reference from new. The director is then destroyed and the pool emptied, so
        // the next pass starts with a new director, scene and dispatcher.
        touch->release();
        Director::destroyInstance();
        AutoreleasePool::getInstance()->clear();
    }
    setLogQuiet(false);
}
