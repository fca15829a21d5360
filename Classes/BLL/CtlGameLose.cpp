/*
 * Finds out whether the level is lost and runs the loss sequence. checkGameLose() picks the first
 * cause that applies, stores its code, calls showGameLose() for bookkeeping, sound and the delayed
 * popup, then locks input; setGameLose() takes the same path with the caller's code. Both depend
 * on _lost, which lock() sets last, to keep the sequence from running twice.
 */
#include "CtlGameLose.h"

#include <new>

#include "CtlAudioMgr.h"
#include "CtlGameInput.h"
#include "CtlLevelData.h"
#include "CtlMoveLimit.h"
#include "CtlPlayerSkill.h"
#include "CtlTileMap.h"
#include "GameCandy.h"
#include "LevelLayerHooks.h"
#include "LevelLinks.h"
#include "base/Log.h"
#include "game.h"

namespace {

constexpr const char* kGingerWinSound = "sound_ginger_win.mp3";
constexpr const char* kLoseSound = "sound_game_lose.mp3";

} // namespace

CtlGameLose* CtlGameLose::getInstance()
{
    static CtlGameLose* instance = new (std::nothrow) CtlGameLose();
    return instance;
}

bool CtlGameLose::checkGameLose()
{
    if (_lost) return true;
    // The order decides the reported cause: with no moves left and a clock at zero, the moves (or
    // the time) are named, not the clock.
    if (CtlMoveLimit::getInstance()->getMoveLimit() <= 0) {
        if (CtlLevelData::getInstance()->isTimeLevel()) {
            _code = kCodeTime;
            showGameLose(LOSE_CONDITION_TIME_UP);
        } else {
            _code = kCodeMoves;
            showGameLose(LOSE_CONDITION_NO_MOVES);
        }
    } else if (LevelLinks::gingerWin()) {
        CtlAudioMgr::getInstance()->playEffect(kGingerWinSound);
        _code = kCodeGinger;
        showGameLose(LOSE_CONDITION_GINGER);
    } else if (LevelLinks::clockAtZero()) {
        _code = kCodeClock;
        showGameLose(LOSE_CONDITION_CLOCK);
    } else {
        return false;
    }
    lock();
    return true;
}

void CtlGameLose::setGameLose(int code)
{
    // A loss is reported once, whoever declares it.
    if (_lost) return;
    _code = code;
    showGameLose(LOSE_CONDITION_GINGER);
    lock();
}

void CtlGameLose::lock()
{
    // resetLost() clears only _lost; this input reason stays held until it is released or the gate
    // is emptied.
    CtlGameInput::getInstance()->enableInput(false, CtlGameInput::kGameLose);
    _lost = true;
}

void CtlGameLose::showGameLose(int kind)
{
    CtlPlayerSkill::getInstance()->recordPlayerSkill(PLAYER_SKILL_KIND_LOSE, nullptr);
    CtlPlayerSkill::markLevelResult(game::_lvId);
    CtlAudioMgr* audio = CtlAudioMgr::getInstance();
    audio->stopMusic();
    audio->playEffect(kLoseSound);

    LevelLayerHooks* layer = LevelLayerHooks::get("CtlGameLose popup");
    fenmo2d::Node* host = layer ? layer->getLayerNode() : nullptr;
    // Without a layer only the popup is dropped; the bookkeeping and sound are already done.
    if (!host) return;
    // The layer current when the timer fires opens the popup.
    host->scheduleOnce(
        [kind](float) {
            if (LevelLayerHooks* current = LevelLayerHooks::get("CtlGameLose popup"))
                current->onGameLose(kind);
        },
        kLosePopupDelay, kLosePopupKey);
}

void CtlGameLose::resetLostClock()
{
    CtlTileMap* board = game::_ctlTileMap;
    if (!board) return;
    for (int y = board->getMapMinY(); y <= board->getMapMaxY(); ++y) {
        for (int x = board->getMapMinX(); x <= board->getMapMaxX(); ++x) {
            GameCandy* piece = board->getCandy(fenmo2d::Vec2(static_cast<float>(x), static_cast<float>(y)));
            if (!piece || piece->getType() != CANDY_TYPE_CLOCK) continue;
            const int count = piece->getData();
            // The difference is passed, not the target: a clock at 3 gets 5 added, and one at 8 is
            // left alone.
            if (count <= kClockResetAtMost) LevelLinks::addClockCount(piece, kClockResetTo - count);
        }
    }
}
