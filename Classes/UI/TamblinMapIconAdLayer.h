#pragma once

#include <string>

#include "2d/Layer.h"
#include "HouseAdSceneOwner.h"
#include "LayerLoader.h"
#include "SNVAnimationManager.h"
#include "SNVCallbacks.h"

// The map's house-ad icon, the scene file "TamblinMapIconAdLayer.scenova":
// each time the layer enters it shows the next ready icon of the map-icon
// placement in "nodeIconAd" (hidden without one); a tap ("onOpenClick")
// opens that ad full screen.
class TamblinMapIconAdLayer : public fenmo2d::Layer,
                              public scenova::NodeLoaderListener,
                              public scenova::SNVMemberVariableAssigner,
                              public scenova::SNVSelectorResolver,
                              public scenova::SNVAnimationManagerDelegate,
                              public HouseAdSceneOwner
{
  public:
    static constexpr const char* kSceneFile = "TamblinMapIconAdLayer.scenova";
    static constexpr const char* kNodeType = "TamblinMapIconAdLayer";

    static TamblinMapIconAdLayer* create();
    // The layer of its own scene file, or null.
    static TamblinMapIconAdLayer* Layer();
    ~TamblinMapIconAdLayer() override;

    void setAnimationManager(scenova::SNVAnimationManager* manager);
    void setContent() {}
    void onEnter() override;
    void onExit() override;
    void onOpenClick(fenmo2d::Ref* sender, fenmo2d::extension::Control::EventType event);

    fenmo2d::Node* getIconHost() const { return _nodeIconAd; }
    // The icon layout shown now, "" when hidden.
    const std::string& getShownIcon() const { return _shownIcon; }

    void onNodeLoaded(fenmo2d::Node* node, scenova::NodeLoader* loader) override;
    bool onAssignSNVMemberVariable(fenmo2d::Ref* target, const std::string& name, fenmo2d::Node* node) override;
    scenova::SEL_MenuHandler onResolveSNVCCMenuItemSelector(fenmo2d::Ref*, const std::string&) override
    {
        return nullptr;
    }
    scenova::SEL_ControlHandler onResolveSNVCCControlSelector(fenmo2d::Ref* target, const std::string& name) override;
    void completedAnimationSequenceNamed(const char*) override {}

  private:
    TamblinMapIconAdLayer() = default;

    fenmo2d::Node* _nodeIconAd = nullptr;
    std::string _shownIcon;
};

class TamblinMapIconAdLayerLoader : public scenova::LayerLoader
{
  public:
    SCENOVA_NODELOADER_CREATE(TamblinMapIconAdLayerLoader)
    fenmo2d::Node* createNode(fenmo2d::Node*, scenova::SNVReader*) override { return TamblinMapIconAdLayer::create(); }

  protected:
    TamblinMapIconAdLayerLoader() = default;
};
