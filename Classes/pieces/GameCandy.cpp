/*
 * Holds what all pieces share: their flags, their cell, how they fall, and how they die. During a
 * fall changeCandyPos() moves the piece on the board at once and records each cell, and
 * startMove() later turns the recorded path into one action sequence, so the board is ahead of
 * what is shown. s_candyState selects the path for both steps. Landing and death must each take
 * the piece out of the drop counters, because the drop controller keeps count of moving pieces.
 * The hint layer is a separate node in the candy layer and is removed whenever the piece moves or
 * dies.
 */
#include "GameCandy.h"

#include <algorithm>

#include "2d/ActionEase.h"
#include "2d/ActionInstant.h"
#include "2d/ActionInterval.h"
#include "2d/Sprite.h"
#include "CtlAudioMgr.h"
#include "CtlCandyIdel.h"
#include "CtlCandyMerge.h"
#include "CtlGameCandyDrop.h"
#include "CtlGameLoop.h"
#include "CtlGrid.h"
#include "CtlLevelData.h"
#include "CtlTileMap.h"
#include "CtlWinCondition.h"
#include "GameTile.h"
#include "LevelLinks.h"
#include "OrvUtil.h"
#include "RIdezLayer.h"
#include "base/Log.h"
#include "ctlCandyReroll.h"
#include "game.h"

using fenmo2d::Vec2;

// Shared by all pieces: recordMovePath() writes and startMove() reads the path this state selects.
// It must be the same for both, or startMove() finds an empty path and nothing moves.
int GameCandy::s_candyState = 0;

// Ready-made flag sets for setBehaviour(). Flags that are not named keep the defaults of the
// struct.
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

// Rows are three apart and a smaller row number lies in front. In row 4 a plain piece gets 3 * 6 +
// 3 = 21, its hint layer 3 * 7 + 4 = 25 and a special piece 3 * 8 + 5 = 29, so the hint shows
// above plain pieces and below specials of the same row.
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
    // removeFromParent() is left out here on purpose of the tree's own teardown;
    // removeConnectLayer() is the way to take the layer off during play.
    _connectLayer = nullptr;
}

// Belongs before candyInit(), which reads _hasColor to decide whether the colour is kept.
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

// Sets up the piece's own state only; entering it on the board and placing the node are left to
// the caller. Each piece takes the next value of game::_debugCnt as its id, which the log lines
// use.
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
    // The fall starts from this cell: startMove() compares it with the first path cell to
    // recognise a portal.
    _lastPathPos = _logicPos;
    _dropPath.clear();
    _insertPath.clear();
}

// The tile's lock overrides the piece's own flag, and it is read afresh each time, so a piece can
// fall as soon as its tile is unlocked.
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

// The flag counts for these three types; any other type reports false even after
// setFlyDisable(true).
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

// Marks the piece to go off in a later pass and asks the turn loop for that pass. From then on
// addConnectLayer() gives it no hint layer.
void GameCandy::setWaitForDead()
{
    _waitForDead = true;
    CtlGameLoop::getInstance()->setMergeAgain(true);
}

bool GameCandy::isWaitForDead()
{
    return _waitForDead;
}

// A dead piece or one under a lock is worth nothing. The paper bonus is added only for kinds that
// affect their tile, and a cell without a tile gives the plain score.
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
    // Scored before the tile and the piece are changed, so the lock and the paper are still as the
    // hit found them.
    CtlCandyMerge::getInstance()->scoreAdd(this);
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

// Moves the piece without a recorded path: _lastPathPos follows, so the next fall starts here. The
// board's own entry is not touched, unlike in changeCandyPos().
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

// Two flags, because they are used up at different points: _bornMove by the first createMoveTo()
// and _bornJump by bounceIndex().
void GameCandy::setBornCandy(bool born)
{
    _bornMove = born;
    _bornJump = born;
}

