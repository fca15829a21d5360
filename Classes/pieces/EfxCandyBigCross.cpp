/*
 * Sweeps three rows outward from the cell and then three columns, with one repeating timer driving
 * both halves. start() places the effect and counts it in, startLogic() starts the timer, and
 * step() works on the rows until both sides are outside the used area. It moves on to the columns
 * once _verticalReady is set as well, and the step that finds both column ends outside counts the
 * effect out.
 */
#include "EfxCandyBigCross.h"

#include "CtlAudioMgr.h"
#include "CtlGamePool.h"
#include "LevelLayerHooks.h"
#include "RIdezLayer.h"

using fenmo2d::Vec2;

void EfxCandyBigCross::start(Vec2 cell, CANDY_COLOR colour)
{
    CtlGamePool* pool = CtlGamePool::getInstance();
    RIdezLayer* picture = pool->getCCBIEfxCandyBigCross();
    if (!placeOnBoard(cell, colour)) {
        if (picture) pool->collectCCBIEfxCandyBigCross(picture);
        return;
    }
    showPooledPicture(
        picture, "L_+", "EfxCandyBigCross_addEfx",
        [](RIdezLayer* p) { CtlGamePool::getInstance()->collectCCBIEfxCandyBigCross(p); }, kShowDelay,
        "BIG_CROSS_START_ANIM");
    addEfxCounter();
    _verticalReady = false;
    scheduleOnce(
        [](float) {
            if (LevelLayerHooks* layer = LevelLayerHooks::current()) layer->tilemapShakeH();
        },
        kShakeHDelay, "SCHEDULEONCE_TILEMAP_SHAKE_H");
    scheduleOnce([this](float) { startLogic(); }, kLogicDelay, "BIG_CROSS_START");
}

void EfxCandyBigCross::startLogic()
{
    CtlAudioMgr::getInstance()->playEffect(kSound);
    scheduleOnce([this](float) { _verticalReady = true; }, kColumnsDelay, "SCHEDULE_ONCE_SCROSS_START_V");
    scheduleOnce(
        [](float) {
            if (LevelLayerHooks* layer = LevelLayerHooks::current()) layer->tilemapShakeV();
        },
        kShakeVDelay, "SCHEDULEONCE_TILEMAP_SHAKE_V");
    schedule([this](float) { step(); }, 0.01f, kStepKey);
}

void EfxCandyBigCross::step()
{
    const Bounds area = usedArea();
    const float h = static_cast<float>(_horizontalStep);
    const bool left = _cell.x - h >= area.minX;
    const bool right = _cell.x + h <= area.maxX;
    // At step 0 the left and right sides name the same three cells; the kill map check in
    // beatObj() drops the second hit.
    if (left)
        for (int i = -1; i <= 1; ++i)
            beatObj(Vec2(_cell.x - h, _cell.y + i), EFX_TYPE_BIG_CROSS);
    if (right)
        for (int i = -1; i <= 1; ++i)
            beatObj(Vec2(_cell.x + h, _cell.y + i), EFX_TYPE_BIG_CROSS);
    // The horizontal count keeps growing while the columns wait for their delay, so it can run
    // past the board's edge. With x = 2 in columns 0 to 8, steps 0 to 6 hit cells and step 7 is
    // the first that may go on to the columns.
    if (left || right || !_verticalReady) {
        _horizontalStep += 1;
        return;
    }
    const float v = static_cast<float>(_verticalStep);
    const bool up = _cell.y - v >= area.minY;
    const bool below = _cell.y + v <= area.maxY;
    if (up)
        for (int i = -1; i <= 1; ++i)
            beatObj(Vec2(_cell.x + i, _cell.y - v), EFX_TYPE_BIG_CROSS);
    if (below)
        for (int i = -1; i <= 1; ++i)
            beatObj(Vec2(_cell.x + i, _cell.y + v), EFX_TYPE_BIG_CROSS);
    _verticalStep += 1;
    _horizontalStep += 1;
    // With y = 4 in rows 0 to 8, vertical steps 0 to 4 hit cells and step 5 ends the effect.
    if (up || below) return;
    unschedule(kStepKey);
    _verticalReady = false;
    reduceEfxCounter();
    releaseWaitForDead();
}
