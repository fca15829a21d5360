/*
 * Builds the look and touch handling of a push button from per-state tables of titles, colours,
 * labels and backgrounds. The table setters lead to needsLayout, which picks the entries for
 * displayState, hides the other nodes, sizes the background and centres the pair. When a touch
 * begins, ends or is cancelled, the highlight changes first, which also starts the zoom, and the
 * control event goes out last. Labels and backgrounds are children of the button and are also
 * retained by their table, so both must be kept in step. _parentInited holds layout back until the
 * normal state is filled.
 */
#include "extension/ControlButton.h"

#include <algorithm>
#include <cstdio>
#include <new>

#include "2d/ActionInterval.h"
#include "2d/Label.h"
#include "base/Log.h"
#include "platform/FileUtils.h"

namespace fenmo2d::extension {

namespace {

int key(Control::State state)
{
    return static_cast<int>(state);
}

// A label in `font`: a TrueType file when one of that name exists, else the system font of that name.
Label* makeLabel(const std::string& text, const std::string& font, float size)
{
    // An empty name skips the file lookup and goes straight to the system font.
    if (!font.empty() && FileUtils::getInstance()->isFileExist(font))
        return Label::createWithTTF(text, font, size);
    return Label::createWithSystemFont(text, font, size);
}

// One object may serve several states but is a child of the button just once, so the setters ask
// this before detaching it. The state in `except` is left out of the search.
template <class T> bool usedByAnotherState(const std::map<int, T*>& table, int except, T* object)
{
    for (const auto& [state, value] : table)
        if (state != except && value == object) return true;
    return false;
}

} // namespace

ControlButton* ControlButton::create()
{
    auto* button = new (std::nothrow) ControlButton();
    if (button && button->init()) {
        button->autorelease();
        return button;
    }
    delete button;
    return nullptr;
}

ControlButton* ControlButton::create(const std::string& title, const std::string& fontName, float fontSize)
{
    // Should no label come back for this font, initialisation puts an empty default one in its
    // place.
    return create(makeLabel(title, fontName, fontSize), Scale9Sprite::create(), true);
}

ControlButton* ControlButton::create(Label* label, Scale9Sprite* backgroundSprite)
{
    return create(label, backgroundSprite, true);
}

ControlButton* ControlButton::create(Label* label, Scale9Sprite* backgroundSprite, bool adjustBackgroundSize)
{
    auto* button = new (std::nothrow) ControlButton();
    if (button && button->initWithLabelAndBackgroundSprite(label, backgroundSprite, adjustBackgroundSize)) {
        button->autorelease();
        return button;
    }
    delete button;
    return nullptr;
}

bool ControlButton::init()
{
    return initWithLabelAndBackgroundSprite(makeLabel("", "", DEFAULT_FONT_SIZE), Scale9Sprite::create(),
                                            true);
}

// Null arguments are replaced by an empty label and an empty background, while a node that already
// has a parent makes the whole initialisation fail. The setters then fill the normal state, to
// which every other state falls back.
bool ControlButton::initWithLabelAndBackgroundSprite(Label* label, Scale9Sprite* backgroundSprite,
                                                     bool adjustBackgroundSize)
{
    if (!label) label = makeLabel("", "", DEFAULT_FONT_SIZE);
    if (!backgroundSprite) backgroundSprite = Scale9Sprite::create();
    if (!label || !backgroundSprite) return false;
    if (label->getParent() || backgroundSprite->getParent()) {
        log("ControlButton: the title label or background already has a parent");
        return false;
    }
    if (!Control::init()) return false;

    // While this is false needsLayout returns at once, so the setters below do not lay out a
    // half-built button.
    _parentInited = false;
    _isPushed = false;
    _preferredSize = Size::ZERO;
    _zoomOnTouchDown = true;
    _scaleRatio = DEFAULT_SCALE_RATIO;
    setIgnoreAnchorPointForPosition(false);
    setAdjustBackgroundImage(adjustBackgroundSize);

    setTitleLabelForState(label, State::NORMAL);
    // Layout writes the title and colour from the tables into the label. Without these two copies
    // the given label would be shown with an empty string in white.
    setTitleForState(label->getString(), State::NORMAL);
    setTitleColorForState(label->getColor(), State::NORMAL);
    setBackgroundSpriteForState(backgroundSprite, State::NORMAL);

    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
    setAnchorPoint(Vec2(0.5f, 0.5f));
    _labelAnchorPoint = Vec2(0.5f, 0.5f);

    // From here on layout works, and the single call below does what the setters above held back.
    _parentInited = true;
    needsLayout();
    return true;
}

ControlButton::~ControlButton()
{
    // Each table entry owns one retain. A label set for two states has two entries and is released
    // twice.
    for (auto& [state, label] : _titleLabels)
        label->release();
    for (auto& [state, sprite] : _backgroundSprites)
        sprite->release();
}

// The flags can be set together, so their order here decides: disabled wins over highlighted, and
// highlighted over selected. A selected button that is being pressed shows its HIGH_LIGHTED look,
// and its SELECTED look again after release.
Control::State ControlButton::displayState() const
{
    if (!_enabled) return State::DISABLED;
    if (_highlighted) return State::HIGH_LIGHTED;
    if (_selected) return State::SELECTED;
    return State::NORMAL;
}

void ControlButton::needsLayout()
{
    if (!_parentInited) return;
    // Everything is hidden first because the nodes shown last time may belong to another state;
    // the chosen pair is made visible again at the end.
    for (auto& [state, label] : _titleLabels)
        label->setVisible(false);
    for (auto& [state, sprite] : _backgroundSprites)
        sprite->setVisible(false);

    const State state = displayState();
    _currentTitle = getTitleForState(state);
    _currentTitleColor = getTitleColorForState(state);
    _titleLabel = getTitleLabelForState(state);
    _backgroundSprite = getBackgroundSpriteForState(state);

    Size titleSize;
    if (_titleLabel) {
        _titleLabel->setAnchorPoint(_labelAnchorPoint);
        if (_titleLabel->getString() != _currentTitle) _titleLabel->setString(_currentTitle);
        _titleLabel->setColor(_currentTitleColor);
        // The size is read after the string is set, since the background and the content size
        // depend on it.
        titleSize = _titleLabel->getBoundingBox().size;
    }
    Size backgroundSize;
    if (_backgroundSprite) {
        if (_doesAdjustBackgroundImage) {
            // The margins count on both sides: a 60 x 20 title gives a background of 76 x 24.
            _backgroundSprite->setPreferredSize(
                Size(titleSize.width + MARGIN_H * 2.f, titleSize.height + MARGIN_V * 2.f));
        } else {
            // Sides without a positive preferred size borrow the title's. A sprite reporting 100 x
            // 0 with a 60 x 20 title becomes 100 x 20.
            Size preferred = _backgroundSprite->getPreferredSize();
            if (preferred.width <= 0.f) preferred.width = titleSize.width;
            if (preferred.height <= 0.f) preferred.height = titleSize.height;
            _backgroundSprite->setPreferredSize(preferred);
        }
        backgroundSize = _backgroundSprite->getBoundingBox().size;
    }

    // Both are centred, so the union of their boxes is the larger of each side.
    Node::setContentSize(Size(std::max(titleSize.width, backgroundSize.width),
                              std::max(titleSize.height, backgroundSize.height)));
    const Vec2 centre(_contentSize.width / 2.f, _contentSize.height / 2.f);
    if (_titleLabel) {
        // It is the label's anchor point that lands on the centre, so a label anchor of (0, 0.5)
        // makes the text start at the middle of the button.
        _titleLabel->setPosition(centre);
        _titleLabel->setVisible(true);
    }
    if (_backgroundSprite) {
        _backgroundSprite->setPosition(centre);
        _backgroundSprite->setVisible(true);
    }
}

void ControlButton::setEnabled(bool enabled)
{
    Control::setEnabled(enabled);
    // The base class knows just DISABLED and NORMAL here, so the state is worked out again from
    // the three flags. A button enabled while selected ends as SELECTED.
    _state = displayState();
}

void ControlButton::setSelected(bool selected)
{
    Control::setSelected(selected);
    _state = displayState();
}

void ControlButton::setHighlighted(bool highlighted)
{
    Control::setHighlighted(highlighted);
    _state = displayState();
    // The old zoom is stopped before a new one starts, or two scale actions would pull at the
    // button together. This happens even when zooming has been turned off.
    stopActionByTag(ZOOM_ACTION_TAG);
    if (_zoomOnTouchDown) {
        // ScaleTo aims at an absolute scale: with the default ratio a press goes to 1.1 and a
        // release to 1, whatever scale the button had before. Selected or disabled buttons go to 1
        // as well.
        const float scale = (isHighlighted() && isEnabled() && !isSelected()) ? _scaleRatio : 1.f;
        if (Action* zoom = ScaleTo::create(ZOOM_DURATION, scale)) {
            zoom->setTag(ZOOM_ACTION_TAG);
            runAction(zoom);
        }
    }
}

bool ControlButton::onTouchBegan(Touch* touch, Event*)
{
    // Returning false leaves the touch unclaimed, so nodes below can still get it.
    if (!isTouchInside(touch) || !isEnabled() || !isVisible() || !hasVisibleParents()) return false;
    _isPushed = true;
    setHighlighted(true);
    sendActionsForControlEvents(EventType::TOUCH_DOWN);
    return true;
}

void ControlButton::onTouchMoved(Touch* touch, Event*)
{
    trackPushedDrag(touch, _isPushed);
}

void ControlButton::onTouchEnded(Touch* touch, Event*)
{
    // The push flag and highlight are cleared before the event is sent, so a handler that asks the
    // button sees it released.
    _isPushed = false;
    setHighlighted(false);
    sendActionsForControlEvents(isTouchInside(touch) ? EventType::TOUCH_UP_INSIDE
                                                     : EventType::TOUCH_UP_OUTSIDE);
}

void ControlButton::onTouchCancelled(Touch*, Event*)
{
    _isPushed = false;
    setHighlighted(false);
    sendActionsForControlEvents(EventType::TOUCH_CANCEL);
}

void ControlButton::setAdjustBackgroundImage(bool adjust)
{
    _doesAdjustBackgroundImage = adjust;
    needsLayout();
}

void ControlButton::setPreferredSize(const Size& size)
{
    // Both sides must be zero to go back to following the title. A size such as 100 x 0 counts as
    // fixed, and layout looks after the side that is zero.
    if (size.width == 0.f && size.height == 0.f) {
        _doesAdjustBackgroundImage = true;
    } else {
        _doesAdjustBackgroundImage = false;
        for (auto& [state, sprite] : _backgroundSprites)
            sprite->setPreferredSize(size);
    }
    // Kept so that backgrounds set later get the same size in setBackgroundSpriteForState.
    _preferredSize = size;
    needsLayout();
}

void ControlButton::setLabelAnchorPoint(const Vec2& anchor)
{
    _labelAnchorPoint = anchor;
    // Labels of the other states receive the anchor when needsLayout next shows them.
    if (_titleLabel) _titleLabel->setAnchorPoint(anchor);
    needsLayout();
}

std::string ControlButton::getTitleForState(State state) const
{
    // An entry holding an empty string still counts as found, so a state can have a blank title
    // while the normal one has text.
    auto it = _titles.find(key(state));
    if (it == _titles.end()) it = _titles.find(key(State::NORMAL));
    return it != _titles.end() ? it->second : std::string();
}

void ControlButton::setTitleForState(const std::string& title, State state)
{
    _titles[key(state)] = title;
    if (state == displayState()) needsLayout();
}

Color3B ControlButton::getTitleColorForState(State state) const
{
    auto it = _titleColors.find(key(state));
    if (it == _titleColors.end()) it = _titleColors.find(key(State::NORMAL));
    return it != _titleColors.end() ? it->second : Color3B::WHITE;
}

void ControlButton::setTitleColorForState(const Color3B& color, State state)
{
    _titleColors[key(state)] = color;
    if (state == displayState()) needsLayout();
}

Label* ControlButton::getTitleLabelForState(State state) const
{
    auto it = _titleLabels.find(key(state));
    if (it == _titleLabels.end()) it = _titleLabels.find(key(State::NORMAL));
    return it != _titleLabels.end() ? it->second : nullptr;
}

void ControlButton::setTitleLabelForState(Label* label, State state)
{
    const int k = key(state);
    auto it = _titleLabels.find(k);
    // Setting the same label again must stop here, because the code below would detach and release
    // it first.
    if (it != _titleLabels.end() && it->second == label) return;
    // A label that is already a child of this button is accepted, which lets several states share
    // it.
    if (label && label->getParent() && label->getParent() != this) {
        log("ControlButton: title label already has a parent");
        return;
    }
    if (it != _titleLabels.end()) {
        Label* old = it->second;
        _titleLabels.erase(it);
        // The table's retain is given up last, so `old` stays valid through the detaching and the
        // comparison. The shown pointer is cleared here because needsLayout may return early and
        // leave it pointing at the old label.
        if (!usedByAnotherState(_titleLabels, k, old)) removeChild(old, true);
        if (old == _titleLabel) _titleLabel = nullptr;
        old->release();
    }
    // A null label just leaves the state without an entry, and it falls back to the normal state's
    // label.
    if (label) {
        label->retain();
        _titleLabels[k] = label;
        label->setVisible(false);
        label->setAnchorPoint(_labelAnchorPoint);
        // Order 1 draws titles above the backgrounds, which are added at order 0.
        if (!label->getParent()) addChild(label, 1);
    }
    needsLayout();
}

void ControlButton::setTitleTTFForState(const std::string& fontName, State state)
{
    // The new label starts from the title and size in use for this state, which may come from the
    // normal state. If no label can be made, the present one stays.
    Label* label = makeLabel(getTitleForState(state), fontName, getTitleTTFSizeForState(state));
    if (label) setTitleLabelForState(label, state);
}

std::string ControlButton::getTitleTTFForState(State state) const
{
    Label* label = getTitleLabelForState(state);
    if (!label) return std::string();
    if (label->getLabelType() == Label::LabelType::TTF) return label->getTTFConfig().fontFilePath;
    if (label->getLabelType() == Label::LabelType::STRING_TEXTURE) return label->getSystemFontName();
    return std::string();
}

void ControlButton::setTitleTTFSizeForState(float size, State state)
{
    // The lookup falls back, so for a state without a label of its own this resizes the normal
    // state's label and with it every state that shares it.
    Label* label = getTitleLabelForState(state);
    if (!label) return;
    if (label->getLabelType() == Label::LabelType::TTF) {
        TTFConfig config = label->getTTFConfig();
        config.fontSize = size;
        label->setTTFConfig(config);
    } else if (label->getLabelType() == Label::LabelType::STRING_TEXTURE) {
        label->setSystemFontSize(size);
    }
    needsLayout();
}

float ControlButton::getTitleTTFSizeForState(State state) const
{
    Label* label = getTitleLabelForState(state);
    if (!label) return DEFAULT_FONT_SIZE;
    switch (label->getLabelType()) {
    case Label::LabelType::TTF:
        return label->getTTFConfig().fontSize;
    case Label::LabelType::STRING_TEXTURE:
        return label->getSystemFontSize();
    default:
        // Bitmap font labels report their own size when it is positive, else the default of 12.
        return label->getBMFontSize() > 0.f ? label->getBMFontSize() : DEFAULT_FONT_SIZE;
    }
}

Scale9Sprite* ControlButton::getBackgroundSpriteForState(State state) const
{
    auto it = _backgroundSprites.find(key(state));
    if (it == _backgroundSprites.end()) it = _backgroundSprites.find(key(State::NORMAL));
    return it != _backgroundSprites.end() ? it->second : nullptr;
}

void ControlButton::setBackgroundSpriteForState(Scale9Sprite* sprite, State state)
{
    const int k = key(state);
    auto it = _backgroundSprites.find(k);
    // The steps mirror setTitleLabelForState: same object, foreign parent, removal of the old one,
    // then retain and add.
    if (it != _backgroundSprites.end() && it->second == sprite) return;
    if (sprite && sprite->getParent() && sprite->getParent() != this) {
        log("ControlButton: background sprite already has a parent");
        return;
    }
    if (it != _backgroundSprites.end()) {
        Scale9Sprite* old = it->second;
        _backgroundSprites.erase(it);
        if (!usedByAnotherState(_backgroundSprites, k, old)) removeChild(old, true);
        if (old == _backgroundSprite) _backgroundSprite = nullptr;
        old->release();
    }
    if (sprite) {
        sprite->retain();
        _backgroundSprites[k] = sprite;
        sprite->setVisible(false);
        sprite->setAnchorPoint(Vec2(0.5f, 0.5f));
        if (!sprite->getParent()) addChild(sprite, 0);
        // One non-zero side is enough to count as a preferred size, matching the test in
        // setPreferredSize.
        if (_preferredSize.width != 0.f || _preferredSize.height != 0.f)
            sprite->setPreferredSize(_preferredSize);
    }
    needsLayout();
}

void ControlButton::setBackgroundSpriteFrameForState(SpriteFrame* frame, State state)
{
    if (!frame) return;
    if (Scale9Sprite* sprite = Scale9Sprite::createWithSpriteFrame(frame))
        setBackgroundSpriteForState(sprite, state);
}

std::string ControlButton::getDescription() const
{
    char buf[64];
    std::snprintf(buf, sizeof(buf), "<ControlButton | Tag = %d>", _tag);
    return buf;
}

} // namespace fenmo2d::extension
