#pragma once

// Two colour bombs combined: after a 2.2 s build-up the whole board is hit in
// growing squares around a centre cell, one square every 0.06 s, ten in all
// (the tenth fills a window that covers the board from any centre), with a
// full-board picture shown from 0.2 s. Started with three cells; the plain
// start does nothing. A board with nothing to hit but the two given cells
// runs no effect at all. Its end lets go of the turn loop's hold on taps.

#include <new>
#include <vector>

#include "EfxCandyDie.h"

class EfxRainbowLightKillAll : public EfxCandyDie
{
  public:
    static constexpr int kPatterns = 10;
    static constexpr float kStartDelay = 2.2f;
    static constexpr float kInterval = 0.06f;
    static constexpr float kShowDelay = 0.2f;
    static constexpr const char* kTickKey = "SCHEDULE_KEY_EfX_CANDY_RAINBOWALL_START";
    static constexpr const char* kFinishKey = "SCHEDULE_KEY_EfX_CANDY_KILLALL";

    FENMO_CREATE_FUNC(EfxRainbowLightKillAll)

    using EfxCandyDie::start;
    void start(fenmo2d::Vec2 centre, fenmo2d::Vec2 first, fenmo2d::Vec2 second);

    const std::vector<fenmo2d::Vec2>& getCells() const { return _cells; }
    int getStepCount() const { return _stepCount; }
    // Whether pattern k (1 to 10) holds the offset.
    static bool inPattern(int k, int dx, int dy);

  protected:
    EfxRainbowLightKillAll() = default;

  private:
    void startKillCandy();
    void finish();

    RIdezLayer* _picture = nullptr; // a child until the finish
    std::vector<fenmo2d::Vec2> _cells;
    int _cellCount = 0;
    fenmo2d::Vec2 _position;
    int _stepCount = 0;
    fenmo2d::Vec2 _centre;
};
