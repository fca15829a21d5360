#pragma once

// The base of every screen, popup, widget and effect built from a scene file:
// it keeps the file's named members, holds the file's animation manager and
// plays its timelines by name, fits nodes to the screen's shape and routes
// the Back key to onKeyBack().

#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "2d/Layer.h"
#include "LayerLoader.h"
#include "SNVCallbacks.h"
#include "SNVReader.h"

namespace fenmo2d {
class Label;
class ParticleSystemQuad;
class Sprite;
} // namespace fenmo2d

// Scene ids handed to LayerWillShow; the scenes that use them give the values.
enum CoreEM_SCENE : int;

class RIdezLayer : public fenmo2d::Layer,
                   public scenova::SNVSelectorResolver,
                   public scenova::SNVMemberVariableAssigner,
                   public scenova::NodeLoaderListener
{
  public:
    // Schedule key of iPlayAnimOnce's removal.
    static constexpr const char* kPlayOnceRemoveKey = "iPlayAnimOnce_REMOVE";
    // The height every design shape is compared against, whatever the design height.
    static constexpr double kDesignShapeHeight = 1136.0;

    static RIdezLayer* create();
    ~RIdezLayer() override;

    // Reads a scene file whose root class derives from RIdezLayer, with the
    // "RIdezLayer" and "RIdezBtn" node types registered, and hands the read's
    // animation managers to the root. The root (autoreleased) or null.
    static fenmo2d::Node* Layer(std::string file);
    // Reads a scene file with the default node types and these loaders
    // registered in order, and hands the read's animation managers to the root
    // when it is an RIdezLayer. The root (autoreleased) or null.
    static fenmo2d::Node*
    readScene(const std::string& file,
              std::initializer_list<std::pair<const char*, scenova::NodeLoader*>> loaders);

    virtual void LayerWillHidden() {}
    virtual void LayerWillShow(CoreEM_SCENE) {}
    // Back key hook; popups act only while isBackKeyPressed() is still false.
    virtual void onKeyBack() {}

    scenova::SEL_MenuHandler onResolveSNVCCMenuItemSelector(fenmo2d::Ref* target,
                                                            const std::string& selectorName) override;
    scenova::SEL_ControlHandler onResolveSNVCCControlSelector(fenmo2d::Ref* target,
                                                              const std::string& selectorName) override;
    // Records a named node of this layer's file; the first node of a name stays.
    bool onAssignSNVMemberVariable(fenmo2d::Ref* target, const std::string& memberName,
                                   fenmo2d::Node* node) override;
    void onNodeLoaded(fenmo2d::Node* node, scenova::NodeLoader* nodeLoader) override;
    // A plain RIdezLayer with this one's layer settings; its members and timelines come
    // from the read that makes it. Null for a subclass.
    fenmo2d::Node* cloneSettings() const override;

    // Takes this layer's manager from the read's map (none when absent), then
    // passes the map on to every named child that is an RIdezLayer.
    virtual void setAnimManager(std::shared_ptr<scenova::SNVAnimationManagerMap> managers);
    // Seconds of the named sequence; 0 without a manager or sequence.
    virtual float iAnimTime(const std::string& name);
    virtual void iPlayAnim(const std::string& name);
    // Plays the sequence, then calls `callback` once on this layer after the
    // sequence's duration, under `key` (unscheduling the key cancels it).
    virtual void iPlayAnim(const std::string& name, std::function<void(float)> callback, std::string key);
    // Plays the sequence and removes this layer from its parent after its duration.
    virtual void iPlayAnimOnce(const std::string& name);

    // Reacts to the Back key only: onKeyBack(), then marks the layer and stops the event.
    void onKeyReleased(fenmo2d::EventKeyboard::KeyCode keyCode, fenmo2d::Event* event) override;

    // Speeds of 0 and below are ignored.
    void setAnimSpeed(float speed);
    scenova::SNVAnimationManager* getAnimManager() const { return _animManager; }
    bool isBackKeyPressed() const { return _backKeyPressed; }

    // The recorded member of that name, or null; the typed forms are null for another type too.
    fenmo2d::Node* getByName(const std::string& name) const;
    fenmo2d::Sprite* getSprite(const std::string& name) const;
    fenmo2d::Label* getLabel(const std::string& name) const;
    fenmo2d::ParticleSystemQuad* getParticle(const std::string& name) const;
    RIdezLayer* getCoreLayer(const std::string& name) const;

    // The toolkit's failed-assertion line "<what> function:<function> line:<line>"; the caller goes on.
    static void assertLine(const char* what, const char* function, int line);
    // The recorded member as a T; null, after the assertion line with the caller's
    // function and source line, when it is missing or of another type.
    template <class T> T* bindMember(const char* name, const char* function, int line) const
    {
        T* member = dynamic_cast<T*>(getByName(name));
        if (!member) assertLine(name, function, line);
        return member;
    }

    // Screen fitting of the given node, laid out for `design`: compares the
    // visible shape r = height / width with k = 1136 / design width. Wider
    // than the design (r < k) fits the width, taller (r > k) the height.
    static void SmartScaleHeight(fenmo2d::Layer* layer, fenmo2d::Size design);
    static void SmartScaleHeightNode(fenmo2d::Node* node, fenmo2d::Size design);
    // As SmartScaleHeightNode, stretching along the fitted axis only.
    static void SmartScaleHeightNodeAds(fenmo2d::Node* node, fenmo2d::Size design);
    // Stretches x to the visible width on screens wider than the design; else nothing.
    static void SmartScaleHeightMap(fenmo2d::Layer* layer, fenmo2d::Size design);
    // The x stretch SmartScaleHeightMap would apply (1.0 when none); *stretched is 1 or 0.
    static float SmartScaleHeightMapRatio(fenmo2d::Layer* layer, fenmo2d::Size design, int* stretched);

    // Moves this layer under `parent` keeping its running actions and schedules.
    void changeToOtherParent(fenmo2d::Node* parent);

    // Makes the layer modal: every touch that its own buttons leave is taken
    // here, so nothing drawn below it (a board, another screen) gets it.
    void takeTouchesBelow();

  protected:
    RIdezLayer() = default;
    // readScene's read, with the library's loaders.
    static fenmo2d::Node* readSceneWith(const std::string& file, scenova::NodeLoaderLibrary* library);

    scenova::SNVAnimationManager* _animManager = nullptr; // retained
    bool _backKeyPressed = false;
    std::map<std::string, fenmo2d::Node*> _members; // owned by the node tree
};

class RIdezLayerLoader : public scenova::LayerLoader
{
  public:
    SCENOVA_NODELOADER_CREATE(RIdezLayerLoader)

    fenmo2d::Node* createNode(fenmo2d::Node* parent, scenova::SNVReader* reader) override;
    bool buildsCopyableNodes() const override;

  protected:
    RIdezLayerLoader() = default;
};
