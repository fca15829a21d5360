#pragma once

// The colour-changing candy (kind 30): a coloured candy that crushes like a
// normal one and takes a new colour, drawn from its own list, at the end of
// every tap turn (CtlCandyDiamond). Its data word is the list: 3-bit colour
// codes from the lowest bits up, ended by the first code 0 (209, octal 321,
// is red, yellow, blue). Its picture is the frame "candy_30_<colour>_0.png",
// which follows the colour at the next group-picture refresh (changeData).

#include <string>
#include <vector>

#include "CandyTipLight.h"
#include "GameCandy.h"

namespace fenmo2d {
class Sprite;
}
namespace ens {
class ClightSprite;
class CnormalMappedSprite;
} // namespace ens

class GameCandyDiamond : public GameCandy
{
  public:
    // The longest list that still changes colour.
    static constexpr size_t kMaxColours = 6;
    static constexpr const char* kNormalMap = "candy_diamond_normal.png";
    static constexpr int kConversionZOrder = 107;

    // The colour codes of a data word, in order.
    static std::vector<int> colourList(int data);

    GameCandyDiamond();
    // Out of the controller's lists, wherever it still stands in them.
    ~GameCandyDiamond() override;

    // Base initialisation, the picture of the colour and the colour list; a
    // new board piece registers with CtlCandyDiamond.
    void candyInit(fenmo2d::Vec2 cell, CANDY_TYPE type, CANDY_COLOR colour, int data,
                   CANDY_FAKE fake) override;
    int getRealNum() override { return 1; }
    // Shows the plain picture of the current colour (the argument is not used).
    void changeData(int unused) override;
    int getMyBeatScore() override { return 100; }
    // One hit ends it: it dies and leaves the controller.
    void beatSelf(bool unused) override;
    // The normal candy's pooled death effect in the current colour.
    void showDeadEfx() override;

    const std::vector<int>& getColorArray() const { return _colours; }
    // "candy_30_<colour>_0_tip.png" for the current colour (the arguments are not used).
    std::string getPngTipName(CANDY_TYPE type, CANDY_COLOR colour, int data);
    // The idle hint: the lit tip picture in place of the plain one, rocking under a sweeping light.
    void tipAnim(int unused);
    void tipAnimStop();
    // The look of a piece a colour bomb is about to take: inside the glowing "Candy_Init_1.scenova".
    void setWaitForDeadForSpe();

    fenmo2d::Sprite* getPicture() const { return _picture; }
    ens::CnormalMappedSprite* getTipSprite() const { return _tip.tip; }
    ens::ClightSprite* getLight() const { return _tip.light; }
    fenmo2d::Node* getConversionNode() const { return _conversionNode; }

  private:
    std::string plainPicture() const;

    std::vector<int> _colours;
    fenmo2d::Sprite* _picture = nullptr;      // a child (of "candyNd" once converted)
    fenmo2d::Node* _conversionNode = nullptr; // a child
    candy_tip::TipLook _tip;
};
