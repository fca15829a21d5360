/*
 * Gives the bomb the behaviour flags shared by pieces that group by colour.
 */
#include "GameCandyBomb.h"

GameCandyBomb::GameCandyBomb()
{
    setBehaviour(CandyBehaviour::kColourCandy);
}
