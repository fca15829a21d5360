#pragma once

// Kind 7, a family of goal pieces that fall like candies and are collected by
// the crushes and effects around them. By data and colour:
//   data 0, colour 0 (or unlisted)  doughnut          "Candy_Init_7_0.scenova"
//   data 0, colour 1 to 6           candy jar         "Candy_Init_7_<colour>.scenova"
//   data 0, colour 99               doughnut a maker placed, still in flight: picture "candy_7_99.png"
//   data 1, 2 (99 while in flight), colour 0   egg of that stage   "Candy_Init_7_0_<stage>.scenova"
//   any other data                  egg without a look
// Each registers with its goal-piece counter when placed, unless it is a
// display copy or a re-created egg, and reports to it when collected.

#include <string>

#include "GameCandy.h"

namespace fenmo2d {
class Sprite;
}

class CtlCandyNum;

class GameCandyDoughnut : public GameCandy
{
  public:
    // The piece leaves the node tree this long after its death, so that the
    // delayed doughnut sound still plays.
    static constexpr float kDoughnutRemoveDelay = 1.0f;
    static constexpr float kDoughnutSoundDelay = 0.4f;
    static constexpr const char* kDoughnutSoundKey = "SCHEDULE_ONCE_DOUGHNUT_AUDIO_EFX";
    static constexpr const char* kDoughnutSound = "sound_die_candy_7.mp3";
    static constexpr const char* kJarSound = "sound_candy_die_candyjar.mp3";
    static constexpr const char* kEggSound = "sound_die_candy_10_1.mp3";
    // The data word of an egg a maker placed whose picture is still in flight.
    static constexpr int kPendingEggStage = 99;

    GameCandyDoughnut();

    void candyInit(fenmo2d::Vec2 cell, CANDY_TYPE type, CANDY_COLOR colour, int data,
                   CANDY_FAKE fake) override;
    int getMyBeatScore() override { return 100; }
    // 1; an egg only on its last stage.
    int getRealNum() override { return !_isEgg || _data == 1 ? 1 : 0; }
    // Dies, then: an egg of stage 2 or more leaves an egg of stage 1 in the
    // cell (not registered again), the last stage is collected; a jar (or a
    // doughnut still in flight) and a doughnut are collected, the doughnut's
    // sound kDoughnutSoundDelay later.
    void beatSelf(bool second) override;
    // GameCandy::dead with the node removed kDoughnutRemoveDelay after the death.
    void dead() override;
    // "efx_die_Candy_7_0_<stage>" (an egg of another stage: "_0_2"), "efx_die_Candy_7_<colour>"
    // for colours 1 to 6, else "efx_die_Candy_7", timeline "impact", in the level's effect layer.
    void showDeadEfx() override;

    bool isEgg() const { return _isEgg; }
    // The real look of a piece a maker placed, when its picture lands. Below
    // stage 1: the colour given (0 a doughnut, else the picture of that colour);
    // from stage 1: an egg of that stage (not 1, 2 or 99: stage 1's look) of colour 0.
    // Counters are not told: the piece registered when it was placed. Nothing for a dead piece.
    void showCandy(int stage, CANDY_COLOR colour);

    // Idle animations: "doughnutAnim"; an egg of stage 1 or 2 "efx"; a jar "efx" or "efx_1" at random.
    void doughnutPlayAnimate();
    void eggPlayAnimate();
    void candyjarPlayAnimate();

    fenmo2d::Sprite* getPicture() const { return _picture; }
    RIdezLayer* getSceneNode() const { return _sceneNode; }

    // The goal-piece counter of the piece's family: eggs, jars, or doughnuts
    // (a doughnut whose maker's picture is in flight included).
    CtlCandyNum* counter() const;

  private:
    static std::string sceneFile(const std::string& suffix);
    void setSceneNode(const std::string& suffix);
    void removePicture();

    fenmo2d::Sprite* _picture = nullptr; // a child
    RIdezLayer* _sceneNode = nullptr;    // a child
    bool _isEgg = false;
};
