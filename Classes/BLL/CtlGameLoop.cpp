/*
 * Runs a turn as a chain of passes linked by two events. An entry calls the crush pass; its end
 * event reaches onMergeEnd(), which schedules a drop after a hit, and the drop's end event reaches
 * onDropEnd(), which starts a crush pass without a tap. A pass that hits nothing leads to
 * onLoopEnd(), where tap turns run the after-turn steps, and then to onLoopFinish(), which clears
 * the turn and looks at the level's result. _loopType decides which of these branches apply, so an
 * entry sets it before it starts its pass.
 */
#include "CtlGameLoop.h"

#include <new>

#include "CtlCandyIdel.h"
#include "CtlCandyMerge.h"
#include "CtlGameCandyDrop.h"
#include "CtlGameInput.h"
#include "CtlGameLose.h"
#include "CtlGameScore.h"
#include "CtlMoveLimit.h"
#include "CtlTileMap.h"
#include "CtlWinCondition.h"
#include "LevelLinks.h"
#include "base/Director.h"
#include "base/EventCustom.h"
#include "base/EventDispatcher.h"
#include "base/EventListenerCustom.h"
#include "base/Log.h"
#include "game.h"

using fenmo2d::log;
using fenmo2d::logDebug;
using fenmo2d::logError;
using fenmo2d::Vec2;

CtlGameLoop* CtlGameLoop::getInstance()
{
    static CtlGameLoop* instance = new (std::nothrow) CtlGameLoop();
    return instance;
}

CtlGameLoop::CtlGameLoop()
{
    listen();
}

CtlGameLoop::~CtlGameLoop()
{
    forgetListeners();
}

void CtlGameLoop::listen()
{
    fenmo2d::Director* director = fenmo2d::Director::getInstance();
    fenmo2d::EventDispatcher* dispatcher = director ? director->getEventDispatcher() : nullptr;
    // The same dispatcher returns early, so the constructor and repeated init() calls register
    // each listener once.
    if (!dispatcher || dispatcher == _dispatcher) return;
    forgetListeners();
    _dispatcher = dispatcher;
    // Our own reference keeps the dispatcher valid until forgetListeners() has removed both
    // listeners from it.
    _dispatcher->retain();
    _mergeEndListener = dispatcher->addCustomEventListener(
        CtlCandyMerge::kEventMergeEnd,
        [this](fenmo2d::EventCustom* event) { handleMergeEnd(event->getUserData()); });
    _dropEndListener = dispatcher->addCustomEventListener(CtlGameCandyDrop::kEventDropEnd,
                                                          [this](fenmo2d::EventCustom*) { handleDropEnd(); });
    // The dispatcher goes with its director; a later director gets the listeners at the next init().
    director->addPurgeHook([this, dispatcher] {
        // The hook remembers its own dispatcher: one added for an earlier director must not remove
        // listeners that have since moved to a newer dispatcher.
        if (_dispatcher == dispatcher) forgetListeners();
    });
}

void CtlGameLoop::forgetListeners()
{
    if (!_dispatcher) return;
    if (_mergeEndListener) _dispatcher->removeEventListener(_mergeEndListener);
    if (_dropEndListener) _dispatcher->removeEventListener(_dropEndListener);
    _mergeEndListener = nullptr;
    _dropEndListener = nullptr;
    // The member is cleared before the release, which may destroy the dispatcher, so a second call
    // finds null and returns.
    fenmo2d::EventDispatcher* dispatcher = _dispatcher;
    _dispatcher = nullptr;
    dispatcher->release();
}

void CtlGameLoop::init()
{
    listen();
    _active = false;
    _merging = false;
    _beating = false;
    _specialMerge = false;
    _moveCounted = false;
    _stepDone.fill(false);
    _mergeAgain = false;
    _hasWaitForDead = false;
    _afterTurn = false;
    _stepRoundsOwed = 0;
    _loopType = LOOP_TYPE_IDLE;
    _savedLoopType = LOOP_TYPE_IDLE;
    _tapEntry = TapEntrySnapshot{};
}

bool CtlGameLoop::checkActive() const
{
    if (_active) logDebug("----------CtlGameLoop is active!----------");
    return _active;
}

bool CtlGameLoop::checkMerge() const
{
    if (_merging) logDebug("----------CtlGameLoop is merging!----------");
    return _merging;
}

bool CtlGameLoop::refused(const char* message) const
{
    // Active alone does not refuse: with _active true and _merging false a further tap joins the
    // running turn. Once the after-turn steps run, _afterTurn refuses whatever the other two flags
    // say.
    if (_afterTurn)
        log("----------CtlGameLoop runs its after-turn steps!----------");
    else if (!(checkActive() && checkMerge()))
        return false;
    log("%s", message);
    return true;
}

