/*
 * Plans falls and refills on the board's cells over several ticks, then lets the pieces move on
 * screen. startDropAsync() schedules step(), whose phase 0 does the plain falls and spawns; phases
 * 1 and 2 then alternate between checkInsert() and further falls until checkInsert() finds
 * nothing, and the last phase starts the moves. From there the moving count has control: when it
 * returns to 0, allCandyMoveFinish() either starts the requested next pass or dispatches the end.
 * init() has to run first, because the spawn cells are collected there.
 */
#include "CtlGameCandyDrop.h"

#include <algorithm>
#include <new>

#include "CandyKinds.h"
#include "CtlCandyIdel.h"
#include "CtlCandyMerge.h"
#include "CtlGameLoop.h"
#include "CtlGrid.h"
#include "CtlSpawnRate.h"
#include "CtlTileMap.h"
#include "GameCandy.h"
#include "LevelLinks.h"
#include "OrvUtil.h"
#include "base/Director.h"
#include "base/EventDispatcher.h"
#include "base/Log.h"
#include "game.h"

using fenmo2d::log;
using fenmo2d::logDebug;
using fenmo2d::logError;
using fenmo2d::Vec2;

CtlGameCandyDrop* CtlGameCandyDrop::getInstance()
{
    static CtlGameCandyDrop* instance = new (std::nothrow) CtlGameCandyDrop();
    return instance;
}

void CtlGameCandyDrop::init()
{
    _spawnCells.clear();
    const auto& tiles = CtlLevelData::getInstance()->getTileMap();
    for (int i = 0; i < kLevelCells; ++i)
        if (tiles[i] & TILE_ATTR_BORN) _spawnCells.push_back(CtlTileMap::cellAt(i));
    _movingCount = 0;
    _movingCountCopy = 0;
    _dropDoing = false;
    _dropAgain = false;
    _endHeld = false;
    _phase = 0;
}

int CtlGameCandyDrop::getBornCount(const Vec2& cell) const
{
    const int slot = CtlTileMap::slotOf(cell);
    return slot < 0 ? 0 : _bornCount[slot];
}

bool CtlGameCandyDrop::isSpawnCell(const Vec2& cell) const
{
    return std::find(_spawnCells.begin(), _spawnCells.end(), cell) != _spawnCells.end();
}

void CtlGameCandyDrop::setDropAgain(bool again, bool specialMade)
{
    // Starts nothing by itself: the flag is read when a pass ends with nothing moving, or when the
    // last moving piece is uncounted.
    _dropAgain = again;
    _dropAgainSpecial = specialMade;
}

void CtlGameCandyDrop::startDropAsync(bool useDelay)
{
    if (_dropDoing) {
        logDebug("----------------- drop is doing already!!!!!!");
        return;
    }
    CtlTileMap* board = game::_ctlTileMap;
    if (!board) {
        log("CtlGameCandyDrop: no board to drop on");
        return;
    }
    _dropDoing = true;
    logDebug("<<<<<<<<<<<<<<<<");
    logDebug("掉落开始");
    _stepCount = 0;
    _phase = 0;
    _hasDrop = false;
    _hasInsert = false;
    GameCandy::s_candyState = CANDY_DROP;
    clearBornCounts();

    // With no piece falling or counted, a leftover count would belong to nobody and step() would
    // wait for a landing that cannot come, so both counters restart at 0.
    bool anyMoving = false;
    for (int i = 0; i < kLevelCells && !anyMoving; ++i) {
        GameCandy* piece = board->getCandy(CtlTileMap::cellAt(i));
        anyMoving = piece && (piece->getDropStatus() || piece->getCandyAnimCounterAdded());
    }
    if (!anyMoving) {
        logDebug("---------- reset _candyDropAnimCounter");
        _movingCount = 0;
        _movingCountCopy = 0;
    }
    const float interval = useDelay ? game::_dropDelayTime : kShortInterval;
    // The callback repeats under kStepKey until the last phase unschedules it. A pass that finds
    // nothing to do takes three ticks: phase 0, phase 1, then phase 3, so _stepCount ends at 3.
    board->schedule([this](float) { step(); }, interval, kStepKey);
}

