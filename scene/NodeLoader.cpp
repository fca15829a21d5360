/*
 * Turns the stored properties of a scene node into settings on a live engine node. loadNode makes
 * the node and empties the custom property map, so it must run before parseProperties, which walks
 * the plain properties and then the extra ones. For each, handleProperties picks a parser and a
 * handler by type. The parser decodes the value, converts units or looks up assets, and may give
 * the animation manager a starting value; the handler matches the name and sets the node, fills
 * the custom property map or logs the name.
 */
#include "NodeLoader.h"

#include <new>
#include <typeinfo>

#include "2d/LayoutSpriteFrame.h"
#include "2d/SpriteFrame.h"
#include "2d/SpriteFrameCache.h"
#include "LayerLoader.h"
#include "SNVAnimationManager.h"
#include "loaders/ParticleSystemQuadLoader.h"
#include "loaders/SpriteLoader.h"
#include "SNVFile.h"
#include "SNVReader.h"
#include "ScenovaInfo.pb.h"
#include "base/Director.h"
#include "base/FenmoConfig.h"
#include "base/Log.h"
#include "base/RefValues.h"
#include "renderer/Texture2D.h"
#include "renderer/TextureCache.h"

using fenmo2d::Color3B;
using fenmo2d::Node;
using fenmo2d::Ref;
using fenmo2d::Size;
using fenmo2d::SpriteFrame;
using fenmo2d::Texture2D;
using fenmo2d::Value;
using fenmo2d::ValueMap;
using fenmo2d::Vec2;

