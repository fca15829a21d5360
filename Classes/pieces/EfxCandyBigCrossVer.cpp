/*
 * Sweeps three neighbouring columns up and down from the cell. start() describes the effect in a
 * Setup and passes it to startSweep(), whose timer then calls sweep() until it returns false.
 */
#include "EfxCandyBigCrossVer.h"

#include "CtlGamePool.h"
#include "RIdezLayer.h"

using fenmo2d::Vec2;

void EfxCandyBigCrossVer::start(Vec2 cell, CANDY_COLOR colour)
{
    CtlGamePool* pool = CtlGamePool::getInstance();
    Setup setup;
    setup.picture = pool->getCCBIEfxCandyBigCrossVer();
    setup.timeline = "L_+";
    setup.giveBackKey = "EfxCandyBigCrossVer_addEfx";
    setup.giveBack = [](RIdezLayer* picture) {
        CtlGamePool::getInstance()->collectCCBIEfxCandyBigCrossVer(picture);
    };
    setup.stepKey = "SCHEDULE_KEY_EfX_CANDY_BIG_CROSS";
    setup.sound = kSound;
    startSweep(cell, colour, std::move(setup));
}

bool EfxCandyBigCrossVer::sweep(int step)
{
    const float s = static_cast<float>(step);
    const Bounds area = usedArea();
    const Vec2 right(1.f, 0.f);
    if (step == 1) {
        beatObj(_cell - right, EFX_TYPE_BIG_CROSS_VER);
        beatObj(_cell + right, EFX_TYPE_BIG_CROSS_VER);
    }
    // Smaller y is up. With y = 6 in rows 0 to 8, step 3 would reach row 9 below, so it hits row 3
    // only; step 7 gives -1 and 13 and returns false, which ends the effect.
    const bool up = _cell.y - s >= area.minY;
    const bool down = _cell.y + s <= area.maxY;
    if (up) beatThree(Vec2(_cell.x - 1.f, _cell.y - s), right, EFX_TYPE_BIG_CROSS_VER);
    if (down) beatThree(Vec2(_cell.x - 1.f, _cell.y + s), right, EFX_TYPE_BIG_CROSS_VER);
    return up || down;
}
