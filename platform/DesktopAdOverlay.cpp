/*
 * Draws a test ad from coloured rectangles and labels, and turns touches into the onClick and
 * onClose callbacks. init builds either the full-window layout or the banner strip and then
 * registers a touch listener ahead of the game's. The overlay keeps no time of its own: its owner
 * sets the countdown text and the progress and decides when the close button appears. It does not
 * remove itself either; a tap on the button only calls onClose.
 */
#include "DesktopAdOverlay.h"

#include <algorithm>
#include <new>

#include "2d/Label.h"
#include "2d/LayerColor.h"
#include "base/Director.h"
#include "base/EventDispatcher.h"
#include "base/EventListenerTouch.h"
#include "base/Touch.h"
#include "math/Mat4.h"

using fenmo2d::Color4B;
using fenmo2d::Label;
using fenmo2d::LayerColor;
using fenmo2d::Rect;
using fenmo2d::Size;
using fenmo2d::Vec2;

namespace {

const std::string kFont = std::string(PLUMORA_DEFAULT_FONT_DIR) + "/DejaVuSans.ttf";
const std::string kBoldFont = std::string(PLUMORA_DEFAULT_FONT_DIR) + "/DejaVuSans-Bold.ttf";

const Color4B kBackdrop(22, 26, 46, 255);
const Color4B kHeader(255, 196, 0, 255);
const Color4B kCard(58, 112, 214, 255);
const Color4B kCardShade(40, 78, 160, 255);
const Color4B kWhite(255, 255, 255, 255);
const Color4B kInk(22, 26, 46, 255);
const Color4B kBarBack(255, 255, 255, 70);
const Color4B kBarFill(96, 214, 110, 255);
const Color4B kCloseFace(255, 255, 255, 235);
const Color4B kBannerFace(248, 248, 244, 255);
const Color4B kBannerEdge(255, 196, 0, 255);

// Returns null if the label cannot be created, and the ad then simply lacks that text. Labels sit
// at z 1, above the rectangles at the default 0.
Label* addLabel(fenmo2d::Node* parent, const std::string& text, const std::string& font, float size,
                const Color4B& color, const Vec2& position)
{
    Label* label = Label::createWithTTF(text, font, size);
    if (!label) return nullptr;
    label->setTextColor(color);
    label->setPosition(position);
    parent->addChild(label, 1);
    return label;
}

LayerColor* addRect(fenmo2d::Node* parent, const Color4B& color, const Rect& rect, int z = 0)
{
    LayerColor* layer = LayerColor::create(color, rect.size.width, rect.size.height);
    if (!layer) return nullptr;
    layer->setPosition(rect.origin);
    parent->addChild(layer, z);
    return layer;
}

// Used for the full-window layout only, so whatever is not a video is an interstitial.
std::string kindTitle(DesktopAdOverlay::Kind kind)
{
    return kind == DesktopAdOverlay::Kind::Video ? "Rewarded video" : "Interstitial";
}

} // namespace

DesktopAdOverlay* DesktopAdOverlay::create(Kind kind, const std::string& adKey, int adType)
{
    auto* overlay = new (std::nothrow) DesktopAdOverlay();
    if (!overlay) return nullptr;
    if (!overlay->init(kind, adKey, adType)) {
        // Deleted directly, because the overlay has not been handed to the autorelease pool yet.
        delete overlay;
        return nullptr;
    }
    overlay->autorelease();
    return overlay;
}

DesktopAdOverlay::~DesktopAdOverlay()
{
    // The listener's callbacks hold a plain pointer to this overlay, so it must leave the
    // dispatcher before the overlay is gone. It is null when init failed early.
    if (_touch && _eventDispatcher) _eventDispatcher->removeEventListener(_touch);
    FENMO_SAFE_RELEASE(_touch);
}

bool DesktopAdOverlay::init(Kind kind, const std::string& adKey, int adType)
{
    if (!Node::init()) return false;
    _kind = kind;
    fenmo2d::Director* director = fenmo2d::Director::getInstance();
    setPosition(director->getVisibleOrigin());
    if (kind == Kind::Banner)
        buildBanner(adKey);
    else
        buildFullScreen(adKey, adType);

    _touch = fenmo2d::EventListenerTouchOneByOne::create();
    // The overlay's own reference, given back in the destructor.
    _touch->retain();
    // A full-window ad takes every touch; the banner only those on it.
    _touch->setSwallowTouches(true);
    _touch->onTouchBegan = [this](fenmo2d::Touch* touch, fenmo2d::Event*) {
        // A hidden banner, or an overlay outside the running scene, lets touches through to the
        // game.
        if (!isRunning() || !isVisible()) return false;
        return _kind != Kind::Banner || touchHits(touch->getLocation());
    };
    _touch->onTouchEnded = [this](fenmo2d::Touch* touch, fenmo2d::Event*) {
        const Vec2 at = touch->getLocation();
        // A copy: a close takes this overlay (and its callbacks) away while it runs.
        std::function<void()> action;
        // What counts is where the finger lifts, not where it went down. The button lies on the
        // ad, so it is tested first; otherwise a close would count as a click.
        if (_closeShown && closeButtonWorldRect().containsPoint(at))
            action = onClose;
        else if (touchHits(at))
            action = onClick;
        if (action) action();
    };
    // Ahead of every listener of the game, as an ad screen on top of the game's would be.
    director->getEventDispatcher()->addEventListenerWithFixedPriority(_touch, kTouchPriority);
    return true;
}

