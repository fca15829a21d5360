/*
 * Turns a kind number into a ready piece in two steps: newPiece constructs the class for the kind,
 * and creatCandy then hands over ownership, runs init and finally the virtual candyInit. The class
 * constructor has set the behaviour flags by the time candyInit runs. Callers get either a fully
 * initialised piece or null.
 */
#include "GameCandyFactory.h"

#include <new>

#include "GameCandyBomb.h"
#include "GameCandyClock.h"
#include "GameCandyCoco.h"
#include "GameCandyDiamond.h"
#include "GameCandyDoughnut.h"
#include "GameCandyDoughnutMaker.h"
#include "GameCandyEggMaker.h"
#include "GameCandyFilbert.h"
#include "GameCandyGift.h"
#include "GameCandyGinger.h"
#include "GameCandyHat.h"
#include "GameCandyHor.h"
#include "GameCandyIce.h"
#include "GameCandyIceEat.h"
#include "GameCandyNormal.h"
#include "GameCandyPiggy.h"
#include "GameCandyRainbow.h"
#include "GameCandyToaster.h"
#include "GameCandyUfo.h"
#include "GameCandyVer.h"
#include "GameCandyWasher.h"
#include "base/Log.h"

namespace {

// Takes the kind by pointer because it may rewrite it: the alias kind becomes the layered
// blocker's own kind, and the caller must pass that changed value on. Allocation does not throw,
// so the result can be null.
GameCandy* newPiece(CANDY_TYPE* type)
{
    switch (*type) {
    case CANDY_TYPE_HOR:
        return new (std::nothrow) GameCandyHor();
    case CANDY_TYPE_VER:
        return new (std::nothrow) GameCandyVer();
    case CANDY_TYPE_BOMB:
        return new (std::nothrow) GameCandyBomb();
    case CANDY_TYPE_RAINBOW:
        return new (std::nothrow) GameCandyRainbow();
    case CANDY_TYPE_DOUGHNUT:
        return new (std::nothrow) GameCandyDoughnut();
    case CANDY_TYPE_COCO_ALIAS:
        *type = CANDY_TYPE_COCO;
        return new (std::nothrow) GameCandyCoco();
    case CANDY_TYPE_COCO:
        return new (std::nothrow) GameCandyCoco();
    case CANDY_TYPE_FILBERT:
        return new (std::nothrow) GameCandyFilbert();
    case CANDY_TYPE_CLOCK:
        return new (std::nothrow) GameCandyClock();
    case CANDY_TYPE_GINGER:
        return new (std::nothrow) GameCandyGinger();
    case CANDY_TYPE_ICE:
        return new (std::nothrow) GameCandyIce();
    case CANDY_TYPE_ICE_EAT:
        return new (std::nothrow) GameCandyIceEat();
    case CANDY_TYPE_TOASTER:
        return new (std::nothrow) GameCandyToaster();
    case CANDY_TYPE_PIGGY:
        return new (std::nothrow) GameCandyPiggy();
    case CANDY_TYPE_DIAMOND:
        return new (std::nothrow) GameCandyDiamond();
    case CANDY_TYPE_HAT:
        return new (std::nothrow) GameCandyHat();
    case CANDY_TYPE_GIFT:
        return new (std::nothrow) GameCandyGift();
    case CANDY_TYPE_DOUGHNUT_MAKER:
        return new (std::nothrow) GameCandyDoughnutMaker();
    case CANDY_TYPE_WASHER:
        return new (std::nothrow) GameCandyWasher();
    case CANDY_TYPE_UFO:
        return new (std::nothrow) GameCandyUfo();
    case CANDY_TYPE_EGG_MAKER:
        return new (std::nothrow) GameCandyEggMaker();
    // Catches each kind without a case above, kind 0 included, which is why creatCandy has to turn
    // kind 0 away first. The number in type is left as it was.
    default:
        return new (std::nothrow) GameCandyNormal();
    }
}

} // namespace

GameCandy* GameCandyFactory::creatCandy(fenmo2d::Vec2 cell, CANDY_TYPE type, CANDY_COLOR colour, int data,
                                        CANDY_FAKE fake)
{
    if (type == CANDY_TYPE_NONE) {
        fenmo2d::logError("[ERROR]: GameCandyFactory: kind 0 is an empty cell; no piece made at (%d, %d)",
                          static_cast<int>(cell.x), static_cast<int>(cell.y));
        return nullptr;
    }
    // From here on type may differ from the argument: called with 26, the piece is initialised as
    // 10, so names built from its kind use 10.
    GameCandy* piece = newPiece(&type);
    if (!piece) return nullptr;
    // Done before init, so that a piece whose init fails is released by the pool and the early
    // return leaks nothing. A caller that wants to keep the piece must retain it or add it to a
    // parent before the pool drains.
    piece->autorelease();
    if (!piece->init()) return nullptr;
    // Virtual call: it reaches the override of the class chosen above, which loads the look and,
    // for some kinds, registers with a counter or controller.
    piece->candyInit(cell, type, colour, data, fake);
    return piece;
}
