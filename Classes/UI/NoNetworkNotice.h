#pragma once

// The notice every network-gated action shows without a network: the layer
// of "lyWIFI.scenova" plays its "init" once and then removes itself.
// Main thread only.

namespace fenmo2d {
class Node;
}

class RIdezLayer;

class NoNetworkNotice
{
  public:
    static constexpr const char* kSceneFile = "lyWIFI.scenova";
    static constexpr const char* kTimeline = "init";

    // Shows the notice on `parent`, or on the running scene when null; the
    // notice, or null (logged with `who`) when it cannot be built or placed.
    static RIdezLayer* show(const char* who, fenmo2d::Node* parent = nullptr);
};
