/*
 * Sweeps a single column up and down from the cell. start() hands a Setup with picture, delay and
 * timer keys to startSweep(), whose timer calls sweep() once per distance until it returns false.
 */
#include "EfxCandyV.h"

#include "CtlGamePool.h"
#include "RIdezLayer.h"

using fenmo2d::Vec2;

void EfxCandyV::start(Vec2 cell, CANDY_COLOR colour)
{
    CtlGamePool* pool = CtlGamePool::getInstance();
    Setup setup;
    setup.picture = pool->getCCBIEfxCandyV();
    setup.timeline = "S_V";
    setup.giveBackKey = "EfxCandyV_addEfx";
    setup.giveBack = [](RIdezLayer* picture) { CtlGamePool::getInstance()->collectCCBIEfxCandyV(picture); };
    setup.logicDelay = 0.26f;
    setup.logicKey = "SCHEDULE_ONCE_CANDY_V";
    setup.stepKey = "SCHEDULE_KEY_EfX_CANDY_V";
    startSweep(cell, colour, std::move(setup));
}

bool EfxCandyV::sweep(int step)
{
    const float s = static_cast<float>(step);
    const Bounds area = usedArea();
    // With y = 1 in rows 0 to 8, step 2 is already outside above (-1) and hits row 3 only; step 8
    // reaches 9 below and returns false.
    const bool up = _cell.y - s >= area.minY;
    const bool down = _cell.y + s <= area.maxY;
    if (up) beatObj(Vec2(_cell.x, _cell.y - s), EFX_TYPE_VER);
    if (down) beatObj(Vec2(_cell.x, _cell.y + s), EFX_TYPE_VER);
    return up || down;
}