void CtlGameLoop::noteMoveUsed()
{
    // Moves used in booster and first-drop turns add no round, as onLoopEnd() runs the steps for
    // tap turns only.
    if (_loopType == LOOP_TYPE_USER_EXCHANGE) ++_stepRoundsOwed;
}

bool CtlGameLoop::dropStillOwed() const
{
    CtlGameCandyDrop* drop = CtlGameCandyDrop::getInstance();
    if (drop->getDropDoing() || drop->getMovingCount() > 0 || drop->isEndHeld()) return true;
    // Pending drops share one delay: the last one scheduled fires last.
    CtlTileMap* board = game::_ctlTileMap;
    // Rebuilds the key startCandyDropSchedule() used, for instance "CtlGameLoop_onMergeEnd7" while
    // game::_dropCnt is 7; both places must form it the same way.
    return board && board->isScheduled(kDropKeyPrefix + std::to_string(game::_dropCnt));
}

int CtlGameLoop::winBonus(int movesLeft, int boardCells)
{
    return CtlGameScore::winBonus(movesLeft, boardCells);
}

void CtlGameLoop::addWinBonus()
{
    CtlTileMap* board = game::_ctlTileMap;
    const int cells = board ? board->getTileNum() : 0;
    CtlGameScore::getInstance()->addScore(winBonus(CtlMoveLimit::getInstance()->getMoveLimit(), cells));
}

void CtlGameLoop::startWithDropFirst()
{
    if (refused("startWithDropFirst CtlGameLoop is active!")) return;
    logDebug("核心算法入口，第一次进入游戏,流程开始!");
    // Both flags are needed, since refused() turns other entries away only when the two are set
    // together. The input reason taken below is let go in onLoopFinish().
    _active = true;
    _merging = true;
    CtlGameInput::getInstance()->enableInput(false, CtlGameInput::kGameLoop);
    CtlCandyIdel::getInstance()->stopTip();
    _loopType = LOOP_TYPE_DROP_FIRST;
    CtlGameCandyDrop::getInstance()->startCandyDrop(false);
}

void CtlGameLoop::startWithUserExchange(Vec2, Vec2 releaseCell)
{
    if (refused("startWithUserExchange CtlGameLoop is active!")) return;
    // The level may already be decided when a tap arrives. The result is then recorded and no turn
    // starts; the changed status also keeps the win bonus from being added again by a later tap.
    if (_loopStatus == LOOP_STATUS_PLAYING) {
        if (CtlWinCondition::getInstance()->checkGameWin()) {
            _loopStatus = LOOP_STATUS_WON;
            addWinBonus();
            return;
        }
        if (CtlGameLose::getInstance()->checkGameLose()) {
            _loopStatus = LOOP_STATUS_LOST;
            return;
        }
    }
    // Taken after the level checks and before the first change. A tap that joins a running turn
    // saves that turn's values, so loopDataRestore() gives back _active as true in that case
    // rather than ending the turn.
    _tapEntry = TapEntrySnapshot{_active, _moveCounted, _stepDone, _mergeAgain, _loopType, _savedLoopType};
    logDebug("交换流程开始!");
    _active = true;
    CtlCandyIdel::getInstance()->stopTip();
    _moveCounted = false;
    _savedLoopType = _loopType;
    // Set before the crush pass starts, because noteMoveUsed() and onMergeEnd() both test for this
    // type.
    _loopType = LOOP_TYPE_USER_EXCHANGE;
    _stepDone.fill(false);
    _mergeAgain = false;
    CtlCandyMerge::getInstance()->startCandyMerge(releaseCell);
}

void CtlGameLoop::loopDataRestore()
{
    _active = _tapEntry.active;
    _moveCounted = _tapEntry.moveCounted;
    _stepDone = _tapEntry.stepDone;
    _mergeAgain = _tapEntry.mergeAgain;
    _loopType = _tapEntry.loopType;
    _savedLoopType = _tapEntry.savedLoopType;
}

void CtlGameLoop::startWithBoostKill(std::vector<Vec2>& cells)
{
    // Sent ahead of the refusal check, so listeners hear it even when no booster turn starts.
    fenmo2d::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(kEventBoostProcess);
    if (refused("startWithBoostKill CtlGameLoop is active!")) return;
    logDebug("核心算法入口，使用道具消除入口,流程开始!");
    _active = true;
    _merging = true;
    CtlGameInput::getInstance()->enableInput(false, CtlGameInput::kGameLoop);
    CtlCandyIdel::getInstance()->stopTip();
    _loopType = LOOP_TYPE_BOOST_KILL;
    CtlCandyMerge::getInstance()->startCandyMergeForBoost(cells);
}

