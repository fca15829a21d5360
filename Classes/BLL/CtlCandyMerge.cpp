/*
 * Runs one crush pass: collects the cells to hit, beats the pieces there, and may leave a special
 * or start a combined effect. startCandyMerge serves taps and, with a negative x, passes without a
 * tap; startCandyMergeForBoost beats a given set of cells. Both gather their cells in _killMap,
 * one slot per board cell, and copy it to _hitList before the first beat, so the map must be
 * complete by then. A pass ends at once when no crush effect runs, else later through onAllEfxEnd.
 * resetData must come before the gathering, because the fields keep the last pass's values.
 */
#include "CtlCandyMerge.h"

#include <algorithm>
#include <new>

#include "CtlAudioMgr.h"
#include "CtlCandyFilbert.h"
#include "CtlCandyIdel.h"
#include "CtlGameCandyDrop.h"
#include "CtlGameLoop.h"
#include "CtlGameScore.h"
#include "CtlMoveLimit.h"
#include "CtlTileMap.h"
#include "CtlUserActRec.h"
#include "EfxCandyDieFactory.h"
#include "EfxRainbowLightKillAll.h"
#include "GameCandy.h"
#include "GameCandyFilbert.h"
#include "GameCandyGift.h"
#include "GameCandyNormal.h"
#include "GameCandyWasher.h"
#include "GameTile.h"
#include "LevelLinks.h"
#include "OrvUtil.h"
#include "base/Director.h"
#include "base/EventDispatcher.h"
#include "base/Log.h"
#include "game.h"

using fenmo2d::log;
using fenmo2d::logDebug;
using fenmo2d::logError;
using fenmo2d::Vec2;

namespace {

constexpr const char* kSoundClick = "sound_click_candy.mp3";
constexpr const char* kSoundNormalDie = "sound_normalDie.mp3";
constexpr const char* kSoundCreate = "sound_create_candy_2.mp3";

bool isStripe(CANDY_TYPE t)
{
    return t == CANDY_TYPE_HOR || t == CANDY_TYPE_VER;
}

// Pieces that make a special of a big group.
bool makesSpecials(CANDY_TYPE t)
{
    return t == CANDY_TYPE_NORMAL || t == CANDY_TYPE_DIAMOND || t == CANDY_TYPE_CLOCK;
}

// Whether a piece beside a hit cell is hit too, by its kind and colour against the hit piece's colour.
bool touchedBeside(GameCandy* neighbour, CANDY_COLOR hitColour)
{
    // Some kinds react when they share the hit piece's colour or have none themselves, others need
    // an exact match, and a third set reacts to any hit. A colourless clock beside a coloured hit
    // is therefore left alone, while a colourless doughnut is hit.
    const CANDY_COLOR colour = neighbour->getColor();
    switch (static_cast<int>(neighbour->getType())) {
    case CANDY_TYPE_DOUGHNUT:
    case CANDY_TYPE_COCO:
    case CANDY_TYPE_TOASTER:
    case CANDY_TYPE_HAT:
        return colour == CANDY_COLOR_NONE || colour == hitColour;
    case CANDY_TYPE_GENERIC_9:
    case CANDY_TYPE_CLOCK:
        return colour == hitColour;
    case CANDY_TYPE_GENERIC_8:
    case 20:
    case CANDY_TYPE_GENERIC_22:
    case CANDY_TYPE_ICE:
    case CANDY_TYPE_COCO_ALIAS:
    case CANDY_TYPE_ICE_EAT:
    case CANDY_TYPE_DOUGHNUT_MAKER:
    case CANDY_TYPE_UFO:
    case CANDY_TYPE_EGG_MAKER:
        return true;
    case CANDY_TYPE_WASHER: {
        auto* washer = dynamic_cast<GameCandyWasher*>(neighbour);
        return washer && washer->getWashType() == 1;
    }
    default:
        return false;
    }
}

} // namespace

