/*
 * Draws the level map, moves the hero on after a win and decides which popup follows. Loading
 * binds the scene's nodes, builds hidden number labels and creates a table view whose screens
 * register their buttons by level. Entering scrolls to the current level, places hero and lock,
 * then starts either the advance or the popup. The advance runs through delays and callbacks:
 * unlock effects, the hero's walk, a fruit or life in flight, and the arrival, which moves
 * game::_heroLevelId. Scroll offsets are 0 at the map's bottom and grow more negative upwards, so
 * the greater of two offsets is the lower view.
 */
#include "LyMap.h"

#include <algorithm>
#include <new>

#include "2d/ActionEase.h"
#include "2d/ActionInstant.h"
#include "2d/ActionInterval.h"
#include "2d/Label.h"
#include "2d/ParticleSystemQuad.h"
#include "2d/Scene.h"
#include "2d/Sprite.h"
#include "CtlAudioMgr.h"
#include "CtlLevelData.h"
#include "CustomTableCell.h"
#include "CustomTableView.h"
#include "DavMapLayer.h"
#include "GameTables.h"
#include "IG_LevelNormal.h"
#include "LyMark.h"
#include "LySettings.h"
#include "MapLinks.h"
#include "PlayerData.h"
#include "RIdezBtn.h"
#include "base/Director.h"
#include "base/EventDispatcher.h"
#include "base/EventListenerCustom.h"
#include "base/Log.h"
#include "game.h"

using fenmo2d::Node;
using fenmo2d::Size;
using fenmo2d::Vec2;
using fenmo2d::extension::ScrollViewSmooth;
using fenmo2d::extension::TableViewCell;
using fenmo2d::extension::TableViewSmooth;

namespace {

// `t` is a template number from 0 to 10, not a screen index; screen indices go through
// templateOfIndex first.
float cellHeight(int t)
{
    return static_cast<float>(MAP_CELL_HEIGHT[t]);
}

} // namespace

LyMap::LyMap()
{
    fenmo2d::Director* director = fenmo2d::Director::getInstance();
    fenmo2d::EventDispatcher* dispatcher = director ? director->getEventDispatcher() : nullptr;
    if (!dispatcher) return;
    // Retained so that the destructor can still remove the listener if the director has let go of
    // its dispatcher by then.
    dispatcher->retain();
    _dispatcher = dispatcher;
    // The callback holds a bare `this`, so the listener must not outlive the map; the destructor
    // removes it.
    _unlockListener = dispatcher->addCustomEventListener(
        kEventStartUnlockLevel, [this](fenmo2d::EventCustom*) { onUnlockLevelEvent(); });
}

LyMap* LyMap::create()
{
    auto* map = new (std::nothrow) LyMap();
    if (map && map->init()) {
        map->autorelease();
        return map;
    }
    delete map;
    return nullptr;
}

LyMap* LyMap::Layer()
{
    auto* map = dynamic_cast<LyMap*>(readScene(kSceneFile, {{"LyMap", LyMapLoader::create()}}));
    if (!map) fenmo2d::log("LyMap: %s holds no level map", kSceneFile);
    return map;
}

LyMap::~LyMap()
{
    if (_dispatcher) {
        if (_unlockListener) _dispatcher->removeEventListener(_unlockListener);
        _dispatcher->release();
    }
    // Cleared only while it still points here: a newer map may have loaded and taken the global
    // before this one is destroyed.
    if (game::_lyMap == this) game::_lyMap = nullptr;
}

// ---- Geometry ---------------------------------------------------------------------------------

int LyMap::templateOfIndex(int i)
{
    // Screen 0 is the only one with template 0; above it templates 1 to 10 repeat, so screen 10
    // has template 10, 11 has 1 and 20 has 10 again.
    if (i <= 0) return 0;
    if (i <= 10) return i;
    const int t = i % 10;
    return t == 0 ? 10 : t;
}

int LyMap::cycleOfIndex(int i)
{
    if (i <= 10) return 0;
    // The tenth screen of a cycle still belongs to that cycle, hence the subtraction: 20 gives 2 -
    // 1 = 1, while 21 gives 2.
    return i / 10 - (i % 10 == 0 ? 1 : 0);
}

int LyMap::firstLevel(int cycle, int t)
{
    // The result is one less than the template's first level: cycle 2 with template 1 gives 126,
    // and that screen starts at level 127.
    int first = cycle * kCycleLevels;
    for (int u = 1; u < t && u < map_cell_len(); ++u)
        first += MAP_CELL_LEVELS[u];
    return first;
}

