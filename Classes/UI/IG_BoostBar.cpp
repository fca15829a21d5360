/*
 * Builds the row of booster buttons and routes booster play to it. Scene loading binds the
 * placeholders, then onEnter creates the buttons, sets which ones show and copies the boosters
 * brought into the level. Later calls find a button by selection, by kind or by free slot. The
 * gift bag asks giftSlotIndex for a slot and then raises the shared slot count with addBoostLen.
 * Gestures and replays come in through the BoostBarHooks overrides.
 */
#include "IG_BoostBar.h"

#include <new>

#include "2d/ActionEase.h"
#include "2d/ActionInstant.h"
#include "2d/ActionInterval.h"
#include "CtlGameGiftBag.h"
#include "CtlTileMap.h"
#include "CtlUserActRec.h"
#include "IG_Boost.h"
#include "IG_BoostCandyEfx.h"
#include "PlayerData.h"
#include "base/Log.h"
#include "game.h"

using fenmo2d::Node;
using fenmo2d::Vec2;

IG_BoostBar* IG_BoostBar::create()
{
    auto* bar = new (std::nothrow) IG_BoostBar();
    if (bar && bar->init()) {
        bar->autorelease();
        return bar;
    }
    delete bar;
    return nullptr;
}

IG_BoostBar* IG_BoostBar::Layer()
{
    auto* bar =
        dynamic_cast<IG_BoostBar*>(readScene(kSceneFile, {{"IG_BoostBar", IG_BoostBarLoader::create()}}));
    if (!bar) fenmo2d::log("IG_BoostBar: %s holds no booster bar", kSceneFile);
    return bar;
}

IG_BoostBar::IG_BoostBar()
{
    // Registering comes before init, so when init fails the delete in create() runs the
    // destructor, which takes both registrations back.
    game::_igBoostBar = this;
    BoostBarHooks::install(this);
}

IG_BoostBar::~IG_BoostBar()
{
    // A newer bar may have registered while this one still lived. Each entry is cleared only if it
    // still names this bar, or the newer one would lose its touches and replays.
    if (game::_igBoostBar == this) game::_igBoostBar = nullptr;
    if (BoostBarHooks::current() == this) BoostBarHooks::install(nullptr);
}

void IG_BoostBar::onNodeLoaded(Node* node, scenova::NodeLoader* nodeLoader)
{
    RIdezLayer::onNodeLoaded(node, nodeLoader);
    _placeholders.clear();
    // nd_boost1 lands at index 0 and nd_boost5 at index 4, so onEnter can use one index for both
    // placeholder and button.
    for (int n = 1; n <= kSlots; ++n)
        _placeholders.push_back(
            bindMember<Node>(("nd_boost" + std::to_string(n)).c_str(), __func__, __LINE__));
    _boostNd = bindMember<Node>("boostNd", __func__, __LINE__);
}

void IG_BoostBar::onEnter()
{
    RIdezLayer::onEnter();
    // A bar made by a later level scene takes over from an earlier one that still lives.
    game::_igBoostBar = this;
    BoostBarHooks::install(this);
    // Buttons are built once. A second enter keeps them but runs the count and visibility steps
    // below again.
    if (_buttons.empty()) {
        for (int n = 0; n < kSlots; ++n) {
            IG_Boost* button = IG_Boost::Layer();
            if (!button) continue;
            Node* placeholder = n < static_cast<int>(_placeholders.size()) ? _placeholders[n] : nullptr;
            if (placeholder) button->setPosition(placeholder->getPosition());
            if (_boostNd)
                _boostNd->addChild(button);
            else
                addChild(button);
            _buttons.push_back(button);
        }
        // The code below indexes slots 0 to 4 directly, and a button that failed to build shifts
        // the later ones down a slot, so an incomplete row is dropped whole.
        if (static_cast<int>(_buttons.size()) != kSlots) {
            fenmo2d::log("IG_BoostBar: %zu of %d booster buttons built", _buttons.size(), kSlots);
            _buttons.clear();
            if (_boostNd) _boostNd->removeAllChildren();
            return;
        }
    }
    _broughtIn = game::_boostCandyFreeArray;
    // Counts every brought-in booster, though initBoost places only the first.
    _slotsInUse = static_cast<int>(_broughtIn.size());
    for (int hidden : {4, 3, 1})
        _buttons[hidden]->setVisible(false);
    const int maxLevel = PlayerData::getInstance()->getMaxLevel();
    const int last = BOOST_IN_GIFT_SUIPIAN[boost_in_gift_suipian_len() - 1];
    // The first button hides from the last table level on, the same level at which IG_BoostGiftBag
    // stops hiding itself.
    _buttons[0]->setVisible(maxLevel < last && maxLevel != BOOST_IN_GIFT_SUIPIAN[0] &&
                            maxLevel != BOOST_IN_GIFT_SUIPIAN[1]);
    if (_slotsInUse > 0) initBoost();
}

