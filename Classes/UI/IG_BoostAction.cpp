// The booster actions of IG_Boost: the crushing boosters (fork, straw,
// cherry, cross, bee), the glove, the type changers and the reroll.

#include <algorithm>

#include "2d/ActionInstant.h"
#include "2d/ActionInterval.h"
#include "CtlAudioMgr.h"
#include "CtlCandyIdel.h"
#include "CtlGameLoop.h"
#include "CtlTileMap.h"
#include "GameCandy.h"
#include "GameCandyFactory.h"
#include "GameCandyNormal.h"
#include "GameTables.h"
#include "GameTile.h"
#include "IG_Boost.h"
#include "IG_BoostCandyEfx.h"
#include "LevelLinks.h"
#include "LyGame.h"
#include "ParabolaTo.h"
#include "base/Log.h"
#include "game.h"

using fenmo2d::Node;
using fenmo2d::Vec2;

namespace {

// Both path finders answer with this pair when there is no board; it equals the initial value of
// _beePath.
const Vec2 kNoCell(-1.f, -1.f);

// Linear search over a bare table, so the length has to come from the table's own length function.
// A length of 0 finds nothing and gives false.
bool listed(const int* table, int length, int type)
{
    return std::find(table, table + length, type) != table + length;
}

} // namespace

// Every part is checked before anything is attached, so a null result means the effect layer was
// left as it was. Callers have to handle null: a booster whose effect can't be shown still has to
// run its turn and give the input back.
RIdezLayer* IG_Boost::addEffectAt(const std::string& file, const Vec2& cell, int z)
{
    Node* layer = LevelLinks::effectLayer();
    CtlTileMap* board = game::_ctlTileMap;
    auto* effect = dynamic_cast<RIdezLayer*>(RIdezLayer::Layer(file));
    if (!effect || !layer || !board) {
        fenmo2d::log("IG_Boost: effect %s not shown", file.c_str());
        return nullptr;
    }
    effect->setPosition(board->getGridPosition(cell));
    layer->addChild(effect, z);
    return effect;
}

// With markers off the preview only fills the target lists, which lets the same tip method be used
// to work out cells without drawing.
void IG_Boost::addMarkers(const std::vector<Vec2>& cells, bool markers)
{
    if (!markers) return;
    for (const Vec2& cell : cells)
        tipSingleCandy(cell);
}

// The crushing boosters reach the turn loop through here. The cells are taken by value, so a later
// preview can't change a turn that is still waiting. `then` runs right after the loop has taken
// the cells, not when the crushing is over, and may be null, as the bee passes it.
void IG_Boost::startBoostTurn(std::vector<Vec2> cells, const std::string& key, std::function<void()> then)
{
    CtlGameLoop* loop = CtlGameLoop::getInstance();
    // The loop refuses an entry while a pass is running: the cells wait for it instead of being lost.
    if (loop->refusesEntry()) {
        // The retry uses the caller's key and calls this method again, so it repeats every 0.1 s
        // until the loop accepts. An entry refused at 1.37 s is tried at about 1.47 s, then 1.57
        // s. `then` is held back all that time, and with it the release of the input lock.
        scheduleOnce([this, cells, key, then](float) { startBoostTurn(cells, key, then); }, kTurnRetry, key);
        return;
    }
    loop->startWithBoostKill(cells);
    if (then) then();
}

// A piece decides alone: only CANDY_TYPE_FILBERT is refused, whatever the tile under it. Without a
// piece the tile decides: an unlocked tile with paper count 0 is refused, one with paper count 1
// is accepted, and so is a locked one. Without a board every cell is refused.
bool IG_Boost::chosenCellRefused(const Vec2& cell)
{
    CtlTileMap* board = game::_ctlTileMap;
    if (!board) return true;
    if (GameCandy* piece = board->getCandy(cell)) return piece->getType() == CANDY_TYPE_FILBERT;
    GameTile* tile = board->getTile(cell);
    return tile && !tile->isLock() && tile->getPaperNum() <= 0;
}

// Fork.

bool IG_Boost::startForkTip(const Vec2& cell, bool markers)
{
    _targets.clear();
    if (chosenCellRefused(cell)) return false;
    _targets.push_back(cell);
    addMarkers(_targets, markers);
    return true;
}

