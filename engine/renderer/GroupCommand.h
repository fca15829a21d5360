#pragma once

#include "renderer/RenderCommand.h"

namespace fenmo2d {

// Draws a render queue of its own at its place in the parent queue: commands
// added between Renderer::pushGroup(getRenderQueueID()) and popGroup() are
// sorted among themselves and kept together. The queue id is held for the
// command's lifetime.
class GroupCommand : public RenderCommand
{
  public:
    GroupCommand();
    ~GroupCommand() override;
    GroupCommand(const GroupCommand&) = delete;
    GroupCommand& operator=(const GroupCommand&) = delete;

    void init(float globalOrder);
    int getRenderQueueID() const { return _renderQueueID; }

  private:
    int _renderQueueID;
};

} // namespace fenmo2d
