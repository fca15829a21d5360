/*
 * Sweeps the cell's row and column at the same time. start() passes the picture, both delays and
 * the timer keys to startSweep() in a Setup; sweep() then hits up to four cells per step, one on
 * each arm.
 */
#include "EfxCandySmallCross.h"

#include "CtlGamePool.h"
#include "RIdezLayer.h"

using fenmo2d::Vec2;

void EfxCandySmallCross::start(Vec2 cell, CANDY_COLOR colour)
{
    CtlGamePool* pool = CtlGamePool::getInstance();
    Setup setup;
    setup.picture = pool->getCCBIEfxCandySmallCross();
    setup.timeline = "S_+";
    setup.giveBackKey = "EfxCandySmallCross_addEfx";
    setup.giveBack = [](RIdezLayer* picture) {
        CtlGamePool::getInstance()->collectCCBIEfxCandySmallCross(picture);
    };
    setup.showDelay = 0.2f;
    setup.showKey = "SCHEDULE_KEY_EfX_CANDY_CROSS_START_ANIM";
    setup.logicDelay = 0.46f;
    setup.logicKey = "SCHEDULE_KEY_EfX_CANDY_CROSS_START";
    setup.stepKey = "SCHEDULE_KEY_EfX_CANDY_CROSS";
    startSweep(cell, colour, std::move(setup));
}

bool EfxCandySmallCross::sweep(int step)
{
    const float s = static_cast<float>(step);
    const Bounds area = usedArea();
    const bool up = _cell.y - s >= area.minY;
    const bool down = _cell.y + s <= area.maxY;
    const bool left = _cell.x - s >= area.minX;
    const bool right = _cell.x + s <= area.maxX;
    if (up) beatObj(Vec2(_cell.x, _cell.y - s), EFX_TYPE_SMALL_CROSS);
    if (down) beatObj(Vec2(_cell.x, _cell.y + s), EFX_TYPE_SMALL_CROSS);
    if (left) beatObj(Vec2(_cell.x - s, _cell.y), EFX_TYPE_SMALL_CROSS);
    if (right) beatObj(Vec2(_cell.x + s, _cell.y), EFX_TYPE_SMALL_CROSS);
    // The arms end separately and the longest one decides when the effect does. For the cell (1,
    // 4) on a 9 x 9 area from 0 to 8, step 5 hits only (6, 4), and step 8 finds all four arms
    // outside and returns false.
    return up || down || left || right;
}
