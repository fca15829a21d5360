/*
 * Registers the process's application object and drives a run from launch to exit code. run()
 * picks the video driver, lets the subclass build its view, turns the options into a frame budget
 * and then loops: ask the budget, poll events, arm the screenshot, run a frame. Headless frames
 * advance by a fixed interval without waiting, while windowed ones are paced by sleeping. The
 * driver has to be chosen before launch, because SDL reads the environment variable when its video
 * part starts.
 */
#include "platform/Application.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <utility>

#include <SDL2/SDL.h>

#include "base/Director.h"
#include "base/Log.h"
#include "platform/GLView.h"
#include "platform/GLViewImpl.h"

namespace fenmo2d {

namespace {
Application* sharedApplication = nullptr;

Application::UrlOpener& urlOpener()
{
    static Application::UrlOpener opener;
    return opener;
}
} // namespace

Application::Application()
{
    if (sharedApplication) log("Application: a second instance replaces the first");
    sharedApplication = this;
}

Application::~Application()
{
    // An instance that was replaced must not unregister its successor.
    if (sharedApplication == this) sharedApplication = nullptr;
}

Application* Application::getInstance()
{
    return sharedApplication;
}

bool Application::selectVideoDriver(bool headless)
{
    const char* current = std::getenv("SDL_VIDEODRIVER");
    // A driver named in the environment is respected unless headless is asked for, and it counts
    // as offscreen only under that exact name.
    if (current && *current && !headless) return std::string(current) == "offscreen";
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    const bool noDisplay = !(x11 && *x11) && !(wayland && *wayland);
    if (!headless && !noDisplay && !(current && *current)) return false;
    if (!(current && *current) || std::string(current) != "offscreen")
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
    return true;
}

Application::FrameBudget::Step Application::FrameBudget::beforeFrame(unsigned int framesRun,
                                                                     double elapsed) const
{
    Step step;
    if (frameLimit && framesRun >= frameLimit) {
        step.stop = true;
        return step;
    }
    if (realSeconds > 0.0 && elapsed >= realSeconds) {
        step.stop = !screenshot;
        step.last = screenshot;
        return step;
    }
    // With a limit of 3, frames 0 and 1 are ordinary and frame 2 is the last, since 2 + 1 == 3.
    step.last = frameLimit && framesRun + 1 == frameLimit;
    return step;
}

Application::FrameBudget Application::budgetFor(const RunOptions& options, bool headless, float interval)
{
    FrameBudget budget;
    budget.frameLimit = options.frames;
    budget.screenshot = !options.screenshotPath.empty();
    double seconds = options.seconds;
    // Without any limit a headless run would have no window to close and might never end.
    if (headless && budget.frameLimit == 0 && seconds <= 0.0) seconds = DEFAULT_HEADLESS_SECONDS;
    if (headless && seconds > 0.0) {
        // A part of a frame counts as a whole one: 0.6 seconds at an interval of 0.25 is 2.4, so 3
        // frames. A frames option of 2 would still win as the smaller limit.
        auto simulated = static_cast<unsigned int>(std::ceil(seconds / interval));
        budget.frameLimit = budget.frameLimit ? std::min(budget.frameLimit, simulated) : simulated;
    } else if (!headless && seconds > 0.0) {
        budget.realSeconds = seconds;
    }
    return budget;
}

int Application::run(const RunOptions& options)
{
    const bool offscreen = selectVideoDriver(options.headless);
    // Offscreen there is no window to close: run like headless, with a limit.
    const bool headless = options.headless || offscreen;
    initGLContextAttrs();
    if (!applicationDidFinishLaunching()) {
        logWarning("Application: launch failed");
        return 1;
    }
    auto* director = Director::getInstance();
    GLView* view = director->getOpenGLView();
    if (!view) {
        logWarning("Application: no GL view after launch");
        return 1;
    }
    // Null for a view of another class; the loop then runs without taking a screenshot.
    auto* glView = dynamic_cast<GLViewImpl*>(view);
    // The fallback keeps the interval positive, as budgetFor divides by it.
    const float interval =
        director->getAnimationInterval() > 0.f ? director->getAnimationInterval() : 1.f / 60.f;

    const FrameBudget budget = budgetFor(options, headless, interval);
    if (budget.screenshot && budget.frameLimit == 0 && budget.realSeconds <= 0.0)
        log("Application: a screenshot needs a frame or second limit; none taken");

    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    const auto frameTime = std::chrono::duration<double>(interval);
    auto nextFrame = start;
    unsigned int frames = 0;
    while (!director->isEnded() && !view->windowShouldClose()) {
        const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
        const FrameBudget::Step step = budget.beforeFrame(frames, elapsed);
        if (step.stop) break;

        view->pollEvents();
        // Polling can close the window or end the director, so both are asked again before a frame
        // is spent.
        if (director->isEnded() || view->windowShouldClose()) break;
        if (glView && step.last && budget.screenshot) glView->captureNextFrame(options.screenshotPath);
        if (headless) {
            director->stepFrame(interval);
        } else {
            director->mainLoop();
            // Each deadline follows from the one before, so small sleep errors do not add up.
            // After a frame that overran, the deadline restarts at now, and the lost time is not
            // made up by a burst of fast frames.
            nextFrame += std::chrono::duration_cast<Clock::duration>(frameTime);
            auto now = Clock::now();
            if (nextFrame > now)
                std::this_thread::sleep_until(nextFrame);
            else
                nextFrame = now;
        }
        ++frames;
        if (step.last) break;
    }
    log("Application: %u frames run", frames);
    return 0;
}

std::string Application::getCurrentLanguageCode() const
{
    const char* lang = std::getenv("LANG");
    if (!lang || std::strlen(lang) < 2) return "en";
    const auto a = static_cast<unsigned char>(lang[0]), b = static_cast<unsigned char>(lang[1]);
    // Readable because at least two characters exist: for "de" this is the terminating zero, which
    // is no letter, so "de" is accepted.
    const auto c = static_cast<unsigned char>(lang[2]);
    // "C", "POSIX" and anything not starting with a two-letter code fall back.
    if (!std::isalpha(a) || !std::isalpha(b) || std::isalpha(c)) return "en";
    return {static_cast<char>(std::tolower(a)), static_cast<char>(std::tolower(b))};
}

bool Application::openURL(const std::string& url)
{
    if (url.empty()) {
        logWarning("Application: no URL to open");
        return false;
    }
    if (urlOpener()) return urlOpener()(url);
    // The browser is started with the address as one argument, never through a shell.
    if (SDL_OpenURL(url.c_str()) != 0) {
        logWarning("Application: the desktop cannot open %s: %s", url.c_str(), SDL_GetError());
        return false;
    }
    return true;
}

void Application::setUrlOpener(UrlOpener opener)
{
    urlOpener() = std::move(opener);
}

} // namespace fenmo2d
