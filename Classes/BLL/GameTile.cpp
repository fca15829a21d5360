/*
 * Keeps one board cell's lock and paper layers together with their pictures, which hang on the
 * board's layers rather than on the tile. init reads the starting state from the attribute bits,
 * and beat then takes off one layer per hit, lock before paper, and reports each loss to the win
 * condition. The picture pointers are retained, so each is dropped through the helpers here before
 * a new one replaces it.
 */
#include "GameTile.h"

#include <new>

#include "2d/ActionInstant.h"
#include "2d/ActionInterval.h"
#include "2d/Sprite.h"
#include "CtlAudioMgr.h"
#include "CtlLevelData.h"
#include "CtlTileMap.h"
#include "CtlWinCondition.h"
#include "GameCandy.h"
#include "LevelLinks.h"
#include "RIdezLayer.h"
#include "base/Log.h"
#include "game.h"

using fenmo2d::Node;
using fenmo2d::Vec2;

namespace {

// The cell's row as the pictures' z-order rules read it.
int lockZOrder(float row)
{
    // Row 0 gives 34 and row 9 gives 7, so upper rows are drawn over lower ones.
    return static_cast<int>((10.f - row) * 3.f + 4.f);
}

int specialLockZOrder(float row)
{
    // Row 0 gives 42 and row 9 gives 15, which is 8 above the normal lock of the same cell.
    return static_cast<int>((12.f - row) * 3.f + 6.f);
}

} // namespace

GameTile* GameTile::create()
{
    auto* tile = new (std::nothrow) GameTile();
    if (tile && tile->init()) {
        tile->autorelease();
        return tile;
    }
    delete tile;
    return nullptr;
}

GameTile::~GameTile()
{
    for (Node* picture : {_lockPicture, _specialLockPicture, _paperPicture})
        if (picture) picture->release();
}

void GameTile::init(const Vec2& cell, int attributes)
{
    _logicPos = cell;
    _attr = attributes;
    CtlTileMap* board = game::_ctlTileMap;
    if (attributes & TILE_ATTR_LOCK) {
        _lockPicture = makeLockPicture();
        if (_lockPicture) _lockPicture->retain();
        // The piece is looked up on the board, so it must already be there when the tile is set
        // up; otherwise a locked special gets no second picture.
        GameCandy* piece = board ? board->getCandy(cell) : nullptr;
        if (piece && piece->isSpeCandy() && board->getLyCandy()) {
            fenmo2d::Sprite* extra = fenmo2d::Sprite::createWithSpriteFrameName(kSpecialLockFrame);
            if (extra) {
                board->getLyCandy()->addChild(extra, specialLockZOrder(cell.y));
                extra->setPosition(board->getGridPosition(cell));
                extra->retain();
                _specialLockPicture = extra;
            } else {
                fenmo2d::log("GameTile: no picture %s for the lock over a special", kSpecialLockFrame);
            }
        }
        // Set even when no picture could be made: the lock's rule does not depend on its drawing.
        _locked = true;
    }
    if (attributes & TILE_ATTR_PAPER) {
        // The layer count sits above the low 16 bits: (2 << 16) | TILE_ATTR_PAPER gives 2.
        _paperNum = attributes >> 16;
        buildPaperPicture();
        if (_paperPicture) _paperPicture->setVisible(true);
    }
}

// The returned node is held only by the piece layer. init retains it for the tile, while
// removeLock leaves it to the layer.
Node* GameTile::makeLockPicture() const
{
    CtlTileMap* board = game::_ctlTileMap;
    if (!board || !board->getLyCandy()) return nullptr;
    Node* lock = RIdezLayer::Layer(kLockFile);
    if (!lock) {
        fenmo2d::log("GameTile: the lock %s could not be read for (%d, %d)", kLockFile,
                     static_cast<int>(_logicPos.x), static_cast<int>(_logicPos.y));
        return nullptr;
    }
    board->getLyCandy()->addChild(lock, lockZOrder(_logicPos.y));
    lock->setPosition(board->getGridPosition(_logicPos));
    return lock;
}

