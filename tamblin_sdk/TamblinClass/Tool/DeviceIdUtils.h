#pragma once

#include <string>

#include "base/Ref.h"

// The device id that per-user tracking and analytics send: settled once per
// install under the engine settings key "diu_did_21038". Main thread only.
class DeviceIdUtils : public fenmo2d::Ref
{
  public:
    static constexpr const char* kKeyDeviceId = "diu_did_21038";
    // A delivered id of this length is not kept: the Java side's shared id stands in for it.
    static constexpr size_t kUnsettledIdLength = 50;

    // The settled id; else the Java side's delivered id, settled now; "" while
    // none was delivered. A delivered id of 50 characters answers the Java
    // side's shared device id instead and settles nothing.
    static std::string getDeviceId();
};
