#pragma once

// The desktop's stand-in for the Java ad layer "com/facebook/appevents/a/AdUtils":
// a test ad network registered on the JNI bridge under the class, method and
// signature strings the native ad layer calls, answering through the native
// methods of AdJniHelper on the main thread, as a real network does.
//
// - A load ("preload") reports its start at once and succeeds after
//   ad_load_seconds; keys listed in ad_fail fail, in ad_no_fill answer no fill,
//   in ad_slow answer after ad_slow_seconds (past the native 45 s timeout).
// - "show" of a loaded interstitial draws a full-window test ad over the game
//   with a close button after ad_close_after_seconds; a rewarded video counts
//   ad_video_seconds down, grants its reward at the end, then offers its close
//   button; a banner draws a strip along the bottom ("showBanner" and
//   "hideBanner" show and hide it). Taps on an ad report a click. Reports come
//   in a real network's order: show, click, reward, close.
// - While a full-window ad covers the game, the cover listener is told (the
//   game pauses its music), as the phone's ad screen does.
// - Bidding: "bidQueryPrice" answers ad_bid_price after ad_bid_seconds (price
//   error for keys in ad_bid_fail); a Facebook bid also reports an encrypted
//   CPM text.
//
// Settings (DesktopPlatform, read at call time; lists are comma-separated ad
// keys, "*" for every key): ad_load_seconds (1), ad_fail, ad_no_fill, ad_slow,
// ad_slow_seconds (60), ad_close_after_seconds (5), ad_video_seconds (15),
// ad_bid_price (1.0), ad_bid_seconds (0.5), ad_bid_fail. The setting
// ad_settings (environment PLUMORA_AD_SETTINGS) names a settings file read at
// registration.

#include <functional>
#include <string>

class DesktopAdOverlay;

class DesktopAdNetwork
{
  public:
    static constexpr double kDefaultLoadSeconds = 1.0;
    static constexpr double kDefaultSlowSeconds = 60.0;
    static constexpr double kDefaultCloseAfterSeconds = 5.0;
    static constexpr double kDefaultVideoSeconds = 15.0;
    static constexpr double kDefaultBidPrice = 1.0;
    static constexpr double kDefaultBidSeconds = 0.5;
    // How often the countdown of a full-window ad moves.
    static constexpr float kTickSeconds = 0.1f;

    enum class Phase
    {
        Idle,
        Loading,
        Loaded,
        Showing
    };

    // Registers every method on the bridge (DesktopPlatform::registerDefaults calls it).
    static void registerMethods();
    // Told true when a full-window ad starts to cover the game and false when it closes.
    static void setCoverListener(std::function<void(bool covered)> listener);

    // What the network knows of a unit; Idle for a key never initialised.
    static Phase phase(const std::string& adKey);
    static bool isKnown(const std::string& adKey);
    // The full-window ad on screen, or null.
    static DesktopAdOverlay* fullScreenAd();
    // The banner strip of the key, or null.
    static DesktopAdOverlay* banner(const std::string& adKey);
    // Tests: forgets every unit, the cover listener and every pending answer, and takes every ad
    // off the screen (no reports).
    static void reset();
};
