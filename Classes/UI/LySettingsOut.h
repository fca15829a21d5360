#pragma once

// The settings popup of the map: music and sound switches, a rating button
// (the rating prompt opens over the popup) and an exit button, which shows
// the launch-page interstitial and, once it has closed, the exit
// confirmation in the popup's place. Main thread only.

#include "AliveToken.h"
#include "LySettings.h"
#include "RIdezLayer.h"

class MySwitchBtn;
class RIdezBtn;

class LySettingsOut : public RIdezLayer
{
  public:
    static constexpr const char* kSceneFile = "lySettingsOut.scenova";
    static constexpr const char* kRemoveKey = "remove";
    static constexpr const char* kExitOutKey = "removeAni";
    static constexpr const char* kExitPage = "Before";

    static LySettingsOut* create();
    // A new popup read from kSceneFile, not yet in a parent; null (logged) when unreadable.
    static LySettingsOut* Layer();
    // The map's settings button: the popup under the one-popup tag on `parent` (see openUnderPopupTag).
    static LySettingsOut* open(fenmo2d::Node* parent) { return openUnderPopupTag<LySettingsOut>(parent); }

    void onNodeLoaded(fenmo2d::Node* node, scenova::NodeLoader* nodeLoader) override;
    void onKeyBack() override;

    void onClose(RIdezBtn* button, int tag);
    void onMark(RIdezBtn* button, int tag);
    void onMusic(RIdezBtn* button, int tag);
    void onSound(RIdezBtn* button, int tag);
    using RIdezLayer::onExit;
    void onExit(RIdezBtn* button, int tag);

  protected:
    LySettingsOut() = default;

  private:
    // The interstitial has closed (or did not show): the exit confirmation replaces the popup.
    void showExitConfirmation();

    RIdezBtn* _btnClose = nullptr;
    RIdezBtn* _btnMark = nullptr;
    MySwitchBtn* _btnSwitchMusic = nullptr;
    MySwitchBtn* _btnSwitchSound = nullptr;
    RIdezBtn* _btnExit = nullptr;
    // The interstitial's completion may come after the popup has gone.
    AliveToken _alive;
};

class LySettingsOutLoader : public scenova::LayerLoader
{
  public:
    SCENOVA_NODELOADER_CREATE(LySettingsOutLoader)

    fenmo2d::Node* createNode(fenmo2d::Node* parent, scenova::SNVReader* reader) override;

  protected:
    LySettingsOutLoader() = default;
};
