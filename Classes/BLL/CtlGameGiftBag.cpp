/*
 * Draws a gift at level start and runs its countdown on the board node. init() sets the seconds
 * before scheduling, and every change of them is followed by an event, on which the widgets can
 * read the current state. The timer repeats without limit, so update() has to stop it.
 */
#include "CtlGameGiftBag.h"

#include <new>

#include "CtlTileMap.h"
#include "OrvUtil.h"
#include "PlayerData.h"
#include "base/Director.h"
#include "base/EventDispatcher.h"
#include "base/Log.h"
#include "base/Scheduler.h"
#include "game.h"

namespace {

void tellWidgets()
{
    fenmo2d::Director* director = fenmo2d::Director::getInstance();
    if (fenmo2d::EventDispatcher* events = director ? director->getEventDispatcher() : nullptr)
        events->dispatchCustomEvent(CtlGameGiftBag::kEventRefresh);
}

} // namespace

CtlGameGiftBag* CtlGameGiftBag::getInstance()
{
    static CtlGameGiftBag* instance = new (std::nothrow) CtlGameGiftBag();
    return instance;
}

void CtlGameGiftBag::init()
{
    _gifts.clear();
    const int last = BOOST_IN_GIFT_SUIPIAN[boost_in_gift_suipian_len() - 1];
    if (PlayerData::getInstance()->getMaxLevel() <= last) return;
    _secondsLeft = kSeconds;
    startScheduleUpdateTime();
    // The draw works on a copy, so writing cnt leaves the table row unchanged for later levels.
    s_boost_cfg gift = DEFAULT_BOOST_GIFTBAG[OrvUtil::randomInt(0, 3)];
    gift.cnt = OrvUtil::randomInt(gift.minCnt, gift.maxCnt);
    _gifts.push_back(gift);
}

void CtlGameGiftBag::startScheduleUpdateTime()
{
    tellWidgets();
    CtlTileMap* board = game::_ctlTileMap;
    if (!board) {
        fenmo2d::log("CtlGameGiftBag: no board to count the gift bag's seconds on");
        return;
    }
    // The countdown lives on the board node: leaving the level ends it.
    board->schedule([](float) { CtlGameGiftBag::getInstance()->update(); }, kTick,
                    fenmo2d::Scheduler::REPEAT_FOREVER, kTick, kScheduleKey);
}

void CtlGameGiftBag::update()
{
    --_secondsLeft;
    // From 10 seconds, the tenth call reaches 0 and unschedules; the widgets are still told about
    // the 0.
    if (_secondsLeft <= 0 && game::_ctlTileMap) game::_ctlTileMap->unschedule(kScheduleKey);
    tellWidgets();
}
