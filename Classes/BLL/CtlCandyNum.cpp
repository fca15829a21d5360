/*
 * Keeps two numbers per family: the pieces standing on the board, and the goal pieces still to
 * place, held as the length of a vector. init() fetches the level's settings and calls the virtual
 * initNum, so the soap counter resets by its own rules. In the base class, placing a piece raises
 * the first number and lowers the second, collecting lowers the first alone, and isMaxCandyNum
 * looks at both.
 */
#include "CtlCandyNum.h"

#include <new>

#include "CtlLevelData.h"
#include "base/Log.h"

using fenmo2d::log;
using fenmo2d::logDebug;

namespace {

// WIN_CANDY kinds of the counted families.
constexpr int kWinPaper = 7;
constexpr int kWinDoughnut = 13;
constexpr int kWinDoughnutColour = 31;
constexpr int kWinPiggy = 34;
constexpr int kWinGift = 47;
constexpr int kWinEgg = 48;
constexpr int kWinUfo = 49;

} // namespace

// Stores only the lookup kinds; the counter stays disabled until init() finds settings. The name
// is kept as a pointer, so it must outlive the counter, as the literals passed below do.
CtlCandyNum::CtlCandyNum(const char* name, int settingsKind, int winKind)
    : _name(name), _settingsKind(settingsKind), _winKind(winKind)
{
    logDebug("<<<<<<<<<<<<<<<<<<<<<<");
}

CtlCandyNum::~CtlCandyNum()
{
    logDebug(">>>>>>>>>>>>>>>>>>>>>>");
}

void CtlCandyNum::init()
{
    logDebug("%s init", _name);
    const s_candy_mes* settings = CtlLevelData::getInstance()->getCandyMes(_settingsKind);
    // Three zeros count as no settings: initNum gets null and disables the counter, which then
    // holds no spawn back.
    if (!settings || (settings->minNum == 0 && settings->maxNum == 0 && settings->interval == 0))
        initNum(_winKind, nullptr);
    else
        initNum(_winKind, settings);
}

void CtlCandyNum::initNum(int winKind, const s_candy_mes* settings)
{
    if (!settings) {
        // Nothing of the last level's count stays with a level without these pieces.
        _available.clear();
        _current = 0;
        _enabled = false;
        return;
    }
    _available.clear();
    logDebug("############### clear");
    _maximum = settings->maxNum;
    _minimum = settings->minNum;
    _interval = settings->interval;
    _current = 0;
    _kind = winKind;
    _enabled = _minimum != 0 || _maximum != 0 || _interval != 0;
    // Goals of the same kind add up: counts 3 and 2 give five entries. A negative count is taken
    // as 0, because the insert count is unsigned and would turn it into a huge number.
    for (const s_win_condition& goal : CtlLevelData::getInstance()->getWinCondition())
        if (goal.kind == _kind) _available.insert(_available.end(), goal.count > 0 ? goal.count : 0, _kind);
    logDebug("**********CtlCandyNum init, win type: %d, total num: %d\n", _kind,
             static_cast<int>(_available.size()));
}

void CtlCandyNum::createOneCandy()
{
    if (!_enabled) return;
    // The entries are all alike, so it does not matter which one goes. With the budget already
    // empty, the piece still counts as standing on the board.
    if (!_available.empty()) _available.erase(_available.begin());
    logDebug("create one candy, now _availableCandy num : %d", static_cast<int>(_available.size()));
    _current += 1;
}

void CtlCandyNum::collectCandy()
{
    if (!_enabled) return;
    // The guard keeps the count from going below 0. The goal budget is not refilled, so collecting
    // frees room under the maximum only.
    if (_current > 0) _current -= 1;
    logDebug("collect one candy, cur num: %d, now _availableCandy num : %d", _current,
             static_cast<int>(_available.size()));
}

