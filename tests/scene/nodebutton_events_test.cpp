// The node button: touch scripts give control events, highlight and zoom over frames.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "2d/Node.h"
#include "2d/Scene.h"
#include "SNVNodeButton.h"
#include "base/Director.h"
#include "base/EventDispatcher.h"
#include "base/EventListenerTouch.h"
#include "base/EventTouch.h"
#include "base/Log.h"
#include "base/Touch.h"

using namespace fenmo2d;
using fenmo2d::extension::Control;
using scenova::SNVNodeButton;

namespace {

// One step of the director. Six of them make 0.1 s, which the tests rely on as enough for a zoom
// to settle.
constexpr float kFrame = 1.f / 60.f;

// Receives the button's control events.
class Recorder : public Ref
{
  public:
    void onEvent(Ref* sender, Control::EventType event)
    {
        // The sender has to be the button itself; the pointer is compared and never followed.
        EXPECT_EQ(sender, button);
        events.push_back(static_cast<int>(event));
    }
    // Not retained. The stage sets it before the first touch is sent.
    Ref* button = nullptr;
    // Event codes in order of arrival, so a test can compare the whole sequence at once.
    std::vector<int> events;
};

// A running scene with a claiming listener on a lower node and a 100 x 100
// button centred on (200, 200) under a plain parent node. Cleans up the
// director when it goes.
class Stage
{
  public:
    // The order matters: the scene runs first, then the lower node and the button are added above
    // it, and the recorder is hooked up last. The listener and the button keep pointers into this
    // object, so a stage must stay where it was built.
    Stage()
    {
        director = Director::getInstance();
        scene = Scene::create();
        director->runWithScene(scene);
        // The scene may start running with the next step rather than at once, so one step is taken
        // if it is still waiting.
        if (!scene->isRunning()) director->stepFrame(kFrame);

        Node* lower = Node::create();
        scene->addChild(lower, 0);
        auto* listener = EventListenerTouchOneByOne::create();
        // Claims whatever reaches it. As the button is drawn above this node and asked first, a
        // count here means that the button let the touch pass.
        listener->onTouchBegan = [this](Touch*, Event*) {
            ++lowerBegan;
            return true;
        };
        director->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, lower);

        // An extra node between scene and button, so that a test can hide the parent while the
        // button itself stays visible.
        parent = Node::create();
        scene->addChild(parent, 1);
        button = SNVNodeButton::create();
        button->setPreferredSize(Size(100.f, 100.f));
        button->setPosition(Vec2(200.f, 200.f));
        parent->addChild(button);
        recorder.button = button;
        // Listens to all eight touch events, so an unexpected one also lands in the recorder and
        // fails the comparison.
        const auto all = Control::EventType::TOUCH_DOWN | Control::EventType::DRAG_INSIDE |
                         Control::EventType::DRAG_OUTSIDE | Control::EventType::DRAG_ENTER |
                         Control::EventType::DRAG_EXIT | Control::EventType::TOUCH_UP_INSIDE |
                         Control::EventType::TOUCH_UP_OUTSIDE | Control::EventType::TOUCH_CANCEL;
        button->addTargetWithActionForControlEvents(&recorder, FENMO_CONTROL_SELECTOR(Recorder::onEvent),
                                                    all);
        // One touch object serves a whole script, so moves and ends belong to the same touch as
        // the down. The stage owns this reference and releases it in the destructor.
        touch = new Touch();
    }
    ~Stage()
    {
        touch->release();
        // The director goes while the recorder, a member, still exists. The pool is cleared
        // afterwards because no further frame will drain it.
        Director::destroyInstance();
        AutoreleasePool::getInstance()->clear();
    }

    // One touch event at a design point.
    void send(EventTouch::EventCode code, const Vec2& at)
    {
        // Touch positions count y from the top and design points from the bottom, so a design y of
        // 190 is sent as the visible height minus 190.
        touch->setTouchInfo(0, at.x, director->getVisibleSize().height - at.y);
        EventTouch event;
        event.setEventCode(code);
        event.setTouches({touch});
        director->getEventDispatcher()->dispatchEvent(&event);
    }
    void frames(int n)
    {
        for (int i = 0; i < n; ++i)
            director->stepFrame(kFrame);
    }

    Director* director = nullptr;
    Scene* scene = nullptr;
    Node* parent = nullptr;
    SNVNodeButton* button = nullptr;
    Recorder recorder;
    Touch* touch = nullptr;
    int lowerBegan = 0;
};

