#pragma once

// The exit confirmation of the map: confirm ends the application; either
// close button, or the first Back key, plays "out" and removes the popup.
// Main thread only.

#include "RIdezLayer.h"

class RIdezBtn;

class LyExitGame : public RIdezLayer
{
  public:
    static constexpr const char* kSceneFile = "lyExitGame.scenova";
    static constexpr const char* kRemoveKey = "REMOVE";

    static LyExitGame* create();
    // A new popup read from kSceneFile, not yet in a parent; null (logged) when unreadable.
    static LyExitGame* Layer();

    void onNodeLoaded(fenmo2d::Node* node, scenova::NodeLoader* nodeLoader) override;
    void onKeyBack() override;

    void onConfirmClick(RIdezBtn* button, int tag);
    void onCloseClick(RIdezBtn* button, int tag);
    void onCloseXClick(RIdezBtn* button, int tag);
    void remove();

  protected:
    LyExitGame() = default;
};

class LyExitGameLoader : public scenova::LayerLoader
{
  public:
    SCENOVA_NODELOADER_CREATE(LyExitGameLoader)

    fenmo2d::Node* createNode(fenmo2d::Node* parent, scenova::SNVReader* reader) override;

  protected:
    LyExitGameLoader() = default;
};
