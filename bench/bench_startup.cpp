// The game's start-up as a player meets it: the built game is started
// offscreen on the package the build made, and the time runs from just before
// the exec to the line the game logs once its first frame is drawn. "fresh" is
// a first launch (an empty writable folder: the loading overlay into level 1),
// "returning" a later one (the folder a launch left: the title screen).
// "to_exit_ms" adds the shutdown; "game_cpu_ms" is the CPU time the game
// used to its exit, all threads (less sensitive to a busy machine).
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "BenchStore.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

// What the game logs after its first frame when it runs one frame.
constexpr const char* kFirstFrameLine = "Application: 1 frames run";
constexpr std::chrono::seconds kTimeout{120};

struct Launch
{
    bool ok = false;
    double firstFrameSeconds = 0.0;
    double exitSeconds = 0.0;
    double cpuSeconds = 0.0; // the game's own, user and system, to its exit
    std::string failure;
};

std::vector<std::string> childEnvironment(const std::string& home)
{
    std::vector<std::string> env;
    const char* const replaced[] = {"HOME=", "XDG_DATA_HOME=", "SDL_VIDEODRIVER=", "SDL_AUDIODRIVER="};
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        if (std::none_of(std::begin(replaced), std::end(replaced),
                         [&](const char* name) { return entry.rfind(name, 0) == 0; }))
            env.push_back(entry);
    }
    env.push_back("HOME=" + home);
    env.push_back("XDG_DATA_HOME=" + home);
    env.push_back("SDL_VIDEODRIVER=offscreen");
    env.push_back("SDL_AUDIODRIVER=dummy");
    return env;
}

// Starts the game for one frame with `home` as its home and data folder.
Launch launch(const std::string& home)
{
    Launch result;
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) {
        result.failure = "pipe failed";
        return result;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDERR_FILENO);

    std::vector<std::string> env = childEnvironment(home);
    std::vector<char*> envp;
    for (auto& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string exe = PLUMORA_EXECUTABLE;
    std::string a1 = "--headless", a2 = "--frames", a3 = "1";
    char* argv[] = {exe.data(), a1.data(), a2.data(), a3.data(), nullptr};

    const auto start = Clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, exe.c_str(), &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    if (spawned != 0) {
        close(fds[0]);
        result.failure = std::string("cannot start ") + exe + ": " + std::strerror(spawned);
        return result;
    }

    std::string output;
    bool seen = false;
    char buf[4096];
    for (;;) {
        const auto left = kTimeout - (Clock::now() - start);
        if (left <= Clock::duration::zero()) break;
        pollfd p{fds[0], POLLIN, 0};
        const int ready =
            poll(&p, 1, static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(left).count()) + 1);
        if (ready <= 0) break;
        const ssize_t n = read(fds[0], buf, sizeof(buf));
        if (n <= 0) break;
        output.append(buf, static_cast<size_t>(n));
        if (!seen && output.find(kFirstFrameLine) != std::string::npos) {
            seen = true;
            result.firstFrameSeconds = std::chrono::duration<double>(Clock::now() - start).count();
        }
    }
    close(fds[0]);
    if (!seen) kill(pid, SIGKILL);
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    auto seconds = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) * 1e-6; };
    result.cpuSeconds = seconds(usage.ru_utime) + seconds(usage.ru_stime);
    result.exitSeconds = std::chrono::duration<double>(Clock::now() - start).count();
    result.ok = seen && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    if (!result.ok) {
        // The end of what it wrote says why.
        const size_t tail = output.size() > 2000 ? output.size() - 2000 : 0;
        result.failure = "the game did not draw its first frame and exit cleanly; it wrote:\n" + output.substr(tail);
    }
    return result;
}

// Like the other benchmarks, a run that cannot measure stops the program (the
// smoke test then fails).
[[noreturn]] void fail(const std::string& why)
{
    std::fprintf(stderr, "bench_startup: %s\n", why.c_str());
    std::abort();
}

std::string freshHome(const char* name)
{
    const std::string home = bench_store::folder() + name;
    std::error_code ec;
    std::filesystem::remove_all(home, ec);
    std::filesystem::create_directories(home, ec);
    return home;
}

void run(benchmark::State& state, bool returning)
{
    std::string home = freshHome(returning ? "returning" : "fresh");
    if (returning) {
        const Launch first = launch(home);
        if (!first.ok) fail(first.failure);
    }
    double exitTotal = 0.0, cpuTotal = 0.0;
    for (auto _ : state) {
        if (!returning) {
            state.PauseTiming();
            home = freshHome("fresh");
            state.ResumeTiming();
        }
        const Launch l = launch(home);
        if (!l.ok) fail(l.failure);
        state.SetIterationTime(l.firstFrameSeconds);
        exitTotal += l.exitSeconds;
        cpuTotal += l.cpuSeconds;
    }
    const double runs = static_cast<double>(state.iterations());
    state.counters["to_exit_ms"] = benchmark::Counter(exitTotal * 1e3 / runs);
    state.counters["game_cpu_ms"] = benchmark::Counter(cpuTotal * 1e3 / runs);
    state.SetLabel("baseline: first frame 840-900 ms after exec; goal <= 400 ms");
}

void BM_StartupFresh(benchmark::State& state)
{
    run(state, false);
}
BENCHMARK(BM_StartupFresh)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_StartupReturning(benchmark::State& state)
{
    run(state, true);
}
BENCHMARK(BM_StartupReturning)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
