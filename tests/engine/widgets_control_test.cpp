// The control base and the control button: events, states, zoom, swallowing, per-state looks.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "2d/Label.h"
#include "2d/Scale9Sprite.h"
#include "2d/SpriteFrame.h"
#include "base/EventDispatcher.h"
#include "base/EventListenerTouch.h"
#include "extension/Control.h"
#include "extension/ControlButton.h"
#include "renderer/TextureCache.h"
#include "widgets_test_support.h"

using namespace fenmo2d;
using namespace fenmo2d::extension;
using widgets_test::WidgetFixture;
using State = Control::State;
using EventType = Control::EventType;

namespace {

// Events are single bits, so the mask sets the lowest EVENT_COUNT bits: a count of 3 would give
// binary 111.
constexpr EventType ALL_EVENTS = static_cast<EventType>((1 << Control::EVENT_COUNT) - 1);

// Records the control events it is sent.
class Recorder : public Ref
{
  public:
    void onEvent(Ref* sender, EventType event)
    {
        // Stored for comparing only. The recorder does not retain the sender, so the pointer must
        // not be used after the control is gone.
        senders.push_back(sender);
        // Kept as plain numbers, so a test can write a sequence of event bits such as {1, 32}.
        events.push_back(static_cast<int>(event));
    }
    // A second action that only counts, to show that two actions on the same event are kept apart.
    void onOther(Ref*, EventType) { ++others; }

    std::vector<Ref*> senders;
    std::vector<int> events;
    int others = 0;
};

// A 40 x 20 button centred at (80, 80): its box is x 60..100, y 70..90.
class ButtonTest : public WidgetFixture
{
  protected:
    void SetUp() override
    {
        // The base goes first, as the button is added to its `scene`.
        WidgetFixture::SetUp();
        button = ControlButton::create();
        ASSERT_NE(button, nullptr);
        button->setPreferredSize(Size(40.f, 20.f));
        button->setPosition(Vec2(80.f, 80.f));
        scene->addChild(button);
        button->addTargetWithActionForControlEvents(&recorder, FENMO_CONTROL_SELECTOR(Recorder::onEvent),
                                                    ALL_EVENTS);
    }

