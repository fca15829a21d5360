#pragma once

// The calls of the title, the loading overlay, the first-launch pages and the
// rating prompt into the map scene: a new map scene root (DavMapLayer) and the
// map's reaction to a closed rating prompt. Tests put stand-ins in the hooks;
// levelScene() is the level scene a stand-in may enter instead of the map.
// Main thread only.

#include <functional>

namespace fenmo2d {
class Node;
}
class DavGameLayer;

class MapEntry
{
  public:
    struct Hooks
    {
        // In place of the map scene: the root of a new scene, not yet in a
        // scene, with its automatic level start on or off, and the level whose
        // popup it opens (0: none). Null when it cannot be built.
        std::function<fenmo2d::Node*(bool autoStart, int openId)> buildMapScene;
        // A rating prompt that the map opened has closed: the map opens the
        // level popup it was about to open.
        std::function<void()> ratingClosed;
    };
    static Hooks& hooks();
    static void resetHooks() { hooks() = Hooks{}; }

    static fenmo2d::Node* buildMapScene(bool autoStart, int openId);
    static void ratingClosed();

    // Reads the level of the game's set into the level holder and builds its
    // level scene root (game::_lvId set to it); null, logged, when the level is
    // outside the set or it or its scene cannot be read.
    static DavGameLayer* levelScene(int level);
};
