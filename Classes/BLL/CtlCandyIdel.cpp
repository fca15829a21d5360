/*
 * Finds the groups of pieces a tap could crush, gives their pieces a look that follows the group's
 * size, and plays a delayed hint on the front group. calcCandyMerge scans the board and starts one
 * flood fill per crushable piece not yet in a group; sortGroups then puts the largest first, which
 * both the tap check and the hint rely on. The result is kept in the first _groupCount entries of
 * _groups and reused until the search flag is cleared. The hint runs from scheduleTip through a
 * board timer to startTip, and stopTip undoes both. Apart from this, the last methods check lines
 * of matching pieces beside a cell.
 */
#include "CtlCandyIdel.h"

#include <algorithm>
#include <new>
#include <utility>

#include "CandyKinds.h"
#include "CtlAudioMgr.h"
#include "CtlTileMap.h"
#include "CtlWinCondition.h"
#include "GameCandy.h"
#include "GameCandyClock.h"
#include "GameCandyDiamond.h"
#include "GameCandyNormal.h"
#include "LevelLinks.h"
#include "OrvUtil.h"
#include "base/Log.h"
#include "game.h"

using fenmo2d::Vec2;

namespace {

// Slot of a cell on the board, or -1.
int cellIndex(const Vec2& cell)
{
    // The test is written as a negated whole, so a NaN coordinate, for which each comparison is
    // false, gives -1 as well.
    if (!(cell.x >= 0.f && cell.x < kLevelColumns && cell.y >= 0.f && cell.y < kLevelRows)) return -1;
    return static_cast<int>(cell.y) * kLevelColumns + static_cast<int>(cell.x);
}

// The kinds with a hint animation: normal candies, colour-changers and clocks.
bool hasTipAnim(GameCandy* piece)
{
    const CANDY_TYPE type = piece->getType();
    return type == CANDY_TYPE_NORMAL || type == CANDY_TYPE_DIAMOND || type == CANDY_TYPE_CLOCK;
}

// Starts or ends the hint animation of a piece of a hinted kind.
template <class Kind> bool tipAnimAs(GameCandy* piece, bool start)
{
    auto* candy = dynamic_cast<Kind*>(piece);
    if (!candy) return false;
    if (start)
        candy->tipAnim(0);
    else
        candy->tipAnimStop();
    return true;
}

void tipAnimOf(GameCandy* piece, bool start)
{
    tipAnimAs<GameCandyNormal>(piece, start) || tipAnimAs<GameCandyClock>(piece, start) ||
        tipAnimAs<GameCandyDiamond>(piece, start);
}

// A piece alone is a tap when a crush sets it off: an unlocked special.
bool isLoneTap(GameCandy* piece)
{
    return piece && piece->isSpeCandy() && !piece->isLock();
}

bool isSpecialLook(CANDY_TYPE type)
{
    return type == CANDY_TYPE_HOR || type == CANDY_TYPE_VER || type == CANDY_TYPE_BOMB ||
           type == CANDY_TYPE_RAINBOW;
}

} // namespace

CtlCandyIdel* CtlCandyIdel::getInstance()
{
    static CtlCandyIdel* instance = new (std::nothrow) CtlCandyIdel();
    return instance;
}

void CtlCandyIdel::init()
{
    _searchValid = false;
    _tipCells.clear();
    _groupCount = 0;
    _queue.clear();
    _queueHead = 0;
    _seed = nullptr;
    _groupCounter = 1;
    _tipArmed = false;
    _inGroup.fill(false);
}

void CtlCandyIdel::exit()
{
    stopTip();
}

int CtlCandyIdel::swapType(int size)
{
    if (size >= 10) return CANDY_TYPE_RAINBOW;
    if (size >= 7) return CANDY_TYPE_BOMB;
    if (size == 6) return CANDY_TYPE_VER;
    if (size == 5) return CANDY_TYPE_HOR;
    return CANDY_TYPE_NORMAL;
}

// The answer goes by cell, not by pointer: a piece counts when its logic position is marked. Null
// or a position off the board gives false.
bool CtlCandyIdel::candyInArray(GameCandy* piece) const
{
    if (!piece) return false;
    const int slot = cellIndex(piece->getLogicPos());
    return slot >= 0 && _inGroup[slot];
}

bool CtlCandyIdel::checkHaveEffectiveCandyExchangeOrder(bool skipFalling, bool restyle)
{
    calcCandyMerge(skipFalling);
    sortGroups();
    if (restyle) changeCandyByTip();
    return true;
}

