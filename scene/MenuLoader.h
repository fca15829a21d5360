#pragma once

#include "LayerLoader.h"

namespace scenova {

// Loader of "CCMenu": an engine menu with a zero content size.
class MenuLoader : public LayerLoader
{
  public:
    SCENOVA_NODELOADER_CREATE(MenuLoader)

    fenmo2d::Node* createNode(fenmo2d::Node* parent, SNVReader* reader) override;

  protected:
    MenuLoader() = default;
};

} // namespace scenova
