#pragma once

// The root of the level scene, read from "davGameLayer.scenova": it holds
// the in-game layer (LyGame) and adds nothing of its own. Main thread only.

#include "RIdezLayer.h"

class DavGameLayer : public RIdezLayer
{
  public:
    static constexpr const char* kSceneFile = "davGameLayer.scenova";

    static DavGameLayer* create();
    // A new level scene's root, not yet in a scene, with the level layer, the
    // board and the goal cells made through their loaders; null when the file
    // cannot be read.
    static DavGameLayer* Layer();

  protected:
    DavGameLayer() = default;
};

class DavGameLayerLoader : public scenova::LayerLoader
{
  public:
    SCENOVA_NODELOADER_CREATE(DavGameLayerLoader)

    fenmo2d::Node* createNode(fenmo2d::Node* parent, scenova::SNVReader* reader) override;

  protected:
    DavGameLayerLoader() = default;
};
