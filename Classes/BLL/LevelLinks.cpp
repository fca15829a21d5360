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

void LevelLinks::checkCandyCondition(GameCandy*) {}

bool LevelLinks::checkTileCondition(GameTile*, int)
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
    return nullptr;
}