void IG_Boost::onForkDoWork(const Vec2& cell, bool)
{
    // A refused cell only gives the tap back: this comes before the lock and before the count, so
    // nothing has to be undone.
    if (chosenCellRefused(cell)) {
        _boostTapDisabled = false;
        return;
    }
    lockInput();
    // Read now, before the delay, because it picks the key for both the scheduled call and any
    // retry in startBoostTurn. The two have to share one key.
    const bool piece = game::_ctlTileMap && game::_ctlTileMap->getCandy(cell);
    scheduleOnce(
        [this, cells = _targets, piece](float) {
            startBoostTurn(cells, piece ? kForkKeyPiece : kForkKeyTile, [] { releaseInput(); });
        },
        kForkDelay, piece ? kForkKeyPiece : kForkKeyTile);
    if (RIdezLayer* effect = addEffectAt(kForkFile, cell)) {
        // The side depends on the column: a cell at x 4 plays "left", one at x 5 plays "right".
        const char* timeline = cell.x >= 5.f ? "right" : "left";
        effect->iPlayAnim(timeline);
        // The sequence waits exactly as long as the timeline lasts, then enables taps and removes
        // the effect. This runs independently of the turn, which has its own delay of 1.37 s.
        effect->runAction(fenmo2d::Sequence::create(fenmo2d::DelayTime::create(effect->iAnimTime(timeline)),
                                                    fenmo2d::CallFunc::create([this, effect] {
                                                        _boostTapDisabled = false;
                                                        effect->removeFromParent();
                                                    })));
    }
    // Unlike the straw, cherry and cross, the fork counts its use at once, while the turn is still
    // pending. The scheduled call therefore works on its own copy of the cells, and the input
    // stays locked until the turn loop has taken them.
    onBoostUseFinish();
}

// Straw.

bool IG_Boost::strawAccepts(GameCandy* piece)
{
    return piece && listed(BOOST_STRAW_MATH_CANDY_TYPE_ARRAY, boost_straw_math_candy_type_array_len(),
                           piece->getType());
}

// The chosen piece gives the colour, and every piece of a listed type with that colour becomes a
// target, the chosen one included. Only the chosen piece has to be unlocked; the others are not
// tested for a lock. The list runs row by row from the lowest y, and onStrawDoWork uses that order
// for its timing.
bool IG_Boost::startStrawTip(const Vec2& cell, bool markers)
{
    _targets.clear();
    CtlTileMap* board = game::_ctlTileMap;
    GameCandy* chosen = board ? board->getCandy(cell) : nullptr;
    if (!chosen || chosen->isLock() || !strawAccepts(chosen)) return false;
    const CANDY_COLOR colour = chosen->getColor();
    for (int y = board->getMapMinY(); y <= board->getMapMaxY(); ++y)
        for (int x = board->getMapMinX(); x <= board->getMapMaxX(); ++x) {
            GameCandy* piece = board->getCandy(CtlTileMap::cellAt(x, y));
            if (strawAccepts(piece) && piece->getColor() == colour)
                _targets.push_back(CtlTileMap::cellAt(x, y));
        }
    addMarkers(_targets, markers);
    return true;
}

