#pragma once

// Helpers of the node-type loader tests: a GL view and director per test,
// search paths over the test data, the compiled scenes and the system
// fonts, a reader over a fresh default library, an owner that collects the
// named nodes and resolves two callbacks, and a log capture.

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "2d/Node.h"
#include "2d/SpriteFrameCache.h"
#include "GLTestEnv.h"
#include "LogCapture.h"
#include "NodeLoaderLibrary.h"
#include "SNVCallbacks.h"
#include "SNVReader.h"
#include "base/Log.h"
#include "platform/FileUtils.h"

namespace loaders_test {

// The container size every fixture is read in.
inline const fenmo2d::Size kParentSize(640.f, 1136.f);

// The shared capture, with the reader's unknown-property warning.
class LogCapture : public fenmo2d::test::LogCapture
{
  public:
    bool unexpected(const std::string& propertyName) const
    {
        return contains("Unexpected property: '" + propertyName + "'!");
    }
};

// The reader's owner: named nodes by member name (not retained: the root
// holds them), and the callbacks "onMenu" and "onControl".
class Owner : public fenmo2d::Ref,
              public scenova::SNVMemberVariableAssigner,
              public scenova::SNVSelectorResolver
{
  public:
    bool onAssignSNVMemberVariable(fenmo2d::Ref*, const std::string& memberName, fenmo2d::Node* node) override
    {
        members[memberName] = node;
        return true;
    }
    scenova::SEL_MenuHandler onResolveSNVCCMenuItemSelector(fenmo2d::Ref*, const std::string& name) override
    {
        return name == "onMenu" ? snv_menu_selector(Owner::onMenu) : nullptr;
    }
    scenova::SEL_ControlHandler onResolveSNVCCControlSelector(fenmo2d::Ref*, const std::string& name) override
    {
        return name == "onControl" ? snv_control_selector(Owner::onControl) : nullptr;
    }

    void onMenu(fenmo2d::Ref* sender)
    {
        ++menuCalls;
        lastSender = sender;
    }
    void onControl(fenmo2d::Ref* sender, fenmo2d::extension::Control::EventType event)
    {
        ++controlCalls;
        lastSender = sender;
        lastEvent = static_cast<int>(event);
    }

    // The named node as T, or null.
    template <class T> T* get(const std::string& name) const
    {
        auto it = members.find(name);
        return it == members.end() ? nullptr : dynamic_cast<T*>(it->second);
    }

    std::map<std::string, fenmo2d::Node*> members;
    int menuCalls = 0;
    int controlCalls = 0;
    int lastEvent = 0;
    fenmo2d::Ref* lastSender = nullptr;
};

class LoaderFixture : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        ASSERT_NE(fenmo2d::test::GLTestEnv::setUp(fenmo2d::Size(128.f, 128.f)), nullptr);
        fenmo2d::FileUtils* files = fenmo2d::FileUtils::getInstance();
        _oldSearchPaths = files->getSearchPaths();
        files->addSearchPath(std::string(PLUMORA_TEST_DATA) + "/");
        files->addSearchPath(std::string(PLUMORA_TEST_SCENES) + "/");
        files->addSearchPath(std::string(PLUMORA_DEFAULT_FONT_DIR) + "/");
        owner = new Owner();
    }
    void TearDown() override
    {
        FENMO_SAFE_RELEASE_NULL(root);
        FENMO_SAFE_RELEASE_NULL(owner);
        fenmo2d::FileUtils::getInstance()->setSearchPaths(_oldSearchPaths);
        fenmo2d::FileUtils::getInstance()->purgeCachedEntries();
        fenmo2d::SpriteFrameCache::destroyInstance();
        fenmo2d::test::GLTestEnv::tearDown();
    }

    // Reads the compiled fixture through a fresh default library (plus
    // `extra` loaders by key); the root is kept until the test ends.
    fenmo2d::Node* read(const std::string& fixture,
                        const std::map<std::string, scenova::NodeLoader*>& extra = {})
    {
        scenova::NodeLoaderLibrary* library = scenova::NodeLoaderLibrary::newDefaultNodeLoaderLibrary();
        for (const auto& [key, loader] : extra)
            library->registerNodeLoader(key, loader);
        auto* reader = new scenova::SNVReader(library, nullptr, nullptr, nullptr);
        const std::string path = std::string(PLUMORA_TEST_SCENES) + "/" + fixture + ".scenova";
        FENMO_SAFE_RELEASE_NULL(root);
        root = reader->readNodeGraphFromFile(path.c_str(), owner, kParentSize);
        FENMO_SAFE_RETAIN(root);
        reader->release();
        return root;
    }

    Owner* owner = nullptr;
    fenmo2d::Node* root = nullptr;

  private:
    std::vector<std::string> _oldSearchPaths;
};

// One named node's check in a table of cases.
template <class T> struct NodeCase
{
    const char* member;
    const char* what;
    std::function<void(T*)> check;
};

// Runs every case on the owner's node of its member name, as T.
template <class T> void runCases(const Owner& owner, const std::vector<NodeCase<T>>& cases)
{
    for (const NodeCase<T>& c : cases) {
        SCOPED_TRACE(std::string(c.member) + ": " + c.what);
        T* node = owner.get<T>(c.member);
        ASSERT_NE(node, nullptr) << "no node of the expected class";
        c.check(node);
    }
}

} // namespace loaders_test
