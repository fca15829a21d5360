/*
 * Sets only the preset board behaviour; crush and looks come from GameCandySpecial.
 */
#include "GameCandyVer.h"

GameCandyVer::GameCandyVer()
{
    setBehaviour(CandyBehaviour::kColourCandy);
}
