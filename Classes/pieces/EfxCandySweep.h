#pragma once

// The common course of the effects that sweep lines outward from their cell,
// one distance further per step of a 0.01 s repeating timer: the node in the
// effect layer, its pooled picture, the count-in, a delay before the first
// step, and the end (timer stopped, counted out) on the first step that finds
// every line outside the used area. The members say which cells a step hits.

#include "EfxCandyDie.h"

class EfxCandySweep : public EfxCandyDie
{
  public:
    static constexpr float kStepInterval = 0.01f;

    int getStepCount() const { return _stepCount; }

  protected:
    struct Setup
    {
        RIdezLayer* picture = nullptr; // with the pool's reference
        const char* timeline = "";
        const char* giveBackKey = "";
        PictureGiveBack giveBack;
        float showDelay = 0.f; // 0: the picture plays at once
        const char* showKey = "";
        float logicDelay = 0.f; // 0: the step timer starts at once
        const char* logicKey = "";
        const char* stepKey = "";
        const char* sound = nullptr; // played before anything else
    };

    // Hits the cells of step s (0 first); false when every line of the step is outside.
    virtual bool sweep(int s) = 0;

    void startSweep(fenmo2d::Vec2 cell, CANDY_COLOR colour, Setup setup);
    // Hits each of the three cells (from, from + along, from + 2 along).
    void beatThree(fenmo2d::Vec2 from, fenmo2d::Vec2 along, EFX_TYPE type);

    int _stepCount = 0;

  private:
    void step();
    std::string _stepKey;
};