Size LyMap::cellSizeOfIndex(int i)
{
    // By its index the top screen would count as template 9, so its own height has to be chosen
    // before the template lookup.
    if (i == kTopScreen) return Size(kMapWidth, kTopScreenHeight);
    return Size(kMapWidth, cellHeight(templateOfIndex(i)));
}

int LyMap::lockLevel(int maxLevel, int levelCount)
{
    // Works in steps of 20 by integer division: highest level 19 gives 25, 20 to 39 give 45, 40
    // gives 65. Within the last 20 levels the lock sits on the last level itself.
    return maxLevel < levelCount - 19 ? maxLevel / 20 * 20 + 25 : levelCount;
}

// Splits the level into whole cycles, whole templates and a place within one template, then adds
// up the heights below it. The hero, the lock and the scroll position all rest on this result, so
// it must agree with the layout in buildLabels.
Vec2 LyMap::getPositionByLevel(int level)
{
    int q = level / kCycleLevels;
    int r = level % kCycleLevels;
    // Levels count from 1, so a cycle's last level divides evenly: 63 gives q 1 and r 0, corrected
    // to q 0 and r 63. Level 64 gives q 1 and r 1.
    if (r == 0) {
        q -= 1;
        r = kCycleLevels;
    }
    int t = 1;
    float height = 0.f;
    // Takes full templates off r until it is a place number, from 1, inside template t. Stopping
    // at template 10 keeps the table index in range.
    while (r > MAP_CELL_LEVELS[t] && t < 10) {
        r -= MAP_CELL_LEVELS[t];
        height += cellHeight(t);
        ++t;
    }
    const std::vector<Vec2>& places = _templates.places(t);
    if (r < 1 || r > static_cast<int>(places.size())) {
        fenmo2d::log("LyMap: %s has no place %d for level %d", MapTemplates::tileMapFile(t).c_str(), r,
                     level);
        // A level without a place in its template still gets a usable point, the left edge at the
        // template's bottom.
        return Vec2(0.f, height + static_cast<float>(q) * kCycleHeight + cellHeight(0));
    }
    const Vec2& place = places[static_cast<size_t>(r - 1)];
    // Screen 0 lies beneath all cycles and holds none of these places, so its height is added once
    // whatever the cycle.
    return Vec2(place.x, place.y + height + static_cast<float>(q) * kCycleHeight + cellHeight(0));
}

float LyMap::windowHeight()
{
    return fenmo2d::Director::getInstance()->getWinSize().height;
}

void LyMap::setOffsetToLevel(int level)
{
    if (!_tableView) return;
    // Not past the map's top end: near the last level the view would rest beyond it, the lock faded out.
    const float offset = std::max(windowHeight() * 0.5f - getPositionByLevel(level).y, getLockPositionY());
    // With a window 1136 high and a level at y 2000, the first candidate is 568 - 2000 = -1432,
    // which puts the level at mid-window.
    _tableView->setContentOffset(Vec2(0.f, offset), false);
}

float LyMap::getLockPositionY()
{
    const int lock = lockLevel(PlayerData::getInstance()->getMaxLevel(), game::_game_level_len);
    return windowHeight() - getPositionByLevel(lock).y - kLockMargin;
}

// ---- Loading and entering ---------------------------------------------------------------------

