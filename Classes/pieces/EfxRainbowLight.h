#pragma once

// The colour bomb's effect. After a wait (0.8 s; 1.3 s when converting) it
// takes every normal-type piece of its colour in the used area as a target
// (entered in the kill map, so nothing else hits it) and sends a light along
// a laser beam to one target every 0.12 s; 0.3 s after it leaves, the light
// acts on its target and 0.6 s after it left it is back. By kind:
// EFX_TYPE_RAINBOW marks the targets and beats them all when the last light
// is back; EFX_TYPE_RAINBOW_BOMB replaces each by a bomb of its colour and
// EFX_TYPE_RAINBOW_HV by a stripe drawn at random, each marked to go off in
// a later pass. The picture then plays "attack out" and the effect ends. Every
// end lets go of the turn loop's hold on taps. The picture, the beams and the
// lights live in the effect layer.

#include <memory>
#include <vector>

#include "EfxCandyDie.h"
#include "base/RefVector.h"

class CensLaser;
class GameCandy;
class LaserSprite;

class EfxRainbowLight : public EfxCandyDie
{
  public:
    static constexpr float kSearchDelay = 0.8f;
    static constexpr float kConvertSearchDelay = 1.3f;
    static constexpr float kShowDelay = 0.15f;
    static constexpr float kTickInterval = 0.12f;
    static constexpr float kWatchdog = 10.f;
    static constexpr float kOutTime = 0.2f;
    static constexpr float kActWait = 0.1f;
    static constexpr float kBackWait = 0.2f;
    static constexpr float kBackTime = 0.1f;
    static constexpr const char* kStartKey = "SCHEDULE_KEY_EfX_CANDY_RAINBOW_START";
    static constexpr const char* kTickKey = "SCHEDULE_KEY_EfX_CANDY_RAINBOW";
    static constexpr const char* kWatchdogKey = "FORCE_STOP_ALLEFX";
    static constexpr const char* kOutKey = "PLAY_RAINBOW_OUT";
    static constexpr const char* kLightFile = "efxRainbowPot.scenova";
    static constexpr const char* kSound = "sound_die_candy_6.mp3";
    static constexpr const char* kFinishSound = "sound_die_candy_6_finish.mp3";

    static EfxRainbowLight* create();
    ~EfxRainbowLight() override;

    void setEfxType(EFX_TYPE type) { _type = type; }
    EFX_TYPE getEfxType() const { return _type; }
    // The colour is the target colour.
    void start(fenmo2d::Vec2 cell, CANDY_COLOR colour) override;

    // Takes the targets of the kind (see above) and enters them in the kill map.
    void findMatchCandy(EFX_TYPE type);
    void step();
    void showLight(fenmo2d::Vec2 target);
    void beatSingleEffectCandy(GameCandy* piece);
    void doWork(fenmo2d::Vec2 target);
    void beatAllEffectCandy();
    void showEfxChange(fenmo2d::Vec2) {}
    // The direction from one point to another in degrees, 0 to 360.
    static float angleOfLine(fenmo2d::Vec2 from, fenmo2d::Vec2 to);
    static float radianToDegree(float radian);

    const std::vector<fenmo2d::Vec2>& getTargets() const { return _targets; }
    int getRemaining() const { return _remaining; }
    float getStartDelay() const { return _startDelay; }
    const fenmo2d::Vector<CensLaser*>& getBeams() const { return _beams; }
    const fenmo2d::Vector<LaserSprite*>& getLights() const { return _lights; }
    RIdezLayer* getPicture() const { return _picture; }

  protected:
    EfxRainbowLight() = default;

  private:
    void search();
    void tick();
    // One light fewer is out; the last one ends the lighting.
    void lightDone();
    // The picture plays "attack out", then the effect ends (once, whichever path
    // comes first); `stopSound`: the search's sound is stopped at the end.
    void playOut(bool stopSound);
    void end(bool stopSound);

    RIdezLayer* _picture = nullptr; // in the effect layer until given back
    EFX_TYPE _type = EFX_TYPE_RAINBOW;
    std::vector<fenmo2d::Vec2> _targets;
    int _remaining = 0;
    float _startDelay = 0.f;
    fenmo2d::Vector<GameCandy*> _hitPieces;
    fenmo2d::Vector<CensLaser*> _beams;
    fenmo2d::Vector<LaserSprite*> _lights;
    int _soundId = -1;
    bool _started = false;
    bool _ending = false;
    bool _ended = false;
};
