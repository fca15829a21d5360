/*
 * Calls of the ad layer arrive through the entries of kJavaMethods and work on one shared State:
 * the units by key, at most one full-window Session and the banner strips. Preload, show and bid
 * calls arm named timers, and these send the answers through the native methods later, after the
 * call itself. A repeating tick carries the ads into the running scene and advances the session
 * until it may be closed. A unit has to be initialised before it can be preloaded, and loaded
 * before its first show.
 */
#include "DesktopAdNetwork.h"

#include <cmath>
#include <cstdlib>
#include <map>
#include <memory>
#include <sstream>
#include <vector>

#include "2d/Scene.h"
#include "DesktopAdOverlay.h"
#include "DesktopPlatform.h"
#include "ad/AdCommonUtils.h"
#include "ad/AdJniHelper.h"
#include "ad/AdPlatformUtils.h"
#include "ad/AdTimers.h"
#include "base/Director.h"
#include "base/Log.h"
#include "platform/FileUtils.h"
#include "platform/JniHelper.h"

using fenmo2d::JniHelper;
using fenmo2d::JniValue;
using fenmo2d::log;

namespace {

using Args = std::vector<JniValue>;
using Phase = DesktopAdNetwork::Phase;
using Kind = DesktopAdOverlay::Kind;

constexpr const char* kAdClass = ad::AdPlatformUtils::kJavaClass;
constexpr const char* kTickKey = "DesktopAdNetwork_tick";

// What init was told about a unit, and how far its ad has come. A preload leads from Idle to
// Loading, a good load to Loaded, a show to Showing; a failed load or the close of a full-window
// ad leads back to Idle.
struct Unit
{
    std::string adId;
    int type = ad::AdType_Unknown;
    Phase phase = Phase::Idle;
};

// The full-window ad on screen.
struct Session
{
    std::string adKey;
    Kind kind = Kind::Interstitial;
    DesktopAdOverlay* overlay = nullptr; // retained
    // Seconds added up by tick; the ad becomes closable once they reach the length.
    double elapsed = 0.0;
    double length = 0.0;
    // Set once, in updateSession. Until then closeSession does nothing.
    bool closable = false;
};

struct State
{
    std::map<std::string, Unit> units;
    std::unique_ptr<Session> session;
    // A strip stays here while hidden, until reset. showBannerStrip leaves no null entry behind,
    // so the loops over the map use the pointers unchecked.
    std::map<std::string, DesktopAdOverlay*> banners; // retained
    std::function<void(bool)> coverListener;
    bool coverNoticeLogged = false;
    ad::AdTimers timers{this};
};

State& state()
{
    // Never destroyed: what is on screen at exit stays reachable, and no timer is touched after the engine.
    static State* s = new State();
    return *s;
}

// A missing argument reads as an empty string, so the handlers need no size check for their texts.
std::string text(const Args& args, size_t i)
{
    return i < args.size() ? args[i].asString() : std::string();
}

// Reads a setting as a number; an empty one gives the fallback silently, an unusable one gives it
// with a log line.
double numberSetting(const char* key, double fallback)
{
    const std::string value = DesktopPlatform::setting(key);
    if (value.empty()) return fallback;
    char* end = nullptr;
    const double number = std::strtod(value.c_str(), &end);
    // The whole text has to be a number: "1.5" passes, while "1.5s" stops at the "s" and falls
    // back. "inf" and "-1" parse completely but are refused by the other two tests.
    if (*end != '\0' || !std::isfinite(number) || number < 0.0) {
        log("DesktopAdNetwork: setting %s = \"%s\" is not a number of 0 or more; %g is used", key,
            value.c_str(), fallback);
        return fallback;
    }
    return number;
}

// Whether the comma-separated list of the setting names the key ("*" names every key).
bool listed(const char* key, const std::string& adKey)
{
    std::stringstream list(DesktopPlatform::setting(key));
    std::string item;
    while (std::getline(list, item, ',')) {
        // Blanks around a name do not count: "a, b" names "a" and "b". An item of blanks alone is
        // skipped, so a stray comma matches nothing.
        const size_t b = item.find_first_not_of(" \t");
        const size_t e = item.find_last_not_of(" \t");
        if (b == std::string::npos) continue;
        const std::string name = item.substr(b, e - b + 1);
        if (name == "*" || name == adKey) return true;
    }
    return false;
}

// Finds a unit for a call, whose name goes into the log if there is none. The pointer leads into
// the map and stays good when other units are added, but not past a reset.
Unit* unitOf(const std::string& adKey, const char* what)
{
    auto it = state().units.find(adKey);
    if (it != state().units.end()) return &it->second;
    log("DesktopAdNetwork: %s of \"%s\", a unit never initialised: ignored", what, adKey.c_str());
    return nullptr;
}

// ---- Reports through the native methods, as the Java side calls them ----

template <class F, class... A> void report(F native, const std::string& adKey, A... args)
{
    JNIEnv* env = JniHelper::getEnv();
    JniHelper::LocalFrame frame;
    native(env, nullptr, env->NewStringUTF(adKey.c_str()), args...);
}

void reportText(void (*native)(JNIEnv*, jobject, jstring, jstring), const std::string& adKey,
                const std::string& message)
{
    JNIEnv* env = JniHelper::getEnv();
    JniHelper::LocalFrame frame;
    native(env, nullptr, env->NewStringUTF(adKey.c_str()), env->NewStringUTF(message.c_str()));
}

void reportLoadError(const std::string& adKey, bool noFill, const std::string& message)
{
    JNIEnv* env = JniHelper::getEnv();
    JniHelper::LocalFrame frame;
    Java_com_facebook_appevents_a_AdJniHelper_nativeOnAdLoadError(
        env, nullptr, env->NewStringUTF(adKey.c_str()), noFill ? JNI_TRUE : JNI_FALSE,
        env->NewStringUTF(message.c_str()));
}

// Tells the listener about the covered game. Without a listener one log line is written, and no
// more until reset.
void cover(bool covered)
{
    State& s = state();
    if (s.coverListener) {
        s.coverListener(covered);
    } else if (!s.coverNoticeLogged) {
        s.coverNoticeLogged = true;
        log("DesktopAdNetwork: no cover listener: the game's music is not paused under full-window ads");
    }
}

// ---- Loads ----

void finishLoad(const std::string& adKey, bool ok, bool noFill, const char* message)
{
    // Looked up again by key, because this runs from a timer and the unit may have been forgotten
    // since the preload.
    auto it = state().units.find(adKey);
    if (it == state().units.end()) return;
    // The phase changes before the report, so that code called by the report already sees the new
    // one. A unit that was Loaded when preloaded again is not in Loading, and keeps its ad even if
    // this load fails.
    if (it->second.phase == Phase::Loading) it->second.phase = ok ? Phase::Loaded : Phase::Idle;
    if (ok)
        report(Java_com_facebook_appevents_a_AdJniHelper_nativeOnAdLoaded, adKey);
    else
        reportLoadError(adKey, noFill, message);
}

// Starts a load and decides its outcome now, from the lists in the settings; only the report waits
// for the timer. A key in several lists follows the first match: ad_fail, then ad_no_fill, then
// ad_slow.
void preload(const std::string& adKey)
{
    Unit* unit = unitOf(adKey, "preload");
    if (!unit) return;
    // A banner on screen loads its next ad in place; a full-window ad on screen cannot.
    const bool banner = ad::getAdShowTypeByAdType(unit->type) == ad::AD_SHOW_TYPE_BANNER;
    if (unit->phase == Phase::Showing && !banner) {
        log("DesktopAdNetwork: preload of \"%s\" while it is on screen: ignored", adKey.c_str());
        return;
    }
    // A loaded ad stays showable while the next load runs. A banner on screen goes from Showing to
    // Loading, so another show of it is ignored until the load succeeds.
    if (unit->phase != Phase::Loaded) unit->phase = Phase::Loading;
    State& s = state();
    // The prefix keeps a unit's timers apart: the start, load, show and bid of one key can be
    // pending together.
    s.timers.arm("start:" + adKey, 0.f, [adKey] {
        report(Java_com_facebook_appevents_a_AdJniHelper_nativeOnAdStartLoading, adKey);
    });
    if (listed("ad_fail", adKey)) {
        s.timers.arm("load:" + adKey, static_cast<float>(numberSetting("ad_load_seconds", 1.0)),
                     [adKey] { finishLoad(adKey, false, false, "Desktop test network: the load failed"); });
    } else if (listed("ad_no_fill", adKey)) {
        s.timers.arm("load:" + adKey, static_cast<float>(numberSetting("ad_load_seconds", 1.0)),
                     [adKey] { finishLoad(adKey, false, true, "No Fill"); });
    } else {
        const double delay = listed("ad_slow", adKey) ? numberSetting("ad_slow_seconds", 60.0)
                                                      : numberSetting("ad_load_seconds", 1.0);
        s.timers.arm("load:" + adKey, static_cast<float>(delay),
                     [adKey] { finishLoad(adKey, true, false, ""); });
    }
}

// ---- What is on screen ----

// Keeps the node in the running scene (a scene change takes it along).
void attach(DesktopAdOverlay* node)
{
    fenmo2d::Scene* scene = fenmo2d::Director::getInstance()->getRunningScene();
    if (node->getParent() == scene) return;
    // The node survives the removal because the session or the banner map holds a reference. With
    // no running scene it stays without a parent until a later tick finds one.
    node->removeFromParent();
    if (scene) scene->addChild(node, DesktopAdOverlay::kZOrder);
}

// Takes the ad off the screen and gives up the reference taken at its show. The caller has to drop
// its pointer as well.
void detach(DesktopAdOverlay* node)
{
    node->removeFromParent();
    node->release();
}

void tick(float dt);

void armTicks()
{
    state().timers.armRepeating(kTickKey, DesktopAdNetwork::kTickSeconds, tick);
}

// The session and the banners share one tick, so it may stop only when neither is left. A hidden
// banner still counts.
void stopTicksWhenIdle()
{
    State& s = state();
    if (!s.session && s.banners.empty()) s.timers.disarm(kTickKey);
}

// Rounds up, so that the text does not read 0 while time remains: 4.2 gives "5". The tiny
// subtraction keeps a rounding error from adding a second: 4.0000000001 gives "4", not "5".
std::string secondsLeft(double seconds)
{
    return std::to_string(static_cast<int>(std::ceil(std::max(0.0, seconds) - 1e-9)));
}

// Brings the overlay in line with the elapsed time and, when the time is up, makes the ad
// closable. Called by tick and once right after the show report, so that a length of 0 takes
// effect without waiting for a tick.
void updateSession(Session& session)
{
    DesktopAdOverlay* overlay = session.overlay;
    const double left = session.length - session.elapsed;
    if (session.kind == Kind::Video) {
        // A video of length 0 has a full bar at once; the test avoids a division by zero.
        overlay->setProgress(session.length > 0.0 ? static_cast<float>(session.elapsed / session.length)
                                                  : 1.f);
        if (session.closable) return;
        // The sum of many small steps can end a hair below the length; such a remainder counts as
        // finished.
        if (left > 1e-9) {
            overlay->setCountdownText("Reward in " + secondsLeft(left) + " s");
            return;
        }
        // Set before the report, so that later calls return above and the reward is granted once
        // per session. The report comes last, since the code it reaches may change the state.
        session.closable = true;
        overlay->setCountdownText("Reward granted");
        overlay->showCloseButton();
        report(Java_com_facebook_appevents_a_AdJniHelper_nativeOnVideoAdRewardGot, session.adKey);
        return;
    }
    if (session.closable) return;
    if (left > 1e-9) {
        overlay->setCountdownText("Close in " + secondsLeft(left));
        return;
    }
    session.closable = true;
    overlay->setCountdownText("");
    overlay->showCloseButton();
}

void tick(float dt)
{
    State& s = state();
    // Banners follow a scene change even when no full-window ad is up.
    for (auto& [key, strip] : s.banners)
        attach(strip);
    if (!s.session) return;
    attach(s.session->overlay);
    // Time is counted here alone, so a countdown moves in steps of the tick.
    s.session->elapsed += dt;
    updateSession(*s.session);
}

// Ends the full-window ad when its close button is tapped. It does nothing while the countdown
// still runs.
void closeSession()
{
    State& s = state();
    if (!s.session || !s.session->closable) return;
    // Moved out of the state first, so that the slot is already free when the cover listener and
    // the close report run: code they reach may show the next ad. The local copy keeps the key
    // alive for the report.
    std::unique_ptr<Session> session = std::move(s.session);
    detach(session->overlay);
    auto it = s.units.find(session->adKey);
    if (it != s.units.end()) it->second.phase = Phase::Idle;
    // Has to come before the report: a show started from there arms the ticks again, and they must
    // not be stopped after that.
    stopTicksWhenIdle();
    cover(false);
    log("DesktopAdNetwork: \"%s\" closed", session->adKey.c_str());
    report(Java_com_facebook_appevents_a_AdJniHelper_nativeOnAdClosed, session->adKey);
}

void click(const std::string& adKey)
{
    log("DesktopAdNetwork: \"%s\" clicked: the advertiser's page would open", adKey.c_str());
    report(Java_com_facebook_appevents_a_AdJniHelper_nativeOnAdClicked, adKey);
}

// Puts a loaded interstitial or rewarded video on screen and opens its session. Only one can be
// up; a second show is dropped and its unit stays Loaded.
void showFullScreen(const std::string& adKey, Unit& unit, Kind kind)
{
    State& s = state();
    if (s.session) {
        log("DesktopAdNetwork: show of \"%s\" while \"%s\" is on screen: ignored", adKey.c_str(),
            s.session->adKey.c_str());
        return;
    }
    DesktopAdOverlay* overlay = DesktopAdOverlay::create(kind, adKey, unit.type);
    // The phase is not touched yet, so the unit stays Loaded and can be shown again.
    if (!overlay) return;
    // create returns an autoreleased node; this reference belongs to the session and is released
    // by detach.
    overlay->retain();
    overlay->onClick = [adKey] { click(adKey); };
    overlay->onClose = [] { closeSession(); };
    auto session = std::make_unique<Session>();
    session->adKey = adKey;
    session->kind = kind;
    session->overlay = overlay;
    session->length = kind == Kind::Video ? numberSetting("ad_video_seconds", 15.0)
                                          : numberSetting("ad_close_after_seconds", 5.0);
    s.session = std::move(session);
    unit.phase = Phase::Showing;
    attach(overlay);
    cover(true);
    log("DesktopAdNetwork: \"%s\" shown (%s)", adKey.c_str(),
        kind == Kind::Video ? "rewarded video" : "interstitial");
    // The network reports the show once its screen is up, after this call.
    s.timers.arm("show:" + adKey, 0.f, [adKey] {
        State& st = state();
        // The session may have been replaced before the timer fires; then this show is no longer
        // reported.
        if (!st.session || st.session->adKey != adKey) return;
        report(Java_com_facebook_appevents_a_AdJniHelper_nativeOnAdShow, adKey);
        // A rewarded video's reward and an interstitial's close button come after the show.
        updateSession(*st.session);
    });
    armTicks();
}

// Shows the strip of a banner, creating it at the first show and using it again later. A repeated
// show also makes a hidden strip visible and reports another show.
void showBannerStrip(const std::string& adKey, Unit& unit)
{
    State& s = state();
    // A reference into the map: a new key gets a null entry, which is filled below or erased if
    // the overlay cannot be created.
    DesktopAdOverlay*& strip = s.banners[adKey];
    if (!strip) {
        strip = DesktopAdOverlay::create(Kind::Banner, adKey, unit.type);
        if (!strip) {
            s.banners.erase(adKey);
            return;
        }
        strip->retain();
        strip->onClick = [adKey] { click(adKey); };
    }
    strip->setVisible(true);
    attach(strip);
    unit.phase = Phase::Showing;
    armTicks();
    s.timers.arm("show:" + adKey, 0.f,
                 [adKey] { report(Java_com_facebook_appevents_a_AdJniHelper_nativeOnAdShow, adKey); });
}

// Sends a show to the strip or to the full window, by the unit's ad type. A type that is neither
// banner nor video is shown as an interstitial.
void show(const std::string& adKey)
{
    Unit* unit = unitOf(adKey, "show");
    if (!unit) return;
    const ad::AdShowType kind = ad::getAdShowTypeByAdType(unit->type);
    if (kind == ad::AD_SHOW_TYPE_BANNER) {
        // A banner may be shown again without a new load, unlike a full-window ad, which uses up
        // its load with each show.
        if (unit->phase == Phase::Loaded || unit->phase == Phase::Showing)
            showBannerStrip(adKey, *unit);
        else
            log("DesktopAdNetwork: show of banner \"%s\" with nothing loaded: ignored", adKey.c_str());
        return;
    }
    if (unit->phase != Phase::Loaded) {
        log("DesktopAdNetwork: show of \"%s\" with nothing loaded: ignored", adKey.c_str());
        return;
    }
    showFullScreen(adKey, *unit, kind == ad::AD_SHOW_TYPE_VIDEO ? Kind::Video : Kind::Interstitial);
}

void setBannerVisible(const std::string& adKey, bool visible)
{
    auto it = state().banners.find(adKey);
    if (it == state().banners.end()) {
        log("DesktopAdNetwork: %s of \"%s\", a banner never shown: ignored",
            visible ? "showBanner" : "hideBanner", adKey.c_str());
        return;
    }
    // Only the visibility changes; the phase stays and nothing is reported.
    it->second->setVisible(visible);
}

// ---- Bidding ----

void queryPrice(const std::string& adId)
{
    Unit* unit = unitOf(adId, "bidQueryPrice");
    if (!unit) return;
    // Copied for the timer, which should not rely on the unit still being there when it fires.
    const int type = unit->type;
    state().timers.arm("bid:" + adId, static_cast<float>(numberSetting("ad_bid_seconds", 0.5)), [adId, type] {
        // The failure list and the price are read when the answer is due, so a change of these
        // settings during the delay still counts. The delay itself was read at the query.
        if (listed("ad_bid_fail", adId)) {
            reportText(Java_com_facebook_appevents_a_AdJniHelper_nativeCallbackOnPriceError, adId,
                       "Desktop test network: no bid");
            return;
        }
        const double price = numberSetting("ad_bid_price", 1.0);
        // The encrypted text goes out before the price, so it is already there when the price
        // report arrives.
        if (ad::isAdTypeFacebookAd(type)) {
            reportText(Java_com_facebook_appevents_a_AdJniHelper_nativeCallbackOnFacebookGotEncryptCPM, adId,
                       "desktop-encrypted-cpm:" + std::to_string(price));
        }
        report(Java_com_facebook_appevents_a_AdJniHelper_nativeCallbackOnPriceReady, adId,
               static_cast<jfloat>(price));
    });
}

// Returns an empty value, so that a handler can log and return in one statement.
JniValue logged(const std::string& what)
{
    log("DesktopAdNetwork: %s", what.c_str());
    return {};
}

// One entry of the bridge. The handler is a plain function pointer, so the lambdas in the table
// capture nothing and reach their data through state().
struct JavaMethod
{
    const char* className;
    const char* methodName;
    const char* signature;
    JniValue (*handler)(const Args& args);
};

// The signature is part of an entry's identity: initPlatformAdpters appears twice, with one and
// with two texts after the number. A new method needs its exact JNI signature here.
const JavaMethod kJavaMethods[] = {
    {kAdClass, "init", "(Ljava/lang/String;Ljava/lang/String;I)V",
     [](const Args& a) -> JniValue {
         // Units are filed under the second argument. Initialising a key again replaces its id and
         // type but keeps its phase.
         Unit& unit = state().units[text(a, 1)];
         unit.adId = text(a, 0);
         unit.type = a.size() > 2 ? a[2].asInt() : static_cast<int>(ad::AdType_Unknown);
         return {};
     }},
    {kAdClass, "initPlatformAdpters", "(ILjava/lang/String;)V",
     [](const Args& a) {
         return logged("network " + std::to_string(a.at(0).asInt()) + " started with app id \"" + text(a, 1) +
                       "\"");
     }},
    {kAdClass, "initPlatformAdpters", "(ILjava/lang/String;Ljava/lang/String;)V",
     [](const Args& a) {
         return logged("network " + std::to_string(a.at(0).asInt()) + " started with app id \"" + text(a, 1) +
                       "\" and \"" + text(a, 2) + "\"");
     }},
    {kAdClass, "preload", "(Ljava/lang/String;)V",
     [](const Args& a) -> JniValue {
         preload(text(a, 0));
         return {};
     }},
    {kAdClass, "show", "(Ljava/lang/String;)V",
     [](const Args& a) -> JniValue {
         show(text(a, 0));
         return {};
     }},
    {kAdClass, "showBanner", "(Ljava/lang/String;)V",
     [](const Args& a) -> JniValue {
         setBannerVisible(text(a, 0), true);
         return {};
     }},
    {kAdClass, "hideBanner", "(Ljava/lang/String;)V",
     [](const Args& a) -> JniValue {
         setBannerVisible(text(a, 0), false);
         return {};
     }},
    {kAdClass, "bidQueryPrice", "(Ljava/lang/String;)V",
     [](const Args& a) -> JniValue {
         queryPrice(text(a, 0));
         return {};
     }},
    {kAdClass, "bidNotifyWin", "(Ljava/lang/String;F)V",
     [](const Args& a) {
         return logged("bid of \"" + text(a, 0) + "\" won, second price " +
                       std::to_string(a.at(1).asFloat()));
     }},
    {kAdClass, "bidNotifyLoss", "(Ljava/lang/String;F)V",
     [](const Args& a) {
         return logged("bid of \"" + text(a, 0) + "\" lost to " + std::to_string(a.at(1).asFloat()));
     }},
    {kAdClass, "destructCallback", "(Ljava/lang/String;)V",
     [](const Args& a) { return logged("bid of \"" + text(a, 0) + "\" dropped"); }},
    {kAdClass, "nativeAdShow", "(Ljava/lang/String;)V",
     [](const Args& a) { return logged("native ad \"" + text(a, 0) + "\" shown"); }},
    {kAdClass, "nativeAdClicked", "(Ljava/lang/String;)V",
     [](const Args& a) { return logged("native ad \"" + text(a, 0) + "\" clicked"); }},
    {kAdClass, "nativeAdClosed", "(Ljava/lang/String;)V",
     [](const Args& a) { return logged("native ad \"" + text(a, 0) + "\" closed"); }},
    {kAdClass, "nativeAdChoiceClicked", "(Ljava/lang/String;)V",
     [](const Args& a) { return logged("native ad \"" + text(a, 0) + "\" choice clicked"); }},
    {kAdClass, "isReady", "(Ljava/lang/String;)Z",
     [](const Args& a) -> JniValue { return DesktopAdNetwork::phase(text(a, 0)) == Phase::Loaded; }},
    {kAdClass, "getNativeAdContent", "(Ljava/lang/String;)Ljava/lang/String;",
     [](const Args&) -> JniValue { return std::string(); }},
    {kAdClass, "getFacebookAdCacheDir", "()Ljava/lang/String;",
     [](const Args&) -> JniValue {
         return fenmo2d::FileUtils::getInstance()->getWritablePath() + "desktop_ad_cache/";
     }},
    {kAdClass, "showWithAlpha", "(Ljava/lang/String;F)V",
     [](const Args& a) -> JniValue {
         // The alpha argument is ignored; this is an ordinary show.
         show(text(a, 0));
         return {};
     }},
    {kAdClass, "preInit_vungle", "(Ljava/lang/String;Ljava/lang/String;)V",
     [](const Args& a) { return logged("network started early with \"" + text(a, 0) + "\""); }},
    {ad::AdPlatformUtils::kNativeViewHelperClass, "setNativeMediaViewFrame", "(IIII)V",
     [](const Args&) { return logged("native media frame set (no native ads on the desktop)"); }},
};

} // namespace

