#pragma once

// Helpers of the timeline tests: scene files compiled from tests/data/scene
// read with the default loader library plus the test root type "TLStage", a
// running scene on the offscreen view, and the stepped clock.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "2d/QRTCCParticleSystem.h"
#include "2d/Scene.h"
#include "2d/Sprite.h"
#include "2d/VXFrameActionSprite.h"
#include "GLTestEnv.h"
#include "LogCapture.h"
#include "NodeLoader.h"
#include "NodeLoaderLibrary.h"
#include "SNVAnimationManager.h"
#include "SNVCallbacks.h"
#include "SNVReader.h"
#include "base/Director.h"
#include "base/Log.h"
#include "base/Ref.h"
#include "platform/FileUtils.h"
#include "spine/SkeletonAnimation.h"

namespace timeline_test {

constexpr float kFrame = 1.f / 60.f;

using LogCapture = fenmo2d::test::LogCapture;

// Where timeline callbacks land, in order: "root:<sender tag>", "owner:...".
inline std::vector<std::string>& callbackLog()
{
    static std::vector<std::string> log;
    return log;
}

// The document root of the test files: resolves the timeline callback "onRootHit".
class TimelineStage : public fenmo2d::Node, public scenova::SNVSelectorResolver
{
  public:
    static TimelineStage* create()
    {
        auto* node = new (std::nothrow) TimelineStage();
        if (node && node->init()) {
            node->autorelease();
            return node;
        }
        delete node;
        return nullptr;
    }
    void onRootHit(fenmo2d::Node* sender)
    {
        callbackLog().push_back(sender == this ? "root:self" : "root:other");
    }

    scenova::SEL_MenuHandler onResolveSNVCCMenuItemSelector(fenmo2d::Ref*, const std::string&) override
    {
        return nullptr;
    }
    scenova::SEL_CallFuncN onResolveSNVCCCallFuncSelector(fenmo2d::Ref* target,
                                                          const std::string& name) override
    {
        if (target == this && name == "onRootHit") return snv_callfuncN_selector(TimelineStage::onRootHit);
        return nullptr;
    }
    scenova::SEL_ControlHandler onResolveSNVCCControlSelector(fenmo2d::Ref*, const std::string&) override
    {
        return nullptr;
    }
};

// The owner handed to the reader: resolves "onOwnerHit".
class TimelineOwner : public fenmo2d::Ref, public scenova::SNVSelectorResolver
{
  public:
    void onOwnerHit(fenmo2d::Node* sender) { callbackLog().push_back(sender ? "owner:root" : "owner:none"); }

    scenova::SEL_MenuHandler onResolveSNVCCMenuItemSelector(fenmo2d::Ref*, const std::string&) override
    {
        return nullptr;
    }
    scenova::SEL_CallFuncN onResolveSNVCCCallFuncSelector(fenmo2d::Ref* target,
                                                          const std::string& name) override
    {
        if (target == this && name == "onOwnerHit") return snv_callfuncN_selector(TimelineOwner::onOwnerHit);
        return nullptr;
    }
    scenova::SEL_ControlHandler onResolveSNVCCControlSelector(fenmo2d::Ref*, const std::string&) override
    {
        return nullptr;
    }
};

inline std::string skeletonFile(const char* ext)
{
    return std::string(PLUMORA_TEST_DATA) + "/fx/fx_skeleton." + ext;
}

// The loader of the test files' document root "TLStage".
class StageLoader : public scenova::NodeLoader
{
  public:
    SCENOVA_NODELOADER_CREATE(StageLoader)
    fenmo2d::Node* createNode(fenmo2d::Node*, scenova::SNVReader*) override
    {
        return TimelineStage::create();
    }
};

// The first node of that tag under `node` (depth first), or null.
inline fenmo2d::Node* findTag(fenmo2d::Node* node, int tag)
{
    if (!node) return nullptr;
    for (fenmo2d::Node* child : node->getChildren()) {
        if (child->getTag() == tag) return child;
        if (fenmo2d::Node* found = findTag(child, tag)) return found;
    }
    return nullptr;
}

// A running scene on the offscreen view with the compiled test scenes in the
// search paths; restores the director and the search paths afterwards.
class TimelineFixture : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        ASSERT_NE(fenmo2d::test::GLTestEnv::setUp(fenmo2d::Size(640.f, 960.f)), nullptr);
        fenmo2d::FileUtils* files = fenmo2d::FileUtils::getInstance();
        _searchPaths = files->getSearchPaths();
        files->addSearchPath(PLUMORA_TEST_SCENES, true);
        files->addSearchPath(std::string(PLUMORA_TEST_DATA) + "/fx");
        director = fenmo2d::Director::getInstance();
        scene = fenmo2d::Scene::create();
        director->runWithScene(scene);
        director->stepFrame(0.f);
        callbackLog().clear();
    }
    void TearDown() override
    {
        fenmo2d::AutoreleasePool::getInstance()->clear();
        fenmo2d::test::GLTestEnv::tearDown();
        fenmo2d::FileUtils::getInstance()->setSearchPaths(_searchPaths);
        scenova::SNVReader::releaseAllSNVFileCache();
        callbackLog().clear();
        for (fenmo2d::Ref* ref : _kept)
            ref->release();
        _kept.clear();
    }

    // Takes a new object and releases it after the director is gone (owners
    // are not retained by the reader's managers, so they must outlive the nodes).
    template <class T> T* keep(T* ref)
    {
        _kept.push_back(ref);
        return ref;
    }

    // Reads a compiled test scene and adds its root to the running scene.
    fenmo2d::Node* load(const std::string& name, fenmo2d::Ref* owner = nullptr)
    {
        scenova::NodeLoaderLibrary* library = scenova::NodeLoaderLibrary::newDefaultNodeLoaderLibrary();
        library->registerNodeLoader("TLStage", StageLoader::create());
        auto* reader = new scenova::SNVReader(library);
        fenmo2d::Node* root = reader->readNodeGraphFromFile(name.c_str(), owner);
        reader->release();
        if (root) scene->addChild(root);
        return root;
    }

    static scenova::SNVAnimationManager* managerOf(fenmo2d::Node* root)
    {
        return scenova::SNVAnimationManager::fromNode(root);
    }

    // Steps whole frames until about `seconds` have passed.
    void step(float seconds)
    {
        const int frames = static_cast<int>(std::lround(seconds / kFrame));
        for (int i = 0; i < frames; ++i)
            director->stepFrame(kFrame);
    }

    fenmo2d::Director* director = nullptr;
    fenmo2d::Scene* scene = nullptr;

  private:
    std::vector<std::string> _searchPaths;
    std::vector<fenmo2d::Ref*> _kept;
};

} // namespace timeline_test
