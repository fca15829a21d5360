#pragma once

// What the four special candies share: the scene node that shows the special
// (a child of the piece, read from the kind's scene file and playing "init"
// when the piece is made) and the crush that sets off the kind's effect at
// the piece's cell, unless a combination used the special up (setSpe). The
// stripes and the bomb switch between their normal and hint looks ("init
// copy" and the hint layer) and show "init on" while they wait to go off.

#include <string>

#include "EfxCandyDie.h"
#include "GameCandy.h"

class RIdezLayer;

class GameCandySpecial : public GameCandy
{
  public:
    static constexpr const char* kConnectKey = "SCHEDULE_ONCE_PLAY_CONNECT_ANIM";
    static constexpr float kConnectDelay = 0.2f;

    void candyInit(fenmo2d::Vec2 cell, CANDY_TYPE type, CANDY_COLOR colour, int data,
                   CANDY_FAKE fake) override;
    int getRealNum() override { return 1; }
    // Dies, then starts the kind's effect unless used up.
    void beatSelf(bool second) override;

    // The normal look: "init copy" (unless waiting to die), no hint layer.
    virtual void playInitAnim();
    // Unless waiting to die, the hint look 0.2 s later: "init copy" and the hint layer.
    virtual void playConnectAnim();
    // Waits for the next crush pass, which sets it off, looking about to go off ("init on").
    void setWaitForDeadForSpe();

    RIdezLayer* getSceneNode() const { return _sceneNode; }

  protected:
    GameCandySpecial() = default;
    virtual std::string sceneFile() const = 0;
    virtual EFX_TYPE effectType() const = 0;
    // Creates the kind's effect and starts it at the piece's cell with its colour.
    void startEffect();

    RIdezLayer* _sceneNode = nullptr; // a child
};
