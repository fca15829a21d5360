#pragma once

// A board in a running scene with an in-game layer of the test's own: a
// host node, a score layer over the board, and a goal panel of four cells
// (a picture and a count label each, 76 units apart). Levels are written in
// the level source form; the goal controller is initialised as the level
// layer's entry does it.

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "2d/Label.h"
#include "2d/Sprite.h"
#include "BoardTestEnv.h"
#include "CtlGameLose.h"
#include "CtlGameScore.h"
#include "CtlMoveLimit.h"
#include "CtlPlayerSkill.h"
#include "CtlWinCondition.h"
#include "GameCandy.h"
#include "base/Director.h"
#include "base/Scheduler.h"
#include "level_hooks_fixture.h"

namespace goals_test {

using board_test::filled;
using board_test::Grid;
using fenmo2d::Node;
using fenmo2d::Vec2;

// A goal cell made of plain nodes; it notes what it was given.
class FakeGoalCell : public GoalCellView
{
  public:
    FakeGoalCell(Node* panel, float x)
    {
        cell = Node::create();
        cell->setPosition(x, 0.f);
        panel->addChild(cell);
        sprite = fenmo2d::Sprite::create();
        sprite->retain();
        cell->addChild(sprite);
        label = fenmo2d::Label::create();
        label->retain(); // a tick may take its place; the next level's goals put it back
        label->setPosition(18.f, -20.f);
        cell->addChild(label);
    }
    ~FakeGoalCell() override
    {
        label->release();
        sprite->release();
    }
    Node* getCellNode() override { return cell; }
    fenmo2d::Sprite* getSpGoal() override { return sprite; }
    fenmo2d::Label* getLbGoal() override { return label; }
    void initLevelGoalInfo(const std::string& name, int count) override
    {
        if (!label->getParent()) {
            cell->removeAllChildren();
            cell->addChild(sprite);
            cell->addChild(label);
        }
        picture = name;
        label->setString(std::to_string(count));
    }

    Node* cell = nullptr;
    fenmo2d::Sprite* sprite = nullptr;
    fenmo2d::Label* label = nullptr;
    std::string picture;
};

class GoalsTest : public board_test::BoardTest
{
  protected:
    static constexpr float kCellSpacing = 76.f;

    void SetUp() override
    {
        BoardTest::SetUp();
        host = Node::create();
        scene->addChild(host, 5);
        layer.host = host;
        layer.score = Node::create();
        layer.score->setContentSize(fenmo2d::Size(CtlTileMap::kLayerWidth, CtlTileMap::kLayerHeight));
        host->addChild(layer.score);
        layer.efx = Node::create();
        host->addChild(layer.efx);
        panel = Node::create();
        panel->setPosition(320.f, 1000.f);
        host->addChild(panel);
        for (int i = 0; i < CtlWinCondition::kMaxGoals; ++i) {
            cells.push_back(std::make_unique<FakeGoalCell>(panel, -114.f + kCellSpacing * i));
            layer.cells.push_back(cells.back().get());
        }
        LevelLayerHooks::install(&layer);
        savedLevel = game::_lvId;
        savedFlyCnt = game::_goalFlyCnt;
        game::_goalFlyCnt = 0;
    }

    void TearDown() override
    {
        CtlWinCondition::getInstance()->exit();
        CtlWinCondition::getInstance()->setIsBonusTimeDoing(false);
        CtlGameLose::getInstance()->resetLost();
        CtlGameScore::getInstance()->exit();
        CtlPlayerSkill::destroyInstance();
        LevelLayerHooks::install(nullptr);
        game::_lvId = savedLevel;
        game::_goalFlyCnt = savedFlyCnt;
        host = nullptr;
        panel = nullptr;
        BoardTest::TearDown();
        cells.clear();
    }

    // A level of every cell, empty pieces unless given, with these source lines
    // ("moves 20", "goal red 3", ...; the stars 1000 2000 3000 unless given),
    // entered with its goals set up.
    void enterLevel(const std::string& lines, const Grid& tiles = filled("o"),
                    const Grid& pieces = filled("."))
    {
        std::string text = "level 1\n" + lines + "\n";
        if (lines.find("stars ") == std::string::npos) text += "stars 1000 2000 3000\n";
        setLevelText(text + gridsText(tiles, pieces));
        if (board) board->removeFromParent();
        board = nullptr;
        layer.score->removeAllChildren();
        ASSERT_NE(enterBoard(), nullptr);
        startGoals();
    }

    // What the level layer's entry does for the goals, moves and score.
    void startGoals()
    {
        CtlWinCondition::getInstance()->setIsBonusTimeDoing(false);
        CtlWinCondition::getInstance()->init();
        CtlGameScore::getInstance()->init();
        CtlMoveLimit::getInstance()->init();
    }

    // A new board piece at the cell, killed at once (its goal counts it).
    void kill(int x, int y, CANDY_TYPE type, CANDY_COLOR colour, int data = 0)
    {
        GameCandy* piece = board->createCandy(cell(x, y), type, colour, data);
        ASSERT_NE(piece, nullptr);
        piece->dead();
    }

    static CtlWinCondition* goals() { return CtlWinCondition::getInstance(); }
    int count(int index) const { return goals()->getConditionNumArray().at(index); }
    std::string shown(int index) const { return cells[index]->label->getString(); }
    bool ticked(int index) const { return cells[index]->label->getParent() == nullptr; }

    // The pictures named kTickPicture in a goal cell.
    int ticks(int index) const
    {
        int n = 0;
        fenmo2d::SpriteFrame* tick =
            fenmo2d::SpriteFrameCache::getInstance()->getSpriteFrameByName(CtlWinCondition::kTickPicture);
        for (Node* child : cells[index]->cell->getChildren())
            if (auto* sprite = dynamic_cast<fenmo2d::Sprite*>(child);
                sprite && sprite->getSpriteFrame() == tick)
                ++n;
        return n;
    }

    bool boardScheduled(const std::string& key) const { return board && board->isScheduled(key); }

    FakeLevelLayer layer;
    Node* host = nullptr;
    Node* panel = nullptr;
    std::vector<std::unique_ptr<FakeGoalCell>> cells;

  private:
    int savedLevel = 0;
    int savedFlyCnt = 0;
};

} // namespace goals_test
