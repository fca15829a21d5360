#pragma once

#include <string>

#include "2d/Layer.h"
#include "HouseAdLayoutOwner.h"
#include "extension/Control.h"

namespace fenmo2d::extension {
class ControlButton;
}

// The full-screen house ad of the layout "OrvInterstitialAd.ccbi" (found
// through the search path of the ad's folder): background, content frame,
// close and download buttons, a link to the publisher's page and the strip of
// further house ads. At most one exists; it swallows every touch and the Back
// and Menu keys, so only its close button closes it. Reports go to
// OrvAdLayerController.
class OrvInterstitialAdLayer : public fenmo2d::Layer,
                               public HouseAdLayoutOwner
{
  public:
    static constexpr const char* kLayoutFile = "OrvInterstitialAd.ccbi";
    static constexpr const char* kNodeType = "OrvInterstitialAd";
    static constexpr const char* kCloseTimeline = "close";
    // Above everything of the game.
    static constexpr int kZOrder = 999999;

    static OrvInterstitialAdLayer* create();
    // Replaces the full-screen layer; true when a new one is on the running scene.
    static bool Show();
    // The layer of the layout, or null.
    static OrvInterstitialAdLayer* Layer();
    static OrvInterstitialAdLayer* getInstance();
    ~OrvInterstitialAdLayer() override;

    // Reports the show to the controller.
    void setContent();
    // Closes at once, without the "close" timeline.
    void removeSelf();

    void onEnter() override;
    void onExit() override;
    void onKeyReleased(fenmo2d::EventKeyboard::KeyCode keyCode, fenmo2d::Event* event) override;
    void onKeyPressed(fenmo2d::EventKeyboard::KeyCode keyCode, fenmo2d::Event* event) override;

    void onDownloadClick(fenmo2d::Ref* sender, fenmo2d::extension::Control::EventType event);
    void onCloseClick(fenmo2d::Ref* sender, fenmo2d::extension::Control::EventType event);
    void onUrlClick(fenmo2d::Ref* sender, fenmo2d::extension::Control::EventType event);

    void onNodeLoaded(fenmo2d::Node* node, fenmobuilder::BuilderNodeLoader* loader) override;
    bool onAssignCCBMemberVariable(fenmo2d::Ref* target, const std::string& name, fenmo2d::Node* node) override;
    fenmobuilder::SEL_ControlHandler onResolveCCBCCControlSelector(fenmo2d::Ref* target,
                                                                   const std::string& name) override;
    void completedAnimationSequenceNamed(const char* name) override;

    fenmo2d::extension::ControlButton* getCloseButton() const { return _btnClose; }
    fenmo2d::extension::ControlButton* getDownloadButton() const { return _btnDownload; }
    fenmo2d::Node* getTableViewHost() const { return _nodeTableView; }
    fenmo2d::Node* getWrapper() const { return _layerWrapper; }
    fenmo2d::Node* getBackground() const { return _ndBg; }

  private:
    OrvInterstitialAdLayer() = default;
    // Lets go of the manager's delegate slot and of the current-instance slot.
    void detach();

    fenmo2d::extension::ControlButton* _btnClose = nullptr;
    fenmo2d::extension::ControlButton* _btnDownload = nullptr;
    fenmo2d::Node* _nodeTableView = nullptr;
    fenmo2d::Layer* _layerWrapper = nullptr;
    fenmo2d::Node* _ndBg = nullptr;
};
