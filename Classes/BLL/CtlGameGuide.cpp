/*
 * Runs a tutorial as a series of layers shown over the level. start() registers a listener for the
 * guide's event; that event, and later the button of each step, call next(), which shows one step
 * and advances the index. Past the last step, or when a step cannot be shown, exit() drops the
 * listener and schedules the idle tip. The dispatcher and the current step are retained here, so
 * forgetListener() and holdStep() must be used to let them go.
 */
#include "CtlGameGuide.h"

#include <new>

#include "CtlCandyIdel.h"
#include "LevelLayerHooks.h"
#include "RIdezBtn.h"
#include "RIdezLayer.h"
#include "base/Director.h"
#include "base/EventDispatcher.h"
#include "base/EventListenerCustom.h"
#include "base/Log.h"
#include "game.h"

using fenmo2d::log;
using fenmo2d::logDebug;

CtlGameGuide* CtlGameGuide::getInstance()
{
    static CtlGameGuide* instance = new (std::nothrow) CtlGameGuide();
    return instance;
}

const s_guide_lv_infos* CtlGameGuide::findIn(const std::vector<s_guide_lv_infos>& records, int id)
{
    const s_guide_lv_infos* found = nullptr;
    // There is no early exit, so the last of several records with the same id wins.
    for (const s_guide_lv_infos& record : records)
        if (record.id == id) found = &record;
    return found;
}

const s_guide_lv_infos* CtlGameGuide::findGuide(int lvId)
{
    return findIn(GAME_GUIDE_INFO, lvId);
}

const s_guide_lv_infos* CtlGameGuide::findBoostGuide(int kind)
{
    return findIn(BOOST_GUIDE_INFO, kind);
}

void CtlGameGuide::init()
{
    holdStep(nullptr);
    start(findGuide(game::_lvId));
}

void CtlGameGuide::boostGuide(int kind)
{
    const s_guide_lv_infos* guide = findBoostGuide(kind);
    if (!guide) return;
    start(guide);
}

void CtlGameGuide::start(const s_guide_lv_infos* guide)
{
    // The old listener goes first, even if there is no new guide, so two guides cannot both
    // advance the index.
    forgetListener();
    _guide = guide;
    _guideIndex = 0;
    if (!guide) return;
    fenmo2d::Director* director = fenmo2d::Director::getInstance();
    fenmo2d::EventDispatcher* dispatcher = director ? director->getEventDispatcher() : nullptr;
    if (!dispatcher) return;
    _listener = fenmo2d::EventListenerCustom::create(guide->event, [this](fenmo2d::EventCustom*) { next(); });
    if (!_listener) return;
    _dispatcher = dispatcher;
    _dispatcher->retain();
    _dispatcher->addEventListenerWithFixedPriority(_listener, kListenerPriority);
    // The dispatcher goes with its director, and the listener and the step with it.
    if (_hooked == dispatcher) return;
    _hooked = dispatcher;
    director->addPurgeHook([this, dispatcher] {
        if (_hooked == dispatcher) _hooked = nullptr;
        if (_dispatcher == dispatcher) forgetListener();
        holdStep(nullptr);
    });
}

void CtlGameGuide::forgetListener()
{
    if (!_dispatcher) return;
    if (_listener) _dispatcher->removeEventListener(_listener);
    _listener = nullptr;
    // The member is cleared before the release, so nothing called from the release finds the old
    // dispatcher here.
    fenmo2d::EventDispatcher* dispatcher = _dispatcher;
    _dispatcher = nullptr;
    dispatcher->release();
}

void CtlGameGuide::holdStep(RIdezLayer* step)
{
    // Retaining before releasing keeps the step alive when the same one is passed again.
    if (step) step->retain();
    if (_step) _step->release();
    _step = step;
}

RIdezLayer* CtlGameGuide::getStep() const
{
    return _step && _step->getParent() ? _step : nullptr;
}

void CtlGameGuide::next()
{
    logDebug("新手a_next _guideIndex = %d", _guideIndex);
    // With two steps, the calls at index 0 and 1 show a layer and the call at index 2 ends the
    // tutorial.
    if (!_guide || _guideIndex >= static_cast<int>(_guide->steps.size())) {
        exit();
        return;
    }
    if (_guideIndex == 0) logDebug("新手引导开始 level = %d", game::_lvId);
    const std::string& file = _guide->steps[_guideIndex].ccbi;
    ++_guideIndex;
    logDebug("新手b_next _guideIndex = %d, %s", _guideIndex, file.c_str());

    LevelLayerHooks* hooks = LevelLayerHooks::get("CtlGameGuide step");
    fenmo2d::Node* host = hooks ? hooks->getLayerNode() : nullptr;
    auto* step = dynamic_cast<RIdezLayer*>(host ? RIdezLayer::Layer(file) : nullptr);
    auto* button = step ? dynamic_cast<RIdezBtn*>(step->getByName(kButton)) : nullptr;
    if (!button) {
        // Nothing could close the step: it is not shown.
        log("CtlGameGuide: the step %s %s; the tutorial ends", file.c_str(),
            !host   ? "has no level layer to show on"
            : !step ? "does not load"
                    : "has no button callbackBtn");
        exit();
        return;
    }
    host->addChild(step);
    // The step lies over the board: only its button takes a tap.
    step->takeTouchesBelow();
    holdStep(step);
    button->clickCallback = [this, step](RIdezBtn*, int) { onStepButton(step); };
}

void CtlGameGuide::onStepButton(RIdezLayer* step)
{
    logDebug("新手c_next _guideIndex = %d", _guideIndex);
    // The step, and with it the button running this callback, lives until the frame's end.
    step->retain();
    // next() may already have put the following step into _step, which is why it is cleared below
    // only if it still holds the old one.
    next();
    step->removeFromParent();
    if (_step == step) holdStep(nullptr);
    step->autorelease();
}

void CtlGameGuide::exit()
{
    logDebug("新手引导结束 level = %d", game::_lvId);
    forgetListener();
    CtlCandyIdel::getInstance()->scheduleTip();
}

void CtlGameGuide::leaveLevel()
{
    forgetListener();
    holdStep(nullptr);
    _guide = nullptr;
    _guideIndex = 0;
}
