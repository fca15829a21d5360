/*
 * Gives the tests a scene whose time moves only when they step it, and a record of the callbacks a
 * layout triggers. load() builds a reader on library(), which knows TestPanel and TestBox besides
 * the default types, and adds the root it gets to the scene. While reading and playing, the panel,
 * the box and the owner push lines into the shared heard() list, which tests compare in order.
 * What a node's own callback declines goes on to TestOwner. The fixture must be set up before
 * load() or step(), and it clears the list around each test.
 */
#pragma once

// Helpers of the legacy layout tests: the fixtures of tests/data/layouts
// compiled by layoutc, a test root class that takes members, callbacks and
// custom properties and counts what it hears, a running scene on the
// offscreen view and the stepped clock.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "2d/Scene.h"
#include "GLTestEnv.h"
#include "LogCapture.h"
#include "base/Director.h"
#include "base/Ref.h"
#include "builder/BuilderCallbacks.h"
#include "builder/BuilderNodeLoader.h"
#include "builder/BuilderNodeLoaderLibrary.h"
#include "builder/BuilderReader.h"
#include "builder/EngineBuilderAnimationManager.h"
#include "platform/FileUtils.h"

namespace builder_test {

// One step of the test clock; timings depend on the number of steps and not on the speed of the
// machine.
constexpr float kFrame = 1.f / 60.f;

// What the test classes heard, in order.
inline std::vector<std::string>& heard()
{
    // A local static of an inline function is one object for the entire program, so all test files
    // that include this header share the list.
    static std::vector<std::string> lines;
    return lines;
}

// The root of the test layouts: takes every member except "ndDeclined",
// resolves "onCloseClick" and "onQuarter", and is the delegate of its manager.
class TestPanel : public fenmo2d::Node,
                  public fenmobuilder::BuilderMemberVariableAssigner,
                  public fenmobuilder::BuilderSelectorResolver,
                  public fenmobuilder::BuilderNodeLoaderListener,
                  public fenmobuilder::BuilderAnimationManagerDelegate
{
  public:
    static TestPanel* create()
    {
        // nothrow gives null instead of an exception, and deleting null does nothing, so a failed
        // allocation and a failed init both end in the last two lines.
        auto* node = new (std::nothrow) TestPanel();
        if (node && node->init()) {
            // The caller gets no reference of its own: the node dies with the pool unless a parent
            // or a retain keeps it.
            node->autorelease();
            return node;
        }
        delete node;
        return nullptr;
    }
    ~TestPanel() override
    {
        // A test may have made this panel the delegate, and a manager that outlives it would call
        // into a destroyed object. The check covers a panel that has no manager.
        if (auto* manager = fenmobuilder::EngineBuilderAnimationManager::fromNode(this)) manager->setDelegate(nullptr);
    }

    bool onAssignCCBMemberVariable(fenmo2d::Ref* target, const std::string& name, fenmo2d::Node* node) override
    {
        // Returning false passes the offer on to the reader's assigner, which is how "ndDeclined"
        // reaches TestOwner. Members meant for the owner are declined here too.
        if (target != this || name == "ndDeclined") return false;
        // The count shows that the offered node is not a child yet: the first one reports 0, the
        // second 1.
        heard().push_back("member " + name + " children=" + std::to_string(getChildrenCount()));
        members.emplace_back(name, node);
        return true;
    }
    void onCloseClick(fenmo2d::Ref*, fenmo2d::extension::Control::EventType) { heard().push_back("close"); }
    // Tells the two cases apart, so a callback that is handed the wrong node shows up as a
    // different line.
    void onQuarter(fenmo2d::Node* root) { heard().push_back(root == this ? "quarter root" : "quarter other"); }

    fenmobuilder::SEL_MenuHandler onResolveCCBCCMenuItemSelector(fenmo2d::Ref*, const std::string&) override
    {
        return nullptr;
    }
    fenmobuilder::SEL_ControlHandler onResolveCCBCCControlSelector(fenmo2d::Ref* target,
                                                                   const std::string& name) override
    {
        if (target == this && name == "onCloseClick") return ccb_control_selector(TestPanel::onCloseClick);
        return nullptr;
    }
    fenmobuilder::SEL_CallFuncN onResolveCCBCCCallFuncSelector(fenmo2d::Ref* target, const std::string& name) override
    {
        if (target == this && name == "onQuarter") return ccb_callfuncN_selector(TestPanel::onQuarter);
        return nullptr;
    }
    void onNodeLoaded(fenmo2d::Node*, fenmobuilder::BuilderNodeLoader*) override
    {
        heard().push_back("loaded children=" + std::to_string(getChildrenCount()));
    }
    void completedAnimationSequenceNamed(const char* name) override
    {
        // The name is copied at once, so the list does not depend on how long the pointer stays
        // valid.
        heard().push_back(std::string("completed ") + name);
    }

    fenmo2d::Node* member(const std::string& name) const
    {
        // The first match wins if a name was offered twice.
        for (const auto& [n, node] : members)
            if (n == name) return node;
        return nullptr;
    }

    // Plain pointers that own nothing; they hold as long as the nodes stay in the tree. The vector
    // keeps the order of the offers.
    std::vector<std::pair<std::string, fenmo2d::Node*>> members;
};

// A node that takes custom properties.
class TestBox : public fenmo2d::Node, public fenmobuilder::BuilderMemberVariableAssigner
{
  public:
    static TestBox* create()
    {
        auto* node = new (std::nothrow) TestBox();
        if (node && node->init()) {
            node->autorelease();
            return node;
        }
        delete node;
        return nullptr;
    }
    bool onAssignCCBMemberVariable(fenmo2d::Ref*, const std::string&, fenmo2d::Node*) override { return false; }
    bool onAssignCCBCustomProperty(fenmo2d::Ref*, const std::string& name, const fenmo2d::Value& value) override
    {
        // Noted before the answer is given, so a declined property is heard here and again from
        // the reader's assigner: "CascadeOpacityEnabled" leaves two lines, "label" one.
        heard().push_back("custom " + name + "=" + value.asString());
        return name == "label";
    }
};

// The reader's own callbacks and the owner of the test reads: takes the members
// offered to it and resolves the owner's timeline callback "onOwnerHit".
class TestOwner : public fenmo2d::Ref,
                  public fenmobuilder::BuilderMemberVariableAssigner,
                  public fenmobuilder::BuilderSelectorResolver
{
  public:
    bool onAssignCCBMemberVariable(fenmo2d::Ref* target, const std::string& name, fenmo2d::Node*) override
    {
        // Any target other than this owner is written as "on root".
        heard().push_back(std::string("reader member ") + name + (target == this ? " on owner" : " on root"));
        return true;
    }
    bool onAssignCCBCustomProperty(fenmo2d::Ref*, const std::string& name, const fenmo2d::Value&) override
    {
        heard().push_back("reader custom " + name);
        return true;
    }
    void onOwnerHit(fenmo2d::Node* root) { heard().push_back(root ? "owner hit" : "owner hit without root"); }
    fenmobuilder::SEL_MenuHandler onResolveCCBCCMenuItemSelector(fenmo2d::Ref*, const std::string&) override
    {
        return nullptr;
    }
    fenmobuilder::SEL_ControlHandler onResolveCCBCCControlSelector(fenmo2d::Ref*, const std::string&) override
    {
        return nullptr;
    }
    fenmobuilder::SEL_CallFuncN onResolveCCBCCCallFuncSelector(fenmo2d::Ref* target, const std::string& name) override
    {
        // The target counts as well as the name, so a callback aimed at the layout's root is not
        // resolved here.
        if (target == this && name == "onOwnerHit") return ccb_callfuncN_selector(TestOwner::onOwnerHit);
        return nullptr;
    }
};

// A running scene on the offscreen view with the compiled layouts in the
// search paths; restores the director, the search paths and the cache afterwards.
class BuilderFixture : public ::testing::Test, protected fenmo2d::test::LogCapture
{
  protected:
    void SetUp() override
    {
        // Comes first because the director and the scene below run on this view.
        ASSERT_NE(fenmo2d::test::GLTestEnv::setUp(fenmo2d::Size(640.f, 960.f)), nullptr);
        fenmo2d::FileUtils* files = fenmo2d::FileUtils::getInstance();
        // Copied before the layouts folder is added, so TearDown puts back the list without it.
        _searchPaths = files->getSearchPaths();
        files->addSearchPath(PLUMORA_TEST_LAYOUTS, true);
        director = fenmo2d::Director::getInstance();
        scene = fenmo2d::Scene::create();
        director->runWithScene(scene);
        // A frame of zero length lets the director take up the scene while no time passes.
        director->stepFrame(0.f);
        heard().clear();
        // Starts with one reference, which TearDown releases.
        owner = new TestOwner();
    }
    void TearDown() override
    {
        // Pooled nodes go while the GL environment still stands. The owner is released last, since
        // callbacks resolved on it may be held until the scene is gone.
        fenmo2d::AutoreleasePool::getInstance()->clear();
        fenmo2d::test::GLTestEnv::tearDown();
        fenmo2d::FileUtils::getInstance()->setSearchPaths(_searchPaths);
        // The cache belongs to the class and not to one reader, so bytes kept by one test would
        // otherwise reach the next.
        fenmobuilder::BuilderReader::purgeLayoutCache();
        heard().clear();
        owner->release();
    }