void LyMap::onNodeLoaded(fenmo2d::Node* node, scenova::NodeLoader* nodeLoader)
{
    // The base class handles the node first, before the members are looked up.
    RIdezLayer::onNodeLoaded(node, nodeLoader);
    _lbNumStringLayer = bindMember<fenmo2d::Node>("lbNumStringLayer", __func__, __LINE__);
    _eleHero = bindMember<RIdezLayer>("eleHero", __func__, __LINE__);
    _maplock = bindMember<RIdezLayer>("maplock", __func__, __LINE__);
    _ndEfx = bindMember<fenmo2d::Node>("ndEfx", __func__, __LINE__);
    if (_maplock) {
        _spLock = _maplock->getSprite("sp_maplock");
        _spLock2 = _maplock->getSprite("sp_maplock2");
        if (!_spLock || !_spLock2)
            fenmo2d::log("LyMap: the lock lacks its sprites sp_maplock and sp_maplock2");
    }

    _hasEntered = false;
    game::_lyMap = this;
    buildLabels();

    const Size visible = fenmo2d::Director::getInstance()->getVisibleSize();
    // A width of 0 counts as the limit ratio, which selects the design height below and avoids a
    // division by zero.
    const float ratio = visible.width > 0.f ? visible.height / visible.width : kTallRatio;
    fenmo2d::log("-----size h: %f, w: %f, %f, %f", double(visible.height), double(visible.width),
                 double(ratio), double(kTallRatio));
    // The two cases meet at the limit: 640 * 1.775 = 1136. A ratio of 2 gives a view 1280 high.
    const Size viewSize(kMapWidth, ratio > kTallRatio ? kTallBaseWidth * ratio : kDesignHeight);
    // The member has to be set before the view gets its delegate, because scrollViewDidScroll
    // ignores calls while it is null.
    _tableView = CustomTableView::create(this, viewSize);
    if (!_tableView) {
        fenmo2d::log("LyMap: the map's table view cannot be built");
        return;
    }
    _tableView->setDirection(ScrollViewSmooth::Direction::VERTICAL);
    _tableView->setPosition(Vec2::ZERO);
    _tableView->setContentOffset(Vec2::ZERO, false);
    _tableView->setDelegate(this);
    _tableView->setBounceable(true);
    addChild(_tableView);
    _tableView->reloadData();
    _tableView->setContentOffset(Vec2::ZERO, false);
    SmartScaleHeightMap(_tableView, Size(kMapWidth, kDesignHeight));
}

// Works out the places of one cycle once and repeats them upwards for every level reached. Labels
// start hidden; showLabelOf reveals one when the hero arrives. Calling it again replaces the
// earlier labels.
void LyMap::buildLabels()
{
    int stretched = 0;
    const float stretch = SmartScaleHeightMapRatio(this, Size(kMapWidth, kDesignHeight), &stretched);
    struct CyclePlace
    {
        Vec2 point;
        float base;
    };
    std::vector<CyclePlace> cycle;
    // `base` is the height at which each template starts, counted from the map's bottom, so it
    // begins above screen 0.
    float base = cellHeight(0);
    for (int t = 1; t <= 10; ++t) {
        for (const Vec2& place : _templates.places(t))
            cycle.push_back({place + Vec2(kButtonDx, kButtonDy), base});
        base += cellHeight(t);
    }

    for (fenmo2d::Label* label : _levelLabels)
        label->removeFromParent();
    _levelLabels.clear();
    if (!_lbNumStringLayer) return;
    if (cycle.size() != static_cast<size_t>(kCycleLevels))
        fenmo2d::log("LyMap: one cycle of the templates holds %zu places, not %d", cycle.size(),
                     kCycleLevels);
    if (cycle.empty()) return;
    const int count = std::min(PlayerData::getInstance()->getMaxLevel(), game::_game_level_len);
    // A negative count would turn into a huge size once cast, so it is raised to 0 first.
    _levelLabels.reserve(static_cast<size_t>(std::max(count, 0)));
    for (int level = 1; level <= count; ++level) {
        const float scale = level <= 999 ? kLabelScale : kLabelScaleFrom1000;
        fenmo2d::Label* label = fenmo2d::Label::createWithBMFont(kLabelFont, std::to_string(level));
        if (!label) {
            fenmo2d::log("LyMap: no label in %s for level %d", kLabelFont, level);
            // Stopping, rather than skipping one, keeps the vector dense: getLevelLabel relies on
            // level n being at index n - 1.
            break;
        }
        // The box is divided by the scale because scaling shrinks it again: 162 / 0.3 = 540 wide,
        // which shows as 162 map units.
        label->setDimensions(kLabelWidth / scale, kLabelHeight / scale);
        label->setAlignment(fenmo2d::TextHAlignment::CENTER, fenmo2d::TextVAlignment::CENTER);
        label->setScale(scale);
        _lbNumStringLayer->addChild(label);
        _levelLabels.push_back(label);

        const size_t j = static_cast<size_t>(level - 1);
        // The remainder picks the place and the quotient the cycle: level 64 has j 63, so with 63
        // places it reuses the first one, one cycle height further up.
        const CyclePlace& p = cycle[j % cycle.size()];
        const float y = p.point.y + p.base + static_cast<float>(j / cycle.size()) * kCycleHeight + kLabelDy;
        // On a stretched strip x moves away from the centre line at 384. With a stretch of 1.1, x
        // 184 becomes -200 * 1.1 + 384 = 164, before the label's own offset.
        const float x = stretched ? (p.point.x - kMapWidth / 2.f) * stretch + kMapWidth / 2.f + kLabelDx
                                  : p.point.x + kLabelDx;
        label->setPosition(x, y);
        label->setVisible(false);
    }
}