void CtlGameLoop::handleMergeEnd(void* data)
{
    // The event carries a pointer to a bool; a null pointer counts as a pass that hit nothing.
    const bool crushed = data && *static_cast<bool*>(data);
    logDebug("接收到的doMerge参数是 %d", crushed ? 1 : 0);
    // An end owed to an earlier turn's cascade is still the crush pass's own.
    if (!_active && !CtlCandyMerge::getInstance()->isDispatchingEnd()) {
        log("CtlGameLoop: a merge end with no turn active is ignored");
        return;
    }
    onMergeEnd(crushed);
}

void CtlGameLoop::handleDropEnd()
{
    if (!_active && !CtlGameCandyDrop::getInstance()->isDispatchingEnd()) {
        log("CtlGameLoop: a drop end with no turn active is ignored");
        return;
    }
    onDropEnd();
}

void CtlGameLoop::onMergeEnd(bool crushed)
{
    // Only ever raised here: later passes of the cascade that hit nothing leave it true until the
    // next tap entry or init() clears it.
    if (_loopType == LOOP_TYPE_USER_EXCHANGE && crushed) _moveCounted = true;
    CtlCandyMerge* merge = CtlCandyMerge::getInstance();
    merge->showTotalScore();
    if (!crushed) {
        logDebug("无效合成");
        // A later tap that hit nothing, while the turn's pieces still fall: their drop end ends the turn.
        if (_active && dropStillOwed()) {
            log("CtlGameLoop: the turn's pieces still fall; the turn ends with their drop");
            return;
        }
        onLoopEnd();
        return;
    }
    logDebug("有效合成");
    startCandyDropSchedule(*merge->getMergeResult() != 0, false);
}

void CtlGameLoop::startCandyDropSchedule(bool specialMade, bool secondTime)
{
    // A new number for each drop gives each its own key, so a drop scheduled by a joining tap does
    // not share the key of one still waiting.
    game::_dropCnt += 1;
    const std::string key = kDropKeyPrefix + std::to_string(game::_dropCnt);
    CtlTileMap* board = game::_ctlTileMap;
    if (!board) {
        log("CtlGameLoop: no board to drop on (%s)", key.c_str());
        return;
    }
    board->scheduleOnce(
        [specialMade, secondTime](float) {
            CtlGameCandyDrop* drop = CtlGameCandyDrop::getInstance();
            // Checked when the timer fires, not when it is set: if another drop is running by
            // then, a repeat is requested from it with this drop's special flag, and no second
            // drop is started over it.
            if (drop->getDropDoing()) {
                logError("[ERROR] ---------- Drop is doing!!!!!!");
                drop->setDropAgain(true, specialMade);
                return;
            }
            if (secondTime) logDebug("second time!!!");
            drop->startCandyDrop(specialMade);
        },
        kDropDelay, key);
}

void CtlGameLoop::onDropEnd()
{
    CtlCandyIdel* idle = CtlCandyIdel::getInstance();
    idle->setCandyTipFlag(false);
    // The check for a possible move comes before the next crush pass, so a reshuffle is requested
    // first. The cell (-1, -1) marks a pass that no tap caused.
    if (!idle->checkHaveEffectiveCandyExchange()) {
        logDebug("---没有能够发生有效移动的糖果进行ReRoll");
        LevelLinks::startReroll();
    }
    CtlCandyMerge::getInstance()->startCandyMerge(Vec2(-1.f, -1.f));
}

void CtlGameLoop::scheduleFollowUpPass(const char* key, float delay)
{
    CtlTileMap* board = game::_ctlTileMap;
    // Without a board there is no timer to carry the pass, so the turn finishes at once. The
    // caller still returns false, which keeps onLoopEnd() from finishing it a second time.
    if (!board) {
        onLoopFinish();
        return;
    }
    // The end of this pass comes back through onMergeEnd() to onLoopEnd(), where the round resumes
    // at the first step not yet marked done.
    board->scheduleOnce([](float) { CtlCandyMerge::getInstance()->startCandyMerge(Vec2(-1.f, -1.f)); }, delay,
                        key);
}