// With maximum 3 and goals for 5, the third placement gives true; collecting one gives false again
// (2 standing, 2 to place). After the fifth placement the empty budget keeps it true, however many
// are collected.
bool CtlCandyNum::isMaxCandyNum()
{
    if (!_enabled) return false;
    if (_current >= _maximum) return true;
    return _available.empty();
}

CtlCandyNumCandyjar::CtlCandyNumCandyjar() : CtlCandyNum("CtlCandyNumCandyjar", 6, kWinDoughnutColour) {}

CtlCandyNumCandyjar* CtlCandyNumCandyjar::getInstance()
{
    static CtlCandyNumCandyjar* instance = new (std::nothrow) CtlCandyNumCandyjar();
    return instance;
}

CtlCandyNumDoughnut::CtlCandyNumDoughnut() : CtlCandyNum("CtlCandyNumDoughnut", 4, kWinDoughnut) {}

CtlCandyNumDoughnut* CtlCandyNumDoughnut::getInstance()
{
    static CtlCandyNumDoughnut* instance = new (std::nothrow) CtlCandyNumDoughnut();
    return instance;
}

CtlCandyNumEgg::CtlCandyNumEgg() : CtlCandyNum("CtlCandyNumEgg", 5, kWinEgg) {}

CtlCandyNumEgg* CtlCandyNumEgg::getInstance()
{
    static CtlCandyNumEgg* instance = new (std::nothrow) CtlCandyNumEgg();
    return instance;
}

CtlCandyNumGift::CtlCandyNumGift() : CtlCandyNum("CtlCandyNumGift", 2, kWinGift) {}

CtlCandyNumGift* CtlCandyNumGift::getInstance()
{
    static CtlCandyNumGift* instance = new (std::nothrow) CtlCandyNumGift();
    return instance;
}

// With 2 standing and 1 still to place, n = 5 adds 2 entries; n = 3 or less adds none, so the
// budget never shrinks here.
void CtlCandyNumGift::addMoreCandy(int n)
{
    const int placed = _current + static_cast<int>(_available.size());
    if (placed < n) _available.insert(_available.end(), n - placed, kWinGift);
}

CtlCandyNumPiggy::CtlCandyNumPiggy() : CtlCandyNum("CtlCandyNumPiggy", 3, kWinPiggy) {}

CtlCandyNumPiggy* CtlCandyNumPiggy::getInstance()
{
    static CtlCandyNumPiggy* instance = new (std::nothrow) CtlCandyNumPiggy();
    return instance;
}

CtlCandyNumSoap::CtlCandyNumSoap() : CtlCandyNum("CtlCandyNumSoap", 8, kWinPaper) {}

CtlCandyNumSoap* CtlCandyNumSoap::getInstance()
{
    static CtlCandyNumSoap* instance = new (std::nothrow) CtlCandyNumSoap();
    return instance;
}

void CtlCandyNumSoap::initNum(int winKind, const s_candy_mes* settings)
{
    if (!settings) {
        // Nothing of the last level's count stays with a level without these pieces.
        _available.clear();
        _current = 0;
        _enabled = false;
        return;
    }
    logDebug("CtlCandySoap init\n");
    _available.clear();
    _maximum = settings->maxNum;
    _minimum = settings->minNum;
    _interval = settings->interval;
    _current = 0;
    _kind = winKind;
    // Needs no test for zeros, as init() already passes null for them.
    _enabled = true;
}

void CtlCandyNumSoap::createOneCandy()
{
    if (_enabled) _current += 1;
}

void CtlCandyNumSoap::collectCandy()
{
    if (_enabled && _current > 0) _current -= 1;
}

bool CtlCandyNumSoap::isMaxCandyNum()
{
    return _enabled && _current >= _maximum;
}

CtlCandyNumUfo::CtlCandyNumUfo() : CtlCandyNum("CtlCandyNumUfo", 7, kWinUfo) {}

CtlCandyNumUfo* CtlCandyNumUfo::getInstance()
{
    static CtlCandyNumUfo* instance = new (std::nothrow) CtlCandyNumUfo();
    return instance;
}
