#pragma once

// The card that presents the level's goals when a level starts. While its
// timeline "in" plays, board input is locked; at its end the card unlocks
// input, lets a booster brought into the level fly to the booster bar
// (unless the level has a tutorial), starts the level's first turn and
// removes itself. Added by the in-game layer when it enters. Main thread only.

#include <array>

#include "RIdezLayer.h"

class CellGoal;

class LyGameTip : public RIdezLayer
{
  public:
    static constexpr const char* kSceneFile = "lyGameTip.scenova";
    static constexpr const char* kTimeline = "in";
    static constexpr const char* kTimelineKey = "LyGameTip_onEnter";
    static constexpr int kCells = 4;

    static LyGameTip* create();
    // A new tip read from kSceneFile, not yet in a parent; null when unreadable.
    static LyGameTip* Layer();

    void onNodeLoaded(fenmo2d::Node* node, scenova::NodeLoader* nodeLoader) override;
    void onEnter() override;

    CellGoal* getGoalCell(int index) const;

  protected:
    LyGameTip() = default;

  private:
    // The end of "in".
    void onTipEnd();

    std::array<CellGoal*, kCells> _cells{};
    fenmo2d::Node* _order = nullptr;
};

class LyGameTipLoader : public scenova::LayerLoader
{
  public:
    SCENOVA_NODELOADER_CREATE(LyGameTipLoader)

    fenmo2d::Node* createNode(fenmo2d::Node* parent, scenova::SNVReader* reader) override;

  protected:
    LyGameTipLoader() = default;
};
