/*
 * Turns the properties of a legacy layout into calls on the engine's nodes, with one loader per
 * kind of node. A loader creates an empty node, then receives its properties one at a time; it
 * applies those whose name and value type it knows and passes the others to its base loader. The
 * chain runs from the specific to the general, for example from button to control to layer.
 * Properties take effect in the order they arrive, which matters where one setting depends on or
 * replaces another. Frames, container sizes and control bindings come from the reader, which must
 * therefore be valid whenever such a property is handled.
 */
#include "builder/BuilderLoaders.h"

#include "2d/ActionTimelineTween.h"
#include "2d/Label.h"
#include "2d/Layer.h"
#include "2d/LayerColor.h"
#include "2d/ParticleSystemQuad.h"
#include "2d/ProgressTimer.h"
#include "2d/QRTCCParticleSystemQuad.h"
#include "2d/Sprite.h"
#include "2d/SpriteFrame.h"
#include "2d/VXFrameActionSprite.h"
#include "base/Director.h"
#include "base/FenmoConfig.h"
#include "base/Log.h"
#include "builder/BuilderReader.h"
#include "extension/ControlButton.h"
#include "extension/EXControlButton.h"
#include "platform/FileUtils.h"
#include "renderer/Texture2D.h"
#include "renderer/TextureCache.h"

using fenmo2d::Node;
using fenmo2d::Vec2;
using fenmo2d::extension::Control;