void CtlGameCandyDrop::step()
{
    ++_stepCount;
    switch (_phase) {
    case 0: {
        logDebug("检查掉落");
        // Both checks run before their results are combined; putting the calls straight into the
        // || would skip the refill whenever a piece had moved.
        const bool moved = checkDrop();
        const bool born = checkBornDrop();
        if (moved || born) _hasDrop = true;
        _phase = 1;
        // Pieces born in the later phases get their delays counted from 0 again.
        clearBornCounts();
        break;
    }
    case 1:
        if (checkInsert()) {
            _hasInsert = true;
            _phase = 2;
        } else {
            _phase = 3;
        }
        break;
    case 2: {
        const bool moved = checkDrop();
        const bool born = checkBornDrop();
        // Falls and refills repeat here until a tick changes nothing; then phase 1 looks for
        // another insert. The pass can finish only from phase 1.
        if (!moved && !born) _phase = 1;
        break;
    }
    default: {
        logDebug("----- step count = %d", _stepCount);
        if (CtlTileMap* board = game::_ctlTileMap) board->unschedule(kStepKey);
        CtlGameLoop::getInstance()->stopMerge();
        if (_hasDrop) {
            GameCandy::s_candyState = CANDY_DROP;
            // The moves start while _dropDoing is still set, so a count that reaches 0 in here
            // does not report the end itself; the check on _movingCount below does, once.
            startCandyMove();
        } else if (_hasInsert) {
            startCandyMove();
        }
        // Must be cleared before allCandyMoveFinish(), which may call startDropAsync(), and that
        // refuses to start while the flag is set. An end held from an earlier crush pass is
        // dropped too, as this pass brings its own.
        _dropDoing = false;
        _endHeld = false;
        logDebug("掉落完成");
        logDebug(">>>>>>>>>>>>>>>>>>>>>>");
        // Nothing moves on screen: the pass ends here, unless pieces of an
        // earlier pass are still landing (their last landing ends it).
        if (_movingCount == 0) {
            if (_dropAgain)
                allCandyMoveFinish();
            else
                dispatchEnd(nullptr);
        }
        break;
    }
    }
}

void CtlGameCandyDrop::prepare(GameCandy* piece, const char* stopLog, const char* markLog)
{
    // A piece still counted from an earlier pass is taken out of the count, so that its new move
    // can be counted again. This runs during planning, where _dropDoing keeps a count of 0 from
    // ending the cascade.
    if (piece->getCandyAnimCounterAdded()) {
        piece->stopAllActions();
        logDebug(stopLog, piece->getCandyId());
        removeCandyAnimCounter(piece);
    }
    logDebug(markLog, piece->getCandyId());
    piece->setDropStatus(true);
    piece->setDropStep1Status(true);
}

bool CtlGameCandyDrop::checkDrop()
{
    CtlTileMap* board = game::_ctlTileMap;
    if (!board) return false;
    std::vector<GameCandy*> falling;
    for (int y = board->getMapMaxY(); y >= board->getMapMinY(); --y) {
        for (int x = board->getMapMinX(); x <= board->getMapMaxX(); ++x) {
            const Vec2 cell = CtlTileMap::cellAt(x, y);
            GameCandy* piece = board->getCandy(cell);
            if (!piece) continue;
            // The cell is saved before anything falls, because unmarkIfStill() compares against it
            // to tell whether the piece has moved.
            piece->savePosBeforeDrop(cell);
            if (!piece->findDropPos()) continue;
            prepare(piece, "candy %d - removeCandyAnimCounter - 1",
                    "candy %d - setDropStatus true checkDrop");
            falling.push_back(piece);
        }
    }
    bool moved = false;
    for (GameCandy* piece : falling)
        moved = candyDrop(piece) || moved;
    // A piece marked to fall that another fall has blocked stays where it is, not falling.
    for (GameCandy* piece : falling)
        unmarkIfStill(piece);
    return moved;
}

std::vector<Vec2> CtlGameCandyDrop::fallPath(GameCandy* piece) const
{
    std::vector<Vec2> path;
    CtlTileMap* board = game::_ctlTileMap;
    if (!board || !piece->canDrop()) return path;
    CtlGrid* grid = CtlGrid::getInstance();
    const Vec2 start = piece->getLogicPos();
    // The way down as the piece sees it once it has left its cell.
    board->setCandy(start, nullptr);
    Vec2 at = start;
    for (;;) {
        Vec2 next = OrvUtil::down(at);
        // A portal counts only when the way down is blocked; over a free cell the piece simply
        // falls past it.
        if (grid->isObstacle(next, true)) {
            const s_portal* portal = grid->isDropPortal(at);
            if (!portal) break;
            next = CtlTileMap::cellAt(portal->exitCol, portal->exitRow);
        }
        // Coming back to the start or to a cell already passed would go on forever. For example, a
        // piece starts at A and falls to B, whose portal leads to A: the path is cleared, so the
        // piece stays at A instead of stopping halfway.
        if (next == start || std::find(path.begin(), path.end(), next) != path.end()) {
            logError(
                "[ERROR] CtlGameCandyDrop: the fall of candy %d from (%d, %d) loops through the portals; it "
                "stays",
                piece->getCandyId(), static_cast<int>(start.x), static_cast<int>(start.y));
            path.clear();
            break;
        }
        path.push_back(next);
        at = next;
    }
    board->setCandy(start, piece);
    return path;
}

