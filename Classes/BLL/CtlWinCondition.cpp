#include "CtlWinCondition.h"

#include <cstdlib>
#include <new>

#include "2d/ActionEase.h"
#include "2d/ActionInstant.h"
#include "2d/ActionInterval.h"
#include "2d/Label.h"
#include "2d/ParticleSystemQuad.h"
#include "2d/Sprite.h"
#include "CtlAudioMgr.h"
#include "CtlCandyIdel.h"
#include "CtlCandyNum.h"
#include "CtlGameInput.h"
#include "CtlGameScore.h"
#include "CtlLevelData.h"
#include "CtlMoveLimit.h"
#include "CtlPlayerSkill.h"
#include "CtlTileMap.h"
#include "GameCandy.h"
#include "GameCandyDoughnut.h"
#include "GameCandyPiggy.h"
#include "GameTables.h"
#include "GameTile.h"
#include "LevelLayerHooks.h"
#include "LevelLinks.h"
#include "OrvUtil.h"
#include "RIdezLayer.h"
#include "base/Director.h"
#include "base/EventDispatcher.h"
#include "base/EventListenerCustom.h"
#include "base/Log.h"
#include "game.h"

using fenmo2d::FiniteTimeAction;
using fenmo2d::Node;
using fenmo2d::Vec2;

namespace {

constexpr const char* kCollectSound = "sound_game_collect.mp3";
constexpr const char* kCollectDoneSound = "sound_game_collectDone.mp3";
constexpr const char* kStage1Sound = "sound_bonus_time_stage1.mp3";
constexpr const char* kStage2Sound = "sound_bonus_time_stage2.mp3";
constexpr const char* kShortBonusSound = "sound_Bonus_Time.mp3";
constexpr const char* kBoostProgressFile = "efx_BoostProgress.scenova";

// The six candy colours 1 to 6 as 0 to 5; -1 for any other colour.
int candyColourIndex(CANDY_COLOR colour)
{
    return colour >= CANDY_COLOR_RED && colour <= CANDY_COLOR_ORANGE ? colour - CANDY_COLOR_RED : -1;
}

void playEffect(const char* name)
{
    CtlAudioMgr::getInstance()->playEffect(name);
}

// The centre of a cell in the board layers' space (the board's layout offset included when a board runs).
Vec2 cellCentre(const Vec2& cell)
{
    if (game::_ctlTileMap) return game::_ctlTileMap->getGridPosition(cell);
    return Vec2((cell.x + 0.5f) * CtlTileMap::kCellSize, (10.f - cell.y - 0.5f) * CtlTileMap::kCellSize);
}

FiniteTimeAction* instantScale(float scale)
{
    return fenmo2d::ScaleTo::create(0.f, scale);
}

} // namespace

CtlWinCondition* CtlWinCondition::getInstance()
{
    static CtlWinCondition* instance = new (std::nothrow) CtlWinCondition();
    return instance;
}