void CtlGameLoop::onLoopEnd()
{
    if (_loopType != LOOP_TYPE_USER_EXCHANGE || _stepRoundsOwed <= 0) {
        onLoopFinish();
        return;
    }
    _afterTurn = true;
    for (;;) {
        // Leaving here does not count the round down, so it is still owed when the step's own pass
        // returns. With two rounds owed, the first completed one takes the count from 2 to 1 and
        // clears the step marks; the second takes it to 0 and the turn finishes.
        if (!runAfterTurnSteps()) return;
        if (--_stepRoundsOwed <= 0) break;
        log("CtlGameLoop: another tap of this turn used a move: its after-turn steps follow");
        _stepDone.fill(false);
    }
    onLoopFinish();
}

bool CtlGameLoop::runAfterTurnSteps()
{
    // Read once per call. After a win the ice and clock steps still run, while the ginger, piggy,
    // diamond and UFO steps are skipped.
    const bool won = CtlWinCondition::getInstance()->getGameWin();
    if (!_stepDone[kStepIceEat]) {
        // Marked before the step runs: its follow-up pass leads back into this method, and an
        // unmarked step would run again.
        _stepDone[kStepIceEat] = true;
        if (LevelLinks::startCandyIceEat()) {
            scheduleFollowUpPass(kIceEatKey, kIceEatDelay);
            return false;
        }
    }
    if (!_stepDone[kStepGinger] && !won) {
        _stepDone[kStepGinger] = true;
        if (LevelLinks::startCandyGinger()) {
            scheduleFollowUpPass(kGingerKey, kGingerDelay);
            return false;
        }
    }
    if (!_stepDone[kStepClock]) {
        _stepDone[kStepClock] = true;
        LevelLinks::processClock();
    }
    if (!_stepDone[kStepPiggy] && !won) {
        _stepDone[kStepPiggy] = true;
        LevelLinks::startCandyPiggy();
    }
    if (!_stepDone[kStepDiamond] && !won) {
        _stepDone[kStepDiamond] = true;
        LevelLinks::startCandyDiamond();
    }
    if (!_stepDone[kStepUfo] && !won) {
        _stepDone[kStepUfo] = true;
        LevelLinks::startCandyUfo();
    }
    if (!_stepDone[kStepSpare] && !won) _stepDone[kStepSpare] = true;
    return true;
}

bool CtlGameLoop::checkLevelEnd()
{
    // The win is tested first, so a turn that reaches the goal with its last move counts as won,
    // not lost.
    if (CtlWinCondition::getInstance()->checkGameWin()) {
        _loopStatus = LOOP_STATUS_WON;
        addWinBonus();
        return true;
    }
    if (CtlGameLose::getInstance()->checkGameLose()) {
        _loopStatus = LOOP_STATUS_LOST;
        return true;
    }
    return false;
}

void CtlGameLoop::onLoopFinish()
{
    CtlCandyIdel* idle = CtlCandyIdel::getInstance();
    idle->setCandyTipFlag(false);
    logDebug("onLoopFinish流程结束!");
    // The turn is closed and its input reason released before the switch, because the branches
    // below may start a reshuffle or hold input again under another reason.
    _active = false;
    _afterTurn = false;
    _stepRoundsOwed = 0;
    CtlGameInput::getInstance()->enableInput(true, CtlGameInput::kGameLoop);
    switch (_loopType) {
    case LOOP_TYPE_DROP_FIRST:
        if (!idle->checkHaveEffectiveCandyExchange()) {
            logDebug("没有能够发生有效移动的糖果进行ReRoll");
            LevelLinks::startReroll();
        }
        // After the first drop the hint is scheduled even when a reshuffle was just started; in
        // the default branch it is one or the other.
        idle->scheduleTip();
        fenmo2d::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(kEventGameStart);
        break;
    case LOOP_TYPE_KILL_SUPER_CANDY:
        idle->stopTip();
        CtlGameInput::getInstance()->enableInput(false, CtlGameInput::kGameWin);
        CtlWinCondition::getInstance()->playBonusTimeAnim();
        break;
    default:
        // A level already decided gets neither a second check nor a hint or reshuffle. Otherwise
        // checkLevelEnd() records the result, and play goes on only if it returns false.
        if (_loopStatus != LOOP_STATUS_PLAYING || checkLevelEnd()) break;
        if (!idle->checkHaveEffectiveCandyExchange()) {
            logDebug("没有能够发生有效移动的糖果进行ReRoll");
            LevelLinks::startReroll();
        } else if (!_hasWaitForDead) {
            idle->scheduleTip();
        }
        break;
    }
    game::_boostClickDisable = false;
}

void CtlGameLoop::setHasWaitForDead(bool wait)
{
    log(wait ? "---------- setHasWaitForDead true" : "---------- setHasWaitForDead false");
    _hasWaitForDead = wait;
}