void IG_BoostBar::initBoost()
{
    if (_broughtIn.empty() || static_cast<int>(_buttons.size()) <= kBroughtInSlot) return;
    IG_Boost* button = _buttons[kBroughtInSlot];
    const s_boost_cfg& booster = _broughtIn.front();
    button->initWithName(booster.boostId, booster.cnt);
    bool tutorial = false;
    for (const s_guide_lv_infos& guide : GAME_GUIDE_INFO)
        tutorial = tutorial || guide.id == game::_lvId;
    // Outside the guide levels the boost node stays hidden until the flight in playBoostoutGetAnim
    // lands and shows it.
    button->setBoostNodeVisible(tutorial);
    CtlUserActRec::getInstance()->recordOneBoost(static_cast<uint8_t>(booster.boostId),
                                                 static_cast<uint8_t>(booster.cnt), 1);
}

void IG_BoostBar::unSelectBoost()
{
    for (IG_Boost* button : _buttons)
        button->unSelect();
}

IG_Boost* IG_BoostBar::getBoostSelect() const
{
    for (IG_Boost* button : _buttons)
        if (button->isSelect()) return button;
    return nullptr;
}

IG_Boost* IG_BoostBar::getBoostNode(int kind) const
{
    for (IG_Boost* button : _buttons)
        if (button->getKind() == kind) return button;
    return nullptr;
}

void IG_BoostBar::onlyEnableBoost(int kind)
{
    // A kind that no button has disables the whole row.
    for (IG_Boost* button : _buttons)
        button->setEnable(button->getKind() == kind);
}

void IG_BoostBar::enableAllBoost(bool on)
{
    for (IG_Boost* button : _buttons)
        button->setEnable(on);
    // The gift bag follows the row, since its canOpen checks this flag.
    CtlGameGiftBag::getInstance()->setEnable(on);
}

int IG_BoostBar::giftSlotIndex() const
{
    const int slots = static_cast<int>(_buttons.size());
    if (slots == 0) return -1;
    // With one booster brought in, the first gift starts at index 1. The count is then 2, so the
    // next gift starts at index 2, finds the brought-in booster there and moves on to 3. The
    // modulo wraps the search from index 4 to 0.
    const int first = _slotsInUse <= 4 ? _slotsInUse : 1;
    for (int i = 0; i < slots; ++i) {
        const int index = (first + i) % slots;
        if (!_buttons[index]->hasBooster()) return index;
    }
    return -1;
}

void IG_BoostBar::playBoostoutGetAnim(Node* parent)
{
    if (_broughtIn.empty() || static_cast<int>(_buttons.size()) <= kBroughtInSlot || !parent) return;
    IG_BoostCandyEfx* effect = IG_BoostCandyEfx::Layer();
    if (!effect) return;
    parent->addChild(effect);
    IG_Boost* button = _buttons[kBroughtInSlot];
    Node* target = button->getBoostOutNd() ? button->getBoostOutNd() : button->getBoostNd();
    Vec2 world = button->convertToWorldSpace(Vec2::ZERO);
    // A node's position is in its parent's space, so the parent converts it to world space;
    // without a target the button's own origin serves.
    if (target && target->getParent())
        world = target->getParent()->convertToWorldSpace(target->getPosition());
    const Vec2 to = parent->convertToNodeSpace(world);
    // The effect stays until both flight and animation are over: a 2 s animation waits 0.5 s after
    // the 1.5 s flight, a 1 s animation not at all.
    const float wait = std::max(0.f, effect->getAnimTime() - kFlyTime);
    effect->runAction(fenmo2d::Sequence::create(
        fenmo2d::EaseIn::create(fenmo2d::JumpTo::create(kFlyTime, to, kFlyHeight, 1), kFlyEaseRate),
        fenmo2d::DelayTime::create(wait), fenmo2d::CallFunc::create([button, effect] {
            button->setBoostNodeVisible(true);
            // The effect is freed here: nothing may touch it afterwards.
            effect->removeFromParent();
        })));
}

void IG_BoostBar::boostGesture(int phase, fenmo2d::Touch* touch, fenmo2d::Event* event)
{
    IG_Boost* selected = getBoostSelect();
    if (!selected) return;
    if (phase == 0)
        selected->onBoostGestureBegin(touch, event);
    else if (phase == 1)
        selected->onBoostGestureMove(touch, event);
    else
        selected->onBoostGestureLeave(touch, event);
}

void IG_BoostBar::replayBoost(const Vec2& cell, int kind)
{
    if (_buttons.size() < 2) return;
    IG_Boost* button = _buttons[0];
    const char* key = kReplayKeyFirst;
    // Kind 2 replays on the first button. Any other kind uses the second button if the recorded
    // second value is above zero, else the first.
    if (kind != 2) {
        uint8_t first = 0;
        uint8_t second = 0;
        CtlUserActRec::getInstance()->getOneBoost(&first, &second, 1);
        if (second > 0) button = _buttons[1];
        key = kReplayKeySecond;
    }
    button->playBoostSelected();
    CtlTileMap* board = game::_ctlTileMap;
    if (!board) return;
    board->scheduleOnce(
        [cell](float) {
            // The bar is looked up again because it may have been replaced or destroyed during the
            // delay.
            IG_Boost* selected = game::_igBoostBar ? game::_igBoostBar->getBoostSelect() : nullptr;
            if (!selected) return;
            selected->onBoostTip(cell);
            selected->onBoostProcess(cell);
        },
        kReplayDelay, key);
}

Node* IG_BoostBarLoader::createNode(Node*, scenova::SNVReader*)
{
    return IG_BoostBar::create();
}
