#pragma once

#include <functional>
#include <string>

namespace fenmo2d {

// The application base: one instance per process (the constructor registers
// it, getInstance() finds it). Subclasses build their first scene and the GL
// view in applicationDidFinishLaunching.
class Application
{
  public:
    // A headless run without a frame or second limit lasts this long (simulated).
    static constexpr double DEFAULT_HEADLESS_SECONDS = 1.0;

    struct RunOptions
    {
        // Offscreen video driver and a fixed time step of the animation interval,
        // unpaced. Also chosen when no display exists.
        bool headless = false;
        // Stop after this many frames (0: no limit).
        unsigned int frames = 0;
        // Stop after this many seconds (headless: simulated time; 0: no limit).
        double seconds = 0.0;
        // Write the last frame to this PNG (needs frames or seconds; windowed,
        // the frame drawn once the seconds are up).
        std::string screenshotPath;
    };

    // When a run stops and which frame the screenshot is taken of.
    struct FrameBudget
    {
        unsigned int frameLimit = 0; // 0: no frame limit
        double realSeconds = 0.0;    // wall-clock limit of a windowed run; 0: none
        bool screenshot = false;

        struct Step
        {
            bool stop = false; // run no more frames
            bool last = false; // this frame is the last one: the screenshot goes on it
        };
        // Before frame number `framesRun` (from 0), `elapsed` wall-clock seconds into the run.
        // A windowed run whose time is up still draws one last frame when a screenshot is wanted.
        Step beforeFrame(unsigned int framesRun, double elapsed) const;
    };
    // The budget of a run: headless seconds become simulated frames of `interval`
    // (DEFAULT_HEADLESS_SECONDS without a limit); windowed seconds stay wall-clock time.
    static FrameBudget budgetFor(const RunOptions& options, bool headless, float interval);

    Application();
    virtual ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    static Application* getInstance();

    // Sets the GL context attributes (GLView::setGLContextAttrs) before the view exists.
    virtual void initGLContextAttrs() {}
    // Builds the view and the first scene; false stops the run with exit code 1.
    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() {}
    virtual void applicationWillEnterForeground() {}

    // Launches and runs the frame loop until the window closes, Director::end(),
    // or the frame/second limit; returns the exit code.
    int run(const RunOptions& options);
    int run() { return run(RunOptions{}); }

    // Two-letter language code from LANG (e.g. "fr" from "fr_FR.UTF-8"); "en" when unset or "C".
    std::string getCurrentLanguageCode() const;
    // Opens the address in the desktop's browser; whether it could (false, logged, for an empty
    // address or when the desktop refuses it).
    bool openURL(const std::string& url);
    // What opens addresses in place of the browser (tests record them); an empty opener puts the
    // browser back.
    using UrlOpener = std::function<bool(const std::string& url)>;
    static void setUrlOpener(UrlOpener opener);

    // Chooses the offscreen SDL video driver when asked to or when no display
    // exists; true when drawing goes offscreen.
    static bool selectVideoDriver(bool headless);
};

} // namespace fenmo2d