void IG_Boost::onStrawDoWork(const Vec2& cell, bool)
{
    CtlTileMap* board = game::_ctlTileMap;
    GameCandy* chosen = board ? board->getCandy(cell) : nullptr;
    // The same test as in the preview, because the colour match is only meaningful for a chosen
    // piece that still qualifies. On refusal no lock is taken and nothing is spent.
    if (!chosen || chosen->isLock() || !strawAccepts(chosen)) {
        _boostTapDisabled = false;
        return;
    }
    Node* layer = LevelLinks::effectLayer();
    auto* effect = dynamic_cast<RIdezLayer*>(RIdezLayer::Layer(kStrawFile));
    if (effect && layer) {
        const fenmo2d::Size size = layer->getContentSize();
        effect->setPosition(Vec2(size.width / 2.f, size.height / 2.f));
        layer->addChild(effect);
    } else {
        fenmo2d::log("IG_Boost: effect %s not shown", kStrawFile);
        // Without a layer the effect has no parent and its timeline must not be waited for. Null
        // sends the code down the branch that starts the turn directly.
        effect = nullptr;
    }
    // The pieces change their look one after another, 0.05 s apart in list order: index 0 at once,
    // index 10 after 0.5 s. A cell that has lost its piece is skipped but keeps its place in the
    // timing.
    for (size_t i = 0; i < _targets.size(); ++i) {
        GameCandy* piece = board->getCandy(_targets[i]);
        if (!piece) continue;
        piece->runAction(fenmo2d::Sequence::create(
            fenmo2d::DelayTime::create(static_cast<float>(i) * kStrawStep),
            fenmo2d::CallFunc::create([piece] { GameCandyNormal::setWaitForDeadLookOf(piece); })));
    }
    lockInput();
    // Shared by both ways out, with and without an effect. Unlocking, counting the use, enabling
    // taps and removing the straw wait until the turn loop has taken the cells, so the effect
    // stays on screen during retries.
    auto finish = [this, cells = _targets](RIdezLayer* straw) {
        startBoostTurn(cells, kStrawKey, [this, straw] {
            releaseInput();
            onBoostUseFinish();
            _boostTapDisabled = false;
            if (straw) straw->removeFromParent();
        });
    };
    if (effect)
        effect->iPlayAnim(
            kHuxi, [finish, effect](float) { finish(effect); }, kStrawKey);
    else
        finish(nullptr);
}

// Cherry.

bool IG_Boost::startCherryTip(const Vec2& cell, bool markers)
{
    _targets.clear();
    const int x = static_cast<int>(cell.x);
    const int y = static_cast<int>(cell.y);
    for (int i = 0; i < 7; ++i)
        for (int j = 0; j < 7; ++j) {
            const Vec2 target = CtlTileMap::cellAt(x + j - 3, y + i - 3);
            if (isHitCell(target)) _targets.push_back(target);
        }
    addMarkers(_targets, markers);
    return true;
}

void IG_Boost::onCherryDoWork(const Vec2& cell, bool)
{
    RIdezLayer* effect = addEffectAt(kCherryFile, cell);
    lockInput();
    // The shake has the same 1.8 s delay as the turn but runs on the board's own schedule, so a
    // refused turn entry does not hold it back. The level layer is looked up when the shake is
    // due, since it may be gone by then.
    if (CtlTileMap* board = game::_ctlTileMap)
        board->scheduleOnce(
            [](float) {
                if (game::_lyGame) game::_lyGame->tilemapShake();
            },
            kCherryDelay, kCherryShakeKey);
    if (effect)
        effect->iPlayAnim(
            kHuxi, [effect](float) { effect->removeFromParent(); }, kCherryEfxKey);
    // Timed on its own rather than by the end of the "huxi" timeline, so the turn also runs when
    // the effect could not be shown.
    scheduleOnce(
        [this, cells = _targets](float) {
            startBoostTurn(cells, kCherryKey, [this] {
                releaseInput();
                onBoostUseFinish();
                _boostTapDisabled = false;
            });
        },
        kCherryDelay, kCherryKey);
}

// Cross.

bool IG_Boost::startXcrossTip(const Vec2& cell, bool markers)
{
    _targets.clear();
    _targets2.clear();
    CtlTileMap* board = game::_ctlTileMap;
    if (!board) return true;
    const int row = static_cast<int>(cell.y);
    const int column = static_cast<int>(cell.x);
    for (int x = board->getMapMinX(); x <= board->getMapMaxX(); ++x)
        if (isHitCell(CtlTileMap::cellAt(x, row))) _targets.push_back(CtlTileMap::cellAt(x, row));
    for (int y = board->getMapMinY(); y <= board->getMapMaxY(); ++y)
        if (isHitCell(CtlTileMap::cellAt(column, y))) _targets2.push_back(CtlTileMap::cellAt(column, y));
    addMarkers(_targets, markers);
    addMarkers(_targets2, markers);
    return true;
}