// The specials made by this pass's group, shown together once the delay has passed.
// Held by the board's one-shot timer: when the board goes first, they are let go unshown.
struct CtlCandyMerge::PendingShow
{
    std::vector<GameCandy*> pieces; // retained

    // Each piece carries one retain from showLater. The timer callback releases them and clears
    // the list, so only pieces it never reached are released here.
    ~PendingShow()
    {
        for (GameCandy* piece : pieces)
            piece->release();
    }
};

CtlCandyMerge* CtlCandyMerge::getInstance()
{
    static CtlCandyMerge* instance = new (std::nothrow) CtlCandyMerge();
    return instance;
}

CANDY_TYPE CtlCandyMerge::groupResult(int n)
{
    if (n >= 10) return CANDY_TYPE_RAINBOW;
    if (n >= 7) return CANDY_TYPE_BOMB;
    if (n == 6) return CANDY_TYPE_VER;
    if (n == 5) return CANDY_TYPE_HOR;
    return CANDY_TYPE_NONE;
}

// The order of the arguments matters: a stripe first and a bomb second gives EFX_TYPE_NONE.
// processSpeMerge passes the piece with the higher type value first. Two stripes match in either
// order.
EFX_TYPE CtlCandyMerge::combination(CANDY_TYPE a, CANDY_TYPE b)
{
    if (isStripe(a) && isStripe(b)) return EFX_TYPE_SMALL_CROSS;
    if (a == CANDY_TYPE_BOMB && isStripe(b)) return EFX_TYPE_BIG_CROSS;
    if (a == CANDY_TYPE_BOMB && b == CANDY_TYPE_BOMB) return EFX_TYPE_BIG_BOMB;
    if (a == CANDY_TYPE_RAINBOW && isStripe(b)) return EFX_TYPE_RAINBOW_HV;
    if (a == CANDY_TYPE_RAINBOW && b == CANDY_TYPE_BOMB) return EFX_TYPE_RAINBOW_BOMB;
    if (a == CANDY_TYPE_RAINBOW && b == CANDY_TYPE_RAINBOW) return EFX_TYPE_KILL_ALL;
    return EFX_TYPE_NONE;
}

bool CtlCandyMerge::onBoard(const Vec2& cell)
{
    return CtlTileMap::slotOf(cell) >= 0;
}

// An x of -1 marks an empty slot. A cell off the board counts as not hit.
bool CtlCandyMerge::posInKillMap(const Vec2& cell) const
{
    const int slot = CtlTileMap::slotOf(cell);
    return slot >= 0 && _killMap[slot].x != -1.f;
}

void CtlCandyMerge::setKillMap(const s_kill_obj& entry)
{
    const int slot = CtlTileMap::slotOf(Vec2(entry.x, entry.y));
    if (slot < 0) {
        log("CtlCandyMerge: kill-map entry off the board at (%.1f, %.1f)", double(entry.x), double(entry.y));
        return;
    }
    _killMap[slot] = entry;
}

// _groupSize starts at 1 for the tapped piece itself. _passDepth, _endOwed and _pendingShow are
// left alone: they outlive this data, and a refused tap resets it in the middle of a pass.
void CtlCandyMerge::resetData()
{
    _mergeResult = 0;
    _mergeColour = CANDY_COLOR_NONE;
    _tapPos = Vec2(-1.f, -1.f);
    _killMap.fill(s_kill_obj{});
    _hitList.clear();
    _speMerge = s_spe_merge{};
    _lastCombination = s_spe_merge{};
    _searchQueue.clear();
    _searched.clear();
    _tapped = nullptr;
    _tappedCell = Vec2(-1.f, -1.f);
    _popPos = Vec2(-1.f, -1.f);
    _groupSize = 1;
    _normalCount = 0;
    _specialPoints = 0;
    _popColour = CANDY_COLOR_NONE;
    _killAll = false;
    _soundFlag = false;
}