bool CtlCandyIdel::checkHaveEffectiveCandyExchange()
{
    checkHaveEffectiveCandyExchangeOrder(false, true);
    if (_groupCount == 0) return false;
    if (_groups.front().size() >= 2) return true;
    CtlTileMap* board = game::_ctlTileMap;
    if (!board) return false;
    for (size_t i = 0; i < _groupCount; ++i) {
        if (isLoneTap(board->getCandy(_groups[i].front()))) {
            // The largest group has one cell here, so all have one, and swapping the first cells
            // swaps the whole groups. The hint then finds the special in front.
            std::swap(_groups[i].front(), _groups.front().front());
            return true;
        }
    }
    return false;
}

void CtlCandyIdel::calcCandyMerge(bool skipFalling)
{
    // While this game flag is set the board is searched anew on each call. Otherwise a valid
    // result is kept, and skipFalling has no effect on it.
    if (game::_inputForbiddenDisable)
        _searchValid = false;
    else if (_searchValid)
        return;
    _queue.clear();
    _queueHead = 0;
    _groupCount = 0;
    _inGroup.fill(false);
    _groupCounter = 1;
    _seed = nullptr;
    if (CtlTileMap* board = game::_ctlTileMap) {
        for (int y = board->getMapMinY(); y <= board->getMapMaxY(); ++y) {
            for (int x = board->getMapMinX(); x <= board->getMapMaxX(); ++x) {
                // A piece stands in the cell of its logic position: the cell answers candyInArray.
                const int slot = y * kLevelColumns + x;
                // A marked cell already belongs to an earlier group, so no cell ends up in two
                // groups.
                if (_inGroup[slot]) continue;
                const Vec2 cell(static_cast<float>(x), static_cast<float>(y));
                GameCandy* piece = board->getCandy(cell);
                if (!piece || !piece->canCrush()) continue;
                checkEffectivePos(piece, cell, slot, skipFalling);
                ++_groupCount; // a group holds its seed at least
            }
        }
    }
    _searchValid = true;
}

void CtlCandyIdel::appendToCurrentGroup(const Vec2& cell, int slot)
{
    _current->push_back(cell);
    _inGroup[slot] = true;
}

void CtlCandyIdel::checkEffectivePos(GameCandy* seed, const Vec2& cell, int slot, bool skipFalling)
{
    _queue.clear();
    _queueHead = 0;
    // The list grows before _current is taken, since a resize can move the groups and leave the
    // pointer dangling. Lists of earlier searches are reused with their capacity.
    if (_groups.size() <= _groupCount) _groups.resize(_groupCount + 1);
    _current = &_groups[_groupCount];
    _current->clear();
    // The seed is not its own neighbour: its cell counts as taken from the start.
    _inGroup[slot] = true;
    _seed = seed;
    _seedSpecial = seed->isSpeCandy();
    _seedLock = _seedSpecial && seed->isLock();
    _skipFalling = skipFalling && game::_inputForbiddenDisable;
    // A plain group holds one colour, so every expanded piece has the seed's.
    const int colour = seed->getColor();
    _queue.push_back(slot);
    // The queue is read by a moving head instead of being erased from, so the fill runs breadth
    // first without shifting the entries that remain.
    while (_queueHead < _queue.size())
        traversalKilledCandy(_queue[_queueHead++], colour);
    appendToCurrentGroup(cell, slot);
}

void CtlCandyIdel::traversalKilledCandy(int slot, int colour)
{
    // The slot is split back into column and row, and the border tests keep a neighbour from
    // wrapping into the next row or leaving the board.
    const int x = slot % kLevelColumns, y = slot / kLevelColumns;
    if (x > 0) pushKilledCandy(x - 1, y, colour);
    if (y > 0) pushKilledCandy(x, y - 1, colour);
    if (x < kLevelColumns - 1) pushKilledCandy(x + 1, y, colour);
    if (y < kLevelRows - 1) pushKilledCandy(x, y + 1, colour);
}

