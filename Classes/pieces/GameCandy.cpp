#include "GameCandy.h"

#include "2d/ActionInstant.h"
#include "2d/ActionInterval.h"
#include "CtlGrid.h"
#include "CtlTileMap.h"
#include "CtlWinCondition.h"
#include "GameTile.h"
#include "LevelLinks.h"
#include "OrvUtil.h"
#include "RIdezLayer.h"
#include "base/Log.h"
#include "game.h"

using fenmo2d::Vec2;

int GameCandy::s_candyState = 0;

const CandyBehaviour CandyBehaviour::kColourCandy{.hasColor = true,
                                                  .canMove = true,
                                                  .canDrop = true,
                                                  .canMerge = true,
                                                  .isNormalCandyType = true,
                                                  .mergeType = 1,
                                                  .affectsTile = true,
                                                  .canCrush = true};
const CandyBehaviour CandyBehaviour::kFallingColoured{.hasColor = true, .canMove = true, .canDrop = true};
const CandyBehaviour CandyBehaviour::kFalling{.canMove = true, .canDrop = true};
const CandyBehaviour CandyBehaviour::kStillColoured{.hasColor = true};
const CandyBehaviour CandyBehaviour::kFixed{.isFixed = true};

int GameCandy::candyZOrder(CANDY_TYPE type, float row)
{
    if (isSpeType(type)) return static_cast<int>(3.f * (12.f - row) + 5.f);
    return static_cast<int>(3.f * (10.f - row) + 3.f);
}

int GameCandy::connectZOrder(float row)
{
    return static_cast<int>(3.f * (11.f - row) + 4.f);
}

bool GameCandy::isSpeType(CANDY_TYPE type)
{
    return type == CANDY_TYPE_HOR || type == CANDY_TYPE_VER || type == CANDY_TYPE_BOMB ||
           type == CANDY_TYPE_RAINBOW;
}

GameCandy::~GameCandy()
{
    // The layer belongs to the candy layer's tree, which may be going away too: only our reference goes.
    if (_connectLayer) _connectLayer->release();
    _connectLayer = nullptr;
}

void GameCandy::setBehaviour(const CandyBehaviour& b)
{
    _hasColor = b.hasColor;
    _canMove = b.canMove;
    _canDrop = b.canDrop;
    _canMerge = b.canMerge;
    _isNormalCandyType = b.isNormalCandyType;
    _mergeType = b.mergeType;
    _affectsTile = b.affectsTile;
    _canCrush = b.canCrush;
    _isFixed = b.isFixed;
}

void GameCandy::candyInit(Vec2 cell, CANDY_TYPE type, CANDY_COLOR colour, int data, CANDY_FAKE)
{
    _type = type;
    _color = colour;
    _data = data;
    _logicPos = cell;
    _noConnect = false;
    _candyId = game::_debugCnt;
    game::_debugCnt += 1;
    if (!_hasColor) _color = CANDY_COLOR_NONE;
    _lastPathPos = _logicPos;
    _dropPath.clear();
    _insertPath.clear();
}

bool GameCandy::canDrop()
{
    if (_dead || isLock()) return false;
    return _canDrop;
}

bool GameCandy::canMove()
{
    if (isLock()) return false;
    return _canMove;
}

bool GameCandy::canMerge()
{
    return _canMerge;
}

bool GameCandy::isNormalCandyType()
{
    return _isNormalCandyType;
}

int GameCandy::getMergeType()
{
    return _mergeType;
}

Vec2 GameCandy::getLogicPos()
{
    return _logicPos;
}

CANDY_COLOR GameCandy::getColor()
{
    return _color;
}

void GameCandy::setColor(CANDY_COLOR colour)
{
    _color = colour;
}

CANDY_TYPE GameCandy::getType()
{
    return _type;
}

int GameCandy::getData()
{
    return _data;
}

void GameCandy::addMoveEndCounter(int n)
{
    _moveEndCounter += n;
}

