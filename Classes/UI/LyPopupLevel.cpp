/*
 * Opens and runs the popup shown before a level. open() publishes the chosen level in game::_lvId
 * and CtlLevelData before it builds the popup; onNodeLoaded then binds the nodes, and onEnter
 * fills in the number, goals, gift and hands from that shared state. Because onEnter takes no
 * level argument, the order in open() matters. Both ways out pass through leave(), which lets only
 * the first one act and does its work when the "out" animation ends.
 */
#include "LyPopupLevel.h"

#include <algorithm>
#include <new>
#include <string>

#include "2d/Label.h"
#include "2d/Scene.h"
#include "CellGoal.h"
#include "CtlAudioMgr.h"
#include "CtlLevelData.h"
#include "GameTables.h"
#include "IG_BoostGiftBox.h"
#include "IG_BoostGiftEgg.h"
#include "LevelEndLinks.h"
#include "PlayerData.h"
#include "RIdezBtn.h"
#include "base/Director.h"
#include "base/Log.h"
#include "game.h"

using fenmo2d::Node;

namespace {

void setShown(Node* node, bool shown)
{
    if (node) node->setVisible(shown);
}

} // namespace

// The gift and the pointing hand both take their threshold from here, so they change level
// together.
int LyPopupLevel::giftLevel()
{
    return BOOST_OUT_GIFT_SUIPIAN[2];
}

LyPopupLevel* LyPopupLevel::create()
{
    auto* popup = new (std::nothrow) LyPopupLevel();
    if (popup && popup->init()) {
        popup->autorelease();
        return popup;
    }
    delete popup;
    return nullptr;
}

LyPopupLevel::~LyPopupLevel()
{
    // Cleared only when it still names this popup; destroying a popup that was read but never
    // stored must not wipe the pointer to another one.
    if (game::_lyPopupLevel == this) game::_lyPopupLevel = nullptr;
}

LyPopupLevel* LyPopupLevel::Layer()
{
    auto* popup = dynamic_cast<LyPopupLevel*>(
        readScene(kSceneFile, {{"LyPopupLevel", LyPopupLevelLoader::create()},
                               {"RIdezLayer", RIdezLayerLoader::create()},
                               {"RIdezBtn", RIdezBtnLoader::create()},
                               {"CellGoal", CellGoalLoader::create()},
                               {"IG_BoostGiftEgg", IG_BoostGiftEggLoader::create()},
                               {"IG_BoostGiftBox", IG_BoostGiftBoxLoader::create()}}));
    if (!popup) fenmo2d::log("LyPopupLevel: %s holds no level popup", kSceneFile);
    return popup;
}

LyPopupLevel* LyPopupLevel::open(int level)
{
    fenmo2d::Scene* scene = fenmo2d::Director::getInstance()->getRunningScene();
    if (!scene) {
        fenmo2d::log("LyPopupLevel: no running scene to open level %d on", level);
        return nullptr;
    }
    // Checked first: the open popup's level stays the level that play enters.
    if (scene->getChildByTag(kPopupTag)) return nullptr;
    // The level id and the goals must be in place before the popup enters the scene, since onEnter
    // shows whatever they hold. The level data is loaded again only when the holder has a
    // different level.
    game::_lvId = level;
    CtlLevelData* holder = CtlLevelData::getInstance();
    if (holder->getLvId() != level) holder->initLvMesById(level);
    LyPopupLevel* popup = Layer();
    if (!popup) return nullptr;
    game::_lyPopupLevel = popup;
    popup->setTag(kPopupTag);
    scene->addChild(popup);
    return popup;
}