// The conditions are independent tests; the cheap ones come first.
void CtlCandyIdel::pushKilledCandy(int x, int y, int colour)
{
    const int slot = y * kLevelColumns + x;
    if (_inGroup[slot]) return;
    const Vec2 cell(static_cast<float>(x), static_cast<float>(y));
    GameCandy* piece = game::_ctlTileMap->getCandy(cell);
    if (!piece) return;
    // Which rule applies depends on the seed alone. A locked special takes nobody, so it stays a
    // group of one; a plain seed takes crushable pieces of its colour that are not special.
    if (_seedSpecial) {
        // Specials join specials whatever their colour, and never a plain group.
        if (_seedLock || !piece->isSpeCandy() || piece->isLock()) return;
    } else if (piece->getColor() != colour || piece->isSpeCandy() || !piece->canCrush()) {
        return;
    }
    if (_skipFalling && piece->getDropStep1Status()) return;
    const CANDY_TYPE type = piece->getType();
    // Two gifts of one colour still stay apart when their data differ.
    if (type == CANDY_TYPE_GIFT && _seed->getType() == CANDY_TYPE_GIFT &&
        piece->getData() != _seed->getData())
        return;
    // The cell is marked as it is queued, not as it is expanded, so a second neighbour reaching it
    // finds it taken.
    appendToCurrentGroup(cell, slot);
    _groupCounter += 1;
    // Ice belongs to the group but does not spread it.
    if (type == CANDY_TYPE_ICE) return;
    _queue.push_back(slot);
}

void CtlCandyIdel::sortGroups()
{
    // A counting sort by size: stable, and without allocating once the buffers have grown.
    size_t largest = 0;
    for (size_t i = 0; i < _groupCount; ++i)
        largest = std::max(largest, _groups[i].size());
    // first[n]: where the groups of n cells start, the largest first.
    std::array<size_t, kLevelCells + 2> first;
    std::fill_n(first.begin(), largest + 2, size_t(0));
    for (size_t i = 0; i < _groupCount; ++i)
        ++first[_groups[i].size()];
    size_t at = 0;
    // Example: sizes 2, 5, 2 are counted as two 2s and one 5. From the top, first[5] becomes 0 and
    // first[2] becomes 1, so the groups land in places 1, 0 and 2.
    for (size_t n = largest + 1; n-- > 0;) {
        const size_t count = first[n];
        first[n] = at;
        at += count;
    }
    if (_sorted.size() < _groups.size()) _sorted.resize(_groups.size());
    // Each group swaps into the next free place of its size, so equal sizes keep their order and
    // no cell is copied.
    for (size_t i = 0; i < _groupCount; ++i)
        _sorted[first[_groups[i].size()]++].swap(_groups[i]);
    // The spare lists after the groups go along, with their storage.
    for (size_t i = _groupCount; i < _groups.size(); ++i)
        _sorted[i].swap(_groups[i]);
    _groups.swap(_sorted);
}

void CtlCandyIdel::changeCandyByTip()
{
    CtlTileMap* board = game::_ctlTileMap;
    if (!board) return;
    const bool won = CtlWinCondition::getInstance()->getGameWin();
    for (const auto& group : getGroups()) {
        const int look = swapType(static_cast<int>(group.size()));
        const bool connect = group.size() >= 2 && !game::_candyNoConnectStatus;
        for (const Vec2& cell : group) {
            GameCandy* piece = board->getCandy(cell);
            if (!piece) continue;
            // A piece still in its first drop step keeps its look.
            if (!piece->getDropStep1Status()) piece->changeData(look);
            if (won || !isSpecialLook(piece->getType())) continue;
            if (connect)
                LevelLinks::playConnectAnim(piece);
            else
                LevelLinks::playInitAnim(piece);
        }
    }
}

// stopTip comes first because it clears the armed flag; a hint already waiting is replaced and the
// delay starts over.
void CtlCandyIdel::scheduleTip()
{
    stopTip();
    _tipArmed = true;
    if (CtlTileMap* board = game::_ctlTileMap)
        board->scheduleOnce([this](float) { startTip(); }, kTipDelay, kTipKey);
}

void CtlCandyIdel::startTip()
{
    stopAnimation();
    if (!_tipArmed) return;
    _tipArmed = false;
    CtlTileMap* board = game::_ctlTileMap;
    if (!board || _groupCount == 0) return;
    // Only a group one tap crushes is shown: two or more pieces, or a lone special.
    const auto& group = _groups.front();
    if (group.size() < 2 && !isLoneTap(board->getCandy(group.front()))) return;
    // A copy, since the next search refills _groups while the hint may still play.
    _tipCells = group;
    CtlAudioMgr::getInstance()->playEffect(kTipSound);
    for (const Vec2& cell : _tipCells)
        if (GameCandy* piece = board->getCandy(cell); piece && hasTipAnim(piece)) tipAnimOf(piece, true);
}

