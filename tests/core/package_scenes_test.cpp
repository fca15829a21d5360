// The package's widget, popup, booster, tutorial and piece scenes: each loads
// through the scene reader under the class its code will register, with the
// members, buttons and timelines that code binds by name, every picture it
// names in the sheets start-up loads, and effects that last as long as the
// turns they announce. A few are drawn offscreen and written to
// test_out/art_preview/ for a look.
#include "startup_fixture.h"

#include <filesystem>
#include <map>
#include <set>

#include "2d/Label.h"
#include "2d/Layer.h"
#include "2d/LayerColor.h"
#include "2d/ParticleSystemQuad.h"
#include "2d/Scene.h"
#include "2d/Sprite.h"
#include "2d/SpriteFrame.h"
#include "2d/SpriteFrameCache.h"
#include "GoldenImage.h"
#include "LayerLoader.h"
#include "NodeLoaderLibrary.h"
#include "RIdezBtn.h"
#include "RIdezLayer.h"
#include "SNVReader.h"
#include "extension/Control.h"
#include "platform/Screenshot.h"

namespace {

using fenmo2d::Node;
using fenmo2d::extension::Control;

// The root and the custom nodes of a scene, read under the class name the
// game's code registers: a plain layer that remembers its class and the
// control callbacks its file asked it to resolve, and counts their calls.
class StandIn : public RIdezLayer
{
  public:
    static StandIn* make(const std::string& className)
    {
        auto* layer = new (std::nothrow) StandIn();
        if (!layer || !layer->init()) {
            delete layer;
            return nullptr;
        }
        layer->autorelease();
        layer->setName(className);
        return layer;
    }
    scenova::SEL_ControlHandler onResolveSNVCCControlSelector(fenmo2d::Ref* target,
                                                              const std::string& name) override
    {
        if (target != this) return nullptr;
        resolved.insert(name);
        // Every name gets the same handler. Which selector was asked for is known from `resolved`,
        // not from the call.
        return snv_control_selector(StandIn::onControl);
    }
    // Ignores the sender and the event, so the count covers whatever events the scene file bound
    // to the control.
    void onControl(fenmo2d::Ref*, Control::EventType) { ++calls; }

    std::set<std::string> resolved;
    int calls = 0;
};

class StandInLoader : public scenova::LayerLoader
{
  public:
    static StandInLoader* make(const std::string& className)
    {
        auto* loader = new (std::nothrow) StandInLoader();
        if (loader) {
            loader->autorelease();
            loader->_className = className;
        }
        return loader;
    }
    Node* createNode(Node*, scenova::SNVReader*) override { return StandIn::make(_className); }

  private:
    std::string _className;
};

// Reads a scene as the game does: the default loaders, "RIdezLayer",
// "RIdezBtn" and each class in `classes` as a stand-in.
RIdezLayer* readScene(const std::string& file, const std::vector<std::string>& classes)
{
    // Every class must be registered before the read, since nodes are created through the loader
    // found under their class name. A name left out shows up as the "no corresponding node loader"
    // log entry that checkCases() counts.
    scenova::NodeLoaderLibrary* library = scenova::NodeLoaderLibrary::newDefaultNodeLoaderLibrary();
    library->registerNodeLoader("RIdezLayer", RIdezLayerLoader::create());
    library->registerNodeLoader("RIdezBtn", RIdezBtnLoader::create());
    for (const std::string& name : classes)
        library->registerNodeLoader(name, StandInLoader::make(name));
    // The pool owns the reader, and the returned tree carries no extra reference for the caller.
    // Code that steps frames must retain the layer or add it to a scene first.
    auto* reader = new scenova::SNVReader(library);
    reader->autorelease();
    // Gives null both when nothing was read and when the root is not a RIdezLayer, so callers need
    // only one check.
    auto* layer = dynamic_cast<RIdezLayer*>(reader->readNodeGraphFromFile(file.c_str()));
    // Hands the root the timelines the reader collected, which iAnimTime() and iPlayAnim() then
    // look up by name.
    if (layer) layer->setAnimManager(reader->getAnimationManagers());
    return layer;
}

enum class Kind
{
    Node,     // any node
    Sprite,   // a sprite
    Label,    // a bitmap-font label
    Layer,    // an engine layer (a position holder)
    Button,   // a toolkit button with its control
    Widget,   // a scene-file layer of its own, with its timelines
    StandIn,  // a custom class of the game, read as a stand-in
    Particle, // a particle system
};

// A bare {"init"} leaves atLeast at 0. expectTimelines() still wants a length above zero, so such
// an entry means "exists and lasts some time".
struct Timeline
{
    std::string name;
    float atLeast = 0.f; // seconds the timeline must last (it outlasts a timer of the game)
};

// Describes one named node and, through `inner`, a whole subtree. The fields are filled by
// position in the tables below, so a new field belongs at the end, and a default keeps the short
// forms such as {"boostNd"} valid.
struct Member
{
    std::string name;
    Kind kind = Kind::Node;
    std::vector<Timeline> timelines = {}; // for a widget or stand-in: its own
    std::string className = {};           // for a stand-in
    std::vector<Member> inner = {};       // for a widget or stand-in: its own members
};

// One scene file and what it must hold. The tables fill it by position: file, root class, members,
// timelines, selectors, further classes.
struct SceneCase
{
    std::string file;
    std::string rootClass; // empty: a plain "RIdezLayer"
    std::vector<Member> members;
    std::vector<Timeline> timelines;
    std::vector<std::string> selectors = {}; // control callbacks the root resolves
    std::vector<std::string> classes = {};   // further custom classes of the file
};

// Words for the failure messages of expectMembers(). The return after the switch covers a value
// outside the enumeration.
const char* kindName(Kind kind)
{
    switch (kind) {
    case Kind::Node:
        return "node";
    case Kind::Sprite:
        return "sprite";
    case Kind::Label:
        return "label";
    case Kind::Layer:
        return "layer";
    case Kind::Button:
        return "button";
    case Kind::Widget:
        return "widget";
    case Kind::StandIn:
        return "stand-in";
    case Kind::Particle:
        return "particle system";
    }
    return "?";
}

// Tests the node's type by dynamic_cast, which gives null for a null node, so a member that was
// not found fails for every kind without a separate check.
bool isKind(Node* node, Kind kind, const std::string& className)
{
    switch (kind) {
    case Kind::Node:
        return node != nullptr;
    case Kind::Sprite:
        return dynamic_cast<fenmo2d::Sprite*>(node) != nullptr;
    case Kind::Label:
        return dynamic_cast<fenmo2d::Label*>(node) != nullptr;
    case Kind::Layer:
        return dynamic_cast<fenmo2d::Layer*>(node) != nullptr;
    // Three things must hold: the node is a RIdezBtn, its inner member is a real Control, and the
    // button reports itself armed.
    case Kind::Button: {
        auto* button = dynamic_cast<RIdezBtn*>(node);
        return button && dynamic_cast<Control*>(button->getByName(RIdezBtn::kButtonMember)) &&
               button->isArmed();
    }
    case Kind::Widget:
        return dynamic_cast<RIdezLayer*>(node) != nullptr;
    // The type alone would accept any custom class, so the name stored by StandIn::make() decides.
    case Kind::StandIn: {
        auto* standIn = dynamic_cast<StandIn*>(node);
        return standIn && standIn->getName() == className;
    }
    case Kind::Particle:
        return dynamic_cast<fenmo2d::ParticleSystemQuad*>(node) != nullptr;
    }
    return false;
}

// Uses EXPECT throughout, so one run reports every timeline that is missing or too short rather
// than the first.
void expectTimelines(RIdezLayer* layer, const std::vector<Timeline>& timelines, const std::string& what)
{
    for (const Timeline& t : timelines) {
        const float length = layer->iAnimTime(t.name);
        EXPECT_GT(length, 0.f) << what << ": timeline \"" << t.name << "\"";
        // For example, the fork's "left" must last at least 1.37 s: a length of 1.3 passes the
        // check above but fails here.
        EXPECT_GE(length, t.atLeast) << what << ": timeline \"" << t.name << "\"";
    }
}

// Checks the members, then goes down into each one that is a layer, where names are looked up on
// that layer and not on the root. A missing member is reported and the walk goes on.
void expectMembers(RIdezLayer* layer, const std::vector<Member>& members, const std::string& what)
{
    for (const Member& m : members) {
        Node* node = layer->getByName(m.name);
        EXPECT_TRUE(isKind(node, m.kind, m.className))
            << what << ": " << m.name << " is no " << kindName(m.kind);
        if (auto* widget = dynamic_cast<RIdezLayer*>(node)) {
            expectTimelines(widget, m.timelines, m.name);
            expectMembers(widget, m.inner, m.name);
        }
    }
}

// Whether the node and every parent up to the root are visible.
bool shown(Node* node)
{
    // Reads the visible flags only. A node scaled down to nothing still counts as shown, which is
    // why the star and gift bag checks look at the scale too.
    for (; node; node = node->getParent())
        if (!node->isVisible()) return false;
    return true;
}

// Every custom class a case names, so that the file reads in one go.
std::vector<std::string> classesOf(const SceneCase& c)
{
    // Repeats are kept: lyPopupLevel lists "CellGoal" once for each of its four goals, and
    // readScene() then registers that name again with an equivalent loader.
    std::vector<std::string> classes = c.classes;
    if (!c.rootClass.empty()) classes.push_back(c.rootClass);
    // Holds pointers into the case, which stays unchanged during the walk. A stack replaces
    // recursion, and the order of the result does not matter.
    std::vector<const Member*> todo;
    for (const Member& m : c.members)
        todo.push_back(&m);
    while (!todo.empty()) {
        const Member* m = todo.back();
        todo.pop_back();
        if (!m->className.empty()) classes.push_back(m->className);
        // Nested classes count as well: in lyPopupLevel the gift box is a member of the egg, which
        // is itself a member of the popup.
        for (const Member& inner : m->inner)
            todo.push_back(&inner);
    }
    return classes;
}

// Brings up a drawing context and the start-up steps before each test, so scenes can be both read
// and drawn.
class PackageScenes : public startup_test::StartupTest
{
  protected:
    void SetUp() override
    {
        StartupTest::SetUp();
        // The view first, so that the sheets' pages become textures of its context.
        fenmo2d::test::GLTestEnv::setUp(fenmo2d::Size(640.f, 1136.f));
        // Runs start-up as far as the sprite sheets. The pictures named by the scenes are looked
        // up in those sheets, so reading a scene earlier would log them as missing.
        GameApplication app;
        for (int step : {1, 2, 3, 13, 15, 17})
            runStep(app, step);
    }

