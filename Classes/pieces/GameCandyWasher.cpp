/*
 * Lays paper on tiles in two ways, chosen by the data word. A washer stays in place, counts hits
 * and, each time the count runs down, sends one paper flying to a random tile. A soap moves and
 * falls like other pieces; its first hit kills it and papers its own tile and the neighbours that
 * allow it. Both rely on tileCanWash to choose tiles other than the soap's own.
 */
#include "GameCandyWasher.h"

#include <memory>

#include "2d/ActionInstant.h"
#include "2d/ActionInterval.h"
#include "2d/Sprite.h"
#include "CtlAudioMgr.h"
#include "CtlCandyNum.h"
#include "CtlLevelData.h"
#include "CtlTileMap.h"
#include "GameTile.h"
#include "LevelLinks.h"
#include "OrvUtil.h"
#include "RIdezLayer.h"
#include "base/Log.h"
#include "game.h"

using fenmo2d::Vec2;

GameCandyWasher::GameCandyWasher()
{
    setBehaviour(CandyBehaviour::kFalling);
}

void GameCandyWasher::candyInit(Vec2 cell, CANDY_TYPE type, CANDY_COLOR colour, int data, CANDY_FAKE fake)
{
    GameCandy::candyInit(cell, type, colour, data, fake);
    _washType = data;
    if (_washType == kWashTypeWasher)
        _hitCounter = kWasherHits;
    else if (fake == CANDY_FAKE_NONE)
        CtlCandyNumSoap::getInstance()->createOneCandy();
    _sceneNode = addSceneNode(initSceneFile());
    const bool soap = _washType == kWashTypeSoap;
    // These override the falling preset from the constructor. Because a washer becomes fixed,
    // tileCanWash also refuses the tile under it.
    _canMove = soap;
    _canDrop = soap;
    _isFixed = !soap;
}

void GameCandyWasher::beatSelf(bool)
{
    switch (_washType) {
    case kWashTypeWasher:
        // The counter washes on reaching 1, not 0, so a wash takes kWasherHits - 1 hits: if
        // kWasherHits were 4, hits would give 3, 2, then 1, which washes and restarts at 4.
        if (_hitCounter <= 1) return;
        _hitCounter -= 1;
        if (_hitCounter == 1) {
            washerWash();
            _hitCounter = kWasherHits;
        }
        return;
    case kWashTypeSoap:
        CtlAudioMgr::getInstance()->playEffect(kSoapSound, kHitSoundInterval);
        dead();
        soapWash();
        CtlCandyNumSoap::getInstance()->collectCandy();
        return;
    default:
        fenmo2d::logError("[ERROR]: incorrect wash type\n");
        return;
    }
}

void GameCandyWasher::showDeadEfx()
{
    if (_washType != kWashTypeSoap) return;
    if (CtlTileMap* board = game::_ctlTileMap)
        board->playEfxInLogicPos(kSoapDeadEfxFile, "impact", _logicPos);
}

bool GameCandyWasher::tileCanWash(const Vec2& cell) const
{
    // Must come before the index is computed, since callers pass cells beyond the board's edge.
    if (!(cell.x >= 0.f && cell.x < kLevelColumns && cell.y >= 0.f && cell.y < kLevelRows)) return false;
    // The level's map is stored row by row: with 9 columns, cell (3, 2) would be entry 2 * 9 + 3 =
    // 21. An entry of 0 rules the cell out.
    const int index = static_cast<int>(cell.y) * kLevelColumns + static_cast<int>(cell.x);
    if (CtlLevelData::getInstance()->getTileMap()[static_cast<size_t>(index)] == 0) return false;
    CtlTileMap* board = game::_ctlTileMap;
    GameTile* tile = board ? board->getTile(cell) : nullptr;
    if (!tile || tile->getPaperNum() != 0) return false;
    GameCandy* piece = board->getCandy(cell);
    // An empty cell can be washed; only a fixed piece protects its tile.
    return !piece || !piece->isFixed();
}

void GameCandyWasher::soapWash()
{
    _washList.clear();
    CtlTileMap* board = game::_ctlTileMap;
    if (!board) return;
    const float x = _logicPos.x, y = _logicPos.y;
    const Vec2 around[] = {{x - 1, y},     {x + 1, y},     {x, y - 1},     {x, y + 1},
                           {x - 1, y - 1}, {x - 1, y + 1}, {x + 1, y - 1}, {x + 1, y + 1}};
    // For a soap in the corner (0, 0), only (1, 0), (0, 1) and (1, 1) pass the bounds test, so at
    // most four tiles are papered, its own included.
    for (const Vec2& cell : around)
        if (tileCanWash(cell)) _washList.push_back(board->getTile(cell));
    // The soap's own tile skips tileCanWash: it needs only to exist and carry no paper.
    if (GameTile* own = board->getTile(_logicPos); own && own->getPaperNum() == 0) _washList.push_back(own);
    for (GameTile* tile : _washList)
        if (tile->getPaperNum() == 0) tile->addPaper(1);
}

void GameCandyWasher::washerWash()
{
    if (_sceneNode) _sceneNode->iPlayAnim("efx");
    CtlTileMap* board = game::_ctlTileMap;
    if (!board) return;
    std::vector<Vec2> washable;
    for (int y = 0; y < kLevelRows; ++y)
        for (int x = 0; x < kLevelColumns; ++x)
            if (const Vec2 cell(static_cast<float>(x), static_cast<float>(y)); tileCanWash(cell))
                washable.push_back(cell);
    // Also keeps the modulo below from dividing by zero.
    if (washable.empty()) return;
    const Vec2 target = washable[static_cast<size_t>(OrvUtil::rand()) % washable.size()];

    fenmo2d::Node* layer = LevelLinks::effectLayer();
    fenmo2d::Sprite* paper = fenmo2d::Sprite::createWithSpriteFrameName(kPaperPicture);
    // Not null: tileCanWash accepted this cell only after finding its tile.
    GameTile* tile = board->getTile(target);
    if (!layer || !paper) {
        fenmo2d::logWarning("GameCandyWasher: the paper's flight is not shown; it lands at once");
        // The paper counts for the board even when its picture cannot be shown.
        tile->addPaper(1);
        return;
    }
    layer->addChild(paper);
    paper->setPosition(board->getGridPosition(_logicPos));
    // The flight keeps the tile alive until it lands.
    tile->retain();
    // Balances the retain above: the reference is dropped when the last copy of the landing
    // function goes, even if the action is stopped before landing.
    std::shared_ptr<GameTile> held(tile, [](GameTile* t) { t->release(); });
    paper->runAction(fenmo2d::Sequence::create(
        fenmo2d::JumpTo::create(kPaperJumpTime, board->getGridPosition(target), kPaperJumpHeight, 1),
        fenmo2d::CallFunc::create([paper, held]() {
            held->addPaper(1);
            paper->removeFromParent();
        })));
}