// Scrolling comes before the unlock step, which looks up buttons that exist only for screens the
// table has handed out. Hero and lock are placed first too, as the advance starts from their
// positions.
void LyMap::onEnter()
{
    RIdezLayer::onEnter();
    if (_ndEfx) _ndEfx->setLocalZOrder(kEfxZOrder);
    int level = game::_lvId;
    // After the last level there is no next one to show, so the view stays on it.
    if (game::_showNextLvInMap && level < game::_game_level_len) ++level;
    setOffsetToLevel(level);
    placeHero();
    placeLock();
    processUnlockInfo();
}

void LyMap::onExit()
{
    if (game::_lyMap == this) game::_lyMap = nullptr;
    RIdezLayer::onExit();
}

void LyMap::placeHero()
{
    if (!_eleHero) return;
    const int maxLevel = PlayerData::getInstance()->getMaxLevel();
    _eleHero->setPosition(getPositionByLevel(maxLevel) + Vec2(kButtonDx, kButtonDy));
    // Picking a timeline needs a previous level to compare with and a real level to stand on;
    // otherwise the hero is only placed.
    if (maxLevel < 2 || maxLevel > game::_game_level_len) return;
    const bool fromLeft = getPositionByLevel(maxLevel - 1).x < getPositionByLevel(maxLevel).x;
    _eleHero->iPlayAnim(fromLeft ? "huxi op" : "huxi");
}

void LyMap::placeLock()
{
    if (!_maplock) return;
    const int maxLevel = PlayerData::getInstance()->getMaxLevel();
    // The same limit as in lockLevel: this sprite shows exactly when the lock sits on the last
    // level.
    if (_spLock2) _spLock2->setVisible(maxLevel >= game::_game_level_len - 19);
    // The window height cancels out, which leaves the lock level's y plus kLockMargin. That is
    // also the content height set in scrollViewDidScroll, so the lock marks the map's end.
    _maplock->setPosition(_maplock->getPositionX(), windowHeight() - getLockPositionY());
    SmartScaleHeight(_maplock, Size(kLockDesignWidth, kLockDesignHeight));
}

// ---- Level advance ----------------------------------------------------------------------------

namespace {

bool isIn(const int* levels, int count, int level)
{
    return std::find(levels, levels + count, level) != levels + count;
}

bool isBoostInGiftLevel(int level)
{
    return isIn(BOOST_IN_GIFT_SUIPIAN, boost_in_gift_suipian_len(), level);
}

int lastBoostOutGiftLevel()
{
    // Reads the last entry directly, so the table must hold at least one.
    return BOOST_OUT_GIFT_SUIPIAN[boost_out_gift_suipian_len() - 1];
}

} // namespace

bool LyMap::isGiftLevel(int level)
{
    return level == lastBoostOutGiftLevel() || isBoostInGiftLevel(level);
}

std::string LyMap::unlockTimeline(int level)
{
    return level < kFirstPowerLevel || !game::_powerSystemEnable ? "unlock" : "unlock_flower";
}

void LyMap::processUnlockInfo()
{
    PlayerData* player = PlayerData::getInstance();
    const int hero = game::_heroLevelId;
    // The hero's level counts as won only once its record is complete. As arriveAt moves
    // game::_heroLevelId on to the new level, entering the map again before that one is won opens
    // a popup and does not repeat the advance. The last level is left out because nothing follows
    // it.
    const bool won = hero >= 1 && hero < game::_game_level_len && player->getLevelMes(hero)->complete;
    if (!won) {
        openPopupLevel();
        return;
    }
    const int maxLevel = player->getMaxLevel();
    // These effects need the new level's button on a shown screen; the advance itself goes on
    // without them.
    if (getLevelButton(maxLevel)) {
        if (!isGiftLevel(maxLevel)) playOnButton(maxLevel, unlockTimeline(maxLevel));
        playOnButton(maxLevel - 1, "pass");
        CtlAudioMgr::getInstance()->playEffect(kUnlockSound);
        if (IG_LevelNormal* passed = getLevelButton(maxLevel - 1)) {
            if (auto* stars = fenmo2d::ParticleSystemQuad::create(kPassParticle)) {
                stars->setAutoRemoveOnFinish(true);
                passed->addChild(stars);
            }
        }
    }
    playUnlockAnim(maxLevel);
}

