#pragma once

#include <string>
#include <vector>

#include "2d/Layer.h"
#include "HouseAdSceneOwner.h"
#include "LayerLoader.h"
#include "TamblinClass/TamblinAd/layer/HouseAdIconTable.h"
#include "SNVAnimationManager.h"
#include "SNVCallbacks.h"

class TamblinGameOverIconAdCell;

// The win and lose popups' list of house-ad icons, the scene file
// "TamblinGameOverIconAdLayer.scenova": every ready icon of the game-over
// placement in a horizontal table in "nodeSlide", sliding in from the left
// each time the layer enters; touching an icon opens its full-screen ad. The
// layer hides itself without a ready icon; its timeline "close" removes it.
class TamblinGameOverIconAdLayer : public fenmo2d::Layer,
                                   public scenova::NodeLoaderListener,
                                   public scenova::SNVMemberVariableAssigner,
                                   public scenova::SNVSelectorResolver,
                                   public scenova::SNVAnimationManagerDelegate,
                                   public fenmo2d::extension::TableViewDelegate,
                                   public HouseAdSceneOwner
{
  public:
    static constexpr const char* kSceneFile = "TamblinGameOverIconAdLayer.scenova";
    static constexpr const char* kNodeType = "TamblinGameOverIconAdLayer";
    // The slide takes kSlideStep * (1 + 1/2 + ... + 1/count) seconds.
    static constexpr float kSlideStep = 0.3f;

    static TamblinGameOverIconAdLayer* create();
    // The layer of its own scene file, or null.
    static TamblinGameOverIconAdLayer* Layer();
    // Seconds the slide-in of `count` icons takes.
    static float slideSeconds(int count);
    ~TamblinGameOverIconAdLayer() override;

    void setAnimationManager(scenova::SNVAnimationManager* manager);
    void setContent();
    void onEnter() override;
    void onExit() override;
    void onUrlClick(fenmo2d::Ref* sender, fenmo2d::extension::Control::EventType event);

    fenmo2d::extension::TableView* getTableView() const { return _table.getTableView(); }
    size_t getCellCount() const { return _table.getCellCount(); }
    TamblinGameOverIconAdCell* getCell(size_t i) const;
    void tableCellTouched(fenmo2d::extension::TableView* table, fenmo2d::extension::TableViewCell* cell) override;
    void scrollViewDidScroll(fenmo2d::extension::ScrollView*) override {}
    void scrollViewDidZoom(fenmo2d::extension::ScrollView*) override {}

    void onNodeLoaded(fenmo2d::Node* node, scenova::NodeLoader* loader) override;
    bool onAssignSNVMemberVariable(fenmo2d::Ref* target, const std::string& name, fenmo2d::Node* node) override;
    scenova::SEL_MenuHandler onResolveSNVCCMenuItemSelector(fenmo2d::Ref*, const std::string&) override
    {
        return nullptr;
    }
    scenova::SEL_ControlHandler onResolveSNVCCControlSelector(fenmo2d::Ref* target, const std::string& name) override;
    void completedAnimationSequenceNamed(const char* name) override;

  private:
    TamblinGameOverIconAdLayer() = default;
    // Lets go of every cell (and of each cell's manager).
    void dropCells();

    fenmo2d::Node* _nodeSlide = nullptr;
    HouseAdIconTable _table;
    // The icon record each cell shows (a cell that cannot be built is left out).
    std::vector<int> _recordOfCell;
};

class TamblinGameOverIconAdLayerLoader : public scenova::LayerLoader
{
  public:
    SCENOVA_NODELOADER_CREATE(TamblinGameOverIconAdLayerLoader)
    fenmo2d::Node* createNode(fenmo2d::Node*, scenova::SNVReader*) override
    {
        return TamblinGameOverIconAdLayer::create();
    }

  protected:
    TamblinGameOverIconAdLayerLoader() = default;
};
