/*
 * Turns into another piece when hit. candyInit takes the hat list from CtlLevelData, and beatSelf
 * dies first, then decodes a random word of that list and has the board create the piece in the
 * cell just given up. Each hat draws from its own copy of the list.
 */
#include "GameCandyHat.h"

#include "2d/ParticleSystemQuad.h"
#include "CtlAudioMgr.h"
#include "CtlLevelData.h"
#include "CtlTileMap.h"
#include "LevelLinks.h"
#include "OrvUtil.h"
#include "RIdezLayer.h"
#include "base/Log.h"
#include "game.h"

GameCandyHat::GameCandyHat()
{
    setBehaviour(CandyBehaviour::kFallingColoured);
}

void GameCandyHat::candyInit(fenmo2d::Vec2 cell, CANDY_TYPE type, CANDY_COLOR colour, int data,
                             CANDY_FAKE fake)
{
    GameCandy::candyInit(cell, type, colour, data, fake);
    _hatList = CtlLevelData::getInstance()->getHat();
    _sceneNode = addSceneNode(initSceneFile());
}

void GameCandyHat::beatSelf(bool)
{
    CtlAudioMgr::getInstance()->playEffect(kHitSound, kHitSoundInterval);
    dead();
    if (_hatList.empty()) {
        fenmo2d::logWarning(
            "GameCandyHat: the level has no hat list; the hat at (%d, %d) leaves its cell empty",
            static_cast<int>(_logicPos.x), static_cast<int>(_logicPos.y));
        return;
    }
    // Both bounds are valid indices: three words give 0 and 2. An empty list would make the upper
    // bound -1, so the return above must stay ahead of this draw.
    const int i = OrvUtil::randomInt(0, static_cast<int>(_hatList.size()) - 1);
    const CandyWord piece = CandyWord::decode(_hatList[static_cast<size_t>(i)]);
    if (CtlTileMap* board = game::_ctlTileMap)
        board->createCandy(_logicPos, piece.type, piece.colour, piece.data);
}

void GameCandyHat::showDeadEfx()
{
    CtlTileMap* board = game::_ctlTileMap;
    fenmo2d::Node* layer = LevelLinks::effectLayer();
    auto* efx = dynamic_cast<RIdezLayer*>(RIdezLayer::Layer(kDeadEfxFile));
    // The board gives the position and the layer the parent, so if either or the effect itself is
    // lacking, nothing is attached and only a warning is left.
    if (!board || !layer || !efx) {
        fenmo2d::logWarning("GameCandyHat: effect %s not shown at (%d, %d)", kDeadEfxFile,
                            static_cast<int>(_logicPos.x), static_cast<int>(_logicPos.y));
        return;
    }
    layer->addChild(efx);
    efx->setPosition(board->getGridPosition(_logicPos));
    for (const char* name : {"node1", "node2", "node3"})
        if (fenmo2d::ParticleSystemQuad* particles = efx->getParticle(name)) particles->resetSystem();
    efx->iPlayAnimOnce("impact");
}