void DesktopAdOverlay::buildFullScreen(const std::string& adKey, int adType)
{
    const Size size = fenmo2d::Director::getInstance()->getVisibleSize();
    // adWorldRect is computed from this size, so it also sets the area that takes clicks.
    setContentSize(size);
    const float w = size.width;
    const float h = size.height;
    addRect(this, kBackdrop, Rect(0, 0, w, h));

    // The header: what this is.
    addRect(this, kHeader, Rect(0, h - 96, w, 96));
    addLabel(this, "TEST AD", kBoldFont, 40, kInk, Vec2(150, h - 48));

    // The advertiser's card.
    const Rect card(w * 0.08f, h * 0.28f, w * 0.84f, h * 0.46f);
    addRect(this, kCardShade,
            Rect(card.origin.x + 10, card.origin.y - 10, card.size.width, card.size.height));
    addRect(this, kCard, card);
    const float cx = card.getMidX();
    addLabel(this, "Desktop test network", kFont, 26, kWhite, Vec2(cx, card.getMaxY() - 56));
    addLabel(this, kindTitle(_kind), kBoldFont, 52, kWhite, Vec2(cx, card.getMidY() + 70));
    addLabel(this, adKey + "  (type " + std::to_string(adType) + ")", kFont, 22, kWhite,
             Vec2(cx, card.getMidY() + 4));
    addLabel(this, "Tap the ad to visit the advertiser", kFont, 24, kWhite, Vec2(cx, card.getMinY() + 60));

    if (_kind == Kind::Video) {
        const Rect bar(card.origin.x + 40, card.getMinY() + 120, card.size.width - 80, 26);
        addRect(this, kBarBack, bar, 1);
        // The full width is kept, because the fill starts at width 0 and setProgress scales it
        // from this value.
        _progressWidth = bar.size.width;
        _progressFill = addRect(this, kBarFill, Rect(bar.origin.x, bar.origin.y, 0, bar.size.height), 2);
    }

    _countdown = addLabel(this, "", kBoldFont, 34, kWhite, Vec2(w / 2, h * 0.18f));

    // The close button, shown once the countdown ends.
    const Rect close = Rect(w - kCloseSide - 12, h - kCloseSide - 6, kCloseSide, kCloseSide);
    // At z 3 it lies above the header and the labels. It is built hidden, and the cross is its
    // child, so both appear together.
    LayerColor* button = addRect(this, kCloseFace, close, 3);
    if (button) {
        Label* cross = Label::createWithTTF("X", kBoldFont, 44);
        if (cross) {
            cross->setTextColor(kInk);
            cross->setPosition(Vec2(kCloseSide / 2, kCloseSide / 2));
            button->addChild(cross);
        }
        button->setVisible(false);
    }
    _closeButton = button;
}

void DesktopAdOverlay::buildBanner(const std::string& adKey)
{
    const float w = fenmo2d::Director::getInstance()->getVisibleSize().width;
    // The edge takes the top 6 units of this height and the face the rest.
    setContentSize(Size(w, kBannerHeight));
    addRect(this, kBannerEdge, Rect(0, kBannerHeight - 6, w, 6), 1);
    addRect(this, kBannerFace, Rect(0, 0, w, kBannerHeight - 6));
    addRect(this, kHeader, Rect(16, 24, 64, 46), 1);
    // The middle of the tag above: 16 + 64 / 2 = 48 and 24 + 46 / 2 = 47.
    addLabel(this, "AD", kBoldFont, 24, kInk, Vec2(48, 47));
    addLabel(this, "Test banner", kBoldFont, 28, kInk, Vec2(w / 2, 62));
    addLabel(this, adKey, kFont, 20, kInk, Vec2(w / 2, 26));
}

void DesktopAdOverlay::setCountdownText(const std::string& text)
{
    if (_countdown) _countdown->setString(text);
}

const std::string& DesktopAdOverlay::countdownText() const
{
    // Gives the returned reference something lasting to point to when there is no label, as on a
    // banner.
    static const std::string none;
    return _countdown ? _countdown->getString() : none;
}

void DesktopAdOverlay::setProgress(float progress)
{
    if (!_progressFill) return;
    // The last tick usually overshoots: 15.05 of 15 seconds would give a bar slightly wider than
    // its back.
    const float p = std::clamp(progress, 0.f, 1.f);
    _progressFill->changeWidth(_progressWidth * p);
}

void DesktopAdOverlay::showCloseButton()
{
    // This flag, not the button's visibility, is what lets a touch close the ad.
    _closeShown = true;
    if (_closeButton) _closeButton->setVisible(true);
}

// The button's area in world coordinates, the space in which touch locations are compared; an
// empty rectangle if there is no button.
Rect DesktopAdOverlay::closeButtonWorldRect() const
{
    if (!_closeButton) return Rect();
    return fenmo2d::RectApplyTransform(Rect(Vec2::ZERO, _closeButton->getContentSize()),
                                       _closeButton->getNodeToWorldTransform());
}

Rect DesktopAdOverlay::adWorldRect() const
{
    return fenmo2d::RectApplyTransform(Rect(Vec2::ZERO, getContentSize()), getNodeToWorldTransform());
}

bool DesktopAdOverlay::touchHits(const Vec2& world) const
{
    return adWorldRect().containsPoint(world);
}
