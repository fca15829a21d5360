/*
 * Builds a coloured piece whose presence on the board is mirrored in the CtlCandyGinger singleton.
 * candyInit registers it, beatSelf removes it before dying, and the destructor has it forgotten
 * for gingers that go without being hit. The picture and the death effect are both looked up with
 * the same colour index, so the two tables must stay parallel.
 */
#include "GameCandyGinger.h"

#include <string>

#include "CtlAudioMgr.h"
#include "CtlCandyGinger.h"
#include "CtlTileMap.h"
#include "RIdezLayer.h"
#include "base/Log.h"
#include "game.h"

namespace {

// Pictures and death effects by colour; entry 0 is the colourless ginger.
constexpr const char* kScenes[] = {"Candy_Init_13_0.scenova", "Candy_Init_13_1.scenova",
                                   "Candy_Init_13_2.scenova", "Candy_Init_13_3.scenova",
                                   "Candy_Init_13_4.scenova", "Candy_Init_13_5.scenova",
                                   "Candy_Init_13_6.scenova"};
constexpr const char* kDeathEffects[] = {"efx_die_Candy_13_0.scenova", "efx_die_Candy_13_1.scenova",
                                         "efx_die_Candy_13_2.scenova", "efx_die_Candy_13_3.scenova",
                                         "efx_die_Candy_13_4.scenova", "efx_die_Candy_13_5.scenova",
                                         "efx_die_Candy_13_6.scenova"};

// A colour outside red to orange falls back to entry 0, which keeps the index inside both
// seven-entry tables: colour 6 gives entry 6, colour 7 gives entry 0.
int pictureIndex(CANDY_COLOR colour)
{
    return colour >= CANDY_COLOR_RED && colour <= CANDY_COLOR_ORANGE ? static_cast<int>(colour) : 0;
}

} // namespace

const char* GameCandyGinger::sceneFileFor(CANDY_COLOR colour)
{
    return kScenes[pictureIndex(colour)];
}

GameCandyGinger::GameCandyGinger()
{
    setBehaviour({.hasColor = true,
                  .canMove = true,
                  .canDrop = true,
                  .canMerge = true,
                  .isNormalCandyType = false,
                  .mergeType = 1,
                  .affectsTile = true,
                  .canCrush = false,
                  .isFixed = false});
}

GameCandyGinger::~GameCandyGinger()
{
    CtlCandyGinger::getInstance()->forgetPiece(this);
}

void GameCandyGinger::candyInit(fenmo2d::Vec2 cell, CANDY_TYPE type, CANDY_COLOR colour, int data,
                                CANDY_FAKE fake)
{
    GameCandy::candyInit(cell, type, colour, data, fake);
    // Chosen from the _color member, as the death effect is, so the base initialisation has to run
    // first.
    const char* file = sceneFileFor(_color);
    _sceneNode = dynamic_cast<RIdezLayer*>(RIdezLayer::Layer(file));
    if (_sceneNode)
        addChild(_sceneNode);
    else
        fenmo2d::logError("[ERROR]: GameCandyGinger: %s could not be read; ginger %d shows nothing", file,
                          _candyId);
    _bornPos = cell;
    // A piece made with a fake flag keeps its picture and birth cell but is neither registered nor
    // animated, so the controller does not handle it as a new ginger.
    if (fake != CANDY_FAKE_NONE) return;
    fenmo2d::logDebug("tCtlCandyGinger.registerGinger");
    CtlCandyGinger::getInstance()->registerGinger(this);
    if (_sceneNode) _sceneNode->iPlayAnim("huxi");
}

void GameCandyGinger::beatSelf(bool)
{
    CtlAudioMgr::getInstance()->playEffect(kDieSound);
    CtlCandyGinger::getInstance()->removeGinger(this);
    dead();
}

void GameCandyGinger::showDeadEfx()
{
    if (CtlTileMap* board = game::_ctlTileMap)
        board->playEfxInLogicPos(kDeathEffects[pictureIndex(_color)], "impact", _logicPos);
}
