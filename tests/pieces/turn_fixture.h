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

// Rows of blue and green candies that never touch their own colour; the tap
// crushes the purple pair at the top right. Around them:
//  - the ice eater at (5,6) can eat only the candy at (4,6), above the ginger at (4,7);
//  - the ginger at (0,5) climbs freely, the one at (4,7) only if it comes before the eater;
//  - the piggy at (6,3) can change places only with the colour changer below it, which is
//    scanned before the locked colour changer of row 4 only once it has moved up;
//  - a clock, and a ufo placed open.
inline const Grid kSixTurnPieces = {
    "Nb Ng Nb Ng Nb Ng Nb Np Np",   //
    "Ng Nb Ng Nb Ng Nb Ng Nb Ng",   //
    "Nb Ng Cr Ng Nb Ng K1 Ng Nb",   //
    "Ng Nb Ng Nb Ng K1 P17 K1 Ng",  //
    "Nb Xr4 Nb Ng Nb Ng Xr4 Ng Nb", //
    "Gy Nb Ng Nb Ng K1 Ng Nb Ng",   //
    "Nb Ng Nb Ng Nb E K1 Ng Nb",    //
    "Ng Nb Ng Nb Gr K1 Ng Nb Ng",   //
    "Nb Ng Nb Ng Nb Ng Nb Ng U1",   //
    "Ng Nb Ng Nb Ng Nb Ng Nb Ng",
};

// Every cell exists; the colour changer at (1,4) is locked.
inline const Grid kSixTurnTiles = [] {
    Grid tiles = board_test::filled("o");
    tiles[4] = "o oL o o o o o o o";
    return tiles;
}();

} // namespace turn_test