namespace fenmobuilder {

namespace {

// Creates a loader that the autorelease pool owns, so a caller that keeps it must retain it.
// Returns null when memory runs out, because the nothrow form of new does not throw.
template <class L, class... A> L* make(A... args)
{
    auto* loader = new (std::nothrow) L(args...);
    if (loader) loader->autorelease();
    return loader;
}

// Matches the name and the value type together. A known name with an unexpected type is thus left
// to the base loader, and fields that this type does not fill are not read.
bool is(const LayoutProperty& p, const char* name, ValueType type)
{
    return p.name == name && p.value.type == type;
}

fenmo2d::BlendFunc blendOf(const LayoutValue& v)
{
    return fenmo2d::BlendFunc{static_cast<unsigned>(v.integer), static_cast<unsigned>(v.integer2)};
}

// The control state a per-state name ends in ("|1", "|2", "|3").
bool stateName(const std::string& name, const char* base, Control::State& state)
{
    // The length is compared before the text, so one base name can't match a longer one: for base
    // "title", "title|2" has the required 7 characters and gives HIGH_LIGHTED, while
    // "titleColor|2" has 12 and is refused. When the result is false, state is left as it was.
    const std::string prefix = std::string(base) + "|";
    if (name.size() != prefix.size() + 1 || name.compare(0, prefix.size(), prefix) != 0) return false;
    switch (name.back()) {
    case '1':
        state = Control::State::NORMAL;
        return true;
    case '2':
        state = Control::State::HIGH_LIGHTED;
        return true;
    case '3':
        state = Control::State::DISABLED;
        return true;
    default:
        return false;
    }
}

// Reads four consecutive components from index at. A Color4Var value holds eight: the colour at 0
// to 3 and its variance at 4 to 7, so at must be 0 or 4.
fenmo2d::Color4F color4(const LayoutValue& v, size_t at)
{
    return fenmo2d::Color4F(v.color4[at], v.color4[at + 1], v.color4[at + 2], v.color4[at + 3]);
}

// The particle names, applied to either system class.
template <class System>
bool particleProperty(System* system, const LayoutProperty& p, BuilderReader* reader, bool& grouped)
{
    // Returns true when the property is dealt with, even if nothing changed, and false to let the
    // base loader have it. The wish for a grouped position type goes back through grouped, because
    // the two system classes name that constant differently and only the caller knows which one it
    // holds.
    const LayoutValue& v = p.value;
    switch (v.type) {
    case ValueType::FloatVar:
    case ValueType::Point:
        // posVar and gravity must arrive as Point and all other pairs as FloatVar. The comparison
        // of the two conditions rejects both mix-ups: gravity as FloatVar gives false == true, and
        // any other name as Point gives true == false.
        return (v.type == ValueType::Point) == (p.name == "posVar" || p.name == "gravity") &&
               fenmo2d::setParticlePair(system, p.name, Vec2(v.x, v.y));
    case ValueType::Integer:
        if (p.name == "totalParticles") {
            system->setTotalParticles(static_cast<int>(v.integer));
        } else if (p.name == "positionType" || p.name == "emitterMode") {
            // Checked before the casts below, so that no number outside the enum gets in:
            // positionType takes 0 to 2, emitterMode only 0 and 1. A refused value goes on to the
            // base loader.
            if (v.integer < 0 || v.integer > 2 || (p.name == "emitterMode" && v.integer > 1)) return false;
            // Taking the enum from the getter's return type lets the same code serve both classes,
            // each with its own enum.
            if (p.name == "positionType")
                system->setPositionType(static_cast<decltype(system->getPositionType())>(v.integer));
            else
                system->setEmitterMode(static_cast<decltype(system->getEmitterMode())>(v.integer));
        } else {
            return false;
        }
        return true;
    case ValueType::Float:
        if (p.name == "duration")
            system->setDuration(v.x);
        else if (p.name == "emissionRate")
            system->setEmissionRate(v.x);
        else
            return false;
        return true;
    case ValueType::Check:
        if (p.name != "emitFirstFrameEnabled") return false;
        system->setEmitFirstFrameEnabled(v.integer != 0);
        return true;
    case ValueType::Color4Var:
        if (p.name == "startColor") {
            system->setStartColor(color4(v, 0));
            system->setStartColorVar(color4(v, 4));
        } else if (p.name == "endColor") {
            system->setEndColor(color4(v, 0));
            system->setEndColorVar(color4(v, 4));
        } else {
            return false;
        }
        return true;
    case ValueType::BlendFunc:
        if (p.name != "blendFunc") return false;
        system->setBlendFunc(blendOf(v));
        return true;
    case ValueType::Text: {
        // A picture file: the texture, then the grouped position type when that switch is on.
        if (p.name != "texture") return false;
        // The text is relative to the layout's root path, which is put in front without adding a
        // separator.
        fenmo2d::Texture2D* texture =
            fenmo2d::Director::getInstance()->getTextureCache()->addImage(reader->getCCBRootPath() + v.text);
        if (texture) system->setTexture(texture);
        // Set even when the picture failed to load, so the position type does not depend on the
        // texture being there.
        grouped = fenmo2d::FenmoConfig::isCCBParticlePositionTypeSettable();
        return true;
    }
    case ValueType::SpriteFrame: {
        const char* applied = fenmo2d::FenmoConfig::isCCBParticleUseTexturePlist() ? "displayFrame" : "texture";
        // The switch decides which of two names carries the texture. When it is on, "displayFrame"
        // is applied and other names are left to the base loader. When it is off, "texture" is
        // applied and other names, "displayFrame" among them, return true: they are swallowed
        // without effect and never reach the base loader.
        if (p.name != applied) return !fenmo2d::FenmoConfig::isCCBParticleUseTexturePlist();
        // A frame covers only part of its texture, so the rectangle, rotation, offset and original
        // size go along with it. A frame that isn't found changes no texture, yet the property
        // still counts as handled.
        if (fenmo2d::SpriteFrame* frame = reader->spriteFrame(v.sheet, v.text))
            system->setTextureWithRect(frame->getTexture(), frame->getRect(), frame->isRotated(), frame->getOffset(),
                                       frame->getOriginalSize());
        grouped = fenmo2d::FenmoConfig::isParticlePositionTypeGroupWhenSetTexture();
        return true;
    }
    default:
        return false;
    }
}

} // namespace

// ---- layers ----

BuilderLayerLoader* BuilderLayerLoader::create()
{
    return make<BuilderLayerLoader>();
}

Node* BuilderLayerLoader::createNode(Node*, BuilderReader*)
{
    return fenmo2d::Layer::create();
}

BuilderLayerColorLoader* BuilderLayerColorLoader::create()
{
    return make<BuilderLayerColorLoader>();
}

Node* BuilderLayerColorLoader::createNode(Node*, BuilderReader*)
{
    return fenmo2d::LayerColor::create();
}

void BuilderLayerColorLoader::onHandleProperty(Node* node, Node* parent, const LayoutProperty& p, BuilderReader* reader)
{
    // The cast gives null for a node of another class, and the property then goes to the base
    // loader. The other loaders guard their setters in the same way.
    auto* layer = dynamic_cast<fenmo2d::LayerColor*>(node);
    if (layer && is(p, "blendFunc", ValueType::BlendFunc))
        layer->setBlendFunc(blendOf(p.value));
    else
        BuilderLayerLoader::onHandleProperty(node, parent, p, reader);
}

// ---- sprites ----

BuilderSpriteLoader* BuilderSpriteLoader::create()
{
    return make<BuilderSpriteLoader>();
}

Node* BuilderSpriteLoader::createNode(Node*, BuilderReader*)
{
    return fenmo2d::Sprite::create();
}

void BuilderSpriteLoader::onHandleProperty(Node* node, Node* parent, const LayoutProperty& p, BuilderReader* reader)
{
    auto* sprite = dynamic_cast<fenmo2d::Sprite*>(node);
    if (sprite && is(p, "displayFrame", ValueType::SpriteFrame)) {
        // An empty frame name yields no frame and changes nothing.
        if (p.value.text.empty()) return;
        // A frame that can't be found leaves the sprite as it was. The property is used up all the
        // same and does not reach the base loader.
        if (fenmo2d::SpriteFrame* frame = reader->spriteFrame(p.value.sheet, p.value.text))
            sprite->setSpriteFrame(frame);
    } else if (sprite && is(p, "blendFunc", ValueType::BlendFunc)) {
        sprite->setBlendFunc(blendOf(p.value));
    } else {
        BuilderNodeLoader::onHandleProperty(node, parent, p, reader);
    }
}

// ---- labels ----

BuilderLabelLoader* BuilderLabelLoader::create()
{
    return make<BuilderLabelLoader>();
}

Node* BuilderLabelLoader::createNode(Node*, BuilderReader*)
{
    return fenmo2d::Label::create();
}

void BuilderLabelLoader::onHandleProperty(Node* node, Node* parent, const LayoutProperty& p, BuilderReader* reader)
{
    auto* label = dynamic_cast<fenmo2d::Label*>(node);
    const LayoutValue& v = p.value;
    if (!label) {
        BuilderNodeLoader::onHandleProperty(node, parent, p, reader);
    } else if (is(p, "string", ValueType::Text)) {
        label->setString(v.text);
    } else if (is(p, "fontName", ValueType::Text)) {
        // The same property names either a font file or a system font, and whether such a file
        // exists decides which. "fonts/a.ttf" goes into the TTF configuration if the file is
        // found; otherwise the whole string is taken as a system font name.
        if (fenmo2d::FileUtils::getInstance()->isFileExist(v.text)) {
            // Works on a copy of the present configuration, so changing the path keeps the size
            // and the other settings.
            fenmo2d::TTFConfig config = label->getTTFConfig();
            config.fontFilePath = v.text;
            label->setTTFConfig(config);
        } else {
            label->setSystemFontName(v.text);
        }
    } else if (is(p, "fontSize", ValueType::Float)) {
        // The size goes to whichever font is in use at this moment, so order matters: a size that
        // arrives before a font file is set goes to the system font size and is not carried into
        // the TTF configuration.
        if (!label->getTTFConfig().fontFilePath.empty()) {
            fenmo2d::TTFConfig config = label->getTTFConfig();
            config.fontSize = v.x;
            label->setTTFConfig(config);
        } else {
            label->setSystemFontSize(v.x);
        }
    } else if (is(p, "dimensions", ValueType::Size)) {
        // The stored size may depend on the parent's container, so it is resolved to absolute
        // units before it reaches the label.
        const fenmo2d::Size size = absoluteSize(v, reader->containerSize(parent));
        label->setDimensions(size.width, size.height);
    } else if (is(p, "horizontalAlignment", ValueType::Integer) && v.integer >= 0 && v.integer <= 2) {
        label->setHorizontalAlignment(static_cast<fenmo2d::TextHAlignment>(v.integer));
    } else if (is(p, "verticalAlignment", ValueType::Integer) && v.integer >= 0 && v.integer <= 2) {
        label->setVerticalAlignment(static_cast<fenmo2d::TextVAlignment>(v.integer));
    } else {
        BuilderNodeLoader::onHandleProperty(node, parent, p, reader);
    }
}

BuilderFrameSpriteLoader* BuilderFrameSpriteLoader::create()
{
    return make<BuilderFrameSpriteLoader>();
}

Node* BuilderFrameSpriteLoader::createNode(Node*, BuilderReader*)
{
    return fenmo2d::VXFrameActionSprite::create();
}

void BuilderFrameSpriteLoader::onHandleProperty(Node* node, Node* parent, const LayoutProperty& p,
                                                BuilderReader* reader)
{
    auto* sprite = dynamic_cast<fenmo2d::VXFrameActionSprite*>(node);
    // Accepts both integer types because the index may be stored either way. The setter gets 8
    // bits, so only 0 to 255 arrive unchanged; 260 would become 4.
    if (sprite && p.name == "frameIndex" && (p.value.type == ValueType::Integer || p.value.type == ValueType::Byte))
        sprite->setFrameIndex(static_cast<uint8_t>(p.value.integer));
    else if (sprite && is(p, "frameNamePrefix", ValueType::Text))
        sprite->setFrameNamePrefix(p.value.text);
    else
        BuilderSpriteLoader::onHandleProperty(node, parent, p, reader);
}

// ---- controls ----

void BuilderControlLoader::onHandleProperty(Node* node, Node* parent, const LayoutProperty& p, BuilderReader* reader)
{
    // Holds what the button loaders share; they call this handler for every property they don't
    // take themselves. Binding to a target and its callback is left to the reader, which gets the
    // whole value.
    auto* control = dynamic_cast<Control*>(node);
    if (control && is(p, "enabled", ValueType::Check))
        control->setEnabled(p.value.integer != 0);
    else if (control && is(p, "selected", ValueType::Check))
        control->setSelected(p.value.integer != 0);
    else if (control && is(p, "ccControl", ValueType::Control))
        reader->bindControl(control, p.value);
    else
        BuilderLayerLoader::onHandleProperty(node, parent, p, reader);
}

BuilderControlButtonLoader* BuilderControlButtonLoader::create()
{
    return make<BuilderControlButtonLoader>();
}

Node* BuilderControlButtonLoader::createNode(Node*, BuilderReader*)
{
    return fenmo2d::extension::ControlButton::create();
}

void BuilderControlButtonLoader::onHandleProperty(Node* node, Node* parent, const LayoutProperty& p,
                                                  BuilderReader* reader)
{
    auto* button = dynamic_cast<fenmo2d::extension::ControlButton*>(node);
    // Only a start value: stateName overwrites it whenever it matches, and the branches that use
    // it run only after a match.
    Control::State state = Control::State::NORMAL;
    const LayoutValue& v = p.value;
    if (!button) {
        BuilderControlLoader::onHandleProperty(node, parent, p, reader);
    } else if (is(p, "zoomOnTouchDown", ValueType::Check)) {
        button->setZoomOnTouchDown(v.integer != 0);
    } else if (is(p, "preferedSize", ValueType::Size)) {
        button->setPreferredSize(absoluteSize(v, reader->containerSize(parent)));
    } else if (is(p, "scaleRatio", ValueType::Float)) {
        button->setScaleRatio(v.x);
    } else if (v.type == ValueType::SpriteFrame && stateName(p.name, "backgroundSpriteFrame", state)) {
        // An empty or unknown frame name keeps the state's present background, and the property is
        // still used up.
        if (!v.text.empty())
            if (fenmo2d::SpriteFrame* frame = reader->spriteFrame(v.sheet, v.text))
                button->setBackgroundSpriteFrameForState(frame, state);
    } else if (v.type == ValueType::Text && stateName(p.name, "title", state)) {
        button->setTitleForState(v.text, state);
    } else if (v.type == ValueType::Color && stateName(p.name, "titleColor", state)) {
        button->setTitleColorForState(fenmo2d::Color3B(v.r, v.g, v.b), state);
    } else if (v.type == ValueType::Float && stateName(p.name, "titleTTFSize", state)) {
        button->setTitleTTFSizeForState(v.x, state);
    } else {
        BuilderControlLoader::onHandleProperty(node, parent, p, reader);
    }
}

BuilderExControlButtonLoader* BuilderExControlButtonLoader::create()
{
    return make<BuilderExControlButtonLoader>();
}

Node* BuilderExControlButtonLoader::createNode(Node*, BuilderReader*)
{
    return fenmo2d::extension::EXControlButton::create();
}

void BuilderExControlButtonLoader::onHandleProperty(Node* node, Node* parent, const LayoutProperty& p,
                                                    BuilderReader* reader)
{
    // Takes only these three settings itself. Per-state names such as "title|1" are not recognised
    // here and go on to the control loader.
    auto* button = dynamic_cast<fenmo2d::extension::EXControlButton*>(node);
    if (button && is(p, "zoomOnTouchDown", ValueType::Check))
        button->setZoomOnTouchDown(p.value.integer != 0);
    else if (button && is(p, "preferedSize", ValueType::Size))
        button->setPreferredSize(absoluteSize(p.value, reader->containerSize(parent)));
    else if (button && is(p, "scaleRatio", ValueType::Float))
        button->setScaleRatio(p.value.x);
    else
        BuilderControlLoader::onHandleProperty(node, parent, p, reader);
}

// ---- progress timer ----

BuilderProgressTimerLoader* BuilderProgressTimerLoader::create()
{
    return make<BuilderProgressTimerLoader>();
}

Node* BuilderProgressTimerLoader::createNode(Node*, BuilderReader*)
{
    // The timer starts around an empty sprite, because the picture comes later, if at all, with
    // the progressFrame property.
    return fenmo2d::ProgressTimer::create(fenmo2d::Sprite::create());
}

void BuilderProgressTimerLoader::onHandleProperty(Node* node, Node* parent, const LayoutProperty& p,
                                                  BuilderReader* reader)
{
    auto* timer = dynamic_cast<fenmo2d::ProgressTimer*>(node);
    const LayoutValue& v = p.value;
    if (!timer) {
        BuilderNodeLoader::onHandleProperty(node, parent, p, reader);
    } else if (is(p, "progressFrame", ValueType::SpriteFrame)) {
        if (!v.text.empty())
            if (fenmo2d::SpriteFrame* frame = reader->spriteFrame(v.sheet, v.text)) timer->setSpriteFrame(frame);
    } else if (is(p, "type", ValueType::Integer) && (v.integer == 0 || v.integer == 1)) {
        timer->setType(static_cast<fenmo2d::ProgressTimer::Type>(v.integer));
    } else if (is(p, "percentage", ValueType::Float)) {
        timer->setPercentage(v.x);
    } else if (is(p, "midpoint", ValueType::Point)) {
        // The point is used as stored and, unlike the sizes of labels and buttons, is not resolved
        // against the parent's container.
        timer->setMidpoint(Vec2(v.x, v.y));
    } else if (is(p, "barChangeRate", ValueType::Point)) {
        timer->setBarChangeRate(Vec2(v.x, v.y));
    } else if (is(p, "reverseDirection", ValueType::Check)) {
        timer->setReverseDirection(v.integer != 0);
    } else {
        BuilderNodeLoader::onHandleProperty(node, parent, p, reader);
    }
}

// ---- particles ----

BuilderParticleLoader* BuilderParticleLoader::create(Kind kind)
{
    return make<BuilderParticleLoader>(kind);
}

Node* BuilderParticleLoader::createNode(Node*, BuilderReader*)
{
    // The kind given at creation picks the particle class. The property handler doesn't look at it
    // but tests the node itself, so the two can't disagree.
    if (_kind == Kind::Copy) return fenmo2d::QRTCCParticleSystemQuad::create();
    return fenmo2d::ParticleSystemQuad::create();
}

void BuilderParticleLoader::onHandleProperty(Node* node, Node* parent, const LayoutProperty& p, BuilderReader* reader)
{
    bool grouped = false;
    bool taken = false;
    // Each branch instantiates particleProperty for its own class, so the enums and setters used
    // there are that class's own.
    if (auto* system = dynamic_cast<fenmo2d::ParticleSystem*>(node)) {
        taken = particleProperty(system, p, reader, grouped);
        // Applied after the texture, so it replaces a positionType read earlier; a positionType
        // that comes later in the layout replaces it in turn.
        if (grouped) system->setPositionType(fenmo2d::ParticleSystem::PositionType::GROUPED);
    } else if (auto* copy = dynamic_cast<fenmo2d::QRTCCParticleSystem*>(node)) {
        taken = particleProperty(copy, p, reader, grouped);
        if (grouped) copy->setPositionType(fenmo2d::QRTCCParticleSystem::POSITION_GROUPED);
    }
    // Reached for a node of neither class too, since taken then stays false and the general loader
    // gets the property.
    if (!taken) BuilderNodeLoader::onHandleProperty(node, parent, p, reader);
}

// ---- embedded layouts ----

BuilderFileLoader* BuilderFileLoader::create()
{
    return make<BuilderFileLoader>();
}

} // namespace fenmobuilder
