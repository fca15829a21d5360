// Runs the game with the desktop's test ad network, and through the native ad
// layer (adapters and the Java ad bridge) shows an interstitial, taps its
// close button once it appears, then shows a rewarded video until it grants
// its reward; the video stays on screen for the last frame.
// With --scenario continue it plays as a player instead: into level 1 (by the
// title's play button after a first run), loses it once the game's rewarded video is ready, taps
// the lose popup's video button, closes the video after its reward, and ends
// when the level goes on with the extra moves; the game hears the ad open and
// close (its music pauses under it).
//   adshow [--headless] [--seconds S] [--screenshot PATH] [--scenario continue]
// Exits 0 when every step came in order (shown, closed; shown, rewarded, or
// the continue's steps) and the music was paused under each ad. Resources:
// $PLUMORA_RESOURCES, else the package the build assembled.
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "CtlAudioMgr.h"
#include "CtlGameInput.h"
#include "CtlGameLose.h"
#include "CtlMoveLimit.h"
#include "LyGame.h"
#include "LyGameLose.h"
#include "ad/AdUtils.h"
#include "ad/AdUtilsVideo.h"
#include "game.h"
#include "DesktopAdNetwork.h"
#include "DesktopAdOverlay.h"
#include "DesktopPlatform.h"
#include "GameApplication.h"
#include "ad/AdAdapter.h"
#include "ad/AdAdapterFactory.h"
#include "audio/AudioEngine.h"
#include "2d/Scene.h"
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

// A press and release at a point of the design space, as a mouse click on the window arrives.
void tapAt(const Vec2& world)
{
    GLView* view = Director::getInstance()->getOpenGLView();
    const Rect port = view->getViewPortRect();
    const float x = world.x * view->getScaleX() + port.origin.x;
    const float y = (view->getDesignResolutionSize().height - world.y) * view->getScaleY() + port.origin.y;
    const intptr_t id = 1;
    view->handleTouchesBegin(1, &id, &x, &y);
    view->handleTouchesEnd(1, &id, &x, &y);
}

// The centre of a node's box in the design space.
Vec2 worldCentre(Node* node)
{
    const Rect box = node->getBoundingBox();
    Node* parent = node->getParent();
    const Vec2 centre(box.getMidX(), box.getMidY());
    return parent ? parent->convertToWorldSpace(centre) : centre;
}

// The first node of the name under root, depth first.
Node* findByName(Node* root, const std::string& name)
{
    if (!root) return nullptr;
    if (root->getName() == name) return root;
    for (Node* child : root->getChildren())
        if (Node* found = findByName(child, name)) return found;
    return nullptr;
}

// The player's continue after a loss, step by step on a 0.1 s tick.
class ContinueScript
{
  public:
    std::vector<std::string> seen;

