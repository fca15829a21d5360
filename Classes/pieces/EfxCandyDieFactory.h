#pragma once

// Makes the crush effect of a kind (autoreleased, not started): the row
// effect for 1 and for 3, 7, 12 or any kind without a class of its own.

#include "EfxCandyDie.h"

class EfxCandyDieFactory
{
  public:
    static EfxCandyDie* create(EFX_TYPE type);
};
