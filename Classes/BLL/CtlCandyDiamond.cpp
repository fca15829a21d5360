/*
 * Rebuilds a list of colour-changing pieces from the board each turn and recolours them in that
 * order. The list holds bare pointers, so a piece must be taken out before it dies;
 * removeDiamond() and forgetPiece() do that.
 */
#include "CtlCandyDiamond.h"

#include <algorithm>
#include <new>

#include "CtlLevelData.h"
#include "CtlTileMap.h"
#include "GameCandyDiamond.h"
#include "OrvUtil.h"
#include "base/Log.h"
#include "game.h"

CtlCandyDiamond* CtlCandyDiamond::getInstance()
{
    static CtlCandyDiamond* instance = new (std::nothrow) CtlCandyDiamond();
    return instance;
}

void CtlCandyDiamond::init()
{
    fenmo2d::logDebug("CtlCandyDiamond init");
    _diamonds.clear();
}

void CtlCandyDiamond::exit()
{
    _diamonds.clear();
}

void CtlCandyDiamond::registerDiamond(GameCandyDiamond* diamond)
{
    _diamonds.push_back(diamond);
}

void CtlCandyDiamond::removeDiamond(GameCandyDiamond* diamond)
{
    auto it = std::find(_diamonds.begin(), _diamonds.end(), diamond);
    if (it != _diamonds.end()) _diamonds.erase(it);
    fenmo2d::logDebug("~~~~~~~~~~~~~~diamond number: %d", static_cast<int>(_diamonds.size()));
}

// Compares addresses only, so any kind of piece may be passed; one that is not listed changes
// nothing.
void CtlCandyDiamond::forgetPiece(GameCandy* piece)
{
    std::erase_if(_diamonds, [piece](GameCandyDiamond* d) { return static_cast<GameCandy*>(d) == piece; });
}

bool CtlCandyDiamond::genRandomColor(GameCandyDiamond* diamond)
{
    CtlTileMap* board = game::_ctlTileMap;
    if (!diamond || !board || board->getCandy(diamond->getLogicPos()) != diamond) return false;
    const std::vector<int>& colours = diamond->getColorArray();
    if (colours.empty() || colours.size() > GameCandyDiamond::kMaxColours) return false;
    const int c = colours[static_cast<size_t>(OrvUtil::randomInt(0, static_cast<int>(colours.size()) - 1))];
    // A drawn value outside red to orange leaves the colour as it was, yet the draw still counts
    // and the result is true.
    if (c >= CANDY_COLOR_RED && c <= CANDY_COLOR_ORANGE) diamond->setColor(static_cast<CANDY_COLOR>(c));
    return true;
}

bool CtlCandyDiamond::startCandyDiamond()
{
    // registerDiamond() does not look for duplicates, so without this a surviving piece would be
    // listed twice and draw twice.
    _diamonds.clear();
    CtlTileMap* board = game::_ctlTileMap;
    if (!board) return false;
    for (int y = 0; y < kLevelRows; ++y)
        for (int x = 0; x < kLevelColumns; ++x) {
            GameCandy* piece = board->getCandy(fenmo2d::Vec2(static_cast<float>(x), static_cast<float>(y)));
            if (!piece || piece->getType() != CANDY_TYPE_DIAMOND) continue;
            if (auto* diamond = dynamic_cast<GameCandyDiamond*>(piece)) registerDiamond(diamond);
        }
    bool drawn = false;
    for (GameCandyDiamond* diamond : _diamonds) {
        // Ends the turn for the later pieces too: with a free, a locked and another free piece in
        // scan order, only the first draws.
        if (diamond->isLock()) break;
        drawn |= genRandomColor(diamond);
    }
    return drawn;
}
