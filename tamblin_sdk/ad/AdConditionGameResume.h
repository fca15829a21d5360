#pragma once

#include "base/Ref.h"

namespace ad {

// Why the app last went to the background and whether a house-ad layer is on
// screen: together they decide whether the resume interstitial may show.
// Lives for the process. Main thread only.
class AdConditionGameResume : public fenmo2d::Ref
{
  public:
    static AdConditionGameResume* shared();
    // Tests only: a fresh run.
    static void destroyInstance();

    // An onPause came and no foreground step has consumed it yet.
    void setOnPauseState(bool seen) { _pauseSeen = seen; }
    bool getOnPauseState() const { return _pauseSeen; }
    // Foreground: the next trip to the background counts as the player's again.
    void onResume();
    // The Java ad layer (or an SDK screen) paused the game: the return brings no resume ad.
    void resumeBySdk();
    // The player's own trip, with no house-ad layer on screen.
    bool isResumeCanShow() const;

    void setHouseAdLayerShowing(bool showing) { _houseAdLayerShowing = showing; }
    bool isHouseAdLayerShowing() const { return _houseAdLayerShowing; }
    bool isUserPause() const { return _userPause; }

  private:
    AdConditionGameResume() = default;

    bool _userPause = true;
    bool _houseAdLayerShowing = false;
    bool _pauseSeen = false;
};

} // namespace ad
