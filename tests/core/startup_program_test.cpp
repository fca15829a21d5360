#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <vector>

#include "GoldenImage.h"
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
// A command run in that clean environment (its output and its exit code).
ProgramRun runCommand(const std::string& environment, const std::string& commandLine)
{
    const std::string dataHome = std::string(PLUMORA_TEST_OUT) + "/startup_program";
    const std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER -u PLUMORA_RESOURCES "
                                "XDG_DATA_HOME=" +
                                dataHome + " " + environment + " " + commandLine + " 2>&1";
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

ProgramRun runProgram(const std::string& environment, const std::string& arguments)
{
    return runCommand(environment, std::string(PLUMORA_PROGRAM) + " " + arguments);
}

// The program starts, runs its frames and ends cleanly, with sound or silently, from the packed package
// (its default: the resource store deciphers it) or from the loose files (development), and misses no
// resource except those still to be authored.
TEST(StartupProgram, RunsWithoutADisplayWithAndWithoutAudio)
{
    struct Case
    {
        const char* name;
        std::string environment;
        const char* arguments;
        std::vector<std::string> lines; // parts of its output
        bool packed;
    };
    const std::string store = "BigFile: resource store assets/bin/Data/mainData: ";
    const std::vector<Case> cases = {
        {"offscreen, dummy audio",
         "SDL_AUDIODRIVER=dummy",
         "--seconds 3",
         {"Application: 180 frames run", std::string("plumora: resources ") + PLUMORA_PACKED_DIR + ",", store},
         true},
        {"headless, no audio", "SDL_AUDIODRIVER=absent", "--headless --seconds 3", {"running silently", store}, true},
        {"loose files",
         std::string("SDL_AUDIODRIVER=dummy PLUMORA_RESOURCES=") + PLUMORA_PACKAGE_DIR,
         "--headless --seconds 3",
         {"Application: 180 frames run", std::string("plumora: resources ") + PLUMORA_PACKAGE_DIR + ",",
          "FileUtils: file not found: bin/Data/mainData"},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ProgramRun run = runProgram(c.environment, c.arguments);
        EXPECT_EQ(run.exitCode, 0) << run.text;
        for (const std::string& line : c.lines)
            EXPECT_NE(run.text.find(line), std::string::npos) << line << "\n" << run.text;
        EXPECT_EQ(run.text.find(store) != std::string::npos, c.packed);
        EXPECT_EQ(run.text.find(store + "0 paths mapped"), std::string::npos) << "scene files and sounds are mapped";
        EXPECT_EQ(run.text.find(" 0 stored files enciphered"), std::string::npos);
        EXPECT_EQ(run.text.find("does not parse"), std::string::npos) << run.text;
        EXPECT_EQ(startup_test::unexpectedMissing(run.lines), std::vector<std::string>{})
            << "missing resources";
    }
}

// In a real window on a 1280 by 1024 display: the window opens at 80 % of the display's height in the
// design's shape; resized to 800 by 600 it shows the whole design scaled to the height, centred between
// black bars, and its last frame is the window's size.
TEST(StartupProgram, WindowFitsTheDisplayAndLetterboxesWhenResized)
{
    const std::string shot = std::string(PLUMORA_TEST_OUT) + "/startup_program/window_resized.png";
    const ProgramRun run =
        runCommand("SDL_AUDIODRIVER=dummy", std::string("bash ") + PLUMORA_WINDOW_RESIZE + " " +
                                                PLUMORA_PROGRAM + " " + shot + " 800 600");
    if (run.exitCode == 77) GTEST_SKIP() << run.text;
    ASSERT_EQ(run.exitCode, 0) << run.text;
    // 0.8 * 1024 = 819 high, 819 * 640 / 1136 = 461 wide.
    EXPECT_NE(run.text.find("GLViewImpl: Plumora 461x819 on the x11 driver"), std::string::npos) << run.text;
    // 819 / 461 is taller than 1136 / 640: fixed width, a design of 640 by 1137.0; the resize keeps it,
    // scaled by 600 / 1137.0 to 338 by 600, at (800 - 337.7) / 2.
    EXPECT_NE(run.text.find("GLViewImpl: resized to 800x600, picture 338x600 at 231,0"), std::string::npos)
        << run.text;
    const fenmo2d::RgbaImage image = fenmo2d::test::readPng(shot);
    ASSERT_EQ(image.width, 800);
    ASSERT_EQ(image.height, 600);
    auto pixel = [&image](int x, int y) {
        const size_t at =
            (static_cast<size_t>(y) * static_cast<size_t>(image.width) + static_cast<size_t>(x)) * 4;
        return std::array<int, 3>{image.pixels[at], image.pixels[at + 1], image.pixels[at + 2]};
    };
    for (int y : {10, 300, 590})
        for (int x : {5, 225, 575, 795})
            EXPECT_EQ(pixel(x, y), (std::array<int, 3>{0, 0, 0})) << x << "," << y << ": a bar";
    int shown = 0;
    for (int y = 0; y < 600; y += 20)
        shown += pixel(400, y) != std::array<int, 3>{0, 0, 0};
    EXPECT_EQ(shown, 30) << "the picture fills the middle column from top to bottom";
}

// The command line: the help, and lines that cannot be run, which end with the usage and code 2
// before anything starts.
TEST(StartupProgram, HelpAndBadOptions)
{
    struct Case
    {
        const char* arguments;
        int exitCode;
        std::vector<const char*> lines; // parts of the output
    };
    const std::vector<const char*> usage = {"usage: plumora", "--headless",        "--frames N",
                                            "--seconds S",    "--screenshot PATH", "--log-level LEVEL",
                                            "--help"};
    const Case cases[] = {
        {"--help", 0, usage},
        {"--headless --help", 0, usage},
        {"--bogus", 2, {"plumora: unknown option --bogus", "usage: plumora"}},
        {"bogus", 2, {"plumora: unknown option bogus", "usage: plumora"}},
        {"--frames", 2, {"plumora: --frames needs a number", "usage: plumora"}},
        {"--seconds soon", 2, {"plumora: --seconds needs a number", "usage: plumora"}},
        {"--screenshot", 2, {"plumora: --screenshot needs a path"}},
        {"--log-level loud", 2, {"plumora: --log-level needs one of error, warning, info, debug"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        const ProgramRun run = runProgram("SDL_AUDIODRIVER=dummy", c.arguments);
        EXPECT_EQ(run.exitCode, c.exitCode) << run.text;
        for (const char* part : c.lines)
            EXPECT_NE(run.text.find(part), std::string::npos) << part << "\n" << run.text;
        EXPECT_EQ(run.text.find("Application:"), std::string::npos) << "nothing runs\n" << run.text;
    }
}

// The log shows info and above unless told otherwise, by the option or the setting; the trace lines (the
// level decoder's, as the launch reads level 1) are debug lines.
TEST(StartupProgram, LogLevelChoosesWhatIsWritten)
{
    struct Case
    {
        const char* environment;
        const char* arguments;
        bool debugLines, infoLines;
    };
    const Case cases[] = {
        {"", "--headless --frames 2", false, true},
        {"", "--headless --frames 2 --log-level debug", true, true},
        {"PLUMORA_LOG_LEVEL=debug", "--headless --frames 2", true, true},
        {"PLUMORA_LOG_LEVEL=debug", "--headless --frames 2 --log-level warning", false, false},
        {"PLUMORA_LOG_LEVEL=error", "--headless --frames 2", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.environment) + " " + c.arguments);
        const ProgramRun run =
            runProgram(std::string("SDL_AUDIODRIVER=absent ") + c.environment, c.arguments);
        EXPECT_EQ(run.exitCode, 0) << run.text;
        EXPECT_EQ(run.text.find("[DECODE] level id 1") != std::string::npos, c.debugLines) << run.text;
        EXPECT_EQ(run.text.find("Application: 2 frames run") != std::string::npos, c.infoLines) << run.text;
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
