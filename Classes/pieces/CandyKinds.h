#pragma once

// The three numbers that identify a board piece: its kind, its colour and (in
// GameCandy) a data word whose meaning depends on the kind.

// Piece kinds. Numbers without a class of their own (the generic and
// unassigned ones, and everything past CANDY_TYPE_EGG_MAKER) are built as
// normal candies that keep their number.
enum CANDY_TYPE : int
{
    CANDY_TYPE_NONE = 0,
    CANDY_TYPE_NORMAL = 1,
    CANDY_TYPE_HOR = 2,
    CANDY_TYPE_VER = 3,
    CANDY_TYPE_GENERIC_4 = 4,
    CANDY_TYPE_BOMB = 5,
    CANDY_TYPE_RAINBOW = 6,
    CANDY_TYPE_DOUGHNUT = 7,
    CANDY_TYPE_GENERIC_8 = 8,
    CANDY_TYPE_GENERIC_9 = 9,
    CANDY_TYPE_COCO = 10,
    CANDY_TYPE_FILBERT = 11,
    CANDY_TYPE_CLOCK = 12,
    CANDY_TYPE_GINGER = 13,
    CANDY_TYPE_GENERIC_16 = 16,
    CANDY_TYPE_GENERIC_17 = 17,
    CANDY_TYPE_GENERIC_22 = 22,
    CANDY_TYPE_GENERIC_23 = 23,
    CANDY_TYPE_ICE = 25,
    CANDY_TYPE_COCO_ALIAS = 26,
    CANDY_TYPE_ICE_EAT = 27,
    CANDY_TYPE_TOASTER = 28,
    CANDY_TYPE_PIGGY = 29,
    CANDY_TYPE_DIAMOND = 30,
    CANDY_TYPE_GENERIC_31 = 31,
    CANDY_TYPE_HAT = 32,
    CANDY_TYPE_GIFT = 33,
    CANDY_TYPE_DOUGHNUT_MAKER = 34,
    CANDY_TYPE_WASHER = 35,
    CANDY_TYPE_UFO = 36,
    CANDY_TYPE_EGG_MAKER = 37,
};

enum CANDY_COLOR : int
{
    CANDY_COLOR_NONE = 0,
    CANDY_COLOR_RED = 1,
    CANDY_COLOR_YELLOW = 2,
    CANDY_COLOR_BLUE = 3,
    CANDY_COLOR_GREEN = 4,
    CANDY_COLOR_PURPLE = 5,
    CANDY_COLOR_ORANGE = 6,
    // The metal layer of the layered blocker only.
    CANDY_COLOR_METAL = 7,
    // A doughnut a maker has placed whose flying picture has not arrived yet.
    CANDY_COLOR_PENDING = 99,
};

// How a piece comes to be; only the kinds that register with a counter or a
// per-turn controller read it.
enum CANDY_FAKE : int
{
    // A new board piece: it registers.
    CANDY_FAKE_NONE = 0,
    // A display copy (the glove booster), not a board piece.
    CANDY_FAKE_DISPLAY = 1,
    // A piece made in place of itself with one layer or stage less: it does not register again.
    CANDY_FAKE_RECREATE = 2,
};

// Which recorded path GameCandy::recordMovePath and startMove use.
enum CANDY_STATE : int
{
    CANDY_DROP = 1,
    CANDY_INSERT = 2,
};

// A fixed piece of a level's piece word: kind in bits 0-5, colour in bits
// 6-8, data in bits 9-27 (bits 28-31 name a rule group and are not read here).
struct CandyWord
{
    CANDY_TYPE type;
    CANDY_COLOR colour;
    int data;

    static CandyWord decode(unsigned int word)
    {
        return {static_cast<CANDY_TYPE>(word & 0x3F), static_cast<CANDY_COLOR>((word >> 6) & 0x7),
                static_cast<int>((word >> 9) & 0x7FFFF)};
    }
};
