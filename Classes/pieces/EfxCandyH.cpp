/*
 * Sweeps a single row outward from the cell. start() describes picture, delay and timer keys in a
 * Setup for startSweep(), and the timer set up there calls sweep() with a growing distance until
 * it returns false.
 */
#include "EfxCandyH.h"

#include "CtlGamePool.h"
#include "RIdezLayer.h"

using fenmo2d::Vec2;

void EfxCandyH::start(Vec2 cell, CANDY_COLOR colour)
{
    CtlGamePool* pool = CtlGamePool::getInstance();
    Setup setup;
    setup.picture = pool->getCCBIEfxCandyH();
    setup.timeline = "S_H";
    setup.giveBackKey = "EfxCandyH_addEfx";
    setup.giveBack = [](RIdezLayer* picture) { CtlGamePool::getInstance()->collectCCBIEfxCandyH(picture); };
    setup.logicDelay = 0.26f;
    setup.logicKey = "SCHEDULE_ONCE_CANDY_H";
    setup.stepKey = "SCHEDULE_KEY_EfX_CANDY_H";
    startSweep(cell, colour, std::move(setup));
}

bool EfxCandyH::sweep(int step)
{
    const float s = static_cast<float>(step);
    const Bounds area = usedArea();
    const bool left = _cell.x - s >= area.minX;
    const bool right = _cell.x + s <= area.maxX;
    // Step 0 names the effect's own cell twice, and the kill map lets one hit through. With x = 6
    // in columns 0 to 8, step 3 hits column 3 only, and step 7 returns false.
    if (left) beatObj(Vec2(_cell.x - s, _cell.y), EFX_TYPE_HOR);
    if (right) beatObj(Vec2(_cell.x + s, _cell.y), EFX_TYPE_HOR);
    return left || right;
}
