#pragma once

// What the level controllers use of the in-game layer: its overlay layers,
// the score widgets, the moves display and its warnings. The in-game layer
// installs itself while it runs and removes itself when it leaves; tests
// install their own. Main thread only; the hooks object is not owned.

#include <string>
#include <vector>

#include "math/Vec2.h"

namespace fenmo2d {
class Label;
class Node;
class Sprite;
} // namespace fenmo2d

// One cell of the goal panel: the goal's picture and its count.
class GoalCellView
{
  public:
    virtual ~GoalCellView() = default;

    // The cell's own node, shown or hidden with its goal.
    virtual fenmo2d::Node* getCellNode() = 0;
    virtual fenmo2d::Sprite* getSpGoal() = 0;
    virtual fenmo2d::Label* getLbGoal() = 0;
    // The picture (a sprite-frame name) and the count in decimal.
    virtual void initLevelGoalInfo(const std::string& picture, int count) = 0;
};

class LevelLayerHooks
{
  public:
    virtual ~LevelLayerHooks() = default;

    // The board-sized overlay for effects and markers.
    virtual fenmo2d::Node* getLyEfx() = 0;
    // The board-sized overlay for floating scores.
    virtual fenmo2d::Node* getLyScore() = 0;
    virtual fenmo2d::Label* getScoreLabel() = 0;
    // The score bar's picture, from which the score controller builds its progress timer.
    virtual fenmo2d::Sprite* getSpScoreProgress() = 0;
    // Shows CtlMoveLimit's remaining count.
    virtual void updateMove() = 0;
    virtual void playMoveLeft10Anim() = 0;
    virtual void playMoveLeft5Anim() = 0;
    virtual void playRoleMoveLeftAnim() = 0;
    // Where new pieces appear before they fall into a spawn cell, in world
    // space; false when the layer has no such point (pieces then start one
    // cell above their spawn cell).
    virtual bool getCandyBornPos(fenmo2d::Vec2* world)
    {
        (void)world;
        return false;
    }
    // The drop-road sign the board places on its exit row; null when none.
    virtual fenmo2d::Node* getDropRoad() { return nullptr; }
    // A replayed step was taken: the next one may be scheduled.
    virtual void playStep() {}
    // The board shakes: both ways, sideways, up and down.
    virtual void tilemapShake() {}
    virtual void tilemapShakeH() {}
    virtual void tilemapShakeV() {}

    // The layer itself: host of its own timers and of the bonus-time effect.
    virtual fenmo2d::Node* getLayerNode() { return nullptr; }
    // The four goal cells, left to right; an entry is null where the scene has no such cell.
    virtual std::vector<GoalCellView*> getPassCondition() { return {}; }
    // Centres the goal panel for that many goals (relative: once per level).
    virtual void updateOrderUI(int goals) { (void)goals; }
    // The role figure's cheer (a goal done with more than 10 moves left) and its bonus-time cheer.
    virtual void playRoleTargetAnim() {}
    virtual void playRoleBonustimeAnim() {}
    // World positions where the falling collectables leave the screen.
    virtual fenmo2d::Vec2 getLeftRemovePos() { return fenmo2d::Vec2::ZERO; }
    virtual fenmo2d::Vec2 getRightRemovePos() { return fenmo2d::Vec2::ZERO; }
    // Target node of the flights into the booster-progress widget, and the widget's update.
    virtual fenmo2d::Node* getBoostInProgressNd() { return nullptr; }
    virtual void updateBoostProgress(int n) { (void)n; }
    // A recorded opening of the gift bag, replayed on the bag the player sees.
    virtual void replayGiftBagTap() {}
    // The level's end: the win popup with its stars, the lose popup with its LOSE_CONDITION.
    virtual void onGameWin(int stars) { (void)stars; }
    virtual void onGameLose(int loseCondition) { (void)loseCondition; }

    // Null removes the installed hooks.
    static void install(LevelLayerHooks* hooks);
    static LevelLayerHooks* current();
    // The installed hooks; with none, logs "<use>: no level layer is open" and answers null.
    static LevelLayerHooks* get(const char* use);
};