// Builds the whole fall as one sequence from the recorded path: a wait, a move per cell, then the
// landing. Does nothing for a dead piece, an empty path or a state other than drop or insert.
void GameCandy::startMove()
{
    if (_dead) return;
    std::vector<Vec2>* path = s_candyState == CANDY_DROP     ? &_dropPath
                              : s_candyState == CANDY_INSERT ? &_insertPath
                                                             : nullptr;
    if (!path || path->empty()) return;
    CtlTileMap* board = game::_ctlTileMap;
    if (!board) return;
    // A reshuffle's flight still under way gives way: the piece falls on from where it is. A swap's
    // slide ends at once at the cell it was going to, the cell the fall starts from.
    stopActionByTag(ctlCandyReroll::kFlyActionTag);
    endSlide();
    _moving = true;
    CtlGameCandyDrop* drop = CtlGameCandyDrop::getInstance();
    drop->addCandyAnimCounter(this);
    drop->addCandyAnimCounterCopy();

    std::vector<fenmo2d::FiniteTimeAction*> actions;
    actions.push_back(
        fenmo2d::DelayTime::create(_bornDelay >= 1.f ? (_bornDelay - 1.f) * kBornDelayStep : 0.f));
    // Where the sequence has brought the node so far.
    Vec2 at = getPosition();
    // A copy, because createJumpMove() may clear the recorded path while this loop is still using
    // it.
    const std::vector<Vec2> cells = *path;
    for (size_t i = 0; i < cells.size(); ++i) {
        const Vec2& cell = cells[i];
        const bool first = i == 0;
        const bool last = i + 1 == cells.size();
        const s_portal* portal = CtlGrid::getInstance()->isPortalBeginEnd(_lastPathPos, cell);
        if (portal) {
            const Vec2 exit(static_cast<float>(portal->exitCol), static_cast<float>(portal->exitRow));
            // Out of a portal the piece jumps to the cell above the exit and moves down into it,
            // so it seems to come out of the portal. Its drawing order is changed in the same
            // step, when the jump is really made.
            const Vec2 above = board->getGridPosition(OrvUtil::up(exit));
            const int z = candyZOrder(_type, exit.y);
            actions.push_back(fenmo2d::CallFunc::create([this, above, z] {
                setPosition(above);
                setLocalZOrder(z);
            }));
            if (auto* move = createMoveTo(board->getGridPosition(exit), first, 0.f)) actions.push_back(move);
            at = board->getGridPosition(exit);
            if (last) createJumpMove(at, actions, false);
        } else {
            const Vec2 target = board->getGridPosition(cell);
            // With _inputForbiddenDisable set, a target in the same column that is not below the
            // tracked position is skipped: a piece at height 100 is not lifted to 120. This
            // matters when an earlier fall was interrupted partway.
            if (!game::_inputForbiddenDisable || target.y < at.y || target.x != at.x) {
                if (auto* move = createMoveTo(target, first, 0.f)) actions.push_back(move);
                at = target;
                if (last) createJumpMove(target, actions, false);
            } else if (last) {
                // Nothing to fall: the piece is shown on its cell and leaves the drop as a landing would.
                actions.push_back(fenmo2d::Place::create(target));
                // This branch does not go through createJumpMove(), so the paths are cleared and
                // the first drop step is ended here.
                actions.push_back(fenmo2d::CallFunc::create([this] {
                    _dropPath.clear();
                    _insertPath.clear();
                    endFirstDropStep();
                }));
                actions.push_back(moveEndStep());
            }
        }
        _lastPathPos = cell;
    }
    // Cleared only after the loop, since createMoveTo() reads it to choose the first move.
    _bornDelay = 0.f;
    fenmo2d::Vector<fenmo2d::FiniteTimeAction*> list;
    for (fenmo2d::FiniteTimeAction* action : actions)
        list.pushBack(action);
    runAction(fenmo2d::Sequence::create(list));
}

void GameCandy::slideTo(const Vec2& position, float seconds)
{
    stopActionByTag(kSlideActionTag);
    // Remembered so that endSlide() can put the piece where the slide was going.
    _slideEnd = position;
    fenmo2d::MoveTo* slide = fenmo2d::MoveTo::create(seconds, position);
    if (!slide) {
        setPosition(position);
        return;
    }
    slide->setTag(kSlideActionTag);
    runAction(slide);
}

void GameCandy::endSlide()
{
    // Without a running slide _slideEnd may be out of date, and setting it would throw the piece
    // back to an old place.
    if (!getActionByTag(kSlideActionTag)) return;
    fenmo2d::log("candy %d - its slide ends at once", _candyId);
    stopActionByTag(kSlideActionTag);
    setPosition(_slideEnd);
}

