#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <vector>

#include "startup_fixture.h"

namespace {

struct ProgramRun
{
    int exitCode = -1;
    std::vector<std::string> lines;
    std::string text;
};

// Runs the game as a user would, without a display and without the test's
// video driver or resource folder, for a few seconds.
ProgramRun runProgram(const std::string& environment, const std::string& arguments)
{
    const std::string dataHome = std::string(PLUMORA_TEST_OUT) + "/startup_program";
    const std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER -u PLUMORA_RESOURCES "
                                "XDG_DATA_HOME=" +
                                dataHome + " " + environment + " " + PLUMORA_PROGRAM + " " + arguments +
                                " 2>&1";
    ProgramRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    char buffer[4096];
    while (size_t n = std::fread(buffer, 1, sizeof buffer, pipe))
        run.text.append(buffer, n);
    const int status = pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::istringstream in(run.text);
    for (std::string line; std::getline(in, line);)
        run.lines.push_back(line);
    return run;
}

// The program starts, runs its frames and ends cleanly, with sound or silently,
// and misses no resource except those still to be authored.
TEST(StartupProgram, RunsWithoutADisplayWithAndWithoutAudio)
{
    struct Case
    {
        const char* name;
        const char* environment;
        const char* arguments;
        const char* line; // a line of its output
    };
    const std::vector<Case> cases = {
        {"offscreen, dummy audio", "SDL_AUDIODRIVER=dummy", "--seconds 3", "Application: 180 frames run"},
        {"headless, no audio", "SDL_AUDIODRIVER=absent", "--headless --seconds 3", "running silently"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ProgramRun run = runProgram(c.environment, c.arguments);
        EXPECT_EQ(run.exitCode, 0) << run.text;
        EXPECT_NE(run.text.find(c.line), std::string::npos) << run.text;
        EXPECT_EQ(startup_test::unexpectedMissing(run.lines), std::vector<std::string>{})
            << "missing resources";
    }
}

// The check itself: what counts as a missing resource, and what a pending list lets through.
TEST(StartupProgram, MissingResourceLinesAreThoseNotOnThePendingList)
{
    const std::vector<std::string> pending = {"bin/Data/mainData", "efx_a.scenova"};
    struct Case
    {
        const char* line;
        bool reported;
    };
    const Case cases[] = {
        {"FileUtils: file not found: fnt_other.fnt", true},
        {"FontFNT: cannot find 'fnt_other.fnt'", true},
        {"TextureCache: picture \"x.png\" not found", true},
        {"FileUtils: file not found: efx_a.scenova", false},
        {"FontFNT: cannot find 'efx_a.scenova'", false},
        {"FileUtils: file not found: bin/Data/mainData", false},
        {"FileUtils: file not found: xefx_a.scenova", true}, // longer names
        {"FileUtils: file not found: efx_a.scenova2", true},
        {"FileUtils: file not found: old/bin/Data/mainData", true},
        {"JniHelper: static method not found: class a, method b, signature ()V", false},
        {"GL: llvmpipe", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(startup_test::unexpectedMissing({c.line}, pending).size(), c.reported ? 1u : 0u) << c.line;
}

} // namespace