int CtlWinCondition::getCandyConditionName(GameCandy* piece)
{
    if (!piece) return WIN_CANDY_NONE;
    const CANDY_COLOR colour = piece->getColor();
    const int hue = candyColourIndex(colour);
    switch (piece->getType()) {
    case CANDY_TYPE_NORMAL:
        return hue < 0 ? WIN_CANDY_NONE : WIN_CANDY_RED + hue;
    case CANDY_TYPE_HOR:
    case CANDY_TYPE_VER:
        return WIN_CANDY_HV;
    case CANDY_TYPE_GENERIC_4:
        return WIN_CANDY_GENERIC_4;
    case CANDY_TYPE_BOMB:
        return WIN_CANDY_BOMB;
    case CANDY_TYPE_RAINBOW:
        return WIN_CANDY_RAINBOW;
    case CANDY_TYPE_DOUGHNUT: {
        auto* doughnut = dynamic_cast<GameCandyDoughnut*>(piece);
        if (doughnut && doughnut->isEgg()) return WIN_CANDY_EGG;
        return colour == CANDY_COLOR_NONE ? WIN_CANDY_DOUGHNUT : WIN_CANDY_DOUGHNUT_COLOR;
    }
    case CANDY_TYPE_GENERIC_9:
        return WIN_CANDY_GENERIC_9;
    case CANDY_TYPE_COCO:
        if (colour == CANDY_COLOR_NONE) return WIN_CANDY_COCO;
        return colour == CANDY_COLOR_METAL ? WIN_CANDY_COCO_METAL : WIN_CANDY_COCO_COLOR;
    case CANDY_TYPE_FILBERT: {
        const int data = piece->getData();
        return data >= 1 && data < win_candy_drop_len() ? WIN_CANDY_DROP[data] : WIN_CANDY_NONE;
    }
    case CANDY_TYPE_GINGER:
        return WIN_CANDY_GINGER;
    case CANDY_TYPE_GENERIC_17:
        return WIN_CANDY_GENERIC_17;
    case CANDY_TYPE_GENERIC_22: {
        // Purple and orange stand in the other order than the normal candies'.
        static const int kinds[] = {WIN_CANDY_GENERIC_22_RED,    WIN_CANDY_GENERIC_22_YELLOW,
                                    WIN_CANDY_GENERIC_22_BLUE,   WIN_CANDY_GENERIC_22_GREEN,
                                    WIN_CANDY_GENERIC_22_PURPLE, WIN_CANDY_GENERIC_22_ORANGE};
        return hue < 0 ? WIN_CANDY_NONE : kinds[hue];
    }
    case CANDY_TYPE_GENERIC_23:
        return WIN_CANDY_GENERIC_23;
    case CANDY_TYPE_ICE_EAT:
        return WIN_CANDY_ICE_EAT;
    case CANDY_TYPE_TOASTER:
        return WIN_CANDY_TOAST;
    case CANDY_TYPE_PIGGY: {
        auto* piggy = dynamic_cast<GameCandyPiggy*>(piece);
        return piggy && piggy->canSwap() ? WIN_CANDY_SWAP_PIGGY : WIN_CANDY_PIGGY;
    }
    case CANDY_TYPE_DIAMOND:
        if (hue < 0) {
            fenmo2d::logError("[ERROR]: candy color error\n");
            return WIN_CANDY_NONE;
        }
        return WIN_CANDY_VARIABLE_RED + hue;
    case CANDY_TYPE_GENERIC_31:
        return WIN_CANDY_GENERIC_31;
    case CANDY_TYPE_HAT:
        return WIN_CANDY_HAT;
    case CANDY_TYPE_GIFT:
        return WIN_CANDY_GIFT;
    case CANDY_TYPE_UFO:
        return WIN_CANDY_UFO;
    default:
        return WIN_CANDY_NONE;
    }
}

bool CtlWinCondition::isDropKind(int kind)
{
    return (kind >= WIN_CANDY_DROP_1 && kind <= WIN_CANDY_DROP_5) ||
           (kind >= WIN_CANDY_DROP_6 && kind <= WIN_CANDY_DROP_8);
}

std::string CtlWinCondition::flightSceneFile(int kind)
{
    if (kind >= WIN_CANDY_DROP_1 && kind <= WIN_CANDY_DROP_5)
        return "goal_drop_" + std::to_string(kind - WIN_CANDY_DROP_1 + 1) + ".scenova";
    if (kind >= WIN_CANDY_DROP_6 && kind <= WIN_CANDY_DROP_8)
        return "goal_drop_" + std::to_string(kind - WIN_CANDY_DROP_6 + 6) + ".scenova";
    switch (kind) {
    case WIN_CANDY_TOAST:
        return "goal_toast.scenova";
    case WIN_CANDY_PIGGY:
        return "goal_piggy.scenova";
    case WIN_CANDY_SWAP_PIGGY:
        return "goal_swappiggy.scenova";
    case WIN_CANDY_UFO:
        return "goal_ufo.scenova";
    default:
        return "";
    }
}

