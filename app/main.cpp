// The desktop entry: runs the game in a window, or offscreen with --headless
// (also when no display exists). `plumora --help` lists the options.
// The packaged resources are the folder holding assets/: $PLUMORA_RESOURCES,
// else the packed package the build made, else its loose files, else
// ../package or ../resources beside the executable.
#include <cstdio>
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
#include "TamblinClass/TamblinAd/TamblinAd.h"
#include "TamblinClass/Tool/NetAct.h"
#include "audio/AudioEngine.h"
#include "base/Director.h"
#include "base/Log.h"
#include "platform/FileUtils.h"

using namespace fenmo2d;

namespace {

// Exit code of a command line that cannot be run.
constexpr int kUsageError = 2;

const char* const kUsage =
    "usage: plumora [options]\n"
    "  --headless           run offscreen, without a window (also chosen when no display exists)\n"
    "  --frames N           stop after N frames\n"
    "  --seconds S          stop after S seconds (simulated time when offscreen; 3 by default there)\n"
    "  --screenshot PATH    write the last frame to the PNG at PATH (with --frames or --seconds)\n"
    "  --log-level LEVEL    write log lines of LEVEL and above: error, warning, info (the default)\n"
    "                       or debug; the setting PLUMORA_LOG_LEVEL does the same\n"
    "  --help               print this help and exit\n"
    "The package is the folder holding assets/: PLUMORA_RESOURCES chooses another one\n"
    "(the build's loose files, for development).\n";

bool parseNumber(const char* text, double* out)
{
    if (!text) return false;
    char* end = nullptr;
    double v = std::strtod(text, &end);
    if (end == text || *end != '\0' || !(v >= 0.0) || v > 1e9) return false;
    *out = v;
    return true;
}

// Reports a command line that cannot be run, with the usage; the exit code.
// "http://127.0.0.1..." or "http://localhost...": a plain address that never leaves the machine.
bool isLoopbackHttp(const std::string& url)
{
    for (const char* prefix : {"http://127.0.0.1:", "http://127.0.0.1/", "http://localhost:", "http://localhost/"})
        if (url.rfind(prefix, 0) == 0) return true;
    return url == "http://127.0.0.1" || url == "http://localhost";
}

int usageError(const std::string& problem)
{
    std::fprintf(stderr, "plumora: %s\n%s", problem.c_str(), kUsage);
    return kUsageError;
}

struct CommandLine
{
    Application::RunOptions run;
    std::string logLevel;
    bool help = false;
};

// The options; an error text when the command line cannot be run.
std::string parseCommandLine(int argc, char** argv, CommandLine* line)
{
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
        double number = 0.0;
        if (arg == "--help" || arg == "-h") {
            line->help = true;
        } else if (arg == "--headless") {
            line->run.headless = true;
        } else if (arg == "--frames" || arg == "--seconds") {
            if (!parseNumber(value, &number)) return arg + " needs a number";
            if (arg == "--frames")
                line->run.frames = static_cast<unsigned int>(number);
            else
                line->run.seconds = number;
            ++i;
        } else if (arg == "--screenshot") {
            if (!value || !*value) return "--screenshot needs a path";
            line->run.screenshotPath = value;
            ++i;
        } else if (arg == "--log-level") {
            if (!value || !parseLogLevel(value, nullptr))
                return "--log-level needs one of error, warning, info, debug";
            line->logLevel = value;
            ++i;
        } else {
            return "unknown option " + arg;
        }
    }
    return {};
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
        logWarning("plumora: PLUMORA_RESOURCES=%s holds no assets/ folder", env);
    }
#ifdef PLUMORA_PACKED_DIR
    if (holdsPackage(PLUMORA_PACKED_DIR)) return PLUMORA_PACKED_DIR;
#endif
#ifdef PLUMORA_RESOURCES_DIR
    if (holdsPackage(PLUMORA_RESOURCES_DIR)) return PLUMORA_RESOURCES_DIR;
#endif
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        for (const char* name : {"package", "resources"}) {
            const std::string beside = (exe.parent_path() / ".." / name).lexically_normal().string();
            if (holdsPackage(beside)) return beside;
        }
    }
    logError("plumora: no packaged resources found; set PLUMORA_RESOURCES to the folder holding assets/");
    return {};
}

} // namespace

int main(int argc, char** argv)
{
    CommandLine line;
    const std::string problem = parseCommandLine(argc, argv, &line);
    if (!problem.empty()) return usageError(problem);
    if (line.help) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    const Application::RunOptions& options = line.run;

    DesktopPlatform::install();
    // A full-window test ad covers the game as the phone's ad screen does: the music pauses under it.
    DesktopAdNetwork::setCoverListener([](bool covered) {
        if (covered)
            CtlAudioMgr::getInstance()->pauseMusic();
        else
            CtlAudioMgr::getInstance()->resumeMusic();
    });
    const std::string level = line.logLevel.empty() ? DesktopPlatform::setting("log_level") : line.logLevel;
    LogLevel shown = LogLevel::Info;
    if (!level.empty() && !parseLogLevel(level, &shown))
        return usageError("PLUMORA_LOG_LEVEL needs one of error, warning, info, debug");
    setLogLevel(shown);
    DavMainLayer::setPrivacyPolicyUrl(DesktopPlatform::setting("privacy_policy_url"));
    const std::string gateway = DesktopPlatform::setting("gateway_url");
    if (!gateway.empty()) {
        if (!NetGatewayHosts::setAllHosts(gateway))
            return usageError("PLUMORA_GATEWAY_URL needs an http or https address");
        // House-ad packages come over https only, unless the gateway is this machine's own.
        if (isLoopbackHttp(gateway)) TamblinAd::setPlainHttpPackagesAllowed(true);
    }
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
