/*
 * Runs the level screen from loading to the win or lose popup. onNodeLoaded() binds the scene's
 * nodes, charges the life and sets up the limit; onEnter() then publishes the layer through
 * game::_lyGame and LevelLayerHooks, starts the level's controllers and shows the goal tip. During
 * play the controllers call back for moves, stars, shakes and the end of the level. A lost level
 * can be resumed once through addStepCallback(), and playStep() replays recorded acts. onExit()
 * closes the controllers it started and withdraws the published pointers.
 */
#include "LyGame.h"

#include <algorithm>
#include <cstdint>
#include <new>

#include "2d/ActionEase.h"
#include "2d/ActionInstant.h"
#include "2d/ActionInterval.h"
#include "2d/Label.h"
#include "2d/Sprite.h"
#include "CellGoal.h"
#include "CtlAudioMgr.h"
#include "CtlGameGiftBag.h"
#include "CtlGameGuide.h"
#include "CtlGameInput.h"
#include "CtlGameLoop.h"
#include "CtlGameLose.h"
#include "CtlGameScore.h"
#include "CtlLevelData.h"
#include "CtlMoveLimit.h"
#include "CtlPlayerSkill.h"
#include "CtlSpawnRate.h"
#include "CtlTileMap.h"
#include "CtlUserActRec.h"
#include "CtlWinCondition.h"
#include "GameTables.h"
#include "IG_BoostBar.h"
#include "IG_BoostCandyEfx.h"
#include "IG_BoostGiftBag.h"
#include "IG_BoostProgress.h"
#include "LevelEndLinks.h"
#include "LyGameLose.h"
#include "LyGameTip.h"
#include "LyGameWin.h"
#include "LySettings.h"
#include "OrvUtil.h"
#include "PlayerData.h"
#include "RIdezBtn.h"
#include "base/Director.h"
#include "base/EventCustom.h"
#include "base/EventDispatcher.h"
#include "base/EventListenerCustom.h"
#include "base/Log.h"
#include "game.h"
#include "stats/TamblinLevelStatistics.h"

using fenmo2d::Node;
using fenmo2d::Vec2;

namespace {

// A node's position is in its parent's space, so the parent does the conversion. A node without a
// parent gives its own position, and null gives zero.
Vec2 worldPosition(Node* node)
{
    if (!node) return Vec2::ZERO;
    Node* parent = node->getParent();
    return parent ? parent->convertToWorldSpace(node->getPosition()) : node->getPosition();
}

} // namespace

