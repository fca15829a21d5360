/*
 * Carries the shared life of a crush effect: placing its node, showing a pooled picture, hitting
 * cells and keeping the class-wide count of running effects. A derived effect calls
 * placeOnBoard(), then showPooledPicture() and addEfxCounter(), hits cells through beatObj() and
 * finishes with reduceEfxCounter(). Logic and picture end independently, each setting its own
 * flag, and checkRemove() takes the node out once both are set.
 */
#include "EfxCandyDie.h"

#include "CtlCandyMerge.h"
#include "CtlGameLoop.h"
#include "CtlTileMap.h"
#include "GameCandy.h"
#include "GameTile.h"
#include "LevelLinks.h"
#include "OrvUtil.h"
#include "RIdezLayer.h"
#include "base/Log.h"
#include "game.h"

using fenmo2d::Vec2;

int EfxCandyDie::_efxCounter = 0;
bool EfxCandyDie::_isAllEfxNotComplete = false;

int EfxCandyDie::deathStrength(EFX_TYPE type)
{
    // Kinds without a case, the two one-direction big crosses and the rainbows among them, get a
    // fixed 2. For the small cross a draw of 0 to 2 gives 2 and a higher one gives 1; for
    // kill-all, 0 and 1 give 2, 2 gives 1 and the rest give 3.
    switch (type) {
    case EFX_TYPE_HOR:
    case EFX_TYPE_VER:
    case EFX_TYPE_BOMB:
        return 1;
    case EFX_TYPE_SMALL_CROSS:
        return OrvUtil::randomInt(0, 9) > 2 ? 1 : 2;
    case EFX_TYPE_BIG_CROSS:
    case EFX_TYPE_BIG_BOMB:
        return OrvUtil::randomInt(0, 1) == 0 ? 2 : 1;
    case EFX_TYPE_KILL_ALL: {
        const int draw = OrvUtil::randomInt(0, 4);
        if (draw <= 1) return 2;
        return draw == 2 ? 1 : 3;
    }
    default:
        return 2;
    }
}

EfxCandyDie::~EfxCandyDie()
{
    // An effect destroyed in mid-run still leaves the count, but unlike reduceEfxCounter() this
    // does not call onAllEfxEnd(). The test for a positive count keeps it from going below 0 if it
    // was reset in the meantime.
    if (!_countedIn || _logicFinished) return;
    if (_efxCounter > 0) _efxCounter -= 1;
    if (_efxCounter < 1) _isAllEfxNotComplete = false;
    fenmo2d::log("EfxCandyDie: an effect went before it ended; the count is now %d", _efxCounter);
}

void EfxCandyDie::resetEfxCounter()
{
    _efxCounter = 0;
    fenmo2d::logDebug("---------- EfxCandyDie resetEfxCounter - _efxCounter = 0");
}

void EfxCandyDie::start(Vec2, CANDY_COLOR) {}

void EfxCandyDie::beatObj(Vec2 cell, EFX_TYPE type)
{
    CtlCandyMerge* merge = CtlCandyMerge::getInstance();
    if (merge->posInKillMap(cell)) return;
    CtlTileMap* board = game::_ctlTileMap;
    if (!board) return;
    GameCandy* piece = board->getCandy(cell);
    if (!piece) {
        GameTile* tile = board->getTile(cell);
        if (!tile) return;
        merge->setKillMap({cell.x, cell.y, true});
        tile->beat(true, true);
        return;
    }
    // The cell is marked before the piece is beaten, so a hit that comes back to it from within
    // beat() is refused. The strength is also set first, so that it is in place when beat() runs.
    merge->setKillMap({cell.x, cell.y, true});
    piece->setDeadLowEfx(deathStrength(type));
    piece->beat(true, false);
}

void EfxCandyDie::addEfxCounter()
{
    _isAllEfxNotComplete = true;
    _countedIn = true;
    _efxCounter += 1;
    fenmo2d::logDebug("---------- EfxCandyDie addEfxCounter - _efxCounter++, now %d", _efxCounter);
}