void IG_Boost::onXcrossDoWork(const Vec2& cell, bool)
{
    RIdezLayer* effect = addEffectAt(kCrossFile, cell);
    lockInput();
    if (effect)
        effect->iPlayAnim(
            kHuxi, [effect](float) { effect->removeFromParent(); }, kCrossEfxKey);
    // Both lists are copied here, so the column crushed later is the one seen in the preview. The
    // row goes in 1.8 s after the start and the column 1.4 s after the row was accepted, so 3.2 s
    // at the earliest. The input stays locked throughout.
    scheduleOnce(
        [this, row = _targets, column = _targets2](float) {
            startBoostTurn(row, kCrossRowKey, [this, column] {
                scheduleOnce(
                    [this, column](float) {
                        // The column waits for the row's pass when it still runs; the use is spent once both
                        // went in.
                        startBoostTurn(column, kCrossColumnKey, [this] {
                            releaseInput();
                            onBoostUseFinish();
                            _boostTapDisabled = false;
                        });
                    },
                    kCrossColumnDelay, kCrossColumnKey);
            });
        },
        kCrossRowDelay, kCrossRowKey);
}

// Bee.

std::array<Vec2, 2> IG_Boost::getPathForBeeH(const Vec2& cell) const
{
    CtlTileMap* board = game::_ctlTileMap;
    if (!board) return {kNoCell, kNoCell};
    const int row = static_cast<int>(cell.y);
    int left = board->getMapMinX();
    int right = board->getMapMaxX();
    for (int x = board->getMapMinX(); x <= board->getMapMaxX(); ++x)
        if (board->getTile(CtlTileMap::cellAt(x, row))) {
            left = x;
            break;
        }
    for (int x = board->getMapMaxX(); x >= board->getMapMinX(); --x)
        if (board->getTile(CtlTileMap::cellAt(x, row))) {
            right = x;
            break;
        }
    return {CtlTileMap::cellAt(left, row), CtlTileMap::cellAt(right, row)};
}

// The same search along a column: the first entry has the smaller y, which the upward loop in
// startBeeTip relies on.
std::array<Vec2, 2> IG_Boost::getPathForBeeV(const Vec2& cell) const
{
    CtlTileMap* board = game::_ctlTileMap;
    if (!board) return {kNoCell, kNoCell};
    const int column = static_cast<int>(cell.x);
    int top = board->getMapMinY();
    int bottom = board->getMapMaxY();
    for (int y = board->getMapMinY(); y <= board->getMapMaxY(); ++y)
        if (board->getTile(CtlTileMap::cellAt(column, y))) {
            top = y;
            break;
        }
    for (int y = board->getMapMaxY(); y >= board->getMapMinY(); --y)
        if (board->getTile(CtlTileMap::cellAt(column, y))) {
            bottom = y;
            break;
        }
    return {CtlTileMap::cellAt(column, top), CtlTileMap::cellAt(column, bottom)};
}

// _beeVertical has to be set before the call, as it picks both path and direction. The refusal
// comes before the clear, so a refused cell leaves the previous targets and path in place. Gaps
// inside the path are dropped by isHitCell.
bool IG_Boost::startBeeTip(const Vec2& cell, bool markers)
{
    if (chosenCellRefused(cell)) return false;
    _targets.clear();
    if (_beeVertical) {
        _beePath = getPathForBeeV(cell);
        for (int y = static_cast<int>(_beePath[0].y); y <= static_cast<int>(_beePath[1].y); ++y) {
            const Vec2 target = CtlTileMap::cellAt(static_cast<int>(cell.x), y);
            if (isHitCell(target)) _targets.push_back(target);
        }
    } else {
        _beePath = getPathForBeeH(cell);
        for (int x = static_cast<int>(_beePath[0].x); x <= static_cast<int>(_beePath[1].x); ++x) {
            const Vec2 target = CtlTileMap::cellAt(x, static_cast<int>(cell.y));
            if (isHitCell(target)) _targets.push_back(target);
        }
    }
    addMarkers(_targets, markers);
    return true;
}

// The field is emptied before the release, so it never points at a layer that this release may
// have destroyed.
void IG_Boost::forgetBeeEfx()
{
    if (!_beeEfx) return;
    RIdezLayer* bee = _beeEfx;
    _beeEfx = nullptr;
    bee->release();
}

