/*
 * Counts down what is left of the level's allowance and what was used, starting from the limit in
 * CtlLevelData, so init() has to run after the level is loaded. The level type decides which calls
 * take effect, and LevelLayerHooks receives the warnings and display updates.
 */
#include "CtlMoveLimit.h"

#include <new>

#include "CtlLevelData.h"
#include "LevelLayerHooks.h"

CtlMoveLimit* CtlMoveLimit::getInstance()
{
    static CtlMoveLimit* instance = new (std::nothrow) CtlMoveLimit();
    return instance;
}

void CtlMoveLimit::init()
{
    _remaining = CtlLevelData::getInstance()->getMoveLimit();
    _used = 0;
}

void CtlMoveLimit::reduceMoveNum()
{
    if (CtlLevelData::getInstance()->isTimeLevel() || _remaining <= 0) return;
    // The count drops before the warning check, so going from 11 to 10 plays the first warning. If
    // moves are added afterwards, the same count can be reached and warned about again.
    --_remaining;
    playMoveTipAnim();
    ++_used;
    showMoves();
}

void CtlMoveLimit::reduceTimeNum()
{
    --_remaining;
    playMoveTipAnim();
    ++_used;
}

void CtlMoveLimit::addMoveLimit(int n)
{
    if (CtlLevelData::getInstance()->isTimeLevel()) return;
    _remaining += n;
    showMoves();
}

void CtlMoveLimit::addTimeLimit(int seconds)
{
    if (!CtlLevelData::getInstance()->isTimeLevel()) return;
    _remaining += seconds;
}

void CtlMoveLimit::reduceMoveNumScore()
{
    if (_remaining < 1) return;
    --_remaining;
    showMoves();
}

void CtlMoveLimit::playMoveTipAnim()
{
    if (_remaining != kFirstWarning && _remaining != kLastWarning) return;
    LevelLayerHooks* layer = LevelLayerHooks::get("CtlMoveLimit warning");
    if (!layer) return;
    if (_remaining == kFirstWarning) {
        layer->playMoveLeft10Anim();
        layer->playRoleMoveLeftAnim();
    } else {
        layer->playMoveLeft5Anim();
    }
}

void CtlMoveLimit::showMoves()
{
    if (LevelLayerHooks* layer = LevelLayerHooks::get("CtlMoveLimit display")) layer->updateMove();
}
