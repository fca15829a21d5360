#pragma once

// The gift egg of the level popup: it holds the gift box ("giftbox") and
// plays "waitopen" when it enters; the popup then picks its timeline by the
// highest level reached ("1" below the gift level, "3" the first time on
// it). Main thread only.

#include "RIdezLayer.h"

class IG_BoostGiftBox;

class IG_BoostGiftEgg : public RIdezLayer
{
  public:
    static constexpr const char* kWaitTimeline = "waitopen";
    static constexpr const char* kLockedTimeline = "1";
    static constexpr const char* kHatchTimeline = "3";

    static IG_BoostGiftEgg* create();

    void onNodeLoaded(fenmo2d::Node* node, scenova::NodeLoader* nodeLoader) override;
    void onEnter() override;

    IG_BoostGiftBox* getGiftBox() const { return _giftBox; }

  protected:
    IG_BoostGiftEgg() = default;

  private:
    IG_BoostGiftBox* _giftBox = nullptr;
};

class IG_BoostGiftEggLoader : public scenova::LayerLoader
{
  public:
    SCENOVA_NODELOADER_CREATE(IG_BoostGiftEggLoader)

    fenmo2d::Node* createNode(fenmo2d::Node* parent, scenova::SNVReader* reader) override;

  protected:
    IG_BoostGiftEggLoader() = default;
};
