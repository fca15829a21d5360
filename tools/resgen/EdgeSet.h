#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "Layer.h"
#include "Picture.h"

// A board-frame picture: 9 by 3 square pieces of "cell" pixels, each centred
// on a cell corner and drawn for one arrangement of the four cells around that
// corner (which of them belong to the board):
//   columns 0-2: the outer corners and edges of a board, as in a nine-patch
//   (row 0: top-left, top, top-right; row 1: left, inside, right; row 2:
//   bottom-left, bottom, bottom-right);
//   columns 3-5: the same for a hole in the board (the inner corners; row 0
//   middle is a second bottom edge, with sprinkles);
//   columns 6-8, rows 0-1: top-left, top, top-right, and the inner corners with
//   the upper-right and upper-left cell missing, with their upper edge raised
//   by "top" pixels over the strip the board draws above its top cells.
// The rim is "border" pixels wide outside the cells, coloured by "stops" from
// its inner to its outer edge, with an "outline" on the outer edge and a soft
// "shadow" beyond it.
struct EdgeSet
{
    int cell = 90;
    float border = 14.f, top = 18.f, outline = 2.f, shadow = 6.f;
    std::vector<std::pair<float, Rgba>> stops;
    Rgba outlineColour{0.f, 0.f, 0.f, 1.f}, shadowColour{0.f, 0.f, 0.f, 0.4f}, sprinkle{1.f, 1.f, 1.f, 1.f};

    bool parse(const nlohmann::json& spec, const StyleLibrary& library, std::string* error);
    int width() const { return cell * 9; }
    int height() const { return cell * 3; }
    void render(Picture& target) const;
};