void LyPopupLevel::onNodeLoaded(Node* node, scenova::NodeLoader* nodeLoader)
{
    RIdezLayer::onNodeLoaded(node, nodeLoader);
    _ndHandGift = bindMember<Node>("nd_shouzhi_gift", __func__, __LINE__);
    _ndHandPlay = bindMember<Node>("nd_shouzhi_play", __func__, __LINE__);
    _handGift = bindMember<RIdezLayer>("shouzhi_gift", __func__, __LINE__);
    _handPlay = bindMember<RIdezLayer>("shouzhi_play", __func__, __LINE__);
    _ndTarget = bindMember<Node>("nd_target", __func__, __LINE__);
    for (int i = 0; i < kGoalCells; ++i)
        _goals[i] = bindMember<CellGoal>(("lyGoal" + std::to_string(i + 1)).c_str(), __func__, __LINE__);
    // The stars are the layout's own: bound only to report a file without them.
    for (const char* star : {"star1", "star2", "star3"})
        (void)bindMember<RIdezLayer>(star, __func__, __LINE__);
    _lbLevel = bindMember<fenmo2d::Label>("lbLevel", __func__, __LINE__);
    _btnX = bindMember<RIdezBtn>("btnX", __func__, __LINE__);
    _btnPlay = bindMember<RIdezBtn>("btnPlay", __func__, __LINE__);
    _ndNormal = bindMember<Node>("nd_mormal", __func__, __LINE__);
    _ndEgg = bindMember<Node>("nd_egg", __func__, __LINE__);
    _egg = bindMember<IG_BoostGiftEgg>("egg", __func__, __LINE__);
    // Kept so that showGoals can go back to the layout's own x on every entry instead of centring
    // from a position already moved.
    if (_ndTarget) _targetLayoutX = _ndTarget->getPositionX();

    if (_btnX) _btnX->clickCallback = [this](RIdezBtn* b, int tag) { onCloseClick(b, tag); };
    if (_btnPlay) _btnPlay->clickCallback = [this](RIdezBtn* b, int tag) { onPlayClick(b, tag); };
    CtlAudioMgr::getInstance()->playEffect(kOpenSound);
    setKeyboardEnabled(true);
    // A gift drawn in an earlier popup never reaches another level.
    game::_boostCandyFreeArray.clear();
}

void LyPopupLevel::onEnter()
{
    RIdezLayer::onEnter();
    if (_lbLevel) _lbLevel->setString(std::to_string(game::_lvId));
    showGoals();
    showGift();
    // The delayed callback reads _handGift when it fires, not now, so it plays the hand that
    // placeHands puts there right after.
    scheduleHand();
    placeHands();
}

void LyPopupLevel::showGoals()
{
    const std::vector<s_win_condition>& goals = CtlLevelData::getInstance()->getWinCondition();
    // Gives each cell a default of picture 1 and count 1. A goal with an empty picture or a zero
    // count skips its own setup below, and its cell is still shown with this default.
    for (CellGoal* cell : _goals)
        if (cell) cell->initLevelGoalInfo(goalPicture(1), 1);
    // Four cells: a level with more goals shows its first four.
    const int shown = std::min(static_cast<int>(goals.size()), kGoalCells);
    for (int j = 0; j < kGoalCells; ++j) {
        CellGoal* cell = _goals[j];
        if (!cell) continue;
        // With two goals, shown is 2: cells 0 and 1 are filled and cells 2 and 3 are hidden.
        if (j >= shown) {
            cell->setVisible(false);
            continue;
        }
        const std::string& picture = goalPicture(goals[j].kind);
        if (!picture.empty() && goals[j].count != 0) cell->initLevelGoalInfo(picture, goals[j].count);
        cell->setVisible(true);
    }
    if (_ndTarget) {
        _ndTarget->setPositionX(_targetLayoutX);
        CellGoal::centreRow(_ndTarget, _goals[0], _goals[kGoalCells - 1], shown);
    }
}