// Refuses while a beat runs. Otherwise a tap first goes through the group search, and then the
// same steps follow with or without a tap: touched neighbours, hold-backs, beating, and the report
// to CtlGameCandyDrop. Returns whether any cell was hit.
bool CtlCandyMerge::startCandyMerge(Vec2 cell)
{
    CtlGameLoop* loop = CtlGameLoop::getInstance();
    if (loop->checkBeat()) return false;
    ++_passDepth;
    _endOwed = true;
    const bool clickWasDisabled = game::_boostClickDisable;
    game::_boostClickDisable = true;
    logDebug("start candy merge\n");
    resetData();
    // With no moves left a tap turns into a pass without a tap, which still collects and releases
    // pieces.
    if (CtlMoveLimit::getInstance()->getMoveLimit() <= 0) cell = Vec2(-1.f, -1.f);

    if (cell.x >= 0.f) {
        CtlUserActRec::getInstance()->recordTapStep(cell);
        const Refusal refusal = genMergeArray(cell);
        if (refusal != kAccepted) {
            resetData();
            cell = Vec2(-1.f, -1.f);
            // A waiting refusal ends the pass here and puts the click flag, the depth and the owed
            // end back. A falling refusal goes on as a pass without a tap.
            if (refusal == kWaiting) {
                loop->loopDataRestore();
                game::_boostClickDisable = clickWasDisabled;
                _endOwed = false;
                --_passDepth;
                CtlGameCandyDrop::getInstance()->afterCrushPass(false);
                return false;
            }
        } else {
            // Both steps need the finished group, and processSpeMerge must see the map before
            // calcNaberTouch adds neighbours, or these would count as members of the combination.
            calcMergeResult();
            processSpeMerge();
        }
    } else {
        loop->setSpecialMerge(false);
    }

    // These effects keep later taps out: genMergeArray refuses while the flag is set. A tapped
    // rainbow counts even without a combination.
    const EFX_TYPE effect = _speMerge.effect;
    if (effect == EFX_TYPE_BIG_CROSS || effect == EFX_TYPE_BIG_BOMB || effect == EFX_TYPE_RAINBOW ||
        effect == EFX_TYPE_KILL_ALL || effect == EFX_TYPE_RAINBOW_BOMB || effect == EFX_TYPE_RAINBOW_HV ||
        (_tapped && _tapped->getType() == CANDY_TYPE_RAINBOW)) {
        loop->setHasWaitForDead(true);
        CtlCandyIdel::getInstance()->stopTipScheduleAndFlag();
    }

    const bool touched = calcNaberTouch();
    if (_soundFlag && !touched) CtlAudioMgr::getInstance()->playEffect(kSoundNormalDie);
    // Neighbours come before the drops, so a collected piece does not touch what lies beside it.
    // The waiting pieces come last because they are taken only into an empty map.
    if (cell.x < 0.f) calcSpeDrop();
    calcWaitForDead();

    const bool hit = doWork();
    // Only a tap that hit something costs a move. A lone plain candy leaves the map empty, so
    // tapping it is free.
    if (hit && cell.x >= 0.f) {
        CtlMoveLimit::getInstance()->reduceMoveNum();
        CtlCandyFilbert::getInstance()->addFilbertStep();
        loop->noteMoveUsed();
    }
    loop->stopBeat();
    --_passDepth;
    CtlGameCandyDrop::getInstance()->afterCrushPass(hit);
    return hit;
}

