#pragma once

#include <string>
#include <vector>

#include "CtlLevelData.h"
#include "CtlMoveLimit.h"
#include "LevelLayerHooks.h"

// The in-game layer's hooks as a test sees them: every call is noted (the
// moves display with the count it would show); the nodes are the test's own.
class FakeLevelLayer : public LevelLayerHooks
{
  public:
    fenmo2d::Node* getLyEfx() override { return efx; }
    fenmo2d::Node* getLyScore() override { return score; }
    fenmo2d::Label* getScoreLabel() override { return label; }
    fenmo2d::Sprite* getSpScoreProgress() override { return bar; }
    void updateMove() override
    {
        calls.push_back("move " + std::to_string(CtlMoveLimit::getInstance()->getMoveLimit()));
    }
    void playMoveLeft10Anim() override { calls.push_back("left10"); }
    void playMoveLeft5Anim() override { calls.push_back("left5"); }
    void playRoleMoveLeftAnim() override { calls.push_back("role"); }

    fenmo2d::Node* efx = nullptr;
    fenmo2d::Node* score = nullptr;
    fenmo2d::Label* label = nullptr;
    fenmo2d::Sprite* bar = nullptr;
    std::vector<std::string> calls;
};

// Installs the hooks for the life of a test and a level of the given limit in the holder.
struct LevelScope
{
    explicit LevelScope(FakeLevelLayer* layer) { LevelLayerHooks::install(layer); }
    ~LevelScope()
    {
        LevelLayerHooks::install(nullptr);
        CtlLevelData::getInstance()->freeMemory();
    }

    static void loadLevel(int limit, bool timeLevel, std::vector<float> targets = {1000, 2000, 3000})
    {
        s_level_data level;
        level.lvId = 7;
        level.moveLimit = limit;
        level.timeLevel = timeLevel;
        level.scoreTargets = std::move(targets);
        CtlLevelData::getInstance()->setLevel(level);
    }
};
