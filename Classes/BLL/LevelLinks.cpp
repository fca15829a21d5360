#include "LevelLinks.h"

#include "BoostBarHooks.h"
#include "CtlTileMap.h"
#include "CtlUserActRec.h"
#include "LevelLayerHooks.h"
#include "game.h"

LevelLinks::Fakes& LevelLinks::fakes()
{
    static Fakes fakes;
    return fakes;
}

namespace {

void hint(const char* what)
{
    if (LevelLinks::fakes().hint) LevelLinks::fakes().hint(what);
}

bool pieceTurn(const char* name)
{
    return LevelLinks::fakes().pieceTurn && LevelLinks::fakes().pieceTurn(name);
}

} // namespace

void LevelLinks::scheduleTip()
{
    hint("schedule");
}

void LevelLinks::stopTip()
{
    hint("stop");
}

void LevelLinks::stopTipScheduleAndFlag()
{
    hint("stopScheduleAndFlag");
}

void LevelLinks::startReroll()
{
    if (fakes().startReroll) fakes().startReroll();
}

bool LevelLinks::startCandyIceEat()
{
    return pieceTurn("iceEat");
}

bool LevelLinks::startCandyGinger()
{
    return pieceTurn("ginger");
}

void LevelLinks::processClock()
{
    pieceTurn("clock");
}

void LevelLinks::startCandyPiggy()
{
    pieceTurn("piggy");
}

void LevelLinks::startCandyDiamond()
{
    pieceTurn("diamond");
}

void LevelLinks::startCandyUfo()
{
    pieceTurn("ufo");
}

void LevelLinks::addFilbertStep() {}

int LevelLinks::checkNeedCreateFilbert()
{
    return fakes().checkNeedCreateFilbert ? fakes().checkNeedCreateFilbert() : -1;
}

bool LevelLinks::isMaxFilbertNum()
{
    return fakes().isMaxFilbertNum ? fakes().isMaxFilbertNum() : true;
}

void LevelLinks::collectFilbert() {}

void LevelLinks::startCombinationEffect(const s_spe_merge& combination, const fenmo2d::Vec2& tappedCell)
{
    if (fakes().startCombinationEffect) fakes().startCombinationEffect(combination, tappedCell);
}

void LevelLinks::boostGesture(int phase, fenmo2d::Touch* touch, fenmo2d::Event* event)
{
    if (BoostBarHooks* bar = BoostBarHooks::current()) bar->boostGesture(phase, touch, event);
}

void LevelLinks::replayBoost(const fenmo2d::Vec2& cell, int kind)
{
    if (fakes().replayBoost)
        fakes().replayBoost(cell, kind);
    else if (BoostBarHooks* bar = BoostBarHooks::current())
        bar->replayBoost(cell, kind);
}

void LevelLinks::replayGiftBagTap()
{
    if (fakes().replayGiftBagTap) fakes().replayGiftBagTap();
}

void LevelLinks::recordTileCandy(GameCandy* piece, const fenmo2d::Vec2& cell)
{
    CtlUserActRec::getInstance()->RecordOneTileCandy(piece, cell);
}

fenmo2d::Node* LevelLinks::effectLayer()
{
    if (LevelLayerHooks* layer = LevelLayerHooks::current()) return layer->getLyEfx();
    return game::_ctlTileMap ? game::_ctlTileMap->getLyStaticObj() : nullptr;
}

bool LevelLinks::candyBornPos(fenmo2d::Vec2* world)
{
    LevelLayerHooks* layer = LevelLayerHooks::current();
    return layer && layer->getCandyBornPos(world);
}

bool LevelLinks::gingerWin()
{
    return fakes().gingerWin && fakes().gingerWin();
}

bool LevelLinks::clockAtZero()
{
    return fakes().clockAtZero && fakes().clockAtZero();
}

void LevelLinks::addClockCount(GameCandy* clock, int n)
{
    if (fakes().addClockCount) fakes().addClockCount(clock, n);
}
