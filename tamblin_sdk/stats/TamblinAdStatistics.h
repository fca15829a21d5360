#pragma once

#include <map>
#include <string>

// Ad activity for the publisher's general gateway: the VIP-user report, sent
// once per install after the player's tenth interstitial click and repeated
// at later clicks until the server confirms it, and the ad-show statistics
// (shows per install day and per ad page), which stay off unless switched on.
// Main thread only; never destroyed in the program.
class TamblinAdStatistics
{
  public:
    // Interstitial clicks after which the VIP report goes.
    static constexpr int kVipClicksAbove = 9;

    static TamblinAdStatistics* getInstance();
    // Tests only: drops the instance, as a new process would.
    static void destroyInstance();

    // Turns the ad-show statistics on.
    void setOpenAdPositionShowAdStatistics() { _open = true; }
    // An interstitial or rewarded video shown on the page.
    void sendAdPositionShow(const std::string& page);
    // An ad click, before it is added to the stored click totals.
    void sendAdVipUser();

  private:
    TamblinAdStatistics() = default;

    bool _open = false;
    std::map<std::string, int> _pageShows;
    // A VIP report whose reply has not come: the clicks meanwhile send nothing more.
    bool _vipInFlight = false;
};
