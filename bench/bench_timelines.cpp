#include <benchmark/benchmark.h>

#include <vector>

#include "2d/ActionManager.h"
#include "2d/Scene.h"
#include "NodeLoaderLibrary.h"
#include "SNVAnimationManager.h"
#include "SNVReader.h"
#include "base/Director.h"
#include "base/Log.h"
#include "platform/FileUtils.h"

using namespace fenmo2d;
using scenova::SNVAnimationManager;

namespace {

constexpr float FRAME = 1.f / 60.f;

// The compiled bench scene: 100 embedded files of 10 nodes with five looping
// tracks each (position, rotation, scale, opacity, colour; eased with the rate,
// sine and cubic timing curves), each under a holder node that drifts on one
// long host timeline. (The host animates holders, not the embedded roots: a run
// stops every action of the nodes it animates, and an embedded root runs its
// own file's completion actions.)
struct TimelineScene
{
    TimelineScene()
    {
        setLogQuiet(true);
        FileUtils::getInstance()->addSearchPath(PLUMORA_BENCH_SCENES, true);
        director = Director::getInstance();
        Scene* scene = Scene::create();
        director->runWithScene(scene);
        director->stepFrame(0.f);
        scenova::NodeLoaderLibrary* library = scenova::NodeLoaderLibrary::newDefaultNodeLoaderLibrary();
        auto* reader = new scenova::SNVReader(library);
        root = reader->readNodeGraphFromFile("timeline_bench");
        managers = reader->getAnimationManagers();
        reader->release();
        if (root) scene->addChild(root);
        director->stepFrame(FRAME);
    }
    ~TimelineScene()
    {
        managers.reset();
        Director::destroyInstance();
        scenova::SNVReader::releaseAllSNVFileCache();
        setLogQuiet(false);
    }
    // Property tracks running under speed actions.
    size_t runningTracks() const
    {
        size_t count = 0;
        std::vector<Action*> found;
        std::vector<Node*> pending{root};
        while (!pending.empty()) {
            Node* node = pending.back();
            pending.pop_back();
            found.clear();
            director->getActionManager()->getActionsByTag(SNVAnimationManager::kTrackSpeedTag, node, found);
            count += found.size();
            for (Node* child : node->getChildren())
                pending.push_back(child);
        }
        return count;
    }

    Director* director = nullptr;
    Node* root = nullptr;
    std::shared_ptr<scenova::SNVAnimationManagerMap> managers;
};

// One frame of the director with every timeline of the scene running.
void BM_TimelineFrame(benchmark::State& state)
{
    TimelineScene bench;
    if (!bench.root) {
        state.SkipWithError("timeline_bench.scenova did not load");
        return;
    }
    for (auto _ : state)
        bench.director->stepFrame(FRAME);
    state.counters["managers"] = static_cast<double>(bench.managers ? bench.managers->size() : 0);
    state.counters["tracks"] = static_cast<double>(bench.runningTracks());
}
BENCHMARK(BM_TimelineFrame)->Unit(benchmark::kMicrosecond);

// Restarting every file's sequence: keyframes turned into actions, first frames set.
void BM_TimelineStart(benchmark::State& state)
{
    TimelineScene bench;
    if (!bench.root || !bench.managers) {
        state.SkipWithError("timeline_bench.scenova did not load");
        return;
    }
    for (auto _ : state) {
        for (auto& entry : *bench.managers)
            entry.second->runAnimations(entry.second->getAutoPlaySequenceId(), 0.f);
        bench.director->stepFrame(FRAME);
    }
    state.counters["managers"] = static_cast<double>(bench.managers->size());
}
BENCHMARK(BM_TimelineStart)->Unit(benchmark::kMicrosecond);

} // namespace
