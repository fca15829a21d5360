#pragma once

#include <memory>
#include <string>

#include "TamblinAd.h"

// The map-icon house-ad placement ("114" at start-up) and the rotation of
// its icons. Main thread only.
class TamblinIconAdController
{
  public:
    static TamblinIconAdController* getInstance();
    // Tests only: drops the placement.
    static void destroyInstance();

    // A new placement (the earlier one is forgotten); with a stored device id, its request.
    void init(const std::string& placementId);
    // Stores a non-empty device id and asks the placement for its ads; nothing before init.
    void firstRequestAd(const std::string& deviceId);
    // The next ready icon after the current one, each ad tried at most once; a
    // fresh record when none is ready.
    IconCcbiPathData getNextIconPath();
    TamblinAd* getTamblinAd() const { return _placement.get(); }
    int getCurShowAdIndex() const { return _curIconIndex; }
    json11::Json getAdResData();
    void showAd();
    void clickAd();
    void closeAd() {}

  private:
    TamblinIconAdController() = default;

    int _curIconIndex = -1;
    std::unique_ptr<TamblinAd> _placement;
};