// All refusals come before startMerge and startBeat, so a refused tap opens neither. An accepted
// tap need not form a group: a lone normal candy is accepted and only shakes.
CtlCandyMerge::Refusal CtlCandyMerge::genMergeArray(const Vec2& cell)
{
    CtlGameLoop* loop = CtlGameLoop::getInstance();
    CtlTileMap* board = game::_ctlTileMap;
    GameCandy* piece = board ? board->getCandy(cell) : nullptr;
    if (loop->getHasWaitForDead()) {
        CtlCandyIdel::getInstance()->stopTipScheduleAndFlag();
        logDebug("---------- return GetHasWaitForDead");
        loop->setSpecialMerge(false);
        return kWaiting;
    }
    if (board) {
        for (int i = 0; i < kLevelCells; ++i) {
            GameCandy* other = board->getCandy(CtlTileMap::cellAt(i));
            if (other && other->isWaitForDead()) {
                logDebug("---------- return isWaitForDead");
                loop->setSpecialMerge(false);
                return kWaiting;
            }
        }
    }
    if (!piece) {
        log("CtlCandyMerge: no piece at the tapped cell (%d, %d); a pass without a tap runs",
            static_cast<int>(cell.x), static_cast<int>(cell.y));
        loop->setSpecialMerge(false);
        return kFalling;
    }
    if (piece->getDropStatus()) {
        logDebug("---------- return getDropStatus");
        loop->setSpecialMerge(false);
        return kFalling;
    }

    loop->setSpecialMerge(piece->isSpeCandy());
    loop->startMerge();
    loop->startBeat();

    _tapped = piece;
    _tappedCell = piece->getLogicPos();
    _searchQueue.push_back(piece);
    // Breadth-first search over side neighbours. tryJoin marks a cell in the kill map as it queues
    // the piece, so no cell is queued twice and the loop ends.
    while (!_searchQueue.empty() && _searchQueue.front()) {
        GameCandy* p = _searchQueue.front();
        const Vec2 at = p->getLogicPos();
        const CANDY_COLOR colour = p->getColor();
        tryJoin(OrvUtil::left(at), colour);
        tryJoin(OrvUtil::up(at), colour);
        tryJoin(OrvUtil::right(at), colour);
        tryJoin(OrvUtil::down(at), colour);
        _searchQueue.erase(_searchQueue.begin());
        _searched.push_back(p);
    }

    const bool special = piece->isSpeCandy();
    const bool unlockedSpecial = special && !piece->isLock();
    _soundFlag = _groupSize >= 2 && _groupSize <= 4 && !special;
    if (unlockedSpecial || (!special && _groupSize >= 5)) CtlAudioMgr::getInstance()->playEffect(kSoundClick);

    if (_groupSize >= 2 || unlockedSpecial) {
        // The tapped cell enters the map only now, once it is known that something will be
        // crushed; until then tryJoin keeps it out by comparing with _tapped.
        if (!posInKillMap(_tappedCell)) setKillMap({_tappedCell.x, _tappedCell.y, true});
        _popPos = _tappedCell;
        _popColour = piece->getColor();
        if (_groupSize == 1) CtlGameScore::getInstance()->addSkillScoreByCandyType(piece->getType());
    } else if (auto* normal = dynamic_cast<GameCandyNormal*>(piece); normal && !piece->getDropStatus()) {
        normal->candyShake();
    }
    logDebug("~~~~~~~~~merge candy cnt: %d\n", _groupSize);
    return kAccepted;
}

// Plain pieces join by the colour of the piece being expanded, specials join any other unlocked
// special. The two never mix, because the tapped piece decides which test can pass.
void CtlCandyMerge::tryJoin(const Vec2& cell, CANDY_COLOR colour)
{
    if (!onBoard(cell) || posInKillMap(cell)) return;
    CtlTileMap* board = game::_ctlTileMap;
    GameCandy* piece = board ? board->getCandy(cell) : nullptr;
    if (!piece || piece == _tapped || piece->getDropStep1Status()) return;
    const bool plain =
        piece->getColor() == colour && piece->canCrush() && !piece->isSpeCandy() && !_tapped->isSpeCandy();
    const bool specials =
        piece->isSpeCandy() && _tapped->isSpeCandy() && !piece->isLock() && !_tapped->isLock();
    if (!plain && !specials) return;
    if (piece->getType() == CANDY_TYPE_GIFT && _tapped->getType() == CANDY_TYPE_GIFT &&
        piece->getData() != _tapped->getData())
        return;
    setKillMap({cell.x, cell.y, false});
    _groupSize += 1;
    if (piece->getType() != CANDY_TYPE_ICE) _searchQueue.push_back(piece);
}

