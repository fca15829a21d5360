#pragma once

#include <functional>

#include "renderer/RenderCommand.h"

namespace fenmo2d {

// Runs `func` at its place in the draw order. The pending quad batch is drawn
// first; afterwards the renderer re-establishes its own GL state, so `func` may
// change buffers, attributes, program, blend and texture bindings freely.
class CustomCommand : public RenderCommand
{
  public:
    CustomCommand() : RenderCommand(Type::CUSTOM_COMMAND) {}

    void init(float globalOrder);
    void init(float globalOrder, const Mat4& modelView, uint32_t flags);
    // Calls func when set.
    void execute() const;

    std::function<void()> func;
};

} // namespace fenmo2d
