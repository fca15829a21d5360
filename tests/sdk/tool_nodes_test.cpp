/*
 * Runs a real scene through the Director to check that a node passed to swallowTouches() keeps
 * taps from the listener of a node behind it, and stops doing so once it leaves the scene. The z
 * orders 0 and 1 put the shield in front.
 */
#include <gtest/gtest.h>

#include "2d/Node.h"
#include "2d/Scene.h"
#include "TamblinClass/Tool/TamblinTool.h"
#include "base/Director.h"
#include "base/EventDispatcher.h"
#include "base/EventListenerTouch.h"
#include "base/EventTouch.h"
#include "base/Touch.h"

using namespace fenmo2d;

namespace {

TEST(ToolNodes, SwallowTouchesShieldsWhatIsBelowWhileInTheScene)
{
    Director* director = Director::getInstance();
    Scene* scene = Scene::create();
    director->runWithScene(scene);
    // The Director may leave a new scene waiting for its next frame, so one frame is stepped if
    // needed.
    if (!scene->isRunning()) director->stepFrame(1.f / 60.f);
    ASSERT_TRUE(scene->isRunning());

    Node* below = Node::create();
    scene->addChild(below, 0);
    int belowTouches = 0;
    auto* listener = EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [&](Touch*, Event*) {
        ++belowTouches;
        return true;
    };
    director->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, below);

    Node* shield = Node::create();
    scene->addChild(shield, 1);
    TamblinTool::getInstance()->swallowTouches(shield);

    Touch* touch = new Touch();
    touch->setTouchInfo(0, 10.f, 10.f);
    auto tap = [&] {
        // Both codes go out so that a touch claimed at BEGAN is ended before the same Touch object
        // serves the second tap.
        for (auto code : {EventTouch::EventCode::BEGAN, EventTouch::EventCode::ENDED}) {
            EventTouch event;
            event.setEventCode(code);
            event.setTouches({touch});
            director->getEventDispatcher()->dispatchEvent(&event);
        }
    };
    tap();
    EXPECT_EQ(belowTouches, 0);
    shield->removeFromParent();
    tap();
    EXPECT_EQ(belowTouches, 1);
    touch->release();
    Director::destroyInstance();
    AutoreleasePool::getInstance()->clear();
}

} // namespace
