/*
 * Spreads ice eaters over the board: a step picks eaters at random until one swallows a
 * neighbouring piece, and a new eater is created in that piece's cell. startCandyIceEat drives it
 * and leaves each try to randomMove. They depend on the registered eaters and on one flag, which
 * removeIceEat lowers and the next step raises again. So a destruction costs one step of
 * spreading, however many eaters went before it.
 */
#include "CtlCandyIceEat.h"

#include <algorithm>
#include <new>

#include "CtlTileMap.h"
#include "GameCandyIceEat.h"
#include "OrvUtil.h"
#include "RIdezLayer.h"
#include "base/Director.h"
#include "base/EventDispatcher.h"
#include "base/Log.h"
#include "game.h"

using fenmo2d::Vec2;

CtlCandyIceEat* CtlCandyIceEat::getInstance()
{
    static CtlCandyIceEat* instance = new (std::nothrow) CtlCandyIceEat();
    return instance;
}

void CtlCandyIceEat::init()
{
    fenmo2d::logDebug("CtlCandyIceEat init");
    _eaters.clear();
    _noneDestroyed = true;
}

void CtlCandyIceEat::registerIceEat(GameCandyIceEat* eater)
{
    _eaters.push_back(eater);
}

// The flag falls even when the eater is not in the list; startCandyIceEat reads and resets it.
void CtlCandyIceEat::removeIceEat(GameCandyIceEat* eater)
{
    _noneDestroyed = false;
    std::erase(_eaters, eater);
}

void CtlCandyIceEat::forgetPiece(GameCandy* piece)
{
    std::erase_if(_eaters, [piece](GameCandyIceEat* e) { return static_cast<GameCandy*>(e) == piece; });
}

bool CtlCandyIceEat::startCandyIceEat()
{
    if (!_noneDestroyed) {
        _noneDestroyed = true;
        return false;
    }
    // The copy lets an eater with nothing to eat drop out of this step while it stays registered.
    // With three blocked eaters each is tried once and the answer is false.
    std::vector<GameCandyIceEat*> left = _eaters;
    while (!left.empty()) {
        const size_t i = static_cast<size_t>(OrvUtil::rand()) % left.size();
        if (randomMove(left[i])) return true;
        left.erase(left.begin() + static_cast<std::ptrdiff_t>(i));
    }
    return false;
}

bool CtlCandyIceEat::randomMove(GameCandyIceEat* eater)
{
    CtlTileMap* board = game::_ctlTileMap;
    if (!board || !eater) return false;
    const Vec2 at = eater->getLogicPos();
    std::vector<Vec2> candidates = {OrvUtil::up(at), OrvUtil::down(at), OrvUtil::left(at),
                                    OrvUtil::right(at)};
    while (!candidates.empty()) {
        const size_t i = static_cast<size_t>(OrvUtil::rand()) % candidates.size();
        const Vec2 cell = candidates[i];
        GameCandy* piece = board->getCandy(cell);
        const bool edible = piece && piece->canDrop() &&
                            (piece->getType() == CANDY_TYPE_NORMAL || piece->getType() == CANDY_TYPE_CLOCK);
        if (!edible) {
            candidates.erase(candidates.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        if (eater->isMachine())
            if (RIdezLayer* look = eater->getIceEat()) look->iPlayAnim("iceEat_machineEat");
        // Type, colour and data are read before the removal, since the piece must not be used
        // after it; the birth animation takes them.
        const CANDY_TYPE type = piece->getType();
        const CANDY_COLOR colour = piece->getColor();
        const int data = piece->getData();
        board->removeCandyWithoutCrush(piece);
        auto* born =
            dynamic_cast<GameCandyIceEat*>(board->createCandy(cell, CANDY_TYPE_ICE_EAT, CANDY_COLOR_NONE, 0));
        if (born) {
            // The two cells are side neighbours, so an equal x means a vertical bite, and a larger
            // y lies below.
            if (cell.x == at.x) {
                if (cell.y > at.y)
                    born->downEatAnim(type, colour, data);
                else
                    born->upEatAnim(type, colour, data);
            } else if (cell.x > at.x) {
                born->rightEatAnim(type, colour, data);
            } else {
                born->leftEatAnim(type, colour, data);
            }
        }
        fenmo2d::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(kEventEatCandy, nullptr);
        return true;
    }
    return false;
}
