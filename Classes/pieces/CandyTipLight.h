#pragma once

// The lit idle hint shared by the candies that show one (the normal candy,
// the clock and the colour-changing candy): a hidden light that sweeps to and
// fro above the piece, a tip picture lit by it through its normal map, and
// the rocking of the lit picture. Positions are in the piece's own space.
// Main thread only.

#include <string>

#include "math/Vec2.h"

namespace fenmo2d {
class Node;
}
namespace ens {
class ClightSprite;
class CnormalMappedSprite;
} // namespace ens

namespace candy_tip {

constexpr const char* kLightFile = "light.png";
// Where the light rests, its height, the sweep's reach and the rocking angle.
inline const fenmo2d::Vec2 kLightRest{-50.f, 92.f};
constexpr float kLightZ = 50.f;
constexpr float kSweep = 100.f;
constexpr float kAngle = 20.f;
// Seconds of one step of the sweep and the rocking, and of the pause after four steps.
constexpr float kStep = 0.15f;
constexpr float kPause = 1.5f;

// The light of a piece's hints: white diffuse and ambient colours, height
// kLightZ, hidden at kLightRest, a child of the piece. Null (logged) when the
// picture cannot be read.
ens::ClightSprite* makeLight(fenmo2d::Node* piece);

// A tip picture lit by the light (material diffuse white, ambient half grey,
// bump 1) at the piece's origin, a child of the piece at the z-order given.
// Null (logged) when the picture or its normal map cannot be read.
ens::CnormalMappedSprite* makeTipSprite(fenmo2d::Node* piece, const std::string& picture,
                                        const std::string& normalMap, ens::ClightSprite* light,
                                        int zOrder = 0);

// Endless: the light moves in kStep to rest + (kSweep, 0), rest, rest - (kSweep, 0)
// and rest, then waits kPause.
void runSweep(ens::ClightSprite* light, const fenmo2d::Vec2& rest);

// The hint's light and lit picture of one piece, both children of the piece.
struct TipLook
{
    ens::ClightSprite* light = nullptr;
    ens::CnormalMappedSprite* tip = nullptr;
    fenmo2d::Vec2 lightPos{-1.f, -1.f}; // kLightRest once the light exists

    // The light on the first hint (kept after), a new tip picture in place of
    // the last at the z-order given; shows it, keeps the light hidden and starts
    // the sweep and the tip's rocking afresh. False (logged) when either cannot be made.
    bool start(fenmo2d::Node* piece, const std::string& picture, const std::string& normalMap, int tipZ = 0);
    // When both exist: hides them and stops their actions. False when there is no hint to end.
    bool stop();
};

// Endless: the node turns to kAngle, 0, -kAngle and 0 degrees, kStep each, then waits kPause.
void runRock(fenmo2d::Node* node);

} // namespace candy_tip
