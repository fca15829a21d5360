#pragma once

namespace fenmo2d {
class ProgressTimer;
class Sprite;
} // namespace fenmo2d

// Arguments of UIUtil::createCCProgressTimeFromCCSprite, in this order.
struct s_progress_args
{
    float midpointX = 0.f;
    float midpointY = 0.f;
    float barChangeRateX = 0.f;
    float barChangeRateY = 0.f;
    bool reverseDirection = false;
    int type = 0; // the progress timer's type: 0 radial, 1 bar
};

class UIUtil
{
  public:
    // Builds a progress timer over the sprite in its place: same scale, position
    // and rotation, added to the sprite's parent; the sprite is hidden. The
    // percentage is left at the timer's default. Null (logged) for a null sprite.
    static fenmo2d::ProgressTimer* createCCProgressTimeFromCCSprite(fenmo2d::Sprite* sprite,
                                                                    const s_progress_args& args);
};
