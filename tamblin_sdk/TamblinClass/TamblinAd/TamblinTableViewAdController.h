#pragma once

#include <memory>
#include <string>

#include "TamblinAd.h"

// The game-over icon-table house-ad placement ("116" at start-up). Main thread only.
class TamblinTableViewAdController
{
  public:
    static TamblinTableViewAdController* getInstance();
    // Tests only: drops the placement.
    static void destroyInstance();

    // A new placement (the earlier one is forgotten); with a stored device id, its request.
    void init(const std::string& placementId);
    // Stores a non-empty device id and asks the placement for its ads; nothing before init.
    void firstRequestAd(const std::string& deviceId);
    TamblinAd* getTamblin() const { return _placement.get(); }

  private:
    TamblinTableViewAdController() = default;

    std::unique_ptr<TamblinAd> _placement;
};
