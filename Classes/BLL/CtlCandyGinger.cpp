/*
 * Runs the gingers' turn: each climbs its column by swapping with the piece above, and one already
 * at the top sets the win flag instead. Swapped pieces gather in _displaced during the climbs and
 * slide together afterwards. New gingers are made last, on the born cells that init() collected
 * from the grid, so the grid and level data must be ready before init().
 */
#include "CtlCandyGinger.h"

#include <algorithm>
#include <new>

#include "2d/ActionInterval.h"
#include "CtlAudioMgr.h"
#include "CtlCandyMerge.h"
#include "CtlGrid.h"
#include "CtlTileMap.h"
#include "GameCandyGinger.h"
#include "OrvUtil.h"
#include "RIdezLayer.h"
#include "base/Log.h"
#include "game.h"

using fenmo2d::Vec2;

CtlCandyGinger* CtlCandyGinger::getInstance()
{
    static CtlCandyGinger* instance = new (std::nothrow) CtlCandyGinger();
    return instance;
}

void CtlCandyGinger::init()
{
    fenmo2d::logDebug("CtlCandyGinger init");
    _win = false;
    _gingers.clear();
    _displaced.clear();
    _bornCells.clear();
    CtlGrid* grid = CtlGrid::getInstance();
    for (int y = 0; y < kLevelRows; ++y)
        for (int x = 0; x < kLevelColumns; ++x) {
            const Vec2 cell(static_cast<float>(x), static_cast<float>(y));
            if (grid->isContainAttr(cell, TILE_ATTR_GINGER_BORN)) _bornCells.push_back(cell);
        }
    const s_ginger_mes* settings = CtlLevelData::getInstance()->getGingerMes();
    _settings = settings ? *settings : s_ginger_mes{};
}

void CtlCandyGinger::registerGinger(GameCandyGinger* ginger)
{
    _gingers.push_back(ginger);
}

void CtlCandyGinger::removeGinger(GameCandyGinger* ginger)
{
    std::erase(_gingers, ginger);
}

// Keeps each piece once, so that one pushed down by several gingers gets a single slide and a
// single move-end count.
void CtlCandyGinger::candyProcess(GameCandy* piece)
{
    if (std::find(_displaced.begin(), _displaced.end(), piece) == _displaced.end())
        _displaced.push_back(piece);
}

void CtlCandyGinger::forgetPiece(GameCandy* piece)
{
    std::erase(_displaced, piece);
    std::erase_if(_gingers, [piece](GameCandyGinger* g) { return static_cast<GameCandy*>(g) == piece; });
}

// The top is the column's first row with a tile, not row 0: if rows 0 and 1 have none, row 2 is
// the winning cell.
bool CtlCandyGinger::findWinPos(const Vec2& cell) const
{
    CtlTileMap* board = game::_ctlTileMap;
    if (!board) return false;
    for (int y = 0; y <= board->getMapMaxY(); ++y) {
        const Vec2 top(cell.x, static_cast<float>(y));
        if (board->getTile(top)) return top == cell;
    }
    return false;
}

bool CtlCandyGinger::moveToNext(GameCandyGinger* ginger)
{
    CtlTileMap* board = game::_ctlTileMap;
    if (!board || !ginger) return false;
    const Vec2 from = ginger->getLogicPos();
    Vec2 target(-1.f, -1.f);
    // Gaps are jumped: from row 5 with no tiles in rows 4 and 3, the target is row 2. Only the
    // nearest tile counts; if its piece cannot drop, the ginger stays.
    for (float y = from.y - 1.f; y >= 0.f; y -= 1.f)
        if (board->getTile(Vec2(from.x, y))) {
            target = Vec2(from.x, y);
            break;
        }
    if (target.y < 0.f) return false;
    GameCandy* other = board->getCandy(target);
    if (!other || !other->canDrop()) return false;

    // Both cells and both logical positions change together, so the board and its pieces agree
    // before the next ginger looks up its target.
    board->setCandy(target, ginger);
    board->setCandy(from, other);
    ginger->updateLogicPos(target);
    other->updateLogicPos(from);
    candyProcess(other);

    CtlAudioMgr::getInstance()->playEffect(kJumpSound);
    // A slide from an earlier swap would carry it back down: it ends before the climb.
    ginger->endSlide();
    // The ginger is placed at once, while the other piece keeps its old screen position until
    // startCandyGinger() slides it.
    ginger->setPosition(board->getGridPosition(target));
    if (RIdezLayer* look = ginger->getGinger())
        look->iPlayAnim(
            "run", [look](float) { look->iPlayAnim("huxi"); }, kRunKey);
    return true;
}

void CtlCandyGinger::createGinger()
{
    CtlTileMap* board = game::_ctlTileMap;
    if (!board) return;
    for (const Vec2& cell : _bornCells) {
        if (static_cast<int>(_gingers.size()) >= _settings.maxNum) return;
        // A born cell gets no new ginger while one that came from it is still registered, wherever
        // that one stands now.
        const bool fed = std::any_of(_gingers.begin(), _gingers.end(),
                                     [&](GameCandyGinger* g) { return g->getGingerBornPt() == cell; });
        if (fed) continue;
        const int r = OrvUtil::randomInt(0, 99);
        // A rate of 0.25 accepts draws 0 to 24, so 25 in 100; a rate of 0 accepts none.
        if (!(static_cast<float>(r) < _settings.bornRate * 100.f)) continue;
        GameCandy* piece = board->getCandy(cell);
        if (!piece || !piece->canDrop()) continue;
        // Read before the piece is removed, because the new ginger inherits the colour.
        const CANDY_COLOR colour = piece->getColor();
        board->removeCandyWithoutCrush(piece);
        CtlAudioMgr::getInstance()->playEffect(kBornSound);
        board->createCandy(cell, CANDY_TYPE_GINGER, colour, 0);
    }
}

bool CtlCandyGinger::startCandyGinger()
{
    _displaced.clear();
    if (_gingers.empty()) {
        createGinger();
        return false;
    }
    // The check precedes the climbs, so a ginger that reaches the top in this call is noticed only
    // by the next one.
    for (GameCandyGinger* ginger : _gingers)
        if (findWinPos(ginger->getLogicPos())) {
            fenmo2d::logDebug("姜饼人胜利了");
            // The loss itself is the lose check's, which asks getGingerWin when the turn finishes.
            _win = true;
            return false;
        }
    bool moved = false;
    // A climb changes no registration: the list stays as it is while it is walked.
    for (GameCandyGinger* ginger : _gingers) {
        // A locked ginger also stops those registered after it, though earlier ones have already
        // climbed.
        if (ginger->isLock()) break;
        moved |= moveToNext(ginger);
    }
    CtlTileMap* board = game::_ctlTileMap;
    for (GameCandy* piece : _displaced) {
        piece->addMoveEndCounter(CtlCandyMerge::getInstance()->incCandyMoveEndCounter());
        // The target is read after all climbs. With gingers in rows 5 and 6 climbing in that
        // order, the piece from row 4 ends in row 6 and slides there in one go.
        if (board) piece->slideTo(board->getGridPosition(piece->getLogicPos()), kSlideTime);
    }
    _displaced.clear();
    // Made after the climbs, so a new ginger stays on its born cell for the turn in which it
    // appears.
    createGinger();
    return moved;
}
