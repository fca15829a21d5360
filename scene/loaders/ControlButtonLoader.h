/*
 * Declares the loader that builds control buttons: it overrides the handlers for the value types
 * in which a button has names of its own, and leaves other types and names to ControlLoader and,
 * through it, NodeLoader.
 */
#pragma once

#include "ControlLoader.h"

namespace scenova {

// Loader of "CCControlButton": an engine control button with its defaults.
// Per-state names end in "|1" (normal), "|2" (highlighted) or "|3" (disabled,
// the control's state 4): "title", "titleTTF", "titleTTFSize", "titleColor",
// "backgroundSpriteFrame". Also "zoomOnTouchDown", "preferedSize",
// "scaleRatio", "labelAnchorPoint" and the control names.
class ControlButtonLoader : public ControlLoader
{
  public:
    SCENOVA_NODELOADER_CREATE(ControlButtonLoader)

    fenmo2d::Node* createNode(fenmo2d::Node* parent, SNVReader* reader) override;
    // "enabled" and "selected" are not matched here; they reach the control through the
    // ControlLoader version.
    void onHandlePropTypeCheck(fenmo2d::Node* node, fenmo2d::Node* parent, const std::string& propertyName,
                               bool check, SNVReader* reader) override;
    // Sets the title font size of one state; a name without a valid state ending is passed on.
    void onHandlePropTypeFloatScale(fenmo2d::Node* node, fenmo2d::Node* parent,
                                    const std::string& propertyName, float floatScale,
                                    SNVReader* reader) override;
    void onHandlePropTypeSize(fenmo2d::Node* node, fenmo2d::Node* parent, const std::string& propertyName,
                              const fenmo2d::Size& size, SNVReader* reader) override;
    // A null frame under a matching name changes nothing and is not passed on.
    void onHandlePropTypeSpriteFrame(fenmo2d::Node* node, fenmo2d::Node* parent,
                                     const std::string& propertyName, fenmo2d::SpriteFrame* spriteFrame,
                                     SNVReader* reader) override;
    void onHandlePropTypeFloat(fenmo2d::Node* node, fenmo2d::Node* parent, const std::string& propertyName,
                               float value, SNVReader* reader) override;
    void onHandlePropTypePoint(fenmo2d::Node* node, fenmo2d::Node* parent, const std::string& propertyName,
                               const fenmo2d::Vec2& point, SNVReader* reader) override;
    // Sets the text of one state, for example "title|1" for normal.
    void onHandlePropTypeString(fenmo2d::Node* node, fenmo2d::Node* parent, const std::string& propertyName,
                                const std::string& value, SNVReader* reader) override;
    // The font name goes to the button unchanged, with no check here of what it names.
    void onHandlePropTypeFontTTF(fenmo2d::Node* node, fenmo2d::Node* parent, const std::string& propertyName,
                                 const std::string& fontTTF, SNVReader* reader) override;
    // Needs the full name with its ending: "titleColor|2" is taken, "titleColor" is not.
    void onHandlePropTypeColor3(fenmo2d::Node* node, fenmo2d::Node* parent, const std::string& propertyName,
                                const fenmo2d::Color3B& color, SNVReader* reader) override;

  protected:
    // Protected, so code outside the class and its subclasses cannot construct a loader directly.
    ControlButtonLoader() = default;
};

} // namespace scenova
