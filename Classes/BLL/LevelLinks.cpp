#include "LevelLinks.h"

#include "CtlLevelData.h"
#include "CtlTileMap.h"
#include "CtlUserActRec.h"
#include "LevelLayerHooks.h"
#include "game.h"

void LevelLinks::checkCandyCondition(GameCandy*) {}

bool LevelLinks::checkTileCondition(GameTile*, int)
{
    return false;
}

LevelLinks::Fakes& LevelLinks::fakes()
{
    static Fakes fakes;
    return fakes;
}

std::vector<int> LevelLinks::conditionNums()
{
    if (fakes().conditionNums) return fakes().conditionNums();
    std::vector<int> counts;
    for (const s_win_condition& goal : CtlLevelData::getInstance()->getWinCondition())
        counts.push_back(goal.count);
    return counts;
}

bool LevelLinks::checkGameWin()
{
    return fakes().checkGameWin && fakes().checkGameWin();
}

bool LevelLinks::getGameWin()
{
    return fakes().getGameWin && fakes().getGameWin();
}

void LevelLinks::playBonusTimeAnim() {}

bool LevelLinks::checkGameLose()
{
    return fakes().checkGameLose && fakes().checkGameLose();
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

void LevelLinks::boostGesture(int, fenmo2d::Touch*, fenmo2d::Event*) {}

void LevelLinks::replayBoost(const fenmo2d::Vec2& cell, int kind)
{
    if (fakes().replayBoost) fakes().replayBoost(cell, kind);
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