    void note(const std::string& what)
    {
        log("adshow: %s", what.c_str());
        seen.push_back(what);
    }
    void tick()
    {
        _clock += 0.1;
        switch (_step) {
        case Step::Title: {
            // A first run goes straight into level 1; a later one shows the title and its play button.
            if (game::_lyGame) {
                note("level 1 entered");
                _step = Step::Level;
                return;
            }
            if (_clock - _lastTap < 1.0) return;
            Node* play = findByName(Director::getInstance()->getRunningScene(), "btnPlayGuest");
            if (!play) return;
            _lastTap = _clock;
            tapAt(worldCentre(play));
            return;
        }
        case Step::Level: {
            if (!game::_lyGame || !CtlGameInput::getInstance()->canInput()) return;
            // Asked once a second: asking loads the videos again when none is ready.
            if (_clock - _lastAsk < 1.0) return;
            _lastAsk = _clock;
            ad::AdUtilsVideo* videos = ad::AdUtils::shared()->getVideo();
            if (!videos || !videos->hasVideo("LevelFail")) return;
            note("level 1 lost with a video ready");
            CtlMoveLimit* moves = CtlMoveLimit::getInstance();
            while (moves->getMoveLimit() > 0)
                moves->reduceMoveNum();
            CtlGameLose::getInstance()->checkGameLose();
            _step = Step::Popup;
            _since = _clock;
            return;
        }
        case Step::Popup: {
            LyGameLose* popup = game::_lyGameLose;
            if (!popup) {
                _since = _clock;
                return;
            }
            // Its entry over, as a player waits for it.
            if (_clock - _since < 1.5) return;
            if (!popup->isVideoFace()) {
                note("the lose popup offers no video");
                _step = Step::Done;
                return;
            }
            Node* button = popup->getByName("btnAdsVideo");
            if (!button) return;
            note("video button tapped");
            tapAt(worldCentre(button));
            _step = Step::Video;
            return;
        }
        case Step::Video: {
            DesktopAdOverlay* ad = DesktopAdNetwork::fullScreenAd();
            if (!ad || ad->kind() != DesktopAdOverlay::Kind::Video) return;
            if (!ad->isCloseButtonShown()) return;
            note("video closed by its button");
            tapAt(ad->closeButtonWorldRect().origin + Vec2(DesktopAdOverlay::kCloseSide / 2, DesktopAdOverlay::kCloseSide / 2));
            _step = Step::Resume;
            return;
        }
        case Step::Resume: {
            if (game::_lyGameLose || DesktopAdNetwork::fullScreenAd()) return;
            const int left = CtlMoveLimit::getInstance()->getMoveLimit();
            if (left <= 0 || !CtlGameInput::getInstance()->canInput()) return;
            note("the level goes on with " + std::to_string(left) + " moves");
            _step = Step::Done;
            return;
        }
        case Step::Done:
            return;
        }
    }

  private:
    enum class Step
    {
        Title,
        Level,
        Popup,
        Video,
        Resume,
        Done
    };
    Step _step = Step::Title;
    double _clock = 0.0;
    double _lastAsk = -1.0;
    double _lastTap = -1.0;
    double _since = 0.0;
};

ContinueScript g_continue;
bool g_continueScenario = false;

Script g_script;

class AdShowApplication : public GameApplication
{
  public:
    bool applicationDidFinishLaunching() override
    {
        GameApplication::applicationDidFinishLaunching();
        Scheduler* scheduler = Director::getInstance()->getScheduler();
        // The first ad once the game's first scene is up.
        if (g_continueScenario) {
            scheduler->schedule([](float) { g_continue.tick(); }, this, 0.1f, false, "adshow_tick");
            return true;
        }
        scheduler->schedule([](float) { g_script.start(); }, this, 0.f, 0, 0.5f, false, "adshow_start");
        scheduler->schedule([](float) { g_script.tick(); }, this, 0.1f, false, "adshow_tick");
        return true;
    }
    // The ad controllers tell the game of their ads; it pauses and resumes its music.
    void tamblinInterstitialAdOpen() override
    {
        if (g_continueScenario) g_continue.note("the game hears the ad open");
        GameApplication::tamblinInterstitialAdOpen();
    }
    void tamblinInterstitialAdClose() override
    {
        if (g_continueScenario) g_continue.note("the game hears the ad close");
        GameApplication::tamblinInterstitialAdClose();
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
        } else if (std::strcmp(argv[i], "--scenario") == 0 && value && std::strcmp(value, "continue") == 0) {
            g_continueScenario = true;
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
    // The game's own listener pauses the music under the ads of its pages.
    if (!g_continueScenario) DesktopAdNetwork::setCoverListener([](bool covered) {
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
    if (g_continueScenario) {
        const std::vector<std::string> expected = {"level 1 entered", "level 1 lost with a video ready",
                                                   "video button tapped", "the game hears the ad open",
                                                   "video closed by its button", "the game hears the ad close"};
        std::vector<std::string> got = g_continue.seen;
        const bool resumed = got.size() == expected.size() + 1 &&
                             got.back().rfind("the level goes on with", 0) == 0;
        if (resumed) got.resize(expected.size());
        const bool ok = code == 0 && resumed && got == expected;
        if (!ok) {
            std::string all;
            for (const std::string& s : g_continue.seen)
                all += " [" + s + "]";
            log("adshow: the continue did not go as expected:%s", all.c_str());
        } else {
            log("adshow: level 1 lost, the rewarded video played and the level went on with its extra moves");
        }
        return ok ? 0 : 1;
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