namespace scenova {

namespace {

bool isAnimated(SNVReader* reader, const std::string& propertyName)
{
    return reader->isAnimatedProperty(propertyName);
}

// Hands the base value of an animated property to the file's manager.
void recordBaseValue(SNVReader* reader, Node* node, const std::string& propertyName, const SNVValue& value)
{
    // Parsers call this whether or not the value will be applied to the node, so a base value can
    // be recorded for a property whose handler does not run.
    if (isAnimated(reader, propertyName))
        reader->getAnimationManager()->setBaseValue(value, node, propertyName);
}

// Turns one stored coordinate into engine units. With a resolution scale of 2, 10 points give 20,
// and 10 UI points at a uiScale of 1.5 give 30. A percentage takes neither factor: 25 percent of a
// container 400 long is 100.
float convertPositionUnit(float value, int unit, float uiScale, float containerLength)
{
    const float resolution = SNVReader::getResolutionScale();
    switch (unit) {
    case SNVReader::POSITION_UNIT_POINTS:
        return value * resolution;
    case SNVReader::POSITION_UNIT_UI_POINTS:
        return uiScale * value * resolution;
    case SNVReader::POSITION_UNIT_PERCENT:
        return value * containerLength / 100.f;
    // An unknown unit puts the coordinate at zero, without a log line.
    default:
        return 0.f;
    }
}

// The size counterpart of convertPositionUnit, with two inset units that measure what is left of
// the container.
float convertSizeUnit(float value, int unit, float uiScale, float containerLength)
{
    const float resolution = SNVReader::getResolutionScale();
    switch (unit) {
    case SNVReader::SIZE_UNIT_POINTS:
        return value * resolution;
    case SNVReader::SIZE_UNIT_UI_POINTS:
        return value * uiScale * resolution;
    case SNVReader::SIZE_UNIT_PERCENT:
        return value * containerLength / 100.f;
    // An inset is the total taken off the length, not a margin per side: 10 points at a resolution
    // scale of 2 in a container of 400 leave 380. The result is not clamped, so an inset longer
    // than the container gives a negative size.
    case SNVReader::SIZE_UNIT_INSET_POINTS:
        return containerLength - value * resolution;
    case SNVReader::SIZE_UNIT_INSET_UI_POINTS:
        return containerLength - uiScale * value * resolution;
    default:
        return 0.f;
    }
}

// The document root for type 1, the owner for type 2, else null.
Ref* callbackTarget(SNVReader* reader, int targetType)
{
    // The manager must already know its root node when properties are parsed, or document root
    // callbacks find no target.
    if (targetType == SNVReader::TARGET_TYPE_DOCUMENT_ROOT)
        return reader->getAnimationManager()->getRootNode();
    if (targetType == SNVReader::TARGET_TYPE_OWNER) return reader->getOwner();
    return nullptr;
}

bool listHoldsName(Ref* userObject, const std::string& name)
{
    // The cast of a null user object is null too, so a root that declared nothing holds no names.
    auto* list = dynamic_cast<fenmo2d::RefArray*>(userObject);
    if (!list) return false;
    for (Ref* entry : list->objects()) {
        auto* text = dynamic_cast<fenmo2d::RefString*>(entry);
        // Entries that are not strings are passed over.
        if (text && text->getString() == name) return true;
    }
    return false;
}

// Appends a name to the root's list of overridable extra properties.
void declareExtraProperty(Node* root, const std::string& name)
{
    auto* list = dynamic_cast<fenmo2d::RefArray*>(root->getUserObject());
    // The first name creates the list. A user object of another type is replaced by it, since the
    // root's user object is where listHoldsName looks.
    if (!list) {
        list = fenmo2d::RefArray::create();
        root->setUserObject(list);
    }
    // A name declared twice is added twice; the lookup stops at the first match.
    list->addObject(fenmo2d::RefString::create(name));
}

} // namespace

SpriteFrame* wholeTextureFrame(const std::string& path)
{
    // The namespace must be spelled out: the bare name would find this function again and recurse
    // without end.
    return fenmo2d::wholeTextureFrame(path);
}

SpriteFrame* lookUpSpriteFrame(SNVReader* reader, const std::string& sheetName, const std::string& frameName)
{
    // Noted before the search, so names that lead to no frame are reported to the reader as well.
    reader->noteSpriteFrameLookUp(frameName);
    return fenmo2d::lookUpLayoutSpriteFrame(reader->getSNVRootPath(), sheetName, frameName,
                                            reader->getLoadedSpriteSheet());
}

// Places a point measured from one corner of the container. In a container of 400 by 300, the
// converted point (10, 20) becomes (10, 280) from the top left, (390, 280) from the top right and
// (390, 20) from the bottom right.
fenmo2d::Vec2 getAbsolutePosition(float uiScale, const Vec2& point, int corner, int xUnit, int yUnit,
                                  const Size& containerSize)
{
    // Units are resolved first, each against its own axis, and the corner is applied to the
    // result. A percentage is thus also counted from the chosen corner: 25 percent from the right
    // of 400 is 300.
    const float x = convertPositionUnit(point.x, xUnit, uiScale, containerSize.width);
    const float y = convertPositionUnit(point.y, yUnit, uiScale, containerSize.height);
    switch (corner) {
    case SNVReader::POSITION_REFERENCE_CORNER_TOP_LEFT:
        return Vec2(x, containerSize.height - y);
    case SNVReader::POSITION_REFERENCE_CORNER_TOP_RIGHT:
        return Vec2(containerSize.width - x, containerSize.height - y);
    case SNVReader::POSITION_REFERENCE_CORNER_BOTTOM_RIGHT:
        return Vec2(containerSize.width - x, y);
    // Other corner values, unknown ones included, leave the point as it is.
    default:
        return Vec2(x, y);
    }
}

// Width and height may use different units: 50 percent of a width of 400 gives 200, while a height
// inset by 10 points in 300 gives 290 at a resolution scale of 1.
fenmo2d::Size getAbsoluteSize(float uiScale, const Size& size, int widthUnit, int heightUnit,
                              const Size& containerSize)
{
    return Size(convertSizeUnit(size.width, widthUnit, uiScale, containerSize.width),
                convertSizeUnit(size.height, heightUnit, uiScale, containerSize.height));
}

void setRelativeScale(Node* node, float scaleX, float scaleY, int, const std::string&)
{
    // The factors are set as given, with no resolution or UI scale mixed in.
    if (!node) return;
    node->setScaleX(scaleX);
    node->setScaleY(scaleY);
}

NodeLoader* NodeLoader::create()
{
    NodeLoader* loader = new (std::nothrow) NodeLoader();
    // The loader goes to the autorelease pool, so a caller that keeps it must retain it. A failed
    // allocation returns null.
    if (loader) loader->autorelease();
    return loader;
}

NodeLoader::~NodeLoader() = default;

void NodeLoader::logUnexpectedProperty(const std::string& propertyName)
{
    // An unknown name is only logged, so one odd property does not stop the rest of the node from
    // loading.
    fenmo2d::log("Unexpected property: '%s'!", propertyName.c_str());
}

// Compares the exact dynamic type, so a derived loader does not inherit the answer: MenuLoader is
// a LayerLoader yet returns false. A dynamic_cast would accept it. A new loader has to be listed
// here by name to return true.
bool NodeLoader::buildsCopyableNodes() const
{
    const std::type_info& type = typeid(*this);
    return type == typeid(NodeLoader) || type == typeid(LayerLoader) || type == typeid(SpriteLoader) ||
           type == typeid(ParticleSystemQuadLoader);
}

Node* NodeLoader::loadNode(Node* parent, SNVReader* reader)
{
    Node* node = createNode(parent, reader);
    // A loader can serve many nodes, so values left by the previous one are dropped before this
    // node's properties arrive.
    _customProperties.clear();
    return node;
}

Node* NodeLoader::createNode(Node*, SNVReader*)
{
    return Node::create();
}

const ValueMap& NodeLoader::getCustomProperties()
{
    // The reference shows the live map, which the next loadNode on this loader empties; a caller
    // that needs the values longer must copy them.
    return _customProperties;
}

void NodeLoader::parseProperties(Node* node, Node* parent, SNVReader* reader,
                                 const ScenovaInfo::Node& nodeMessage)
{
    // Plain properties go first. A sub-file named among them has been read by the time the extra
    // ones below ask the placeholder for its embedded node.
    for (const ScenovaInfo::Property& property : nodeMessage.properties())
        handleProperties(node, parent, reader, reader->readCachedString(property.name()), property.type(),
                         property.value(), true);

    if (nodeMessage.extraproperties().empty()) return;
    // Null for ordinary nodes. Whether the node is a placeholder, and whether its file was loaded,
    // decides where an extra property goes.
    auto* placeholder = dynamic_cast<SNVFile*>(node);
    for (const ScenovaInfo::Property& property : nodeMessage.extraproperties()) {
        const std::string& name = reader->readCachedString(property.name());
        if (placeholder && placeholder->getSNVFileNode()) {
            // Meant for the embedded root; applied only when its own file declared the name.
            Node* embedded = placeholder->getSNVFileNode();
            // If the embedded root declared "title" but not "size", an extra "title" is applied
            // and an extra "size" is parsed without being applied. The handlers are those of this
            // loader, not of the loader that made the embedded root.
            const bool apply = listHoldsName(embedded->getUserObject(), name);
            handleProperties(embedded, parent, reader, name, property.type(), property.value(), apply);
        } else if (!placeholder && node == reader->getAnimationManager()->getRootNode()) {
            // Leaves the name on the root's user object, where the branch above finds it when
            // another file embeds this one.
            declareExtraProperty(node, name);
            handleProperties(node, parent, reader, name, property.type(), property.value(), true);
        } else {
            // Covers nodes below the root as well as placeholders without an embedded node; the
            // property goes to the node itself and nothing is declared.
            handleProperties(node, parent, reader, name, property.type(), property.value(), true);
        }
    }
}

// Parses one value by its type and passes it to the matching handler. The apply flag holds back
// only the handler: parsing still runs, with effects of its own such as recorded base values,
// texture loads and sub-files. A new property type needs a case here as well as its parser and
// handler.
void NodeLoader::handleProperties(Node* node, Node* parent, SNVReader* reader, const std::string& name,
                                  int type, const ScenovaInfo::Value& value, bool apply)
{
    switch (type) {
    case SNVReader::PROPERTY_TYPE_POSITION: {
        Vec2 v = parsePropTypePosition(node, parent, reader, value, name);
        if (apply) onHandlePropTypePosition(node, parent, name, v, reader);
        break;
    }
    case SNVReader::PROPERTY_TYPE_SIZE: {
        Size v = parsePropTypeSize(node, parent, reader, value);
        if (apply) onHandlePropTypeSize(node, parent, name, v, reader);
        break;
    }
    case SNVReader::PROPERTY_TYPE_POINT: {
        Vec2 v = parsePropTypePoint(node, parent, reader, value);
        if (apply) onHandlePropTypePoint(node, parent, name, v, reader);
        break;
    }
    case SNVReader::PROPERTY_TYPE_POINT_LOCK: {
        Vec2 v = parsePropTypePointLock(node, parent, reader, value);
        if (apply) onHandlePropTypePointLock(node, parent, name, v, reader);
        break;
    }
    case SNVReader::PROPERTY_TYPE_SCALE_LOCK: {
        Vec2 v = parsePropTypeScaleLock(node, parent, reader, value, name);
        if (apply) onHandlePropTypeScaleLock(node, parent, name, v, reader);
        break;
    }
    case SNVReader::PROPERTY_TYPE_DEGREES: {
        float v = parsePropTypeDegrees(node, parent, reader, value, name);
        if (apply) onHandlePropTypeDegrees(node, parent, name, v, reader);
        break;
    }
    case SNVReader::PROPERTY_TYPE_FLOAT_SCALE: {
        float v = parsePropTypeFloatScale(node, parent, reader, value);
        if (apply) onHandlePropTypeFloatScale(node, parent, name, v, reader);
        break;
    }
    case SNVReader::PROPERTY_TYPE_FLOAT: {
        float v = parsePropTypeFloat(node, parent, reader, value);
        if (apply) onHandlePropTypeFloat(node, parent, name, v, reader);
        break;
    }
    // Both types share the integer parser and handler, so an animation property arrives in
    // onHandlePropTypeInteger.
    case SNVReader::PROPERTY_TYPE_INTEGER:
    case SNVReader::PROPERTY_TYPE_ANIMATION: {
        int v = parsePropTypeInteger(node, parent, reader, value);
        if (apply) onHandlePropTypeInteger(node, parent, name, v, reader);
        break;
    }
    case SNVReader::PROPERTY_TYPE_INTEGER_LABELED: {
        int v = parsePropTypeIntegerLabeled(node, parent, reader, value);
        if (apply) onHandlePropTypeIntegerLabeled(node, parent, name, v, reader);
        break;
    }
    case SNVReader::PROPERTY_TYPE_FLOAT_VAR: {
        Vec2 v = parsePropTypeFloatVar(node, parent, reader, value);
        if (apply) onHandlePropTypeFloatVar(node, parent, name, v, reader);
        break;
    }
    case SNVReader::PROPERTY_TYPE_CHECK: {
        bool v = parsePropTypeCheck(node, parent, reader, value, name);
        if (apply) onHandlePropTypeCheck(node, parent, name, v, reader);
        break;
    }
    case SNVReader::PROPERTY_TYPE_SPRITE_FRAME: {
        SpriteFrame* v = parsePropTypeSpriteFrame(node, parent, reader, value, name);
        if (apply) onHandlePropTypeSpriteFrame(node, parent, name, v, reader);
        break;
    }
    case SNVReader::PROPERTY_TYPE_TEXTURE: {
        // A frame (cached or made from the picture) is preferred over a bare texture.
        if (SpriteFrame* frame = parsePropTypeTexture2(node, parent, reader, value)) {
            // A texture property therefore reaches the sprite frame handler whenever a frame is
            // found. A loader that accepts such a property has to handle it in both places.
            if (apply) onHandlePropTypeSpriteFrame(node, parent, name, frame, reader);
        } else {
            // This fallback can still yield null, and the handler is called with it.
            Texture2D* texture = parsePropTypeTexture(node, parent, reader, value);
            if (apply) onHandlePropTypeTexture(node, parent, name, texture, reader);
        }
        break;
    }
    case SNVReader::PROPERTY_TYPE_BYTE: {
        uint8_t v = parsePropTypeByte(node, parent, reader, value, name);
        if (apply) onHandlePropTypeByte(node, parent, name, v, reader);
        break;
    }
    case SNVReader::PROPERTY_TYPE_COLOR3: {
        Color3B v = parsePropTypeColor3(node, parent, reader, value, name);
        if (apply) onHandlePropTypeColor3(node, parent, name, v, reader);
        break;
    }
    case SNVReader::PROPERTY_TYPE_COLOR4F_VAR: {
        ColorVariance v = parsePropTypeColor4FVar(node, parent, reader, value);
        if (apply) onHandlePropTypeColor4FVar(node, parent, name, v, reader);
        break;
    }
    case SNVReader::PROPERTY_TYPE_FLIP: {
        FlipFlags v = parsePropTypeFlip(node, parent, reader, value);
        if (apply) onHandlePropTypeFlip(node, parent, name, v, reader);
        break;
    }
    case SNVReader::PROPERTY_TYPE_BLENDMODE: {
        fenmo2d::BlendFunc v = parsePropTypeBlendFunc(node, parent, reader, value);
        if (apply) onHandlePropTypeBlendFunc(node, parent, name, v, reader);
        break;
    }
    case SNVReader::PROPERTY_TYPE_FNT_FILE: {
        // The root path is added here and not in the parser, so an overriding parser should return
        // the bare name. An empty name reaches the handler as the root path alone.
        std::string v = reader->getSNVRootPath() + parsePropTypeFntFile(node, parent, reader, value);
        if (apply) onHandlePropTypeFntFile(node, parent, name, v, reader);
        break;
    }
    case SNVReader::PROPERTY_TYPE_FONT_TTF: {
        std::string v = parsePropTypeFontTTF(node, parent, reader, value);
        if (apply) onHandlePropTypeFontTTF(node, parent, name, v, reader);
        break;
    }
    case SNVReader::PROPERTY_TYPE_STRING: {
        std::string v = parsePropTypeString(node, parent, reader, value);
        if (apply) onHandlePropTypeString(node, parent, name, v, reader);
        break;
    }
    case SNVReader::PROPERTY_TYPE_TEXT: {
        std::string v = parsePropTypeText(node, parent, reader, value);
        if (apply) onHandlePropTypeText(node, parent, name, v, reader);
        break;
    }
    case SNVReader::PROPERTY_TYPE_BLOCK: {
        std::unique_ptr<BlockData> v = parsePropTypeBlock(node, parent, reader, value);
        // The data may be null here, when no target or selector was found, and the handler is
        // still called. It is freed at the end of this case, so a handler must copy what it needs
        // and not keep the pointer.
        if (apply) onHandlePropTypeBlock(node, parent, name, v.get(), reader);
        break;
    }
    case SNVReader::PROPERTY_TYPE_BLOCK_CONTROL: {
        std::unique_ptr<BlockControlData> v = parsePropTypeBlockControl(node, parent, reader, value);
        // Unlike the block case above, the handler is skipped when there is no data, so it can
        // count on a pointer that is not null.
        if (apply && v) onHandlePropTypeBlockControl(node, parent, name, v.get(), reader);
        break;
    }
    case SNVReader::PROPERTY_TYPE_SNV_FILE: {
        // The sub-file's nodes may be made by this very loader; keep this node's custom properties.
        ValueMap custom = std::move(_customProperties);
        Node* v = parsePropTypeSNVFile(node, parent, reader, value);
        // Restored before the handler runs, so what the handler stores joins this node's values
        // and not those the sub-file left behind.
        _customProperties = std::move(custom);
        if (apply) onHandlePropTypeSNVFile(node, parent, name, v, reader);
        break;
    }
    case SNVReader::PROPERTY_TYPE_FLOAT_XY: {
        Vec2 v = parsePropTypeFloatXY(node, parent, reader, value);
        if (apply) onHandlePropTypeFloatXY(node, parent, name, v, reader);
        break;
    }
    case SNVReader::PROPERTY_TYPE_SPINE_SKEL: {
        std::string v = parsePropTypeSpineSkel(node, parent, reader, value);
        if (apply) onHandlePropTypeSpineSkel(node, parent, name, v, reader);
        break;
    }
    case SNVReader::PROPERTY_TYPE_SPINE_ATLAS: {
        std::string v = parsePropTypeSpineAtlas(node, parent, reader, value);
        if (apply) onHandlePropTypeSpineAtlas(node, parent, name, v, reader);
        break;
    }
    case SNVReader::PROPERTY_TYPE_SKEL_FRAME: {
        spine::SkeletonFrame v = parsePropTypeSkelFrame(node, parent, reader, value, name);
        if (apply) onHandlePropTypeSkelFrame(node, parent, name, v, reader);
        break;
    }
    // The value is skipped, and parseProperties goes on with the next property.
    default:
        fenmo2d::log("Unexpected property type: '%d'!", type);
        break;
    }
}

// ---- Parsers ----

Vec2 NodeLoader::parsePropTypePosition(Node* node, Node* parent, SNVReader* reader,
                                       const ScenovaInfo::Value& value, const std::string& propertyName)
{
    const ScenovaInfo::Position& position = value.position();
    // Percentages and the far corners are measured against the parent's size as the animation
    // manager reports it.
    const Size container = reader->getAnimationManager()->getContainerSize(parent);
    // With a uiScale of 1, UI points and plain points come out the same here.
    const Vec2 point = getAbsolutePosition(1.f, Vec2(position.x(), position.y()), position.corner(),
                                           position.xunit(), position.yunit(), container);
    // The stored numbers are recorded with their corner and units, not the computed point: 50
    // percent stays 50 percent, and whoever uses the base value has to convert it.
    recordBaseValue(reader, node, propertyName,
                    SNVValue::ofPosition(position.x(), position.y(), position.corner(), position.xunit(),
                                         position.yunit()));
    return point;
}

Vec2 NodeLoader::parsePropTypePoint(Node*, Node*, SNVReader*, const ScenovaInfo::Value& value)
{
    // Taken without unit conversion, which suits an anchor point: 0.5 stays 0.5 at any resolution.
    return Vec2(value.vec2().x(), value.vec2().y());
}

Vec2 NodeLoader::parsePropTypePointLock(Node*, Node*, SNVReader*, const ScenovaInfo::Value& value)
{
    return Vec2(value.vec2().x(), value.vec2().y());
}

Size NodeLoader::parsePropTypeSize(Node*, Node* parent, SNVReader* reader, const ScenovaInfo::Value& value)
{
    const ScenovaInfo::Size& size = value.size();
    const Size container = reader->getAnimationManager()->getContainerSize(parent);
    // Only the converted size is returned; unlike a position, a size records no base value.
    return getAbsoluteSize(1.f, Size(size.width(), size.height()), size.widthunit(), size.heightunit(),
                           container);
}

Vec2 NodeLoader::parsePropTypeScaleLock(Node* node, Node*, SNVReader* reader, const ScenovaInfo::Value& value,
                                        const std::string& propertyName)
{
    const float x = value.vec2().x();
    const float y = value.vec2().y();
    // The scale is set on the node during parsing, before the handler and whatever apply says. A
    // handler override that ignores the property does not prevent it.
    setRelativeScale(node, x, y, SNVReader::SCALE_TYPE_ABSOLUTE, propertyName);
    // The scale type recorded tells the manager that these factors are absolute.
    recordBaseValue(reader, node, propertyName, SNVValue::ofScale(x, y, SNVReader::SCALE_TYPE_ABSOLUTE));
    return Vec2(x, y);
}

float NodeLoader::parsePropTypeFloat(Node*, Node*, SNVReader*, const ScenovaInfo::Value& value)
{
    return value.floatvalue();
}

float NodeLoader::parsePropTypeDegrees(Node* node, Node*, SNVReader* reader, const ScenovaInfo::Value& value,
                                       const std::string& propertyName)
{
    const float degrees = value.floatvalue();
    // The angle is recorded and returned as stored, in degrees.
    recordBaseValue(reader, node, propertyName, SNVValue::ofFloat(degrees));
    return degrees;
}

float NodeLoader::parsePropTypeFloatScale(Node*, Node*, SNVReader*, const ScenovaInfo::Value& value)
{
    // No scale is applied here despite the type; a handler that wants the resolution factor has to
    // multiply it in.
    return value.floatvalue();
}

int NodeLoader::parsePropTypeInteger(Node*, Node*, SNVReader*, const ScenovaInfo::Value& value)
{
    return value.intvalue();
}

int NodeLoader::parsePropTypeIntegerLabeled(Node*, Node*, SNVReader*, const ScenovaInfo::Value& value)
{
    return value.intvalue();
}

Vec2 NodeLoader::parsePropTypeFloatVar(Node*, Node*, SNVReader*, const ScenovaInfo::Value& value)
{
    return Vec2(value.vec2().x(), value.vec2().y());
}

bool NodeLoader::parsePropTypeCheck(Node* node, Node*, SNVReader* reader, const ScenovaInfo::Value& value,
                                    const std::string& propertyName)
{
    const bool check = value.boolvalue();
    // A switch can be animated too, so its starting state is recorded like a number.
    recordBaseValue(reader, node, propertyName, SNVValue::ofBool(check));
    return check;
}

SpriteFrame* NodeLoader::parsePropTypeSpriteFrame(Node* node, Node*, SNVReader* reader,
                                                  const ScenovaInfo::Value& value,
                                                  const std::string& propertyName)
{
    const std::string frameName = reader->readCachedString(value.spriteframe().frame());
    // Without a frame name there is no look-up and nothing for the manager, and the handler
    // receives null.
    if (frameName.empty()) return nullptr;
    const std::string sheetName = reader->readCachedString(value.spriteframe().sheet());
    SpriteFrame* frame = lookUpSpriteFrame(reader, sheetName, frameName);
    // A frame is an engine object and not a plain value, so it goes through setObject where other
    // parsers use setBaseValue. A failed look-up hands over null in the same way.
    if (isAnimated(reader, propertyName)) reader->getAnimationManager()->setObject(frame, node, propertyName);
    return frame;
}

Texture2D* NodeLoader::parsePropTypeTexture(Node*, Node*, SNVReader* reader, const ScenovaInfo::Value& value)
{
    // Runs only after parsePropTypeTexture2 found no frame for the same value.
    const std::string path = reader->getSNVRootPath() + reader->readCachedString(value.intvalue());
    if (path.empty()) return nullptr;
    return fenmo2d::Director::getInstance()->getTextureCache()->addImage(path);
}

SpriteFrame* NodeLoader::parsePropTypeTexture2(Node*, Node*, SNVReader* reader,
                                               const ScenovaInfo::Value& value)
{
    const std::string name = reader->readCachedString(value.intvalue());
    if (name.empty()) return nullptr;
    // The cache is asked for the bare name, the disk for the name under the root path. With the
    // root "ui/" and the name "a.png", a cached frame "a.png" wins and "ui/a.png" is tried only
    // after it.
    if (SpriteFrame* frame = fenmo2d::cachedSpriteFrame(name)) return frame;
    return wholeTextureFrame(reader->getSNVRootPath() + name);
}

uint8_t NodeLoader::parsePropTypeByte(Node* node, Node*, SNVReader* reader, const ScenovaInfo::Value& value,
                                      const std::string& propertyName)
{
    // Only the low 8 bits count: 255 stays 255, 256 becomes 0 and -1 becomes 255. The masked byte
    // is also what the animation starts from.
    const auto byte = static_cast<uint8_t>(value.intvalue() & 0xFF);
    recordBaseValue(reader, node, propertyName, SNVValue::ofByte(byte));
    return byte;
}

Color3B NodeLoader::parsePropTypeColor3(Node* node, Node*, SNVReader* reader, const ScenovaInfo::Value& value,
                                        const std::string& propertyName)
{
    const ScenovaInfo::Color3& stored = value.color3();
    // Each channel is cut to its low 8 bits like a byte property, so 300 becomes 44 and is not
    // held at 255.
    const Color3B color(static_cast<uint8_t>(stored.r() & 0xFF), static_cast<uint8_t>(stored.g() & 0xFF),
                        static_cast<uint8_t>(stored.b() & 0xFF));
    recordBaseValue(reader, node, propertyName, SNVValue::ofColor(color));
    return color;
}

ColorVariance NodeLoader::parsePropTypeColor4FVar(Node*, Node*, SNVReader*, const ScenovaInfo::Value& value)
{
    const ScenovaInfo::Color4FVar& stored = value.color4fvar();
    ColorVariance result;
    // These channels are floats and pass through unchanged, with no clamping of the colour or its
    // variance.
    result.color = fenmo2d::Color4F(stored.r(), stored.g(), stored.b(), stored.a());
    result.variance = fenmo2d::Color4F(stored.rvar(), stored.gvar(), stored.bvar(), stored.avar());
    return result;
}

FlipFlags NodeLoader::parsePropTypeFlip(Node*, Node*, SNVReader*, const ScenovaInfo::Value& value)
{
    FlipFlags flip;
    flip.flipX = value.flip().flipx();
    flip.flipY = value.flip().flipy();
    return flip;
}

fenmo2d::BlendFunc NodeLoader::parsePropTypeBlendFunc(Node*, Node*, SNVReader*,
                                                      const ScenovaInfo::Value& value)
{
    fenmo2d::BlendFunc blend;
    // The factors are handed on as stored; nothing here checks that they are valid blend
    // constants.
    blend.src = static_cast<uint32_t>(value.mode().src());
    blend.dst = static_cast<uint32_t>(value.mode().dst());
    return blend;
}

std::string NodeLoader::parsePropTypeFntFile(Node*, Node*, SNVReader* reader, const ScenovaInfo::Value& value)
{
    // Returns the name alone, since handleProperties puts the root path in front.
    return reader->readCachedString(value.intvalue());
}

std::string NodeLoader::parsePropTypeString(Node*, Node*, SNVReader* reader, const ScenovaInfo::Value& value)
{
    // Reads the same way as a text property. The difference lies in the default handlers: a string
    // is kept as a custom property, a text is logged as unexpected.
    return reader->readCachedString(value.intvalue());
}

std::string NodeLoader::parsePropTypeText(Node*, Node*, SNVReader* reader, const ScenovaInfo::Value& value)
{
    return reader->readCachedString(value.intvalue());
}

std::string NodeLoader::parsePropTypeFontTTF(Node*, Node*, SNVReader* reader, const ScenovaInfo::Value& value)
{
    // Unlike a bitmap font file, this name gets no root path in handleProperties.
    return reader->readCachedString(value.intvalue());
}

// Resolves a menu callback from a target type and a selector name. Null means that the target type
// has no object, the name is empty, or neither resolver knows the selector; none of these is
// logged here.
std::unique_ptr<BlockData> NodeLoader::parsePropTypeBlock(Node*, Node*, SNVReader* reader,
                                                          const ScenovaInfo::Value& value)
{
    const ScenovaInfo::Block& block = value.block();
    Ref* target = callbackTarget(reader, block.targettype());
    if (!target) return nullptr;
    const std::string selector = reader->readCachedString(block.selector());
    if (selector.empty()) return nullptr;
    SEL_MenuHandler handler = nullptr;
    // The target gets the first say if it can resolve selectors itself. When it returns no
    // handler, the reader's resolver is asked with the same target, so one resolver can serve
    // targets that know nothing of selectors.
    if (auto* resolver = dynamic_cast<SNVSelectorResolver*>(target))
        handler = resolver->onResolveSNVCCMenuItemSelector(target, selector);
    if (!handler && reader->getSNVSelectorResolver())
        handler = reader->getSNVSelectorResolver()->onResolveSNVCCMenuItemSelector(target, selector);
    if (!handler) return nullptr;
    auto data = std::make_unique<BlockData>();
    data->selMenuHandler = handler;
    data->target = target;
    return data;
}

// Follows the same steps as parsePropTypeBlock, with control handlers in place of menu handlers
// and a mask of the events that trigger the call.
std::unique_ptr<BlockControlData> NodeLoader::parsePropTypeBlockControl(Node*, Node*, SNVReader* reader,
                                                                        const ScenovaInfo::Value& value)
{
    const ScenovaInfo::BlockControl& block = value.block_control();
    Ref* target = callbackTarget(reader, block.targettype());
    if (!target) return nullptr;
    const std::string selector = reader->readCachedString(block.selector());
    if (selector.empty()) return nullptr;
    SEL_ControlHandler handler = nullptr;
    if (auto* resolver = dynamic_cast<SNVSelectorResolver*>(target))
        handler = resolver->onResolveSNVCCControlSelector(target, selector);
    // Asked only when the target gave no handler, so the target's own answer wins over the
    // reader's.
    if (!handler && reader->getSNVSelectorResolver())
        handler = reader->getSNVSelectorResolver()->onResolveSNVCCControlSelector(target, selector);
    if (!handler) return nullptr;
    auto data = std::make_unique<BlockControlData>();
    data->selControlHandler = handler;
    data->target = target;
    // The stored integer is taken as the mask unchecked, unknown bits included.
    data->controlEvents = static_cast<ControlEventMask>(block.controlevents());
    return data;
}

Node* NodeLoader::parsePropTypeSNVFile(Node*, Node* parent, SNVReader* reader,
                                       const ScenovaInfo::Value& value)
{
    // The nested file is read within this call and may use this same loader, which is why
    // handleProperties sets the custom properties aside around it.
    return reader->readSubFile(reader->readCachedString(value.intvalue()), parent);
}

Vec2 NodeLoader::parsePropTypeFloatXY(Node*, Node*, SNVReader*, const ScenovaInfo::Value& value)
{
    return Vec2(value.vec2().x(), value.vec2().y());
}

std::string NodeLoader::parsePropTypeSpineSkel(Node*, Node*, SNVReader* reader,
                                               const ScenovaInfo::Value& value)
{
    // The skeleton name comes back as stored, with no root path added here or in handleProperties;
    // the atlas name below is treated the same.
    return reader->readCachedString(value.intvalue());
}

std::string NodeLoader::parsePropTypeSpineAtlas(Node*, Node*, SNVReader* reader,
                                                const ScenovaInfo::Value& value)
{
    return reader->readCachedString(value.intvalue());
}

spine::SkeletonFrame NodeLoader::parsePropTypeSkelFrame(Node* node, Node*, SNVReader* reader,
                                                        const ScenovaInfo::Value& value,
                                                        const std::string& propertyName)
{
    spine::SkeletonFrame frame;
    frame.animation = reader->readCachedString(value.skelframe().animation());
    frame.progress = value.skelframe().progress();
    frame.loop = value.skelframe().loop();
    // The frame is packed into a single value for the manager, so animation name, progress and
    // loop flag start out together.
    if (isAnimated(reader, propertyName))
        reader->getAnimationManager()->setBaseValue(frame.toValue(), node, propertyName);
    return frame;
}

// ---- Default handlers ----

void NodeLoader::onHandlePropTypePosition(Node* node, Node*, const std::string& propertyName,
                                          const Vec2& position, SNVReader*)
{
    // The point arrives converted from units and corner, so it can be set directly.
    if (propertyName == "position")
        node->setPosition(position);
    else
        logUnexpectedProperty(propertyName);
}

void NodeLoader::onHandlePropTypePoint(Node* node, Node*, const std::string& propertyName, const Vec2& point,
                                       SNVReader*)
{
    if (propertyName == "anchorPoint")
        node->setAnchorPoint(point);
    else
        logUnexpectedProperty(propertyName);
}

void NodeLoader::onHandlePropTypePointLock(Node*, Node*, const std::string& propertyName, const Vec2&,
                                           SNVReader*)
{
    // The base loader knows no property of this type and logs each name. Several handlers below do
    // the same; a derived loader overrides them for the names it supports and passes the others on
    // here.
    logUnexpectedProperty(propertyName);
}

void NodeLoader::onHandlePropTypeSize(Node* node, Node*, const std::string& propertyName, const Size& size,
                                      SNVReader*)
{
    if (propertyName == "contentSize")
        node->setContentSize(size);
    else
        logUnexpectedProperty(propertyName);
}

void NodeLoader::onHandlePropTypeScaleLock(Node* node, Node*, const std::string& propertyName,
                                           const Vec2& scaleLock, SNVReader*)
{
    // Sets the same factors the parser has already put on the node; an override that changes them
    // takes effect here because the handler runs second.
    if (propertyName == "scale") {
        node->setScaleX(scaleLock.x);
        node->setScaleY(scaleLock.y);
    } else {
        logUnexpectedProperty(propertyName);
    }
}

void NodeLoader::onHandlePropTypeFloat(Node*, Node*, const std::string& propertyName, float value, SNVReader*)
{
    // A float has no built-in meaning for a plain node, so each name is kept as a custom property
    // instead of being logged. A repeated name overwrites the earlier value.
    _customProperties[propertyName] = Value(value);
}

void NodeLoader::onHandlePropTypeDegrees(Node* node, Node*, const std::string& propertyName, float degrees,
                                         SNVReader*)
{
    // The three names reach different setters: "rotation" turns the node as a whole, the other two
    // set the rotation skew of one axis.
    if (propertyName == "rotation")
        node->setRotation(degrees);
    else if (propertyName == "rotationX")
        node->setRotationSkewX(degrees);
    else if (propertyName == "rotationY")
        node->setRotationSkewY(degrees);
    else
        logUnexpectedProperty(propertyName);
}

void NodeLoader::onHandlePropTypeFloatScale(Node*, Node*, const std::string& propertyName, float, SNVReader*)
{
    logUnexpectedProperty(propertyName);
}

void NodeLoader::onHandlePropTypeInteger(Node* node, Node*, const std::string& propertyName, int value,
                                         SNVReader*)
{
    // Only "tag" is built in; other names, including those of animation properties, become custom
    // properties.
    if (propertyName == "tag")
        node->setTag(value);
    else
        _customProperties[propertyName] = Value(value);
}

void NodeLoader::onHandlePropTypeIntegerLabeled(Node*, Node*, const std::string& propertyName, int,
                                                SNVReader*)
{
    logUnexpectedProperty(propertyName);
}

void NodeLoader::onHandlePropTypeFloatVar(Node*, Node*, const std::string& propertyName, const Vec2&,
                                          SNVReader*)
{
    logUnexpectedProperty(propertyName);
}

void NodeLoader::onHandlePropTypeFloatXY(Node* node, Node*, const std::string& propertyName,
                                         const Vec2& floatXY, SNVReader*)
{
    // Both axes come from one property, x and y in degrees as stored.
    if (propertyName == "skew") {
        node->setSkewX(floatXY.x);
        node->setSkewY(floatXY.y);
    } else {
        logUnexpectedProperty(propertyName);
    }
}

void NodeLoader::onHandlePropTypeCheck(Node* node, Node*, const std::string& propertyName, bool check,
                                       SNVReader*)
{
    // Names not listed become custom properties and are not logged. Checks that LayerLoader passes
    // on end up here as well, so a misspelt switch shows up in the custom property map and not in
    // the log.
    if (propertyName == "visible")
        node->setVisible(check);
    else if (propertyName == "ignoreAnchorPointForPosition")
        node->setIgnoreAnchorPointForPosition(check);
    else if (propertyName == "cascadeOpacityEnabled")
        node->setCascadeOpacityEnabled(check);
    else if (propertyName == "cascadeColorEnabled")
        node->setCascadeColorEnabled(check);
    else
        _customProperties[propertyName] = Value(check);
}

void NodeLoader::onHandlePropTypeSpriteFrame(Node*, Node*, const std::string& propertyName, SpriteFrame*,
                                             SNVReader*)
{
    // Also reached by texture properties for which a frame was found, so such a name can be logged
    // from here.
    logUnexpectedProperty(propertyName);
}

void NodeLoader::onHandlePropTypeAnimation(Node*, Node*, const std::string& propertyName, int, SNVReader*)
{
    logUnexpectedProperty(propertyName);
}

void NodeLoader::onHandlePropTypeTexture(Node*, Node*, const std::string& propertyName, Texture2D*,
                                         SNVReader*)
{
    logUnexpectedProperty(propertyName);
}

void NodeLoader::onHandlePropTypeByte(Node* node, Node*, const std::string& propertyName, uint8_t byte,
                                      SNVReader*)
{
    // The byte is already masked to 0 through 255 by the parser.
    if (propertyName == "opacity")
        node->setOpacity(byte);
    else
        logUnexpectedProperty(propertyName);
}

void NodeLoader::onHandlePropTypeColor3(Node* node, Node*, const std::string& propertyName,
                                        const Color3B& color, SNVReader*)
{
    if (propertyName == "color")
        node->setColor(color);
    else
        logUnexpectedProperty(propertyName);
}

void NodeLoader::onHandlePropTypeColor4FVar(Node*, Node*, const std::string& propertyName,
                                            const ColorVariance&, SNVReader*)
{
    logUnexpectedProperty(propertyName);
}

void NodeLoader::onHandlePropTypeFlip(Node*, Node*, const std::string& propertyName, const FlipFlags&,
                                      SNVReader*)
{
    logUnexpectedProperty(propertyName);
}

void NodeLoader::onHandlePropTypeBlendFunc(Node*, Node*, const std::string& propertyName,
                                           const fenmo2d::BlendFunc&, SNVReader*)
{
    logUnexpectedProperty(propertyName);
}

void NodeLoader::onHandlePropTypeFntFile(Node*, Node*, const std::string& propertyName, const std::string&,
                                         SNVReader*)
{
    logUnexpectedProperty(propertyName);
}

void NodeLoader::onHandlePropTypeString(Node*, Node*, const std::string& propertyName,
                                        const std::string& value, SNVReader*)
{
    // Kept under its name for getCustomProperties, as floats, integers and checks without a
    // built-in meaning are.
    _customProperties[propertyName] = Value(value);
}

void NodeLoader::onHandlePropTypeText(Node*, Node*, const std::string& propertyName, const std::string&,
                                      SNVReader*)
{
    logUnexpectedProperty(propertyName);
}

void NodeLoader::onHandlePropTypeFontTTF(Node*, Node*, const std::string& propertyName, const std::string&,
                                         SNVReader*)
{
    logUnexpectedProperty(propertyName);
}

void NodeLoader::onHandlePropTypeBlock(Node*, Node*, const std::string& propertyName, BlockData*, SNVReader*)
{
    // Only the name is used, so the null data that handleProperties can pass does no harm here. An
    // override has to test the pointer itself.
    logUnexpectedProperty(propertyName);
}

void NodeLoader::onHandlePropTypeBlockControl(Node*, Node*, const std::string& propertyName,
                                              BlockControlData*, SNVReader*)
{
    logUnexpectedProperty(propertyName);
}

void NodeLoader::onHandlePropTypeSNVFile(Node*, Node*, const std::string& propertyName, Node*, SNVReader*)
{
    // The sub-file's root is not attached to anything here; a loader that embeds files must
    // override this and take the node.
    logUnexpectedProperty(propertyName);
}

void NodeLoader::onHandlePropTypeSpineSkel(Node*, Node*, const std::string& propertyName, const std::string&,
                                           SNVReader*)
{
    logUnexpectedProperty(propertyName);
}

void NodeLoader::onHandlePropTypeSpineAtlas(Node*, Node*, const std::string& propertyName, const std::string&,
                                            SNVReader*)
{
    logUnexpectedProperty(propertyName);
}

void NodeLoader::onHandlePropTypeSkelFrame(Node*, Node*, const std::string& propertyName,
                                           const spine::SkeletonFrame&, SNVReader*)
{
    // Plain nodes have no skeleton, so only the name is logged; a base value recorded by the
    // parser stays with the manager.
    logUnexpectedProperty(propertyName);
}

} // namespace scenova
