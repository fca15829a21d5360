#pragma once

// The ordinary coloured candy (kind 1), and the class of every kind without a
// class of its own. Its data word selects its picture: 1 plain, 2 horizontal
// stripe hint, 3 vertical stripe hint, 5 bomb hint, 6 colour-bomb hint (4 shows
// the picture of data 4). It keeps the spawn controller's colour count, plays
// its pooled death effect, shakes when tapped alone, rocks under a moving
// light as the idle hint and shows a glow when a colour bomb converts it.

#include <functional>

#include "CandyTipLight.h"
#include "GameCandy.h"

namespace fenmo2d {
class Sprite;
}
namespace ens {
class ClightSprite;
class CnormalMappedSprite;
} // namespace ens

// User data of "EVENT_BEAT_COLOR_CANDY", valid during the dispatch.
struct s_beat_color_candy
{
    int num = 1;
    CANDY_COLOR color = CANDY_COLOR_NONE;
    fenmo2d::Vec2 pos;
};

class GameCandyNormal : public GameCandy
{
  public:
    static constexpr const char* kEventBeatColorCandy = "EVENT_BEAT_COLOR_CANDY";
    static constexpr const char* kDeadEfxKey = "GameCandyNormal_showDeadEfx";
    static constexpr int kDeadEfxZOrder = 100;
    static constexpr const char* kShakeSound = "sound_play_moveWrong.mp3";
    static constexpr const char* kConversionFile = "Candy_Init_1.scenova";
    static constexpr int kConversionZOrder = 107;

    GameCandyNormal();
    ~GameCandyNormal() override = default;

    // Data 0 becomes 1; counts the colour; shows getPicName(kind, colour, data).
    void candyInit(fenmo2d::Vec2 cell, CANDY_TYPE type, CANDY_COLOR colour, int data,
                   CANDY_FAKE fake) override;
    // With a picture: data n for 1 to 6, else 1, and the picture of that data.
    void changeData(int data) override;
    int getMyBeatScore() override { return 50; }
    int getRealNum() override { return 1; }
    // Uncounts the colour, tells "EVENT_BEAT_COLOR_CANDY", then dies: without
    // its effect when flying into a merge, else with it.
    void beatSelf(bool flying) override;
    // The pooled effect of the colour at the cell, by strength: 0 "impact h",
    // 1 "impact m", 2 "impact l", 3 nothing; given back to the pool when its timeline ends.
    void showDeadEfx() override;
    // That effect for any piece of a candy colour (the clock and the colour
    // changer die like a normal candy): its colour, strength and cell.
    static void showColourDeadEfx(GameCandy& piece);

    // Lone tap: the wrong-move sound and a squeeze and wobble of 0.15 s.
    void candyShake();
    // The idle hint: the lit tip picture rocks while the light sweeps across it.
    void tipAnim(int unused);
    void tipAnimStop();
    // The look of a candy a colour bomb is about to take: over its row
    // neighbours, inside the glowing "Candy_Init_1.scenova".
    void setWaitForDeadForSpe();
    // The about-to-go look of any piece that has one (a normal candy, a clock,
    // a colour-changing candy); false, with nothing shown, for other pieces.
    static bool setWaitForDeadLookOf(GameCandy* piece);
    // That glowing look added to any piece, its picture moved into the look's
    // "candyNd" by moveLook, and its "init" played; null (logged) when unreadable.
    static fenmo2d::Node* addConversionLook(GameCandy& piece,
                                            const std::function<void(fenmo2d::Node*)>& moveLook);
    // The normal map by data (1 by colour, 2 h, 3 v, 5 bomb, 6 rainbow), else the red one.
    std::string getPngNormalName();
    // "candy_<kind>_<colour>_<data>_tip.png", or without "_<data>" when withData is 0.
    std::string getPngTipName(CANDY_TYPE type, CANDY_COLOR colour, int withData);
    // Does nothing.
    void spriteToGrey() {}

    fenmo2d::Sprite* getPicture() const { return _picture; }
    ens::CnormalMappedSprite* getTipSprite() const { return _tip.tip; }
    ens::ClightSprite* getLight() const { return _tip.light; }
    fenmo2d::Node* getConversionNode() const { return _conversionNode; }

  private:
    fenmo2d::Node* _conversionNode = nullptr; // a child
    fenmo2d::Sprite* _picture = nullptr;      // a child (of "candyNd" once converted)
    candy_tip::TipLook _tip;
};