float CtlWinCondition::flightDuration(int kind, float row, int underWay)
{
    const bool piggy = kind == WIN_CANDY_PIGGY || kind == WIN_CANDY_SWAP_PIGGY;
    float d = row * kFlightPerRow + (piggy ? kFlightBasePiggy : kFlightBase);
    if (underWay > 0) d += kFlightPerFlightUnderWay * static_cast<float>(underWay);
    return d;
}

void CtlWinCondition::listen()
{
    fenmo2d::Director* director = fenmo2d::Director::getInstance();
    fenmo2d::EventDispatcher* dispatcher = director ? director->getEventDispatcher() : nullptr;
    if (!dispatcher || dispatcher == _dispatcher) return;
    forgetListener();
    _dispatcher = dispatcher;
    _dispatcher->retain();
    _iceEatListener = dispatcher->addCustomEventListener(
        kEventIceEat, [this](fenmo2d::EventCustom*) { updateIceEatNum(); });
    // The dispatcher goes with its director; a later director gets the listener at the next init().
    director->addPurgeHook([this, dispatcher] {
        if (_dispatcher == dispatcher) forgetListener();
    });
}

void CtlWinCondition::forgetListener()
{
    if (!_dispatcher) return;
    if (_iceEatListener) _dispatcher->removeEventListener(_iceEatListener);
    _iceEatListener = nullptr;
    _dispatcher->release();
    _dispatcher = nullptr;
}

void CtlWinCondition::releaseCells()
{
    for (fenmo2d::Sprite* sprite : _sprites)
        if (sprite) sprite->release();
    for (fenmo2d::Label* label : _labels)
        if (label) label->release();
    _sprites.clear();
    _labels.clear();
}

void CtlWinCondition::init()
{
    fenmo2d::logDebug("CtlWinCondition init");
    listen();
    releaseCells();
    _counts.clear();
    _kinds.clear();
    _flights.assign(kMaxGoals, 0.f);
    _won = false;

    LevelLayerHooks* layer = LevelLayerHooks::get("CtlWinCondition goal panel");
    std::vector<GoalCellView*> cells = layer ? layer->getPassCondition() : std::vector<GoalCellView*>();
    cells.resize(kMaxGoals, nullptr);
    for (GoalCellView* cell : cells)
        if (cell && cell->getCellNode()) cell->getCellNode()->setVisible(false);

    const std::vector<s_win_condition>& goals = CtlLevelData::getInstance()->getWinCondition();
    for (size_t i = 0; i < goals.size(); ++i) {
        if (i >= static_cast<size_t>(kMaxGoals)) {
            fenmo2d::log("CtlWinCondition: goal %zu (kind %d, count %d) has no goal cell; it is ignored",
                         i + 1, goals[i].kind, goals[i].count);
            continue;
        }
        GoalCellView* cell = cells[i];
        fenmo2d::Sprite* sprite = cell ? cell->getSpGoal() : nullptr;
        fenmo2d::Label* label = cell ? cell->getLbGoal() : nullptr;
        if (sprite) sprite->retain();
        if (label) label->retain();
        _sprites.push_back(sprite);
        _labels.push_back(label);
        _counts.push_back(goals[i].count);
        _kinds.push_back(goals[i].kind);
        if (!cell) continue;
        if (cell->getCellNode()) cell->getCellNode()->setVisible(true);
        cell->initLevelGoalInfo(goalPicture(goals[i].kind), goals[i].count);
    }
    if (layer) layer->updateOrderUI(static_cast<int>(_counts.size()));
}

void CtlWinCondition::exit()
{
    // The panel goes with the level: nothing may reach its cells afterwards.
    releaseCells();
    _counts.clear();
    _kinds.clear();
    _flights.assign(kMaxGoals, 0.f);
}

int CtlWinCondition::getConditionIndex(int kind) const
{
    for (size_t i = 0; i < _kinds.size(); ++i)
        if (_kinds[i] == kind) return static_cast<int>(i);
    return -1;
}

