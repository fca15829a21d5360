#pragma once

// Kind 35, by its data word (the wash type): 1 the washer, fixed and never
// destroyed, which throws one paper layer onto a random cell without paper at
// every hit; 2 the soap, which moves and falls like a candy and, when hit,
// dies and covers its cell and its eight neighbours with paper where they
// have none. Any other data makes a fixed piece that logs an error when hit.
// Neither counts for a goal; soaps register with their goal-piece counter.

#include <vector>

#include "GameCandy.h"

class GameTile;

class GameCandyWasher : public GameCandy
{
  public:
    static constexpr int kWashTypeWasher = 1;
    static constexpr int kWashTypeSoap = 2;
    // A washer's hit counter starts here and returns here after each wash.
    static constexpr int kWasherHits = 2;
    static constexpr const char* kSoapSound = "sound_die_candy_35.mp3";
    static constexpr const char* kSoapDeadEfxFile = "efx_die_Candy_35_0_2.scenova";
    static constexpr const char* kPaperPicture = "tile_map_paper1.png";
    static constexpr float kPaperJumpTime = 0.4f;
    static constexpr float kPaperJumpHeight = 100.f;

    GameCandyWasher();

    // "Candy_Init_35_0_<data>.scenova"; the soap moves and falls, the others are fixed.
    void candyInit(fenmo2d::Vec2 cell, CANDY_TYPE type, CANDY_COLOR colour, int data,
                   CANDY_FAKE fake) override;
    int getMyBeatScore() override { return 0; }
    int getRealNum() override { return 1; }
    void beatSelf(bool second) override;
    // The soap's "impact" of kSoapDeadEfxFile at its cell; nothing for the others.
    void showDeadEfx() override;

    int getWashType() const { return _washType; }
    // The cell is on the board, used by the level, has a tile without paper and
    // holds no piece or one that is not fixed.
    bool tileCanWash(const fenmo2d::Vec2& cell) const;
    // Paper at once on the soap's washable neighbours and its own cell.
    void soapWash();
    // "efx", then a paper picture jumps to one washable cell of the board drawn
    // at random and gives its tile one paper layer when it lands.
    void washerWash();

    int getHitCounter() const { return _hitCounter; }
    const std::vector<GameTile*>& getWashList() const { return _washList; }
    RIdezLayer* getSceneNode() const { return _sceneNode; }

  private:
    std::vector<GameTile*> _washList; // tiles of the board, filled and used by soapWash
    RIdezLayer* _sceneNode = nullptr; // a child
    int _hitCounter = 0;
    int _washType = 0;
};
