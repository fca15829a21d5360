#pragma once

#include <string>
#include <string_view>

#include "2d/Node.h"
#include "base/RefVector.h"
#include "base/Value.h"

namespace fenmo2d {

// One <objectgroup> of a map: its own properties and its objects in file order.
// Each object is a ValueMap of its attributes ("name" and "type" as text; "x",
// "y", "width", "height" as numbers, with y turned to count up from the map's
// bottom edge; any other attribute as text) with its <property> values merged
// in afterwards, so a property named like an attribute wins.
class TMXObjectGroup : public Ref
{
  public:
    static TMXObjectGroup* create();

    const std::string& getGroupName() const { return _groupName; }
    void setGroupName(const std::string& name) { _groupName = name; }
    // A property of the group itself; null when absent.
    Value getProperty(const std::string& name) const;
    const ValueMap& getProperties() const { return _properties; }
    ValueMap& getProperties() { return _properties; }
    // The first object whose "name" is `name`; empty when there is none.
    ValueMap getObject(const std::string& name) const;
    const ValueVector& getObjects() const { return _objects; }
    ValueVector& getObjects() { return _objects; }

  private:
    TMXObjectGroup() = default;

    std::string _groupName;
    ValueMap _properties;
    ValueVector _objects;
};

// What a ".tmx" map holds apart from its tiles: sizes, map properties and the
// object groups. Tile layers, tile sets and image layers are skipped.
class TMXMapInfo : public Ref
{
  public:
    // Largest map side (in tiles) and tile side (in pixels) accepted.
    static constexpr int kMaxMapSide = 1 << 16;
    static constexpr int kMaxTileSide = 1 << 14;

    // Reads the file through FileUtils; null (logged) when missing or malformed.
    static TMXMapInfo* create(const std::string& tmxFile);
    // Parses a document held in memory; null (logged) when malformed.
    static TMXMapInfo* createWithXML(std::string_view tmxText);

    // Map size in tiles; tile size in pixels.
    const Size& getMapSize() const { return _mapSize; }
    const Size& getTileSize() const { return _tileSize; }
    const ValueMap& getProperties() const { return _properties; }
    const Vector<TMXObjectGroup*>& getObjectGroups() const { return _objectGroups; }
    const std::string& getTMXFileName() const { return _tmxFileName; }

  private:
    TMXMapInfo() = default;
    bool parse(std::string_view text);

    Size _mapSize;
    Size _tileSize;
    ValueMap _properties;
    Vector<TMXObjectGroup*> _objectGroups;
    std::string _tmxFileName;
};

// A map node: sized mapSize x tileSize, offering the map's object groups.
class TMXMap : public Node
{
  public:
    // Null (logged) when the file is missing or malformed.
    static TMXMap* create(const std::string& tmxFile);
    static TMXMap* createWithXML(std::string_view tmxText);

    const Size& getMapSize() const { return _mapSize; }
    const Size& getTileSize() const { return _tileSize; }
    // The first group of that name, or null.
    TMXObjectGroup* getObjectGroup(const std::string& groupName) const;
    const Vector<TMXObjectGroup*>& getObjectGroups() const { return _objectGroups; }
    const ValueMap& getProperties() const { return _properties; }
    // A map property; null when absent.
    Value getProperty(const std::string& name) const;

    std::string getDescription() const override;

  private:
    TMXMap() = default;
    bool initWithMapInfo(TMXMapInfo* info);
    static TMXMap* createWithInfo(TMXMapInfo* info);

    Size _mapSize;
    Size _tileSize;
    ValueMap _properties;
    Vector<TMXObjectGroup*> _objectGroups;
};

} // namespace fenmo2d
