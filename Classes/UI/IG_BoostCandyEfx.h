#pragma once

// A small animated layer that shows a booster flying or popping on the level
// scene: the art of the first booster brought into the level, or, in step
// mode, the extra-moves picture. The level layer flies it to the booster bar
// and to the move counter; the type changers show it over the board. Its
// owner removes it. Main thread only.

#include "RIdezLayer.h"

class IG_BoostCandyEfx : public RIdezLayer
{
  public:
    static constexpr const char* kSceneFile = "IG_BoostCandyEfx.scenova";
    static constexpr const char* kInit = "init";
    static constexpr const char* kStepFrame = "boost_Item_inGame_move.png";
    static constexpr const char* kStepSound = "sound_gameAddLife.mp3";

    static IG_BoostCandyEfx* create();
    // A new layer read from kSceneFile; null when unreadable.
    static IG_BoostCandyEfx* Layer();

    void onNodeLoaded(fenmo2d::Node* node, scenova::NodeLoader* nodeLoader) override;
    // Adds its look and plays "init".
    void onEnter() override;

    // Before it enters.
    void setIsStepBoost(bool step) { _stepBoost = step; }
    bool isStepBoost() const { return _stepBoost; }
    // Seconds of "init".
    float getAnimTime() { return iAnimTime(kInit); }
    void doWork() {}
    fenmo2d::Node* getBoostOutNd() const { return _boostOutNd; }

  protected:
    IG_BoostCandyEfx() = default;

  private:
    fenmo2d::Node* _boostOutNd = nullptr;
    bool _stepBoost = false;
};

class IG_BoostCandyEfxLoader : public scenova::LayerLoader
{
  public:
    SCENOVA_NODELOADER_CREATE(IG_BoostCandyEfxLoader)

    fenmo2d::Node* createNode(fenmo2d::Node* parent, scenova::SNVReader* reader) override;

  protected:
    IG_BoostCandyEfxLoader() = default;
};