// The time to fall from the spawn point to the spawn cell, at the normal speed of kCellFallTime
// per cell height. A gap of two scaled cell heights gives twice that time; a spawn cell above the
// point gives 0. If the positions or the scale are not available, one cell's time is used.
float GameCandy::spawnFallTime(int spawnRow) const
{
    CtlTileMap* board = game::_ctlTileMap;
    Vec2 bornPoint;
    if (!board || !board->getLyCandy() || !LevelLinks::candyBornPos(&bornPoint) || game::_tileMapScale <= 0.f)
        return kCellFallTime;
    const Vec2 spawnCell(_logicPos.x, static_cast<float>(spawnRow));
    const float y = board->getLyCandy()->convertToWorldSpace(board->getGridPosition(spawnCell)).y;
    const float t = (bornPoint.y - y) / (game::_tileMapScale * kSpawnFallUnits) * kCellFallTime;
    return t > 0.f ? t : 0.f;
}

// The first row from the top of the piece's column that has the spawn attribute, or 0 if there is
// none.
int GameCandy::spawnRow() const
{
    CtlGrid* grid = CtlGrid::getInstance();
    for (int y = 0; y < kLevelRows; ++y)
        if (grid->isContainAttr(Vec2(_logicPos.x, static_cast<float>(y)), TILE_ATTR_BORN)) return y;
    return 0;
}

fenmo2d::FiniteTimeAction* GameCandy::createMoveTo(Vec2 target, bool first, float)
{
    if (_dead) return nullptr;
    removeConnectLayer();
    const bool born = _bornMove;
    const float fall = born ? spawnFallTime(spawnRow()) : 0.f;
    // Used up by this call, so only the first move of a new piece includes the way in from the
    // spawn point.
    _bornMove = false;
    // A first move without a delay starts eased; it lasts the spawn fall for a new piece and
    // kFirstCellTime for others. Every other move runs evenly, and a delayed new piece gets one
    // cell's time on top of its spawn fall.
    if (first && _bornDelay == 0.f) {
        const float duration = born ? fall : kFirstCellTime;
        return fenmo2d::EaseIn::create(fenmo2d::MoveTo::create(duration, target), kFirstCellEase);
    }
    return fenmo2d::MoveTo::create(born ? fall + kCellFallTime : kCellFallTime, target);
}

// Picks the bounce by the height fallen: from row 2 to row 5 is index 3. A new piece counts its
// row plus 5 plus its spawn row, so row 3 with spawn row 0 gives 8. The result is then limited to
// the bounce tables.
int GameCandy::bounceIndex()
{
    int index = 0;
    if (_bornJump) {
        index = static_cast<int>(_logicPos.y + 5.f + static_cast<float>(spawnRow()));
        _bornJump = false;
    } else {
        if (_posBeforeDrop.y < 0.f) fenmo2d::logDebug("=-------hehe");
        if (_logicPos.y > _posBeforeDrop.y) index = static_cast<int>(_logicPos.y - _posBeforeDrop.y);
    }
    return std::clamp(index, 0, kBounceSteps - 1);
}

fenmo2d::FiniteTimeAction* GameCandy::moveEndStep()
{
    return fenmo2d::CallFunc::create([this] {
        // Leaving the drop counter may let go of the piece, so it is held until its drop status is
        // cleared.
        retain();
        CtlGameCandyDrop::getInstance()->removeCandyAnimCounter(this);
        setDropStatus(false);
        release();
    });
}

// Adds the landing and the bounce to the fall. Normally the landing is counted first and the
// bounce follows as mere show; when taps are allowed during a fall, the first drop step ends, the
// piece bounces, and only then it lands and leaves the counter.
void GameCandy::createJumpMove(const Vec2&, std::vector<fenmo2d::FiniteTimeAction*>& actions, bool)
{
    if (_dead) return;
    removeConnectLayer();
    const int index = bounceIndex();
    auto* bounce = fenmo2d::JumpBy::create(kBounceTime[index], Vec2::ZERO, kBounceHeight[index], 1);
    // Captured now, so that the landing matches the sequence it was built into even if the global
    // changes during the fall.
    const bool tapWhileFalling = game::_inputForbiddenDisable;
    auto* landing = fenmo2d::CallFunc::create([this, tapWhileFalling] {
        retain();
        CtlAudioMgr::getInstance()->playFallAudio();
        if (!tapWhileFalling) {
            if (s_candyState == CANDY_DROP) _dropPath.clear();
            if (s_candyState == CANDY_INSERT) _insertPath.clear();
        }
        _moving = false;
        addMoveEndCounter(CtlCandyMerge::getInstance()->incCandyMoveEndCounter());
        if (!tapWhileFalling) CtlGameCandyDrop::getInstance()->removeCandyAnimCounter(this);
        release();
    });
    if (!tapWhileFalling) {
        actions.push_back(landing);
        actions.push_back(bounce);
        return;
    }
    CtlGameCandyDrop::getInstance()->removeCandyAnimCounterCopy();
    // Cleared while building, not on landing: a new path may be recorded during this fall, and
    // clearing later would lose it.
    _dropPath.clear();
    _insertPath.clear();
    actions.push_back(fenmo2d::CallFunc::create([this] { endFirstDropStep(); }));
    actions.push_back(bounce);
    actions.push_back(landing);
    actions.push_back(moveEndStep());
}

