#include "LevelLinks.h"

#include "CtlLevelData.h"
#include "CtlTileMap.h"
#include "CtlUserActRec.h"
#include "LevelLayerHooks.h"
#include "base/Log.h"
#include "game.h"

void LevelLinks::checkCandyCondition(GameCandy*) {}

bool LevelLinks::checkTileCondition(GameTile*, int)
{
    return false;
}

std::vector<int> LevelLinks::conditionNums()
{
    std::vector<int> counts;
    for (const s_win_condition& goal : CtlLevelData::getInstance()->getWinCondition())
        counts.push_back(goal.count);
    return counts;
}

bool LevelLinks::checkGameWin()
{
    return false;
}

bool LevelLinks::getGameWin()
{
    return false;
}

void LevelLinks::playBonusTimeAnim() {}

namespace {
bool s_lost = false;
}

bool LevelLinks::checkGameLose()
{
    return s_lost;
}

void LevelLinks::setGameLose(int code)
{
    fenmo2d::log("LevelLinks: the level is lost (code %d), but the lose check is not built yet", code);
    s_lost = true;
}

void LevelLinks::resetLost()
{
    s_lost = false;
}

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

void LevelLinks::playConnectAnim(GameCandy*) {}

void LevelLinks::playInitAnim(GameCandy*) {}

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
