// Draws levels of the game's level set as their starting boards, so that a
// level designer can look at a level without playing it.
//   boardshot [--type T] [--seed S] [--package DIR] [--show SECONDS] LEVEL OUT.png [LEVEL OUT.png ...]
// The package is the folder holding assets/: --package, else $PLUMORA_RESOURCES,
// else the one the build assembled. Runs offscreen; with --show the last board
// also stays in a window for that many seconds (or until the window is closed).
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "BoardShot.h"
#include "ToolArgs.h"
#include "DesktopPlatform.h"
#include "base/Director.h"
#include "base/Log.h"
#include "platform/GLViewImpl.h"

using namespace fenmo2d;

namespace {

int usage()
{
    std::fprintf(
        stderr, "usage: boardshot [--type T] [--seed S] [--package DIR] LEVEL OUT.png [LEVEL OUT.png ...]\n");
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    boardshot::Options options;
    std::string package;
    long long showSeconds = 0;
    if (const char* env = std::getenv("PLUMORA_RESOURCES"); env && *env) package = env;
#ifdef PLUMORA_RESOURCES_DIR
    if (package.empty()) package = PLUMORA_RESOURCES_DIR;
#endif
    std::vector<std::pair<int, std::string>> jobs;
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
        long long number = 0;
        if (std::strcmp(arg, "--type") == 0 || std::strcmp(arg, "--seed") == 0) {
            const long long max = arg[2] == 's' ? 0xFFFFFFFFll : 0x7FFFFFFFll;
            if (!toolargs::parseNumber(value, max, &number)) return usage();
            if (arg[2] == 't')
                options.levelType = static_cast<int>(number);
            else
                options.seed = static_cast<unsigned int>(number);
            ++i;
        } else if (std::strcmp(arg, "--show") == 0) {
            if (!toolargs::parseNumber(value, 0x7FFFFFFFll, &showSeconds)) return usage();
            ++i;
        } else if (std::strcmp(arg, "--package") == 0) {
            if (!value) return usage();
            package = value;
            ++i;
        } else if (toolargs::parseNumber(arg, 0x7FFFFFFFll, &number) && value) {
            if (number < 1 || number > 0x1FFF) {
                std::fprintf(stderr, "boardshot: level %s is not a level number\n", arg);
                return 2;
            }
            jobs.emplace_back(static_cast<int>(number), value);
            ++i;
        } else {
            return usage();
        }
    }
    if (jobs.empty()) return usage();

    if (showSeconds == 0) setenv("SDL_VIDEODRIVER", "offscreen", 0);
    DesktopPlatform::install();
    GLViewImpl* view = GLViewImpl::create("boardshot", Size(boardshot::kImageWidth, boardshot::kImageHeight));
    if (!view) {
        std::fprintf(stderr, "boardshot: no GL view\n");
        return 1;
    }
    view->attachToDirector();
    boardshot::prepareGame(package);
    int failed = 0;
    for (const auto& [level, out] : jobs) {
        options.level = level;
        const RgbaImage image = boardshot::renderLevel(options);
        if (image.empty() || !Screenshot::writePng(out, image)) {
            std::fprintf(stderr, "boardshot: level %d not drawn\n", level);
            ++failed;
            continue;
        }
        std::printf("boardshot: level %d -> %s\n", level, out.c_str());
    }
    // The last board stays on screen: frames of 1/60 s, drawn into the window by the view.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(showSeconds);
    while (showSeconds > 0 && std::chrono::steady_clock::now() < until && !view->windowShouldClose()) {
        view->pollEvents();
        Director::getInstance()->stepFrame(1.f / 60.f);
        std::this_thread::sleep_for(std::chrono::milliseconds(16));
    }
    Director::destroyInstance();
    return failed ? 1 : 0;
}
