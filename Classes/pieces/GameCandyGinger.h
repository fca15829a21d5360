#pragma once

// The walking piece (kind 13): a coloured piece that climbs one cell up its
// column at the end of every tap turn and loses the level when it stands on
// the top cell of its column as a turn's climb begins (CtlCandyGinger). It is
// never part of a crushed group and cannot be tapped; one hit of a special or
// a booster destroys it. Its picture is "Candy_Init_13_<colour>.scenova"
// (timelines "huxi", the idle breath, and "run", the climb), the colourless
// "Candy_Init_13_0.scenova" for colour 0 or above 6.

#include "GameCandy.h"

class RIdezLayer;

class GameCandyGinger : public GameCandy
{
  public:
    static constexpr const char* kDieSound = "sound_ginger_die.mp3";

    // The picture of a ginger of that colour.
    static const char* sceneFileFor(CANDY_COLOR colour);

    GameCandyGinger();
    // Out of the controller's lists, wherever it still stands in them.
    ~GameCandyGinger() override;

    // Base initialisation, the picture and the birth cell; a new board piece
    // registers with CtlCandyGinger and breathes.
    void candyInit(fenmo2d::Vec2 cell, CANDY_TYPE type, CANDY_COLOR colour, int data,
                   CANDY_FAKE fake) override;
    int getRealNum() override { return 1; }
    int getMyBeatScore() override { return 50; }
    // The death sound; leaves the controller and dies.
    void beatSelf(bool unused) override;
    // "impact" of "efx_die_Candy_13_<colour>.scenova" (of the colourless file like the picture) at the cell.
    void showDeadEfx() override;

    // The picture; null when it could not be read.
    RIdezLayer* getGinger() const { return _sceneNode; }
    // The cell the ginger was made on; it does not change while it climbs.
    fenmo2d::Vec2 getGingerBornPt() const { return _bornPos; }

  private:
    RIdezLayer* _sceneNode = nullptr; // a child
    fenmo2d::Vec2 _bornPos{-1.f, -1.f};
};