Vec2 CtlWinCondition::getGoalPosition(int index) const
{
    if (index < 0 || static_cast<size_t>(index) >= _sprites.size()) return Vec2::ZERO;
    fenmo2d::Sprite* sprite = _sprites[index];
    if (!sprite || !sprite->getParent()) return Vec2::ZERO;
    return sprite->getParent()->convertToWorldSpace(sprite->getPosition());
}

int CtlWinCondition::getRandomTargetSpIndex() const
{
    if (_won) return -1;
    for (size_t i = 0; i < _counts.size(); ++i)
        if (_counts[i] > 0) return _kinds[i];
    return -1;
}

void CtlWinCondition::checkCandyCondition(GameCandy* piece)
{
    const int kind = getCandyConditionName(piece);
    if (kind == WIN_CANDY_NONE) return;
    const int index = getConditionIndex(kind);
    if (index < 0) return;
    int& count = _counts[index];
    bool isDrop = false;
    if (isDropKind(kind))
        isDrop = count <= 0;
    else if (count <= 0)
        return;

    const int n = piece->getRealNum();
    int left = count - n;
    if (left < 0) {
        count = 0;
        left = 0;
    } else {
        count = left;
        if (left != 0 && piece->getType() == CANDY_TYPE_GIFT)
            CtlCandyNumGift::getInstance()->addMoreCandy(2 * left);
    }
    startFlyAnim(piece->getPosition(), index, kind, n, piece->getFlyDisable(), piece->getLogicPos(), isDrop);
    if (left == 0) checkAllConditionDone();
}

bool CtlWinCondition::checkTileCondition(GameTile* tile, int attr)
{
    int kind = WIN_CANDY_NONE;
    if (attr == TILE_ATTR_PAPER)
        kind = WIN_CANDY_PAPER;
    else if (attr == TILE_ATTR_LOCK)
        kind = WIN_CANDY_LOCK;
    if (kind == WIN_CANDY_NONE || !tile) return false;
    const int index = getConditionIndex(kind);
    if (index < 0 || _counts[index] <= 0) return false;
    const int count = --_counts[index];
    const Vec2 cell = tile->getLogicPos();
    startFlyAnim(cellCentre(cell), index, kind, 1, false, cell, false);
    if (count == 0) checkAllConditionDone();
    return true;
}

void CtlWinCondition::checkAllConditionDone()
{
    for (int count : _counts)
        if (count > 0) return;
    _won = true;
}

