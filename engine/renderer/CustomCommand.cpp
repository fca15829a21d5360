/*
 * Fills in the base command's order, transform and flags, and runs the callback; an unset callback
 * draws nothing.
 */
#include "renderer/CustomCommand.h"

namespace fenmo2d {

void CustomCommand::init(float globalOrder)
{
    RenderCommand::init(globalOrder, Mat4::IDENTITY, 0);
}

void CustomCommand::init(float globalOrder, const Mat4& modelView, uint32_t flags)
{
    RenderCommand::init(globalOrder, modelView, flags);
}

void CustomCommand::execute() const
{
    if (func) func();
}

} // namespace fenmo2d