class NodeButtonTest : public ::testing::Test
{
  protected:
    void SetUp() override { setLogQuiet(true); }
    void TearDown() override { setLogQuiet(false); }
};

// The button covers 150 to 250 on both axes, so this point is inside and kOutside is far out.
// Zooming to 1.1 or 1.3 around the centre changes neither.
const Vec2 kInside(210.f, 190.f);
const Vec2 kOutside(400.f, 400.f);

} // namespace

TEST_F(NodeButtonTest, DefaultsAfterInit)
{
    Stage stage;
    SNVNodeButton* b = SNVNodeButton::create();
    ASSERT_NE(b, nullptr);
    EXPECT_TRUE(b->getZoomOnTouchDown());
    EXPECT_FLOAT_EQ(b->getScaleRatio(), 1.1f);
    EXPECT_EQ(b->getPreferredSize(), Size(0.f, 0.f));
    EXPECT_EQ(b->getContentSize(), Size(0.f, 0.f));
    EXPECT_FALSE(b->isIgnoreAnchorPointForPosition());
    EXPECT_EQ(b->getAnchorPoint(), Vec2(0.5f, 0.5f));
    EXPECT_TRUE(b->isOpacityModifyRGB());
    EXPECT_EQ(b->getOpacity(), 255);
    EXPECT_TRUE(b->isEnabled());
    EXPECT_FALSE(b->isSelected());
    EXPECT_FALSE(b->isHighlighted());
    EXPECT_FALSE(b->isPushed());
    EXPECT_EQ(b->getState(), Control::State::NORMAL);
}

TEST_F(NodeButtonTest, ContentSizeDoesNotChangeThePreferredSize)
{
    Stage stage;
    SNVNodeButton* button = stage.button;
    // Setting the preferred size also sets the content size. The second half shows that this does
    // not work backwards: after the content size becomes 10 x 10, the preferred size is still 50 x
    // 60.
    button->setPreferredSize(Size(50.f, 60.f));
    EXPECT_EQ(button->getContentSize(), Size(50.f, 60.f));
    button->setContentSize(Size(10.f, 10.f));
    EXPECT_EQ(button->getContentSize(), Size(10.f, 10.f));
    EXPECT_EQ(button->getPreferredSize(), Size(50.f, 60.f));
}

