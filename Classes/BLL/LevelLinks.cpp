#include "LevelLinks.h"

#include "CtlTileMap.h"
#include "CtlUserActRec.h"
#include "LevelLayerHooks.h"
#include "game.h"

void LevelLinks::scheduleTip() {}

void LevelLinks::stopTip() {}

void LevelLinks::stopTipScheduleAndFlag() {}

void LevelLinks::startReroll() {}

bool LevelLinks::startCandyIceEat()
{
    return false;
}

bool LevelLinks::startCandyGinger()
{
    return false;
}

void LevelLinks::processClock() {}

void LevelLinks::startCandyPiggy() {}

void LevelLinks::startCandyDiamond() {}

void LevelLinks::startCandyUfo() {}

void LevelLinks::addFilbertStep() {}

int LevelLinks::checkNeedCreateFilbert()
{
    return -1;
}

bool LevelLinks::isMaxFilbertNum()
{
    return true;
}

void LevelLinks::collectFilbert() {}

void LevelLinks::startCombinationEffect(const s_spe_merge&, const fenmo2d::Vec2&) {}

void LevelLinks::boostGesture(int, fenmo2d::Touch*, fenmo2d::Event*) {}

void LevelLinks::replayBoost(const fenmo2d::Vec2&, int) {}

void LevelLinks::replayGiftBagTap() {}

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
    return false;
}

bool LevelLinks::clockAtZero()
{
    return false;
}

void LevelLinks::addClockCount(GameCandy*, int) {}
