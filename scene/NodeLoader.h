#pragma once

// The base of every node loader: creates the node of one node type and
// applies its stored properties. A property is parsed from its stored value
// by the parser of its type, then handed to the handler of that type;
// subclasses override single handlers for the names of their node type and
// pass every other name on to their base class.

#include <memory>
#include <string>

#include "2d/Node.h"
#include "SNVCallbacks.h"
#include "SkeletonFrame.h"
#include "base/Types.h"
#include "base/Value.h"

namespace ScenovaInfo {
class Node;
class Value;
} // namespace ScenovaInfo

namespace fenmo2d {
class SpriteFrame;
class Texture2D;
} // namespace fenmo2d

namespace scenova {

class SNVReader;

// A float colour and its random variance (particle colours).
struct ColorVariance
{
    fenmo2d::Color4F color;
    fenmo2d::Color4F variance;
};

struct FlipFlags
{
    bool flipX = false;
    bool flipY = false;
};

// Converts a stored position: each offset by its PositionUnit (points times the
// resolution scale, UI points times the UI scale too, percent of the container),
// then placed from its PositionReferenceCorner.
fenmo2d::Vec2 getAbsolutePosition(float uiScale, const fenmo2d::Vec2& point, int corner, int xUnit, int yUnit,
                                  const fenmo2d::Size& containerSize);
// Converts a stored size, each dimension by its SizeUnit.
fenmo2d::Size getAbsoluteSize(float uiScale, const fenmo2d::Size& size, int widthUnit, int heightUnit,
                              const fenmo2d::Size& containerSize);
// Sets scale X and Y; the scale type and the name are not used.
void setRelativeScale(fenmo2d::Node* node, float scaleX, float scaleY, int scaleType,
                      const std::string& propertyName);

// A whole-picture frame of the picture at that path (texture cache), or null.
fenmo2d::SpriteFrame* wholeTextureFrame(const std::string& path);
// The sprite frame a scene file names by sheet and frame (both may be empty):
// the cached frame, else a frame of the picture of that name, else the
// default empty picture's frame, else null. While the ignore-path switch is
// off, a named sheet is loaded once per reader first.
fenmo2d::SpriteFrame* lookUpSpriteFrame(SNVReader* reader, const std::string& sheetName,
                                        const std::string& frameName);

class NodeLoader : public fenmo2d::Ref
{
  public:
    // A new autoreleased loader.
    static NodeLoader* create();
    ~NodeLoader() override;

    // Creates the node and forgets the previous node's custom properties.
    virtual fenmo2d::Node* loadNode(fenmo2d::Node* parent, SNVReader* reader);
    // Applies the regular, then the extra properties of the node message.
    virtual void parseProperties(fenmo2d::Node* node, fenmo2d::Node* parent, SNVReader* reader,
                                 const ScenovaInfo::Node& nodeMessage);
    // Parses one property and, when `apply` is set, hands it to its handler.
    virtual void handleProperties(fenmo2d::Node* node, fenmo2d::Node* parent, SNVReader* reader,
                                  const std::string& propertyName, int propertyType,
                                  const ScenovaInfo::Value& value, bool apply);
    // Integer, float, bool and string properties the handlers did not take, for the last node made.
    virtual const fenmo2d::ValueMap& getCustomProperties();

    // True when the nodes this loader builds copy themselves exactly (Node::cloneSettings)
    // and its parsing leaves nothing outside them, so that a reader may copy a tree it built
    // instead of building it again. Only the plain node, layer, sprite and quad particle
    // loaders say so, never a subclass of them.
    virtual bool buildsCopyableNodes() const;

    // The node of this loader's type; the base makes a plain node (autoreleased).
    virtual fenmo2d::Node* createNode(fenmo2d::Node* parent, SNVReader* reader);

