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
    fenmo2d::Node* getLayerNode() override { return host; }
    std::vector<GoalCellView*> getPassCondition() override { return cells; }
    void updateOrderUI(int goals) override { calls.push_back("order " + std::to_string(goals)); }
    void playRoleTargetAnim() override { calls.push_back("target"); }
    void playRoleBonustimeAnim() override { calls.push_back("bonus"); }
    fenmo2d::Vec2 getLeftRemovePos() override { return leftRemove; }
    fenmo2d::Vec2 getRightRemovePos() override { return rightRemove; }
    void onGameWin(int stars) override { calls.push_back("win " + std::to_string(stars)); }
    void onGameLose(int kind) override { calls.push_back("lose " + std::to_string(kind)); }

    // The calls so far that start with `prefix`.
    std::vector<std::string> callsOf(const std::string& prefix) const
    {
        std::vector<std::string> found;
        for (const std::string& call : calls)
            if (call.rfind(prefix, 0) == 0) found.push_back(call);
        return found;
    }

    fenmo2d::Node* efx = nullptr;
    fenmo2d::Node* score = nullptr;
    fenmo2d::Label* label = nullptr;
    fenmo2d::Sprite* bar = nullptr;
    fenmo2d::Node* host = nullptr;
    std::vector<GoalCellView*> cells;
    fenmo2d::Vec2 leftRemove;
    fenmo2d::Vec2 rightRemove;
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
