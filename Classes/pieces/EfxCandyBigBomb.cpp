/*
 * Hits a 7 x 7 block of cells in rings that grow from its centre. start() takes a pooled picture,
 * joins the effect layer, counts the effect in and sorts the block's offsets into rings; a delayed
 * timer then has step() hit one ring per call through beatObj(). The step after the last ring
 * stops the timer, counts the effect out and lets go of the hold on taps.
 */
#include "EfxCandyBigBomb.h"

#include "CtlAudioMgr.h"
#include "CtlGamePool.h"
#include "LevelLayerHooks.h"
#include "RIdezLayer.h"
#include <algorithm>
#include <cstdlib>

using fenmo2d::Vec2;

namespace {

constexpr int kSide = 7;
constexpr int kCentre = 3;

// Offsets (row + 3, column + 3) that the block hits: all of them.
constexpr int kMask[kSide][kSide] = {
    {1, 1, 1, 1, 1, 1, 1}, {1, 1, 1, 1, 1, 1, 1}, {1, 1, 1, 1, 1, 1, 1}, {1, 1, 1, 1, 1, 1, 1},
    {1, 1, 1, 1, 1, 1, 1}, {1, 1, 1, 1, 1, 1, 1}, {1, 1, 1, 1, 1, 1, 1},
};

} // namespace

void EfxCandyBigBomb::start(Vec2 cell, CANDY_COLOR colour)
{
    CtlGamePool* pool = CtlGamePool::getInstance();
    RIdezLayer* picture = pool->getCCBIEfxCandyBigBomb();
    // On failure the picture goes straight back to the pool. The effect has not been counted in
    // yet, so nothing needs counting out.
    if (!placeOnBoard(cell, colour)) {
        if (picture) pool->collectCCBIEfxCandyBigBomb(picture);
        return;
    }
    showPooledPicture(
        picture, "L_Bomb", "EfxCandyBigBomb_addEfx",
        [](RIdezLayer* p) { CtlGamePool::getInstance()->collectCCBIEfxCandyBigBomb(p); }, kShowDelay,
        "SCHEDULE_KEY_EfX_CANDY_BOMB_START_ANIM");
    addEfxCounter();

    _rings.assign(kCentre + 1, {});
    // The larger of the two distances from the centre picks the ring: i = 1, j = 4 gives max(2, 1)
    // = 2, and step() turns that offset into the cell at x - 2, y + 1.
    for (int i = 0; i < kSide; ++i)
        for (int j = 0; j < kSide; ++j)
            if (kMask[j][i])
                _rings[std::max(std::abs(kCentre - i), std::abs(kCentre - j))].push_back(
                    Vec2(static_cast<float>(i), static_cast<float>(j)));

    scheduleOnce(
        [this](float) {
            CtlAudioMgr::getInstance()->playEffect(kSound);
            schedule([this](float) { step(); }, 0.01f, kStepKey);
        },
        kLogicDelay, "SCHEDULE_KEY_EfX_CANDY_BOMB_START");
    scheduleOnce(
        [](float) {
            if (LevelLayerHooks* layer = LevelLayerHooks::current()) layer->tilemapShake();
        },
        kShakeDelay, "SCHEDULEONCE_TILEMAP_SHAKE");
}

void EfxCandyBigBomb::step()
{
    const int c = _stepCount;
    if (c < static_cast<int>(_rings.size())) {
        for (const Vec2& offset : _rings[c])
            beatObj(Vec2(static_cast<float>(static_cast<int>(_cell.x + offset.x - kCentre)),
                         static_cast<float>(static_cast<int>(_cell.y + offset.y - kCentre))),
                    EFX_TYPE_BIG_BOMB);
        _stepCount = c + 1;
        return;
    }
    // Reached on the fifth call (c = 4), one step after the outermost ring was hit.
    _stepCount = c + 1;
    unschedule(kStepKey);
    reduceEfxCounter();
    releaseWaitForDead();
}
