// The desktop entry: runs the game in a window, or offscreen with --headless
// (also when no display exists).
//   plumora [--headless] [--frames N | --seconds S] [--screenshot PATH]
// The packaged resources are the folder holding assets/: $PLUMORA_RESOURCES,
// else the one the build assembled, else ../resources beside the executable.
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#include "CtlAudioMgr.h"
#include "DavMainLayer.h"
#include "DesktopAdNetwork.h"
#include "DesktopPlatform.h"
#include "GameApplication.h"
#include "audio/AudioEngine.h"
#include "base/Director.h"
#include "base/Log.h"
#include "platform/FileUtils.h"

using namespace fenmo2d;

namespace {

bool parseNumber(const char* text, double* out)
{
    if (!text) return false;
    char* end = nullptr;
    double v = std::strtod(text, &end);
    if (end == text || *end != '\0' || v < 0.0) return false;
    *out = v;
    return true;
}

bool holdsPackage(const std::string& dir)
{
    std::error_code ec;
    return !dir.empty() && std::filesystem::is_directory(std::filesystem::path(dir) / "assets", ec);
}

std::string resourcesDir()
{
    if (const char* env = std::getenv("PLUMORA_RESOURCES"); env && *env) {
        if (holdsPackage(env)) return env;
        log("plumora: PLUMORA_RESOURCES=%s holds no assets/ folder", env);
    }
#ifdef PLUMORA_RESOURCES_DIR
    if (holdsPackage(PLUMORA_RESOURCES_DIR)) return PLUMORA_RESOURCES_DIR;
#endif
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        const std::string beside = (exe.parent_path() / ".." / "resources").lexically_normal().string();
        if (holdsPackage(beside)) return beside;
    }
    log("plumora: no packaged resources found; set PLUMORA_RESOURCES to the folder holding assets/");
    return {};
}

} // namespace

int main(int argc, char** argv)
{
    Application::RunOptions options;
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
        double number = 0.0;
        if (std::strcmp(arg, "--headless") == 0) {
            options.headless = true;
        } else if (std::strcmp(arg, "--frames") == 0) {
            if (parseNumber(value, &number))
                options.frames = static_cast<unsigned int>(number);
            else
                log("plumora: --frames needs a number");
            ++i;
        } else if (std::strcmp(arg, "--seconds") == 0) {
            if (parseNumber(value, &number))
                options.seconds = number;
            else
                log("plumora: --seconds needs a number");
            ++i;
        } else if (std::strcmp(arg, "--screenshot") == 0) {
            if (value)
                options.screenshotPath = value;
            else
                log("plumora: --screenshot needs a path");
            ++i;
        } else {
            log("plumora: unknown option %s (ignored)", arg);
        }
    }

    DesktopPlatform::install();
    // A full-window test ad covers the game as the phone's ad screen does: the music pauses under it.
    DesktopAdNetwork::setCoverListener([](bool covered) {
        if (covered)
            CtlAudioMgr::getInstance()->pauseMusic();
        else
            CtlAudioMgr::getInstance()->resumeMusic();
    });
    DavMainLayer::setPrivacyPolicyUrl(DesktopPlatform::setting("privacy_policy_url"));
    // Set before the launch opens the resource store, which reads through the package.
    const std::string resources = resourcesDir();
    if (!resources.empty()) FileUtils::getInstance()->setPackageBaseDir(resources);
    log("plumora: resources %s, writable %s", resources.c_str(),
        FileUtils::getInstance()->getWritablePath().c_str());

    int code = 0;
    {
        GameApplication app;
        code = app.run(options);
        Director::destroyInstance();
        AudioEngine::end();
    }
    log("plumora: exit %d", code);
    return code;
}