void EfxCandyDie::reduceEfxCounter()
{
    if (_logicFinished) {
        fenmo2d::logWarning("EfxCandyDie: an effect counted out twice; the second is ignored");
        return;
    }
    // The pass's end may run the turn on; this node stays valid until its own checkRemove.
    retain();
    _efxCounter -= 1;
    fenmo2d::logDebug("---------- EfxCandyDie reduceEfxCounter - _efxCounter--, now %d", _efxCounter);
    fenmo2d::logDebug("特殊糖果计数器为:%d", _efxCounter);
    // With three effects running the count goes 3, 2, 1, 0, and only the last step gets here. The
    // flag is cleared before the call, so isAllEfxNotCompleted() already reads false inside
    // onAllEfxEnd(), while this effect's isLogicFinished() does not yet read true.
    if (_efxCounter < 1) {
        _isAllEfxNotComplete = false;
        CtlCandyMerge::getInstance()->onAllEfxEnd();
    }
    _logicFinished = true;
    checkRemove();
    release();
}

void EfxCandyDie::finishAni()
{
    _animFinished = true;
    checkRemove();
}

void EfxCandyDie::checkRemove()
{
    // Whichever of the two ends comes second removes the node. That can free it, so callers should
    // not touch members afterwards unless they hold a reference.
    if (_logicFinished && _animFinished) removeFromParent();
}

bool EfxCandyDie::placeOnBoard(Vec2 cell, CANDY_COLOR colour)
{
    _cell = cell;
    _colour = colour;
    CtlTileMap* board = game::_ctlTileMap;
    fenmo2d::Node* layer = LevelLinks::effectLayer();
    // On false the node has no parent, and the caller still owns the picture it took from the pool
    // and must give it back.
    if (!board || !layer) {
        fenmo2d::logWarning("EfxCandyDie: no board or effect layer; the effect at (%d, %d) is not shown",
                            static_cast<int>(cell.x), static_cast<int>(cell.y));
        return false;
    }
    layer->addChild(this);
    setPosition(board->getGridPosition(cell));
    return true;
}

void EfxCandyDie::showPooledPicture(RIdezLayer* picture, const std::string& timeline,
                                    const std::string& giveBackKey, PictureGiveBack giveBack, float showDelay,
                                    const std::string& showKey)
{
    if (!picture) {
        fenmo2d::logWarning("EfxCandyDie: no picture for the timeline %s", timeline.c_str());
        // A missing picture counts as a finished one; otherwise the node would stay in the layer
        // after its logic ended.
        finishAni();
        return;
    }
    addChild(picture);
    // The effect holds the picture now: should the level end first, it goes with the effect.
    picture->release();
    auto play = [this, picture, timeline, giveBackKey, giveBack] {
        picture->setVisible(true);
        picture->iPlayAnim(timeline);
        // The picture may be freed by the give-back: nothing touches it afterwards.
        picture->scheduleOnce(
            [this, picture, giveBack](float) {
                // The effect holds the picture as its parent, so this extra reference keeps it
                // alive through the removal and is then handed on to giveBack.
                picture->retain();
                picture->removeFromParent();
                giveBack(picture);
                finishAni();
            },
            picture->iAnimTime(timeline), giveBackKey);
    };
    if (showDelay <= 0.f) {
        play();
        return;
    }
    // The picture is already a child but stays hidden until the delay is over. Its give-back timer
    // starts only when it plays, so the picture ends at showDelay plus the length of the timeline.
    picture->setVisible(false);
    scheduleOnce([play](float) { play(); }, showDelay, showKey);
}

EfxCandyDie::Bounds EfxCandyDie::usedArea()
{
    CtlTileMap* board = game::_ctlTileMap;
    if (!board) return {};
    return {board->getMapMinX(), board->getMapMaxX(), board->getMapMinY(), board->getMapMaxY()};
}

void EfxCandyDie::releaseWaitForDead()
{
    // Reads globals only and no state of the effect, which matters because callers run it after
    // the count-out that may have removed the node.
    if (game::_inputForbiddenDisable) CtlGameLoop::getInstance()->setHasWaitForDead(false);
}