bool CtlGameCandyDrop::fallOne(GameCandy* piece)
{
    // The whole path is known before the first cell change, so a fall rejected as a loop moves
    // nothing.
    const std::vector<Vec2> path = fallPath(piece);
    for (const Vec2& cell : path)
        piece->changeCandyPos(cell);
    return !path.empty();
}

void CtlGameCandyDrop::unmarkIfStill(GameCandy* piece)
{
    if (piece->getLogicPos() != piece->getPosBeforeDrop()) return;
    piece->setDropStatus(false);
    piece->setDropStep1Status(false);
    CtlTileMap* board = game::_ctlTileMap;
    // prepare() may have stopped the piece between two cells, so it is put back on its cell. A
    // piece still counted keeps its screen position, since its move is still running.
    if (board && !piece->getCandyAnimCounterAdded())
        piece->setPosition(board->getGridPosition(piece->getLogicPos()));
}

bool CtlGameCandyDrop::candyDrop(GameCandy* piece)
{
    CtlTileMap* board = game::_ctlTileMap;
    if (!board || !piece) return false;
    // Read before the fall, because the chain needs the cell that was left. With pieces A, B and C
    // stacked over two free cells, A falls two, then B is found above A's old cell and falls two,
    // then C; the chain ends where nothing is above.
    Vec2 start = piece->getLogicPos();
    if (!fallOne(piece)) return false;
    CtlGrid* grid = CtlGrid::getInstance();
    // The column above follows, and through a portal the column above its entry.
    for (int chained = 0; chained < kMaxMoves; ++chained) {
        GameCandy* next = board->getCandy(OrvUtil::up(start));
        bool viaPortal = false;
        // The portal is asked only when the cell above is empty. A piece there that cannot fall
        // ends the chain without a look at the portal.
        if (!next) {
            if (const s_portal* portal = grid->isPortalEnd(start)) {
                next = board->getCandy(CtlTileMap::cellAt(portal->entryCol, portal->entryRow));
                viaPortal = true;
            }
        }
        // A piece that cannot fall is not marked: it would stay out of every group.
        if (!next || fallPath(next).empty()) return true;
        if (viaPortal)
            prepare(next, "candy %d - removeCandyAnimCounter - 3",
                    "candy %d - setDropStatus true candyDrop tPortalUpCandy");
        else
            prepare(next, "candy %d - removeCandyAnimCounter - 2",
                    "candy %d - setDropStatus true candyDrop tUpCandy");
        start = next->getLogicPos();
        fallOne(next);
    }
    logError("[ERROR] CtlGameCandyDrop: the pieces above (%d, %d) follow in a loop; the chain stops",
             static_cast<int>(start.x), static_cast<int>(start.y));
    return true;
}

bool CtlGameCandyDrop::checkBornDrop()
{
    CtlTileMap* board = game::_ctlTileMap;
    if (!board) return false;
    bool created = false;
    for (const Vec2& cell : _spawnCells) {
        if (board->getCandy(cell)) continue;
        fillSpawnCell(cell);
        created = true;
    }
    return created;
}

void CtlGameCandyDrop::fillSpawnCell(const Vec2& cell)
{
    CtlTileMap* board = game::_ctlTileMap;
    Vec2 bornPoint;
    const bool hasBornPoint = LevelLinks::candyBornPos(&bornPoint);
    // Each new piece falls away until one stays in the cell. With three free cells in the column,
    // spawn cell included, the first piece falls two cells, the second one and the third stays,
    // with born delays 0, 1 and 2 if the count began at 0.
    for (int made = 0; !board->getCandy(cell); ++made) {
        if (made >= kMaxMoves) {
            logError("[ERROR] CtlGameCandyDrop: spawn cell (%d, %d) never fills; it stays empty",
                     static_cast<int>(cell.x), static_cast<int>(cell.y));
            return;
        }
        GameCandy* piece = bornCandy(cell);
        if (!piece) return;
        piece->setBornCandy(true);
        if (hasBornPoint && board->getLyCandy()) {
            // Only the height comes from the born point; x stays that of the spawn cell's own
            // column.
            const float y = board->getLyCandy()->convertToNodeSpace(bornPoint).y;
            piece->setPosition(board->getGridPosition(cell).x, y);
        }
        // Hidden while the planning goes on; startCandyMove() shows it again.
        piece->setVisible(false);
        logDebug("candy %d - setDropStatus true checkBornDrop", piece->getCandyId());
        // Marked even if candyDrop() leaves it in the spawn cell, because on screen it still has
        // to come in from above.
        piece->setDropStatus(true);
        piece->setDropStep1Status(true);
        candyDrop(piece);
    }
}

