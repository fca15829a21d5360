#pragma once

// The readable source form of one level (described in FORMAT.md beside this
// file) and the words of the level format it names: piece and tile tokens,
// goal kinds and settings families.

#include <string>

#include "CtlLevelData.h"
#include "LevelCodec.h"

namespace levelc {

// Piece kinds, colours and goal kinds the tools name (numbers of the level format).
enum PieceKind
{
    kNormal = 1,
    kStripedHor = 2,
    kStripedVer = 3,
    kGeneric4 = 4,
    kBomb = 5,
    kRainbow = 6,
    kDoughnut = 7, // doughnut, candy jar (coloured) or egg (data 1 or 2)
    kGeneric9 = 9,
    kBlocker = 10,
    kCollectable = 11,
    kClock = 12,
    kGinger = 13,
    kGeneric17 = 17,
    kGeneric22 = 22,
    kGeneric23 = 23,
    kIce = 25,
    kIceEater = 27,
    kToaster = 28,
    kPiggy = 29,
    kColourChanger = 30,
    kGeneric31 = 31,
    kHat = 32,
    kGift = 33,
    kDoughnutMaker = 34,
    kWasher = 35, // data 1 washer, 2 soap
    kUfo = 36,
    kEggMaker = 37,
};

enum Colour
{
    kNoColour = 0,
    kRed = 1,
    kYellow = 2,
    kBlue = 3,
    kGreen = 4,
    kPurple = 5,
    kOrange = 6,
    kMetal = 7,
};

enum GoalKind
{
    kGoalRed = 0, // 0 to 5: normal candies of colour kind + 1
    kGoalGinger = 6,
    kGoalPaper = 7,
    kGoalDrop1 = 8, // 8 to 12: collectables of kinds 1 to 5
    kGoalDoughnut = 13,
    kGoalCoco = 14,
    kGoalStriped = 15,
    kGoalLock = 16,
    kGoalRainbow = 17,
    kGoalGeneric9 = 18,
    kGoalBomb = 19,
    kGoalGeneric4 = 20,
    kGoalGeneric17 = 21,
    kGoalGeneric23 = 22,
    kGoalGeneric22Red = 23, // 23 to 28: red, yellow, blue, green, orange, purple
    kGoalNothing = 29,
    kGoalIceEater = 30,
    kGoalJar = 31,
    kGoalCocoColour = 32,
    kGoalToast = 33,
    kGoalPiggy = 34,
    kGoalSwapPiggy = 35,
    kGoalVariableRed = 36, // 36 to 41: colour-changing pieces by colour 1 to 6
    kGoalGeneric31 = 42,
    kGoalDrop6 = 43, // 43 to 45: collectables of kinds 6 to 8
    kGoalHat = 46,
    kGoalGift = 47,
    kGoalEgg = 48,
    kGoalUfo = 49,
    kGoalCocoMetal = 50,
    kGoalKindCount = 51,
};

// Settings families by settings kind 1 to 8.
enum SettingKind
{
    kSetCollectable = 1,
    kSetGift = 2,
    kSetPiggy = 3,
    kSetDoughnut = 4,
    kSetEgg = 5,
    kSetJar = 6,
    kSetUfo = 7,
    kSetSoap = 8,
};

// Piece-word fields: type bits 0-5, colour 6-8, data 9-27; random fill in 28-31.
constexpr unsigned int kPieceTypeMask = 0x3F;
constexpr unsigned int kPieceColourMask = 0x7;
constexpr unsigned int kPieceDataMask = 0x7FFFF;
constexpr int kPieceColourShift = 6;
constexpr int kPieceDataShift = 9;
constexpr int kPieceGroupShift = 28;

// The word of a fixed piece.
unsigned int pieceWord(int type, int colour, int data);
// The word of a random-fill cell drawing from RULE_NAME[group].
unsigned int randomFillWord(int group);
// Fields of a fixed-piece word.
int pieceType(unsigned int word);
int pieceColour(unsigned int word);
int pieceData(unsigned int word);
// The rule group a random-fill word names (0 for "Initialization0"), or -1.
int randomFillGroup(unsigned int word);
// The tile word of a cell with paper layers (0 for none) and other attributes.
int tileWord(int attributes, int paperLayers);
int paperLayers(int tileWord);

// The name of a goal kind in the source form ("red", "paper", ...), or "" for a kind without one.
std::string goalName(int kind);
// The name of a settings family ("doughnut", ...), or "" outside 1 to 8.
std::string settingName(int kind);

// Reads one level's source. False with "line N: message" in error.
[[nodiscard]] bool parseLevel(const std::string& text, s_level_data& level, std::string& error);
// Writes a level in the source form; parseLevel reads it back to the same level.
std::string printLevel(const s_level_data& level);

} // namespace levelc