void CtlWinCondition::startFlyAnim(Vec2 pos, int index, int kind, int num, bool flyDisable, Vec2 logicPos,
                                   bool isDrop)
{
    if (num <= 0 && !isDrop) return;
    if (index < 0 || static_cast<size_t>(index) >= _counts.size()) return;
    const int units = num > 0 ? num : 1;
    startBoostProgressFlyAnim(pos, units);

    LevelLayerHooks* layer = LevelLayerHooks::current();
    Node* scoreLayer = layer ? layer->getLyScore() : nullptr;
    const float row = logicPos.y;
    const float d = flightDuration(kind, row, static_cast<int>(_flights[index]));
    _flights[index] += 1.f;
    if (!scoreLayer) {
        // Nothing to fly over: the landing comes at once.
        if (!isDrop) arrive(index, units, flyDisable);
        return;
    }

    const Vec2 target = scoreLayer->convertToNodeSpace(getGoalPosition(index));
    auto* jump = fenmo2d::EaseInOut::create(fenmo2d::JumpTo::create(d, target, -300.f - 20.f * row, 1), 2.f);
    auto* pulse = fenmo2d::Sequence::create(fenmo2d::ScaleTo::create(d - kPulseBack, kFlightPulseScale),
                                            fenmo2d::ScaleTo::create(kPulseBack, 1.f));
    auto travel = [&] { return fenmo2d::Spawn::create(jump, pulse); };
    auto landing = [this, index, units, flyDisable]() -> FiniteTimeAction* {
        return fenmo2d::CallFunc::create(
            [this, index, units, flyDisable] { arrive(index, units, flyDisable); });
    };

    const std::string file = flightSceneFile(kind);
    if (file.empty()) {
        fenmo2d::Sprite* sprite = fenmo2d::Sprite::createWithSpriteFrameName(goalPicture(kind));
        if (!sprite) sprite = fenmo2d::Sprite::create();
        if (!sprite) {
            arrive(index, units, flyDisable);
            return;
        }
        scoreLayer->addChild(sprite);
        sprite->setPosition(pos);
        if (flyDisable) {
            sprite->setVisible(false);
            sprite->runAction(fenmo2d::Sequence::create(instantScale(kFlightStartScale), landing(),
                                                        fenmo2d::RemoveSelf::create()));
        } else {
            sprite->runAction(fenmo2d::Sequence::create(instantScale(kFlightStartScale), travel(), landing(),
                                                        fenmo2d::RemoveSelf::create()));
        }
        return;
    }

    auto* flyer = dynamic_cast<RIdezLayer*>(RIdezLayer::Layer(file));
    if (!flyer) {
        fenmo2d::log("CtlWinCondition: the goal flight '%s' cannot be read; the goal counts at once",
                     file.c_str());
        if (!isDrop) arrive(index, units, flyDisable);
        return;
    }
    scoreLayer->addChild(flyer);
    flyer->setPosition(pos);
    ++game::_goalFlyCnt;
    if (isDropKind(kind)) {
        flyer->iPlayAnim("left");
        runExitPath(flyer, kind, pos, logicPos, index, units, isDrop);
        return;
    }
    flyer->iPlayAnim("fly");
    fenmo2d::Vector<FiniteTimeAction*> steps;
    steps.pushBack(instantScale(kFlightStartScale));
    if (kind == WIN_CANDY_TOAST) {
        steps.pushBack(instantScale(0.f));
        steps.pushBack(fenmo2d::ScaleTo::create(0.15f, 1.f));
        steps.pushBack(fenmo2d::ScaleTo::create(0.15f, 0.8f, 1.f));
        steps.pushBack(fenmo2d::ScaleTo::create(0.12f, 1.f, 0.8f));
        steps.pushBack(fenmo2d::ScaleTo::create(0.12f, 1.f));
    } else if (kind == WIN_CANDY_UFO) {
        steps.pushBack(fenmo2d::DelayTime::create(0.3f));
    }
    steps.pushBack(travel());
    steps.pushBack(landing());
    steps.pushBack(fenmo2d::RemoveSelf::create());
    flyer->runAction(fenmo2d::Sequence::create(steps));
}

void CtlWinCondition::runExitPath(Node* flyer, int kind, const Vec2& pos, const Vec2& cell, int index,
                                  int num, bool isDrop)
{
    auto* layer = dynamic_cast<RIdezLayer*>(flyer);
    LevelLayerHooks* hooks = LevelLayerHooks::current();
    const int maxX = game::_ctlTileMap ? game::_ctlTileMap->getMapMaxX() : kLevelColumns - 1;
    const bool right = static_cast<int>(cell.x) > (maxX + 1) / 2;
    if (layer) layer->iPlayAnim(right ? "right" : "left");
    const Vec2 removeWorld = hooks ? (right ? hooks->getRightRemovePos() : hooks->getLeftRemovePos()) : pos;
    const Vec2 removeAt =
        flyer->getParent() ? flyer->getParent()->convertToNodeSpace(removeWorld) : removeWorld;
    const float roadY = cellCentre(game::_dropPos).y - 20.f;
    const Vec2 turn(pos.x, roadY);
    const Vec2 out(removeAt.x, roadY);
    const float toTurn = kind == WIN_CANDY_DROP_3 || kind == WIN_CANDY_DROP_7 ? 0.95f : 0.8f;

    fenmo2d::Vector<FiniteTimeAction*> steps;
    steps.pushBack(instantScale(1.4f));
    steps.pushBack(fenmo2d::EaseInOut::create(fenmo2d::JumpTo::create(toTurn, turn, 0.f, 1), 3.f));
    steps.pushBack(fenmo2d::MoveTo::create(3.f, out));
    if (!isDrop) steps.pushBack(fenmo2d::CallFunc::create([this, index, num] { arrive(index, num, false); }));
    steps.pushBack(fenmo2d::RemoveSelf::create());
    flyer->runAction(fenmo2d::Sequence::create(steps));
}