void LyMap::playUnlockAnim(int level)
{
    if (level > game::_game_level_len) {
        fenmo2d::log("----------------通关----------------");
        return;
    }
    fenmo2d::log("解锁关卡 %d", level);
    PlayerData* player = PlayerData::getInstance();
    player->getLevelMes(level)->open = true;
    // The open flag is stored before any animation starts, so leaving the map midway does not lose
    // the unlocked level.
    player->saveLevelMes(level);
    const int maxLevel = player->getMaxLevel();
    if (!isGiftLevel(maxLevel)) playOnButton(maxLevel, unlockTimeline(maxLevel));
    if (_eleHero && _eleHero->getParent())
        _eleHero->setPosition(buttonPlace(maxLevel - 1, _eleHero->getParent()));
    // Milestone levels hold the walk back so that the unlock effects have time to play; other
    // levels walk at once.
    if (isIn(BOOST_COLOR_LEVEL, 5, level) ||
        isIn(BOOST_OUT_GIFT_SUIPIAN, boost_out_gift_suipian_len(), level))
        scheduleOnce([this](float) { moveToNextLevel(); }, kMilestoneWalkDelay, kUnlockAnimKey);
    else
        moveToNextLevel();
}

// Chooses one of five courses by level, power system and lives. Below level 7, or with the power
// system off, the hero just walks and the popup opens. From level 7 a fruit flies first; then come
// the first power level's tip, the walk with a life to spend, the walk to the power screen without
// lives, or a plain walk for levels up to 10 without lives.
void LyMap::moveToNextLevel()
{
    PlayerData* player = PlayerData::getInstance();
    const int level = player->getMaxLevel();
    if (level == lastBoostOutGiftLevel())
        playOnButton(level, "boostout_out");
    else if (!isBoostInGiftLevel(level))
        playOnButton(level, unlockTimeline(level));
    if (_eleHero && _eleHero->getParent())
        _eleHero->setPosition(buttonPlace(level - 1, _eleHero->getParent()));
    // Counts advances, not wins; openPopupLevel asks for a rating once it exceeds 9.
    ++game::_popPlayerMarkCnt;

    if (level < kFruitFromLevel || !game::_powerSystemEnable) {
        walkHero(level, [this, level] { arriveAt(level, true, true); });
        return;
    }
    flyFruit(level);
    // Above level 20 the waits are shorter: the walk after the fruit starts after 2.0 - 0.3 = 1.7
    // s.
    const float quick = level > kQuickAboveLevel ? kQuickCut : 0.f;
    if (level == kFirstPowerLevel && game::_heroLevelId == kFirstPowerLevel - 1) {
        // While disabled, the button also makes onUnlockLevelEvent ignore its event. showPowerTip
        // enables it again when the tip is done.
        if (IG_LevelNormal* button = getLevelButton(level)) button->setBtnDisable(true);
        scheduleOnce([this, level](float) { walkHero(level, [this, level] { showPowerTip(level); }, kTipDelay); },
                     kFirstPowerWalkDelay, kPowerFirstKey);
    } else if (player->getLife() >= 1) {
        scheduleOnce(
            [this, level](float) {
                walkHero(level, [this, level] {
                    // On an ordinary level above 10 the life flies to the button and flyLifeTo
                    // finishes the arrival. Gift levels have no such flight, so those inside
                    // BOOST_IN_GIFT_SUIPIAN pay their life directly below.
                    if (!isGiftLevel(level) && level > kActiveFromLevel) {
                        flyLifeTo(level, true);
                        return;
                    }
                    if (isBoostInGiftLevel(level)) PlayerData::getInstance()->reduceLife(1);
                    arriveAt(level, true, true);
                });
            },
            kPowerWalkDelay - quick, kPowerAnimKey);
    } else if (level > kActiveFromLevel) {
        walkHero(level, [this, level, quick] {
            // The hero arrives without "now" and without a popup, because there is no life to play
            // with; the power screen opens instead.
            arriveAt(level, false, false);
            scheduleOnce([](float) { DavMapLayer::openPowerSystem(true); }, kNoLifeDelay - quick, kEnterPowerKey);
        });
    } else {
        scheduleOnce([this, level](float) { walkHero(level, [this, level] { arriveAt(level, true, true); }); },
                     kNoLifeDelay - quick, kEnterNormalKey);
    }
}

