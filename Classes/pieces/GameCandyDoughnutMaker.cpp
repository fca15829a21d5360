/*
 * Counts hits on a fixed piece and hands the making of a doughnut to PieceMaker, with the recipe
 * below. beatSelf has no call to dead(), so the maker stays on the board after each hit.
 */
#include "GameCandyDoughnutMaker.h"

#include "GameCandyDoughnut.h"
#include "PieceMaker.h"
#include "RIdezLayer.h"

namespace {

// The doughnut holds the pending colour for 1.15 s in all, the 0.5 s wait plus the 0.65 s jump,
// and then lands with colour 0.
constexpr PieceMaker::Recipe kDoughnut{.pendingColour = CANDY_COLOR_PENDING,
                                       .pendingData = 0,
                                       .picture = "candy_7_0.png",
                                       .wait = 0.5f,
                                       .jumpTime = 0.65f,
                                       .landStage = 0,
                                       .landColour = CANDY_COLOR_NONE};

} // namespace

GameCandyDoughnutMaker::GameCandyDoughnutMaker()
{
    setBehaviour(CandyBehaviour::kFixed);
}

void GameCandyDoughnutMaker::candyInit(fenmo2d::Vec2 cell, CANDY_TYPE type, CANDY_COLOR colour, int data,
                                       CANDY_FAKE fake)
{
    GameCandy::candyInit(cell, type, colour, data, fake);
    // Only the low four bits are the count: data 19 starts at 3, while the scene name uses the
    // whole 19.
    _hitCounter = _data & 15;
    _sceneNode = addSceneNode(initSceneFile());
}

void GameCandyDoughnutMaker::beatSelf(bool)
{
    if (PieceMaker::countHit(_hitCounter, _data & 15)) makeDoughnut();
}

GameCandyDoughnut* GameCandyDoughnutMaker::makeDoughnut()
{
    if (_sceneNode) _sceneNode->iPlayAnim("efx");
    return PieceMaker::make(_logicPos, kDoughnut);
}
