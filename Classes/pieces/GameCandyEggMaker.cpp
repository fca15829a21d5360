/*
 * Counts hits on a fixed piece and has PieceMaker turn a candy into an egg, using the recipe
 * below. The animation belongs to the hit and not to the making, so it plays in beatSelf before
 * the count is checked.
 */
#include "GameCandyEggMaker.h"

#include "GameCandyDoughnut.h"
#include "PieceMaker.h"
#include "RIdezLayer.h"

namespace {

// The pending data must not be 0, because GameCandyDoughnut::candyInit decides from it that the
// piece is an egg. The colour can be 0 from the start, as stage 99 already marks the flight.
constexpr PieceMaker::Recipe kEgg{.pendingColour = CANDY_COLOR_NONE,
                                  .pendingData = GameCandyDoughnut::kPendingEggStage,
                                  .picture = "candy_7_0_2.png",
                                  .wait = 0.f,
                                  .jumpTime = 0.4f,
                                  .landStage = 2,
                                  .landColour = CANDY_COLOR_NONE};

} // namespace

GameCandyEggMaker::GameCandyEggMaker()
{
    setBehaviour(CandyBehaviour::kFixed);
}

void GameCandyEggMaker::candyInit(fenmo2d::Vec2 cell, CANDY_TYPE type, CANDY_COLOR colour, int data,
                                  CANDY_FAKE fake)
{
    GameCandy::candyInit(cell, type, colour, data, fake);
    _hitCounter = _data & 15;
    _sceneNode = addSceneNode(initSceneFile());
}

void GameCandyEggMaker::beatSelf(bool)
{
    if (_sceneNode) _sceneNode->iPlayAnim("efx");
    if (PieceMaker::countHit(_hitCounter, _data & 15)) makeEgg();
}

GameCandyDoughnut* GameCandyEggMaker::makeEgg()
{
    return PieceMaker::make(_logicPos, kEgg);
}
