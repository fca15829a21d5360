#pragma once

// The map's lives counter while the power system is on: the number of lives,
// followed through "EVENT_LIFE_CHANGE" for as long as it lives. It publishes
// the world position of its background ("sp_lbBg") as
// game::_ig_mapPower_wldpos when it enters: the point lives fly from and to.
// The map's scene file builds it. Main thread only.

#include "OwnedEventListener.h"
#include "RIdezLayer.h"

namespace fenmo2d {
class Label;
class Sprite;
} // namespace fenmo2d

class IG_MapPower : public RIdezLayer
{
  public:
    static constexpr const char* kSceneFile = "IG_MapPower.scenova";

    static IG_MapPower* create();
    // A widget read from kSceneFile; null when unreadable (the map's own read builds it).
    static IG_MapPower* Layer();

    // Listens to the lives.
    bool init() override;
    void onEnter() override;
    void onNodeLoaded(fenmo2d::Node* node, scenova::NodeLoader* nodeLoader) override;

    void updateLb();

  protected:
    IG_MapPower() = default;

  private:
    fenmo2d::Label* _lbLife = nullptr;
    fenmo2d::Sprite* _spLbBg = nullptr;
    OwnedEventListener _lifeListener;
};

class IG_MapPowerLoader : public scenova::LayerLoader
{
  public:
    SCENOVA_NODELOADER_CREATE(IG_MapPowerLoader)

    fenmo2d::Node* createNode(fenmo2d::Node* parent, scenova::SNVReader* reader) override;

  protected:
    IG_MapPowerLoader() = default;
};
