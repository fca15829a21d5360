#pragma once

// Boards for the pieces that act once per tap turn: a level written as grids
// of piece tokens entering the running scene, typed access to the pieces of
// cells, and the effects the pieces leave in the board's effect layer (its
// static layer while no level layer runs).

#include <ctime>
#include <string>
#include <vector>

#include "BoardTestEnv.h"
#include "RIdezLayer.h"
#include "SNVAnimationManager.h"
#include "base/Clock.h"

namespace turn_test {

using board_test::Grid;

class TurnBoard : public board_test::BoardTest
{
  protected:
    void SetUp() override
    {
        board_test::BoardTest::SetUp();
        // A second passes between two readings of the processor clock, so that a
        // sound with a minimum interval is never held back by the quick frames here.
        fenmo2d::Clock::setProcessorClock(
            [ticks = std::clock_t(0)]() mutable { return ticks += CLOCKS_PER_SEC; });
    }

    // The running board (if any) leaves the scene, as at the end of a level.
    void leaveBoard()
    {
        if (board) board->removeFromParent();
        board = nullptr;
    }

    // Every cell exists unless `tiles` says otherwise.
    CtlTileMap* play(const Grid& pieces, const std::string& more = "",
                     const Grid& tiles = board_test::filled("o"))
    {
        setLevel(tiles, pieces, more);
        return enterBoard();
    }

    template <typename Piece> Piece* at(int x, int y) const
    {
        return dynamic_cast<Piece*>(board->getCandy(cell(x, y)));
    }

    // The timeline the scene node runs, or "".
    static std::string running(RIdezLayer* layer)
    {
        scenova::SNVAnimationManager* manager = layer ? layer->getAnimManager() : nullptr;
        const char* name = manager ? manager->getRunningSequenceName() : nullptr;
        return name ? name : "";
    }

    // The one-shot effects played in the effect layer.
    std::vector<RIdezLayer*> effects() const
    {
        std::vector<RIdezLayer*> found;
        for (fenmo2d::Node* child : board->getLyStaticObj()->getChildren())
            if (auto* layer = dynamic_cast<RIdezLayer*>(child);
                layer && layer->isScheduled(RIdezLayer::kPlayOnceRemoveKey))
                found.push_back(layer);
        return found;
    }
};

// A grid of empty cells with the given tokens placed at (column, row).
struct Placed
{
    int x, y;
    std::string token;
};
inline Grid grid(const std::vector<Placed>& placed, const std::string& rest = ".")
{
    std::vector<std::vector<std::string>> cells(10, std::vector<std::string>(9, rest));
    for (const Placed& p : placed)
        cells[size_t(p.y)][size_t(p.x)] = p.token;
    Grid g;
    for (const auto& row : cells) {
        std::string line;
        for (size_t x = 0; x < row.size(); ++x)
            line += (x ? " " : "") + row[x];
        g.push_back(line);
    }
    return g;
}

} // namespace turn_test