fenmo2d::Vec2 LyMap::buttonPlace(int level, fenmo2d::Node* space)
{
    if (!space) return Vec2::ZERO;
    if (IG_LevelNormal* button = getLevelButton(level))
        return space->convertToNodeSpace(button->convertToWorldSpace(Vec2::ZERO));
    // No screen shows the button: its place in the map, where the hero stands on it.
    fenmo2d::Node* map = _eleHero && _eleHero->getParent() ? _eleHero->getParent() : _ndEfx;
    // Raised to 1 because callers pass level - 1, which is 0 when the highest level is 1.
    const Vec2 place = getPositionByLevel(std::max(level, 1)) + Vec2(kButtonDx, kButtonDy);
    return map ? space->convertToNodeSpace(map->convertToWorldSpace(place)) : place;
}

void LyMap::playOnButton(int level, const std::string& timeline)
{
    if (IG_LevelNormal* button = getLevelButton(level)) button->iPlayAnim(timeline);
}

void LyMap::showLabelOf(int level)
{
    if (fenmo2d::Label* label = getLevelLabel(level)) label->setVisible(true);
}

// Runs `arrived` exactly once for a walk that finishes. Both ends of the walk are worked out at
// the start, so later scrolling of the buttons does not change its target.
void LyMap::walkHero(int level, std::function<void()> arrived, float wait)
{
    if (!_eleHero || !_eleHero->getParent()) {
        // Without a hero the chain must still go on, so the callback runs at once and `wait` is
        // skipped.
        if (arrived) arrived();
        return;
    }
    fenmo2d::Node* space = _eleHero->getParent();
    _eleHero->setPosition(buttonPlace(level - 1, space));
    // An unfinished walk is dropped together with its pending callback, so two arrivals cannot
    // overlap.
    _eleHero->stopAllActions();
    _eleHero->runAction(fenmo2d::Sequence::create(
        fenmo2d::EaseInOut::create(fenmo2d::MoveTo::create(kWalkSeconds, buttonPlace(level, space)),
                                   kWalkEaseRate),
        fenmo2d::DelayTime::create(wait), fenmo2d::CallFunc::create([arrived = std::move(arrived)] {
            if (arrived) arrived();
        })));
}

void LyMap::arriveAt(int level, bool now, bool popup)
{
    showLabelOf(level);
    if (now) playOnButton(level, "now");
    game::_heroLevelId = level;
    if (popup) openPopupLevel();
}

void LyMap::flyFruit(int level)
{
    PlayerData* player = PlayerData::getInstance();
    const int stored = player->getPowerFruitNum();
    // The new count is handed to the player data before the flight, so it does not depend on the
    // animation's files or on its end.
    player->updatePowerFruitNum(stored + 1);
    // The timelines are numbered 1 to 5 and start over: 2 stored fruits play "3", while 5 play
    // "1". Above level 20 the name becomes "3_quick".
    const int shown = stored >= kFruits ? 1 : stored + 1;

    Node* counter = game::_davMapLayer ? game::_davMapLayer->getMapPower() : nullptr;
    auto* fruit = counter ? dynamic_cast<RIdezLayer*>(RIdezLayer::Layer(kFruitFile)) : nullptr;
    if (!fruit) {
        fenmo2d::log("LyMap: no lives counter or %s for the fruit's flight", kFruitFile);
        return;
    }
    counter->addChild(fruit, kFruitZOrder);
    fruit->setPosition(buttonPlace(level - 1, counter));
    // The target is given in world space, but the fruit moves as the counter's child, so it must
    // be converted.
    const Vec2 target = counter->convertToNodeSpace(game::_ig_mapFruit_wldpos);
    const bool quick = player->getMaxLevel() > kQuickAboveLevel;
    fruit->iPlayAnim(std::to_string(shown) + (quick ? "_quick" : ""));
    fruit->runAction(fenmo2d::Sequence::create(
        fenmo2d::DelayTime::create(quick ? kFruitDelayQuick : kFruitDelay),
        fenmo2d::EaseIn::create(
            fenmo2d::JumpTo::create(quick ? kFruitSecondsQuick : kFruitSeconds, target, kFruitJumpHeight, 1),
            kFruitEaseRate),
        fenmo2d::CallFunc::create([] {
            // The map layer is read again here, since it may have changed or gone during the
            // flight.
            if (RIdezBtn* button = game::_davMapLayer ? game::_davMapLayer->getMapFruit() : nullptr)
                button->iPlayAnim("shake");
        }),
        fenmo2d::DelayTime::create(kFruitHideWait), fenmo2d::Hide::create()));
}

