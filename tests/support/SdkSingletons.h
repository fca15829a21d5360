#pragma once
// Drops every SDK singleton a start makes, as a new process would find them
// (their stored state stays): the statistics, attribution, ad-worth and
// network units, the SDK itself and its configuration.
#include "TamblinClass/Tool/TamblinWiring.h"

namespace sdk_test {

inline void dropSdkSingletons()
{
    TamblinWiring::dropStartedUnits();
}

} // namespace sdk_test
