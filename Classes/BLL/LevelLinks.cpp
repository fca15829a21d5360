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

namespace {

bool s_lost = false;

bool pieceTurn(const char* name)
{
    return LevelLinks::fakes().pieceTurn && LevelLinks::fakes().pieceTurn(name);
}

} // namespace

bool LevelLinks::checkGameLose()
{
    if (fakes().checkGameLose) return fakes().checkGameLose();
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

void LevelLinks::playConnectAnim(GameCandy* special)
{
    if (fakes().specialLook) fakes().specialLook(special, true);
}

void LevelLinks::playInitAnim(GameCandy* special)
{
    if (fakes().specialLook) fakes().specialLook(special, false);
}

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
