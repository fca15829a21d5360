#pragma once

// One piece of a board frame: a rectangle of the frame picture placed at a
// cell corner, with a process-wide running id (1 for the first piece ever made).

#include "2d/Sprite.h"

// The 18 pieces of a frame picture: 0-8 the outer corners and edges of a
// board (a nine-patch), 9-17 the same for a hole in it.
enum PALACES_POS : int
{
    PALACES_POS_OUTER_TOP_LEFT = 0,
    PALACES_POS_OUTER_TOP = 1,
    PALACES_POS_OUTER_TOP_RIGHT = 2,
    PALACES_POS_OUTER_LEFT = 3,
    PALACES_POS_OUTER_CENTRE = 4,
    PALACES_POS_OUTER_RIGHT = 5,
    PALACES_POS_OUTER_BOTTOM_LEFT = 6,
    PALACES_POS_OUTER_BOTTOM = 7,
    PALACES_POS_OUTER_BOTTOM_RIGHT = 8,
    PALACES_POS_INNER_TOP_LEFT = 9,
    PALACES_POS_INNER_TOP = 10,
    PALACES_POS_INNER_TOP_RIGHT = 11,
    PALACES_POS_INNER_LEFT = 12,
    PALACES_POS_INNER_CENTRE = 13,
    PALACES_POS_INNER_RIGHT = 14,
    PALACES_POS_INNER_BOTTOM_LEFT = 15,
    PALACES_POS_INNER_BOTTOM = 16,
    PALACES_POS_INNER_BOTTOM_RIGHT = 17,
    PALACES_POS_COUNT = 18,
};

class GamePalace : public fenmo2d::Sprite
{
  public:
    // A piece showing the rectangle (points, origin at the picture's top left),
    // the picture drawn with nearest-pixel filtering; null when it cannot be made.
    static GamePalace* createWithTexture(fenmo2d::Texture2D* texture, const fenmo2d::Rect& rect);

    int id() const { return _id; }
    void setPalacePosition(PALACES_POS position) { _position = position; }
    PALACES_POS getPalacePosition() const { return _position; }

  private:
    GamePalace() = default;

    int _id = 0;
    PALACES_POS _position = PALACES_POS_OUTER_TOP_LEFT;
};
