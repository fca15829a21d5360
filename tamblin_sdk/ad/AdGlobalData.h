#pragma once

#include <cstdint>

#include "base/Ref.h"

namespace ad {

// The process-wide moments the show checks measure from. Not stored: every
// run starts with no interstitial closed.
class AdGlobalData : public fenmo2d::Ref
{
  public:
    static AdGlobalData* getInstance();
    // Tests only: a fresh run.
    static void destroyInstance();

    // The engine clock in milliseconds when the last interstitial closed; 0 before the first.
    int64_t getLastInterstitialShowTime() const { return _lastInterstitialMs; }
    void updateLastInstersitialAdShowTime();
    // The launch moment in whole seconds (nothing reads it).
    void onGameLaunch();
    int getLaunchTime() const { return _launchSec; }

  private:
    AdGlobalData() = default;

    int64_t _lastInterstitialMs = 0;
    int _launchSec = 0;
};

} // namespace ad
