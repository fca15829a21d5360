// Runs the game with the desktop's test ad network, and through the native ad
// layer (adapters and the Java ad bridge) shows an interstitial, taps its
// close button once it appears, then shows a rewarded video until it grants
// its reward; the video stays on screen for the last frame.
// With --scenario continue it plays as a player instead: into level 1 (by the
// title's play button after a first run), loses it once the game's rewarded video is ready, taps
// the lose popup's video button, closes the video after its reward, and ends
// when the level goes on with the extra moves; the game hears the ad open and
// close (its music pauses under it).
// With --scenario gift a player who has reached the gift level (level 8, set
// in the store) closes the title's launch interstitial, sees the banner at
// the bottom of the map (shot PATH_map.png), opens level 8's popup, taps its
// gift box once the box's interstitial "LuckOut" may show (the stored
// configuration is the package's with that page's gap after the last
// interstitial cut to a few seconds, as a served one may), closes that ad
// (shot PATH_ad.png) and sees the boosters the box reveals (PATH); the run
// ends there.
//   adshow [--headless] [--seconds S] [--screenshot PATH] [--scenario continue|gift]
// Exits 0 when every step came in order (shown, closed; shown, rewarded, with
// the music paused under each ad; or the scenario's steps). Resources:
// $PLUMORA_RESOURCES, else the package the build assembled.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "CtlAudioMgr.h"
#include "DavMainLayer.h"
#include "DavMapLayer.h"
#include "IG_BoostGiftBox.h"
#include "LevelEndLinks.h"
#include "LyMap.h"
#include "LyPopupLevel.h"
#include "PlayerData.h"
#include "TamblinClass/Tool/TamblinFile.h"
#include "ad/AdUtilsBanner.h"
#include "ad/AdUtilsInterstitial.h"
#include "2d/Label.h"
#include "platform/GLViewImpl.h"
#include "CtlGameInput.h"
#include "CtlGameLose.h"
#include "CtlMoveLimit.h"
#include "LyGame.h"
#include "LyGameLose.h"
#include "ad/AdUtils.h"
#include "json11.hpp"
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

// The first node of the class under root, depth first.
template <class T>
T* findNode(Node* root)
{
    if (!root) return nullptr;
    if (auto* found = dynamic_cast<T*>(root)) return found;
    for (Node* child : root->getChildren())
        if (T* found = findNode<T>(child)) return found;
    return nullptr;
}

// The title's play button, when the title is on screen.
Node* titlePlayButton()
{
    DavMainLayer* title = findNode<DavMainLayer>(Director::getInstance()->getRunningScene());
    return title ? title->getByName("btnPlayGuest") : nullptr;
}

