/*
 * Walks the registered ufos by index, once per step. Those queued through pushToRemoveArray()
 * during the walk leave the list after it. init() must come before the first registration, since
 * it empties both lists.
 */
#include "CtlCandyUfo.h"

#include <algorithm>
#include <new>

#include "GameCandyUfo.h"
#include "base/Log.h"

CtlCandyUfo* CtlCandyUfo::getInstance()
{
    static CtlCandyUfo* instance = new (std::nothrow) CtlCandyUfo();
    return instance;
}

void CtlCandyUfo::init()
{
    fenmo2d::logDebug("CtlCandyUfo init");
    _ufos.clear();
    _toRemove.clear();
}

void CtlCandyUfo::registerUfo(GameCandyUfo* ufo)
{
    _ufos.push_back(ufo);
}

void CtlCandyUfo::removeUfo(GameCandyUfo* ufo)
{
    auto it = std::find(_ufos.begin(), _ufos.end(), ufo);
    if (it != _ufos.end()) _ufos.erase(it);
}

void CtlCandyUfo::pushToRemoveArray(GameCandyUfo* ufo)
{
    _toRemove.push_back(ufo);
}

void CtlCandyUfo::forgetPiece(GameCandy* piece)
{
    // The cast turns the ufo into its GameCandy base, so a piece of another kind just matches
    // nothing.
    auto same = [piece](GameCandyUfo* u) { return static_cast<GameCandy*>(u) == piece; };
    std::erase_if(_ufos, same);
    std::erase_if(_toRemove, same);
}

void CtlCandyUfo::startCandyUfo(float)
{
    _toRemove.clear();
    // Ufos re-created by a power-off register after the first n and wait for the next step.
    const size_t n = _ufos.size();
    for (size_t i = 0; i < n; ++i) {
        GameCandyUfo* ufo = _ufos[i];
        if (ufo->getData() != GameCandyUfo::kOpen) continue;
        ufo->addstep();
        if (ufo->getStep() >= GameCandyUfo::kStepsOpen) ufo->poweroff();
    }
    // Erasing inside the loop above would shift later entries and skip the next ufo.
    for (GameCandyUfo* ufo : _toRemove)
        removeUfo(ufo);
    _toRemove.clear();
}
