/*
 * Forwards calls from the level code to the controllers, to the booster bar or level layer, or to
 * a test's fake. Where a call has an entry in the shared fakes, that entry is looked at first, and
 * an empty std::function counts as unset. The six piece turns share one entry and are told apart
 * by name. The bar and the layer may be absent, and a call that finds neither them nor a fallback
 * does nothing or answers null or false.
 */
#include "LevelLinks.h"

#include "BoostBarHooks.h"
#include "CtlCandyClock.h"
#include "CtlCandyDiamond.h"
#include "CtlCandyGinger.h"
#include "CtlCandyIceEat.h"
#include "CtlCandyPiggy.h"
#include "CtlCandyUfo.h"
#include "CtlLevelData.h"
#include "CtlTileMap.h"
#include "CtlUserActRec.h"
#include "GameCandyClock.h"
#include "GameCandySpecial.h"
#include "LevelLayerHooks.h"
#include "base/Log.h"
#include "ctlCandyReroll.h"
#include "game.h"

LevelLinks::Fakes& LevelLinks::fakes()
{
    // Built on first use and shared by all callers, so an entry stays set until it is overwritten
    // or resetFakes runs.
    static Fakes fakes;
    return fakes;
}

namespace {

bool pieceTurn(const char* name)
{
    // The test comes first because calling an empty std::function throws.
    return LevelLinks::fakes().pieceTurn && LevelLinks::fakes().pieceTurn(name);
}

} // namespace

// A test's fake of the pieces with turns runs in place of the six controllers.
bool LevelLinks::startCandyIceEat()
{
    if (fakes().pieceTurn) return pieceTurn("iceEat");
    return CtlCandyIceEat::getInstance()->startCandyIceEat();
}

bool LevelLinks::startCandyGinger()
{
    if (fakes().pieceTurn) return pieceTurn("ginger");
    return CtlCandyGinger::getInstance()->startCandyGinger();
}

void LevelLinks::processClock()
{
    // The fake's answer is dropped, as this call does not report whether a piece moved.
    if (fakes().pieceTurn)
        pieceTurn("clock");
    else
        CtlCandyClock::getInstance()->processClock();
}

void LevelLinks::startCandyPiggy()
{
    if (fakes().pieceTurn)
        pieceTurn("piggy");
    else
        CtlCandyPiggy::getInstance()->startCandyPiggy();
}

void LevelLinks::startCandyDiamond()
{
    if (fakes().pieceTurn)
        pieceTurn("diamond");
    else
        CtlCandyDiamond::getInstance()->startCandyDiamond();
}

void LevelLinks::startCandyUfo()
{
    if (fakes().pieceTurn)
        pieceTurn("ufo");
    else
        CtlCandyUfo::getInstance()->startCandyUfo(0.f);
}

bool LevelLinks::gingerWin()
{
    // Separate from pieceTurn: a test that fakes only the turns still reaches the ginger
    // controller here.
    if (fakes().gingerWin) return fakes().gingerWin();
    return CtlCandyGinger::getInstance()->getGingerWin();
}

bool LevelLinks::clockAtZero()
{
    if (fakes().clockAtZero) return fakes().clockAtZero();
    return CtlCandyClock::getInstance()->checkClock0();
}

void LevelLinks::addClockCount(GameCandy* clock, int n)
{
    // The fake receives the piece whatever its type. Without a fake, the cast gives null for
    // another kind of piece or a null pointer, and nothing is counted.
    if (fakes().addClockCount) {
        fakes().addClockCount(clock, n);
    } else if (auto* c = dynamic_cast<GameCandyClock*>(clock)) {
        c->addCloNum(n);
    }
}

void LevelLinks::playConnectAnim(GameCandy* special)
{
    // One fake entry serves both looks; playInitAnim passes false to it.
    if (fakes().specialLook)
        fakes().specialLook(special, true);
    else if (auto* s = dynamic_cast<GameCandySpecial*>(special))
        s->playConnectAnim();
}

void LevelLinks::playInitAnim(GameCandy* special)
{
    if (fakes().specialLook)
        fakes().specialLook(special, false);
    else if (auto* s = dynamic_cast<GameCandySpecial*>(special))
        s->playInitAnim();
}

void LevelLinks::startReroll()
{
    if (fakes().startReroll)
        fakes().startReroll();
    else
        ctlCandyReroll::getInstance()->startReroll();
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
    // Asks current rather than get, so a missing layer is passed over without a log line.
    if (fakes().replayGiftBagTap)
        fakes().replayGiftBagTap();
    else if (LevelLayerHooks* layer = LevelLayerHooks::current())
        layer->replayGiftBagTap();
}

void LevelLinks::recordTileCandy(GameCandy* piece, const fenmo2d::Vec2& cell)
{
    CtlUserActRec::getInstance()->RecordOneTileCandy(piece, cell);
}

fenmo2d::Node* LevelLinks::effectLayer()
{
    // An installed layer's answer is final, even when null; the board is asked only when no layer
    // is installed.
    if (LevelLayerHooks* layer = LevelLayerHooks::current()) return layer->getLyEfx();
    return game::_ctlTileMap ? game::_ctlTileMap->getLyStaticObj() : nullptr;
}

bool LevelLinks::candyBornPos(fenmo2d::Vec2* world)
{
    LevelLayerHooks* layer = LevelLayerHooks::current();
    return layer && layer->getCandyBornPos(world);
}
