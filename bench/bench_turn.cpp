// The turn on the game's own board, headless, in CPU time: one tap turn from
// the tap to the settled board (crush, drops, refills and every frame the
// pieces take to land), the tap's crush pass alone, one frame of a settled
// board (what the turn's frames cost without the turn), and a whole level
// played to its end. "of_frame" sets a time beside one frame at 60 fps
// (16.67 ms, so 0.01 is 1 %); for a turn, "logic_of_frame" takes out the idle
// cost of the frames it spans and "per_frame_of_frame" spreads that over them;
// for a level, "of_frame" is its CPU time per frame of the clock it took to play.
#include <benchmark/benchmark.h>

#include <algorithm>

#include <time.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "CtlGameLoop.h"
#include "CtlMoveLimit.h"
#include "LevelPlayer.h"
#include "base/Director.h"
#include "base/Log.h"
#include "platform/FileUtils.h"
#include "platform/GLView.h"

namespace {

constexpr double kFrameSeconds = 1.0 / 60.0;
// A level whose board is full and refills from the top: the turns are typical ones.
constexpr int kLevel = 30;

double cpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

void prepareOnce()
{
    static const bool ready = [] {
        fenmo2d::setLogQuiet(true);
        fenmo2d::GLView* view = fenmo2d::GLView::createHeadless("bench_turn", fenmo2d::Size(640.f, 1136.f));
        fenmo2d::Director::getInstance()->setOpenGLView(view);
        view->setDesignResolutionSize(640.f, 1136.f, fenmo2d::ResolutionPolicy::EXACT_FIT);
        const std::string store =
            (std::filesystem::temp_directory_path() / ("plumora-bench-" + std::to_string(getpid())))
                .string() +
            "/";
        std::filesystem::create_directories(store);
        fenmo2d::FileUtils::getInstance()->setWritablePath(store);
        return levelplay::LevelPlayer::prepare(PLUMORA_PACKAGE_DIR);
    }();
    if (!ready) std::abort();
}

std::unique_ptr<levelplay::LevelPlayer> startLevel(unsigned int seed)
{
    levelplay::Options options;
    options.level = kLevel;
    options.seed = seed;
    auto player = std::make_unique<levelplay::LevelPlayer>(options, levelplay::largestGroup());
    if (!player->start()) std::abort();
    return player;
}

// A new level when this one has no move or no group left.
void keepPlayable(std::unique_ptr<levelplay::LevelPlayer>& player, unsigned int& seed)
{
    if (CtlMoveLimit::getInstance()->getMoveLimit() > 1 && !player->tappableGroups().empty()) return;
    player.reset();
    player = startLevel(++seed);
}

void BM_TapTurn(benchmark::State& state)
{
    prepareOnce();
    unsigned int seed = 1;
    auto player = startLevel(seed);
    long frames = 0;
    double spent = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        keepPlayable(player, seed);
        const fenmo2d::Vec2 cell = player->tappableGroups().front().front();
        state.ResumeTiming();
        const double from = cpuSeconds();
        player->tap(cell);
        for (int i = 0; i < 3600 && !player->isSettled(); ++i, ++frames)
            player->stepFrames(1);
        spent += cpuSeconds() - from;
    }
    // The same number of frames on the settled board: what the frames cost without the turn.
    const long idleFrames = std::max(frames, 1L);
    const double idleFrom = cpuSeconds();
    player->stepFrames(static_cast<int>(idleFrames));
    const double idlePerFrame = (cpuSeconds() - idleFrom) / static_cast<double>(idleFrames);
    const double turns = static_cast<double>(state.iterations());
    const double perTurn = spent / turns;
    state.counters["frames"] = static_cast<double>(frames) / turns;
    state.counters["of_frame"] = perTurn / kFrameSeconds;
    const double logic = perTurn - idlePerFrame * static_cast<double>(frames) / turns;
    state.counters["logic_of_frame"] = logic / kFrameSeconds;
    // The same spread over the frames the turn spans.
    state.counters["per_frame_of_frame"] = logic / (static_cast<double>(frames) / turns) / kFrameSeconds;
}
BENCHMARK(BM_TapTurn)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();

void BM_CrushPass(benchmark::State& state)
{
    prepareOnce();
    unsigned int seed = 1;
    auto player = startLevel(seed);
    double spent = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        keepPlayable(player, seed);
        const fenmo2d::Vec2 cell = player->tappableGroups().front().front();
        state.ResumeTiming();
        const double from = cpuSeconds();
        player->tap(cell);
        spent += cpuSeconds() - from;
        state.PauseTiming();
        player->settle(60.f);
        state.ResumeTiming();
    }
    state.counters["of_frame"] = spent / static_cast<double>(state.iterations()) / kFrameSeconds;
}
BENCHMARK(BM_CrushPass)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();

void BM_SettledFrame(benchmark::State& state)
{
    prepareOnce();
    auto player = startLevel(1);
    const double from = cpuSeconds();
    for (auto _ : state)
        player->stepFrames(1);
    state.counters["of_frame"] =
        (cpuSeconds() - from) / static_cast<double>(state.iterations()) / kFrameSeconds;
}
BENCHMARK(BM_SettledFrame)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();

void BM_WholeLevel(benchmark::State& state)
{
    prepareOnce();
    unsigned int seed = 1;
    long taps = 0;
    double spent = 0.0, played = 0.0;
    for (auto _ : state) {
        const double from = cpuSeconds();
        levelplay::Options options;
        options.level = static_cast<int>(state.range(0));
        options.seed = ++seed;
        levelplay::LevelPlayer player(options, levelplay::largestGroup());
        const levelplay::Result r = player.play();
        if (r.end == levelplay::EndState::Stuck || r.end == levelplay::EndState::NotLoaded) std::abort();
        taps += r.taps;
        played += r.seconds;
        spent += cpuSeconds() - from;
    }
    const double levels = static_cast<double>(state.iterations());
    state.counters["taps"] = static_cast<double>(taps) / levels;
    // Clock seconds the level took to play, and its CPU time per 60 fps frame of that clock.
    state.counters["clock_s"] = played / levels;
    state.counters["of_frame"] = spent / (played / kFrameSeconds);
}
BENCHMARK(BM_WholeLevel)
    ->Arg(1)
    ->Arg(kLevel)
    ->Arg(96)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime();

} // namespace
