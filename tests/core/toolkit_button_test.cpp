// The toolkit button: squeeze, click sound and the one-shot delayed callback
// with the button and the touched control's tag, and re-arming.
#include "toolkit_support.h"

#include <vector>

#include "2d/ParticleSystemQuad.h"
#include "RIdezBtn.h"
#include "extension/Control.h"

using namespace toolkit_test;
using Event = fenmo2d::extension::Control::EventType;

namespace {

// One recorded call of clickCallback. The button pointer does not keep its node alive, so it may
// only be followed while the scene still holds the button.
struct Click
{
    RIdezBtn* button;
    int tag;
};

// Each test gets a freshly loaded, armed button. Events go straight into the control, and step()
// then advances the squeeze and the delayed callback.
class ToolkitButton : public ToolkitTest
{
  protected:
    void SetUp() override
    {
        ToolkitTest::SetUp();
        button = load<RIdezBtn>("toolkit_button");
        ASSERT_NE(button, nullptr);
        control = dynamic_cast<fenmo2d::extension::Control*>(button->getByName("btn"));
        ASSERT_NE(control, nullptr);
        holder = button->getByName("holder");
        // The squeeze is measured on holder, so these tests only mean something if holder is the
        // control's direct parent.
        ASSERT_EQ(control->getParent(), holder);
        button->clickCallback = [this](RIdezBtn* b, int tag) { clicks.push_back({b, tag}); };
    }

    // The control reports an event as a touch would make it.
    void send(Event event) { control->sendActionsForControlEvents(event); }

    // Counts over the whole played list, so the result is a running total for the test: a second
    // accepted tap gives 2, not 1.
    int clickSounds() const
    {
        int n = 0;
        for (const auto& f : played)
            if (f == RIdezBtn::kClickSound) ++n;
        return n;
    }