void LyPopupLevel::showGift()
{
    setShown(_ndNormal, true);
    setShown(_ndEgg, true);
    if (!_egg) return;
    PlayerData* player = PlayerData::getInstance();
    const int highest = player->getMaxLevel();
    const int gift = giftLevel();
    // Compares the highest level reached, not the level being opened. Were the gift level 10, a
    // highest level of 9 plays the locked egg, 10 plays the hatching once, and 10 again or 11
    // plays the waiting timeline.
    if (highest < gift) {
        _egg->iPlayAnim(IG_BoostGiftEgg::kLockedTimeline);
        return;
    }
    IG_BoostGiftBox* box = _egg->getGiftBox();
    if (box) box->setGiftBoxType(GIFTBOX_BOOST_TYPE_READY);
    if (highest == gift && !player->getLvEggShow(gift)) {
        _egg->iPlayAnim(IG_BoostGiftEgg::kHatchTimeline);
        if (box) box->iPlayAnim(IG_BoostGiftBox::kWaitTimeline);
        // Records the hatching, so the next popup at this same highest level goes on to the
        // waiting timeline.
        player->setLvEggShow(gift);
        return;
    }
    _egg->iPlayAnim(IG_BoostGiftEgg::kWaitTimeline);
    if (box) box->iPlayAnim(IG_BoostGiftBox::kWaitTimeline);
}

void LyPopupLevel::scheduleHand()
{
    const int level = game::_lvId;
    const int gift = giftLevel();
    // Both ends count: were the gift level 10, levels 10 to 20 would point at the gift. The longer
    // delay applies only on the gift level itself, while the player has reached nothing higher.
    const bool pointAtGift = level >= gift && level <= gift + kGiftHandLevels;
    float delay = kHandDelay;
    if (level == gift) {
        if (PlayerData::getInstance()->getMaxLevel() <= gift) delay = kFirstGiftHandDelay;
        iPlayAnim("in1");
    }
    scheduleOnce(
        [this, pointAtGift](float) {
            setShown(_ndHandGift, pointAtGift);
            setShown(_ndHandPlay, false);
            if (pointAtGift && _handGift) _handGift->iPlayAnim("Init in");
        },
        delay, kHandKey);
}

void LyPopupLevel::placeHands()
{
    // Each hand is a reference to the member, so assigning h.hand below replaces _handGift or
    // _handPlay itself. The layout's hand is only hidden; it lends its position to the fresh one,
    // which goes under the holder.
    const struct
    {
        Node* holder;
        RIdezLayer*& hand;
    } hands[] = {{_ndHandGift, _handGift}, {_ndHandPlay, _handPlay}};
    for (const auto& h : hands) {
        if (!h.holder || !h.hand) continue;
        const fenmo2d::Vec2 at = h.hand->getPosition();
        h.hand->setVisible(false);
        auto* fresh = dynamic_cast<RIdezLayer*>(RIdezLayer::Layer(kHandFile));
        if (!fresh) {
            fenmo2d::log("LyPopupLevel: no pointing hand (%s)", kHandFile);
            continue;
        }
        fresh->setPosition(at);
        h.holder->addChild(fresh);
        fresh->iPlayAnim("Init");
        h.hand = fresh;
    }
}

void LyPopupLevel::onPlayClick(RIdezBtn*, int)
{
    leave(true);
}

void LyPopupLevel::onCloseClick(RIdezBtn*, int)
{
    leave(false);
}

void LyPopupLevel::onKeyBack()
{
    // Ignores the press when the base class reports Back as already handled; otherwise it takes
    // the same path as the close button, which uses neither argument.
    if (isBackKeyPressed()) return;
    onCloseClick(nullptr, -1);
}

void LyPopupLevel::leave(bool play)
{
    if (_leaving) return;
    _leaving = true;
    // Without this the pending timer could show the gift hand again while "out" is playing.
    unschedule(kHandKey);
    setShown(_ndHandGift, false);
    setShown(_ndHandPlay, false);
    if (play) {
        // The popup does not remove itself here; its parent and the level id are read when "out"
        // ends and handed to the loader.
        iPlayAnim(
            "out", [this](float) { LevelEndLinks::loadGame(getParent(), game::_lvId); }, kPlayKey);
        return;
    }
    iPlayAnim(
        "out", [this](float) { removeFromParent(); }, kCloseKey);
}

Node* LyPopupLevelLoader::createNode(Node*, scenova::SNVReader*)
{
    return LyPopupLevel::create();
}
