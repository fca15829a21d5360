#pragma once

// The loaders of the engine's node types in legacy layouts. Each takes its
// own property names and hands the rest to its base.

#include "builder/BuilderNodeLoader.h"

namespace fenmobuilder {

// "CCLayer": a plain layer.
class BuilderLayerLoader : public BuilderNodeLoader
{
  public:
    static BuilderLayerLoader* create();
    fenmo2d::Node* createNode(fenmo2d::Node* parent, BuilderReader* reader) override;

    BuilderLayerLoader() = default;
};

// "CCLayerColor": "blendFunc" besides the node names (colour and opacity are node names).
class BuilderLayerColorLoader : public BuilderLayerLoader
{
  public:
    static BuilderLayerColorLoader* create();
    fenmo2d::Node* createNode(fenmo2d::Node* parent, BuilderReader* reader) override;
    void onHandleProperty(fenmo2d::Node* node, fenmo2d::Node* parent, const LayoutProperty& property,
                          BuilderReader* reader) override;

    BuilderLayerColorLoader() = default;
};

// "CCSprite": "displayFrame", "blendFunc".
class BuilderSpriteLoader : public BuilderNodeLoader
{
  public:
    static BuilderSpriteLoader* create();
    fenmo2d::Node* createNode(fenmo2d::Node* parent, BuilderReader* reader) override;
    void onHandleProperty(fenmo2d::Node* node, fenmo2d::Node* parent, const LayoutProperty& property,
                          BuilderReader* reader) override;

    BuilderSpriteLoader() = default;
};

// "CCLabelTTF": a label of a TrueType face, "string", "fontName" (a font file,
// else a system font), "fontSize", "dimensions", "horizontalAlignment", "verticalAlignment".
class BuilderLabelLoader : public BuilderNodeLoader
{
  public:
    static BuilderLabelLoader* create();
    fenmo2d::Node* createNode(fenmo2d::Node* parent, BuilderReader* reader) override;
    void onHandleProperty(fenmo2d::Node* node, fenmo2d::Node* parent, const LayoutProperty& property,
                          BuilderReader* reader) override;

    BuilderLabelLoader() = default;
};

// "VXFrameActionSprite": a frame-index sprite, "frameIndex" and "frameNamePrefix".
class BuilderFrameSpriteLoader : public BuilderSpriteLoader
{
  public:
    static BuilderFrameSpriteLoader* create();
    fenmo2d::Node* createNode(fenmo2d::Node* parent, BuilderReader* reader) override;
    void onHandleProperty(fenmo2d::Node* node, fenmo2d::Node* parent, const LayoutProperty& property,
                          BuilderReader* reader) override;

    BuilderFrameSpriteLoader() = default;
};

// The control names: "enabled", "selected", "ccControl" (the callback).
class BuilderControlLoader : public BuilderLayerLoader
{
  public:
    void onHandleProperty(fenmo2d::Node* node, fenmo2d::Node* parent, const LayoutProperty& property,
                          BuilderReader* reader) override;

    BuilderControlLoader() = default;
};

// "CCControlButton": "zoomOnTouchDown", "preferedSize", "scaleRatio" and the
// per-state "backgroundSpriteFrame|N", "title|N", "titleColor|N",
// "titleTTFSize|N" (N = 1 normal, 2 highlighted, 3 disabled).
class BuilderControlButtonLoader : public BuilderControlLoader
{
  public:
    static BuilderControlButtonLoader* create();
    fenmo2d::Node* createNode(fenmo2d::Node* parent, BuilderReader* reader) override;
    void onHandleProperty(fenmo2d::Node* node, fenmo2d::Node* parent, const LayoutProperty& property,
                          BuilderReader* reader) override;

    BuilderControlButtonLoader() = default;
};

// "EXControlButton": the node button, "zoomOnTouchDown", "preferedSize", "scaleRatio".
class BuilderExControlButtonLoader : public BuilderControlLoader
{
  public:
    static BuilderExControlButtonLoader* create();
    fenmo2d::Node* createNode(fenmo2d::Node* parent, BuilderReader* reader) override;
    void onHandleProperty(fenmo2d::Node* node, fenmo2d::Node* parent, const LayoutProperty& property,
                          BuilderReader* reader) override;

    BuilderExControlButtonLoader() = default;
};

// "CCProgressTimer" and "CCProgressTimerLoader": the picture arrives as
// "progressFrame"; "type", "percentage", "midpoint", "barChangeRate", "reverseDirection".
class BuilderProgressTimerLoader : public BuilderNodeLoader
{
  public:
    static BuilderProgressTimerLoader* create();
    fenmo2d::Node* createNode(fenmo2d::Node* parent, BuilderReader* reader) override;
    void onHandleProperty(fenmo2d::Node* node, fenmo2d::Node* parent, const LayoutProperty& property,
                          BuilderReader* reader) override;

    BuilderProgressTimerLoader() = default;
};

// "CCParticleSystemQuad" (the engine's particle system) and "QRTParticleSystem"
// (the game's copy): "texture" (a picture, or a sprite frame under the switch
// board's rules), "positionType", "emitterMode", "emitFirstFrameEnabled",
// "totalParticles", "duration", "emissionRate", "startColor", "endColor",
// "blendFunc" and the pairs ("posVar", "gravity", "speed", "life", ...).
class BuilderParticleLoader : public BuilderNodeLoader
{
  public:
    enum class Kind
    {
        Engine,
        Copy
    };
    static BuilderParticleLoader* create(Kind kind);
    fenmo2d::Node* createNode(fenmo2d::Node* parent, BuilderReader* reader) override;
    void onHandleProperty(fenmo2d::Node* node, fenmo2d::Node* parent, const LayoutProperty& property,
                          BuilderReader* reader) override;

    explicit BuilderParticleLoader(Kind kind) : _kind(kind) {}

  private:
    Kind _kind;
};

// "CCBFile": a node whose "ccbFile" layout the reader reads in its place.
class BuilderFileLoader : public BuilderNodeLoader
{
  public:
    static BuilderFileLoader* create();

    BuilderFileLoader() = default;
};

} // namespace fenmobuilder
