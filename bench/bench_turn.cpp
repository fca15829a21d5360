// The turn on the game's own board, headless, in CPU time: one tap turn from
// the tap to the settled board (crush, drops, refills and every frame the
// pieces take to land), the tap's crush pass alone, one frame of a settled
// board (what the turn's frames cost without the turn), and a whole level
// played to its end. "of_frame" sets a time beside one frame at 60 fps
// (16.67 ms, so 0.01 is 1 %); for a turn, "logic_of_frame" takes out the idle
// cost of the frames it spans and "per_frame_of_frame" spreads that over them;
// for a level, "of_frame" is its CPU time per frame of the clock it took to play.
// Every timed tap is a turn of a level in play (a new level starts when one
// ends); "heaviest_frame_ms" is a turn's costliest frame, the tap's included.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "BenchBoard.h"
#include "CtlGameLoop.h"
#include "CtlMoveLimit.h"
#include "LevelPlayer.h"

namespace {

constexpr double kFrameSeconds = 1.0 / 60.0;
// A level whose board is full and refills from the top: the turns are typical ones.
constexpr int kLevel = 30;

using bench_board::cpuSeconds;

void prepareOnce()
{
    bench_board::prepareOnce("bench_turn");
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

// A new level when this one has ended (won, lost, in its bonus time) or has no
// move or no group left: the next tap is a turn of a level in play.
void keepPlayable(std::unique_ptr<levelplay::LevelPlayer>& player, unsigned int& seed)
{
    for (int tries = 0; tries < 100; ++tries) {
        if (player->checkEnd() == levelplay::EndState::Playing &&
            CtlMoveLimit::getInstance()->getMoveLimit() > 1 && !player->tappableGroups().empty())
            return;
        player.reset();
        player = startLevel(++seed);
    }
    std::abort();
}

// A tap that took no move was no turn: the figures would time nothing.
void checkTurnTaken(int movesBefore)
{
    if (CtlMoveLimit::getInstance()->getMoveLimit() != movesBefore - 1) {
        std::fprintf(stderr, "bench_turn: a timed tap took no move\n");
        std::abort();
    }
}

void BM_TapTurn(benchmark::State& state)
{
    prepareOnce();
    unsigned int seed = 1;
    auto player = startLevel(seed);
    long frames = 0;
    double spent = 0.0, heaviestSum = 0.0, heaviestOfAll = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        keepPlayable(player, seed);
        const fenmo2d::Vec2 cell = player->tappableGroups().front().front();
        const int moves = CtlMoveLimit::getInstance()->getMoveLimit();
        state.ResumeTiming();
        // The tap's own work counts in the frame that follows it.
        double frameFrom = cpuSeconds();
        const double from = frameFrom;
        double heaviest = 0.0;
        player->tap(cell);
        for (int i = 0; i < 3600 && !player->isSettled(); ++i, ++frames) {
            player->stepFrames(1);
            const double now = cpuSeconds();
            heaviest = std::max(heaviest, now - frameFrom);
            frameFrom = now;
        }
        spent += cpuSeconds() - from;
        heaviestSum += heaviest;
        heaviestOfAll = std::max(heaviestOfAll, heaviest);
        state.PauseTiming();
        checkTurnTaken(moves);
        state.ResumeTiming();
    }
    // The same number of frames on the settled board: what the frames cost without the turn.
    keepPlayable(player, seed);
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
    // The heaviest frame of a turn (the tap's frame included), on average and the worst of the run.
    state.counters["heaviest_frame_ms"] = heaviestSum / turns * 1e3;
    state.counters["worst_frame_ms"] = heaviestOfAll * 1e3;
    state.SetLabel("before real turns: of_frame 0.12 over 42 frames; heaviest_frame_ms 0.29-0.31 -> 0.24-0.29 "
                   "with world transforms kept per node (alternating, load 10); goal: heaviest frame <= 1 ms");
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
        const int moves = CtlMoveLimit::getInstance()->getMoveLimit();
        state.ResumeTiming();
        const double from = cpuSeconds();
        player->tap(cell);
        spent += cpuSeconds() - from;
        state.PauseTiming();
        player->settle(60.f);
        checkTurnTaken(moves);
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
