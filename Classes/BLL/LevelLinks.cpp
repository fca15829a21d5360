#include "LevelLinks.h"

#include "CtlTileMap.h"
#include "base/Log.h"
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

void LevelLinks::recordTileCandy(GameCandy*, const fenmo2d::Vec2&) {}

fenmo2d::Node* LevelLinks::effectLayer()
{
    return game::_ctlTileMap ? game::_ctlTileMap->getLyStaticObj() : nullptr;
}

fenmo2d::Node* LevelLinks::dropRoadSign()
{
    return nullptr;
}

bool LevelLinks::getGameWin()
{
    return false;
}

void LevelLinks::playConnectAnim(GameCandy*) {}

void LevelLinks::playInitAnim(GameCandy*) {}

void LevelLinks::setGameLose(int code)
{
    fenmo2d::log("LevelLinks: the level is lost (code %d), but the lose check is not built yet", code);
}