GameCandy* CtlGameCandyDrop::bornCandy(const Vec2& cell)
{
    CtlTileMap* board = game::_ctlTileMap;
    if (!board || board->getCandy(cell)) return nullptr;
    CtlSpawnRate* spawn = CtlSpawnRate::getInstance();
    spawn->newDropLogic();
    GameCandy* piece = spawn->spawnDropCandy(cell);
    if (!piece) {
        log("CtlGameCandyDrop: nothing spawned at (%d, %d)", static_cast<int>(cell.x),
            static_cast<int>(cell.y));
        return nullptr;
    }
    piece->setPosition(board->getGridPosition(OrvUtil::up(cell)));
    piece->recordMovePath(cell);
    const int slot = CtlTileMap::slotOf(cell);
    // The delay is the number of pieces born at this cell since the counts were last cleared: 0
    // for the first, 1 for the second.
    const int index = slot < 0 ? 0 : _bornCount[slot]++;
    piece->setBornDelay(index);
    logDebug("candy %d - bornCandy BornDelay: %d", piece->getCandyId(), index);
    return piece;
}

bool CtlGameCandyDrop::checkInsert()
{
    CtlTileMap* board = game::_ctlTileMap;
    if (!board) return false;
    // Asks the piece at the cell to fall; true when it did.
    auto fallsAt = [this, board](const Vec2& cell) {
        GameCandy* piece = board->getCandy(cell);
        if (!piece || !piece->canDrop()) return false;
        if (!candyDrop(piece)) return false;
        // Marking comes after the fall here, so a piece that was asked but did not move is left
        // unmarked.
        prepare(piece, "candy %d - removeCandyAnimCounter - 1", "candy %d - setDropStatus true checkInsert");
        return true;
    };
    // A negative x means that no cell was found yet. It also ends the outer loop, since the break
    // leaves only the inner one.
    Vec2 home(-1.f, -1.f);
    for (int x = board->getMapMinX(); x <= board->getMapMaxX() && home.x < 0.f; ++x)
        for (int y = board->getMapMinY(); y <= board->getMapMaxY(); ++y)
            if (fallsAt(CtlTileMap::cellAt(x, y))) {
                home = CtlTileMap::cellAt(x, y);
                break;
            }
    if (home.x < 0.f) return false;

    CtlGrid* grid = CtlGrid::getInstance();
    // home stays fixed as the cell that was vacated, while last follows the neighbour most
    // recently found holding a piece. After each fall the round restarts, so the order of
    // preference is above, portal entry, upper left, upper right.
    Vec2 last = home;
    for (int round = 0; round < kMaxMoves; ++round) {
        logDebug("checkInsert  -----  y:%f x:%f", double(last.y), double(last.x));
        const Vec2 above = OrvUtil::up(home);
        if (board->getCandy(above)) {
            last = above;
            if (fallsAt(above)) continue;
        }
        if (const s_portal* portal = grid->isPortalEnd(home)) {
            const Vec2 entry = CtlTileMap::cellAt(portal->entryCol, portal->entryRow);
            if (board->getCandy(entry)) {
                last = entry;
                if (fallsAt(entry)) continue;
            }
        } else if (isSpawnCell(last)) {
            fillSpawnCell(last);
            return true;
        }
        const Vec2 upLeft = OrvUtil::upLeft(home);
        if (board->getCandy(upLeft)) {
            last = upLeft;
            if (fallsAt(upLeft)) continue;
        }
        const Vec2 upRight = OrvUtil::upRight(home);
        if (board->getCandy(upRight)) {
            last = upRight;
            if (fallsAt(upRight)) continue;
        }
        return true;
    }
    logError("[ERROR] CtlGameCandyDrop: the insert check at (%d, %d) does not settle",
             static_cast<int>(home.x), static_cast<int>(home.y));
    return true;
}

