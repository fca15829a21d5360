#pragma once

// Cuts a frame picture into a grid of 9 columns by 3 rows of equal pieces:
// columns 0-2 the outer set (positions 0-8), columns 3-5 the inner set
// (9-17), and in columns 6-8 the top variants of positions 0, 1, 2 (row 0),
// 15 and 17 (row 1), used at cells with no tile above.

#include <string>

#include "GamePalace.h"
#include "base/Ref.h"
#include "math/Geometry.h"

namespace fenmo2d {
class Texture2D;
}

class Game9PalacesFactory : public fenmo2d::Ref
{
  public:
    static constexpr int kColumns = 9;
    static constexpr int kRows = 3;

    // The picture through the engine's texture cache; null (logged) when it cannot be loaded.
    static Game9PalacesFactory* create(const char* file);
    ~Game9PalacesFactory() override;

    // A new piece of the position, or of its top variant when top is set and it has one; null for a
    // position outside 0 to 17.
    GamePalace* getPalaces(PALACES_POS position, bool top) const;
    // The rectangle (points, from the picture's top left) a piece of the position shows.
    fenmo2d::Rect pieceRect(PALACES_POS position, bool top) const;
    fenmo2d::Size getPictureSize() const { return _size; }

  private:
    Game9PalacesFactory() = default;

    fenmo2d::Texture2D* _texture = nullptr; // retained
    fenmo2d::Size _size;
    fenmo2d::Rect _rects[PALACES_POS_COUNT];
    // Top variants of positions 0, 1, 2, 15 and 17.
    fenmo2d::Rect _topRects[5];
};
