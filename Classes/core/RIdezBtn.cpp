/*
 * Turns touches on a scene file's control into one delayed click per arming. Loading the file
 * resolves the control's selector to OnClickCCBButton and arms the button; a tap then disarms it
 * and schedules clickBtnSechel, which runs clickCallback. The _armed flag is the gate between
 * these steps: loading and ResetButton open it, a tap closes it. Layer is the static entry that
 * reads such a file and binds its timelines.
 */
#include "RIdezBtn.h"

#include <new>

#include "2d/ActionEase.h"
#include "2d/ActionInterval.h"
#include "2d/ParticleSystemQuad.h"
#include "CtlAudioMgr.h"
#include "NodeLoaderLibrary.h"
#include "base/Log.h"

using fenmo2d::Node;
using fenmo2d::extension::Control;
using scenova::NodeLoaderLibrary;
using scenova::SNVReader;

RIdezBtn* RIdezBtn::create()
{
    auto* button = new (std::nothrow) RIdezBtn();
    if (button && button->init()) {
        button->autorelease();
        return button;
    }
    delete button;
    return nullptr;
}

Node* RIdezBtn::Layer(std::string file)
{
    NodeLoaderLibrary* library = NodeLoaderLibrary::newDefaultNodeLoaderLibrary();
    if (!library) return nullptr;
    library->registerNodeLoader("RIdezBtn", RIdezBtnLoader::create());

    auto* reader = new (std::nothrow) SNVReader(library);
    if (!reader) return nullptr;
    reader->autorelease();
    Node* root = reader->readNodeGraphFromFile(file.c_str());
    if (!root) return nullptr;
    // Binding waits until the read is over, because setAnimManager hands the map on through the
    // members recorded during the read.
    if (auto* layer = dynamic_cast<RIdezLayer*>(root))
        layer->setAnimManager(reader->getAnimationManagers());
    else
        fenmo2d::logWarning("RIdezBtn::Layer: the root of '%s' is no RIdezLayer; its timelines stay unbound",
                            file.c_str());
    return root;
}

void RIdezBtn::resetParticle(const std::string& name)
{
    if (auto* particle = getParticle(name)) particle->resetSystem();
}

void RIdezBtn::ResetButton()
{
    _armed = true;
}

void RIdezBtn::ingroPlayEffect()
{
    _clickSoundOn = false;
}

void RIdezBtn::clScheduOnce(float delay)
{
    // Neither looks at _armed nor changes it. clickCallback is tested when the timer fires, so one
    // assigned during the delay still gets called.
    scheduleOnce(
        [this](float) {
            if (!clickCallback) return;
            // A copy: the callback may free this button and with it clickCallback.
            ClickCallback callback = clickCallback;
            callback(this, -1);
        },
        delay, kScheduOnceKey);
}

void RIdezBtn::OnClickCCBButton(fenmo2d::Ref* sender, Control::EventType event)
{
    // A sender that is no Node leaves the previous tag in place.
    if (auto* node = dynamic_cast<Node*>(sender)) _clickTag = node->getTag();
    if (!_armed) return;

    // With no "btn" recorded there is nothing to squeeze, so the first event of whatever type
    // counts as the click.
    Node* button = getByName(kButtonMember);
    if (!button) {
        _armed = false;
        playClickSound();
        scheduleOnce([this](float dt) { clickBtnSechel(dt); }, kClickDelay, kClickKey);
        return;
    }
    Node* holder = button->getParent();
    switch (event) {
    case Control::EventType::TOUCH_DOWN:
        playClickSound();
        squeeze(holder, kPressDuration, kPressScale);
        break;
    case Control::EventType::TOUCH_UP_INSIDE:
        // Disarmed before the 0.1 s wait, so a second tap in that time schedules no second click.
        _armed = false;
        // The way back takes as many seconds as the current horizontal scale.
        if (holder) squeeze(holder, holder->getScaleX(), 1.f);
        scheduleOnce([this](float dt) { clickBtnSechel(dt); }, kClickDelay, kClickKey);
        break;
    // Other events end the pressed look without a click and leave the button armed: from a scale
    // of 0.8 the way back to 1 takes 0.8 s.
    default:
        if (holder) squeeze(holder, holder->getScaleX(), 1.f);
        break;
    }
}

void RIdezBtn::clickBtnSechel(float)
{
    if (!clickCallback) return;
    ClickCallback callback = clickCallback;
    callback(this, _clickTag);
}

scenova::SEL_ControlHandler RIdezBtn::onResolveSNVCCControlSelector(fenmo2d::Ref* target,
                                                                    const std::string& selectorName)
{
    if (target == this && selectorName == kControlSelector)
        return snv_control_selector(RIdezBtn::OnClickCCBButton);
    return nullptr;
}

void RIdezBtn::onNodeLoaded(Node*, scenova::NodeLoader*)
{
    // A button that comes from create() alone starts disarmed and ignores touches until this or
    // ResetButton runs.
    _armed = true;
}

void RIdezBtn::playClickSound()
{
    if (_clickSoundOn) CtlAudioMgr::getInstance()->playEffect(kClickSound);
}

void RIdezBtn::squeeze(Node* node, float duration, float scale)
{
    // TOUCH_DOWN passes the holder unchecked, so null must be accepted here.
    if (!node) return;
    auto* scaleTo = fenmo2d::ScaleTo::create(duration, scale);
    if (!scaleTo) return;
    node->runAction(fenmo2d::EaseElasticOut::create(scaleTo, kElasticPeriod));
}

Node* RIdezBtnLoader::createNode(Node*, SNVReader*)
{
    return RIdezBtn::create();
}
