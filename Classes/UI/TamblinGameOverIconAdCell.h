#pragma once

#include <string>

#include "HouseAdSceneOwner.h"
#include "LayerLoader.h"
#include "SNVAnimationManager.h"
#include "SNVCallbacks.h"
#include "extension/TableViewCell.h"

// One icon of the win and lose popups' house-ad list, the scene file
// "TamblinGameOverIconAdCell.scenova": holds one house ad's icon in its node
// "nodeIconAd". Its timeline "close" removes it.
class TamblinGameOverIconAdCell : public scenova::NodeLoaderListener,
                                  public scenova::SNVMemberVariableAssigner,
                                  public scenova::SNVSelectorResolver,
                                  public scenova::SNVAnimationManagerDelegate,
                                  public fenmo2d::extension::TableViewCell,
                                  public HouseAdSceneOwner
{
  public:
    static constexpr const char* kSceneFile = "TamblinGameOverIconAdCell.scenova";
    static constexpr const char* kNodeType = "TamblinGameOverIconAdCell";

    static TamblinGameOverIconAdCell* create();
    // One cell with its animation manager, or null when its scene file cannot be read.
    static TamblinGameOverIconAdCell* Layer();
    ~TamblinGameOverIconAdCell() override;

    // Releases the old manager, keeps the new one (retained) and becomes its delegate.
    void setAnimationManager(scenova::SNVAnimationManager* manager);
    // Puts the icon of the layout at that path into the cell and shows the cell; a missing icon changes nothing.
    void setContent(const std::string& ccbiPath);
    void onExit() override;

    void onDownloadClick(fenmo2d::Ref*, fenmo2d::extension::Control::EventType) {}
    void onCloseClick(fenmo2d::Ref*, fenmo2d::extension::Control::EventType) {}

    fenmo2d::Node* getIconHost() const { return _nodeIconAd; }

    void onNodeLoaded(fenmo2d::Node* node, scenova::NodeLoader* loader) override;
    bool onAssignSNVMemberVariable(fenmo2d::Ref* target, const std::string& name, fenmo2d::Node* node) override;
    scenova::SEL_MenuHandler onResolveSNVCCMenuItemSelector(fenmo2d::Ref*, const std::string&) override
    {
        return nullptr;
    }
    scenova::SEL_ControlHandler onResolveSNVCCControlSelector(fenmo2d::Ref*, const std::string&) override
    {
        return nullptr;
    }
    void completedAnimationSequenceNamed(const char* name) override;

  private:
    TamblinGameOverIconAdCell() = default;

    fenmo2d::Node* _nodeIconAd = nullptr;
};

class TamblinGameOverIconAdCellLoader : public scenova::NodeLoader
{
  public:
    SCENOVA_NODELOADER_CREATE(TamblinGameOverIconAdCellLoader)
    fenmo2d::Node* createNode(fenmo2d::Node*, scenova::SNVReader*) override
    {
        return TamblinGameOverIconAdCell::create();
    }

  protected:
    TamblinGameOverIconAdCellLoader() = default;
};