void IG_Boost::onBeeDoWork(const Vec2& cell, bool)
{
    lockInput();
    forgetBeeEfx();
    _beeEfx = addEffectAt(_beeVertical ? kBeeColumnFile : kBeeRowFile, cell, kBeeZOrder);
    // The effect layer's children can be cleared at any time; this reference keeps the pointer
    // valid until forgetBeeEfx gives it up.
    if (_beeEfx) _beeEfx->retain();
    if (CtlTileMap* board = game::_ctlTileMap)
        board->scheduleOnce([this](float) { startBeeLoop(); }, kBeeDelay, kBeeKey);
    auto end = [this] {
        beeLoopEnd();
        _boostTapDisabled = false;
        if (RIdezLayer* bee = _beeEfx) {
            // forgetBeeEfx gives up the field's reference, which may be the last one if the effect
            // layer was cleared meanwhile. The extra reference keeps the bee alive through
            // removeFromParent.
            bee->retain();
            forgetBeeEfx();
            bee->removeFromParent();
            bee->release();
        }
    };
    if (_beeEfx)
        _beeEfx->iPlayAnim(
            "loop", [end](float) { end(); }, kBeeEfxKey);
    else
        end();
}

// Reads _targets when it runs, 1.8 s after the bee's start, instead of a copy taken at the start.
// The list has to stay as previewed until then.
void IG_Boost::startBeeLoop()
{
    startBoostTurn(_targets, kBeeKey, nullptr);
}

void IG_Boost::beeLoopEnd()
{
    releaseInput();
    onBoostUseFinish();
}

// Glove.

bool IG_Boost::startGloveTip(const Vec2&, bool)
{
    return true;
}

// Used for both picks: the piece has to be there, be unlocked and have a type from the glove
// table.
bool IG_Boost::gloveCanLift(GameCandy* piece)
{
    return piece && !piece->isLock() &&
           listed(BOOST_GLOVE_MATH_CANDY_TYPE_ARRAY, boost_glove_math_candy_type_array_len(),
                  piece->getType());
}

// Null for a null holder and for one whose glove scene could not be loaded. Callers go on without
// the animation then, so the swap still completes.
RIdezLayer* IG_Boost::gloveOf(Node* holder)
{
    return holder ? dynamic_cast<RIdezLayer*>(holder->getChildByTag(kGloveTag)) : nullptr;
}

// Gives up the references taken in makeGloveHolder but leaves the nodes on the effect layer;
// removing them is the caller's job.
void IG_Boost::forgetGloveHolders()
{
    for (Node** holder : {&_gloveHolder1, &_gloveHolder2}) {
        if (!*holder) continue;
        Node* node = *holder;
        *holder = nullptr;
        node->release();
    }
}

Node* IG_Boost::makeGloveHolder(const Vec2& cell, GameCandy* piece)
{
    Node* layer = LevelLinks::effectLayer();
    CtlTileMap* board = game::_ctlTileMap;
    Node* holder = Node::create();
    if (!holder || !layer || !board) return nullptr;
    holder->setPosition(board->getGridPosition(cell));
    layer->addChild(holder, GameCandy::candyZOrder(CANDY_TYPE_NORMAL, cell.y));
    if (GameCandy* copy = GameCandyFactory::creatCandy(cell, piece->getType(), piece->getColor(),
                                                       piece->getData(), CANDY_FAKE_DISPLAY)) {
        // The holder already stands at the cell, so the copy goes to its origin; a cell position
        // here would add the offset twice.
        copy->setPosition(Vec2::ZERO);
        holder->addChild(copy);
    }
    if (Node* glove = RIdezLayer::Layer(kGloveFile))
        holder->addChild(glove, 0, kGloveTag);
    else
        fenmo2d::log("IG_Boost: effect %s not shown", kGloveFile);
    // The caller receives this reference along with the pointer and has to release it, apart from
    // the one the effect layer holds.
    holder->retain();
    return holder;
}

void IG_Boost::onGlovePick1(const Vec2& cell)
{
    CtlTileMap* board = game::_ctlTileMap;
    GameCandy* piece = board ? board->getCandy(cell) : nullptr;
    if (!gloveCanLift(piece)) {
        _boostTapDisabled = false;
        return;
    }
    _glovePick1 = cell;
    // The real piece stays on the board, only hidden, while its copy in the holder is shown.
    // onGloveMoveEnd makes it visible again.
    piece->setVisible(false);
    forgetGloveHolders();
    _gloveHolder1 = makeGloveHolder(cell, piece);
    if (RIdezLayer* glove = gloveOf(_gloveHolder1)) glove->iPlayAnim("in right");
}

