// Feeds arbitrary bytes to the scene reader as a top-level scene file and, when
// it reads, plays the file's auto-play sequence (or else its first one) for a
// few frames of a running scene, so that timelines are fuzzed too. Sub-files
// named by an input are looked up among the seed files: the compiled test
// scenes and fuzz/corpus/fuzz_scene_reader (run from the repository root).
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>

#include "2d/Scene.h"
#include "NodeLoaderLibrary.h"
#include "SNVAnimationManager.h"
#include "SNVReader.h"
#include "base/Data.h"
#include "base/Director.h"
#include "base/Log.h"
#include "base/Ref.h"
#include "platform/FileUtils.h"

namespace {

// Frame steps after a read: a few ordinary frames, then longer ones that reach
// later keyframes, completions and chained sequences.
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
    static scenova::NodeLoaderLibrary* library = [] {
        fenmo2d::setLogQuiet(true);
        fenmo2d::FileUtils* files = fenmo2d::FileUtils::getInstance();
        files->addSearchPath(PLUMORA_FUZZ_SCENES, true);
        std::error_code error;
        const auto seeds = std::filesystem::current_path(error) / "fuzz/corpus/fuzz_scene_reader";
        if (!error) files->addSearchPath(seeds.string());
        scenova::NodeLoaderLibrary* l = scenova::NodeLoaderLibrary::newDefaultNodeLoaderLibrary();
        l->retain();
        return l;
    }();
    fenmo2d::Scene* scene = runningScene();

    auto bytes = std::make_shared<fenmo2d::Data>();
    bytes->copy(data, size);
    auto* reader = new scenova::SNVReader(library);
    fenmo2d::Node* root = reader->readNodeGraphFromData(bytes, nullptr, fenmo2d::Size(640.f, 1136.f));
    reader->release();
    if (root) {
        scenova::SNVAnimationManager* manager = scenova::SNVAnimationManager::fromNode(root);
        if (manager && !manager->getRunningSequenceName() && !manager->getSequences().empty())
            manager->runAnimationsForSequenceIdTweenDuration(manager->getSequences().at(0)->getSequenceId(),
                                                             0.f, nullptr);
        scene->addChild(root);
        for (float dt : kSteps)
            fenmo2d::Director::getInstance()->stepFrame(dt);
        root->removeFromParentAndCleanup(true);
    }
    fenmo2d::AutoreleasePool::getInstance()->clear();
    return 0;
}
