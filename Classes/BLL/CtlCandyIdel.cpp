#include "CtlCandyIdel.h"

#include <algorithm>
#include <new>

#include "CandyKinds.h"
#include "CtlTileMap.h"
#include "GameCandy.h"
#include "game.h"

using fenmo2d::Vec2;

CtlCandyIdel* CtlCandyIdel::getInstance()
{
    static CtlCandyIdel* instance = new (std::nothrow) CtlCandyIdel();
    return instance;
}

void CtlCandyIdel::init()
{
    _searchValid = false;
    _groups.clear();
    _queue.clear();
    _expanded.clear();
    _currentGroup.clear();
    _seed = nullptr;
    _groupCounter = 1;
}

int CtlCandyIdel::swapType(int size)
{
    if (size >= 10) return CANDY_TYPE_RAINBOW;
    if (size >= 7) return CANDY_TYPE_BOMB;
    if (size == 6) return CANDY_TYPE_VER;
    if (size == 5) return CANDY_TYPE_HOR;
    return CANDY_TYPE_NORMAL;
}

bool CtlCandyIdel::candyInArray(GameCandy* piece) const
{
    if (!piece) return false;
    const Vec2 cell = piece->getLogicPos();
    for (const auto& group : _groups)
        if (std::find(group.begin(), group.end(), cell) != group.end()) return true;
    return std::find(_currentGroup.begin(), _currentGroup.end(), cell) != _currentGroup.end();
}

bool CtlCandyIdel::checkHaveEffectiveCandyExchangeOrder(bool skipFalling, bool restyle)
{
    calcCandyMerge(skipFalling);
    std::stable_sort(_groups.begin(), _groups.end(),
                     [](const auto& a, const auto& b) { return a.size() > b.size(); });
    if (restyle) changeCandyByTip();
    return true;
}

bool CtlCandyIdel::checkHaveEffectiveCandyExchange()
{
    checkHaveEffectiveCandyExchangeOrder(false, true);
    if (_groups.empty()) return false;
    if (_groups.front().size() >= 2) return true;
    CtlTileMap* board = game::_ctlTileMap;
    if (!board) return false;
    for (auto& group : _groups) {
        GameCandy* piece = board->getCandy(group.front());
        if (piece && piece->isSpeCandy()) {
            std::swap(group.front(), _groups.front().front());
            return true;
        }
    }
    return false;
}

void CtlCandyIdel::calcCandyMerge(bool skipFalling)
{
    if (game::_inputForbiddenDisable)
        _searchValid = false;
    else if (_searchValid)
        return;
    _queue.clear();
    _expanded.clear();
    _currentGroup.clear();
    _groups.clear();
    _groupCounter = 1;
    _seed = nullptr;
    CtlTileMap* board = game::_ctlTileMap;
    if (board) {
        for (int y = board->getMapMinY(); y <= board->getMapMaxY(); ++y) {
            for (int x = board->getMapMinX(); x <= board->getMapMaxX(); ++x) {
                GameCandy* piece = board->getCandy(Vec2(static_cast<float>(x), static_cast<float>(y)));
                if (!piece || !piece->canCrush() || candyInArray(piece)) continue;
                checkEffectivePos(piece->getLogicPos(), skipFalling);
                if (!_currentGroup.empty()) _groups.push_back(_currentGroup);
                _currentGroup.clear();
            }
        }
    }
    _searchValid = true;
}

void CtlCandyIdel::checkEffectivePos(const Vec2& cell, bool skipFalling)
{
    _expanded.clear();
    _queue.clear();
    _currentGroup.clear();
    CtlTileMap* board = game::_ctlTileMap;
    _seed = board ? board->getCandy(cell) : nullptr;
    if (!_seed || !_seed->canCrush()) return;
    _queue.push_back(_seed);
    while (!_queue.empty()) {
        GameCandy* piece = _queue.front();
        _queue.erase(_queue.begin());
        traversalKilledCandy(piece, skipFalling);
        _expanded.push_back(piece);
    }
    _currentGroup.push_back(_seed->getLogicPos());
}

void CtlCandyIdel::traversalKilledCandy(GameCandy* piece, bool skipFalling)
{
    const Vec2 at = piece->getLogicPos();
    const int colour = piece->getColor();
    for (const Vec2& step : {Vec2(-1.f, 0.f), Vec2(0.f, -1.f), Vec2(1.f, 0.f), Vec2(0.f, 1.f)})
        pushKilledCandy(at + step, colour, skipFalling);
}

void CtlCandyIdel::pushKilledCandy(const Vec2& cell, int colour, bool skipFalling)
{
    if (cell.x < 0.f || cell.x > 8.f || cell.y < 0.f || cell.y > 9.f) return;
    CtlTileMap* board = game::_ctlTileMap;
    GameCandy* piece = board ? board->getCandy(cell) : nullptr;
    if (!piece || piece == _seed) return;
    const bool plain =
        piece->getColor() == colour && piece->canCrush() && !piece->isSpeCandy() && !_seed->isSpeCandy();
    const bool specials = piece->isSpeCandy() && _seed->isSpeCandy() && !piece->isLock() && !_seed->isLock();
    if (!plain && !specials) return;
    if (game::_inputForbiddenDisable && skipFalling && piece->getDropStep1Status()) return;
    if (piece->getType() == CANDY_TYPE_GIFT && _seed->getType() == CANDY_TYPE_GIFT &&
        piece->getData() != _seed->getData())
        return;
    if (candyInArray(piece)) return;
    _currentGroup.push_back(cell);
    _groupCounter += 1;
    if (piece->getType() != CANDY_TYPE_ICE) _queue.push_back(piece);
}

void CtlCandyIdel::changeCandyByTip()
{
    CtlTileMap* board = game::_ctlTileMap;
    if (!board) return;
    for (const auto& group : _groups) {
        const int look = swapType(static_cast<int>(group.size()));
        for (const Vec2& cell : group) {
            GameCandy* piece = board->getCandy(cell);
            if (piece && !piece->getDropStep1Status()) piece->changeData(look);
        }
    }
}
