/*
 * Hits the board in growing squares read from a table that is built once and shared by all effects
 * of this class. start() checks that there is something to hit, shows the picture and sets a
 * repeating timer; startKillCandy() uses _stepCount to choose the square for each call and stops
 * the timer after the last one. finish() then returns the picture and releases the kill-all state
 * and the hold on taps, which start() does itself when nothing runs.
 */
#include "EfxRainbowLightKillAll.h"

#include "CtlCandyMerge.h"
#include "CtlGameLoop.h"
#include "CtlGamePool.h"
#include "CtlTileMap.h"
#include "LevelLinks.h"
#include "RIdezLayer.h"
#include "base/Log.h"
#include "base/Scheduler.h"
#include "game.h"
#include <algorithm>
#include <array>
#include <cstdlib>

using fenmo2d::Vec2;

namespace {

constexpr int kRows = 19;    // dy from -9 to 9
constexpr int kColumns = 17; // dx from -8 to 8

// Pattern k (index k - 1), row i, column j: set where max(|j - 8|, |i - 9|) <= k - 1.
using Patterns = std::array<std::array<std::array<int, kColumns>, kRows>, EfxRainbowLightKillAll::kPatterns>;

// Built on the first call and kept for the life of the program.
const Patterns& patterns()
{
    static const Patterns table = [] {
        Patterns t{};
        for (int k = 1; k <= EfxRainbowLightKillAll::kPatterns; ++k)
            for (int i = 0; i < kRows; ++i)
                for (int j = 0; j < kColumns; ++j)
                    t[k - 1][i][j] = std::max(std::abs(j - 8), std::abs(i - 9)) <= k - 1 ? 1 : 0;
        return t;
    }();
    return table;
}

} // namespace

bool EfxRainbowLightKillAll::inPattern(int k, int dx, int dy)
{
    // The range check has to come first, because the offsets become array indexes: dy -9 is row 0
    // and dx 8 is column 16.
    if (k < 1 || k > kPatterns || dx < -8 || dx > 8 || dy < -9 || dy > 9) return false;
    return patterns()[k - 1][dy + 9][dx + 8] != 0;
}

void EfxRainbowLightKillAll::start(Vec2 centre, Vec2 first, Vec2 second)
{
    CtlTileMap* board = game::_ctlTileMap;
    fenmo2d::Node* layer = LevelLinks::effectLayer();
    _centre = centre;
    _cells.clear();
    if (board) {
        // The picture sits midway between the two combined pieces, while the squares grow around
        // `centre`, which is passed separately.
        _position = (board->getGridPosition(first) + board->getGridPosition(second)) / 2.f;
        for (int y = board->getMapMinY(); y <= board->getMapMaxY(); ++y)
            for (int x = board->getMapMinX(); x <= board->getMapMaxX(); ++x) {
                const Vec2 cell(static_cast<float>(x), static_cast<float>(y));
                if (cell == first || cell == second) continue;
                // A tile without a piece is enough to count. The list decides whether the effect
                // runs; the cells that are hit come from the patterns, not from here.
                if (board->getCandy(cell) || board->getTile(cell)) _cells.push_back(cell);
            }
    }
    _cellCount = static_cast<int>(_cells.size());
    if (_cells.empty() || !layer) {
        // Nothing runs: the pass that started it ends by itself, and lets go of taps there.
        fenmo2d::logWarning("EfxRainbowLightKillAll: nothing to hit; the whole-board effect does not run");
        CtlCandyMerge::getInstance()->setKillAll(false);
        CtlGameLoop::getInstance()->setHasWaitForDead(false);
        return;
    }
    _cell = centre;

    _picture = CtlGamePool::getInstance()->getCCBIEfxCandyRainbowAll();
    if (_picture) {
        // The picture is a child of this node, so it follows the effect's position and goes with
        // it if the level is left early.
        addChild(_picture, 1);
        // The effect holds the picture now; the finish gives the pool's reference back.
        _picture->release();
        _picture->setVisible(false);
        scheduleOnce(
            [this](float) {
                _picture->setVisible(true);
                _picture->iPlayAnim("attack");
            },
            kShowDelay, "SCHEDULE_KEY_EfX_CANDY_RAINBOWALL_START_ANIM");
    }
    addEfxCounter();
    layer->addChild(this);
    setPosition(_position);
    // The timer has no end of its own; startKillCandy() unschedules it.
    schedule([this](float) { startKillCandy(); }, kInterval, fenmo2d::Scheduler::REPEAT_FOREVER, kStartDelay,
             kTickKey);
}

// The first call has _stepCount 0 and hits nothing, calls two to eleven use patterns 1 to 10, and
// the eleventh also ends the timer.
void EfxRainbowLightKillAll::startKillCandy()
{
    const int k = _stepCount;
    if (k >= 1 && k <= kPatterns) {
        const Patterns& table = patterns();
        for (int i = 0; i < kRows; ++i)
            for (int j = 0; j < kColumns; ++j)
                if (table[k - 1][i][j])
                    beatObj(Vec2(static_cast<float>(static_cast<int>(_centre.x + j - 8)),
                                 static_cast<float>(static_cast<int>(_centre.y + i - 9))),
                            EFX_TYPE_KILL_ALL);
    }
    if (k > 9) {
        unschedule(kTickKey);
        // The finish gets a timer of its own, so that it does not run inside this callback, which
        // still writes _stepCount.
        scheduleOnce([this](float) { finish(); }, 0.f, kFinishKey);
    }
    _stepCount = k + 1;
}

void EfxRainbowLightKillAll::finish()
{
    if (_picture) {
        RIdezLayer* picture = _picture;
        _picture = nullptr;
        // Being a child is what holds the picture, so it is retained before it is taken out and
        // passed to the pool.
        picture->retain();
        picture->removeFromParent();
        CtlGamePool::getInstance()->collectCCBIEfxCandyRainbowAll(picture);
    }
    CtlCandyMerge::getInstance()->setKillAll(false);
    // Counting out may free this node: nothing of it is touched afterwards.
    reduceEfxCounter();
    finishAni();
    CtlGameLoop::getInstance()->setHasWaitForDead(false);
}
