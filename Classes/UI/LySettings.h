#pragma once

// The settings popup of the level screen: music and sound switches, back to
// the map and retry. Leaving the level reports the quit to the level
// statistics once the player has confirmed it: at once with the power system
// on (the way out goes straight through the loading overlay), on the quit
// confirmation's accept with it off. Main thread only.

#include "RIdezLayer.h"

class MySwitchBtn;
class RIdezBtn;

// The one popup over a level or the map at a time carries this tag.
inline constexpr int kOnePopupTag = 1031;

// Adds a new popup of its kind (Popup::Layer()) under the tag to `parent`;
// null, and nothing added, while `parent` already has a child with the tag or
// the popup cannot be read.
template <class Popup> Popup* openUnderPopupTag(fenmo2d::Node* parent)
{
    if (!parent || parent->getChildByTag(kOnePopupTag)) return nullptr;
    Popup* popup = Popup::Layer();
    if (!popup) return nullptr;
    popup->setTag(kOnePopupTag);
    parent->addChild(popup);
    return popup;
}

class LySettings : public RIdezLayer
{
  public:
    static constexpr const char* kSceneFile = "lySettings.scenova";
    static constexpr const char* kRemoveKey = "remove";

    static LySettings* create();
    // A new popup read from kSceneFile, not yet in a parent; null (logged) when unreadable.
    static LySettings* Layer();
    // The level's settings button: the popup under the one-popup tag on `parent` (see openUnderPopupTag).
    static LySettings* open(fenmo2d::Node* parent) { return openUnderPopupTag<LySettings>(parent); }

    void onNodeLoaded(fenmo2d::Node* node, scenova::NodeLoader* nodeLoader) override;
    void onKeyBack() override;

    // Hides "btnBackToMap" and "btnRetry".
    void disPlayToMap();

    void onClose(RIdezBtn* button, int tag);
    void onMusic(RIdezBtn* button, int tag);
    void onSound(RIdezBtn* button, int tag);
    void onBackToMap(RIdezBtn* button, int tag);
    void onRetry(RIdezBtn* button, int tag);

  protected:
    LySettings() = default;

  private:
    // Leaves the level: retry reopens the level's popup on the map.
    void leaveLevel(bool retry);
    static void reportQuit();
    // A way out that could not be taken leaves its buttons tappable again.
    void rearmWayOut();

    RIdezBtn* _btnClose = nullptr;
    MySwitchBtn* _btnSwitchMusic = nullptr;
    MySwitchBtn* _btnSwitchSound = nullptr;
    RIdezBtn* _btnBackToMap = nullptr;
    RIdezBtn* _btnRetry = nullptr;
};

class LySettingsLoader : public scenova::LayerLoader
{
  public:
    SCENOVA_NODELOADER_CREATE(LySettingsLoader)

    fenmo2d::Node* createNode(fenmo2d::Node* parent, scenova::SNVReader* reader) override;

  protected:
    LySettingsLoader() = default;
};
