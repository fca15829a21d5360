#pragma once

// The cell questions of dropping and moving pieces: obstacles, tile
// attributes and portals, read from the level (CtlLevelData) and the running
// board. No state; cells are logic positions, truncated to whole numbers for
// the attribute and obstacle tests. Portals are matched on their cells alone
// (the shown flag plays no part). Main thread only.

#include "math/Vec2.h"

struct s_portal;

class CtlGrid
{
  public:
    static CtlGrid* getInstance();

    void init() {}
    void exit() {}

    // The cell's tile word has any of the bits; false off the board.
    bool isContainAttr(const fenmo2d::Vec2& cell, int bits) const;
    // Outside the board's used area, or without TILE_ATTR_EXIST, or locked,
    // or (withPiece) holding a piece.
    bool isObstacle(const fenmo2d::Vec2& cell, bool withPiece) const;
    // The first portal (in stored order) entering at the cell, or null.
    const s_portal* isPortalBegin(const fenmo2d::Vec2& cell) const;
    // The first portal leaving at the cell, or null.
    const s_portal* isPortalEnd(const fenmo2d::Vec2& cell) const;
    // The first portal from `from` to `to`, or null.
    const s_portal* isPortalBeginEnd(const fenmo2d::Vec2& from, const fenmo2d::Vec2& to) const;
    // The portal entering at the cell when its exit is no obstacle (pieces counted), else null.
    const s_portal* isDropPortal(const fenmo2d::Vec2& cell) const;

  private:
    CtlGrid() = default;
};
