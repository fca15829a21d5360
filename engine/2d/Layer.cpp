#include "2d/Layer.h"

#include <new>
#include <typeinfo>

#include "base/Director.h"
#include "base/EventDispatcher.h"
#include "base/EventListenerKeyboard.h"
#include "base/Log.h"

namespace fenmo2d {

Layer* Layer::create()
{
    auto* layer = new (std::nothrow) Layer();
    if (layer && layer->init()) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

bool Layer::init()
{
    if (!Node::init()) return false;
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setContentSize(Director::getInstance()->getVisibleSize());
    return true;
}

Layer::~Layer()
{
    // The node's own destructor removes the listener from the dispatcher.
    FENMO_SAFE_RELEASE_NULL(_keyboardListener);
}

Node* Layer::cloneSettings() const
{
    if (typeid(*this) != typeid(Layer)) return nullptr;
    Layer* layer = Layer::create();
    if (layer && !layer->copyLayerSettingsFrom(*this)) return nullptr;
    return layer;
}

bool Layer::copyLayerSettingsFrom(const Layer& other)
{
    if (other._keyboardEnabled) return false;
    copySettingsFrom(other);
    _touchEnabled = other._touchEnabled;
    _accelerometerEnabled = other._accelerometerEnabled;
    return true;
}

std::string Layer::getDescription() const
{
    return "<Layer | Tag = " + std::to_string(_tag) + ">";
}

void Layer::setKeyboardEnabled(bool enabled)
{
    if (enabled == _keyboardEnabled) return;
    _keyboardEnabled = enabled;

    if (_keyboardListener) {
        if (_eventDispatcher) _eventDispatcher->removeEventListener(_keyboardListener);
        FENMO_SAFE_RELEASE_NULL(_keyboardListener);
    }
    if (!enabled) return;
    if (!_eventDispatcher) {
        logWarning("Layer: no event dispatcher; key input stays off");
        return;
    }
    _keyboardListener = EventListenerKeyboard::create();
    if (!_keyboardListener) return;
    _keyboardListener->retain();
    _keyboardListener->onKeyPressed = [this](EventKeyboard::KeyCode key, Event* event) {
        onKeyPressed(key, event);
    };
    _keyboardListener->onKeyReleased = [this](EventKeyboard::KeyCode key, Event* event) {
        onKeyReleased(key, event);
    };
    _eventDispatcher->addEventListenerWithSceneGraphPriority(_keyboardListener, this);
}

void Layer::onKeyPressed(EventKeyboard::KeyCode, Event*) {}

void Layer::onKeyReleased(EventKeyboard::KeyCode, Event*) {}

} // namespace fenmo2d