// A gift group keeps its colour and is marked kGiftMerge. For the kinds that make specials the
// size decides: 7 pieces give a bomb without a colour, 10 a rainbow with the tapped piece's
// colour. Other tapped kinds leave the result at 0.
void CtlCandyMerge::calcMergeResult()
{
    GameCandy* t = _tapped;
    if (!t) return;
    const CANDY_TYPE type = t->getType();
    if (type == CANDY_TYPE_GIFT && _groupSize > 1) {
        _mergeResult = kGiftMerge;
        _mergeColour = t->getColor();
        _tapPos = _tappedCell;
    } else if (makesSpecials(type)) {
        _mergeResult = groupResult(_groupSize);
        _mergeColour = _mergeResult == CANDY_TYPE_RAINBOW ? t->getColor() : CANDY_COLOR_NONE;
        _tapPos = _tappedCell;
    }
}

void CtlCandyMerge::processSpeMerge()
{
    GameCandy* t = _tapped;
    CtlTileMap* board = game::_ctlTileMap;
    if (!t || !board || !t->isSpeCandy() || _groupSize < 2) return;
    std::vector<GameCandy*> members;
    for (int i = 0; i < kLevelCells; ++i) {
        if (_killMap[i].x == -1.f) continue;
        if (GameCandy* piece = board->getCandy(CtlTileMap::cellAt(i))) {
            piece->setSpe();
            members.push_back(piece);
        }
    }
    // The two highest types decide the effect, however many specials joined. Equal types keep
    // board order.
    std::stable_sort(members.begin(), members.end(),
                     [](GameCandy* a, GameCandy* b) { return a->getType() > b->getType(); });
    _speMerge = s_spe_merge{EFX_TYPE_NONE, _tappedCell, _tappedCell, CANDY_COLOR_NONE};
    if (members.size() >= 2) {
        GameCandy* a = members[0];
        _speMerge.effect = combination(a->getType(), members[1]->getType());
        if (a->getType() == CANDY_TYPE_RAINBOW && _speMerge.effect != EFX_TYPE_NONE)
            _speMerge.colour = t->getColor() != CANDY_COLOR_NONE ? t->getColor() : a->getColor();
    }
    // startCombination clears _speMerge, so this copy is what remains to ask until the next reset.
    _lastCombination = _speMerge;
    logDebug("------special color: %d\n", static_cast<int>(_speMerge.colour));
}

bool CtlCandyMerge::calcNaberTouch()
{
    CtlTileMap* board = game::_ctlTileMap;
    if (!board) return false;
    // The cells are listed before neighbours are added. Scanning the growing map would let a
    // touched neighbour touch its own neighbours, and the hit would creep across the board.
    std::vector<Vec2> hitCells;
    for (int i = 0; i < kLevelCells; ++i)
        if (_killMap[i].x != -1.f) hitCells.push_back(CtlTileMap::cellAt(i));
    bool touched = false;
    for (const Vec2& at : hitCells) {
        GameCandy* hit = board->getCandy(at);
        if (!hit || hit->isLock()) continue;
        for (const Vec2& beside :
             {OrvUtil::up(at), OrvUtil::down(at), OrvUtil::left(at), OrvUtil::right(at)}) {
            if (!onBoard(beside) || posInKillMap(beside)) continue;
            GameCandy* neighbour = board->getCandy(beside);
            if (!neighbour || !touchedBeside(neighbour, hit->getColor())) continue;
            setKillMap({beside.x, beside.y, true});
            touched = true;
        }
    }
    return touched;
}

