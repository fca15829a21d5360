#pragma once

// What the level controllers use of the in-game layer: its overlay layers,
// the score widgets, the moves display and its warnings. The in-game layer
// installs itself while it runs and removes itself when it leaves; tests
// install their own. Main thread only; the hooks object is not owned.

#include "math/Vec2.h"

namespace fenmo2d {
class Label;
class Node;
class Sprite;
} // namespace fenmo2d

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

    // Null removes the installed hooks.
    static void install(LevelLayerHooks* hooks);
    static LevelLayerHooks* current();
    // The installed hooks; with none, logs "<use>: level layer not built yet" and answers null.
    static LevelLayerHooks* get(const char* use);
};