    // Reads each case once and checks its root, members, timelines and log. A failed ASSERT leaves
    // this function, so the cases after that one are not checked in that run.
    void checkCases(const std::vector<SceneCase>& cases)
    {
        for (const SceneCase& c : cases) {
            SCOPED_TRACE(c.file);
            // Cleared before the read, so that the log counts below belong to this file alone.
            clear();
            RIdezLayer* root = readScene(c.file, classesOf(c));
            ASSERT_NE(root, nullptr);
            // Keeps the tree alive through the checks, paired with the release at the end of the
            // loop.
            root->retain();
            // Selectors can be checked only here, as a plain RIdezLayer root keeps no record of
            // what it resolved.
            if (!c.rootClass.empty()) {
                auto* standIn = dynamic_cast<StandIn*>(root);
                ASSERT_NE(standIn, nullptr) << "the root is no " << c.rootClass;
                EXPECT_EQ(standIn->getName(), c.rootClass);
                for (const std::string& selector : c.selectors)
                    EXPECT_TRUE(standIn->resolved.count(selector)) << "no control calls " << selector;
            }
            expectMembers(root, c.members, c.file);
            expectTimelines(root, c.timelines, c.file);
            // A scene can load with its members in place and still lack a picture or a loader, so
            // the log has to be free of these messages too.
            EXPECT_EQ(count("not found"), 0) << joined();
            EXPECT_EQ(count("no corresponding node loader"), 0) << joined();
            EXPECT_EQ(count("cannot be loaded"), 0) << joined();
            root->release();
        }
    }

    // Runs a node on a scene of the design size for `seconds` and returns the last frame.
    fenmo2d::RgbaImage draw(Node* content, float seconds, const fenmo2d::Color4B& background)
    {
        // Builds a new scene for each call, with the background added first so that the content is
        // drawn over it.
        auto* director = fenmo2d::Director::getInstance();
        fenmo2d::Scene* scene = fenmo2d::Scene::create();
        scene->addChild(fenmo2d::LayerColor::create(background));
        // A node drawn before moves over, running timelines and all.
        content->retain();
        // Passing false leaves actions and timelines in place, so a second draw() of the same node
        // continues where the first stopped. The retain above keeps the node alive while it has no
        // parent.
        content->removeFromParentAndCleanup(false);
        scene->addChild(content);
        // The scene holds its own reference by now, so the temporary one can go.
        content->release();
        // Only the first draw of a test finds no running scene; later ones replace the scene
        // before them.
        if (director->getRunningScene())
            director->replaceScene(scene);
        else
            director->runWithScene(scene);
        // Thirty steps a second and at least one: 0.5 s gives 15 steps of 1/30 s. With 0 s there
        // is a single step of no length, which the tests use to put a popup on stage without
        // moving time on.
        const int frames = std::max(1, int(seconds * 30.f));
        for (int i = 0; i < frames; ++i)
            director->stepFrame(seconds / frames);
        // Draws once more without advancing time, so the picture read back shows the state after
        // the last step.
        director->stepFrame(0.f);
        return fenmo2d::Screenshot::readScreen();
    }

    static void writePreview(const fenmo2d::RgbaImage& image, const std::string& name)
    {
        // Creates the folder when it is absent; one that already exists is no error.
        const std::string folder = std::string(PLUMORA_TEST_OUT) + "/art_preview";
        std::filesystem::create_directories(folder);
        fenmo2d::Screenshot::writePng(folder + "/" + name + ".png", image);
    }

