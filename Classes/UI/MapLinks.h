#pragma once

// The calls of the map scene into screens the game does not have yet: the
// level popup, the power-system popup, the life-shop button of the heart
// widget and the ad facade's launch interstitial. Each logs one line
// and does what the map does without its screen, or runs what a test's fake
// puts in its place. Until the level popup exists, opening it starts the
// level directly. Main thread only.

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
        // The power-system popup added to the running scene; `callbackFlag` as its opener asks.
        std::function<void(bool callbackFlag)> powerPopup;
        // The life-shop button of the heart widget switched on or off.
        std::function<void(fenmo2d::Node* heart, bool enable)> heartButton;
        // Whether the launch interstitial (page "Before") is ready.
        std::function<bool()> launchInterstitialReady;
    };
    static Fakes& fakes();
    static void resetFakes() { fakes() = Fakes{}; }

    // Builds the level popup (stored in game::_lyPopupLevel, tagged 1031) on the
    // running scene; without it the level starts at once.
    static void openLevelPopup(int level);
    // Builds the power-system popup on the running scene (nothing opens without it).
    static void openPowerPopup(bool callbackFlag);
    static void setHeartButtonEnabled(fenmo2d::Node* heart, bool enable);
    // Whether the "Before" interstitial is ready (never, without the ad facade;
    // the map polls it, so the line is written only when `notice` is set).
    static bool isLaunchInterstitialReady(bool notice);
};