    // Parsers. A value holding another member than the type reads gives that member's default.
    virtual fenmo2d::Vec2 parsePropTypePosition(fenmo2d::Node* node, fenmo2d::Node* parent, SNVReader* reader,
                                                const ScenovaInfo::Value& value,
                                                const std::string& propertyName);
    virtual fenmo2d::Vec2 parsePropTypePoint(fenmo2d::Node* node, fenmo2d::Node* parent, SNVReader* reader,
                                             const ScenovaInfo::Value& value);
    virtual fenmo2d::Vec2 parsePropTypePointLock(fenmo2d::Node* node, fenmo2d::Node* parent,
                                                 SNVReader* reader, const ScenovaInfo::Value& value);
    virtual fenmo2d::Size parsePropTypeSize(fenmo2d::Node* node, fenmo2d::Node* parent, SNVReader* reader,
                                            const ScenovaInfo::Value& value);
    // Also sets the node's scale at once. Returns (scale x, scale y).
    virtual fenmo2d::Vec2 parsePropTypeScaleLock(fenmo2d::Node* node, fenmo2d::Node* parent,
                                                 SNVReader* reader, const ScenovaInfo::Value& value,
                                                 const std::string& propertyName);
    virtual float parsePropTypeFloat(fenmo2d::Node* node, fenmo2d::Node* parent, SNVReader* reader,
                                     const ScenovaInfo::Value& value);
    virtual float parsePropTypeDegrees(fenmo2d::Node* node, fenmo2d::Node* parent, SNVReader* reader,
                                       const ScenovaInfo::Value& value, const std::string& propertyName);
    virtual float parsePropTypeFloatScale(fenmo2d::Node* node, fenmo2d::Node* parent, SNVReader* reader,
                                          const ScenovaInfo::Value& value);
    virtual int parsePropTypeInteger(fenmo2d::Node* node, fenmo2d::Node* parent, SNVReader* reader,
                                     const ScenovaInfo::Value& value);
    virtual int parsePropTypeIntegerLabeled(fenmo2d::Node* node, fenmo2d::Node* parent, SNVReader* reader,
                                            const ScenovaInfo::Value& value);
    // (value, variance).
    virtual fenmo2d::Vec2 parsePropTypeFloatVar(fenmo2d::Node* node, fenmo2d::Node* parent, SNVReader* reader,
                                                const ScenovaInfo::Value& value);
    virtual bool parsePropTypeCheck(fenmo2d::Node* node, fenmo2d::Node* parent, SNVReader* reader,
                                    const ScenovaInfo::Value& value, const std::string& propertyName);
    // The frame, the default empty picture's frame when it is missing, or null.
    virtual fenmo2d::SpriteFrame* parsePropTypeSpriteFrame(fenmo2d::Node* node, fenmo2d::Node* parent,
                                                           SNVReader* reader, const ScenovaInfo::Value& value,
                                                           const std::string& propertyName);
    // The picture of the root path plus the name, or null.
    virtual fenmo2d::Texture2D* parsePropTypeTexture(fenmo2d::Node* node, fenmo2d::Node* parent,
                                                     SNVReader* reader, const ScenovaInfo::Value& value);
    // A cached frame of that name, else a whole-picture frame of the picture, else null.
    virtual fenmo2d::SpriteFrame* parsePropTypeTexture2(fenmo2d::Node* node, fenmo2d::Node* parent,
                                                        SNVReader* reader, const ScenovaInfo::Value& value);
    virtual uint8_t parsePropTypeByte(fenmo2d::Node* node, fenmo2d::Node* parent, SNVReader* reader,
                                      const ScenovaInfo::Value& value, const std::string& propertyName);
    virtual fenmo2d::Color3B parsePropTypeColor3(fenmo2d::Node* node, fenmo2d::Node* parent,
                                                 SNVReader* reader, const ScenovaInfo::Value& value,
                                                 const std::string& propertyName);
    virtual ColorVariance parsePropTypeColor4FVar(fenmo2d::Node* node, fenmo2d::Node* parent,
                                                  SNVReader* reader, const ScenovaInfo::Value& value);
    virtual FlipFlags parsePropTypeFlip(fenmo2d::Node* node, fenmo2d::Node* parent, SNVReader* reader,
                                        const ScenovaInfo::Value& value);
    virtual fenmo2d::BlendFunc parsePropTypeBlendFunc(fenmo2d::Node* node, fenmo2d::Node* parent,
                                                      SNVReader* reader, const ScenovaInfo::Value& value);
    // The string-table entry; handleProperties puts the root path in front.
    virtual std::string parsePropTypeFntFile(fenmo2d::Node* node, fenmo2d::Node* parent, SNVReader* reader,
                                             const ScenovaInfo::Value& value);
    virtual std::string parsePropTypeString(fenmo2d::Node* node, fenmo2d::Node* parent, SNVReader* reader,
                                            const ScenovaInfo::Value& value);
    virtual std::string parsePropTypeText(fenmo2d::Node* node, fenmo2d::Node* parent, SNVReader* reader,
                                          const ScenovaInfo::Value& value);
    virtual std::string parsePropTypeFontTTF(fenmo2d::Node* node, fenmo2d::Node* parent, SNVReader* reader,
                                             const ScenovaInfo::Value& value);
    // Null when the callback does not resolve.
    virtual std::unique_ptr<BlockData> parsePropTypeBlock(fenmo2d::Node* node, fenmo2d::Node* parent,
                                                          SNVReader* reader, const ScenovaInfo::Value& value);
    virtual std::unique_ptr<BlockControlData> parsePropTypeBlockControl(fenmo2d::Node* node,
                                                                        fenmo2d::Node* parent,
                                                                        SNVReader* reader,
                                                                        const ScenovaInfo::Value& value);
    // Reads the embedded file; its root (autoreleased) or null.
    virtual fenmo2d::Node* parsePropTypeSNVFile(fenmo2d::Node* node, fenmo2d::Node* parent, SNVReader* reader,
                                                const ScenovaInfo::Value& value);
    virtual fenmo2d::Vec2 parsePropTypeFloatXY(fenmo2d::Node* node, fenmo2d::Node* parent, SNVReader* reader,
                                               const ScenovaInfo::Value& value);
    virtual std::string parsePropTypeSpineSkel(fenmo2d::Node* node, fenmo2d::Node* parent, SNVReader* reader,
                                               const ScenovaInfo::Value& value);
    virtual std::string parsePropTypeSpineAtlas(fenmo2d::Node* node, fenmo2d::Node* parent, SNVReader* reader,
                                                const ScenovaInfo::Value& value);
    virtual spine::SkeletonFrame parsePropTypeSkelFrame(fenmo2d::Node* node, fenmo2d::Node* parent,
                                                        SNVReader* reader, const ScenovaInfo::Value& value,
                                                        const std::string& propertyName);

