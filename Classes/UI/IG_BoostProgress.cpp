/*
 * Turns collected goal units into a position on a bar whose stretch for this level, _base to
 * _target, is worked out from the share tables in onEnter. updateProgress sets _current, sends the
 * bar there in one short action and dispatches the bonus-time event when the total is met. The
 * percent label follows separately: a scheduled updateLb chases _current one percent per tick.
 * onEnter has to run before updateProgress, since it resets all of these values.
 */
#include "IG_BoostProgress.h"

#include <cmath>
#include <new>

#include "2d/ActionProgressTimer.h"
#include "2d/Label.h"
#include "2d/ProgressTimer.h"
#include "2d/Sprite.h"
#include "CtlLevelData.h"
#include "GameTables.h"
#include "UIUtil.h"
#include "base/Director.h"
#include "base/EventDispatcher.h"
#include "base/Log.h"
#include "game.h"

using fenmo2d::Node;

namespace {

void dispatchBonusTime()
{
    fenmo2d::Director* director = fenmo2d::Director::getInstance();
    if (fenmo2d::EventDispatcher* events = director ? director->getEventDispatcher() : nullptr)
        events->dispatchCustomEvent(IG_BoostProgress::kEventBonusTime);
}

} // namespace

IG_BoostProgress* IG_BoostProgress::create()
{
    auto* widget = new (std::nothrow) IG_BoostProgress();
    if (widget && widget->init()) {
        widget->autorelease();
        return widget;
    }
    delete widget;
    return nullptr;
}

IG_BoostProgress* IG_BoostProgress::Layer()
{
    auto* widget = dynamic_cast<IG_BoostProgress*>(
        readScene(kSceneFile, {{"IG_BoostProgress", IG_BoostProgressLoader::create()},
                               {"RIdezLayer", RIdezLayerLoader::create()}}));
    if (!widget) fenmo2d::log("IG_BoostProgress: %s holds no booster progress", kSceneFile);
    return widget;
}

IG_BoostProgress::~IG_BoostProgress()
{
    // The comparison keeps a widget that registered itself later from being wiped out by the end
    // of this one.
    if (game::_igBoostProgress == this) game::_igBoostProgress = nullptr;
}

void IG_BoostProgress::onNodeLoaded(Node* node, scenova::NodeLoader* nodeLoader)
{
    RIdezLayer::onNodeLoaded(node, nodeLoader);
    _spProgress = bindMember<fenmo2d::Sprite>("sp_progress", __func__, __LINE__);
    _lbPrecent = bindMember<fenmo2d::Label>("lbPrecent", __func__, __LINE__);
    _flyPos = bindMember<Node>("nd_flyPos", __func__, __LINE__);
}

void IG_BoostProgress::onEnter()
{
    RIdezLayer::onEnter();
    _counting = false;
    _lbValue = 0.f;
    _lbStep = 0.f;
    _goalTotal = 0;
    _collected = 0;
    game::_igBoostProgress = this;
    CtlLevelData* level = CtlLevelData::getInstance();
    for (const s_win_condition& goal : level->getWinCondition())
        _goalTotal += goal.count;
    // The bar is built on the first enter and reused on later ones.
    if (!_bar && _spProgress) {
        // A vertical bar filling from the bottom.
        _bar = UIUtil::createCCProgressTimeFromCCSprite(_spProgress, {0.f, 0.f, 0.f, 1.f, false, 1});
    }
    _base = 0.f;
    // -1 marks that no table entry matches the level; the check after the loop relies on it.
    _target = -1.f;
    // Shares of earlier entries add up until the level is found. With shares of 30, 30 and 40, for
    // example, the second entry's level gets _base 30 and _target 60.
    for (int i = 0; i < boost_in_gift_suipian_len(); ++i) {
        const float share =
            i < boost_in_gift_progress_len() ? static_cast<float>(BOOST_IN_GIFT_PROGRESS[i]) : 0.f;
        if (BOOST_IN_GIFT_SUIPIAN[i] == level->getLvId()) {
            _target = _base + share;
            break;
        }
        _base += share;
    }
    // A level without a share: the bar stays where the earlier shares put it.
    if (_target < 0.f) _target = _base;
    _current = _base;
    if (_bar) _bar->setPercentage(_base);
    iPlayAnim("init");
    _lbValue = _current;
    showLabel();
}

void IG_BoostProgress::onExit()
{
    if (game::_igBoostProgress == this) game::_igBoostProgress = nullptr;
    if (_counting) unschedule(kLabelKey);
    _counting = false;
    RIdezLayer::onExit();
}

float IG_BoostProgress::updateProgress(int n)
{
    iPlayAnim("collect");
    _collected += n;
    // A level without goals counts as full at once (no division by its total of 0).
    float share = 100.f;
    if (_goalTotal > 0) {
        // Computed from the running sum rather than from n, so rounding up does not pile up over
        // calls. With _base 30, _target 60 and 20 units in total, 7 collected give 7 * 30 / 20 =
        // 10.5, rounded to 11, and the bar goes to 41.
        const double r = std::ceil(static_cast<double>(_collected) * (_target - _base) / _goalTotal);
        if (r < 100.0) share = static_cast<float>(r);
    }
    const float to = _base + share;
    if (_bar) {
        // An action still running would keep writing its own percentage against the new one.
        _bar->stopAllActions();
        _bar->runAction(fenmo2d::ProgressFromTo::create(kBarTime, _current, to));
    }
    _current = to;
    // The sum has to land exactly on the total for the event to go out; units that arrive
    // afterwards send nothing more.
    if (_collected == _goalTotal) {
        const int last = BOOST_IN_GIFT_SUIPIAN[boost_in_gift_suipian_len() - 1];
        // On the table's last level the event is passed to the "finish" timeline as its callback;
        // on other levels it goes out directly.
        if (CtlLevelData::getInstance()->getLvId() == last)
            iPlayAnim(
                "finish", [](float) { dispatchBonusTime(); }, kFinishKey);
        else
            dispatchBonusTime();
    }
    return checkCurLbPrecent();
}

float IG_BoostProgress::checkCurLbPrecent()
{
    _lbStep = 1.f;
    // One schedule is enough: a count already running reads the raised _current on its next tick.
    if (_lbValue < _current && !_counting) {
        _counting = true;
        schedule([this](float) { updateLb(); }, kLabelTick, kLabelKey);
    }
    return _current;
}

void IG_BoostProgress::updateLb()
{
    _lbValue += _lbStep;
    // Clamping stops the label exactly at the bar's value. From 30 to 41 it takes 11 ticks, about
    // 1.1 seconds.
    if (_current <= _lbValue) {
        _lbValue = _current;
        _counting = false;
        unschedule(kLabelKey);
    }
    showLabel();
}

void IG_BoostProgress::showLabel()
{
    if (_lbPrecent) _lbPrecent->setString(std::to_string(static_cast<int>(_lbValue)) + "%");
}

Node* IG_BoostProgressLoader::createNode(Node*, scenova::SNVReader*)
{
    return IG_BoostProgress::create();
}
