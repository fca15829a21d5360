// Feeds arbitrary bytes to the legacy layout reader as a top-level layout and,
// when it reads, plays its auto-play sequence (or else its first one) for a few
// frames of a running scene, so that timelines are fuzzed too. Embedded layouts
// named by an input are looked up among the seeds: the compiled test layouts.
#include <cstddef>
#include <cstdint>

#include "2d/Scene.h"
#include "base/Director.h"
#include "base/Log.h"
#include "base/Ref.h"
#include "builder/BuilderNodeLoaderLibrary.h"
#include "builder/BuilderReader.h"
#include "builder/EngineBuilderAnimationManager.h"
#include "platform/FileUtils.h"

namespace {

constexpr float kSteps[] = {0.f, 1.f / 60.f, 1.f / 60.f, 0.25f, 1.f, 4.f};

fenmo2d::Scene* runningScene()
{
    static fenmo2d::Scene* scene = [] {
        fenmo2d::Director* director = fenmo2d::Director::getInstance();
        director->setDrawHook([](fenmo2d::Scene*) {});
        fenmo2d::Scene* s = fenmo2d::Scene::create();
        s->retain();
        director->runWithScene(s);
        director->stepFrame(0.f);
        return s;
    }();
    return scene;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static fenmobuilder::BuilderNodeLoaderLibrary* library = [] {
        fenmo2d::setLogQuiet(true);
        fenmo2d::FileUtils::getInstance()->addSearchPath(PLUMORA_FUZZ_LAYOUTS, true);
        auto* l = fenmobuilder::BuilderNodeLoaderLibrary::newDefaultNodeLoaderLibrary();
        l->retain();
        return l;
    }();
    fenmo2d::Scene* scene = runningScene();

    auto* reader = new fenmobuilder::BuilderReader(library);
    fenmo2d::Node* root = reader->readNodeGraphFromData(data, size, "fuzz.ccbi", nullptr, fenmo2d::Size(640.f, 1136.f));
    reader->release();
    if (root) {
        auto* manager = fenmobuilder::EngineBuilderAnimationManager::fromNode(root);
        if (manager && !manager->isRunning() && !manager->getSequences().empty())
            manager->runAnimationsForSequenceIdTweenDuration(manager->getSequences().front().id, 0.f);
        scene->addChild(root);
        for (float dt : kSteps)
            fenmo2d::Director::getInstance()->stepFrame(dt);
        if (manager) manager->updateSpeed(2.f);
        fenmo2d::Director::getInstance()->stepFrame(0.5f);
        root->removeFromParentAndCleanup(true);
    }
    fenmo2d::AutoreleasePool::getInstance()->clear();
    return 0;
}