    // Handlers. The base applies the names of a plain node; other names are
    // logged as unexpected, or kept as custom properties (integer, float, check, string).
    virtual void onHandlePropTypePosition(fenmo2d::Node* node, fenmo2d::Node* parent,
                                          const std::string& propertyName, const fenmo2d::Vec2& position,
                                          SNVReader* reader);
    virtual void onHandlePropTypePoint(fenmo2d::Node* node, fenmo2d::Node* parent,
                                       const std::string& propertyName, const fenmo2d::Vec2& point,
                                       SNVReader* reader);
    virtual void onHandlePropTypePointLock(fenmo2d::Node* node, fenmo2d::Node* parent,
                                           const std::string& propertyName, const fenmo2d::Vec2& pointLock,
                                           SNVReader* reader);
    virtual void onHandlePropTypeSize(fenmo2d::Node* node, fenmo2d::Node* parent,
                                      const std::string& propertyName, const fenmo2d::Size& size,
                                      SNVReader* reader);
    virtual void onHandlePropTypeScaleLock(fenmo2d::Node* node, fenmo2d::Node* parent,
                                           const std::string& propertyName, const fenmo2d::Vec2& scaleLock,
                                           SNVReader* reader);
    virtual void onHandlePropTypeFloat(fenmo2d::Node* node, fenmo2d::Node* parent,
                                       const std::string& propertyName, float value, SNVReader* reader);
    virtual void onHandlePropTypeDegrees(fenmo2d::Node* node, fenmo2d::Node* parent,
                                         const std::string& propertyName, float degrees, SNVReader* reader);
    virtual void onHandlePropTypeFloatScale(fenmo2d::Node* node, fenmo2d::Node* parent,
                                            const std::string& propertyName, float floatScale,
                                            SNVReader* reader);
    virtual void onHandlePropTypeInteger(fenmo2d::Node* node, fenmo2d::Node* parent,
                                         const std::string& propertyName, int value, SNVReader* reader);
    virtual void onHandlePropTypeIntegerLabeled(fenmo2d::Node* node, fenmo2d::Node* parent,
                                                const std::string& propertyName, int value,
                                                SNVReader* reader);
    virtual void onHandlePropTypeFloatVar(fenmo2d::Node* node, fenmo2d::Node* parent,
                                          const std::string& propertyName, const fenmo2d::Vec2& floatVar,
                                          SNVReader* reader);
    virtual void onHandlePropTypeFloatXY(fenmo2d::Node* node, fenmo2d::Node* parent,
                                         const std::string& propertyName, const fenmo2d::Vec2& floatXY,
                                         SNVReader* reader);
    virtual void onHandlePropTypeCheck(fenmo2d::Node* node, fenmo2d::Node* parent,
                                       const std::string& propertyName, bool check, SNVReader* reader);
    // The frame may be null.
    virtual void onHandlePropTypeSpriteFrame(fenmo2d::Node* node, fenmo2d::Node* parent,
                                             const std::string& propertyName,
                                             fenmo2d::SpriteFrame* spriteFrame, SNVReader* reader);
    // Never called: animation properties go to onHandlePropTypeInteger.
    virtual void onHandlePropTypeAnimation(fenmo2d::Node* node, fenmo2d::Node* parent,
                                           const std::string& propertyName, int animation, SNVReader* reader);
    // The texture may be null.
    virtual void onHandlePropTypeTexture(fenmo2d::Node* node, fenmo2d::Node* parent,
                                         const std::string& propertyName, fenmo2d::Texture2D* texture,
                                         SNVReader* reader);
    virtual void onHandlePropTypeByte(fenmo2d::Node* node, fenmo2d::Node* parent,
                                      const std::string& propertyName, uint8_t byte, SNVReader* reader);
    virtual void onHandlePropTypeColor3(fenmo2d::Node* node, fenmo2d::Node* parent,
                                        const std::string& propertyName, const fenmo2d::Color3B& color,
                                        SNVReader* reader);
    virtual void onHandlePropTypeColor4FVar(fenmo2d::Node* node, fenmo2d::Node* parent,
                                            const std::string& propertyName, const ColorVariance& colorVar,
                                            SNVReader* reader);
    virtual void onHandlePropTypeFlip(fenmo2d::Node* node, fenmo2d::Node* parent,
                                      const std::string& propertyName, const FlipFlags& flip,
                                      SNVReader* reader);
    virtual void onHandlePropTypeBlendFunc(fenmo2d::Node* node, fenmo2d::Node* parent,
                                           const std::string& propertyName,
                                           const fenmo2d::BlendFunc& blendFunc, SNVReader* reader);
    virtual void onHandlePropTypeFntFile(fenmo2d::Node* node, fenmo2d::Node* parent,
                                         const std::string& propertyName, const std::string& fntFile,
                                         SNVReader* reader);
    virtual void onHandlePropTypeString(fenmo2d::Node* node, fenmo2d::Node* parent,
                                        const std::string& propertyName, const std::string& value,
                                        SNVReader* reader);
    virtual void onHandlePropTypeText(fenmo2d::Node* node, fenmo2d::Node* parent,
                                      const std::string& propertyName, const std::string& text,
                                      SNVReader* reader);
    virtual void onHandlePropTypeFontTTF(fenmo2d::Node* node, fenmo2d::Node* parent,
                                         const std::string& propertyName, const std::string& fontTTF,
                                         SNVReader* reader);
    // Called also when the block did not resolve (null); the data lives until the handler returns.
    virtual void onHandlePropTypeBlock(fenmo2d::Node* node, fenmo2d::Node* parent,
                                       const std::string& propertyName, BlockData* blockData,
                                       SNVReader* reader);
    // Called only with resolved data; it lives until the handler returns.
    virtual void onHandlePropTypeBlockControl(fenmo2d::Node* node, fenmo2d::Node* parent,
                                              const std::string& propertyName,
                                              BlockControlData* blockControlData, SNVReader* reader);
    // The embedded root may be null.
    virtual void onHandlePropTypeSNVFile(fenmo2d::Node* node, fenmo2d::Node* parent,
                                         const std::string& propertyName, fenmo2d::Node* fileNode,
                                         SNVReader* reader);
    virtual void onHandlePropTypeSpineSkel(fenmo2d::Node* node, fenmo2d::Node* parent,
                                           const std::string& propertyName, const std::string& skelFile,
                                           SNVReader* reader);
    virtual void onHandlePropTypeSpineAtlas(fenmo2d::Node* node, fenmo2d::Node* parent,
                                            const std::string& propertyName, const std::string& atlasFile,
                                            SNVReader* reader);
    virtual void onHandlePropTypeSkelFrame(fenmo2d::Node* node, fenmo2d::Node* parent,
                                           const std::string& propertyName, const spine::SkeletonFrame& frame,
                                           SNVReader* reader);

  protected:
    NodeLoader() = default;

    // Logs "Unexpected property: '%s'!".
    static void logUnexpectedProperty(const std::string& propertyName);

    fenmo2d::ValueMap _customProperties;
};

} // namespace scenova

// Declares `static T* create()` returning a new autoreleased loader of a
// NodeLoader subclass T with a default constructor.
#define SCENOVA_NODELOADER_CREATE(T)                                                                         \
    static T* create()                                                                                       \
    {                                                                                                        \
        T* loader = new (std::nothrow) T();                                                                  \
        if (loader) loader->autorelease();                                                                   \
        return loader;                                                                                       \
    }