int GameCandy::getMoveEndCounter()
{
    return _moveEndCounter;
}

void GameCandy::resetMoveEndCounter()
{
    _moveEndCounter = 0;
}

void GameCandy::setFlyDisable(bool disable)
{
    _flyDisable = disable;
}

bool GameCandy::getFlyDisable()
{
    if (_type == CANDY_TYPE_NORMAL || _type == CANDY_TYPE_CLOCK || _type == CANDY_TYPE_DIAMOND)
        return _flyDisable;
    return false;
}

void GameCandy::setSpe()
{
    _spe = true;
}

void GameCandy::setWaitForDead()
{
    _waitForDead = true;
    LevelLinks::setMergeAgain(true);
}

bool GameCandy::isWaitForDead()
{
    return _waitForDead;
}

int GameCandy::getBeatScore()
{
    if (_dead) return 0;
    CtlTileMap* board = game::_ctlTileMap;
    GameTile* tile = board ? board->getTile(_logicPos) : nullptr;
    if (!tile) return getMyBeatScore();
    if (tile->isLock()) return 0;
    int score = getMyBeatScore();
    if (_affectsTile && tile->getPaperNum() > 0) score += kPaperBonus;
    return score;
}

void GameCandy::beat(bool first, bool second)
{
    if (_dead) return;
    LevelLinks::scoreAdd(this);
    CtlTileMap* board = game::_ctlTileMap;
    GameTile* tile = board ? board->getTile(_logicPos) : nullptr;
    if (!tile) return;
    if (isLock()) tile->beat(first, second);
    beatSelf(second);
}

bool GameCandy::isLock()
{
    CtlTileMap* board = game::_ctlTileMap;
    GameTile* tile = board ? board->getTile(_logicPos) : nullptr;
    return tile && tile->isLock();
}

void GameCandy::updateLogicPos(const Vec2& cell)
{
    if (_dead) return;
    _logicPos = cell;
    _lastPathPos = cell;
    removeConnectLayer();
    setLocalZOrder(candyZOrder(_type, cell.y));
}

void GameCandy::recordMovePath(Vec2 cell)
{
    if (_dead) return;
    if (s_candyState == CANDY_DROP)
        _dropPath.push_back(cell);
    else if (s_candyState == CANDY_INSERT)
        _insertPath.push_back(cell);
}

void GameCandy::setBornDelay(int steps)
{
    _bornDelay = static_cast<float>(steps);
}

void GameCandy::setBornCandy(bool born)
{
    _bornMove = born;
    _bornJump = born;
}

// The moves are built with the drop controller that counts them; until then a
// recorded path stays recorded and nothing runs.
void GameCandy::startMove() {}

fenmo2d::FiniteTimeAction* GameCandy::createMoveTo(Vec2, bool, float)
{
    return nullptr;
}

void GameCandy::createJumpMove(const Vec2&, std::vector<fenmo2d::FiniteTimeAction*>&, bool) {}

void GameCandy::mergeAnim(const Vec2&) {}

bool GameCandy::findDropPos()
{
    if (_dead || !canDrop()) return false;
    CtlGrid* grid = CtlGrid::getInstance();
    if (!grid->isObstacle(OrvUtil::down(_logicPos), true)) return true;
    return grid->isDropPortal(_logicPos) != nullptr;
}

void GameCandy::changeCandyPos(const Vec2& cell)
{
    if (_dead || cell == _logicPos) return;
    recordMovePath(cell);
    CtlTileMap* board = game::_ctlTileMap;
    if (board && board->getCandy(_logicPos) == this) board->setCandy(_logicPos, nullptr);
    _logicPos = cell;
    if (board) board->setCandy(cell, this);
    setLocalZOrder(candyZOrder(_type, cell.y));
}

bool GameCandy::canCrush()
{
    return _canCrush;
}

bool GameCandy::isFixed()
{
    return _isFixed;
}

