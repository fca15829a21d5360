#pragma once

#include "math/Vec2.h"

// Random draws and the eight neighbours of a board cell. A logic position is
// (column x, row y) with row 0 at the top, so rows grow downward; the
// neighbours do not check the board's bounds.
class OrvUtil
{
  public:
    // lo + engine rand() modulo (hi - lo + 1): both ends possible; 0 when hi < lo.
    static int randomInt(int lo, int hi);

    static fenmo2d::Vec2 up(const fenmo2d::Vec2& p) { return {p.x, p.y - 1}; }
    static fenmo2d::Vec2 down(const fenmo2d::Vec2& p) { return {p.x, p.y + 1}; }
    static fenmo2d::Vec2 left(const fenmo2d::Vec2& p) { return {p.x - 1, p.y}; }
    static fenmo2d::Vec2 right(const fenmo2d::Vec2& p) { return {p.x + 1, p.y}; }
    static fenmo2d::Vec2 upLeft(const fenmo2d::Vec2& p) { return {p.x - 1, p.y - 1}; }
    static fenmo2d::Vec2 upRight(const fenmo2d::Vec2& p) { return {p.x + 1, p.y - 1}; }
    static fenmo2d::Vec2 downLeft(const fenmo2d::Vec2& p) { return {p.x - 1, p.y + 1}; }
    static fenmo2d::Vec2 downRight(const fenmo2d::Vec2& p) { return {p.x + 1, p.y + 1}; }
};
