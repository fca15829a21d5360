#pragma once

// The ice eater (kind 27): a colourless piece that stays where it is and
// spreads: at the end of a tap turn in which no eater was destroyed, one
// eater eats a neighbouring normal candy or clock, which becomes a new eater
// (CtlCandyIceEat). One hit destroys an ordinary eater; an eater whose data
// is above 0 is a machine that no hit destroys. Its picture is
// "Candy_Init_27.scenova".

#include "GameCandy.h"

namespace fenmo2d {
class Sprite;
}
class RIdezLayer;

class GameCandyIceEat : public GameCandy
{
  public:
    static constexpr const char* kSceneFile = "Candy_Init_27.scenova";
    static constexpr const char* kDeathEffect = "efx_die_Candy_27.scenova";
    static constexpr const char* kDieSound = "sound_die_candy_27.mp3";
    // Milliseconds between two plays of the death sound.
    static constexpr int kDieSoundInterval = 100;
    // Local z-orders in the piece: the eaten candy below the eater's picture.
    static constexpr int kSceneZOrder = 2;
    static constexpr int kEatenZOrder = 1;

    GameCandyIceEat();
    // Out of the controller's lists, wherever it still stands in them.
    ~GameCandyIceEat() override;

    // Base initialisation and the picture; a new board piece registers with
    // CtlCandyIceEat and plays its arrival; data above 0 makes it fixed.
    void candyInit(fenmo2d::Vec2 cell, CANDY_TYPE type, CANDY_COLOR colour, int data,
                   CANDY_FAKE fake) override;
    int getRealNum() override { return 1; }
    int getMyBeatScore() override { return 100; }
    // A machine: nothing. Otherwise leaves the controller, plays its sound and dies.
    void beatSelf(bool unused) override;
    // "impact" of "efx_die_Candy_27.scenova" at the cell.
    void showDeadEfx() override;

    bool isMachine() const { return _data > 0; }
    // The idle animation "iceEatEfx".
    void iceEatPlayAnimate();
    RIdezLayer* getIceEat() const { return _sceneNode; }
    fenmo2d::Sprite* getEatenSprite() const { return _eatenSprite; }

    // The eat animation of a new eater, by the side the eaten candy was on
    // (it stood in this cell): the eaten candy's picture shows below the eater
    // until the timeline ends.
    void upEatAnim(CANDY_TYPE type, CANDY_COLOR colour, int data);
    void downEatAnim(CANDY_TYPE type, CANDY_COLOR colour, int data);
    void leftEatAnim(CANDY_TYPE type, CANDY_COLOR colour, int data);
    void rightEatAnim(CANDY_TYPE type, CANDY_COLOR colour, int data);

  private:
    void eatAnim(const char* timeline, const char* key, CANDY_TYPE type, CANDY_COLOR colour, int data);

    RIdezLayer* _sceneNode = nullptr;        // a child
    fenmo2d::Sprite* _eatenSprite = nullptr; // a child while an eat animation plays
};
