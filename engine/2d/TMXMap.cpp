/*
 * Reads the sizes, properties and object groups of a TMX document and offers them as plain data or
 * on a node. TMXMapInfo does the reading: the text becomes an XmlElement tree, parse() walks the
 * root's direct children, and the first malformed value it meets makes the whole load fail with
 * null. TMXMap is then filled from a finished TMXMapInfo and keeps no pointer to it. Groups and
 * objects are found by linear search in file order.
 */
#include "2d/TMXMap.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "base/Log.h"
#include "base/XmlReader.h"
#include "platform/FileUtils.h"

namespace fenmo2d {

namespace {

// A whole attribute read as a finite number; false for anything else.
bool parseNumber(const std::string& text, double& out)
{
    // from_chars takes no leading '+', so one is stepped over first. The parse must end exactly at
    // the end of the text: "12px", " 12" and a lone "+" fail, and "inf" parses but is turned down
    // by isfinite(). After a failure `out` may already have been changed.
    const char* begin = text.data();
    const char* end = begin + text.size();
    if (begin != end && *begin == '+') ++begin;
    auto [ptr, ec] = std::from_chars(begin, end, out);
    return ec == std::errc() && ptr == end && begin != end && std::isfinite(out);
}

// A required non-negative whole number attribute no larger than `limit`.
bool readSide(const XmlElement& e, const char* name, int limit, float& out)
{
    const std::string* text = e.attribute(name);
    double v = 0;
    // Zero is allowed. "32.0" passes as a whole number, "32.5" does not, and the limit itself is
    // still accepted.
    if (!text || !parseNumber(*text, v) || v < 0 || v > limit || v != std::floor(v)) {
        logWarning("TMX: <%s> has a missing or bad '%s'", e.name.c_str(), name);
        return false;
    }
    out = static_cast<float>(v);
    return true;
}

// <property name= value= type=/>: the value attribute, or the element text for
// multi-line values; "int", "float" and "bool" types become numbers and bools.
bool readProperties(const XmlElement& propertiesElement, ValueMap& into)
{
    // Children with other names are passed over. On failure the properties already read stay in
    // `into`; the callers cope by giving up the whole map.
    for (const XmlElement& p : propertiesElement.children) {
        if (p.name != "property") continue;
        const std::string* name = p.attribute("name");
        if (!name) {
            logWarning("TMX: <property> without a name");
            return false;
        }
        const std::string* valueText = p.attribute("value");
        // The attribute wins whenever it is present, even if it is empty; the element text is used
        // only without it.
        const std::string text = valueText ? *valueText : p.text;
        const std::string* type = p.attribute("type");
        Value value(text);
        if (type && (*type == "int" || *type == "float")) {
            double v = 0;
            if (!parseNumber(text, v)) {
                logWarning("TMX: property '%s' is not a number: '%s'", name->c_str(), text.c_str());
                return false;
            }
            value = (*type == "int") ? Value(Value(v).asInt()) : Value(static_cast<float>(v));
        } else if (type && *type == "bool") {
            // Unlike a bad number, an unknown bool text is no error: anything but "true" or "1" is
            // false.
            value = Value(text == "true" || text == "1");
        }
        // When a name occurs twice, the later value replaces the earlier one.
        into[*name] = std::move(value);
    }
    return true;
}

// The object's attributes with its properties merged over them. Heights are
// counted up from the bottom of the map (mapPixelHeight).
bool readObject(const XmlElement& e, float mapPixelHeight, ValueMap& object)
{
    // The four numbers are gathered first and stored after the loop, because turning y needs the
    // height, which may be listed after it. An attribute that is absent counts as 0.
    double x = 0, y = 0, width = 0, height = 0;
    for (const auto& [key, text] : e.attributes) {
        double* number = key == "x"        ? &x
                         : key == "y"      ? &y
                         : key == "width"  ? &width
                         : key == "height" ? &height
                                           : nullptr;
        if (!number) {
            object[key] = Value(text);
            continue;
        }
        if (!parseNumber(text, *number)) {
            logWarning("TMX: object attribute '%s' is not a number: '%s'", key.c_str(), text.c_str());
            return false;
        }
    }
    object["x"] = Value(static_cast<float>(x));
    // The file's y runs down from the top to the object's upper edge; the stored y is its lower
    // edge counted from the bottom. With a map 320 pixels high, y 64 and height 32 give 320 - 64 -
    // 32 = 224.
    object["y"] = Value(static_cast<float>(mapPixelHeight - y - height));
    object["width"] = Value(static_cast<float>(width));
    object["height"] = Value(static_cast<float>(height));
    if (object.find("name") == object.end()) object["name"] = Value("");
    if (object.find("type") == object.end()) object["type"] = Value("");
    // Properties go straight into the finished object, so one named "y" is stored as written,
    // without being turned.
    if (const XmlElement* props = e.child("properties")) {
        if (!readProperties(*props, object)) return false;
    }
    return true;
}

} // namespace

TMXObjectGroup* TMXObjectGroup::create()
{
    auto* group = new (std::nothrow) TMXObjectGroup();
    if (group) group->autorelease();
    return group;
}

Value TMXObjectGroup::getProperty(const std::string& name) const
{
    auto it = _properties.find(name);
    return it == _properties.end() ? Value() : it->second;
}

// Returns a copy, so changing the result does not change the group.
ValueMap TMXObjectGroup::getObject(const std::string& name) const
{
    for (const Value& v : _objects) {
        const ValueMap& object = v.asValueMap();
        auto it = object.find("name");
        if (it != object.end() && it->second.asString() == name) return object;
    }
    return ValueMap();
}

TMXMapInfo* TMXMapInfo::create(const std::string& tmxFile)
{
    auto* fu = FileUtils::getInstance();
    if (tmxFile.empty() || fu->fullPathForFilename(tmxFile).empty()) {
        logWarning("TMX: map file '%s' not found", tmxFile.c_str());
        return nullptr;
    }
    const std::string text = fu->getStringFromFile(tmxFile);
    if (text.empty()) {
        logWarning("TMX: map file '%s' is empty or unreadable", tmxFile.c_str());
        return nullptr;
    }
    TMXMapInfo* info = createWithXML(text);
    if (!info) {
        log("TMX: map file '%s' is malformed", tmxFile.c_str());
        return nullptr;
    }
    info->_tmxFileName = tmxFile;
    return info;
}

// The object joins the autorelease pool only after a successful parse; until then this function
// owns it and deletes it on failure. Callers that keep the result must retain it.
TMXMapInfo* TMXMapInfo::createWithXML(std::string_view tmxText)
{
    auto* info = new (std::nothrow) TMXMapInfo();
    if (!info) return nullptr;
    if (!info->parse(tmxText)) {
        delete info;
        return nullptr;
    }
    info->autorelease();
    return info;
}

bool TMXMapInfo::parse(std::string_view text)
{
    XmlElement root;
    std::string error;
    if (!XmlReader::parse(text, root, error)) {
        log("TMX: %s", error.c_str());
        return false;
    }
    if (root.name != "map") {
        logWarning("TMX: the root element is <%s>, not <map>", root.name.c_str());
        return false;
    }
    // The sizes are read before any child, since each object's y is turned with the map's pixel
    // height. The checks stop at the first bad side.
    if (!readSide(root, "width", kMaxMapSide, _mapSize.width) ||
        !readSide(root, "height", kMaxMapSide, _mapSize.height) ||
        !readSide(root, "tilewidth", kMaxTileSide, _tileSize.width) ||
        !readSide(root, "tileheight", kMaxTileSide, _tileSize.height)) {
        return false;
    }
    const float mapPixelHeight = _mapSize.height * _tileSize.height;

    for (const XmlElement& e : root.children) {
        if (e.name == "properties") {
            if (!readProperties(e, _properties)) return false;
        } else if (e.name == "objectgroup") {
            // The group is already autoreleased, so the early returns below need no cleanup. It is
            // added to the map's list only once all its objects have been read.
            TMXObjectGroup* group = TMXObjectGroup::create();
            if (!group) return false;
            if (const std::string* name = e.attribute("name")) group->setGroupName(*name);
            for (const XmlElement& c : e.children) {
                if (c.name == "properties") {
                    if (!readProperties(c, group->getProperties())) return false;
                } else if (c.name == "object") {
                    ValueMap object;
                    if (!readObject(c, mapPixelHeight, object)) return false;
                    group->getObjects().emplace_back(std::move(object));
                }
            }
            _objectGroups.pushBack(group);
        } else if (e.name == "layer") {
            const std::string* name = e.attribute("name");
            logWarning("TMX: tile layer '%s' skipped (tile layers are not read)", name ? name->c_str() : "");
        }
    }
    return true;
}

TMXMap* TMXMap::create(const std::string& tmxFile)
{
    return createWithInfo(TMXMapInfo::create(tmxFile));
}

TMXMap* TMXMap::createWithXML(std::string_view tmxText)
{
    return createWithInfo(TMXMapInfo::createWithXML(tmxText));
}

// Takes the null of a failed load and passes it on. Node setup may fail as well, and the single
// delete covers both that and a failed allocation, where it does nothing.
TMXMap* TMXMap::createWithInfo(TMXMapInfo* info)
{
    if (!info) return nullptr;
    auto* map = new (std::nothrow) TMXMap();
    if (map && map->initWithMapInfo(info)) {
        map->autorelease();
        return map;
    }
    delete map;
    return nullptr;
}

bool TMXMap::initWithMapInfo(TMXMapInfo* info)
{
    if (!Node::init()) return false;
    _mapSize = info->getMapSize();
    _tileSize = info->getTileSize();
    _properties = info->getProperties();
    // Copies the list of pointers, not the groups: the map and `info` share the same group
    // objects, so a change made through one shows in the other.
    _objectGroups = info->getObjectGroups();
    // For example, 10 x 8 tiles of 32 x 32 pixels make a node of 320 x 256.
    setContentSize(Size(_mapSize.width * _tileSize.width, _mapSize.height * _tileSize.height));
    return true;
}

TMXObjectGroup* TMXMap::getObjectGroup(const std::string& groupName) const
{
    for (TMXObjectGroup* group : _objectGroups) {
        if (group->getGroupName() == groupName) return group;
    }
    return nullptr;
}

Value TMXMap::getProperty(const std::string& name) const
{
    auto it = _properties.find(name);
    return it == _properties.end() ? Value() : it->second;
}

std::string TMXMap::getDescription() const
{
    // With a 32-bit int and a 64-bit size_t the text takes at most 59 characters, so it fits the
    // buffer.
    char buf[96];
    std::snprintf(buf, sizeof(buf), "<TMXMap | Tag = %d, Groups = %zu>", _tag, _objectGroups.size());
    return buf;
}

} // namespace fenmo2d