// Takes the unlocked collectables that stand on a drop-box tile. The map entry leads
// beatMergeCandy to call collect() on them.
void CtlCandyMerge::calcSpeDrop()
{
    CtlTileMap* board = game::_ctlTileMap;
    if (!board) return;
    for (int i = 0; i < kLevelCells; ++i) {
        const Vec2 cell = CtlTileMap::cellAt(i);
        auto* collectable = dynamic_cast<GameCandyFilbert*>(board->getCandy(cell));
        GameTile* tile = board->getTile(cell);
        if (!collectable || collectable->isLock() || !tile || !tile->isSpeDropBox()) continue;
        collectable->setColletc();
        setKillMap({cell.x, cell.y, true});
    }
}

void CtlCandyMerge::calcWaitForDead()
{
    CtlTileMap* board = game::_ctlTileMap;
    if (!board) return;
    // Waiting pieces are let go only when nothing else is hit. At most kReleasePerPass go, or one
    // in the slow level; the rest wait for later passes.
    for (const s_kill_obj& entry : _killMap)
        if (entry.x != -1.f) return;
    std::vector<Vec2> waiting;
    for (int i = 0; i < kLevelCells; ++i) {
        GameCandy* piece = board->getCandy(CtlTileMap::cellAt(i));
        if (piece && piece->isWaitForDead()) waiting.push_back(CtlTileMap::cellAt(i));
    }
    if (waiting.empty()) return;
    CtlCandyIdel::getInstance()->stopTip();
    const size_t release = game::_lvId == kSlowReleaseLevel ? 1 : kReleasePerPass;
    for (size_t i = 0; i < waiting.size() && i < release; ++i)
        setKillMap({waiting[i].x, waiting[i].y, true});
}

void CtlCandyMerge::rebuildHitList()
{
    _hitList.clear();
    for (const s_kill_obj& entry : _killMap)
        if (entry.x != -1.f) _hitList.push_back(entry);
}

void CtlCandyMerge::resetEffects()
{
    // A pass starts only once the last one's effects have all counted out; the reset relies on it.
    if (EfxCandyDie::getEfxCounter() != 0)
        logError("[ERROR]: CtlCandyMerge: a pass starts while %d crush effects still run",
                 EfxCandyDie::getEfxCounter());
    EfxCandyDie::resetEfxCounter();
}

bool CtlCandyMerge::doWork()
{
    resetEffects();
    rebuildHitList();
    const bool hit = !_hitList.empty();
    // Any pass that hits owes a drop: no entry is accepted until its planning is done.
    if (hit) CtlGameLoop::getInstance()->startMerge();
    // The order is fixed: beating comes first to empty the tapped cell for the new special, and
    // finishCandyMerge reads the effect counter, so the effects of this pass must have started
    // before it.
    beatMergeCandy();
    createMergeCandy();
    startCombination();
    finishCandyMerge(hit);
    return hit;
}

void CtlCandyMerge::beatMergeCandy()
{
    CtlTileMap* board = game::_ctlTileMap;
    if (!board) return;
    // Pieces are looked up cell by cell as the loop goes, from a copy of the list, so one that an
    // earlier beat removed is skipped.
    const std::vector<s_kill_obj> hits = _hitList;
    for (const s_kill_obj& entry : hits) {
        const Vec2 cell(entry.x, entry.y);
        GameCandy* piece = board->getCandy(cell);
        if (!piece) continue;
        if (auto* collectable = dynamic_cast<GameCandyFilbert*>(piece)) {
            collectable->collect();
            continue;
        }
        if (auto* gift = dynamic_cast<GameCandyGift*>(piece)) {
            // When several cells are hit, the gift at the tapped cell stays changeable; the others
            // lose that and get the tapped cell for their merge animation.
            if (hits.size() > 1 && cell != _tapPos) {
                gift->setCanChange(false);
                gift->mergeAnim(_tappedCell);
            }
            gift->setBeatByMerge(true);
            gift->beat(entry.effectHit, false);
            continue;
        }
        if (_speMerge.effect != EFX_TYPE_NONE && piece->isSpeCandy()) {
            piece->mergeAnim(_tappedCell);
            piece->setBeatByMerge(true);
        }
        if (_mergeResult != 0) {
            piece->mergeAnim(_tappedCell);
            piece->setFlyDisable(true);
            piece->beat(entry.effectHit, true);
        } else {
            piece->setFlyDisable(false);
            piece->beat(entry.effectHit, false);
        }
    }
}

