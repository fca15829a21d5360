/*
 * Answers whether a cell blocks a piece and which portal starts or ends there. Tile bits and
 * portals come from the level data, locks and pieces from the running board, so the obstacle test
 * needs both. isDropPortal joins the two sides: it finds the portal, then tests its exit as an
 * obstacle.
 */
#include "CtlGrid.h"

#include <new>

#include "CtlLevelData.h"
#include "CtlTileMap.h"
#include "GameTile.h"
#include "game.h"

using fenmo2d::Vec2;

namespace {

bool onBoard(int x, int y)
{
    return x >= 0 && x < kLevelColumns && y >= 0 && y < kLevelRows;
}

bool entersAt(const s_portal& p, const Vec2& cell)
{
    return p.entryCol == static_cast<int>(cell.x) && p.entryRow == static_cast<int>(cell.y);
}

bool leavesAt(const s_portal& p, const Vec2& cell)
{
    return p.exitCol == static_cast<int>(cell.x) && p.exitRow == static_cast<int>(cell.y);
}

} // namespace

CtlGrid* CtlGrid::getInstance()
{
    static CtlGrid* instance = new (std::nothrow) CtlGrid();
    return instance;
}

bool CtlGrid::isContainAttr(const Vec2& cell, int bits) const
{
    const int x = static_cast<int>(cell.x);
    const int y = static_cast<int>(cell.y);
    if (!onBoard(x, y)) return false;
    // The map is stored row by row, so cell (3, 2) is at 2 * kLevelColumns + 3. The bounds test
    // above keeps the index inside the map.
    return (CtlLevelData::getInstance()->getTileMap()[y * kLevelColumns + x] & bits) != 0;
}

bool CtlGrid::isObstacle(const Vec2& cell, bool withPiece) const
{
    CtlTileMap* board = game::_ctlTileMap;
    const int x = static_cast<int>(cell.x);
    const int y = static_cast<int>(cell.y);
    // With no board running every cell counts as blocked, which also guards the board calls below.
    if (!board || !onBoard(x, y)) return true;
    if (x < board->getMapMinX() || x > board->getMapMaxX() || y < board->getMapMinY() ||
        y > board->getMapMaxY())
        return true;
    if (!isContainAttr(cell, TILE_ATTR_EXIST)) return true;
    const Vec2 whole(static_cast<float>(x), static_cast<float>(y));
    GameTile* tile = board->getTile(whole);
    if (tile && tile->isLock()) return true;
    return withPiece && board->getCandy(whole) != nullptr;
}

const s_portal* CtlGrid::isPortalBegin(const Vec2& cell) const
{
    for (const s_portal& p : CtlLevelData::getInstance()->getPortals())
        if (entersAt(p, cell)) return &p;
    return nullptr;
}

const s_portal* CtlGrid::isPortalEnd(const Vec2& cell) const
{
    for (const s_portal& p : CtlLevelData::getInstance()->getPortals())
        if (leavesAt(p, cell)) return &p;
    return nullptr;
}

const s_portal* CtlGrid::isPortalBeginEnd(const Vec2& from, const Vec2& to) const
{
    // Both ends must match in the same portal, so this still finds the right one when several
    // share an entry.
    for (const s_portal& p : CtlLevelData::getInstance()->getPortals())
        if (entersAt(p, from) && leavesAt(p, to)) return &p;
    return nullptr;
}

const s_portal* CtlGrid::isDropPortal(const Vec2& cell) const
{
    const s_portal* portal = isPortalBegin(cell);
    if (!portal) return nullptr;
    const Vec2 exit(static_cast<float>(portal->exitCol), static_cast<float>(portal->exitRow));
    // A piece resting on the exit closes the portal for drops until it moves away.
    return isObstacle(exit, true) ? nullptr : portal;
}
