/*
 * Sets only the colour-candy behaviour; scene file, score and effect type come from the class's
 * overrides.
 */
#include "GameCandyHor.h"

GameCandyHor::GameCandyHor()
{
    setBehaviour(CandyBehaviour::kColourCandy);
}
