/*
 * Runs the common course of the line effects: startSweep() places and counts in the effect and
 * starts a timer, and step() calls the derived sweep() with 0, 1, 2 and so on until it returns
 * false.
 */
#include "EfxCandySweep.h"

#include "CtlAudioMgr.h"
#include "RIdezLayer.h"

using fenmo2d::Vec2;

void EfxCandySweep::startSweep(Vec2 cell, CANDY_COLOR colour, Setup setup)
{
    if (setup.sound) CtlAudioMgr::getInstance()->playEffect(setup.sound);
    if (!placeOnBoard(cell, colour)) {
        // Nothing has taken over the picture yet, so it goes back to the pool here.
        if (setup.picture) setup.giveBack(setup.picture);
        return;
    }

    showPooledPicture(setup.picture, setup.timeline, setup.giveBackKey, setup.giveBack, setup.showDelay,
                      setup.showKey);
    addEfxCounter();
    // Kept as a member because step() needs the same key to stop the timer.
    _stepKey = setup.stepKey;
    auto startSteps = [this] { schedule([this](float) { step(); }, kStepInterval, _stepKey); };
    if (setup.logicDelay <= 0.f)
        startSteps();
    else
        scheduleOnce([startSteps](float) { startSteps(); }, setup.logicDelay, setup.logicKey);
}

void EfxCandySweep::beatThree(Vec2 from, Vec2 along, EFX_TYPE type)
{
    for (int i = 0; i < 3; ++i)
        beatObj(from + along * static_cast<float>(i), type);
}

void EfxCandySweep::step()
{
    const bool inside = sweep(_stepCount);
    _stepCount += 1;
    if (inside) return;
    unschedule(_stepKey);
    // The count-out comes last because it may remove this node.
    reduceEfxCounter();
}