void GameCandy::endFirstDropStep()
{
    setDropStep1Status(false);
    CtlTileMap* board = game::_ctlTileMap;
    if (!board) return;
    for (int y = 0; y < kLevelRows; ++y) {
        GameCandy* piece = board->getCandy(Vec2(_logicPos.x, static_cast<float>(y)));
        // Another piece of the column is still in its first step; the last one to finish starts
        // the search for possible moves below.
        if (piece && piece->getDropStep1Status()) return;
    }
    CtlCandyIdel* idle = CtlCandyIdel::getInstance();
    idle->setCandyTipFlag(false);
    idle->checkHaveEffectiveCandyExchangeOrder(true, true);
    idle->setCandyTipFlag(false);
}

// Flies a copy of the piece's picture to the target cell in the effect layer; the piece's own node
// does not move. Types without a picture here show nothing.
void GameCandy::mergeAnim(const Vec2& target)
{
    if (_dead) return;
    CtlTileMap* board = game::_ctlTileMap;
    fenmo2d::Node* layer = LevelLinks::effectLayer();
    if (!board || !layer) return;
    std::string picture;
    bool backing = true;
    const int colour = static_cast<int>(_color);
    switch (_type) {
    case CANDY_TYPE_NORMAL:
        picture = getPicName(CANDY_TYPE_NORMAL, _color, _data);
        break;
    case CANDY_TYPE_DIAMOND:
        picture = "candy_30_" + std::to_string(colour) + "_0.png";
        break;
    case CANDY_TYPE_CLOCK:
        picture = "candy_12_" + std::to_string(colour) + ".png";
        break;
    case CANDY_TYPE_GIFT:
        picture = "candy_33_" + std::to_string(colour) + "_" + std::to_string(_data) + ".png";
        break;
    case CANDY_TYPE_HOR:
    case CANDY_TYPE_VER:
    case CANDY_TYPE_BOMB:
        // The piece keeps CANDY_COLOR_NONE afterwards, so a caller that needs its colour must read
        // it before this call.
        setColor(CANDY_COLOR_NONE);
        picture = "candy_" + std::to_string(static_cast<int>(_type)) + "_0.png";
        backing = false;
        break;
    case CANDY_TYPE_RAINBOW:
        picture = "candy_6_" + std::to_string(colour) + ".png";
        backing = false;
        break;
    default:
        return;
    }
    fenmo2d::Sprite* sprite = fenmo2d::Sprite::createWithSpriteFrameName(picture);
    // A missing picture ends the flight only for types without a backing; for the others the
    // backing still flies.
    if (!sprite && !backing) return;
    const Vec2 from = board->getGridPosition(_logicPos);
    const Vec2 to = board->getGridPosition(target);
    // First a short step away from the target. From column 2 to column 4 the x offset is -2 *
    // kWindUp, to the left. Rows count downwards and positions upwards, so the y term is reversed:
    // a target two rows below gives an upward step.
    const Vec2 windUp(from.x + static_cast<float>(static_cast<int>((_logicPos.x - target.x) * kWindUp)),
                      from.y + static_cast<float>(static_cast<int>((target.y - _logicPos.y) * kWindUp)));
    auto fly = [&](fenmo2d::Sprite* s, int z) {
        if (!s) return;
        layer->addChild(s, z);
        s->setPosition(from);
        s->runAction(fenmo2d::Sequence::create(
            fenmo2d::JumpTo::create(kWindUpTime, windUp, 0.f, 1),
            fenmo2d::EaseIn::create(fenmo2d::JumpTo::create(kFlyTime, to, 0.f, 1), kFlyEase),
            fenmo2d::RemoveSelf::create()));
    };
    fly(sprite, kFlyZ);
    if (backing) fly(fenmo2d::Sprite::createWithSpriteFrameName(kFlyBacking), kFlyZ - 1);
}