void CtlWinCondition::arrive(int index, int num, bool flyDisable)
{
    if (index < 0 || static_cast<size_t>(index) >= _counts.size()) return;
    fenmo2d::Label* label = _labels[index];
    // Once the tick replaced the label, a late flight leaves the tick as it is.
    if (label && label->getParent()) {
        const int shown = std::atoi(label->getString().c_str());
        if (shown - num < 1) {
            playEffect(kCollectDoneSound);
            Node* parent = label->getParent();
            if (fenmo2d::Sprite* tick = fenmo2d::Sprite::createWithSpriteFrameName(kTickPicture)) {
                tick->setPosition(label->getPosition());
                parent->addChild(tick, label->getLocalZOrder());
            }
            label->removeFromParent();
            if (LevelLayerHooks* layer = LevelLayerHooks::current()) layer->playRoleTargetAnim();
        } else {
            if (!flyDisable) playEffect(kCollectSound);
            label->setString(std::to_string(shown - num));
        }
    }
    if (fenmo2d::Sprite* sprite = _sprites[index]) {
        sprite->stopAllActions();
        sprite->runAction(fenmo2d::Sequence::create(fenmo2d::ScaleTo::create(0.05f, 1.2f),
                                                    fenmo2d::ScaleTo::create(0.05f, 1.f)));
    }
    if (_flights[index] > 0.f) _flights[index] -= 1.f;
}

void CtlWinCondition::startBoostProgressFlyAnim(Vec2 pos, int num)
{
    if (!game::_igBoostProgress) return;
    LevelLayerHooks* layer = LevelLayerHooks::current();
    Node* target = layer ? layer->getBoostInProgressNd() : nullptr;
    Node* efx = layer ? layer->getLyEfx() : nullptr;
    if (!target || !efx) return;
    auto* trail = dynamic_cast<RIdezLayer*>(RIdezLayer::Layer(kBoostProgressFile));
    if (!trail) {
        fenmo2d::log("CtlWinCondition: '%s' cannot be read; no flight into the booster progress",
                     kBoostProgressFile);
        layer->updateBoostProgress(num);
        return;
    }
    if (fenmo2d::ParticleSystemQuad* particles = trail->getParticle("particle1"))
        particles->setPositionType(fenmo2d::ParticleSystem::PositionType::FREE);
    target->addChild(trail);
    trail->setPosition(target->convertToNodeSpace(efx->convertToWorldSpace(pos)));
    const float time = 1.f + static_cast<float>(OrvUtil::randomInt(1, 5)) * 0.15f;
    const Vec2 end(static_cast<float>(OrvUtil::randomInt(-10, 10)),
                   static_cast<float>(OrvUtil::randomInt(0, 10)));
    trail->runAction(
        fenmo2d::Sequence::create(fenmo2d::EaseExponentialIn::create(fenmo2d::MoveTo::create(time, end)),
                                  fenmo2d::DelayTime::create(0.1f), fenmo2d::CallFunc::create([num] {
                                      if (LevelLayerHooks* hooks = LevelLayerHooks::current())
                                          hooks->updateBoostProgress(num);
                                  }),
                                  fenmo2d::RemoveSelf::create()));
}

void CtlWinCondition::updateIceEatNum()
{
    const int index = getConditionIndex(WIN_CANDY_ICE_EAT);
    if (index < 0) return;
    const int count = ++_counts[index];
    if (fenmo2d::Label* label = _labels[index]) label->setString(std::to_string(count));
}

