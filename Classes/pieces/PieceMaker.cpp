/*
 * Swaps a random normal candy for a pending doughnut piece at once, then lets a flying picture
 * reveal it. The board changes before the flight starts, so the picture affects only when the
 * piece gets its look. Makers call countHit for each hit and make when it returns true.
 */
#include "PieceMaker.h"

#include <memory>

#include "2d/ActionInstant.h"
#include "2d/ActionInterval.h"
#include "2d/Sprite.h"
#include "CtlTileMap.h"
#include "GameCandyDoughnut.h"
#include "LevelLinks.h"
#include "base/Log.h"
#include "game.h"

bool PieceMaker::countHit(int& counter, int restart)
{
    // With counter and restart both 3, the first hit leaves 2 and returns false; the second
    // reaches 1, resets it to 3 and returns true.
    if (counter <= 1) return false;
    counter -= 1;
    if (counter != 1) return false;
    counter = restart;
    return true;
}

GameCandyDoughnut* PieceMaker::make(const fenmo2d::Vec2& makerCell, const Recipe& recipe)
{
    CtlTileMap* board = game::_ctlTileMap;
    if (!board) return nullptr;
    GameCandy* candy = board->randomFindCandy({CANDY_TYPE_NORMAL});
    if (!candy) {
        fenmo2d::logWarning("PieceMaker: no normal candy on the board; the maker at (%d, %d) makes nothing",
                            static_cast<int>(makerCell.x), static_cast<int>(makerCell.y));
        return nullptr;
    }
    // Copied before the beat, because the candy may not be usable afterwards and its cell is
    // needed for the new piece and the flight.
    const fenmo2d::Vec2 target = candy->getLogicPos();
    candy->beat(false, false);
    auto* placed = dynamic_cast<GameCandyDoughnut*>(
        board->createCandy(target, CANDY_TYPE_DOUGHNUT, recipe.pendingColour, recipe.pendingData));
    // Null when nothing was created or the result is not a doughnut piece; the normal candy has
    // been beaten by then all the same.
    if (!placed) return nullptr;

    fenmo2d::Node* layer = LevelLinks::effectLayer();
    fenmo2d::Sprite* flying = fenmo2d::Sprite::createWithSpriteFrameName(recipe.picture);
    if (!layer || !flying) {
        // Without its flight the piece takes its look at once.
        fenmo2d::logWarning("PieceMaker: the flight of %s is not shown", recipe.picture);
        placed->showCandy(recipe.landStage, recipe.landColour);
        return placed;
    }
    layer->addChild(flying);
    flying->setPosition(board->getGridPosition(makerCell));

    // Whatever becomes of the piece before the landing, the flight keeps it
    // alive; the reference goes with the landing's function.
    placed->retain();
    std::shared_ptr<GameCandyDoughnut> held(placed, [](GameCandyDoughnut* p) { p->release(); });
    // Copied out of the recipe, which is only a reference and may be gone when the picture lands.
    const int stage = recipe.landStage;
    const CANDY_COLOR colour = recipe.landColour;
    auto* land = fenmo2d::CallFunc::create([flying, held, stage, colour]() {
        held->showCandy(stage, colour); // nothing once the piece is dead
        flying->removeFromParent();
    });

    fenmo2d::Vector<fenmo2d::FiniteTimeAction*> steps;
    if (recipe.wait > 0.f) {
        flying->setScale(0.f);
        steps.pushBack(fenmo2d::DelayTime::create(recipe.wait));
        // A zero-length scale shows the picture at the moment the wait ends. With wait 0.5 and
        // jumpTime 0.4, the piece takes its look after about 0.9 s.
        steps.pushBack(fenmo2d::ScaleTo::create(0.f, 1.f));
    }
    steps.pushBack(fenmo2d::JumpTo::create(recipe.jumpTime, board->getGridPosition(target), kJumpHeight, 1));
    // Must be the last step, since it removes the node that runs the sequence.
    steps.pushBack(land);
    flying->runAction(fenmo2d::Sequence::create(steps));
    return placed;
}