void CtlCandyMerge::createMergeCandy()
{
    const int result = _mergeResult;
    if (result != CANDY_TYPE_HOR && result != CANDY_TYPE_VER && result != CANDY_TYPE_BOMB &&
        result != CANDY_TYPE_RAINBOW)
        return;
    CtlTileMap* board = game::_ctlTileMap;
    if (!board) return;
    // A normal candy, diamond or clock may have survived its first beat; it is beaten once more to
    // clear the cell. If the cell is still taken, the special is given up rather than placed over
    // a piece.
    if (GameCandy* left = board->getCandy(_tapPos);
        left && !left->isCandyDead() && makesSpecials(left->getType())) {
        left->setFlyDisable(true);
        left->beat(true, true);
    }
    if (board->getCandy(_tapPos)) {
        log("CtlCandyMerge: (%d, %d) is still taken; the group leaves no special",
            static_cast<int>(_tapPos.x), static_cast<int>(_tapPos.y));
        return;
    }
    GameCandy* made = board->createCandy(_tapPos, static_cast<CANDY_TYPE>(result), _mergeColour, 0);
    if (!made) return;
    made->setVisible(false);
    showLater(made);
}

void CtlCandyMerge::showLater(GameCandy* piece)
{
    CtlTileMap* board = game::_ctlTileMap;
    // Only the timer's callback keeps the list alive between calls; the member is a weak pointer.
    // If the timer was dropped with the board, lock() gives null and a new list starts.
    std::shared_ptr<PendingShow> pending = _pendingShow.lock();
    if (!pending) {
        pending = std::make_shared<PendingShow>();
        _pendingShow = pending;
    }
    piece->retain();
    pending->pieces.push_back(piece);
    // Arming again restarts the wait: every special still waiting is shown when it ends.
    board->scheduleOnce(
        [pending](float) {
            for (GameCandy* made : pending->pieces)
                if (!made->isCandyDead()) made->setVisible(true);
            CtlAudioMgr::getInstance()->playEffect(kSoundCreate);
            for (GameCandy* made : pending->pieces)
                made->release();
            pending->pieces.clear();
        },
        kMergeVisibleDelay, kMergeVisibleKey);
}

void CtlCandyMerge::startCombination()
{
    if (_speMerge.effect == EFX_TYPE_NONE) return;
    CtlGameScore::getInstance()->addSkillScoreByEfxType(_speMerge.effect);
    // _speMerge is cleared before the effect starts, so the combination cannot be started twice;
    // the copy carries its cells and colour.
    const s_spe_merge combination = _speMerge;
    _speMerge = s_spe_merge{};
    EfxCandyDie* effect = EfxCandyDieFactory::create(combination.effect);
    if (!effect) return;
    if (combination.effect == EFX_TYPE_KILL_ALL) {
        _killAll = true;
        if (auto* killAll = dynamic_cast<EfxRainbowLightKillAll*>(effect))
            killAll->start(_tappedCell, combination.firstPos, combination.secondPos);
    } else {
        effect->start(combination.firstPos, combination.colour);
    }
}

void CtlCandyMerge::finishCandyMerge(bool hit)
{
    // While effects run the pass stays open, and onAllEfxEnd sends the end instead.
    if (EfxCandyDie::getEfxCounter() != 0) return;
    // No effect runs that could let go of a long effect's hold on taps: it goes with the pass.
    CtlGameLoop* loop = CtlGameLoop::getInstance();
    if (loop->getHasWaitForDead()) {
        log("CtlCandyMerge: no crush effect runs; the hold on taps ends with the pass");
        loop->setHasWaitForDead(false);
    }
    logDebug("没有特效发生，直接结束merge流程%d", hit ? 1 : 0);
    logDebug("传进来的doMerge参数是 %d", hit ? 1 : 0);
    dispatchEnd(hit);
}

