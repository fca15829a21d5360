#pragma once

// The level scene with its booster bar: a level of fixed pieces entered and
// its first turn played out, touches on the board through the view, and the
// markers and effects the boosters leave on the effect layer.

#include <string>
#include <vector>

#include "2d/Sprite.h"
#include "2d/SpriteFrameCache.h"
#include "CtlGameInput.h"
#include "CtlGameLoop.h"
#include "CtlUserActRec.h"
#include "IG_Boost.h"
#include "IG_BoostBar.h"
#include "LevelEndLinks.h"
#include "LevelLinks.h"
#include "level_screen_fixture.h"

namespace boost_test {

using board_test::Grid;
using fenmo2d::Node;
using fenmo2d::Vec2;

// Ten rows of fixed candies in which no two side neighbours share a colour.
inline Grid mixedPieces()
{
    static const char* const colours[] = {"Nr", "Ny", "Nb", "Ng", "Np"};
    Grid rows;
    for (int y = 0; y < 10; ++y) {
        std::string row;
        for (int x = 0; x < 9; ++x)
            row += std::string(x ? " " : "") + colours[(x + 2 * y) % 5];
        rows.push_back(row);
    }
    return rows;
}

// The grid with one cell's token replaced.
inline Grid with(Grid grid, int x, int y, const std::string& token)
{
    std::vector<std::string> cells;
    std::string row = grid[static_cast<size_t>(y)];
    size_t start = 0;
    while (start <= row.size()) {
        size_t end = row.find(' ', start);
        if (end == std::string::npos) end = row.size();
        if (end > start) cells.push_back(row.substr(start, end - start));
        start = end + 1;
    }
    cells[static_cast<size_t>(x)] = token;
    std::string out;
    for (size_t i = 0; i < cells.size(); ++i)
        out += (i ? " " : "") + cells[i];
    grid[static_cast<size_t>(y)] = out;
    return grid;
}

class BoostTest : public level_screen_test::LevelScreenTest
{
  protected:
    void TearDown() override
    {
        LevelLinks::resetFakes();
        LevelEndLinks::resetFakes();
        LevelScreenTest::TearDown();
    }

    // The level entered with these boosters brought in and played to its first settled board.
    bool startLevel(const Grid& tiles, const Grid& pieces, std::vector<s_boost_cfg> brought = {},
                    const std::string& lines = "moves 20\ngoal red 50")
    {
        game::_boostCandyFreeArray = std::move(brought);
        // The boards of these tests have no group on purpose, so their cells stay
        // where the cases put them: no reshuffle deals them.
        LevelLinks::fakes().startReroll = [] {};
        setLevelLines(lines, tiles, pieces);
        if (!enterLevelScene()) return false;
        if (!waitIdle(10.f)) return false;
        bar = game::_igBoostBar;
        tiles_ = game::_ctlTileMap;
        turnsBefore = count(kBoosterTurnLine);
        return bar && tiles_ && bar->getBoostArray().size() == 5;
    }
    bool startLevel(const Grid& pieces = mixedPieces())
    {
        return startLevel(board_test::filled("o"), pieces);
    }

    // Frames until no turn runs, nothing holds the input and the goal tip has gone.
    bool waitIdle(float seconds)
    {
        CtlGameLoop* loop = CtlGameLoop::getInstance();
        for (float t = 0.f; t < seconds; t += 1.f / 64.f) {
            if (!goalTip() && !loop->isActive() && CtlGameInput::getInstance()->canInput()) return true;
            step(1.f / 64.f);
        }
        return false;
    }

    // The third slot holding `count` of `kind`, shown and usable.
    IG_Boost* give(int kind, int count = 1)
    {
        IG_Boost* button = bar->getBoostArray()[2];
        button->initWithName(kind, count);
        button->setBoostNodeVisible(true);
        return button;
    }

    static void tapButton(IG_Boost* button)
    {
        button->onBoostTapped(nullptr, fenmo2d::extension::Control::EventType::TOUCH_UP_INSIDE);
    }

    // Selected and the level layer's "boost in" played out.
    IG_Boost* select(int kind, int count = 1)
    {
        IG_Boost* button = give(kind, count);
        tapButton(button);
        step(lyGame->iAnimTime(IG_Boost::kBoostIn) + 0.05f);
        return button;
    }

    // A tap on the selected button's copy, and the level layer's "boost out" played out.
    void cancel(IG_Boost* button)
    {
        ASSERT_NE(button->getCopy(), nullptr);
        tapButton(button->getCopy());
        EXPECT_FALSE(button->isSelect());
        step(lyGame->iAnimTime(IG_Boost::kBoostOut) + 0.05f);
        EXPECT_FALSE(game::_boostClickDisable);
    }

    // One phase of a touch (0 press, 1 move, 2 release) on the centre of a cell, through the view.
    void touch(int phase, const Vec2& cell) const
    {
        touchPoint(phase, tiles_->getLyTouch()->convertToWorldSpace(tiles_->getGridPosition(cell)));
    }
    void tapCell(const Vec2& cell) const
    {
        touch(0, cell);
        touch(2, cell);
    }

    // The cells under the target markers of the effect layer, in the order they were added.
    std::vector<Vec2> markerCells() const
    {
        std::vector<Vec2> cells;
        fenmo2d::SpriteFrame* frame =
            fenmo2d::SpriteFrameCache::getInstance()->getSpriteFrameByName(IG_Boost::kTipFrame);
        for (Node* child : lyGame->getLyEfx()->getChildren()) {
            auto* sprite = dynamic_cast<fenmo2d::Sprite*>(child);
            if (!sprite || sprite->getSpriteFrame() != frame) continue;
            for (int y = 0; y < 10; ++y)
                for (int x = 0; x < 9; ++x)
                    if (tiles_->getGridPosition(cell(x, y)).distance(sprite->getPosition()) < 1.f)
                        cells.push_back(cell(x, y));
        }
        return cells;
    }

    // The effect layer's children read from a scene whose root plays `timeline`.
    int effectsPlaying(const std::string& timeline) const
    {
        int n = 0;
        for (Node* child : lyGame->getLyEfx()->getChildren())
            n += running(dynamic_cast<RIdezLayer*>(child)) == timeline;
        return n;
    }

    GameCandy* at(int x, int y) const { return tiles_->getCandy(cell(x, y)); }
    bool inputHeldBy(const char* reason) const
    {
        for (const std::string& r : CtlGameInput::getInstance()->getReasons())
            if (r == reason) return true;
        return false;
    }
    // Booster turns the loop took since the level started.
    int boosterTurns() const { return count(kBoosterTurnLine) - turnsBefore; }
    static constexpr const char* kBoosterTurnLine = "核心算法入口，使用道具消除入口,流程开始!";
    int turnsBefore = 0;

    IG_BoostBar* bar = nullptr;
    CtlTileMap* tiles_ = nullptr;
};

} // namespace boost_test
