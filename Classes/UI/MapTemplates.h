#pragma once

// The eleven screen templates of the level map: each draws the background
// "bg_map_ep<t>.jpg" and takes its level places, in level order, from the
// object group "nodeLayer" of the tile map "map_<t>.tmx". A template's places
// are read once and kept. Main thread only.

#include <array>
#include <string>
#include <vector>

#include "math/Vec2.h"

class MapTemplates
{
  public:
    static constexpr int kCount = 11;
    static constexpr const char* kPlaceGroup = "nodeLayer";

    static std::string backgroundFile(int t) { return "bg_map_ep" + std::to_string(t) + ".jpg"; }
    static std::string tileMapFile(int t) { return "map_" + std::to_string(t) + ".tmx"; }

    // The places of template t (each object's "x" and "y"), read on first use;
    // empty (logged) for a template outside 0 to 10 or a file without the group.
    const std::vector<fenmo2d::Vec2>& places(int t);

  private:
    std::array<std::vector<fenmo2d::Vec2>, kCount> _places;
    std::array<bool, kCount> _read{};
};
