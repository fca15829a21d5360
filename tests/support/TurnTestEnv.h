#pragma once

// A level played on the game's board and turn loop: the level written in the
// source form around two grids, started by the headless level player (whose
// stand-in level layer provides the hooks), with the loop's two events
// counted and the stand-ins of the missing controllers replaceable
// (LevelLinks::fakes). Frames are stepped on the player's clock.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "BoardTestEnv.h"
#include "CtlCandyMerge.h"
#include "CtlGameCandyDrop.h"
#include "CtlGameInput.h"
#include "CtlGameLoop.h"
#include "CtlGameScore.h"
#include "CtlMoveLimit.h"
#include "GameCandy.h"
#include "GameCandyNormal.h"
#include "LevelLinks.h"
#include "LevelPlayer.h"
#include "base/EventCustom.h"
#include "base/EventDispatcher.h"
#include "base/EventListenerCustom.h"

namespace turn_test {

using board_test::filled;
using board_test::Grid;

// The level's source: a move limit, three star scores, the two grids and any further lines.
inline std::string source(const Grid& tiles, const Grid& pieces, const std::string& more = "", int level = 1,
                          int moves = 20)
{
    std::string text = "level " + std::to_string(level) + "\nmoves " + std::to_string(moves) +
                       "\nstars 1000 2000 3000\ntiles\n";
    for (const std::string& row : tiles)
        text += "  " + row + "\n";
    text += "pieces\n";
    for (const std::string& row : pieces)
        text += "  " + row + "\n";
    return text + more;
}

// Blue and green in a checkerboard: no two side neighbours alike, so no group.
inline Grid checker()
{
    Grid g;
    for (int y = 0; y < 10; ++y) {
        std::string row;
        for (int x = 0; x < 9; ++x)
            row += std::string(x ? " " : "") + ((x + y) % 2 ? "Ng" : "Nb");
        g.push_back(row);
    }
    return g;
}

// Sets the token of one cell of a grid.
inline void put(Grid& g, int x, int y, const std::string& token)
{
    std::vector<std::string> cells;
    std::string word;
    for (char c : g[y] + " ") {
        if (c != ' ') {
            word += c;
        } else if (!word.empty()) {
            cells.push_back(word);
            word.clear();
        }
    }
    cells[x] = token;
    std::string row;
    for (size_t i = 0; i < cells.size(); ++i)
        row += (i ? " " : "") + cells[i];
    g[y] = row;
}

// Spawn lines giving every cell of row 0 the rule group `rule`.
inline std::string topSpawns(int rule = 1)
{
    std::string lines;
    for (int x = 0; x < 9; ++x)
        lines += "spawn 0," + std::to_string(x) + " rule " + std::to_string(rule) + " weight 100\n";
    return lines;
}

class TurnTest : public board_test::BoardTest
{
  protected:
    void SetUp() override
    {
        BoardTest::SetUp();
        LevelLinks::resetFakes();
        savedSwitch = game::_inputForbiddenDisable;
        savedLevelType = game::_levelType;
        auto* events = fenmo2d::Director::getInstance()->getEventDispatcher();
        mergeListener =
            events->addCustomEventListener(CtlCandyMerge::kEventMergeEnd, [this](fenmo2d::EventCustom* e) {
                mergeEnds.push_back(e->getUserData() && *static_cast<bool*>(e->getUserData()));
            });
        dropListener =
            events->addCustomEventListener(CtlGameCandyDrop::kEventDropEnd, [this](fenmo2d::EventCustom* e) {
                dropEnds.push_back(reinterpret_cast<intptr_t>(e->getUserData()));
            });
    }

    void TearDown() override
    {
        player.reset();
        auto* events = fenmo2d::Director::getInstance()->getEventDispatcher();
        events->removeEventListener(mergeListener);
        events->removeEventListener(dropListener);
        LevelLinks::resetFakes();
        game::_inputForbiddenDisable = savedSwitch;
        game::_levelType = savedLevelType;
        BoardTest::TearDown();
    }

    // Starts the level (its first drop played out); the board is `board`.
    bool start(const std::string& text, unsigned int seed = kSeed)
    {
        levelplay::Options options;
        options.levelSource = text;
        options.seed = seed;
        options.settleSeconds = 20.f;
        player = std::make_unique<levelplay::LevelPlayer>(options, levelplay::largestGroup());
        const bool started = player->start();
        board = player->board();
        mergeEnds.clear();
        dropEnds.clear();
        return started;
    }

    GameCandy* at(int x, int y) const { return board->getCandy(cell(x, y)); }
    void tapAt(int x, int y) { player->tap(cell(x, y)); }
    bool settle(float seconds = 20.f) { return player->settle(seconds); }
    // Frames of the player's frame time until `seconds` have passed.
    void run(float seconds) { player->stepFrames(static_cast<int>(seconds / (1.f / 60.f) + 0.5f)); }

    std::unique_ptr<levelplay::LevelPlayer> player;
    std::vector<bool> mergeEnds;
    std::vector<intptr_t> dropEnds;

  private:
    fenmo2d::EventListenerCustom* mergeListener = nullptr;
    fenmo2d::EventListenerCustom* dropListener = nullptr;
    bool savedSwitch = true;
    int savedLevelType = 0;
};

} // namespace turn_test
