#pragma once

// The calls of the map scene into the screens it opens and the ad facade:
// the level popup, the power-system popup, the life-shop button of the heart
// widget and the launch interstitial. A test's fake runs in place of a call.
// Main thread only.

#include <functional>

namespace fenmo2d {
class Node;
}

class MapLinks
{
  public:
    // What a test puts in place of a missing screen: a call with an entry here runs it instead.
    struct Fakes
    {
        // The level popup of `level` (already loaded in the level holder), added to the running scene.
        std::function<void(int level)> levelPopup;
        // The power-system popup added to the running scene; the flags as its opener asks.
        std::function<void(bool callbackFlag, bool guide)> powerPopup;
        // The life-shop button of the heart widget switched on or off.
        std::function<void(fenmo2d::Node* heart, bool enable)> heartButton;
        // Whether the launch interstitial (page "Before") is ready.
        std::function<bool()> launchInterstitialReady;
    };
    static Fakes& fakes();
    static void resetFakes() { fakes() = Fakes{}; }

    // Builds the level popup (stored in game::_lyPopupLevel, tagged 1031) on the
    // running scene, unless a popup is shown.
    static void openLevelPopup(int level);
    // Builds the power-system popup on the running scene, unless one is shown.
    static void openPowerPopup(bool callbackFlag, bool guide);
    // `heart` is the map's IG_MapHeart (anything else is ignored).
    static void setHeartButtonEnabled(fenmo2d::Node* heart, bool enable);
    // Whether the "Before" interstitial is ready.
    static bool isLaunchInterstitialReady();
};
