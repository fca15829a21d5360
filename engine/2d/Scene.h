#pragma once

#include "2d/Node.h"

namespace fenmo2d {

// The root of a running node tree; sized to the visible area.
class Scene : public Node
{
  public:
    static Scene* create();
    bool init() override;
    Scene* getScene() const override { return const_cast<Scene*>(this); }
    std::string getDescription() const override;

  protected:
    Scene() = default;
};

} // namespace fenmo2d
