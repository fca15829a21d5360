/*
 * Swaps the registered piggies with neighbours in two stages. startCandyPiggy first walks the
 * piggies, and moveToNext changes board cells and logic positions at once, so a later piggy sees
 * the board as the earlier ones left it. Displaced pieces are only noted in a shared list and
 * slide after the walk, to wherever they ended up.
 */
#include "CtlCandyPiggy.h"

#include <algorithm>
#include <new>

#include "2d/ActionInterval.h"
#include "CtlAudioMgr.h"
#include "CtlTileMap.h"
#include "GameCandyPiggy.h"
#include "OrvUtil.h"
#include "base/Log.h"
#include "game.h"

using fenmo2d::Vec2;

CtlCandyPiggy* CtlCandyPiggy::getInstance()
{
    static CtlCandyPiggy* instance = new (std::nothrow) CtlCandyPiggy();
    return instance;
}

void CtlCandyPiggy::init()
{
    fenmo2d::logDebug("CtlCandyPiggy init\n");
    _piggies.clear();
    _displaced.clear();
}

void CtlCandyPiggy::registerPiggy(GameCandyPiggy* piggy)
{
    _piggies.push_back(piggy);
}

void CtlCandyPiggy::removePiggy(GameCandyPiggy* piggy)
{
    auto it = std::find(_piggies.begin(), _piggies.end(), piggy);
    if (it != _piggies.end()) _piggies.erase(it);
}

void CtlCandyPiggy::candyProcess(GameCandy* piece)
{
    if (std::find(_displaced.begin(), _displaced.end(), piece) == _displaced.end())
        _displaced.push_back(piece);
}

void CtlCandyPiggy::forgetPiece(GameCandy* piece)
{
    std::erase(_displaced, piece);
    std::erase_if(_piggies, [piece](GameCandyPiggy* p) { return static_cast<GameCandy*>(p) == piece; });
}

bool CtlCandyPiggy::moveToNext(GameCandyPiggy* piggy)
{
    CtlTileMap* board = game::_ctlTileMap;
    if (!board || !piggy) return false;
    const Vec2 from = piggy->getLogicPos();
    std::vector<Vec2> candidates = {OrvUtil::up(from), OrvUtil::down(from), OrvUtil::left(from),
                                    OrvUtil::right(from)};
    while (!candidates.empty()) {
        const size_t i = static_cast<size_t>(OrvUtil::rand()) % candidates.size();
        const Vec2 target = candidates[i];
        GameCandy* other = board->getCandy(target);
        if (!other || !other->canDrop() || other->getType() == CANDY_TYPE_PIGGY) {
            // A refused neighbour leaves the draw, so each is tried at most once and the loop ends
            // after four refusals at the latest.
            candidates.erase(candidates.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        board->setCandy(target, piggy);
        board->setCandy(from, other);
        piggy->updateLogicPos(target);
        other->updateLogicPos(from);
        // Noted here but not slid yet, since a later piggy may displace the same piece again.
        candyProcess(other);
        CtlAudioMgr::getInstance()->playEffect(kSwapSound, kSoundInterval);
        piggy->slideTo(board->getGridPosition(target), kSlideTime);
        return true;
    }
    return false;
}

bool CtlCandyPiggy::startCandyPiggy()
{
    _displaced.clear();
    bool moved = false;
    // A move changes no registration: the list stays as it is while it is walked.
    for (GameCandyPiggy* piggy : _piggies) {
        // Ends the whole walk, not just this piggy's turn; piggies earlier in the list keep their
        // moves, and the pieces they displaced still slide below.
        if (piggy->isLock()) break;
        moved |= moveToNext(piggy);
    }
    if (CtlTileMap* board = game::_ctlTileMap)
        for (GameCandy* piece : _displaced) {
            // A piece pushed from one cell to a second and then a third is listed once, so it gets
            // one count and one slide, straight to the third.
            piece->addMoveEndCounter(1);
            piece->slideTo(board->getGridPosition(piece->getLogicPos()), kSlideTime);
        }
    _displaced.clear();
    return moved;
}