    RIdezBtn* button = nullptr;
    fenmo2d::extension::Control* control = nullptr;
    fenmo2d::Node* holder = nullptr;
    std::vector<Click> clicks;
};

TEST_F(ToolkitButton, QuickTapSqueezesSoundsAndFiresOnce)
{
    EXPECT_TRUE(button->isArmed());
    send(Event::TOUCH_DOWN);
    EXPECT_EQ(clickSounds(), 1);
    EXPECT_TRUE(button->isArmed());
    step(0.25f);
    EXPECT_LT(holder->getScale(), 0.9f); // squeezed toward 0.8

    // The release disarms at once, before the callback has run, so further events during the delay
    // cannot queue a second click.
    send(Event::TOUCH_UP_INSIDE);
    EXPECT_FALSE(button->isArmed());
    EXPECT_EQ(clickSounds(), 1); // the sound belongs to the touch down
    // Two half steps bracket the delay: nothing after 0.0625 s, one click by 0.125 s. Both values
    // are exact in binary, so their sum carries no rounding error.
    step(0.0625f);
    EXPECT_TRUE(clicks.empty());
    step(0.0625f);
    ASSERT_EQ(clicks.size(), 1u);
    EXPECT_EQ(clicks[0].button, button);
    EXPECT_EQ(clicks[0].tag, 42);

    step(1.5f);
    EXPECT_NEAR(holder->getScale(), 1.f, 1e-3f);
    // Still one click long after the delay, which shows that the callback does not repeat.
    EXPECT_EQ(clicks.size(), 1u);
}

TEST_F(ToolkitButton, DisarmedUntilReset)
{
    send(Event::TOUCH_DOWN);
    send(Event::TOUCH_UP_INSIDE);
    step(1.5f);
    ASSERT_EQ(clicks.size(), 1u);
    // The look must be at rest first; otherwise the zero expected after the second tap could not
    // show that the tap started no action.
    ASSERT_EQ(holder->getNumberOfRunningActions(), 0);

    // A second tap before the reset: no look, no sound, no callback; only the tag follows.
    control->setTag(43);
    send(Event::TOUCH_DOWN);
    send(Event::TOUCH_UP_INSIDE);
    EXPECT_EQ(holder->getNumberOfRunningActions(), 0);
    step(0.5f);
    EXPECT_EQ(clicks.size(), 1u);
    EXPECT_EQ(clickSounds(), 1);
    EXPECT_EQ(button->getClickTag(), 43);

    button->ResetButton();
    EXPECT_TRUE(button->isArmed());
    send(Event::TOUCH_DOWN);
    send(Event::TOUCH_UP_INSIDE);
    step(0.125f);
    ASSERT_EQ(clicks.size(), 2u);
    EXPECT_EQ(clicks[1].tag, 43);
    EXPECT_EQ(clickSounds(), 2);
}

TEST_F(ToolkitButton, OtherEventsReturnTheLookAndKeepTheButtonArmed)
{
    // The rounds share one button without ResetButton(), which works only because none of these
    // events disarms it. The ordinary tap after the loop then gives the first and only click.
    for (Event event : {Event::TOUCH_UP_OUTSIDE, Event::TOUCH_CANCEL, Event::DRAG_INSIDE}) {
        send(Event::TOUCH_DOWN);
        step(0.25f);
        send(event);
        EXPECT_TRUE(button->isArmed()) << int(event);
        step(1.5f);
        EXPECT_NEAR(holder->getScale(), 1.f, 1e-3f) << int(event);
        EXPECT_TRUE(clicks.empty()) << int(event);
    }
    send(Event::TOUCH_DOWN);
    send(Event::TOUCH_UP_INSIDE);
    step(0.125f);
    EXPECT_EQ(clicks.size(), 1u);
}

TEST_F(ToolkitButton, SilencedButtonStillSqueezesAndFires)
{
    button->ingroPlayEffect();
    EXPECT_FALSE(button->isClickSoundOn());
    send(Event::TOUCH_DOWN);
    step(0.25f);
    EXPECT_LT(holder->getScale(), 0.9f);
    send(Event::TOUCH_UP_INSIDE);
    step(0.125f);
    EXPECT_EQ(clicks.size(), 1u);
    EXPECT_EQ(clickSounds(), 0);
}

TEST_F(ToolkitButton, WithoutBtnTheFirstEventOfAnyKindFires)
{
    for (Event event :
         {Event::TOUCH_DOWN, Event::TOUCH_UP_INSIDE, Event::DRAG_INSIDE, Event::TOUCH_UP_OUTSIDE}) {
        // Each round loads its own button but shares the played list. Without clearing it, the
        // second round would count 2 sounds instead of 1.
        played.clear();
        auto* bare = load<RIdezBtn>("toolkit_button_bare");
        ASSERT_NE(bare, nullptr);
        auto* hit = dynamic_cast<fenmo2d::extension::Control*>(bare->getByName("hit"));
        ASSERT_NE(hit, nullptr);
        // The callback holds this vector by reference, so it has to fire within the step below,
        // and the button is removed before the vector goes out of scope.
        std::vector<Click> got;
        bare->clickCallback = [&got](RIdezBtn* b, int tag) { got.push_back({b, tag}); };

        hit->sendActionsForControlEvents(event);
        EXPECT_FALSE(bare->isArmed()) << int(event);
        EXPECT_EQ(clickSounds(), 1) << int(event);
        hit->sendActionsForControlEvents(Event::TOUCH_UP_INSIDE); // disarmed: nothing more
        step(0.125f);
        ASSERT_EQ(got.size(), 1u) << int(event);
        EXPECT_EQ(got[0].button, bare);
        EXPECT_EQ(got[0].tag, 7);
        EXPECT_EQ(clickSounds(), 1) << int(event);
        bare->removeFromParent();
    }
}

TEST_F(ToolkitButton, CallbackMayRemoveTheButton)
{
    // Replaces the recorder from SetUp. Once this has run, button, control and holder may all
    // dangle, so the checks below read only clicks and scene.
    button->clickCallback = [this](RIdezBtn* b, int tag) {
        clicks.push_back({b, tag});
        b->removeFromParent(); // the screen closes; only the scene held the button
    };
    send(Event::TOUCH_DOWN);
    send(Event::TOUCH_UP_INSIDE);
    step(0.25f);
    EXPECT_EQ(clicks.size(), 1u);
    EXPECT_TRUE(scene->getChildren().empty());
}

TEST_F(ToolkitButton, ScheduledCallWithMinusOne)
{
    // No touch is sent in this test, and the callback gets -1 as its tag. The steps bracket the
    // 0.25 s delay: no click at 0.1875 s, one by 0.3125 s.
    button->clScheduOnce(0.25f);
    EXPECT_TRUE(button->isScheduled(RIdezBtn::kScheduOnceKey));
    step(0.1875f);
    EXPECT_TRUE(clicks.empty());
    step(0.125f);
    ASSERT_EQ(clicks.size(), 1u);
    EXPECT_EQ(clicks[0].tag, -1);

    button->clickCallback = nullptr; // no callback: nothing happens
    button->clScheduOnce(0.f);
    // The direct call takes the same path without the scheduler, so both ways in have to cope with
    // an empty callback.
    button->clickBtnSechel(0.f);
    step(0.125f);
    EXPECT_EQ(clicks.size(), 1u);
}

TEST_F(ToolkitButton, ResolvesOnlyItsOwnControlCallback)
{
    // Same class but a different object: the callback resolves only when the target is the very
    // button being asked. The name must match exactly too, as the lower-case "onClickCCBButton"
    // row shows.
    RIdezBtn* other = RIdezBtn::create();
    struct Case
    {
        fenmo2d::Ref* target;
        const char* name;
        bool resolved;
    };
    const Case cases[] = {
        {button, "OnClickCCBButton", true},
        {other, "OnClickCCBButton", false},
        {button, "onClickCCBButton", false},
        {button, "", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(button->onResolveSNVCCControlSelector(c.target, c.name) != nullptr, c.resolved) << c.name;
    EXPECT_FALSE(other->isArmed()); // armed by loading only
}

TEST_F(ToolkitButton, ResetParticleRestartsARecordedSystem)
{
    fenmo2d::ParticleSystemQuad* spark = button->getParticle("spark");
    ASSERT_NE(spark, nullptr);
    spark->stopSystem();
    // Makes sure the system really stopped, so that being active afterwards can only come from
    // resetParticle().
    ASSERT_FALSE(spark->isActive());
    button->resetParticle("spark");
    EXPECT_TRUE(spark->isActive());
    button->resetParticle("holder"); // no particle system: nothing happens
    // Neither of these two calls has an expectation after it, so the test fails here only if one
    // of them crashes.
    button->resetParticle("nothing");
}

TEST_F(ToolkitButton, ButtonFileReadByItsOwnBuilder)
{
    // Layer() returns a more general type, and the cast also turns a wrong root type into null,
    // which the assertion catches before root is used.
    auto* root = dynamic_cast<RIdezBtn*>(RIdezBtn::Layer("toolkit_button"));
    ASSERT_NE(root, nullptr);
    EXPECT_TRUE(root->isArmed());
    EXPECT_NE(root->getAnimManager(), nullptr);
    EXPECT_FLOAT_EQ(root->iAnimTime("in"), 0.2f);
    // A plain toolkit layer is no node type of a button's file.
    EXPECT_EQ(RIdezBtn::Layer("toolkit_layer"), nullptr);
}

} // namespace