bool GameCandy::isSpeCandy()
{
    return isSpeType(_type);
}

void GameCandy::changeData(int) {}

bool GameCandy::getDropStep1Status()
{
    return _dropStep1Status;
}

void GameCandy::setDropStep1Status(bool status)
{
    if (status && (isLock() || isFixed())) return;
    _dropStep1Status = status;
}

bool GameCandy::getDropStatus()
{
    return _dropStatus;
}

void GameCandy::setDropStatus(bool status)
{
    if (status && (isLock() || isFixed())) return;
    _dropStatus = status;
}

int GameCandy::getCandyId()
{
    return _candyId;
}

bool GameCandy::getCandyAnimCounterAdded()
{
    return _animCounterAdded;
}

void GameCandy::setCandyAnimCounterAdded(bool added)
{
    _animCounterAdded = added;
}

bool GameCandy::isCandyDead()
{
    return _dead;
}

bool GameCandy::deathBegin(const char* dropLog)
{
    if (_dead) return false;
    if (game::_inputForbiddenDisable && _dropStatus) {
        _dropStep1Status = false;
        _dropStatus = false;
        fenmo2d::log(dropLog, _candyId);
        LevelLinks::removeCandyAnimCounter(this);
    }
    _dead = true;
    CtlTileMap* board = game::_ctlTileMap;
    if (board && board->getCandy(_logicPos) == this) board->setCandy(_logicPos, nullptr);
    CtlWinCondition::getInstance()->checkCandyCondition(this);
    return true;
}

void GameCandy::deathBeatTile()
{
    if (!_affectsTile) return;
    CtlTileMap* board = game::_ctlTileMap;
    GameTile* tile = board ? board->getTile(_logicPos) : nullptr;
    if (tile) tile->beat(false, false);
}

void GameCandy::dead()
{
    if (!deathBegin("candy %d - ---------- candy is dropping removeCandyAnimCounter ")) return;
    stopAllActions();
    setVisible(false);
    showDeadEfx();
    removeConnectLayer();
    runAction(fenmo2d::Sequence::create(fenmo2d::ScaleTo::create(kDeadRemoveDelay, 1.f, 1.f),
                                        fenmo2d::RemoveSelf::create()));
    deathBeatTile();
}

void GameCandy::deadWithoutEfx()
{
    if (!deathBegin("candy %d - ---------- candy is dropping removeCandyAnimCounter deadWithoutEfx")) return;
    stopAllActions();
    runAction(fenmo2d::Sequence::create(fenmo2d::ScaleTo::create(kDeadRemoveDelay, 0.f, 0.f),
                                        fenmo2d::RemoveSelf::create()));
    deathBeatTile();
}

void GameCandy::showDeadEfx() {}

std::string GameCandy::getPicName(CANDY_TYPE type, CANDY_COLOR colour, int withData)
{
    std::string name =
        "candy_" + std::to_string(static_cast<int>(type)) + "_" + std::to_string(static_cast<int>(colour));
    if (withData) name += "_" + std::to_string(_data);
    return name + ".png";
}

void GameCandy::addConnectLayer()
{
    if (_connectLayer || _dead || _waitForDead) return;
    CtlTileMap* board = game::_ctlTileMap;
    if (!board || !board->getLyCandy()) return;
    fenmo2d::Node* layer = RIdezLayer::Layer(kConnectLayerFile);
    if (!layer) {
        fenmo2d::log("GameCandy: the hint layer %s could not be read", kConnectLayerFile);
        return;
    }
    board->getLyCandy()->addChild(layer, connectZOrder(_logicPos.y));
    layer->setPosition(board->getGridPosition(_logicPos));
    layer->retain();
    _connectLayer = layer;
}

void GameCandy::removeConnectLayer()
{
    if (!_connectLayer) return;
    fenmo2d::Node* layer = _connectLayer;
    _connectLayer = nullptr;
    layer->removeFromParent();
    layer->release();
}
