#pragma once

#include "extension/EXControlButton.h"

namespace scenova {

// The node button of scene files (node type "SNVNodeButton"): the engine's
// EXControlButton under the scene runtime's name.
class SNVNodeButton : public fenmo2d::extension::EXControlButton
{
  public:
    static SNVNodeButton* create();

  protected:
    SNVNodeButton() = default;
};

} // namespace scenova