bool CtlWinCondition::checkGameWin()
{
    if (!_won) return false;
    if (_bonusTimeDoing) return true;

    if (LevelLayerHooks* layer = LevelLayerHooks::get("CtlWinCondition bonus cheer"))
        layer->playRoleBonustimeAnim();
    CtlPlayerSkill* skill = CtlPlayerSkill::getInstance();
    skill->recordPlayerSkill(PLAYER_SKILL_KIND_WIN, nullptr);
    const int moves[2] = {CtlMoveLimit::getInstance()->getMoveLimit(),
                          CtlLevelData::getInstance()->getMoveLimit()};
    skill->recordPlayerSkill(PLAYER_SKILL_KIND_MOVE_LIMIT, moves);
    const int efx = CtlGameScore::getInstance()->getSkillScore();
    skill->recordPlayerSkill(PLAYER_SKILL_KIND_EFX, &efx);
    CtlPlayerSkill::markLevelResult(game::_lvId);

    _bonusTimeDoing = true;
    fenmo2d::logDebug("检查过关条件: 过关条件达成，进入胜利处理逻辑！");
    CtlCandyIdel::getInstance()->stopTip();
    CtlGameInput::getInstance()->enableInput(false, CtlGameInput::kGameWin);
    playEffect(kStage1Sound);
    if (Node* board = game::_ctlTileMap)
        board->scheduleOnce([this](float) { playBonusTime(); }, 1.f, kPlayBonusTimeKey);
    else
        fenmo2d::log("CtlWinCondition: no board to run the bonus time on");
    return true;
}

bool CtlWinCondition::showBonusEffect()
{
    LevelLayerHooks* hooks = LevelLayerHooks::get("CtlWinCondition bonus time");
    Node* host = hooks ? hooks->getLayerNode() : nullptr;
    auto* efx = host ? dynamic_cast<RIdezLayer*>(RIdezLayer::Layer(kBonusTimeFile)) : nullptr;
    if (!efx) {
        fenmo2d::log("CtlWinCondition: the bonus-time effect cannot be shown; the win popup follows at once");
        return false;
    }
    host->addChild(efx);
    efx->iPlayAnim(
        kBonusTimeline, [this](float) { showGameWinLayer(); }, kBonusTimeline);
    return true;
}

void CtlWinCondition::playBonusTime()
{
    CtlAudioMgr::getInstance()->stopMusic();
    Node* board = game::_ctlTileMap;
    if (!board) return;
    board->scheduleOnce(
        [this](float) {
            playEffect(kStage2Sound);
            if (!showBonusEffect()) showGameWinLayer();
            Node* host = game::_ctlTileMap;
            if (host && CtlMoveLimit::getInstance()->getMoveLimit() > 0 &&
                !CtlLevelData::getInstance()->isTimeLevel())
                host->schedule([this](float) { addMoveScore(); }, 0.f, kAddMoveScoreKey);
        },
        0.3f, kBonusEffectKey);
}

void CtlWinCondition::playBonusTimeAnim()
{
    Node* board = game::_ctlTileMap;
    if (!board) return;
    board->scheduleOnce(
        [this](float) {
            playEffect(kShortBonusSound);
            if (!showBonusEffect()) showGameWinLayer();
        },
        0.2f, kBonusAnimKey);
}

void CtlWinCondition::addMoveScore()
{
    CtlMoveLimit* moves = CtlMoveLimit::getInstance();
    if (moves->getMoveLimit() > 0) {
        CtlGameScore::getInstance()->addScore(kBonusMovePoints);
        moves->reduceMoveNumScore();
        return;
    }
    if (game::_ctlTileMap) game::_ctlTileMap->unschedule(kAddMoveScoreKey);
}

void CtlWinCondition::showGameWinLayer()
{
    Node* board = game::_ctlTileMap;
    if (!board) return;
    board->scheduleOnce(
        [](float) {
            const int stars = CtlGameScore::getInstance()->getStar();
            if (LevelLayerHooks* layer = LevelLayerHooks::get("CtlWinCondition win popup"))
                layer->onGameWin(stars);
        },
        0.3f, kShowWinKey);
}
