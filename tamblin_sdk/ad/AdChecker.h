#pragma once

#include <cstdint>

#include "base/Ref.h"

namespace ad {

// One show check of an ad page.
class AdChecker : public fenmo2d::Ref
{
  public:
    virtual bool check() = 0;
};

// Passes once the SDK's stored highest level reached is at least the minimum.
class AdLevelChecker : public AdChecker
{
  public:
    static AdLevelChecker* create(int minLevel);
    bool init(int minLevel);
    bool check() override;

  private:
    int _minLevel = 0;
};

// Passes from the given install day on (the install day is day 1).
class AdLaunchDayChecker : public AdChecker
{
  public:
    static AdLaunchDayChecker* create(int minDay);
    bool init(int minDay);
    bool check() override;

  private:
    int _minDay = 0;
};

// Passes once the gap has passed since the last interstitial closed (engine
// clock); before the first close of the run it always passes.
class AdInterstitialShowGapChecker : public AdChecker
{
  public:
    static AdInterstitialShowGapChecker* create(int gapSeconds);
    // The gap in milliseconds, formed in 64 bits.
    bool init(int gapSeconds);
    bool check() override;
    int64_t getGapMs() const { return _gapMs; }

  private:
    int64_t _gapMs = 0;
};

} // namespace ad