    // Counts pixels whose red, green and blue differences add up to more than 12; alpha is
    // ignored. Against (120, 70, 160), a pixel of (124, 74, 164) sums to 12 and is not counted,
    // while (125, 74, 164) sums to 13 and is.
    static int differingPixels(const fenmo2d::RgbaImage& image, const fenmo2d::Color4B& background)
    {
        int n = 0;
        // Four bytes make a pixel, and the i + 3 bound keeps the loop from reading past the
        // buffer.
        for (size_t i = 0; i + 3 < image.pixels.size(); i += 4)
            n += std::abs(image.pixels[i] - background.r) + std::abs(image.pixels[i + 1] - background.g) +
                     std::abs(image.pixels[i + 2] - background.b) >
                 12;
        return n;
    }
};

const fenmo2d::Color4B kLevelBackground(120, 70, 160, 255);
const std::string kAssets = std::string(PLUMORA_PACKAGE_DIR) + "/assets/";

// The button of the booster bar and its show copy, the bar, the booster art
// of every kind, and the effects the boosters play on the board.
TEST_F(PackageScenes, BoosterScenesHaveTheirMembersAndTimelines)
{
    // The minimum lengths are sums of the turn's delays: the cross needs 1.8 + 1.4 = 3.2 s so that
    // it is still there for the column, and the gloves need 0.4 + 0.7 = 1.1 s to carry. Shortening
    // an effect below its minimum would end it before its turn does.
    std::vector<SceneCase> cases = {
        {"IG_Boost1.scenova",
         "IG_Boost",
         {{"imgIcon", Kind::Sprite},
          {"lbNum", Kind::Label},
          {"lbBg", Kind::Sprite},
          {"boostNd", Kind::Node},
          {"boostPos", Kind::Layer}},
         {{"UseBoost"}, {"GetBoost"}, {"NoBoost"}},
         {"onBoostTapped"}},
        {"IG_BoostBar.scenova",
         "IG_BoostBar",
         {{"nd_boost1"}, {"nd_boost2"}, {"nd_boost3"}, {"nd_boost4"}, {"nd_boost5"}, {"boostNd"}},
         {}},
        {"IG_BoostCandyEfx.scenova", "IG_BoostCandyEfx", {{"boostOutNd"}}, {{"init"}, {"1"}}},
        {"lyBoostColorShow.scenova",
         "LyBoostColorShow",
         {{"btnOk", Kind::Button}, {"imgIcon", Kind::Sprite}, {"imgIcon1", Kind::Sprite}, {"boostNd"}},
         {}},
        // The fork's turn starts 1.37 s after the release; the cherry's and the
        // bees' at 1.8 s; the cross's row at 1.8 s and its column 1.4 s later.
        {"efxBoostFork.scenova", "", {}, {{"left", 1.37f}, {"right", 1.37f}}},
        {"efxBoostStraw.scenova", "", {}, {{"huxi"}}},
        {"efxBoostPower.scenova", "", {}, {{"huxi", 1.8f}}},
        {"efxBoostCrossX.scenova", "", {}, {{"huxi", 3.2f}}},
        {"efxBoostBeeHor.scenova", "", {}, {{"loop", 1.8f}}},
        {"efxBoostBeeVer.scenova", "", {}, {{"loop", 1.8f}}},
        // The gloves carry for 0.4 s + 0.7 s and leave 1.4 s after the carrying began.
        {"efxBoostGlove.scenova",
         "",
         {},
         {{"in right"}, {"in left"}, {"left", 1.1f}, {"right", 1.1f}, {"out right"}, {"out left"}, {"out"}}},
        {"efxChange.scenova", "", {}, {{"change"}}},
    };
    // The booster art by kind (13 to 15 are the special candies' own scenes).
    const std::vector<std::string> art = {"Boost_BigBoom",   "Boost_Xcross", "Boost_Single", "Boost_Change",
                                          "Boost_SameColor", "Boost_Hor",    "Boost_Ver",    "Boost_Reroll"};
    // These scenes are bound by no member or timeline name, so their check is that they read into
    // a layer and log no missing picture or loader.
    for (const std::string& name : art)
        cases.push_back({name + ".scenova", "", {}, {}});
    checkCases(cases);
}

TEST_F(PackageScenes, BoosterButtonControlCallsItsOwner)
{
    RIdezLayer* button = readScene("IG_Boost1.scenova", {"IG_Boost"});
    ASSERT_NE(button, nullptr);
    button->retain();
    auto* standIn = dynamic_cast<StandIn*>(button);
    ASSERT_NE(standIn, nullptr);
    Control* control = nullptr;
    // Looks for the control by type, walking the whole tree, because this test relies on no member
    // name for it. The walk stops at the first Control found.
    std::vector<Node*> todo = {button};
    while (!todo.empty() && !control) {
        Node* n = todo.back();
        todo.pop_back();
        control = dynamic_cast<Control*>(n);
        for (Node* child : n->getChildren())
            todo.push_back(child);
    }
    ASSERT_NE(control, nullptr);
    // A tap reports once, on the release inside; a press alone does nothing.
    control->sendActionsForControlEvents(Control::EventType::TOUCH_DOWN);
    // The press was sent and the count is still zero, so the file must bind the callback to the
    // release and not to the press.
    EXPECT_EQ(standIn->calls, 0);
    control->sendActionsForControlEvents(Control::EventType::TOUCH_UP_INSIDE);
    EXPECT_EQ(standIn->calls, 1);
    // The hit area covers the slot's disc.
    EXPECT_GE(control->getContentSize().width, 90.f);
    button->release();
}

// A slot given a booster as the button's code does: the art at "boostPos" in
// "boostNd", the empty-slot icon hidden, the count shown.
RIdezLayer* slotWith(const std::string& art, int count)
{
    // Returns null only when the scene cannot be read. The slot is not retained, so the caller
    // adds it to a parent before stepping frames.
    RIdezLayer* slot = readScene("IG_Boost1.scenova", {"IG_Boost"});
    if (!slot) return nullptr;
    // An empty art name stands for an empty slot and leaves its icon showing.
    if (!art.empty()) {
        slot->getByName("imgIcon")->setVisible(false);
        Node* look = RIdezLayer::Layer(art);
        // The art goes into "boostNd" but takes its place from "boostPos", a layer that serves
        // only to hold a position.
        look->setPosition(slot->getByName("boostPos")->getPosition());
        slot->getByName("boostNd")->addChild(look);
    }
    slot->getLabel("lbNum")->setString(std::to_string(count));
    // A count of zero plays "NoBoost" even when the slot has art, which the first slot of the
    // preview shows.
    slot->iPlayAnim(count > 0 ? "GetBoost" : "NoBoost");
    return slot;
}

TEST_F(PackageScenes, BoosterBarPreview)
{
    RIdezLayer* bar = readScene("IG_BoostBar.scenova", {"IG_BoostBar"});
    ASSERT_NE(bar, nullptr);
    bar->setPosition(320.f, 200.f);
    // Covers the looks a slot can have: art with no boosters left, art with counts of 1, 2 and 3,
    // and a slot with no art at all.
    const std::vector<std::pair<std::string, int>> slots = {{"Boost_Single.scenova", 0},
                                                            {"Boost_Xcross.scenova", 1},
                                                            {"Boost_Reroll.scenova", 2},
                                                            {"", 0},
                                                            {"Boost_BigBoom.scenova", 3}};
    // Slot places are measured from the middle of the bar, so a place plus 52 units to its side
    // has to stay within half the tray's width.
    fenmo2d::Size trayBox = bar->getByName("barBg")->getContentSize();
    for (size_t i = 0; i < slots.size(); ++i) {
        RIdezLayer* slot = slotWith(slots[i].first, slots[i].second);
        ASSERT_NE(slot, nullptr);
        // The vector counts from 0 and the scene's names from 1: i = 0 is "nd_boost1".
        Node* place = bar->getByName("nd_boost" + std::to_string(i + 1));
        ASSERT_NE(place, nullptr);
        // Every slot sits on the tray.
        EXPECT_LT(std::abs(place->getPositionX()) + 52.f, trayBox.width / 2.f) << i + 1;
        slot->setPosition(place->getPosition());
        bar->getByName("boostNd")->addChild(slot);
    }
    // The other boosters, and a selected copy floating over the third slot.
    const std::vector<std::string> more = {"Boost_Change.scenova", "Boost_SameColor.scenova",
                                           "Boost_Hor.scenova", "Boost_Ver.scenova"};
    auto* root = Node::create();
    root->addChild(bar);
    for (size_t i = 0; i < more.size(); ++i) {
        RIdezLayer* slot = slotWith(more[i], 1);
        // Four slots at x = 128, 256, 384 and 512, spread evenly over the 640-unit width.
        slot->setPosition(128.f + 128.f * i, 420.f);
        root->addChild(slot);
    }
    RIdezLayer* copy = slotWith("Boost_Xcross.scenova", 1);
    copy->setPosition(320.f, 620.f);
    // Replaces the "GetBoost" that slotWith() started, so the copy is drawn in its selected state.
    copy->iPlayAnim("UseBoost");
    root->addChild(copy);
    const fenmo2d::RgbaImage image = draw(root, 1.f, kLevelBackground);
    writePreview(image, "booster_bar");
    // The pictures are not compared with a stored one. The count only proves that much more than
    // an empty background was drawn.
    EXPECT_GT(differingPixels(image, kLevelBackground), 60000);
}

// A pattern for the pointing hand. Its name is empty because each popup uses its own; hand() fills
// it in.
const Member kHand = {"", Kind::Widget, {{"Init"}, {"Init in"}}};
Member hand(const std::string& name)
{
    Member m = kHand;
    m.name = name;
    return m;
}
const Member kAds = {"tamblinAds", Kind::StandIn, {}, "TamblinGameOverIconAdLayer", {{"nodeSlide"}}};

TEST_F(PackageScenes, PopupScenesHaveTheirMembersAndTimelines)
{
    // The 0.8 s minimum matters to ConfirmHeartsShowWholeBreakingAndBroken, which looks at the
    // breaking heart after 0.5 s and expects it to be whole still.
    const std::vector<Timeline> heart = {{"whole"}, {"broken"}, {"wholeToBroken", 0.8f}};
    checkCases({
        {"lyGameWin.scenova",
         "LyGameWin",
         {{"lbLevel", Kind::Label},
          {"btnContinue", Kind::Button},
          {"btnEvaluate", Kind::Button},
          {"btnClose", Kind::Button},
          {"bmf_score", Kind::Label},
          {"bmf_high_score", Kind::Label},
          {"nd_shouzhi_play"},
          hand("shouzhi_play"),
          kAds},
         {{"in1"}, {"in2"}, {"in3"}, {"out1"}, {"out2"}, {"out3"}}},
        {"lyGameLose.scenova",
         "LyGameLose",
         {{"btnAdsVideo", Kind::Button},
          {"btnAdsRetry", Kind::Button},
          {"btnRetry", Kind::Button},
          {"btnClose", Kind::Button},
          {"lbLevel", Kind::Label},
          {"nd_shouzhi_play"},
          hand("shouzhi_play"),
          {"nd_shouzhi_ads_video"},
          hand("shouzhi_ads_video"),
          {"nd_shouzhi_ads_play"},
          hand("shouzhi_ads_play"),
          kAds},
         {{"in"}, {"in ads"}, {"on ads"}, {"on ads after 5s"}, {"out"}, {"out ads"}}},
        {"lyConfirm.scenova",
         "LyConfirm",
         {{"btnCancel", Kind::Button},
          {"btnOk", Kind::Button},
          {"heart1", Kind::Widget, heart},
          {"heart2", Kind::Widget, heart},
          {"heart3", Kind::Widget, heart},
          {"heart4", Kind::Widget, heart},
          {"heart5", Kind::Widget, heart}},
         {{"out"}}},
        {"lyBoostHeartShow.scenova",
         "LyBoostHeartShow",
         {{"heartGiftBox", Kind::StandIn, {{"open"}}, "IG_HeartGiftBox", {{"btnOpenGift", Kind::Button}}},
          {"nd_shouzhi_gift"}},
         {{"out"}}},
        {"IG_Hand.scenova", "", {}, {{"Init"}, {"Init in"}}},
        {"TamblinGameOverIconAdLayer.scenova", "TamblinGameOverIconAdLayer", {{"nodeSlide"}}, {}},
    });
    // The house-ad list takes the size of its host as the size of its view.
    RIdezLayer* ads = readScene("TamblinGameOverIconAdLayer.scenova", {"TamblinGameOverIconAdLayer"});
    ASSERT_NE(ads, nullptr);
    // The two sizes are lower bounds, so the host can grow freely but not shrink to where the list
    // would have no room.
    EXPECT_GT(ads->getByName("nodeSlide")->getContentSize().width, 300.f);
    EXPECT_GT(ads->getByName("nodeSlide")->getContentSize().height, 60.f);
}

// Runs the scene's timelines and the engine's actions for `seconds`.
void run(float seconds)
{
    // Moves time on without touching the scene, so the node must already be on the running one.
    // The popup tests call draw() with 0 s first for that reason.
    auto* director = fenmo2d::Director::getInstance();
    // The same step rule as draw(): about 30 steps a second, never fewer than one, and together
    // exactly the time asked for.
    const int frames = std::max(1, int(seconds * 30.f));
    for (int i = 0; i < frames; ++i)
        director->stepFrame(seconds / frames);
}

TEST_F(PackageScenes, MapPopupScenesHaveTheirMembersAndTimelines)
{
    const Member cell = {
        "", Kind::StandIn, {}, "CellGoal", {{"spGoal", Kind::Sprite}, {"lbGoal", Kind::Label}}};
    // Copies the cell and sets only the name, so the four goals are held to the same class and
    // inner members.
    auto goal = [&](const char* name) {
        Member m = cell;
        m.name = name;
        return m;
    };
    const Member box = {"giftbox",
                        Kind::StandIn,
                        {{"waitopen"}, {"open"}},
                        "IG_BoostGiftBox",
                        {{"btnOpenGift", Kind::Button},
                         {"boost_gift1", Kind::Sprite},
                         {"boost_gift1_top", Kind::Sprite},
                         {"boost_gift2", Kind::Sprite},
                         {"boost_gift2_top", Kind::Sprite},
                         {"boost_gift_lbNum1", Kind::Label},
                         {"boost_gift_lbNum2", Kind::Label},
                         {"boostNd1"},
                         {"boostNd2"}}};
    // The box is nested inside the egg, so expectMembers() looks it up on the egg, and its buttons
    // and labels on the box.
    const Member egg = {"egg", Kind::StandIn, {{"waitopen"}, {"1"}, {"3"}}, "IG_BoostGiftEgg", {box}};
    std::vector<Member> power = {{"btnClose", Kind::Button},
                                 {"btnPowerSpeed", Kind::Button},
                                 {"spTimeProgress", Kind::Sprite},
                                 {"lbSpeed", Kind::Label},
                                 {"lbPowerNum", Kind::Label},
                                 {"powerBornNode"},
                                 {"powerBornPos", Kind::Sprite},
                                 {"powerTargetPos", Kind::Sprite},
                                 {"fruitTargetPos"},
                                 {"guideNodeSpeed"},
                                 {"guideNodeClose"},
                                 {"adsNode"},
                                 {"imgBg"},
                                 {"boxNode"}};
    // Adds fruit1 to fruit5, each with the target place of the same number, which together make
    // ten members.
    for (int k = 1; k <= 5; ++k) {
        power.push_back({"fruit" + std::to_string(k), Kind::Sprite});
        power.push_back({"fruitTargetPos" + std::to_string(k)});
    }
    checkCases({
        {"lyPopupLevel.scenova",
         "LyPopupLevel",
         {{"nd_shouzhi_gift"},
          {"nd_shouzhi_play"},
          hand("shouzhi_gift"),
          hand("shouzhi_play"),
          {"nd_target"},
          goal("lyGoal1"),
          goal("lyGoal2"),
          goal("lyGoal3"),
          goal("lyGoal4"),
          {"star1", Kind::Widget},
          {"star2", Kind::Widget},
          {"star3", Kind::Widget},
          {"lbLevel", Kind::Label},
          {"btnX", Kind::Button},
          {"btnPlay", Kind::Button},
          {"nd_mormal"},
          {"nd_egg"},
          egg},
         {{"in1"}, {"in2"}, {"out"}}},
        {"IG_MapHeart.scenova",
         "IG_MapHeart",
         {{"btnLifeShop", Kind::Node},
          {"lbLife", Kind::Label},
          {"lbLifeCD", Kind::Label},
          {"imgPlus", Kind::Sprite},
          {"imgPlusFull", Kind::Sprite},
          {"sp_lbBg", Kind::Sprite}},
         {},
         {"onLifeShop"}},
        {"IG_MapPower.scenova", "IG_MapPower", {{"lbLife", Kind::Label}, {"sp_lbBg", Kind::Sprite}}, {}},
        {"lyPower.scenova", "LyPower", power, {{"in1"}}},
    });
    // "btnLifeShop" is a bare control and not a RIdezBtn, so the table lists it as a plain node
    // and its type is checked here.
    RIdezLayer* heart = readScene("IG_MapHeart.scenova", {"IG_MapHeart"});
    ASSERT_NE(heart, nullptr);
    EXPECT_NE(dynamic_cast<Control*>(heart->getByName("btnLifeShop")), nullptr);
    // The booster pictures the gift box shows.
    for (const char* file :
         {"Boost_Single.scenova", "Boost_Hor.scenova", "Boost_Ver.scenova", "Boost_Change.scenova"})
        EXPECT_NE(RIdezLayer::Layer(file), nullptr) << file;
    EXPECT_NE(fenmo2d::SpriteFrameCache::getInstance()->getSpriteFrameByName("power_23_01.png"), nullptr);
}

TEST_F(PackageScenes, MapWidgetPreviews)
{
    const fenmo2d::Color4B sky(96, 170, 220, 255);
    auto* bar = fenmo2d::Node::create();
    RIdezLayer* heart = readScene("IG_MapHeart.scenova", {"IG_MapHeart"});
    RIdezLayer* heartFull = readScene("IG_MapHeart.scenova", {"IG_MapHeart"});
    RIdezLayer* power = readScene("IG_MapPower.scenova", {"IG_MapPower"});
    ASSERT_TRUE(heart && heartFull && power);
    heart->getLabel("lbLife")->setString("3");
    heart->getLabel("lbLifeCD")->setString("12:48");
    // Gives the second widget its full look by swapping the two plus pictures, so that both states
    // appear in one preview.
    heartFull->getSprite("imgPlus")->setVisible(false);
    heartFull->getSprite("imgPlusFull")->setVisible(true);
    heart->setPosition(fenmo2d::Vec2(140, 1060));
    heartFull->setPosition(fenmo2d::Vec2(140, 980));
    power->setPosition(fenmo2d::Vec2(500, 1060));
    for (Node* widget : {static_cast<Node*>(heart), static_cast<Node*>(heartFull), static_cast<Node*>(power)})
        bar->addChild(widget);
    const fenmo2d::RgbaImage image = draw(bar, 0.2f, sky);
    writePreview(image, "map_lives_widgets");
    EXPECT_GT(differingPixels(image, sky), 20000);

    // The out-of-lives popup after its "out": the box stays for its flight.
    RIdezLayer* gift = readScene("lyBoostHeartShow.scenova", {"LyBoostHeartShow", "IG_HeartGiftBox"});
    ASSERT_NE(gift, nullptr);
    // Played before the popup is on a scene; the timeline moves on with the frames that draw()
    // steps.
    gift->getCoreLayer("heartGiftBox")->iPlayAnim("open");
    draw(gift, 1.1f, sky);
    gift->iPlayAnim("out");
    // Draws the same popup a second time. It moves to a new scene with its timelines running, so
    // "out" plays here for half a second.
    const fenmo2d::RgbaImage out = draw(gift, 0.5f, sky);
    writePreview(out, "heart_gift_after_out");
    // The box must stay visible together with all its parents, so "out" may not hide a node above
    // it.
    EXPECT_TRUE(shown(gift->getByName("heartGiftBox")));
    EXPECT_GT(differingPixels(out, sky), 8000);
}

TEST_F(PackageScenes, WinPopupShowsAsManyStarsAsItsEntry)
{
    for (int stars = 1; stars <= 3; ++stars) {
        SCOPED_TRACE(stars);
        RIdezLayer* popup = readScene("lyGameWin.scenova", {"LyGameWin", "TamblinGameOverIconAdLayer"});
        ASSERT_NE(popup, nullptr);
        const std::string entry = "in" + std::to_string(stars);
        // Puts the popup on the running scene without advancing time, so that the entry starts
        // from the file's first state.
        draw(popup, 0.f, kLevelBackground);
        popup->iPlayAnim(entry);
        // Through the entry and well into the loop that follows it.
        run(popup->iAnimTime(entry) + 2.f);
        for (int i = 1; i <= 3; ++i) {
            Node* star = popup->getByName("star" + std::to_string(i));
            ASSERT_NE(star, nullptr);
            // Shown and more than half size must match i <= stars: with two stars, the first and
            // second have to pass and the third has to fail. Both parts are needed because a star
            // can be visible at a scale near zero.
            EXPECT_EQ(shown(star) && star->getScale() > 0.5f, i <= stars) << "star " << i;
        }
        // Leaving keeps them.
        popup->iPlayAnim("out" + std::to_string(stars));
        // A short time into "out", enough for a wrong first key to show while the stars should
        // still be large.
        run(0.1f);
        EXPECT_GT(popup->getByName("star" + std::to_string(stars))->getScale(), 0.5f);
        // With three stars the third is meant to be large, so it is checked only for one and two.
        // The braces keep the macro's own if and else apart from this one.
        if (stars < 3) { EXPECT_LT(popup->getByName("star3")->getScale(), 0.1f); }
    }
}

TEST_F(PackageScenes, LosePopupFacesShowTheirOwnButtons)
{
    // Timelines to play in order, and whether the face with the video buttons must be the one left
    // showing.
    struct Case
    {
        std::vector<std::string> timelines;
        bool video;
    };
    const Case cases[] = {{{"in"}, false},
                          {{"in ads"}, true},
                          {{"in ads", "on ads after 5s"}, true},
                          {{"in", "out"}, false},
                          {{"in ads", "out ads"}, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.timelines.back());
        RIdezLayer* popup = readScene("lyGameLose.scenova", {"LyGameLose", "TamblinGameOverIconAdLayer"});
        ASSERT_NE(popup, nullptr);
        draw(popup, 0.f, kLevelBackground);
        // Each timeline gets 0.3 s before the next one starts, so a row such as "in", "out" also
        // tests that leaving does not bring up the other face's buttons.
        for (const std::string& t : c.timelines) {
            popup->iPlayAnim(t);
            run(0.3f);
        }
        // The two faces exclude each other: the plain retry button shows exactly when the two ad
        // buttons do not. The close button belongs to both.
        EXPECT_EQ(shown(popup->getByName("btnRetry")), !c.video);
        EXPECT_EQ(shown(popup->getByName("btnAdsVideo")), c.video);
        EXPECT_EQ(shown(popup->getByName("btnAdsRetry")), c.video);
        EXPECT_TRUE(shown(popup->getByName("btnClose")));
        // The hands wait hidden until the popup shows them.
        for (const char* holder : {"nd_shouzhi_play", "nd_shouzhi_ads_video", "nd_shouzhi_ads_play"})
            EXPECT_FALSE(shown(popup->getByName(holder))) << holder;
    }
    // "in ads" runs on into "on ads" by itself.
    RIdezLayer* popup = readScene("lyGameLose.scenova", {"LyGameLose", "TamblinGameOverIconAdLayer"});
    draw(popup, 0.f, kLevelBackground);
    popup->iPlayAnim("in ads");
    // Waits out the whole entry and a further second, so the button is looked at while the
    // follow-on timeline plays.
    run(popup->iAnimTime("in ads") + 1.f);
    EXPECT_TRUE(shown(popup->getByName("btnAdsVideo")));
}

TEST_F(PackageScenes, ConfirmHeartsShowWholeBreakingAndBroken)
{
    RIdezLayer* popup = readScene("lyConfirm.scenova", {"LyConfirm"});
    ASSERT_NE(popup, nullptr);
    draw(popup, 0.f, kLevelBackground);
    // Three lives: whole, whole, whole, breaking, broken.
    const char* states[] = {"whole", "whole", "whole", "wholeToBroken", "broken"};
    // The array counts from 0 and the hearts from 1, so states[3], the breaking one, goes to
    // "heart4".
    for (int i = 0; i < 5; ++i)
        popup->getCoreLayer("heart" + std::to_string(i + 1))->iPlayAnim(states[i]);
    run(0.5f);
    // Takes the heart's number from 1. "full" is looked up inside that heart, since all five are
    // copies with the same inner names.
    auto full = [&](int i) {
        return shown(popup->getCoreLayer("heart" + std::to_string(i))->getByName("full"));
    };
    EXPECT_TRUE(full(1));
    EXPECT_TRUE(full(4)); // still whole while it shakes
    EXPECT_FALSE(full(5));
    // Reads the screen directly, because a call to draw() would move the popup to a new scene and
    // step time further.
    writePreview(fenmo2d::Screenshot::readScreen(), "confirm_breaking");
    // Brings the total to 1.7 s, by which time the breaking heart has to be broken while an
    // untouched one stays whole.
    run(1.2f);
    EXPECT_TRUE(full(3));
    EXPECT_FALSE(full(4));
    // Cancel makes the breaking heart whole again.
    popup->getCoreLayer("heart4")->iPlayAnim("whole");
    run(0.3f);
    // Playing "whole" must undo everything the breaking left behind, including the hidden picture.
    EXPECT_TRUE(full(4));
}

TEST_F(PackageScenes, PopupPreviews)
{
    RIdezLayer* win = readScene("lyGameWin.scenova", {"LyGameWin", "TamblinGameOverIconAdLayer"});
    ASSERT_NE(win, nullptr);
    win->getLabel("lbLevel")->setString("12");
    win->getLabel("bmf_score")->setString("18460");
    win->getLabel("bmf_high_score")->setString("21300");
    // The hand's holder has to be visible as well, because a hidden parent hides all that is under
    // it.
    win->getByName("nd_shouzhi_play")->setVisible(true);
    win->getCoreLayer("shouzhi_play")->iPlayAnim("Init in");
    win->iPlayAnim("in3");
    fenmo2d::RgbaImage image = draw(win, 2.f, kLevelBackground);
    writePreview(image, "win_popup");
    // Only the win popup is measured in this test; the others are written out for a person to look
    // at.
    EXPECT_GT(differingPixels(image, kLevelBackground), 200000);

    RIdezLayer* lose = readScene("lyGameLose.scenova", {"LyGameLose", "TamblinGameOverIconAdLayer"});
    ASSERT_NE(lose, nullptr);
    lose->getLabel("lbLevel")->setString("37");
    lose->iPlayAnim("in ads");
    writePreview(draw(lose, 1.5f, kLevelBackground), "lose_popup_video");
    // Reuses the popup that has just shown its video face, so this picture also shows whether "in"
    // clears that face away.
    lose->iPlayAnim("in");
    writePreview(draw(lose, 1.f, kLevelBackground), "lose_popup");

    RIdezLayer* gift = readScene("lyBoostHeartShow.scenova", {"LyBoostHeartShow", "IG_HeartGiftBox"});
    ASSERT_NE(gift, nullptr);
    gift->getCoreLayer("shouzhi_gift")->iPlayAnim("Init in");
    writePreview(draw(gift, 1.f, kLevelBackground), "heart_gift_popup");
    gift->getCoreLayer("heartGiftBox")->iPlayAnim("open");
    writePreview(draw(gift, 0.8f, kLevelBackground), "heart_gift_open");

    RIdezLayer* reveal = readScene("lyBoostColorShow.scenova", {"LyBoostColorShow"});
    ASSERT_NE(reveal, nullptr);
    // Adds the art to "boostNd" before drawing, as this scene holds the frame of the reveal and
    // not a booster.
    reveal->getByName("boostNd")->addChild(RIdezLayer::Layer("Boost_Reroll.scenova"));
    writePreview(draw(reveal, 1.f, kLevelBackground), "booster_reveal");
}

// File names without their extension. A name added here is checked for its button by the test
// below; a preview needs its own entry in TutorialAndWidgetPreviews.
const std::vector<std::string> kGuides = {
    "guide_candy_normal",  "guide_candy_hor",        "guide_candy_bomb",     "guide_candy_killall",
    "guide_candy_hv",      "guide_candy_rainbow_hv", "guide_boost_1_fork",   "guide_boost_1_hor",
    "guide_boost_1_ver",   "guide_boost_1_boom",     "guide_boost_1_glove",  "guide_boost_2_hor",
    "guide_boost_2_ver",   "guide_boost_2_xcross",   "guide_boost_2_cherry", "guide_boost_2_straw",
    "guide_boost_2_reroll"};

TEST_F(PackageScenes, GiftProgressAndTutorialScenesHaveTheirMembersAndTimelines)
{
    std::vector<SceneCase> cases = {
        {"IG_BoostGiftBag1.scenova",
         "IG_BoostGiftBag",
         {{"sp_progress", Kind::Sprite}, {"lbTime", Kind::Label}, {"rootNode"}},
         {{"init"}, {"finish"}},
         {"onBoostTapped"}},
        {"lyWIFI.scenova", "", {}, {{"init"}}},
        {"IG_BoostProgress.scenova",
         "IG_BoostProgress",
         {{"sp_progress", Kind::Sprite}, {"lbPrecent", Kind::Label}, {"nd_flyPos"}},
         {{"init"}, {"collect"}, {"finish"}}},
    };
    // Every step closes by its button.
    for (const std::string& guide : kGuides)
        cases.push_back({guide + ".scenova", "", {{"callbackBtn", Kind::Button}}, {}});
    // The fixed widgets and the tutorial steps run through one call, so each gets the same checks
    // on the log.
    checkCases(cases);
}

// The countdown label rides the bar's top (the bag puts it between the bar's
// bottom minus 5 and its top); the bar stands beside the bag, inside the button.
TEST_F(PackageScenes, GiftBagLabelAndBarShareTheirColumn)
{
    RIdezLayer* bag = readScene("IG_BoostGiftBag1.scenova", {"IG_BoostGiftBag"});
    ASSERT_NE(bag, nullptr);
    Node* bar = bag->getByName("sp_progress");
    Node* label = bag->getByName("lbTime");
    // Positions are relative to the parent, so comparing the two x values means something only
    // when both share one.
    ASSERT_EQ(bar->getParent(), label->getParent());
    EXPECT_FLOAT_EQ(bar->getPositionX(), label->getPositionX());
    // Played to the end, "finish" leaves the bag showing: the bag waits for its tap.
    draw(bag, 0.f, kLevelBackground);
    // Starts "init" and lets it run for 0.6 s before "finish", so the end state is reached from a
    // bag already in motion.
    bag->iPlayAnim("init");
    run(0.6f);
    bag->iPlayAnim("finish");
    // Half a second past the end, to catch a bag that vanishes only once "finish" is over.
    run(bag->iAnimTime("finish") + 0.5f);
    EXPECT_TRUE(shown(bag->getByName("tapText")));
    // The visible flags alone would miss a bag shrunk to nothing, so its scale must be close to
    // full size too.
    EXPECT_GT(bag->getByName("rootNode")->getScale(), 0.9f);
}

TEST_F(PackageScenes, TutorialAndWidgetPreviews)
{
    auto* step = dynamic_cast<RIdezLayer*>(RIdezLayer::Layer("guide_candy_normal.scenova"));
    ASSERT_NE(step, nullptr);
    // Over a stand-in board of candies.
    auto* board = Node::create();
    for (int row = 0; row < 10; ++row)
        for (int col = 0; col < 9; ++col) {
            // Chooses colours 1 to 4 so that no two neighbours match: one step along a row adds 3
            // and one step up a column adds 7, and neither is a multiple of 4. The first row runs
            // 1, 4, 3, 2, 1.
            auto* candy = fenmo2d::Sprite::createWithSpriteFrameName(
                "candy_1_" + std::to_string((row * 7 + col * 3) % 4 + 1) + "_1.png");
            // Columns run from x = 76 to 564 and rows from y = 220 to 769, 61 units apart. The
            // scale of 0.68 makes a 90-unit candy about 61 units wide, so the candies just touch.
            candy->setPosition(76.f + col * 61.f, 220.f + row * 61.f);
            candy->setScale(0.68f);
            board->addChild(candy);
        }
    // Added after the candies, so the tutorial step is drawn on top of them.
    board->addChild(step);
    fenmo2d::RgbaImage image = draw(board, 1.2f, kLevelBackground);
    writePreview(image, "tutorial_step");
    // The step's button stands inside the screen.
    Node* button = step->getByName("callbackBtn");
    // getPosition() is relative to the button's parent, so it is the parent that must convert it
    // to screen coordinates.
    const fenmo2d::Vec2 at = button->getParent()->convertToWorldSpace(button->getPosition());
    // The limits keep the button 100 units from every edge of the 640 by 1136 view: 540 is 640 -
    // 100 and 1036 is 1136 - 100.
    EXPECT_GT(at.x, 100.f);
    EXPECT_LT(at.x, 540.f);
    EXPECT_GT(at.y, 100.f);
    EXPECT_LT(at.y, 1036.f);
    // The loop variable is a std::string, not a const char*, so that the extension can be added
    // with +.
    for (const std::string guide : {"guide_candy_killall", "guide_boost_2_straw", "guide_boost_1_boom"})
        writePreview(draw(RIdezLayer::Layer(guide + ".scenova"), 1.f, kLevelBackground), guide);

    RIdezLayer* bag = readScene("IG_BoostGiftBag1.scenova", {"IG_BoostGiftBag"});
    RIdezLayer* progress = readScene("IG_BoostProgress.scenova", {"IG_BoostProgress"});
    auto* widgets = Node::create();
    bag->setPosition(160.f, 600.f);
    bag->setScale(1.5f);
    progress->setPosition(460.f, 600.f);
    progress->setScale(1.5f);
    widgets->addChild(bag);
    widgets->addChild(progress);
    // Both widgets are started before the single draw, so they are seen at the same moment of
    // their "init".
    bag->iPlayAnim("init");
    progress->iPlayAnim("init");
    writePreview(draw(widgets, 0.8f, kLevelBackground), "gift_bag_and_progress");
    auto* wifi = dynamic_cast<RIdezLayer*>(RIdezLayer::Layer("lyWIFI.scenova"));
    ASSERT_NE(wifi, nullptr);
    wifi->iPlayAnim("init");
    writePreview(draw(wifi, 1.f, kLevelBackground), "no_network");
}

std::string scene(const std::string& name)
{
    return name + ".scenova";
}
std::string n(int value)
{
    return std::to_string(value);
}

// Every scene the obstacle and goal pieces name, for the colours, layers and
// data the level set places (and the pieces a hit re-creates from them).
TEST_F(PackageScenes, PieceScenesHaveTheirTimelines)
{
    std::vector<SceneCase> cases;
    // Takes the timelines before the members, the reverse of SceneCase, because nearly every piece
    // has timelines and few have members. An empty list means that only the reading is checked.
    auto add = [&](const std::string& name, std::vector<Timeline> timelines,
                   std::vector<Member> members = {}) {
        cases.push_back({scene(name), "", std::move(members), std::move(timelines)});
    };
    // The death effects share this one timeline name, so a single list serves them all.
    const std::vector<Timeline> impact = {{"impact"}};
    // Colours 0 to 7 each have three layered looks but only two death effects, which makes 8 * (3
    // + 2) = 40 files.
    for (int c = 0; c <= 7; ++c) {
        for (int layers = 1; layers <= 3; ++layers)
            add("Candy_Init_10_" + n(c) + "_" + n(layers), {{"efx"}});
        add("efx_die_Candy_10_" + n(c) + "_1", impact);
        add("efx_die_Candy_10_" + n(c) + "_2", impact);
    }
    // Only the six candy colours here; the files of these kinds that carry no colour, or colour 0,
    // follow after the loop.
    for (int c = 1; c <= 6; ++c) {
        add("Candy_Init_25_" + n(c), {{"ice_1"}, {"ice_2"}, {"ice_3"}, {"ice_2_1"}});
        add("Candy_Init_7_" + n(c), {{"efx"}, {"efx_1"}});
        add("efx_die_Candy_7_" + n(c), impact);
        add("Candy_Init_13_" + n(c), {{"huxi"}, {"run"}});
        add("efx_die_Candy_13_" + n(c), impact);
        // The one piece in this list whose label and picture are bound by name, so these are
        // checked along with its timelines.
        add("Candy_Init_12_" + n(c), {{"init"}, {"tip"}, {"reduce"}},
            {{"_lbCloNum", Kind::Label}, {"look", Kind::Sprite}});
    }
    // The ginger of no candy colour.
    add("Candy_Init_13_0", {{"huxi"}, {"run"}});
    add("efx_die_Candy_13_0", impact);
    add("efx_die_Candy_25", impact);
    add("Candy_Init_7_0", {{"doughnutAnim"}});
    add("Candy_Init_7_0_99", {});
    // Each stage has a look and a death effect. The look numbered 99 is added above without
    // either, so it stays out of this loop.
    for (int stage : {1, 2}) {
        add("Candy_Init_7_0_" + n(stage), {{"efx"}});
        add("efx_die_Candy_7_0_" + n(stage), impact);
    }
    add("efx_die_Candy_7", impact);
    // Starts at 2, so no scene is asked for with data 1 for these two kinds.
    for (int data = 2; data <= 6; ++data) {
        add("Candy_Init_34_0_" + n(data), {{"efx"}});
        add("Candy_Init_37_0_" + n(data), {{"efx"}});
    }
    add("Candy_Init_27", {{"iceEat"},
                          {"iceEat_machine"},
                          {"iceEat_machineEat"},
                          {"iceEatEfx"},
                          {"upEat"},
                          {"downEat"},
                          {"leftEat"},
                          {"rightEat"}});
    add("efx_die_Candy_27", impact);
    // The values are not a plain range, so they are listed one by one; the death effect is checked
    // for value 2 only.
    for (int data : {1, 2, 3, 17, 18, 19})
        add("Candy_Init_29_0_" + n(data), {});
    add("efx_die_Candy_29_0_2", impact);
    add("Candy_Init_36_0_1", {});
    add("Candy_Init_36_0_2", {{"efx"}});
    add("Candy_Init_36_0_3", {{"efx"}});
    for (int kind = 1; kind <= 8; ++kind)
        add("Candy_Init_11_" + n(kind), {});
    // Runs from 0, so the looks without a candy colour are covered together with the six coloured
    // ones.
    for (int c = 0; c <= 6; ++c) {
        add("Candy_Init_28_" + n(c), {{"efx"}});
        add("Candy_Init_32_" + n(c) + "_1", {});
        for (int layers = 1; layers <= 3; ++layers) {
            add("Candy_Init_33_" + n(c) + "_" + n(layers), {{"efx"}});
            // Here every layer has a death effect of its own: colour 2 with three layers needs
            // both Candy_Init_33_2_3 and efx_die_Candy_33_2_3.
            add("efx_die_Candy_33_" + n(c) + "_" + n(layers), impact);
        }
    }
    add("Candy_Init_35_0_1", {{"efx"}});
    add("Candy_Init_35_0_2", {});
    add("efx_die_Candy_35_0_2", impact);
    // Naming the three nodes as particle systems makes the check fail if one of them is replaced
    // by a plain node or a sprite.
    add("efx_die_Candy_32_0", impact,
        {{"node1", Kind::Particle}, {"node2", Kind::Particle}, {"node3", Kind::Particle}});
    checkCases(cases);
}

TEST_F(PackageScenes, ColourChangingPieceAndClockPictures)
{
    auto* cache = fenmo2d::SpriteFrameCache::getInstance();
    for (int c = 1; c <= 6; ++c) {
        // For colour 3 the name is "candy_30_3_0.png". hasSpriteFrame() is asserted first because
        // the size is read through the returned frame.
        const std::string plain = "candy_30_" + n(c) + "_0.png";
        ASSERT_TRUE(cache->hasSpriteFrame(plain)) << plain;
        EXPECT_EQ(cache->getSpriteFrameByName(plain)->getOriginalSize(), fenmo2d::Size(90.f, 90.f));
    }
    // The hint pictures by colour and the normal map each kind lights them with.
    const struct
    {
        // The colour goes between the two parts: colour 3 gives "candy_30_3_0_tip.png" for the
        // first row and "candy_12_3_tip.png" for the second.
        std::string tipBefore, tipAfter, normalMap;
    } hints[] = {{"candy_30_", "_0_tip.png", "candy_diamond_normal.png"},
                 {"candy_12_", "_tip.png", "candy_clock_normal.png"}};
    for (const auto& h : hints) {
        SCOPED_TRACE(h.normalMap);
        for (int c = 1; c <= 6; ++c) {
            const fenmo2d::RgbaImage tip = fenmo2d::test::readPng(kAssets + h.tipBefore + n(c) + h.tipAfter);
            EXPECT_EQ(tip.width, 90) << c;
            EXPECT_EQ(tip.height, 90) << c;
        }
        const fenmo2d::RgbaImage normal = fenmo2d::test::readPng(kAssets + h.normalMap);
        // An empty image would let the pixel loop pass without looking at a single pixel, so the
        // width has to be right before it starts.
        ASSERT_EQ(normal.width, 90);
        // Walks the pixels four bytes at a time: offset 2 is blue, the direction out of the
        // picture, and offset 3 is alpha, which must be fully opaque.
        for (size_t i = 0; i < normal.pixels.size(); i += 4) {
            ASSERT_GE(normal.pixels[i + 2], 128); // facing out of the picture
            ASSERT_EQ(normal.pixels[i + 3], 255);
        }
    }
    EXPECT_FALSE(fenmo2d::test::readPng(kAssets + "magicTail.png").empty());
}

TEST_F(PackageScenes, PiecePreview)
{
    const std::vector<std::string> files = {
        "Candy_Init_10_0_3", "Candy_Init_10_7_2", "Candy_Init_25_3",    "Candy_Init_7_0",
        "Candy_Init_7_0_2",  "Candy_Init_7_5",    "Candy_Init_34_0_3",  "Candy_Init_37_0_4",
        "Candy_Init_13_2",   "Candy_Init_27",     "Candy_Init_29_0_18", "Candy_Init_36_0_2",
        "Candy_Init_11_3",   "Candy_Init_28_4",   "Candy_Init_35_0_1",  "Candy_Init_35_0_2",
        "Candy_Init_33_1_3", "Candy_Init_33_0_1", "Candy_Init_32_5_1",  "Candy_Init_11_7",
        "Candy_Init_12_3",   "Candy_Init_13_0"};
    auto* root = Node::create();
    for (size_t i = 0; i < files.size(); ++i) {
        auto* piece = dynamic_cast<RIdezLayer*>(RIdezLayer::Layer(scene(files[i])));
        ASSERT_NE(piece, nullptr) << files[i];
        // Five pieces to a row, filled from the top: i = 7 is column 2 of row 1, at x = 80 + 240 =
        // 320 and y = 900 - 120 = 780.
        piece->setPosition(80.f + 120.f * (i % 5), 900.f - 120.f * (i / 5));
        root->addChild(piece);
    }
    // Index 2 is "Candy_Init_25_3", the only piece in the list with an "ice_3" timeline. Children
    // keep the order they were added in, so reordering the file list means changing this index.
    auto* ice = dynamic_cast<RIdezLayer*>(root->getChildren().at(2));
    ice->iPlayAnim("ice_3");
    // Half a second is drawn, so the ice is caught in its timeline while the other pieces stand as
    // their files leave them.
    writePreview(draw(root, 0.5f, kLevelBackground), "pieces");
}

} // namespace