void IG_Boost::onGlovePick2(const Vec2& cell)
{
    CtlTileMap* board = game::_ctlTileMap;
    GameCandy* piece = board ? board->getCandy(cell) : nullptr;
    // A bad second pick, including the first cell again, changes nothing: the first piece stays
    // lifted and another second cell can be chosen.
    if (!gloveCanLift(piece) || cell == _glovePick1) return;
    _glovePick2 = cell;
    if (game::_lyGame)
        game::_lyGame->iPlayAnim(
            kBoostOut, [this](float) { _boostTapDisabled = false; }, kBoostOutKey);
    piece->setVisible(false);
    if (_gloveHolder2) _gloveHolder2->release();
    _gloveHolder2 = makeGloveHolder(cell, piece);
    // Decides which way the hands face. With the first pick at x 6 and the second at x 2 the first
    // glove turns "left" and the second enters with "in right". Equal columns count as not left,
    // so a vertical pair uses "in left".
    const bool leftOfFirst = _glovePick2.x < _glovePick1.x;
    if (leftOfFirst)
        if (RIdezLayer* first = gloveOf(_gloveHolder1)) first->iPlayAnim("left");
    if (RIdezLayer* second = gloveOf(_gloveHolder2))
        second->iPlayAnim(
            leftOfFirst ? "in right" : "in left", [this](float) { onGloveMoveStart(); },
            "onGloveMoveStart_in");
    else
        onGloveMoveStart();
    lockInput();
}

void IG_Boost::onGloveMoveStart()
{
    const bool leftOfFirst = _glovePick2.x < _glovePick1.x;
    RIdezLayer* first = gloveOf(_gloveHolder1);
    RIdezLayer* second = gloveOf(_gloveHolder2);
    if (first) first->iPlayAnim(leftOfFirst ? "left" : "right");
    if (second) second->iPlayAnim(leftOfFirst ? "right" : "left");
    if (_gloveHolder1 && _gloveHolder2) {
        const Vec2 a = _gloveHolder1->getPosition();
        const Vec2 b = _gloveHolder2->getPosition();
        // The holders swap places along two arcs. Both wait 0.4 s and fly 0.7 s, so they land
        // after 1.1 s, 0.3 s before the gloves let go at 1.4 s.
        for (auto [holder, from, to] : {std::tuple{_gloveHolder1, a, b}, std::tuple{_gloveHolder2, b, a}})
            if (fenmo2d::ActionInterval* arc =
                    ParabolaTo::create(kGloveCarryTime, from, to, 0.f, kGloveArcAngle))
                holder->runAction(
                    fenmo2d::Sequence::create(fenmo2d::DelayTime::create(kGloveCarryWait), arc));
    }
    scheduleOnce(
        [this](float) {
            // The opposite of the leftOfFirst test above, so each glove leaves with the same
            // facing it carried with.
            const bool rightOrSame = _glovePick2.x >= _glovePick1.x;
            RIdezLayer* one = gloveOf(_gloveHolder1);
            RIdezLayer* two = gloveOf(_gloveHolder2);
            if (one) one->iPlayAnim(rightOrSame ? "out right" : "out left");
            if (two)
                two->iPlayAnim(
                    rightOrSame ? "out left" : "out right", [this](float) { onGloveMoveEnd(); },
                    "onGloveMoveEnd_out");
            else
                onGloveMoveEnd();
        },
        kGloveOutDelay, kGloveOutKey);
}

