/*
 * Keeps a list of goal kinds still to be brought in and a count of collectables on the board.
 * checkNeedCreateFilbert() only proposes a kind; createFilbert() takes it off the list once the
 * piece exists, and collectFilbert() lowers the count when it leaves.
 */
#include "CtlCandyFilbert.h"

#include <algorithm>
#include <new>

#include "CtlLevelData.h"
#include "GameCandy.h"
#include "GameTables.h"
#include "OrvUtil.h"
#include "base/Log.h"

CtlCandyFilbert* CtlCandyFilbert::getInstance()
{
    static CtlCandyFilbert* instance = new (std::nothrow) CtlCandyFilbert();
    return instance;
}

int CtlCandyFilbert::goalKindOf(int kind)
{
    if (kind < kFirstKind || kind > kLastKind || kind >= win_candy_drop_len()) {
        fenmo2d::logError("[ERROR]: CtlCandyFilbert: collectable kind %d is not one of 1 to 8", kind);
        return -1;
    }
    return WIN_CANDY_DROP[kind];
}

void CtlCandyFilbert::init()
{
    fenmo2d::logDebug("CtlCandyFilbert init");
    CtlLevelData* level = CtlLevelData::getInstance();
    _pending.clear();
    const s_candy_mes* settings = level->getFilbertMes();
    _minNum = settings->minNum;
    _maxNum = settings->maxNum;
    _interval = settings->interval;
    _onBoard = 0;
    _turns = 0;
    const int* firstDrop = WIN_CANDY_DROP + kFirstKind;
    const int* endDrop = WIN_CANDY_DROP + std::min(kLastKind + 1, win_candy_drop_len());
    for (const s_win_condition& goal : level->getWinCondition()) {
        if (std::find(firstDrop, endDrop, goal.kind) == endDrop) continue;
        // A goal of 3 adds three equal entries; a negative count adds none.
        _pending.insert(_pending.end(), static_cast<size_t>(std::max(goal.count, 0)), goal.kind);
    }
}

void CtlCandyFilbert::createFilbert(GameCandy* piece)
{
    // Restarts the interval even when the piece is null or its kind is not pending.
    _turns = 0;
    if (!piece) return;
    const int goal = goalKindOf(piece->getData());
    auto entry = std::find(_pending.begin(), _pending.end(), goal);
    if (goal < 0 || entry == _pending.end()) return;
    _pending.erase(entry);
    _onBoard += 1;
}

void CtlCandyFilbert::collectFilbert()
{
    _onBoard = std::max(_onBoard - 1, 0);
}

void CtlCandyFilbert::addFilbertStep()
{
    _turns += 1;
}

bool CtlCandyFilbert::isMaxFilbertNum() const
{
    return _onBoard >= _maxNum || _pending.empty();
}

// With minimum 2, maximum 4 and interval 3: one on the board allows a spawn at once, two or three
// need a fourth tap, four allow none.
int CtlCandyFilbert::checkNeedCreateFilbert() const
{
    if (_pending.empty()) return -1;
    if (_onBoard >= _minNum) {
        if (_onBoard >= _maxNum) return -1;
        if (!(_interval > 0 && _turns > _interval)) return -1;
    }
    // Drawing among entries, not kinds, favours what is needed most: three entries of one goal and
    // one of another are drawn about 3 to 1.
    const int goal = _pending[static_cast<size_t>(OrvUtil::rand()) % _pending.size()];
    for (int kind = kFirstKind; kind <= kLastKind && kind < win_candy_drop_len(); ++kind)
        if (WIN_CANDY_DROP[kind] == goal) return kind;
    return -1;
}
