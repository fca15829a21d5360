/*
 * Sweeps three neighbouring rows to the left and right of the cell. start() fills a Setup with the
 * picture, sound and timer key and hands it to startSweep(), whose timer then calls sweep() until
 * it returns false.
 */
#include "EfxCandyBigCrossHor.h"

#include "CtlGamePool.h"
#include "RIdezLayer.h"

using fenmo2d::Vec2;

void EfxCandyBigCrossHor::start(Vec2 cell, CANDY_COLOR colour)
{
    CtlGamePool* pool = CtlGamePool::getInstance();
    Setup setup;
    setup.picture = pool->getCCBIEfxCandyBigCrossHor();
    setup.timeline = "L_+";
    setup.giveBackKey = "EfxCandyBigCrossHor_addEfx";
    setup.giveBack = [](RIdezLayer* picture) {
        CtlGamePool::getInstance()->collectCCBIEfxCandyBigCrossHor(picture);
    };
    setup.stepKey = "SCHEDULE_KEY_EfX_CANDY_BIG_CROSS";
    setup.sound = kSound;
    startSweep(cell, colour, std::move(setup));
}

bool EfxCandyBigCrossHor::sweep(int step)
{
    const float s = static_cast<float>(step);
    const Bounds area = usedArea();
    const Vec2 down(0.f, 1.f);
    if (step == 1) {
        beatObj(_cell - down, EFX_TYPE_BIG_CROSS_HOR);
        beatObj(_cell + down, EFX_TYPE_BIG_CROSS_HOR);
    }
    // With x = 2 in columns 0 to 8, step 3 is outside on the left (-1) and hits column 5 only;
    // step 7 reaches 9 on the right and returns false, which ends the effect.
    const bool left = _cell.x - s >= area.minX;
    const bool right = _cell.x + s <= area.maxX;
    if (left) beatThree(Vec2(_cell.x - s, _cell.y - 1.f), down, EFX_TYPE_BIG_CROSS_HOR);
    if (right) beatThree(Vec2(_cell.x + s, _cell.y - 1.f), down, EFX_TYPE_BIG_CROSS_HOR);
    return left || right;
}