// Overwrites _paperPicture without releasing an older one, so dropPaperPicture has to run first
// when there is one.
void GameTile::buildPaperPicture()
{
    CtlTileMap* board = game::_ctlTileMap;
    if (!board || !board->getLyStaticObj()) return;
    auto* paper = dynamic_cast<RIdezLayer*>(RIdezLayer::Layer(kPaperFile));
    if (!paper) {
        fenmo2d::log("GameTile: the paper %s could not be read for (%d, %d)", kPaperFile,
                     static_cast<int>(_logicPos.x), static_cast<int>(_logicPos.y));
        return;
    }
    // One tag per cell: cell (3, 2) gets 21 + kPaperTagBase.
    const int tag = static_cast<int>(_logicPos.y) * 9 + static_cast<int>(_logicPos.x) + kPaperTagBase;
    board->getLyStaticObj()->addChild(paper, kPaperZOrder, tag);
    paper->setPosition(board->getGridPosition(_logicPos));
    paper->iPlayAnim(_top ? "init big" : "init");
    paper->retain();
    _paperPicture = paper;
}

void GameTile::dropPaperPicture()
{
    if (!_paperPicture) return;
    Node* paper = _paperPicture;
    // The pointer is cleared first, and the tile's own reference keeps the node alive through
    // removeFromParent until the release.
    _paperPicture = nullptr;
    paper->removeFromParent();
    paper->release();
}

void GameTile::dropLockPictures()
{
    for (Node** picture : {&_lockPicture, &_specialLockPicture}) {
        if (!*picture) continue;
        Node* node = *picture;
        *picture = nullptr;
        node->stopAllActions();
        node->removeFromParent();
        node->release();
    }
}

bool GameTile::isSpeDropBox() const
{
    return (_attr & TILE_ATTR_SPE_DROP_BOX) != 0;
}

void GameTile::setTileTop(bool top)
{
    // With more than one layer only the flag changes here; the next rebuild of the paper picture
    // reads it.
    _top = top;
    paperPlayDefaultAnim();
}

void GameTile::paperPlayDefaultAnim()
{
    auto* paper = dynamic_cast<RIdezLayer*>(_paperPicture);
    if (paper && _paperNum == 1) paper->iPlayAnim(_top ? "init big" : "init");
}

void GameTile::paperPlayAnimate()
{
    auto* paper = dynamic_cast<RIdezLayer*>(_paperPicture);
    if (paper && _paperNum == 1) paper->iPlayAnim(_top ? "efx big" : "efx");
}

void GameTile::addPaper(int n)
{
    fenmo2d::logDebug("<<<<<<add paper x: %d, y: %d, paper: %d", static_cast<int>(_logicPos.x),
                      static_cast<int>(_logicPos.y), _paperNum);
    // n replaces the count instead of being added to it, and the log line above shows the count
    // before the change.
    _paperNum = n;
    dropPaperPicture();
    buildPaperPicture();
}

void GameTile::removePaper()
{
    fenmo2d::logDebug(">>>>>>>remove paper x: %d, y: %d, paper: %d, ref: %d", static_cast<int>(_logicPos.x),
                      static_cast<int>(_logicPos.y), _paperNum,
                      _paperPicture ? static_cast<int>(_paperPicture->getReferenceCount()) : 0);
    _paperNum = 0;
    dropPaperPicture();
}

void GameTile::removeLock()
{
    CtlAudioMgr::getInstance()->playEffect(kLockSound, 100);
    _locked = false;
    dropLockPictures();
    // The retained pictures are already gone, so a fresh lock is made just to shrink. It removes
    // itself at the end, and the tile keeps no pointer to it.
    Node* fading = makeLockPicture();
    if (fading)
        fading->runAction(fenmo2d::Sequence::create(fenmo2d::ScaleTo::create(kLockShrinkTime, 0.f),
                                                    fenmo2d::RemoveSelf::create()));
}

// A tile with a lock and two paper layers takes three calls: the first removes only the lock, the
// second lowers the paper from 2 to 1, and the third removes it. The state changes before the win
// condition is told. Without a board only the die effects are left out.
void GameTile::beat(bool, bool)
{
    CtlTileMap* board = game::_ctlTileMap;
    if (_locked) {
        removeLock();
        CtlWinCondition::getInstance()->checkTileCondition(this, TILE_ATTR_LOCK);
        if (board) board->playEfxInLogicPos(kLockDieFile, "impact", _logicPos);
        // Returning here makes the lock shield the paper from the same hit.
        return;
    }
    if (_paperNum <= 0) return;
    if (_paperNum > 1) {
        _paperNum -= 1;
        CtlWinCondition::getInstance()->checkTileCondition(this, TILE_ATTR_PAPER);
        // The picture is rebuilt for the layer left, which starts its init animation again; the
        // die effect is kept for the last layer.
        dropPaperPicture();
        buildPaperPicture();
        return;
    }
    removePaper();
    CtlWinCondition::getInstance()->checkTileCondition(this, TILE_ATTR_PAPER);
    if (board) board->playEfxInLogicPos(kPaperDieFile, "impact", _logicPos);
}
