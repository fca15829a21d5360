#pragma once

#include "math/Vec2.h"

// Random draws and the eight neighbours of a board cell. A logic position is
// (column x, row y) with row 0 at the top, so rows grow downward; the
// neighbours do not check the board's bounds.
class OrvUtil
{
  public:
    // The game's one random generator: every random choice of the puzzle, the
    // pieces and the level screen draws from it (list indices as rand() modulo
    // the count, ranges through randomInt). A value in [0, 0x7fffffff].
    static int rand();
    // Restarts the generator: the start-up seeds it once with the time; a test
    // seeds it for a reproducible run.
    static void seedRandom(unsigned int seed);
    // lo + rand() modulo (hi - lo + 1): both ends possible; 0 when hi < lo.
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