// Taps the centre of a full-window ad's close button.
void tapClose(DesktopAdOverlay* ad)
{
    tapAt(ad->closeButtonWorldRect().origin + Vec2(DesktopAdOverlay::kCloseSide / 2, DesktopAdOverlay::kCloseSide / 2));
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
            Node* play = titlePlayButton();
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
            tapClose(ad);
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
// The path of the run's last frame; the gift scenario also writes its steps next to it.
std::string g_shotPath;

// The shot of a step beside the last frame's: "shot.png" gives "shot_<step>.png".
std::string stepShotPath(const std::string& step)
{
    if (g_shotPath.empty()) return {};
    const size_t dot = g_shotPath.rfind(".png");
    return (dot == std::string::npos ? g_shotPath : g_shotPath.substr(0, dot)) + "_" + step + ".png";
}

// Writes the next frame to the path (nothing without a window or a path).
void capture(const std::string& path)
{
    auto* view = dynamic_cast<GLViewImpl*>(Director::getInstance()->getOpenGLView());
    if (view && !path.empty()) view->captureNextFrame(path);
}

bool capturePending()
{
    auto* view = dynamic_cast<GLViewImpl*>(Director::getInstance()->getOpenGLView());
    return view && view->isCapturePending();
}

// The gift box of a returning player (highest level 8, the gift level): the
// launch interstitial on the title closed by its button, the map with the
// banner at its bottom, level 8's popup, a tap on the gift box once its
// interstitial "LuckOut" may show (the interstitials' gap after the launch
// ad), the ad closed by its button, then the boosters the box reveals.
class GiftScript
{
  public:
    static constexpr int kGiftLevel = 8;
    std::vector<std::string> seen;

    void note(const std::string& what)
    {
        log("adshow: %s", what.c_str());
        seen.push_back(what);
    }
    // The store of a player who has reached the gift level (the game's and the SDK's record).
    static void seedPlayer()
    {
        PlayerData* player = PlayerData::getInstance();
        while (player->getMaxLevel() < kGiftLevel)
            player->updateMaxLevel();
        TamblinFile::getInstance()->setMaxLevel(kGiftLevel);
        serveShortLuckOutGap();
    }
    // Seconds the box's page waits after the launch interstitial: the package's
    // minute would hold the run that long.
    static constexpr int kLuckOutGapSec = 6;
    static void serveShortLuckOutGap()
    {
        const std::string text = FileUtils::getInstance()->getStringFromFile("ad.json");
        std::string error;
        const json11::Json config = json11::Json::parse(text, error);
        if (!error.empty()) {
            log("adshow: the package's ad.json does not parse: %s", error.c_str());
            return;
        }
        auto root = config.object_items();
        auto ad = root["ad"].object_items();
        auto interstitials = ad["interstitials"].object_items();
        auto pages = interstitials["pages"].object_items();
        auto page = pages[IG_BoostGiftBox::kInterstitialPage].object_items();
        auto ctrl = page["ctrl"].object_items();
        ctrl["msg"] = kLuckOutGapSec;
        page["ctrl"] = ctrl;
        pages[IG_BoostGiftBox::kInterstitialPage] = page;
        interstitials["pages"] = pages;
        ad["interstitials"] = interstitials;
        root["ad"] = ad;
        TamblinFile::getInstance()->setServerConfig(json11::Json(root).dump());
    }
    void tick()
    {
        _clock += 0.1;
        switch (_step) {
        case Step::Title: {
            DesktopAdOverlay* ad = DesktopAdNetwork::fullScreenAd();
            if (ad) {
                if (!ad->isCloseButtonShown() || _clock - _lastTap < 1.0) return;
                _lastTap = _clock;
                note("ad closed by its button");
                tapClose(ad);
                return;
            }
            if (game::_davMapLayer) {
                note("map entered");
                _step = Step::Map;
                _since = _clock;
                return;
            }
            // The launch interstitial first, then the play button.
            if (!game::_gameLunchShowed || _clock - _lastTap < 1.0) return;
            Node* play = titlePlayButton();
            if (!play) return;
            _lastTap = _clock;
            tapAt(worldCentre(play));
            return;
        }
        case Step::Map: {
            if (_clock - _since < 1.5 || !bannerAtBottom()) return;
            note("the banner shows at the bottom of the map");
            capture(stepShotPath("map"));
            _step = Step::Level;
            return;
        }
        case Step::Level: {
            if (capturePending()) return;
            if (game::_lyPopupLevel) {
                note("level " + std::to_string(kGiftLevel) + "'s popup opened");
                _step = Step::Gift;
                _since = _clock;
                return;
            }
            if (_clock - _lastTap < 1.0 || !game::_davMapLayer || !game::_davMapLayer->getLyMap()) return;
            fenmo2d::Label* label = game::_davMapLayer->getLyMap()->getLevelLabel(kGiftLevel);
            if (!label) return;
            _lastTap = _clock;
            tapAt(label->convertToWorldSpace(
                Vec2(label->getContentSize().width / 2.f, label->getContentSize().height / 2.f)));
            return;
        }
        case Step::Gift: {
            LyPopupLevel* popup = game::_lyPopupLevel;
            // Its entry over, and asked once a second whether the box's interstitial may show.
            if (!popup || _clock - _since < 2.0 || _clock - _lastAsk < 1.0) return;
            _lastAsk = _clock;
            if (!LevelEndLinks::isInterstitialReady(IG_BoostGiftBox::kInterstitialPage)) return;
            IG_BoostGiftBox* gift = findNode<IG_BoostGiftBox>(popup);
            Node* box = gift ? gift->getByName("btnOpenGift") : nullptr;
            if (!box) return;
            note("gift box tapped");
            tapAt(worldCentre(box));
            _step = Step::Ad;
            return;
        }
        case Step::Ad: {
            DesktopAdOverlay* ad = DesktopAdNetwork::fullScreenAd();
            if (!ad || ad->kind() != DesktopAdOverlay::Kind::Interstitial || !ad->isCloseButtonShown()) return;
            if (!_adShot) {
                _adShot = true;
                capture(stepShotPath("ad"));
                return;
            }
            if (capturePending()) return;
            note("ad closed by its button");
            tapClose(ad);
            _step = Step::Boosters;
            _since = _clock;
            return;
        }
        case Step::Boosters: {
            if (DesktopAdNetwork::fullScreenAd()) return;
            // The box's opening timeline played out.
            if (_clock - _since < 2.0) return;
            const std::vector<s_boost_cfg>& gift = game::_boostCandyFreeArray;
            IG_BoostGiftBox* box = findNode<IG_BoostGiftBox>(game::_lyPopupLevel);
            int labels = 0;
            if (box)
                for (const char* name : {"boost_gift_lbNum1", "boost_gift_lbNum2"}) {
                    Node* label = box->getByName(name);
                    labels += label && label->isVisible() ? 1 : 0;
                }
            if (gift.empty() || labels != static_cast<int>(std::min<size_t>(gift.size(), IG_BoostGiftBox::kCountLabels)))
                note("the gift box shows no boosters");
            else
                note("the gift box shows its boosters");
            std::string drawn;
            for (const s_boost_cfg& b : gift)
                drawn += " " + std::to_string(b.boostId) + "x" + std::to_string(b.cnt);
            log("adshow: boosters for the next level:%s", drawn.c_str());
            capture(g_shotPath);
            _step = Step::Done;
            return;
        }
        case Step::Done:
            if (!capturePending()) Director::getInstance()->end();
            return;
        }
    }

  private:
    enum class Step
    {
        Title,
        Map,
        Level,
        Gift,
        Ad,
        Boosters,
        Done
    };

    // The banner the SDK shows: the test network's strip, visible, in the running scene, along its bottom.
    static bool bannerAtBottom()
    {
        ad::AdUtilsBanner* banners = ad::AdUtils::shared()->getBanner();
        ad::AdAdapter* current = banners ? banners->getCurrentBanner() : nullptr;
        DesktopAdOverlay* strip = current ? DesktopAdNetwork::banner(current->getAdKey()) : nullptr;
        if (!strip || !strip->isVisible() || strip->getParent() != Director::getInstance()->getRunningScene())
            return false;
        const Rect box = strip->getBoundingBox();
        return box.getMinY() == 0.f && box.size.height == DesktopAdOverlay::kBannerHeight;
    }

    Step _step = Step::Title;
    double _clock = 0.0;
    double _lastTap = -1.0;
    double _lastAsk = -1.0;
    double _since = 0.0;
    bool _adShot = false;
};

GiftScript g_gift;
bool g_giftScenario = false;

Script g_script;

// The page of the interstitial on screen.
std::string showingPage()
{
    ad::AdUtilsInterstitial* interstitials = ad::AdUtils::shared()->getInterstitial();
    return interstitials ? interstitials->getCurrentShowingPageName() : "no controller";
}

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
        if (g_giftScenario) {
            scheduler->schedule([](float) { g_gift.tick(); }, this, 0.1f, false, "adshow_tick");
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
        if (g_giftScenario) g_gift.note("the game hears the ad open (" + showingPage() + ")");
        GameApplication::tamblinInterstitialAdOpen();
    }
    void tamblinInterstitialAdClose() override
    {
        if (g_continueScenario) g_continue.note("the game hears the ad close");
        if (g_giftScenario) g_gift.note("the game hears the ad close");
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

// The run's exit code: 0 with the success line, else 1 with what was seen.
int verdict(bool ok, const std::vector<std::string>& seen, const char* what, const char* success)
{
    if (ok) {
        log("adshow: %s", success);
        return 0;
    }
    std::string all;
    for (const std::string& s : seen)
        all += " [" + s + "]";
    log("adshow: %s did not go as expected:%s", what, all.c_str());
    return 1;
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
            g_shotPath = value;
            ++i;
        } else if (std::strcmp(argv[i], "--scenario") == 0 && value && std::strcmp(value, "continue") == 0) {
            g_continueScenario = true;
            ++i;
        } else if (std::strcmp(argv[i], "--scenario") == 0 && value && std::strcmp(value, "gift") == 0) {
            g_giftScenario = true;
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
    if (!g_continueScenario && !g_giftScenario) DesktopAdNetwork::setCoverListener([](bool covered) {
        g_script.note(covered ? "cover" : "uncover");
        if (covered)
            CtlAudioMgr::getInstance()->pauseMusic();
        else
            CtlAudioMgr::getInstance()->resumeMusic();
    });
    const char* env = std::getenv("PLUMORA_RESOURCES");
    FileUtils::getInstance()->setPackageBaseDir(env && *env ? env : PLUMORA_RESOURCES_DIR);

    if (g_giftScenario) GiftScript::seedPlayer();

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
        return verdict(code == 0 && resumed && got == expected, g_continue.seen, "the continue",
                       "level 1 lost, the rewarded video played and the level went on with its extra moves");
    }
    if (g_giftScenario) {
        const std::vector<std::string> expected = {"the game hears the ad open (Before)",
                                                   "ad closed by its button",
                                                   "the game hears the ad close",
                                                   "map entered",
                                                   "the banner shows at the bottom of the map",
                                                   "level 8's popup opened",
                                                   "gift box tapped",
                                                   "the game hears the ad open (LuckOut)",
                                                   "ad closed by its button",
                                                   "the game hears the ad close",
                                                   "the gift box shows its boosters"};
        return verdict(code == 0 && g_gift.seen == expected, g_gift.seen, "the gift box",
                       "the gift box showed the interstitial LuckOut, then its boosters");
    }
    // The order of the reports that matter (loads are left out).
    std::vector<std::string> order;
    for (const std::string& s : g_script.seen)
        if (s.rfind("loaded", 0) != 0) order.push_back(s);
    return verdict(code == 0 && order == kExpected, order, "the ads",
                   "interstitial shown and closed by its button, rewarded video shown and rewarded");
}