void IG_Boost::onGloveMoveEnd()
{
    CtlTileMap* board = game::_ctlTileMap;
    GameCandy* first = board ? board->getCandy(_glovePick1) : nullptr;
    GameCandy* second = board ? board->getCandy(_glovePick2) : nullptr;
    // Both pieces were read before the first write, so setting one into the other's cell loses
    // neither. With picks (2, 3) and (4, 3) the first piece goes to (4, 3) and the second to (2,
    // 3), each updated in its logical cell, its position and the board. If either is gone, no swap
    // happens.
    if (first && second) {
        for (auto [piece, to] : {std::pair{first, _glovePick2}, std::pair{second, _glovePick1}}) {
            piece->setVisible(true);
            piece->updateLogicPos(to);
            piece->setPosition(board->getGridPosition(to));
            board->setCandy(to, piece);
        }
    } else {
        // A piece that is still there is shown again where it stands.
        for (GameCandy* piece : {first, second})
            if (piece) piece->setVisible(true);
    }
    // The second glove's callback runs on a child of the second holder: the holders go last.
    Node* holders[] = {_gloveHolder2, _gloveHolder1};
    // These references keep the holders, and the glove whose callback is running, alive after
    // forgetGloveHolders has emptied the fields.
    for (Node* holder : holders)
        if (holder) holder->retain();
    forgetGloveHolders();
    CtlCandyIdel* idle = CtlCandyIdel::getInstance();
    idle->setCandyTipFlag(false);
    idle->checkHaveEffectiveCandyExchangeOrder(false, true);
    releaseInput();
    onBoostUseFinish();
    for (Node* holder : holders)
        if (holder) {
            holder->removeFromParent();
            holder->release();
        }
}

// Type change and reroll.

void IG_Boost::onChangeCandyTypeDoWork(int kind)
{
    CtlAudioMgr::getInstance()->playEffect(kOutShowSound);
    Node* layer = LevelLinks::effectLayer();
    IG_BoostCandyEfx* effect = IG_BoostCandyEfx::Layer();
    const CANDY_TYPE type = changeTargetType(kind);
    // Runs at the end of timeline "1", or directly when the effect can't be shown. The piece is
    // picked only then, from the board as it stands at that moment. The lock released here is not
    // taken in this method, so it has to be held on entry.
    auto change = [this, type] {
        CtlTileMap* board = game::_ctlTileMap;
        GameCandy* piece = board ? board->randomFindCandy({CANDY_TYPE_NORMAL, CANDY_TYPE_CLOCK}) : nullptr;
        if (!piece) {
            fenmo2d::log("%s", kNoChangeablePiece);
            // Nothing to change: the lock goes and the booster stays unspent.
            releaseInput();
            endUnspent();
            return;
        }
        // The colour is passed by value because the piece itself does not survive the call.
        showChangeCandyTypeEfx(piece, type, piece->getColor());
        onBoostUseFinish();
        releaseInput();
    };
    if (!effect || !layer) {
        fenmo2d::log("IG_Boost: booster candy effect not shown");
        change();
        return;
    }
    const fenmo2d::Size size = layer->getContentSize();
    effect->setPosition(Vec2(size.width / 2.f, size.height / 2.f));
    layer->addChild(effect);
    effect->iPlayAnim(
        "1", [change](float) { change(); }, kCandyEfxKey);
}

void IG_Boost::showChangeCandyTypeEfx(GameCandy* piece, CANDY_TYPE type, CANDY_COLOR colour)
{
    CtlTileMap* board = game::_ctlTileMap;
    if (!piece || !board) return;
    // The cell has to be read before the removal, which ends the old piece; the new one is made in
    // the same cell with the same colour.
    const Vec2 cell = piece->getLogicPos();
    // The old piece leaves the board's lists and colour count with it (it is freed here).
    board->removeCandyWithoutCrush(piece);
    // A full turn of 360 degrees in 0.5 s leaves the new piece at the angle it started with.
    if (GameCandy* made = board->createCandy(cell, type, colour, 0))
        made->runAction(fenmo2d::RotateBy::create(kChangeTurnTime, 360.f));
    CtlAudioMgr::getInstance()->playEffect(kChangeSound);
    if (RIdezLayer* effect = addEffectAt(kChangeFile, cell)) effect->iPlayAnimOnce("change");
}

void IG_Boost::onReroll()
{
    LevelLinks::startReroll();
    // The end is set by time alone: 3.67 s after the start the input lock goes and the use is
    // counted, without a signal from the reroll. A longer reroll needs a longer delay here.
    scheduleOnce(
        [this](float) {
            releaseInput();
            onBoostUseFinish();
        },
        kRerollUnlockDelay, kRerollUnlockKey);
}