// Ends a pass that finishCandyMerge left open. The result is reported as a hit, and the drop is
// told only after the listeners have heard.
void CtlCandyMerge::onAllEfxEnd()
{
    logDebug("如果有触发特殊消除，则需要等待所有效果执行完毕，这个模块处理才算是结束");
    dispatchEnd(true);
    CtlGameCandyDrop::getInstance()->afterCrushPass(true);
}

void CtlCandyMerge::dispatchEnd(bool hit)
{
    // Cleared before the listeners run: one that starts a new pass sets it again, and clearing it
    // afterwards would wipe that out.
    _endOwed = false;
    bool crushed = hit;
    // The old value is put back, so a dispatch nested in another does not clear the outer one's
    // mark.
    const bool outer = _dispatching;
    _dispatching = true;
    fenmo2d::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(kEventMergeEnd, &crushed);
    _dispatching = outer;
}

void CtlCandyMerge::scoreAdd(GameCandy* piece)
{
    if (!piece) return;
    if (piece->getType() == CANDY_TYPE_NORMAL)
        _normalCount += 1;
    else
        _specialPoints += piece->getBeatScore();
}

// A pass worth nothing shows nothing. Without a pop cell, as in a booster pass, the total is added
// with popped false and a zero position.
void CtlCandyMerge::showTotalScore()
{
    const int total = CtlGameScore::passTotal(_normalCount, _specialPoints);
    if (total <= 0) return;
    CtlTileMap* board = game::_ctlTileMap;
    const bool popped = _popPos.x >= 0.f && board;
    const Vec2 at = popped ? board->getGridPosition(_popPos) : Vec2::ZERO;
    CtlGameScore::getInstance()->addPassScore(total, popped, at, _popColour);
}

// Crushes just the cells given: this path adds no neighbours, makes no special and spends no move.
// Repeated cells count once in the map, and cells off the board are dropped.
void CtlCandyMerge::startCandyMergeForBoost(std::vector<Vec2>& cells)
{
    ++_passDepth;
    _endOwed = true;
    resetData();
    CtlTileMap* board = game::_ctlTileMap;
    const int n = static_cast<int>(cells.size());
    for (const Vec2& cell : cells) {
        if (!onBoard(cell)) {
            log("CtlCandyMerge: booster cell off the board at (%.1f, %.1f)", double(cell.x), double(cell.y));
            continue;
        }
        if (posInKillMap(cell)) continue;
        if (GameCandy* piece = board ? board->getCandy(cell) : nullptr) {
            int level = 1;
            // The size of the whole request sets the odds: under 10 cells the level is 1, for 12
            // cells a roll of 0 to 2 gives 2 and a higher one 1, and from 20 on a roll of 1 gives
            // 1 and a roll of 0 gives 2.
            if (n >= 10 && n <= 19)
                level = OrvUtil::randomInt(0, 9) <= 2 ? 2 : 1;
            else if (n >= 20)
                level = OrvUtil::randomInt(0, 1) == 1 ? 1 : 2;
            piece->setDeadLowEfx(level);
        }
        setKillMap({cell.x, cell.y, true});
    }
    resetEffects();
    rebuildHitList();
    const bool hit = !_hitList.empty();
    const std::vector<s_kill_obj> hits = _hitList;
    for (const s_kill_obj& entry : hits) {
        const Vec2 cell(entry.x, entry.y);
        if (!board) break;
        if (GameCandy* piece = board->getCandy(cell))
            piece->beat(entry.effectHit, false);
        else if (GameTile* tile = board->getTile(cell))
            tile->beat(entry.effectHit, false);
    }
    finishCandyMerge(hit);
    --_passDepth;
    CtlGameCandyDrop::getInstance()->afterCrushPass(hit);
}
