#pragma once

#include <functional>

// What the house-ad layers tell the ad units around them, a test seam: the
// banner controller (hide while a house ad is up, show after), the ad
// facade's flag of an interstitial-type ad on screen, and the house-ad mark
// of the resume-ad condition (a return from the background then shows no
// resume interstitial). Unset handlers call those units. Main thread only.
class HouseAdLinks
{
  public:
    struct Handlers
    {
        std::function<void()> hideBanner;
        std::function<void()> showBanner;
        std::function<void(bool showing)> setAdShowing;
        std::function<void(bool showing)> setOwnAdShowing;
    };
    // Replaces every handler; {} calls the units again.
    static void setHandlers(Handlers handlers);

    static void hideBanner();
    static void showBanner();
    static void setAdShowing(bool showing);
    static void setOwnAdShowing(bool showing);
};
