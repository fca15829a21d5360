#pragma once

// Builds a board's frame from one frame picture: for every cell the owner's
// cell question holds, it places pieces of the picture at the cell's corners,
// chosen by which of the cells around each corner belong to the board (the
// top question picks the raised top variants). Pieces are added to the
// target layer and kept, with the pieces of each cell and its four corners,
// for as long as the builder lives. Main thread only.

#include <array>
#include <functional>
#include <map>
#include <vector>

#include "Game9PalacesFactory.h"
#include "base/Ref.h"
#include "math/Vec2.h"

namespace fenmo2d {
class Node;
}

class Game9PalacesConstruct : public fenmo2d::Ref
{
  public:
    using CellQuery = std::function<bool(const fenmo2d::Vec2&)>;

    enum Corner
    {
        CORNER_TOP_LEFT = 0,
        CORNER_TOP_RIGHT = 1,
        CORNER_BOTTOM_LEFT = 2,
        CORNER_BOTTOM_RIGHT = 3,
    };

    static constexpr int kCells = 90;
    static constexpr float kHalfCell = 45.f;

    // A builder with a new factory for the picture; null when the factory cannot
    // be made. Mode false is the board edge; the other mode (a cover over paper)
    // is not built: a builder in it places nothing.
    static Game9PalacesConstruct* create(const char* file, bool mode);
    ~Game9PalacesConstruct() override;

    void setQuery(CellQuery query) { _query = std::move(query); }
    void setQueryIsTop(CellQuery query) { _queryIsTop = std::move(query); }
    // Where the pieces go (not retained: the layer outlives the builder's use).
    void setLayer(fenmo2d::Node* layer, int z = 1)
    {
        _layer = layer;
        _z = z;
    }

    // buildAtPos for every cell, columns 0 to 8 outermost, rows 0 to 9 within each.
    virtual void build();
    // Places the pieces of the cell's corners (nothing unless the cell question holds for it).
    void buildAtPos(const fenmo2d::Vec2& cell);

    // The ids of the pieces placed for the cell and the id at each corner (0 none).
    const std::vector<int>& piecesOf(int cellIndex) const { return _cellPieces.at(cellIndex); }
    int cornerOf(int cellIndex, Corner corner) const { return _corners.at(cellIndex)[corner]; }
    // The piece of an id, or null.
    GamePalace* piece(int id) const;
    size_t pieceCount() const { return _pieces.size(); }
    const Game9PalacesFactory* getFactory() const { return _factory; }

  private:
    Game9PalacesConstruct() = default;

    bool ask(const fenmo2d::Vec2& cell) const { return _query && _query(cell); }
    bool askTop(const fenmo2d::Vec2& cell) const { return _queryIsTop && _queryIsTop(cell); }
    bool cornerTaken(int cellIndex, Corner corner) const;
    // Places a piece of the position at the cell's corner; its id, or 0 when it could not be made.
    int place(const fenmo2d::Vec2& cell, Corner corner, PALACES_POS position);
    // Writes the id into a neighbour's corner and list.
    void share(const fenmo2d::Vec2& neighbour, Corner corner, int id);

    Game9PalacesFactory* _factory = nullptr; // retained
    CellQuery _query;
    CellQuery _queryIsTop;
    fenmo2d::Node* _layer = nullptr;
    int _z = 1;
    bool _mode = false;
    std::map<int, GamePalace*> _pieces; // retained
    std::array<std::vector<int>, kCells> _cellPieces;
    std::array<std::array<int, 4>, kCells> _corners{};
};