LyGame* LyGame::create()
{
    auto* layer = new (std::nothrow) LyGame();
    if (layer && layer->init()) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

bool LyGame::init()
{
    if (!RIdezLayer::init()) return false;
    fenmo2d::Director* director = fenmo2d::Director::getInstance();
    _dispatcher = director ? director->getEventDispatcher() : nullptr;
    if (_dispatcher) {
        // Retained so that the destructor can still remove the listener from the very dispatcher
        // it was added to.
        _dispatcher->retain();
        // The star number travels as the user-data pointer's value.
        _starListener =
            _dispatcher->addCustomEventListener(kEventStarReach, [this](fenmo2d::EventCustom* event) {
                onStarReach(static_cast<int>(reinterpret_cast<intptr_t>(event->getUserData())));
            });
    }
    return true;
}

// Covers a layer destroyed without onExit() having run. The globals are cleared only while they
// still point here, so a newer level layer that has taken them over keeps them.
LyGame::~LyGame()
{
    forgetStarListener();
    keepShownGiftBag(nullptr);
    if (game::_lyGame == this) game::_lyGame = nullptr;
    if (LevelLayerHooks::current() == this) LevelLayerHooks::install(nullptr);
}

// The listener is removed before the dispatcher is released, as the release may free it. Both
// pointers end null, which makes a second call do nothing.
void LyGame::forgetStarListener()
{
    if (!_dispatcher) return;
    if (_starListener) _dispatcher->removeEventListener(_starListener);
    _starListener = nullptr;
    _dispatcher->release();
    _dispatcher = nullptr;
}

// Minutes and seconds, each padded to two digits: 75 gives "01:15" and a negative time gives
// "00:00". Minutes are not wrapped into hours, so 6000 gives "100:00".
std::string LyGame::formatTimeLeft(int seconds)
{
    if (seconds < 0) seconds = 0;
    auto twoDigits = [](int n) { return (n <= 9 ? "0" : "") + std::to_string(n); };
    return twoDigits(seconds / 60) + ":" + twoDigits(seconds % 60);
}

// Looks up the scene's nodes by name. A name has to match the scene file letter for letter, odd
// spellings included, and code that uses a member tests it for null first or passes it to a helper
// that does.
void LyGame::bindMembers()
{
    _imgBg = bindMember<Node>("imgBg", __func__, __LINE__);
    _spScoreProgress = bindMember<fenmo2d::Sprite>("spScoreProgress", __func__, __LINE__);
    _order = bindMember<Node>("nd_order", __func__, __LINE__);
    static const char* const cells[] = {"ptPassCondition1", "ptPassCondition2", "ptPassCondition3",
                                        "ptPassCondition4"};
    for (size_t i = 0; i < _passConditions.size(); ++i)
        _passConditions[i] = bindMember<CellGoal>(cells[i], __func__, __LINE__);
    static const char* const stars[] = {"GameStar1", "GameStar2", "GameStar3"};
    for (size_t i = 0; i < _stars.size(); ++i)
        _stars[i] = bindMember<RIdezLayer>(stars[i], __func__, __LINE__);
    _moveUiTableNd = bindMember<Node>("moveUiTableNd", __func__, __LINE__);
    _moveLeftNode = bindMember<Node>("moveLeftNode", __func__, __LINE__);
    _ndMove = bindMember<Node>("nd_move", __func__, __LINE__);
    _ndTime = bindMember<Node>("nd_time", __func__, __LINE__);
    _lbMoveLimit = bindMember<fenmo2d::Label>("lbMoveLimit", __func__, __LINE__);
    _lbTimeLimit = bindMember<fenmo2d::Label>("lbTimeLimit", __func__, __LINE__);
    _lbGameScore = bindMember<fenmo2d::Label>("LbGameScore", __func__, __LINE__);
    _lbLevel = bindMember<fenmo2d::Label>("lbLevel", __func__, __LINE__);
    _btnSetting = bindMember<RIdezBtn>("btnSetting", __func__, __LINE__);
    _lyScore = bindMember<Node>("lyScore", __func__, __LINE__);
    _lyEfx = bindMember<Node>("lyEfx", __func__, __LINE__);
    _leftRemoveNode = bindMember<Node>("leftRemoveNode", __func__, __LINE__);
    _rightRemoveNode = bindMember<Node>("rightRemoveNode", __func__, __LINE__);
    _tileMap = bindMember<CtlTileMap>("tilemap", __func__, __LINE__);
    _giftBag = bindMember<Node>("giftbag1", __func__, __LINE__);
    _boostNd = bindMember<Node>("boostNd", __func__, __LINE__);
    _boostOld = bindMember<Node>("boostOld", __func__, __LINE__);
    _candyBornPos = bindMember<Node>("CandyBornPos", __func__, __LINE__);
    _forkBoostNd = bindMember<Node>("forkboostNd", __func__, __LINE__);
    _boostoutAnimNd = bindMember<Node>("boostoutAnimNd", __func__, __LINE__);
    _baseNd = bindMember<Node>("baseNd", __func__, __LINE__);
    _boostInProgressNd = bindMember<Node>("boostInGrogressNd", __func__, __LINE__);
    _dropRoad = bindMember<fenmo2d::Sprite>("dropRoad", __func__, __LINE__);
}

void LyGame::onNodeLoaded(Node* node, scenova::NodeLoader* nodeLoader)
{
    RIdezLayer::onNodeLoaded(node, nodeLoader);
    bindMembers();
    PlayerData* player = PlayerData::getInstance();
    CtlLevelData* level = CtlLevelData::getInstance();

    CtlPlayerSkill* skill = CtlPlayerSkill::getInstance();
    // Past kRecordMaxLevel the skill is off. Up to that level it is on only while the player has
    // no skill record for the level being loaded.
    if (player->getMaxLevel() > CtlPlayerSkill::kRecordMaxLevel)
        skill->enablePLayerSkill(false);
    else
        skill->enablePLayerSkill(!player->isPlayerSkillRecord(game::_lvId));

    CtlAudioMgr::getInstance()->playMusicFadeIn(kMusic);
    // Opens the single continue that addStepCallback() may grant for this loading of the level.
    _continueGranted = false;
    game::_boostClickDisable = false;

    if (_imgBg) {
        _imgBg->removeAllChildren();
        if (fenmo2d::Sprite* background = fenmo2d::Sprite::create(kBackground)) {
            // Anchored at the middle of its bottom edge, so the picture extends upwards and
            // equally to both sides from the origin of _imgBg.
            background->setAnchorPoint(Vec2(0.5f, 0.f));
            _imgBg->addChild(background);
        }
        SmartScaleHeightNodeAds(_imgBg, fenmo2d::Size(kBackgroundDesignWidth, kBackgroundDesignHeight));
    }

    if (_btnSetting)
        _btnSetting->clickCallback = [this](RIdezBtn* button, int tag) { onSetting(button, tag); };
    if (_lbLevel) _lbLevel->setString(std::to_string(game::_lvId));

    // One number serves both level types: a limit of 90 is shown as "01:30" in a timed level and
    // as 90 moves in the other.
    const int limit = level->getMoveLimit();
    if (level->isTimeLevel()) {
        if (_ndTime) _ndTime->setVisible(true);
        if (_ndMove) _ndMove->setVisible(false);
        // A timed level costs a life at the start whatever the power system; a moves level does so
        // only when that system is off.
        player->reduceLife(1);
        showTimeLeft(limit);
        // Registered before the layer runs: the first tick comes kTimeTick after it enters.
        schedule([this](float) { updateTime(); }, kTimeTick, kTimeKey);
    } else {
        if (_ndTime) _ndTime->setVisible(false);
        if (_ndMove) _ndMove->setVisible(true);
        if (!game::_powerSystemEnable) player->reduceLife(1);
        if (_lbMoveLimit) _lbMoveLimit->setString(std::to_string(limit));
    }

    LevelEndLinks::levelStartStatistics(game::_lvId);
    player->updateTotalGameTimes();
    CtlUserActRec::getInstance()->levelStart();
    // Types 1 and 3 share one drop balance and type 2 has its own; for another type the spawn
    // rates are left as they are.
    if (game::_levelType == 1 || game::_levelType == 3)
        CtlSpawnRate::getInstance()->dropRateBalance();
    else if (game::_levelType == 2)
        CtlSpawnRate::getInstance()->dropRateBalanceTwoColor();
    game::_goalFlyCnt = 0;
}

void LyGame::onEnter()
{
    RIdezLayer::onEnter();
    CtlWinCondition::getInstance()->setIsBonusTimeDoing(false);
    CtlGameLoop::getInstance()->resetLoopStatus();
    game::_debugCnt = 1;
    game::_dropCnt = 1;
    // Set before the controllers' init() calls below, so that they can already reach this layer.
    game::_lyGame = this;
    LevelLayerHooks::install(this);
    game::_loseCountInLevel = 0;

    // Cleared first because entering again would append the same cells twice. Null cells are kept,
    // so index 0 stays the first condition.
    _goalCells.clear();
    for (CellGoal* cell : _passConditions)
        _goalCells.push_back(cell);

    CtlWinCondition::getInstance()->init();
    CtlGameScore::getInstance()->init();
    CtlMoveLimit::getInstance()->init();
    CtlGameGuide::getInstance()->init();
    CtlGameGiftBag::getInstance()->init();

    // Both overlays get the board layer's size and scale, so that what is placed on them can line
    // up with the board.
    for (Node* overlay : {_lyScore, _lyEfx}) {
        if (!overlay) continue;
        overlay->setContentSize(fenmo2d::Size(CtlTileMap::kLayerWidth, CtlTileMap::kLayerHeight));
        overlay->setScale(game::_tileMapScale);
    }
    fillGiftSlot();

    // With a tip on screen nothing is started here; without one the loop has to be started now, or
    // the level would stand still.
    if (LyGameTip* tip = LyGameTip::Layer()) {
        addChild(tip);
    } else {
        fenmo2d::log("LyGame: no goal tip; the level starts at once");
        CtlGameLoop::getInstance()->startWithDropFirst();
    }

    game::_dropDelayTime = CtlLevelData::getInstance()->hasPortals() ? 0.05f : 0.09f;
    if (game::_ctlTileMap)
        game::_ctlTileMap->initDropRoad();
    else
        fenmo2d::log("LyGame: no board entered with the level layer");

    _role = dynamic_cast<RIdezLayer*>(RIdezLayer::Layer(kRoleFile));
    if (_role && _moveUiTableNd)
        _moveUiTableNd->addChild(_role);
    else
        fenmo2d::log("LyGame: no role figure (%s)", kRoleFile);
    // A figure that found no parent is owned by nobody and goes with the autorelease pool, so the
    // pointer must not be kept.
    if (_role && !_role->getParent()) _role = nullptr;
    playRoleTargetAnim();
}

// Puts one widget, or none, where the hidden placeholder stands. A non-empty boost gift list wins;
// otherwise the progress widget appears if the level is listed in BOOST_IN_GIFT_SUIPIAN and is
// also the player's highest level. An earlier level played again therefore gets no progress
// widget.
void LyGame::fillGiftSlot()
{
    if (!_giftBag) return;
    const Vec2 at = _giftBag->getPosition();
    _giftBag->setVisible(false);
    Node* slot = _giftBag->getParent();
    if (!slot) return;
    RIdezLayer* widget = nullptr;
    bool progressLevel = false;
    for (int i = 0; i < boost_in_gift_suipian_len(); ++i)
        progressLevel = progressLevel || BOOST_IN_GIFT_SUIPIAN[i] == game::_lvId;
    if (!CtlGameGiftBag::getInstance()->getBoostGiftArray().empty()) {
        IG_BoostGiftBag* bag = IG_BoostGiftBag::Layer();
        if (bag) keepShownGiftBag(bag);
        widget = bag;
    } else if (progressLevel && game::_lvId == PlayerData::getInstance()->getMaxLevel()) {
        widget = IG_BoostProgress::Layer();
    }
    if (!widget) return;
    // The position was read in the space of the placeholder's parent, so it holds only because the
    // widget is added to that same parent.
    widget->setPosition(at);
    slot->addChild(widget);
}

// Holds a reference so that replayGiftBagTap() can use the bag even after it has left the slot.
// The new bag is retained before the old one is released: passing the same bag twice cannot free
// it. Null just lets go.
void LyGame::keepShownGiftBag(IG_BoostGiftBag* bag)
{
    if (bag) bag->retain();
    if (_shownGiftBag) _shownGiftBag->release();
    _shownGiftBag = bag;
}

void LyGame::replayGiftBagTap()
{
    // The bag the player sees when one was added; the placeholder otherwise.
    IG_BoostGiftBag* bag = _shownGiftBag ? _shownGiftBag : dynamic_cast<IG_BoostGiftBag*>(_giftBag);
    if (bag)
        bag->playBoostTapped();
    else
        fenmo2d::log("LyGame: no gift bag to replay the opening on");
}

void LyGame::onExit()
{
    RIdezLayer::onExit();
    CtlWinCondition::getInstance()->exit();
    CtlGameScore::getInstance()->exit();
    CtlMoveLimit::getInstance()->exit();
    // A tutorial left half way stops listening for its start event.
    CtlGameGuide::getInstance()->leaveLevel();
    // Tested first, because the next level's layer may have entered and installed itself before
    // this one leaves.
    if (LevelLayerHooks::current() == this) LevelLayerHooks::install(nullptr);
    if (game::_lyGame == this) game::_lyGame = nullptr;
}

void LyGame::updateMove()
{
    if (_lbMoveLimit) _lbMoveLimit->setString(std::to_string(CtlMoveLimit::getInstance()->getMoveLimit()));
}

void LyGame::showTimeLeft(int seconds)
{
    if (_lbTimeLimit) _lbTimeLimit->setString(formatTimeLeft(seconds));
}

// One tick of the timed level's clock. A win stops it and shows zero; otherwise one unit is taken
// off and the rest is shown. At zero the clock is unscheduled before the loss is checked, so it
// does not tick on behind the lose popup, and resumeWithExtraMoves() starts it again after a
// continue.
void LyGame::updateTime()
{
    if (CtlWinCondition::getInstance()->getGameWin()) {
        unschedule(kTimeKey);
        showTimeLeft(0);
        return;
    }
    CtlMoveLimit* limit = CtlMoveLimit::getInstance();
    limit->reduceTimeNum();
    const int left = limit->getMoveLimit();
    if (left <= 0) {
        unschedule(kTimeKey);
        CtlGameLose::getInstance()->checkGameLose();
    }
    showTimeLeft(left);
}

// Hands out a copy of the list filled in onEnter(); it can hold null for a cell the scene lacks.
std::vector<GoalCellView*> LyGame::getPassCondition()
{
    return _goalCells;
}

void LyGame::updateOrderUI(int goals)
{
    CellGoal::centreRow(_order, _passConditions.front(), _passConditions.back(), goals);
}

// The 10 and 5 moves callouts come from the same scene file and differ only in the timeline
// played. Each call reads a fresh one.
void LyGame::playMoveLeftCallout(const char* timeline)
{
    auto* callout = dynamic_cast<RIdezLayer*>(RIdezLayer::Layer(kMoveLeftFile));
    if (!callout || !_moveLeftNode) {
        fenmo2d::log("LyGame: no moves-left callout '%s'", timeline);
        return;
    }
    _moveLeftNode->addChild(callout);
    callout->iPlayAnimOnce(timeline);
}

void LyGame::playMoveLeft10Anim()
{
    playMoveLeftCallout("moveLeft10");
}

void LyGame::playMoveLeft5Anim()
{
    playMoveLeftCallout("moveLeft5");
}

void LyGame::playRoleMoveLeftAnim()
{
    if (_role) _role->iPlayAnim("moveLeftAnim");
}

void LyGame::playRoleBonustimeAnim()
{
    if (_role) _role->iPlayAnim("on");
}

// Cheers only when more than kRoleCheerMoves are left. It reads the running limit, so onEnter()
// calls it after CtlMoveLimit's init().
void LyGame::playRoleTargetAnim()
{
    if (_role && CtlMoveLimit::getInstance()->getMoveLimit() > kRoleCheerMoves) _role->iPlayAnim("on");
}

Vec2 LyGame::getLeftRemovePos()
{
    return worldPosition(_leftRemoveNode);
}

Vec2 LyGame::getRightRemovePos()
{
    return worldPosition(_rightRemoveNode);
}

// False means that *world was not written, so the caller has to test the result before using the
// position.
bool LyGame::getCandyBornPos(Vec2* world)
{
    if (!_candyBornPos || !world) return false;
    *world = worldPosition(_candyBornPos);
    return true;
}

Vec2 LyGame::getMoveLimitPosition() const
{
    return worldPosition(_lbMoveLimit);
}

Node* LyGame::getDropRoad()
{
    return _dropRoad;
}

void LyGame::updateBoostProgress(int n)
{
    if (game::_igBoostProgress) game::_igBoostProgress->updateProgress(n);
}

// Swings the base node about its present place in five moves lasting 0.36 seconds together. The
// targets are absolute, so the offsets do not add up: from x = 100 the node goes to 82, 116, 86,
// 110 and back to 100. The final offset must stay 0, or the node would end displaced.
void LyGame::shake(bool vertical)
{
    if (!_baseNd) return;
    const Vec2 from = _baseNd->getPosition();
    const float offsets[] = {-18.f, 16.f, -14.f, 10.f, 0.f};
    const float times[] = {0.1f, 0.08f, 0.06f, 0.06f, 0.06f};
    fenmo2d::Vector<fenmo2d::FiniteTimeAction*> steps;
    for (size_t i = 0; i < std::size(offsets); ++i) {
        const Vec2 to = vertical ? Vec2(from.x, from.y + offsets[i]) : Vec2(from.x + offsets[i], from.y);
        steps.pushBack(fenmo2d::MoveTo::create(times[i], to));
    }
    _baseNd->runAction(fenmo2d::Sequence::create(steps));
}

// Moves just as tilemapShakeH() does; only the letter added to _shakes tells the two apart.
void LyGame::tilemapShake()
{
    _shakes += 'S';
    shake(false);
}

void LyGame::tilemapShakeH()
{
    _shakes += 'H';
    shake(false);
}

void LyGame::tilemapShakeV()
{
    _shakes += 'V';
    shake(true);
}

void LyGame::playBoostoutGetAnim()
{
    if (game::_igBoostBar) game::_igBoostBar->playBoostoutGetAnim(_boostoutAnimNd);
}

void LyGame::boostUnselectClick()
{
    // Boost clicks stay disabled until the timeline has ended. The callback touches only the
    // global flag, so it needs no pointer to this layer.
    iPlayAnim(
        "boost out", [](float) { game::_boostClickDisable = false; }, "IPLAY_ANIM_BOOST_OUT");
}

void LyGame::onStarReach(int star)
{
    // Stars count from 1, so star 2 is _stars[1]. A number outside the row is ignored rather than
    // used as an index.
    if (star < 1 || star > static_cast<int>(_stars.size())) return;
    if (RIdezLayer* marker = _stars[star - 1]) marker->iPlayAnim("enable");
}

void LyGame::onSetting(RIdezBtn* button, int)
{
    if (button) button->ResetButton();
    // Opened on the parent, which makes the settings a sibling of this layer and not part of it.
    LySettings::open(getParent());
}

void LyGame::onGameWin(int stars)
{
    // A win reported with 0 stars still needs a count to show, so one is drawn at random.
    if (stars == 0) stars = OrvUtil::randomInt(1, 3);
    _winStars = stars;
    LyGameWin::open(this, stars);
}

void LyGame::onGameLose(int loseCondition)
{
    fenmo2d::log("onGameLose loseCondition = %d", loseCondition);
    _loseCondition = loseCondition;
    // The global is assigned before the test, so a popup that could not be read leaves it null and
    // addStepCallback() then goes on without waiting for one.
    game::_lyGameLose = LyGameLose::Layer();
    if (!game::_lyGameLose) return;
    addChild(game::_lyGameLose);
    game::_lyGameLose->setLoseType(loseCondition);
}

void LyGame::backToMap()
{
    // Level 0 asks for the map alone; backToMapAndRetry() passes the level to start again.
    LevelEndLinks::loadMap(0, getParent());
}

void LyGame::backToMapAndRetry(int level)
{
    LevelEndLinks::loadMap(level, getParent());
}

// Grants the continue at most once per loading; later calls return at once. The moves fly only
// after the lose popup has played "out", or immediately when there is no popup.
void LyGame::addStepCallback()
{
    if (_continueGranted) return;
    _continueGranted = true;
    auto afterLosePopup = [this](float) { flyExtraMoves(); };
    if (game::_lyGameLose)
        game::_lyGameLose->iPlayAnim("out", afterLosePopup, kLoseOutKey);
    else
        afterLosePopup(0.f);
}

// Shows the extra moves flying to the move counter, then resumes. The counter is hidden meanwhile,
// and resumeWithExtraMoves() shows it again. Without the effect or its parent node the level
// resumes directly, since otherwise it would stay stopped.
void LyGame::flyExtraMoves()
{
    if (_lbMoveLimit) _lbMoveLimit->setVisible(false);
    IG_BoostCandyEfx* effect = _boostoutAnimNd ? IG_BoostCandyEfx::Layer() : nullptr;
    if (!effect) {
        fenmo2d::log("LyGame: the extra moves are not shown flying; the level resumes at once");
        resumeWithExtraMoves();
        return;
    }
    effect->setIsStepBoost(true);
    _boostoutAnimNd->addChild(effect);
    // The effect moves in the space of _boostoutAnimNd while the label lives under another parent,
    // so the target goes through world space.
    const Vec2 to =
        _lbMoveLimit ? _boostoutAnimNd->convertToNodeSpace(worldPosition(_lbMoveLimit)) : effect->getPosition();
    // The effect stays until its own timeline is over: a timeline of 2 seconds with a flight of
    // 0.5 would leave 1.5 to wait. A timeline shorter than the flight gives 0, never a negative
    // delay.
    const float wait = std::max(0.f, effect->getAnimTime() - kStepFlyTime);
    // A jump of height 0 is a straight flight; the ease makes it start slowly, while the scaling
    // runs beside it for the same time.
    effect->runAction(fenmo2d::Sequence::create(
        fenmo2d::Spawn::create(
            fenmo2d::EaseIn::create(fenmo2d::JumpTo::create(kStepFlyTime, to, 0.f, 1), kStepFlyEase),
            fenmo2d::ScaleTo::create(kStepFlyTime, kStepFlyScale)),
        fenmo2d::DelayTime::create(wait), fenmo2d::CallFunc::create([this, effect] {
            resumeWithExtraMoves();
            // The effect is freed here: nothing may touch it afterwards.
            effect->removeFromParent();
        })));
}

// Puts a lost level back into play. The recorded loss and its clock are cleared before the limit
// grows, and the loop and input are reopened only after the popup has gone.
void LyGame::resumeWithExtraMoves()
{
    game::_loseCountInLevel += 1;
    CtlGameLose* lose = CtlGameLose::getInstance();
    lose->resetLost();
    lose->resetLostClock();
    CtlMoveLimit* limit = CtlMoveLimit::getInstance();
    limit->addMoveLimit(kContinueMoves);
    if (CtlLevelData::getInstance()->isTimeLevel()) {
        limit->addTimeLimit(kContinueSeconds);
        showTimeLeft(limit->getMoveLimit());
        // The clock unscheduled itself if time ran out; if it is still running it is left alone.
        if (!isScheduled(kTimeKey)) schedule([this](float) { updateTime(); }, kTimeTick, kTimeKey);
    }
    // The popup is freed here (its exit forgets the loss once more).
    if (game::_lyGameLose) game::_lyGameLose->removeFromParent();
    CtlGameLoop::getInstance()->resetLoopStatus();
    CtlGameInput::getInstance()->enableInput(true, CtlGameInput::kGameLose);
    if (_lbMoveLimit) _lbMoveLimit->setVisible(true);
}

// Replays the next recorded act. The tap or boost itself comes later, from a timer on the board,
// which leaves time for the recorded wait. When the record is empty the level's result is checked
// instead, the loss first and the win only if there is none.
void LyGame::playStep()
{
    Node* board = game::_ctlTileMap;
    if (!game::_playOneActFinished && board)
        board->schedule([](float) { game::_playOneActFinished = true; }, kReplayFinishedInterval,
                        kReplayFinishedKey);
    game::_playOneActFinished = false;

    CtlUserActRec* record = CtlUserActRec::getInstance();
    uint32_t word = 0;
    if (!record->popMoveTime(&word)) {
        if (!CtlGameLose::getInstance()->checkGameLose()) CtlWinCondition::getInstance()->checkGameWin();
        return;
    }
    // The top bit of the word marks a tap and the other 31 bits hold the wait: 0x80000002 is a tap
    // after a wait of 2, and 0x00000003 a boost after 3. A wait of 0 is replaced by the default.
    const bool tap = (word & 0x80000000u) != 0;
    unsigned int wait = word & 0x7fffffffu;
    if (wait == 0) wait = kReplayDefaultWait;
    if (tap)
        scheduleOnce([](float) { CtlUserActRec::getInstance()->playNextClick(); }, kReplayClickDelay,
                     kReplayClickKey);

    // The number gives each step its own timer key; with a shared key, a new step would alter the
    // timer of one still waiting.
    ++_replayStep;
    if (!board) return;
    // Only the tap flag is captured. The board is read from the global again when the timer fires,
    // so the step is dropped if the board has gone by then.
    board->scheduleOnce(
        [tap](float) {
            CtlTileMap* tiles = game::_ctlTileMap;
            if (tap) CtlUserActRec::getInstance()->removeClickAnim();
            if (!tiles) return;
            if (tap)
                tiles->onUserPlayCandy();
            else
                tiles->onUserPlayBoost();
        },
        static_cast<float>(wait) + kReplayStepExtra, kReplayStepKeyPrefix + std::to_string(_replayStep));
}

Node* LyGameLoader::createNode(Node*, scenova::SNVReader*)
{
    // The scene reader gets its layer from here, so init() and the star listener are in place
    // before onNodeLoaded() runs.
    return LyGame::create();
}
