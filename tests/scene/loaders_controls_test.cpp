// Menu item, control button and node button loaders, with their callbacks.
#include <gtest/gtest.h>

#include "2d/MenuItem.h"
#include "2d/Sprite.h"
#include "2d/SpriteFrameCache.h"
#include "SNVNodeButton.h"
#include "extension/ControlButton.h"
#include "loaders_test_support.h"

using namespace fenmo2d;
using fenmo2d::extension::Control;
using fenmo2d::extension::ControlButton;
using State = fenmo2d::extension::Control::State;
using ControlEvent = fenmo2d::extension::Control::EventType;
using loaders_test::Owner;

namespace {

// GoogleTest builds a new fixture object for each test, so "loaders_controls" is read again every
// time. The tests then find their nodes by the member name in the first column of the tables and
// compare them with the values the file sets.
class LoadersControlsTest : public loaders_test::LoaderFixture
{
  protected:
    // A failed ASSERT in SetUp makes GoogleTest skip the test body, so the cases do not run on a
    // file that could not be read.
    void SetUp() override
    {
        LoaderFixture::SetUp();
        ASSERT_NE(read("loaders_controls"), nullptr);
    }
    // Looks the expected frame up by name in the shared cache, so the frame has to be loaded there
    // under that name.
    static bool shows(Node* image, const char* frameName)
    {
        // The cast gives null for a missing image as well as for a node that is no sprite; both
        // make the result false, so they show up as a failed check and not as a crash.
        auto* sprite = dynamic_cast<Sprite*>(image);
        return sprite &&
               sprite->isFrameDisplayed(SpriteFrameCache::getInstance()->getSpriteFrameByName(frameName));
    }
};

TEST_F(LoadersControlsTest, MenuItemImageProperties)
{
    // The lambdas with [&] reach the owner's counters through this reference. The counters belong
    // to the owner, so they run on from one case to the next.
    Owner& callbacks = *owner;
    // The order of the rows matters: menuCalls stays at 0 while the item is disabled, goes to 1
    // once it is enabled, and is set back to 0 by the last case.
    loaders_test::runCases<MenuItemImage>(
        *owner, {
                    {"item", "the three images from their frames",
                     [](MenuItemImage* i) {
                         EXPECT_TRUE(shows(i->getNormalImage(), "red.png"));
                         EXPECT_TRUE(shows(i->getSelectedImage(), "white.png"));
                         EXPECT_TRUE(shows(i->getDisabledImage(), "nine.png"));
                     }},
                    {"item", "isEnabled false disables the item; activating it then calls nothing",
                     [&](MenuItemImage* i) {
                         EXPECT_FALSE(i->isEnabled());
                         // Called while the item is still disabled. The count has to stay at 0,
                         // and the next case builds on that.
                         i->activate();
                         EXPECT_EQ(callbacks.menuCalls, 0);
                     }},
                    {"item", "block: the owner's selector, called with the item as sender",
                     [&](MenuItemImage* i) {
                         // The file leaves the item disabled, so without this call activate()
                         // would do nothing and the count would stay at 0.
                         i->setEnabled(true);
                         i->activate();
                         // This is a running total: 0 from the disabled attempt plus 1 from this
                         // call.
                         EXPECT_EQ(callbacks.menuCalls, 1);
                         EXPECT_EQ(callbacks.lastSender, i);
                     }},
                    {"itemUnresolved", "blocks that do not resolve leave the earlier callback in place",
                     [&](MenuItemImage* i) {
                         // The case before left the count at 1; without the reset this activation
                         // would make it 2.
                         callbacks.menuCalls = 0;
                         i->activate();
                         // Had an unresolved block cleared the callback, the count would stay at
                         // 0.
                         EXPECT_EQ(callbacks.menuCalls, 1);
                         EXPECT_EQ(callbacks.lastSender, i);
                     }},
                });
}

TEST_F(LoadersControlsTest, ControlButtonProperties)
{
    Owner& callbacks = *owner;
    loaders_test::runCases<ControlButton>(
        *owner, {
                    {"button", "zoomOnTouchDown, scaleRatio, preferedSize, labelAnchorPoint",
                     [](ControlButton* b) {
                         EXPECT_TRUE(b->getZoomOnTouchDown());
                         EXPECT_FLOAT_EQ(b->getScaleRatio(), 1.3f);
                         EXPECT_EQ(b->getPreferredSize(), Size(120, 40));
                         EXPECT_EQ(b->getLabelAnchorPoint(), Vec2(0, 1));
                     }},
                    {"button", "titles per state: |1 normal, |2 highlighted, |3 disabled",
                     [](ControlButton* b) {
                         EXPECT_EQ(b->getTitleForState(State::NORMAL), "Go");
                         EXPECT_EQ(b->getTitleForState(State::HIGH_LIGHTED), "Go!");
                         EXPECT_EQ(b->getTitleForState(State::DISABLED), "Wait");
                     }},
                    {"button", "titleColor|3 is the disabled state (4), not a state 3",
                     [](ControlButton* b) {
                         EXPECT_EQ(b->getTitleColorForState(State::NORMAL), Color3B(1, 2, 3));
                         EXPECT_EQ(b->getTitleColorForState(State::HIGH_LIGHTED), Color3B(4, 5, 6));
                         EXPECT_EQ(b->getTitleColorForState(State::DISABLED), Color3B(7, 8, 9));
                         // State 3 has no colour of its own, so the getter falls back to the
                         // normal state's (1, 2, 3). If the loader used the name's suffix as the
                         // state value, (7, 8, 9) would turn up here and be missing from DISABLED.
                         EXPECT_EQ(b->getTitleColorForState(static_cast<State>(3)), Color3B(1, 2, 3));
                     }},
                    {"button", "title fonts and sizes per state",
                     [](ControlButton* b) {
                         EXPECT_EQ(b->getTitleTTFForState(State::NORMAL), "Marker Felt");
                         EXPECT_EQ(b->getTitleTTFForState(State::DISABLED), "Courier");
                         EXPECT_FLOAT_EQ(b->getTitleTTFSizeForState(State::NORMAL), 20);
                         EXPECT_FLOAT_EQ(b->getTitleTTFSizeForState(State::DISABLED), 16);
                     }},
                    {"button", "background frames per state",
                     [](ControlButton* b) {
                         auto* frames = SpriteFrameCache::getInstance();
                         // The three states have three different frames, so a background filed
                         // under the wrong state fails here.
                         for (auto [state, name] : {std::pair{State::NORMAL, "nine.png"},
                                                    std::pair{State::HIGH_LIGHTED, "red.png"},
                                                    std::pair{State::DISABLED, "white.png"}}) {
                             // ASSERT returns from this lambda, which keeps the next line from
                             // calling through null; the streamed name tells which state failed.
                             ASSERT_NE(b->getBackgroundSpriteForState(state), nullptr) << name;
                             // Compares pointers: the background has to hold the very frame object
                             // that the cache hands out.
                             EXPECT_EQ(b->getBackgroundSpriteForState(state)->getSpriteFrame(),
                                       frames->getSpriteFrameByName(name));
                         }
                     }},
                    {"button", "selected", [](ControlButton* b) { EXPECT_TRUE(b->isSelected()); }},
                    {"button", "ccControl fires the owner's selector on its events only",
                     [&](ControlButton* b) {
                         // An event outside the registered ones goes first and must leave the
                         // count at 0, so that the 1 below can be put down to TOUCH_UP_INSIDE
                         // alone.
                         b->sendActionsForControlEvents(ControlEvent::TOUCH_DOWN);
                         EXPECT_EQ(callbacks.controlCalls, 0);
                         b->sendActionsForControlEvents(ControlEvent::TOUCH_UP_INSIDE);
                         EXPECT_EQ(callbacks.controlCalls, 1);
                         EXPECT_EQ(callbacks.lastSender, b);
                         // The event is compared as an integer, hence the cast of the enum value.
                         EXPECT_EQ(callbacks.lastEvent, static_cast<int>(ControlEvent::TOUCH_UP_INSIDE));
                     }},
                });
}

TEST_F(LoadersControlsTest, NodeButtonProperties)
{
    // The controlCalls check below expects to start from 0, so calls counted by another test must
    // not carry over into this owner.
    Owner& callbacks = *owner;
    loaders_test::runCases<scenova::SNVNodeButton>(
        *owner, {
                    {"nodeButton", "zoomOnTouchDown false replaces the button's default",
                     [](scenova::SNVNodeButton* b) { EXPECT_FALSE(b->getZoomOnTouchDown()); }},
                    {"nodeButton", "preferedSize is also the content size",
                     [](scenova::SNVNodeButton* b) {
                         // One property sets two sizes. Checking both catches a change that
                         // updates the preferred size but leaves the node's own size behind.
                         EXPECT_EQ(b->getPreferredSize(), Size(80, 60));
                         EXPECT_EQ(b->getContentSize(), Size(80, 60));
                     }},
                    {"nodeButton", "scaleRatio",
                     [](scenova::SNVNodeButton* b) { EXPECT_FLOAT_EQ(b->getScaleRatio(), 1.5f); }},
                    {"nodeButton", "enabled false and selected true",
                     [](scenova::SNVNodeButton* b) {
                         EXPECT_FALSE(b->isEnabled());
                         // The disabled flag also shows in the state, while the selected flag is
                         // held apart from it: the button is DISABLED and selected at once.
                         EXPECT_EQ(b->getState(), State::DISABLED);
                         EXPECT_TRUE(b->isSelected());
                     }},
                    {"nodeButton", "ccControl on down and drag inside; the unresolved one adds nothing",
                     [&](scenova::SNVNodeButton* b) {
                         // The button is disabled here, yet events sent by hand still reach the
                         // owner, as the count of 1 below shows. This first event is not one the
                         // button is registered for, so it adds nothing.
                         b->sendActionsForControlEvents(ControlEvent::TOUCH_UP_INSIDE);
                         EXPECT_EQ(callbacks.controlCalls, 0);
                         b->sendActionsForControlEvents(ControlEvent::DRAG_INSIDE);
                         // The exact count also catches a second call for the same event, which
                         // would make it 2.
                         EXPECT_EQ(callbacks.controlCalls, 1);
                         EXPECT_EQ(callbacks.lastEvent, static_cast<int>(ControlEvent::DRAG_INSIDE));
                     }},
                });
}

} // namespace