void DesktopAdNetwork::registerMethods()
{
    for (const JavaMethod& m : kJavaMethods)
        JniHelper::registerStaticMethod(m.className, m.methodName, m.signature, m.handler);
    // Read after the registration; the ad settings in the file still apply, because each is looked
    // up when a call needs it.
    const std::string file = DesktopPlatform::setting("ad_settings");
    if (!file.empty()) DesktopPlatform::loadSettingsFile(file);
}

void DesktopAdNetwork::setCoverListener(std::function<void(bool covered)> listener)
{
    state().coverListener = std::move(listener);
}

DesktopAdNetwork::Phase DesktopAdNetwork::phase(const std::string& adKey)
{
    auto it = state().units.find(adKey);
    return it == state().units.end() ? Phase::Idle : it->second.phase;
}

bool DesktopAdNetwork::isKnown(const std::string& adKey)
{
    return state().units.count(adKey) != 0;
}

// The pointer is borrowed: it is good until the ad closes or reset runs, unless the caller retains
// it.
DesktopAdOverlay* DesktopAdNetwork::fullScreenAd()
{
    return state().session ? state().session->overlay : nullptr;
}

DesktopAdOverlay* DesktopAdNetwork::banner(const std::string& adKey)
{
    auto it = state().banners.find(adKey);
    return it == state().banners.end() ? nullptr : it->second;
}

// Returns to the state before the first init; the registered methods stay, and units have to be
// initialised again.
void DesktopAdNetwork::reset()
{
    State& s = state();
    // The nodes are detached before their owners are cleared, as the pointers in them are the only
    // way to release these references. The cover listener is not told that the ad is gone.
    if (s.session) detach(s.session->overlay);
    s.session.reset();
    for (auto& [key, strip] : s.banners)
        detach(strip);
    s.banners.clear();
    s.units.clear();
    s.timers.disarmAll();
    s.coverListener = nullptr;
    s.coverNoticeLogged = false;
}