    static fenmobuilder::BuilderNodeLoaderLibrary* library()
    {
        auto* library = fenmobuilder::BuilderNodeLoaderLibrary::newDefaultNodeLoaderLibrary();
        library->registerNodeLoader("TestPanel", fenmobuilder::BuilderClassLoader<TestPanel>::create());
        library->registerNodeLoader("TestBox", fenmobuilder::BuilderClassLoader<TestBox>::create());
        return library;
    }

    // Reads a compiled layout with the owner as reader callbacks and owner, and adds it to the scene.
    fenmo2d::Node* load(const std::string& name, bool withOwner = true)
    {
        // The owner serves twice as the reader's callbacks and, in the read below, as the layout's
        // owner. Without it, offers that the nodes decline find no taker.
        auto* reader = new fenmobuilder::BuilderReader(library(), withOwner ? owner : nullptr,
                                                       withOwner ? owner : nullptr);
        fenmo2d::Node* root = reader->readNodeGraphFromFile(name, withOwner ? owner : nullptr);
        reader->release();
        // Being in the scene keeps the root alive past the pool and lets the stepped clock reach
        // it. A failed read adds nothing and returns null.
        if (root) scene->addChild(root);
        return root;
    }

    static fenmobuilder::EngineBuilderAnimationManager* managerOf(fenmo2d::Node* root)
    {
        return fenmobuilder::EngineBuilderAnimationManager::fromNode(root);
    }

    // Steps whole frames until about `seconds` have passed.
    void step(float seconds)
    {
        // Rounding keeps a quotient just under a whole number from losing a frame: 0.25 s is 15
        // frames even if the division gives 14.9999. Less than half a frame steps nothing.
        const int frames = static_cast<int>(std::lround(seconds / kFrame));
        for (int i = 0; i < frames; ++i)
            director->stepFrame(kFrame);
    }

    // Searches depth first and leaves out the node itself, so a tag deep inside the first child is
    // found before the same tag on the second. Null in gives null out.
    static fenmo2d::Node* byTag(fenmo2d::Node* node, int tag)
    {
        if (!node) return nullptr;
        for (fenmo2d::Node* child : node->getChildren()) {
            if (child->getTag() == tag) return child;
            if (fenmo2d::Node* found = byTag(child, tag)) return found;
        }
        return nullptr;
    }

    // Of these three pointers, only owner holds a reference that the fixture has to release.
    fenmo2d::Director* director = nullptr;
    fenmo2d::Scene* scene = nullptr;
    TestOwner* owner = nullptr;

  private:
    std::vector<std::string> _searchPaths;
};

} // namespace builder_test