void LyMap::showPowerTip(int level)
{
    showLabelOf(level);
    game::_heroLevelId = level;
    // Shared by both paths, so a missing tip file still enables the button and opens the power
    // screen.
    auto opened = [this, level] {
        if (IG_LevelNormal* button = getLevelButton(level)) button->setBtnDisable(false);
        DavMapLayer::openPowerSystem(true, true);
    };
    auto* tip = game::_davMapLayer ? dynamic_cast<RIdezLayer*>(RIdezLayer::Layer(kTipFile)) : nullptr;
    if (!tip) {
        fenmo2d::log("LyMap: no map scene or %s for the power system's tip", kTipFile);
        opened();
        return;
    }
    game::_davMapLayer->addChild(tip, kTipZOrder);
    tip->iPlayAnim(
        "in",
        [tip, opened](float) {
            opened();
            // Removal comes last: it may destroy the tip, whose own timeline is running this
            // callback.
            tip->removeFromParent();
        },
        kTipKey);
}

// With a button on screen the button runs the flight and calls back; without one the life is
// checked and spent here. `advance` is false for the unlock event, which leaves the label and the
// hero's level as they are.
void LyMap::flyLifeTo(int level, bool advance)
{
    auto arrived = [this, level, advance] {
        if (!advance) return;
        showLabelOf(level);
        game::_heroLevelId = level;
    };
    IG_LevelNormal* button = getLevelButton(level);
    if (!button) {
        // No screen shows the button: the life is spent without its flight.
        PlayerData* player = PlayerData::getInstance();
        // Runs before the life check, so on an advance the hero's level moves even if the power
        // screen opens in place of the popup.
        arrived();
        if (player->getLife() < 1) {
            DavMapLayer::openPowerSystem(true);
            return;
        }
        player->reduceLife(1);
        openPopupLevel();
        return;
    }
    button->flyLife(
        advance ? kAdvanceFlowerKey : kEventFlowerKey,
        [this, arrived] {
            arrived();
            openPopupLevel();
        },
        arrived);
}

void LyMap::onUnlockLevelEvent()
{
    const auto handedOut = std::count_if(_levelButtons.begin(), _levelButtons.end(),
                                         [](const IG_LevelNormal* button) { return button != nullptr; });
    fenmo2d::log("----------event recieved %d", static_cast<int>(handedOut));
    const int maxLevel = PlayerData::getInstance()->getMaxLevel();
    IG_LevelNormal* button = getLevelButton(maxLevel);
    // Only a disabled button stops the event; a missing one goes on, as flyLifeTo handles that
    // case.
    if (button && button->getBtnDisable()) return;
    flyLifeTo(maxLevel, false);
}

// ---- Table view -------------------------------------------------------------------------------

ssize_t LyMap::numberOfCellsInTableView(TableViewSmooth*)
{
    return kScreenCount;
}

Size LyMap::tableCellSizeForIndex(TableViewSmooth*, ssize_t idx)
{
    return cellSizeOfIndex(static_cast<int>(idx));
}

// Reuses a cell of the same template where possible and keeps _levelButtons in step with the
// screens. The old levels must be cleared before refreshUI gives the buttons new ones, or the
// table would still name this cell's buttons for levels it no longer shows.
TableViewCell* LyMap::tableCellAtIndex(TableViewSmooth* table, ssize_t idx)
{
    const int index = static_cast<int>(idx);
    const int t = templateOfIndex(index);
    auto* view = dynamic_cast<CustomTableView*>(table);
    auto* cell = dynamic_cast<CustomTableCell*>(view ? view->dequeueCell(t) : nullptr);
    if (cell) {
        // The screen showed other levels: their entries no longer reach it.
        for (IG_LevelNormal* button : cell->getIgLevelNormals()) {
            const int shown = button->getLevel();
            // Another cell may have registered the same level since, so an entry is cleared only
            // if it still holds this button.
            if (shown > 0 && shown < kButtonSlots && _levelButtons[static_cast<size_t>(shown)] == button)
                _levelButtons[static_cast<size_t>(shown)] = nullptr;
        }
    } else {
        cell = CustomTableCell::create(&_templates);
        if (!cell) return nullptr;
        cell->initUIByTag(index, t);
    }
    cell->refreshUI(index);
    for (IG_LevelNormal* button : cell->getIgLevelNormals()) {
        const int level = button->getLevel();
        // Levels above the level count get no entry, so getLevelButton returns null for them. The
        // slot check keeps the index inside the array, whose highest usable level is 1630.
        if (level > game::_game_level_len || level >= kButtonSlots) break;
        if (level > 0) _levelButtons[static_cast<size_t>(level)] = button;
    }
    return cell;
}