void CtlCandyIdel::stopAnimation()
{
    // The sweep covers the whole map rather than _tipCells, so a hinted piece that has moved to
    // another cell is stopped too.
    if (CtlTileMap* board = game::_ctlTileMap) {
        for (int y = board->getMapMinY(); y <= board->getMapMaxY(); ++y)
            for (int x = board->getMapMinX(); x <= board->getMapMaxX(); ++x) {
                GameCandy* piece = board->getCandy(Vec2(static_cast<float>(x), static_cast<float>(y)));
                if (piece && hasTipAnim(piece)) tipAnimOf(piece, false);
            }
    }
    _tipCells.clear();
}

void CtlCandyIdel::stopTipScheduleAndFlag()
{
    _tipArmed = false;
    if (CtlTileMap* board = game::_ctlTileMap) {
        board->unschedule(kIdleAnimKey);
        board->unschedule(kTipStepKey);
        board->unschedule(kTipKey);
    }
}

void CtlCandyIdel::stopTip()
{
    stopTipScheduleAndFlag();
    stopAnimation();
}

// The two cells are the next two in one direction, or one on each side for the paired directions.
// The result is valid only when both hold pieces of one colour and one merge type other than 0, so
// a third such piece at the cell would complete the line.
s_forbidden CtlCandyIdel::getForbiddenInfoByDir(const Vec2& cell, MERGE_CHECK_DIR dir) const
{
    Vec2 first, second;
    switch (dir) {
    case MERGE_CHECK_DIR_UP:
        first = OrvUtil::up(cell);
        second = OrvUtil::up(first);
        break;
    case MERGE_CHECK_DIR_DOWN:
        first = OrvUtil::down(cell);
        second = OrvUtil::down(first);
        break;
    case MERGE_CHECK_DIR_LEFT:
        first = OrvUtil::left(cell);
        second = OrvUtil::left(first);
        break;
    case MERGE_CHECK_DIR_RIGHT:
        first = OrvUtil::right(cell);
        second = OrvUtil::right(first);
        break;
    case MERGE_CHECK_DIR_LEFT_RIGHT:
        first = OrvUtil::left(cell);
        second = OrvUtil::right(cell);
        break;
    case MERGE_CHECK_DIR_UP_DOWN:
        first = OrvUtil::up(cell);
        second = OrvUtil::down(cell);
        break;
    default:
        return {};
    }
    CtlTileMap* board = game::_ctlTileMap;
    GameCandy* a = board ? board->getCandy(first) : nullptr;
    GameCandy* b = board ? board->getCandy(second) : nullptr;
    if (!a || !b) return {};
    const int mergeType = a->getMergeType();
    if (mergeType == 0 || b->getMergeType() != mergeType || a->getColor() != b->getColor()) return {};
    return {true, a->getColor(), mergeType};
}

std::vector<s_forbidden> CtlCandyIdel::getForbiddenInfos(const Vec2& cell) const
{
    std::vector<s_forbidden> valid;
    for (MERGE_CHECK_DIR dir : {MERGE_CHECK_DIR_UP, MERGE_CHECK_DIR_DOWN, MERGE_CHECK_DIR_UP_DOWN,
                                MERGE_CHECK_DIR_LEFT, MERGE_CHECK_DIR_RIGHT, MERGE_CHECK_DIR_LEFT_RIGHT}) {
        const s_forbidden info = getForbiddenInfoByDir(cell, dir);
        if (info.valid) valid.push_back(info);
    }
    return valid;
}

// Picks the index of the first piece that would not complete a line at the cell; null entries are
// passed over. With no line the answer is 0 without a look at the list. If lines ask for colours A
// and B with one merge type, pieces of that type coloured A, B, C give 2. When each piece fits a
// line the answer is -1.
int CtlCandyIdel::calcPosMathCandy(const std::vector<GameCandy*>& pieces, const Vec2& cell) const
{
    const std::vector<s_forbidden> lines = getForbiddenInfos(cell);
    if (lines.empty()) return 0;
    for (size_t i = 0; i < pieces.size(); ++i) {
        GameCandy* piece = pieces[i];
        if (!piece) continue;
        bool completes = false;
        for (const s_forbidden& line : lines)
            completes =
                completes || (piece->getColor() == line.color && piece->getMergeType() == line.mergeType);
        if (!completes) return static_cast<int>(i);
    }
    fenmo2d::log("NO MATCH! posy = %f,posx = %f", double(cell.y), double(cell.x));
    return -1;
}
