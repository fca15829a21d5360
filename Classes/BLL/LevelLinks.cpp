#include "LevelLinks.h"

#include "CtlTileMap.h"
#include "CtlUserActRec.h"
#include "LevelLayerHooks.h"
#include "game.h"

void LevelLinks::scoreAdd(GameCandy*) {}

bool LevelLinks::posInKillMap(const fenmo2d::Vec2&)
{
    return false;
}

void LevelLinks::setMergeAgain(bool) {}

void LevelLinks::removeCandyAnimCounter(GameCandy*) {}

void LevelLinks::recordTileCandy(GameCandy* piece, const fenmo2d::Vec2& cell)
{
    CtlUserActRec::getInstance()->RecordOneTileCandy(piece, cell);
}

fenmo2d::Node* LevelLinks::effectLayer()
{
    if (LevelLayerHooks* layer = LevelLayerHooks::current()) return layer->getLyEfx();
    return game::_ctlTileMap ? game::_ctlTileMap->getLyStaticObj() : nullptr;
}

fenmo2d::Node* LevelLinks::dropRoadSign()
{
    LevelLayerHooks* layer = LevelLayerHooks::current();
    return layer ? layer->getDropRoad() : nullptr;
}

void LevelLinks::enableInput(bool, const char*) {}

void LevelLinks::resetLoopStatus() {}

void LevelLinks::startWithDropFirst() {}

void LevelLinks::stopTip() {}

bool LevelLinks::gingerWin()
{
    return false;
}

bool LevelLinks::clockAtZero()
{
    return false;
}

void LevelLinks::addClockCount(GameCandy*, int) {}

void LevelLinks::addMoreGifts(int) {}

void LevelLinks::playRecordedTap() {}

void LevelLinks::playRecordedBoost() {}

void LevelLinks::dropRateBalance() {}

void LevelLinks::dropRateBalanceTwoColor() {}
