// Runs the game with the desktop's test ad network, and through the native ad
// layer (adapters and the Java ad bridge) shows an interstitial, taps its
// close button once it appears, then shows a rewarded video until it grants
// its reward; the video stays on screen for the last frame.
//   adshow [--headless] [--seconds S] [--screenshot PATH]
// Exits 0 when every step came in order (shown, closed; shown, rewarded) and
// the music was paused under each ad. Resources: $PLUMORA_RESOURCES, else the
// package the build assembled.
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "CtlAudioMgr.h"
#include "DesktopAdNetwork.h"
#include "DesktopAdOverlay.h"
#include "DesktopPlatform.h"
#include "GameApplication.h"
#include "ad/AdAdapter.h"
#include "ad/AdAdapterFactory.h"
#include "audio/AudioEngine.h"
#include "base/Director.h"
#include "base/Log.h"
#include "base/Scheduler.h"
#include "platform/FileUtils.h"
#include "platform/GLView.h"

using namespace fenmo2d;

namespace {

constexpr const char* kInterstitialKey = "adshow_interstitial";
constexpr const char* kVideoKey = "adshow_video";
// What the run must see, in this order.
const std::vector<std::string> kExpected = {"cover",
                                            "shown " + std::string(kInterstitialKey),
                                            "uncover",
                                            "closed " + std::string(kInterstitialKey),
                                            "cover",
                                            "shown " + std::string(kVideoKey),
                                            "reward " + std::string(kVideoKey)};

class Script : public ad::AdPreloadListener,
               public ad::AdIntersitialShowListener,
               public ad::AdVideoShowListener
{
  public:
    std::vector<std::string> seen;

    void note(const std::string& what)
    {
        log("adshow: %s", what.c_str());
        seen.push_back(what);
    }
    void start()
    {
        ad::AdAdapterFactory::getInstance()
            ->getOrCreateAdapter(ad::AdType_Interstitial_Admob, kInterstitialKey, kInterstitialKey, "admob")
            ->preload(this);
    }
    // Taps the close button of the full-window ad once it shows, as a player would.
    void tick()
    {
        DesktopAdOverlay* ad = DesktopAdNetwork::fullScreenAd();
        if (!ad || !ad->isCloseButtonShown() || ad->kind() != DesktopAdOverlay::Kind::Interstitial || _tapped)
            return;
        _tapped = true;
        GLView* view = Director::getInstance()->getOpenGLView();
        const Rect close = ad->closeButtonWorldRect();
        // From design units to the window's pixels, as a mouse press arrives.
        const Rect port = view->getViewPortRect();
        const float x = close.getMidX() * view->getScaleX() + port.origin.x;
        const float y =
            (view->getDesignResolutionSize().height - close.getMidY()) * view->getScaleY() + port.origin.y;
        const intptr_t id = 1;
        view->handleTouchesBegin(1, &id, &x, &y);
        view->handleTouchesEnd(1, &id, &x, &y);
    }

    void onLoadSuccess(ad::AdAdapter* a) override
    {
        note("loaded " + a->getAdKey());
        if (a->getAdKey() == kInterstitialKey)
            a->show(this);
        else
            a->showVideo(this);
    }
    void onLoadFail(ad::AdAdapter* a) override { note("failed " + a->getAdKey()); }
    void onLoadTimeout(ad::AdAdapter* a) override { note("timeout " + a->getAdKey()); }
    void onIntersitialAdShown(ad::AdAdapter* a) override { note("shown " + a->getAdKey()); }
    void onIntersitialAdClosed(ad::AdAdapter* a) override
    {
        note("closed " + a->getAdKey());
        ad::AdAdapterFactory::getInstance()
            ->getOrCreateAdapter(ad::AdType_Video_Admob, kVideoKey, kVideoKey, "admob")
            ->preload(this);
    }
    void onVideoAdShown(ad::AdAdapter* a) override { note("shown " + a->getAdKey()); }
    void onVideoAdRewardGot(ad::AdAdapter* a) override { note("reward " + a->getAdKey()); }
    void onVideoAdClosed(ad::AdAdapter* a) override { note("closed " + a->getAdKey()); }

  private:
    bool _tapped = false;
};

Script g_script;

class AdShowApplication : public GameApplication
{
  public:
    bool applicationDidFinishLaunching() override
    {
        GameApplication::applicationDidFinishLaunching();
        Scheduler* scheduler = Director::getInstance()->getScheduler();
        // The first ad once the game's first scene is up.
        scheduler->schedule([](float) { g_script.start(); }, this, 0.f, 0, 0.5f, false, "adshow_start");
        scheduler->schedule([](float) { g_script.tick(); }, this, 0.1f, false, "adshow_tick");
        return true;
    }
};

bool parseNumber(const char* text, double* out)
{
    if (!text) return false;
    char* end = nullptr;
    const double v = std::strtod(text, &end);
    if (end == text || *end != '\0' || v < 0.0) return false;
    *out = v;
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    Application::RunOptions options;
    options.seconds = 8.0;
    for (int i = 1; i < argc; ++i) {
        const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
        double number = 0.0;
        if (std::strcmp(argv[i], "--headless") == 0) {
            options.headless = true;
        } else if (std::strcmp(argv[i], "--seconds") == 0 && parseNumber(value, &number)) {
            options.seconds = number;
            ++i;
        } else if (std::strcmp(argv[i], "--screenshot") == 0 && value) {
            options.screenshotPath = value;
            ++i;
        } else {
            log("adshow: unknown option %s (ignored)", argv[i]);
        }
    }

    DesktopPlatform::install();
    // Short countdowns, unless the environment's settings file says otherwise.
    for (const auto& [key, value] : {std::pair<const char*, const char*>{"ad_load_seconds", "0.2"},
                                     {"ad_close_after_seconds", "0.8"},
                                     {"ad_video_seconds", "1.2"}}) {
        if (DesktopPlatform::setting(key).empty()) DesktopPlatform::setSetting(key, value);
    }
    DesktopAdNetwork::setCoverListener([](bool covered) {
        g_script.note(covered ? "cover" : "uncover");
        if (covered)
            CtlAudioMgr::getInstance()->pauseMusic();
        else
            CtlAudioMgr::getInstance()->resumeMusic();
    });
    const char* env = std::getenv("PLUMORA_RESOURCES");
    FileUtils::getInstance()->setPackageBaseDir(env && *env ? env : PLUMORA_RESOURCES_DIR);

    int code = 0;
    {
        AdShowApplication app;
        code = app.run(options);
        DesktopAdNetwork::reset();
        ad::AdAdapterFactory::destroyInstance();
        Director::destroyInstance();
        AudioEngine::end();
    }
    // The order of the reports that matter (loads are left out).
    std::vector<std::string> order;
    for (const std::string& s : g_script.seen)
        if (s.rfind("loaded", 0) != 0) order.push_back(s);
    const bool ok = code == 0 && order == kExpected;
    if (!ok) {
        std::string got;
        for (const std::string& s : order)
            got += " [" + s + "]";
        log("adshow: the ads did not go as expected:%s", got.c_str());
    } else {
        log("adshow: interstitial shown and closed by its button, rewarded video shown and rewarded");
    }
    return ok ? 0 : 1;
}