    ControlButton* button = nullptr;
    // A member of the fixture, so it is still there for the button's calls until after TearDown.
    Recorder recorder;
};

TEST_F(ButtonTest, ControlBaseDefaultsAndEventDispatch)
{
    Control* control = Control::create();
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(control->getState(), State::NORMAL);
    EXPECT_TRUE(control->isEnabled());
    EXPECT_FALSE(control->isSelected());
    EXPECT_FALSE(control->isHighlighted());

    Recorder rec;
    control->addTargetWithActionForControlEvents(&rec, FENMO_CONTROL_SELECTOR(Recorder::onEvent),
                                                 EventType::TOUCH_UP_INSIDE | EventType::TOUCH_DOWN);
    // The same target twice, with another action for TOUCH_DOWN. Both actions have to be called
    // for that event.
    control->addTargetWithActionForControlEvents(&rec, FENMO_CONTROL_SELECTOR(Recorder::onOther),
                                                 EventType::TOUCH_DOWN);
    // Bits are sent lowest first, each once; unregistered bits call nothing.
    control->sendActionsForControlEvents(EventType::TOUCH_UP_INSIDE | EventType::TOUCH_DOWN |
                                         EventType::VALUE_CHANGED);
    // 1 is TOUCH_DOWN and 32 is TOUCH_UP_INSIDE. The mask names them the other way round, so the
    // order comes from the bits.
    EXPECT_EQ(rec.events, (std::vector<int>{1, 32}));
    EXPECT_EQ(rec.senders, (std::vector<Ref*>{control, control}));
    EXPECT_EQ(rec.others, 1);

    // Takes away one action for one event bit. The same action stays registered for
    // TOUCH_UP_INSIDE, and the other one for TOUCH_DOWN, hence {32} and a count of 2 below.
    control->removeTargetWithActionForControlEvents(&rec, FENMO_CONTROL_SELECTOR(Recorder::onEvent),
                                                    EventType::TOUCH_DOWN);
    rec.events.clear();
    control->sendActionsForControlEvents(EventType::TOUCH_UP_INSIDE | EventType::TOUCH_DOWN);
    EXPECT_EQ(rec.events, (std::vector<int>{32}));
    EXPECT_EQ(rec.others, 2);

    // Disabling reaches child controls.
    Control* child = Control::create();
    control->addChild(child);
    control->setEnabled(false);
    EXPECT_EQ(control->getState(), State::DISABLED);
    EXPECT_FALSE(child->isEnabled());
    control->setEnabled(true);
    EXPECT_EQ(control->getState(), State::NORMAL);
}

TEST_F(ButtonTest, TouchSequencesSendTheirEvents)
{
    // `in` and `in2` lie in the button's box, `out` and `out2` do not. Having two of each allows
    // moves that stay on one side.
    const Vec2 in(80.f, 80.f), in2(95.f, 75.f), out(130.f, 80.f), out2(140.f, 40.f);
    struct Case
    {
        const char* name;
        bool enabled;
        bool selected;
        std::vector<Vec2> moves;
        Vec2 end;
        bool cancelled;
        std::vector<int> events;
    };
    // The long row traced: down 1, move inside 2, leaving the box 16, moving on outside 4, coming
    // back 8, move inside 2, release inside 32. A release outside gives 64 and a cancel 128.
    // Without a move in between, a release outside sends 64 straight after 1, with no 16 for
    // leaving.
    const Case cases[] = {
        {"tap", true, false, {}, in, false, {1, 32}},
        {"drag out, back in, release",
         true,
         false,
         {in2, out, out2, in, in2},
         in,
         false,
         {1, 2, 16, 4, 8, 2, 32}},
        {"release outside", true, false, {out}, out, false, {1, 16, 64}},
        {"released outside without moving there", true, false, {}, out, false, {1, 64}},
        {"cancel", true, false, {in2}, in, true, {1, 2, 128}},
        {"selected: moves send nothing", true, true, {in2, out}, in, false, {1, 32}},
        {"disabled", false, false, {in2}, in, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One button serves all rows, so both flags are set each time and nothing carries over
        // from the row before.
        button->setEnabled(c.enabled);
        button->setSelected(c.selected);
        recorder.events.clear();
        down(in);
        // A disabled button does not take the touch at all, so it is neither pushed nor
        // highlighted and the later moves and the release send nothing.
        EXPECT_EQ(button->isPushed(), c.enabled);
        EXPECT_EQ(button->isHighlighted(), c.enabled);
        for (const Vec2& p : c.moves)
            move(p);
        // On a selected button the touch down does highlight, but the first move drops the
        // highlight without sending an event.
        if (c.selected) {
            EXPECT_FALSE(button->isHighlighted());
        }
        // The cancelled row ends at a point inside the box, so the 128 comes from the cancel
        // itself and not from the position.
        if (c.cancelled)
            cancel(c.end);
        else
            up(c.end);
        EXPECT_EQ(recorder.events, c.events);
        EXPECT_FALSE(button->isPushed());
        EXPECT_FALSE(button->isHighlighted());
        // After the touch the state depends on the two flags again, with disabled taking
        // precedence over selected.
        EXPECT_EQ(button->getState(),
                  c.enabled ? (c.selected ? State::SELECTED : State::NORMAL) : State::DISABLED);
    }
}

TEST_F(ButtonTest, StateFollowsHighlightWhilePressed)
{
    down(Vec2(80.f, 80.f));
    EXPECT_EQ(button->getState(), State::HIGH_LIGHTED);
    // Leaving the box ends the highlight but not the press: coming back with the same touch
    // highlights the button again.
    move(Vec2(10.f, 10.f));
    EXPECT_EQ(button->getState(), State::NORMAL);
    move(Vec2(80.f, 80.f));
    EXPECT_EQ(button->getState(), State::HIGH_LIGHTED);
    up(Vec2(80.f, 80.f));
    EXPECT_EQ(button->getState(), State::NORMAL);
}

TEST_F(ButtonTest, HiddenButtonOrAncestorDoesNotClaim)
{
    Node* parent = Node::create();
    scene->addChild(parent);
    // The scene's reference goes away with `removeFromParent`. This extra one keeps the button
    // alive until the new parent holds it, after which it can be released.
    button->retain();
    button->removeFromParent();
    parent->addChild(button);
    button->release();

    struct Case
    {
        bool buttonVisible, parentVisible, claims;
    };
    // In the last row the button's own flag is still true. Only the hidden parent keeps it from
    // taking the touch.
    for (const Case& c : {Case{true, true, true}, Case{false, true, false}, Case{true, false, false}}) {
        button->setVisible(c.buttonVisible);
        parent->setVisible(c.parentVisible);
        recorder.events.clear();
        tap(Vec2(80.f, 80.f));
        // No claim means no event at all, not even TOUCH_DOWN.
        EXPECT_EQ(!recorder.events.empty(), c.claims) << c.buttonVisible << c.parentVisible;
    }
}

TEST_F(ButtonTest, ZoomsWhilePressedAndBack)
{
    struct Case
    {
        bool zoom;
        float ratio;
        float pressedScale;
    };
    // The first row fixes the default ratio at 1.1. The last one sets a ratio of 1.5 but expects a
    // scale of 1, because zooming is off.
    for (const Case& c : {Case{true, ControlButton::DEFAULT_SCALE_RATIO, 1.1f}, Case{true, 1.5f, 1.5f},
                          Case{false, 1.5f, 1.f}}) {
        SCOPED_TRACE(c.ratio);
        button->setZoomOnTouchDown(c.zoom);
        button->setScaleRatio(c.ratio);
        down(Vec2(80.f, 80.f));
        // The action is there right after the touch, before any frame has run.
        EXPECT_EQ(button->getActionByTag(ControlButton::ZOOM_ACTION_TAG) != nullptr, c.zoom);
        step(2); // the first frame shows the start
        // After two frames the scale is still on its way, for example between 1 and 1.5. This
        // shows an animation and not a jump.
        if (c.zoom) {
            EXPECT_GT(button->getScale(), 1.f);
            EXPECT_LT(button->getScale(), c.pressedScale);
        }
        // Six frames since the touch are enough to finish the zoom, and the same number is allowed
        // for the way back.
        step(4);
        EXPECT_FLOAT_EQ(button->getScale(), c.pressedScale);
        up(Vec2(80.f, 80.f));
        step(6);
        EXPECT_FLOAT_EQ(button->getScale(), 1.f);
    }

    // Disabled while pressed: the next move drops the highlight and zooms back.
    button->setZoomOnTouchDown(true);
    button->setScaleRatio(1.2f);
    down(Vec2(80.f, 80.f));
    step(6);
    EXPECT_FLOAT_EQ(button->getScale(), 1.2f);
    // Done in the middle of a press, without ending the touch. The button stays at its zoomed
    // scale until the next move arrives.
    button->setEnabled(false);
    recorder.events.clear();
    // Still inside the box, where an enabled button would send event 2.
    move(Vec2(82.f, 80.f));
    step(6);
    EXPECT_FLOAT_EQ(button->getScale(), 1.f);
    EXPECT_TRUE(recorder.events.empty());
    up(Vec2(82.f, 80.f));
    // The touch was claimed while the button was enabled and goes on to its end, so the release is
    // still reported as 32.
    EXPECT_EQ(recorder.events, (std::vector<int>{32}));
}

TEST_F(ButtonTest, SwallowSwitchDecidesWhetherTheNodeBelowSeesTheTouch)
{
    Node* below = Node::create();
    // Drawn below the button, so with scene graph priority the button is offered the touch first
    // and can swallow it.
    scene->addChild(below, -1);
    int belowBegan = 0;
    auto* listener = EventListenerTouchOneByOne::create();
    // Accepts a touch at any position, so the count tells only whether the dispatcher passed the
    // touch on.
    listener->onTouchBegan = [&](Touch*, Event*) {
        ++belowBegan;
        return true;
    };
    director->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, below);

    struct Case
    {
        bool swallow;
        Vec2 at;
        int belowBegan;
    };
    // The first two rows touch the button, where the switch decides. The point (20, 20) lies
    // outside its box, so the node below gets the touch although swallowing is on.
    const Case cases[] = {
        {true, Vec2(80.f, 80.f), 0},
        {false, Vec2(80.f, 80.f), 1},
        {true, Vec2(20.f, 20.f), 1}, // not claimed, never swallowed
    };
    for (const Case& c : cases) {
        belowBegan = 0;
        recorder.events.clear();
        button->setControlSwallowTouches(c.swallow);
        tap(c.at);
        EXPECT_EQ(belowBegan, c.belowBegan) << c.swallow;
    }
}

TEST_F(ButtonTest, PerStateLooksFallBackToNormal)
{
    ControlButton* b = ControlButton::create("Go", "", 12.f);
    ASSERT_NE(b, nullptr);
    scene->addChild(b);
    // Only some looks are set per state: the disabled state gets a colour and a background but no
    // title, and the highlighted state gets no background. These gaps are what the fallback has to
    // fill.
    b->setTitleForState("Hold", State::HIGH_LIGHTED);
    b->setTitleColorForState(Color3B::RED, State::HIGH_LIGHTED);
    b->setTitleColorForState(Color3B::GRAY, State::DISABLED);

    Texture2D* white = director->getTextureCache()->getWhiteTexture();
    SpriteFrame* frame = SpriteFrame::createWithTexture(white, Rect(0.f, 0.f, 2.f, 2.f));
    b->setBackgroundSpriteFrameForState(frame, State::DISABLED);
    Scale9Sprite* normalBackground = b->getBackgroundSpriteForState(State::NORMAL);
    Scale9Sprite* disabledBackground = b->getBackgroundSpriteForState(State::DISABLED);
    // Fatal, because the visibility checks below need two different sprites.
    ASSERT_NE(disabledBackground, normalBackground);
    EXPECT_EQ(b->getBackgroundSpriteForState(State::HIGH_LIGHTED), normalBackground);

    struct Case
    {
        const char* name;
        bool enabled, highlighted;
        const char* title;
        Color3B colour;
        Scale9Sprite* background;
    };
    // The disabled row mixes both sources: the title "Go" comes from the normal state, the grey
    // and the background are its own.
    const Case cases[] = {
        {"normal", true, false, "Go", Color3B::WHITE, normalBackground},
        {"highlighted", true, true, "Hold", Color3B::RED, normalBackground},
        {"disabled", false, false, "Go", Color3B::GRAY, disabledBackground},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        b->setEnabled(c.enabled);
        b->setHighlighted(c.highlighted);
        EXPECT_EQ(b->getCurrentTitle(), c.title);
        ASSERT_NE(b->getTitleLabel(), nullptr);
        EXPECT_EQ(b->getTitleLabel()->getString(), c.title);
        EXPECT_EQ(b->getTitleLabel()->getColor(), c.colour);
        EXPECT_EQ(b->getBackgroundSprite(), c.background);
        EXPECT_TRUE(c.background->isVisible());
        // The two backgrounds exist side by side and a state change only switches which one is
        // visible. The old one has to be hidden, or both would be drawn.
        Scale9Sprite* other = c.background == normalBackground ? disabledBackground : normalBackground;
        EXPECT_FALSE(other->isVisible());
    }
    // Back to the normal state, since the size checks below read the current label and the normal
    // background.
    b->setEnabled(true);
    b->setHighlighted(false);

    // The background follows the title plus margins until a preferred size fixes it.
    const Size title = b->getTitleLabel()->getContentSize();
    EXPECT_GT(title.width, 0.f);
    // The margin counts twice, once for each side of the title.
    EXPECT_FLOAT_EQ(normalBackground->getContentSize().width, title.width + 2 * ControlButton::MARGIN_H);
    b->setPreferredSize(Size(120.f, 50.f));
    EXPECT_EQ(b->getContentSize(), Size(120.f, 50.f));
    // The size reaches the background of a state that is not shown now, so a later state change
    // does not alter the button's size.
    EXPECT_EQ(disabledBackground->getPreferredSize(), Size(120.f, 50.f));
    // The label sits in the middle of the button: half of 120 x 50 is (60, 25).
    EXPECT_EQ(b->getTitleLabel()->getPosition(), Vec2(60.f, 25.f));
    b->setLabelAnchorPoint(Vec2(0.f, 1.f));
    EXPECT_EQ(b->getTitleLabel()->getAnchorPoint(), Vec2(0.f, 1.f));

    // A font for one state gives it a label of its own, keeping the size.
    b->setTitleTTFSizeForState(20.f, State::NORMAL);
    // The size of 20 was set for the normal state only. The new label has to take it over instead
    // of falling back to the 12 from creation.
    b->setTitleTTFForState("Serif", State::HIGH_LIGHTED);
    Label* highlightedLabel = b->getTitleLabelForState(State::HIGH_LIGHTED);
    ASSERT_NE(highlightedLabel, nullptr);
    EXPECT_NE(highlightedLabel, b->getTitleLabelForState(State::NORMAL));
    EXPECT_EQ(b->getTitleTTFForState(State::HIGH_LIGHTED), "Serif");
    EXPECT_FLOAT_EQ(b->getTitleTTFSizeForState(State::HIGH_LIGHTED), 20.f);
    // The disabled state has no label of its own, so it answers with the normal state's size.
    EXPECT_FLOAT_EQ(b->getTitleTTFSizeForState(State::DISABLED), 20.f);
    // The button is in its normal state here, so the new label must stay hidden until the
    // highlight comes.
    EXPECT_FALSE(highlightedLabel->isVisible());
    b->setHighlighted(true);
    EXPECT_TRUE(highlightedLabel->isVisible());
    EXPECT_EQ(b->getTitleLabel(), highlightedLabel);
    // The title was set for this state long before the label was made, and has to be carried over
    // to it.
    EXPECT_EQ(highlightedLabel->getString(), "Hold");
}

} // namespace