void CtlGameCandyDrop::startCandyMove()
{
    CtlTileMap* board = game::_ctlTileMap;
    if (!board) return;
    for (int y = kLevelRows - 1; y >= 0; --y) {
        for (int x = 0; x < kLevelColumns; ++x) {
            GameCandy* piece = board->getCandy(CtlTileMap::cellAt(x, y));
            if (!piece) continue;
            piece->setVisible(true);
            // Every piece on the board is asked, not only the marked ones.
            piece->startMove();
        }
    }
    CtlCandyIdel* idle = CtlCandyIdel::getInstance();
    idle->setCandyTipFlag(false);
    idle->checkHaveEffectiveCandyExchangeOrder(true, false);
    idle->setCandyTipFlag(false);
}

void CtlGameCandyDrop::addCandyAnimCounter(GameCandy* piece)
{
    // The flag on the piece makes counting idempotent: two adds followed by one remove change the
    // count by +1 and -1, not by +2 and -1.
    if (!piece || piece->getCandyAnimCounterAdded()) return;
    piece->setCandyAnimCounterAdded(true);
    ++_movingCount;
    logDebug("糖果移动计数器 +++++ : %d", _movingCount);
}

void CtlGameCandyDrop::removeCandyAnimCounter(GameCandy* piece)
{
    if (!piece) return;
    logDebug("candy %d - 糖果移动计数器要减了 : %d", piece->getCandyId(), _movingCount);
    if (!piece->getCandyAnimCounterAdded()) return;
    piece->setCandyAnimCounterAdded(false);
    --_movingCount;
    logDebug("糖果移动计数器 ----- : %d", _movingCount);
    logDebug("糖果移动计数器为:%d", _movingCount);
    // With two pieces moving, the first landing takes the count from 2 to 1 and returns here; the
    // second takes it to 0 and goes on to the end.
    if (_movingCount > 0) return;
    if (_movingCount < 0) {
        logError("[ERROR] CtlGameCandyDrop: the moving count fell below 0; it is 0 again");
        _movingCount = 0;
    }
    if (_dropDoing) {
        // The pass being planned re-planned its last moving piece: that pass ends the movement.
        log("CtlGameCandyDrop: the last moving piece was re-planned; the planning pass ends the drop");
        return;
    }
    if (CtlCandyMerge::getInstance()->isInPass()) {
        log("CtlGameCandyDrop: the last moving piece stopped in a crush pass; its end waits for the pass");
        _endHeld = true;
        return;
    }
    logDebug("一个阶段的移动结束了...");
    allCandyMoveFinish();
}

void CtlGameCandyDrop::afterCrushPass(bool hit)
{
    // Does nothing unless an end is held, and while a crush pass is still running the held end
    // stays for a later call.
    if (!_endHeld || CtlCandyMerge::getInstance()->isInPass()) return;
    _endHeld = false;
    // A pass being planned, or pieces still moving, will bring an end of their own; reporting here
    // as well would end the cascade twice.
    if (_dropDoing || _movingCount > 0) return;
    if (hit) {
        log("CtlGameCandyDrop: the drop after this crush pass ends the cascade");
        return;
    }
    allCandyMoveFinish();
}

void CtlGameCandyDrop::allCandyMoveFinish()
{
    CtlTileMap* board = game::_ctlTileMap;
    if (_dropAgain && board) {
        // Cleared before the new pass starts, otherwise that pass would request another one at its
        // end, without limit.
        _dropAgain = false;
        for (int i = 0; i < kLevelCells; ++i) {
            const Vec2 cell = CtlTileMap::cellAt(i);
            GameCandy* piece = board->getCandy(cell);
            if (!piece || piece->getDropStatus()) continue;
            const Vec2 home = board->getGridPosition(cell);
            if (piece->getPosition() != home) piece->setPosition(home);
        }
        startDropAsync(false);
        return;
    }
    _dropAgain = false;
    logDebug("传的hasDrop是%d", 1);
    // The pointer carries the number 1 and is no address, so a listener must not dereference it.
    // The end of a pass in which nothing moved sends null instead.
    dispatchEnd(reinterpret_cast<void*>(static_cast<intptr_t>(1)));
}

void CtlGameCandyDrop::dispatchEnd(void* data)
{
    // A listener may cause another dispatch from inside this one. Restoring the saved value keeps
    // the flag true until the outermost dispatch has returned.
    const bool outer = _dispatching;
    _dispatching = true;
    fenmo2d::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(kEventDropEnd, data);
    _dispatching = outer;
}
