#pragma once

// One goal of a level as the goal panel, the goal tip and the level popup
// show it: the goal kind's picture and the count still to collect. Built as
// part of the file that holds it (its own layout is "IG_CellGoal.scenova").
// Main thread only.

#include <string>

#include "LevelLayerHooks.h"
#include "RIdezLayer.h"

class CellGoal : public RIdezLayer, public GoalCellView
{
  public:
    static constexpr const char* kSceneFile = "IG_CellGoal.scenova";

    // A row holds four cells, left to right; the first `goals` are used.
    static constexpr int kRowCells = 4;

    static CellGoal* create();
    // Shifts the row right by (kRowCells - goals) half spacings, the spacing
    // being the distance from the first to the last cell over 3, so that the
    // used cells stand centred. Relative: once per row.
    static void centreRow(fenmo2d::Node* row, fenmo2d::Node* first, fenmo2d::Node* last, int goals);
    // A cell read from its own layout file, not yet in a parent; null when unreadable.
    static CellGoal* Layer();

    // Binds "spGoal" and "lbGoal" (each missing one is logged and stays null).
    void onNodeLoaded(fenmo2d::Node* node, scenova::NodeLoader* nodeLoader) override;

    fenmo2d::Node* getCellNode() override { return this; }
    fenmo2d::Sprite* getSpGoal() override { return _spGoal; }
    fenmo2d::Label* getLbGoal() override { return _lbGoal; }
    // The sprite frame of that name (kept as it was when no sheet has it) and the count, unclamped.
    void initLevelGoalInfo(const std::string& picture, int count) override;

  protected:
    CellGoal() = default;

  private:
    fenmo2d::Sprite* _spGoal = nullptr;
    fenmo2d::Label* _lbGoal = nullptr;
};

class CellGoalLoader : public scenova::LayerLoader
{
  public:
    SCENOVA_NODELOADER_CREATE(CellGoalLoader)

    fenmo2d::Node* createNode(fenmo2d::Node* parent, scenova::SNVReader* reader) override;

  protected:
    CellGoalLoader() = default;
};