void LyMap::scrollViewDidScroll(ScrollViewSmooth*)
{
    if (!_tableView) return;
    const float lockY = getLockPositionY();
    // Set on each scroll because the end of the map follows the highest level reached, through the
    // lock level.
    _tableView->setContentSize(Size(kMapWidth, windowHeight() - lockY));
    const Vec2 offset = _tableView->getContentOffset();
    // A positive offset would show space beneath the map's bottom, so the view is put back to 0;
    // the top end may still be overshot.
    if (offset.y > 0.f) _tableView->setContentOffset(Vec2::ZERO, false);
    // The offset is read again, as the line above may have changed it. Labels, hero and lock under
    // this node then stay aligned with the strip.
    if (_ndEfx) _ndEfx->setPosition(0.f, _tableView->getContentOffset().y);
    int opacity = kLockOpacity;
    // Past the top end the lock loses one step of opacity per unit: with the end at -5000 and an
    // offset of -5100 it shows 180 - 100 = 80, and from 180 units on it is invisible.
    if (lockY > offset.y) opacity = std::max(0, kLockOpacity - static_cast<int>(lockY - offset.y));
    for (fenmo2d::Sprite* sprite : {_spLock, _spLock2})
        if (sprite) sprite->setOpacity(static_cast<uint8_t>(opacity));
}

void LyMap::scrollViewDidZoom(ScrollViewSmooth*) {}

void LyMap::tableCellTouched(TableViewSmooth*, TableViewCell*) {}

// ---- Labels, buttons and popups ---------------------------------------------------------------

fenmo2d::Label* LyMap::getLevelLabel(int level) const
{
    if (level < 1 || level > static_cast<int>(_levelLabels.size())) return nullptr;
    return _levelLabels[static_cast<size_t>(level - 1)];
}

IG_LevelNormal* LyMap::getLevelButton(int level) const
{
    if (level < 1 || level >= kButtonSlots) return nullptr;
    return _levelButtons[static_cast<size_t>(level)];
}

int LyMap::getBoostInPrecent() const
{
    const int maxLevel = PlayerData::getInstance()->getMaxLevel();
    int sum = 0;
    // Only gift levels strictly below the highest level count, so one just reached adds nothing
    // yet.
    for (int i = 0; i < boost_in_gift_suipian_len(); ++i)
        if (BOOST_IN_GIFT_SUIPIAN[i] < maxLevel) sum += BOOST_IN_GIFT_PROGRESS[i];
    return sum;
}

void LyMap::showLevelPopup(int level)
{
    game::_lvId = level;
    CtlLevelData* holder = CtlLevelData::getInstance();
    // The level's data is loaded before the popup opens, and also when another popup blocks it; a
    // level already held is not loaded again.
    if (holder->getLvId() != level) holder->initLvMesById(level);
    fenmo2d::Scene* scene = fenmo2d::Director::getInstance()->getRunningScene();
    if (scene && scene->getChildByTag(kOnePopupTag)) return;
    MapLinks::openLevelPopup(level);
}

void LyMap::ratingClosed()
{
    setHasEntered(true);
    openPopupLevel();
}

// Called on entering, on arrival and after the rating prompt closes. The prompt needs ten
// advances, an unrated player, level 12 or above and no earlier prompt on this map.
void LyMap::openPopupLevel()
{
    PlayerData* player = PlayerData::getInstance();
    if (game::_popPlayerMarkCnt > 9 && !player->isPlayerMarked() && !_hasEntered &&
        player->getMaxLevel() >= 12) {
        // Reset before the prompt is created, so a failed attempt also waits for ten more
        // advances.
        game::_popPlayerMarkCnt = 0;
        fenmo2d::Scene* scene = fenmo2d::Director::getInstance()->getRunningScene();
        LyMark* prompt = scene ? LyMark::Layer() : nullptr;
        if (!prompt) {
            fenmo2d::log("LyMap: the rating prompt cannot be opened; the level popup opens");
            _hasEntered = true;
        } else {
            // Its close calls ratingClosed(), which opens the level popup.
            prompt->setCallbackEnable(true);
            scene->addChild(prompt);
            return;
        }
    }
    // 0 means that no level was chosen, so nothing opens.
    if (_popupLevel == 0) return;
    // The level is read when the delay ends, so a setOpenPopupLevel call in between still takes
    // effect.
    scheduleOnce([this](float) { showLevelPopup(_popupLevel); }, kPopupDelay, kPopupKey);
}

fenmo2d::Node* LyMapLoader::createNode(fenmo2d::Node*, scenova::SNVReader*)
{
    return LyMap::create();
}