// Script letters: B/b touch down inside/outside, M/m move inside/outside,
// E/e end inside/outside, C cancel, D disable the button.
TEST_F(NodeButtonTest, TouchScriptsGiveEventsHighlightAndZoom)
{
    struct Case
    {
        const char* what;
        // The highlight string and the scales are indexed by script position, so both need one
        // entry per letter; a shorter one would be read past its end.
        const char* script;
        // Codes in order. For "BmmMME" they are 1 down, 16 drag exit, 4 drag outside, 8 drag
        // enter, 2 drag inside and 32 up inside.
        std::vector<int> events;
        const char* highlight;     // after each step: H highlighted, - not
        std::vector<float> scales; // after each step once the zoom has settled
        bool lowerGetsTouch = false;
        // The rows fill these by position, so a row that sets a later flag has to spell out the
        // ones before it.
        bool selected = false, zoom = true, enabled = true, visible = true, parentVisible = true;
    };
    const float z = 1.1f;
    // The release event depends on where the touch ends and not on the highlight: "BmE" loses the
    // highlight at m and still gives 32. In the selected case the down highlights without zooming,
    // the first move drops the highlight, and the moves send nothing.
    const std::vector<Case> cases = {
        {"tap", "BE", {1, 32}, "H-", {z, 1}},
        {"drag out and back in", "BmmMME", {1, 16, 4, 8, 2, 32}, "H--HH-", {z, 1, 1, z, z, 1}},
        {"release outside", "Bme", {1, 16, 64}, "H--", {z, 1, 1}},
        {"release inside after moving out", "BmE", {1, 16, 32}, "H--", {z, 1, 1}},
        {"cancel", "BC", {1, 128}, "H-", {z, 1}},
        {"selected button loses its highlight and stays silent",
         "BMME",
         {1, 32},
         "H---",
         {1, 1, 1, 1},
         false,
         true},
        {"zoom off", "BmMe", {1, 16, 8, 64}, "H-H-", {1, 1, 1, 1}, false, false, false},
        {"disabled while pressed zooms back at the next change", "BDmE", {1, 32}, "HH--", {z, z, 1, 1}},
        {"down outside is not claimed", "bE", {}, "--", {1, 1}, true},
        {"disabled", "BME", {}, "---", {1, 1, 1}, true, false, true, false},
        {"hidden", "BE", {}, "--", {1, 1}, true, false, true, true, false},
        {"hidden parent", "BE", {}, "--", {1, 1}, true, false, true, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new stage per case, so no scale, event or touch carries over from the row before.
        Stage stage;
        SNVNodeButton* button = stage.button;
        button->setSelected(c.selected);
        button->setZoomOnTouchDown(c.zoom);
        button->setEnabled(c.enabled);
        button->setVisible(c.visible);
        stage.parent->setVisible(c.parentVisible);
        bool began = false;
        for (size_t i = 0; c.script[i]; ++i) {
            SCOPED_TRACE(testing::Message() << "step " << i << " '" << c.script[i] << "'");
            using Code = EventTouch::EventCode;
            switch (c.script[i]) {
            case 'B':
                stage.send(Code::BEGAN, kInside);
                break;
            case 'b':
                stage.send(Code::BEGAN, kOutside);
                break;
            case 'M':
                stage.send(Code::MOVED, kInside);
                break;
            case 'm':
                stage.send(Code::MOVED, kOutside);
                break;
            case 'E':
                stage.send(Code::ENDED, kInside);
                break;
            case 'e':
                stage.send(Code::ENDED, kOutside);
                break;
            case 'C':
                stage.send(Code::CANCELLED, kInside);
                break;
            // Disabling sends no event and leaves highlight and scale alone. In "BDmE" the move
            // out then drops the highlight and zooms back to 1 without a drag event, and the end
            // still gives 32.
            case 'D':
                button->setEnabled(false);
                break;
            }
            if (c.script[i] == 'B' || c.script[i] == 'b') began = true;
            // Lets the zoom finish before the scale is compared with the settled value.
            stage.frames(6);
            EXPECT_EQ(button->isHighlighted(), c.highlight[i] == 'H');
            // A disabled button can still be highlighted, as after D, so state and highlight are
            // compared just while it is enabled.
            if (button->isEnabled()) {
                EXPECT_EQ(button->getState() == Control::State::HIGH_LIGHTED, c.highlight[i] == 'H');
            }
            EXPECT_NEAR(button->getScale(), c.scales[i], 1e-4f);
        }
        // Guards the table itself: a script without a down would prove nothing.
        EXPECT_TRUE(began);
        EXPECT_EQ(stage.recorder.events, c.events);
        // Scripts hold a single down, so the lower node sees one touch if the button refuses it
        // and none if it claims it.
        EXPECT_EQ(stage.lowerBegan, c.lowerGetsTouch ? 1 : 0);
        // Scripts finish with an end or a cancel, after which no press may remain.
        EXPECT_FALSE(button->isPushed());
    }
}

TEST_F(NodeButtonTest, EachHighlightChangeRestartsTheZoomFromTheCurrentScale)
{
    Stage stage;
    SNVNodeButton* button = stage.button;
    stage.send(EventTouch::EventCode::BEGAN, kInside);
    EXPECT_TRUE(button->isPushed());
    stage.frames(1); // the action's first tick
    // The first tick merely starts the action, so this second frame is the one that moves the
    // scale.
    stage.frames(1);
    const float partway = button->getScale();
    EXPECT_GT(partway, 1.f);
    EXPECT_LT(partway, 1.1f);

    stage.send(EventTouch::EventCode::MOVED, kOutside); // back towards 1.0 from where it was
    stage.frames(1);
    stage.frames(1);
    // Below the earlier value but still above 1: the way back starts at the partway scale and does
    // not jump to either end.
    EXPECT_LT(button->getScale(), partway);
    EXPECT_GT(button->getScale(), 1.f);
    stage.frames(6);
    EXPECT_FLOAT_EQ(button->getScale(), 1.f);

    stage.send(EventTouch::EventCode::MOVED, kInside);
    stage.frames(6);
    EXPECT_FLOAT_EQ(button->getScale(), 1.1f);
    button->setScaleRatio(1.3f); // takes effect at the next highlight change
    EXPECT_FLOAT_EQ(button->getScale(), 1.1f);
    // No frame runs between the two moves, so the zoom out is replaced before it can act and the
    // scale climbs from 1.1 to the new 1.3.
    stage.send(EventTouch::EventCode::MOVED, kOutside);
    stage.send(EventTouch::EventCode::MOVED, kInside);
    stage.frames(6);
    EXPECT_FLOAT_EQ(button->getScale(), 1.3f);
}