// Only tells whether the piece can fall, either to the cell below or through a portal on its own
// cell; it moves nothing.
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
    // The old cell is emptied only while it still names this piece, since another may already have
    // been moved into it. _lastPathPos stays behind, because startMove() still needs the cell the
    // fall began at.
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
    // A locked or fixed piece cannot enter the drop, but clearing the status is accepted for any
    // piece, so one locked meanwhile can still leave it.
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

// The common start of both deaths. It returns false for a piece already dead, so a second call
// does not count it twice. `dropLog` is a format that receives the piece's id.
bool GameCandy::deathBegin(const char* dropLog)
{
    if (_dead) return false;
    // The caller stops the piece's actions next, so the step that would leave the drop counter
    // does not run. It is taken out here, or the drop would go on waiting for it.
    if (game::_inputForbiddenDisable && _dropStatus) {
        _dropStep1Status = false;
        _dropStatus = false;
        fenmo2d::logDebug(dropLog, _candyId);
        CtlGameCandyDrop::getInstance()->removeCandyAnimCounter(this);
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
    deadWithWait(kDeadRemoveDelay);
}

void GameCandy::deadWithWait(float wait)
{
    if (!deathBegin("candy %d - ---------- candy is dropping removeCandyAnimCounter ")) return;
    // Before the new sequence is run, as it would otherwise stop the removal as well.
    stopAllActions();
    setVisible(false);
    showDeadEfx();
    removeConnectLayer();
    // A scale to the scale it has: only a wait.
    runAction(
        fenmo2d::Sequence::create(fenmo2d::ScaleTo::create(wait, 1.f, 1.f), fenmo2d::RemoveSelf::create()));
    deathBeatTile();
}

// Shrinks the piece to nothing in place of hiding it and showing the death effect; the board, the
// win condition and the tile are handled as in deadWithWait().
void GameCandy::deadWithoutEfx()
{
    if (!deathBegin("candy %d - ---------- candy is dropping removeCandyAnimCounter deadWithoutEfx")) return;
    stopAllActions();
    runAction(fenmo2d::Sequence::create(fenmo2d::ScaleTo::create(kDeadRemoveDelay, 0.f, 0.f),
                                        fenmo2d::RemoveSelf::create()));
    deathBeatTile();
}

void GameCandy::showDeadEfx() {}

std::string GameCandy::initSceneFile() const
{
    return "Candy_Init_" + std::to_string(static_cast<int>(_type)) + "_" +
           std::to_string(static_cast<int>(_color)) + "_" + std::to_string(_data) + ".scenova";
}

void GameCandy::atLeastOneLayer()
{
    if (_data >= 1) return;
    fenmo2d::logError("[ERROR]: piece %d (kind %d) has %d layers; it is read as a piece of one layer",
                      _candyId, static_cast<int>(_type), _data);
    _data = 1;
}

RIdezLayer* GameCandy::addSceneNode(const std::string& file)
{
    auto* node = dynamic_cast<RIdezLayer*>(RIdezLayer::Layer(file));
    if (!node) {
        fenmo2d::logError("[ERROR]: piece %d (kind %d): %s could not be read; the piece shows nothing",
                          _candyId, static_cast<int>(_type), file.c_str());
        return nullptr;
    }
    addChild(node);
    return node;
}

// `withData` is only a yes or no: the number written is _data. For type 1, colour 3 and _data 2, a
// non-zero argument gives "candy_1_3_2.png" and zero gives "candy_1_3.png".
std::string GameCandy::getPicName(CANDY_TYPE type, CANDY_COLOR colour, int withData)
{
    std::string name =
        "candy_" + std::to_string(static_cast<int>(type)) + "_" + std::to_string(static_cast<int>(colour));
    if (withData) name += "_" + std::to_string(_data);
    return name + ".png";
}

// At most one layer per piece, and none for a piece that is dead or about to go off. The layer
// does not follow the piece, so code that moves the piece has to remove it.
void GameCandy::addConnectLayer()
{
    if (_connectLayer || _dead || _waitForDead) return;
    CtlTileMap* board = game::_ctlTileMap;
    if (!board || !board->getLyCandy()) return;
    fenmo2d::Node* layer = RIdezLayer::Layer(kConnectLayerFile);
    if (!layer) {
        fenmo2d::logWarning("GameCandy: the hint layer %s could not be read", kConnectLayerFile);
        return;
    }
    board->getLyCandy()->addChild(layer, connectZOrder(_logicPos.y));
    layer->setPosition(board->getGridPosition(_logicPos));
    // Our own reference keeps the pointer valid even if the candy layer drops the node first;
    // removeConnectLayer() or the destructor releases it.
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
