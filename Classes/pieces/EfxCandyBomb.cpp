/*
 * Hits the 3 x 3 block around the cell in a single step. start() shows the picture, counts the
 * effect in and starts a timer; step() lets its first call pass, hits on the second and leaves the
 * count-out to a one-shot timer.
 */
#include "EfxCandyBomb.h"

#include "CtlGamePool.h"
#include "RIdezLayer.h"

using fenmo2d::Vec2;

namespace {

// Offsets (row + 2, column + 2) that the block hits: the inner 3 x 3.
constexpr int kMask[5][5] = {
    {0, 0, 0, 0, 0}, {0, 1, 1, 1, 0}, {0, 1, 1, 1, 0}, {0, 1, 1, 1, 0}, {0, 0, 0, 0, 0},
};

} // namespace

void EfxCandyBomb::start(Vec2 cell, CANDY_COLOR colour)
{
    CtlGamePool* pool = CtlGamePool::getInstance();
    RIdezLayer* picture = pool->getCCBIEfxCandyBomb();
    if (!placeOnBoard(cell, colour)) {
        if (picture) pool->collectCCBIEfxCandyBomb(picture);
        return;
    }
    showPooledPicture(picture, "S_Bomb", "EfxCandyBomb_addEfx",
                      [](RIdezLayer* p) { CtlGamePool::getInstance()->collectCCBIEfxCandyBomb(p); });
    addEfxCounter();
    schedule([this](float) { step(); }, 0.01f, kStepKey);
}

void EfxCandyBomb::step()
{
    const int c = _stepCount;
    // For the cell (4, 4) this hits x 3 to 5 and y 3 to 5. Cells off the board need no test here,
    // as beatObj() ignores them.
    if (c == 1)
        for (int dy = -2; dy <= 2; ++dy)
            for (int dx = -2; dx <= 2; ++dx)
                if (kMask[dy + 2][dx + 2]) beatObj(Vec2(_cell.x + dx, _cell.y + dy), EFX_TYPE_BOMB);
    if (c > 0) {
        // The repeating timer is stopped first because the one-shot count-out reuses its key.
        unschedule(kStepKey);
        scheduleOnce([this](float) { reduceEfxCounter(); }, 0.01f, kStepKey);
    }
    _stepCount = c + 1;
}
