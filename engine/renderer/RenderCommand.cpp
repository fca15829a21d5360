/*
 * Copies the order, model-view and flags that derived commands pass up.
 */
#include "renderer/RenderCommand.h"

namespace fenmo2d {

void RenderCommand::init(float globalOrder, const Mat4& modelView, uint32_t flags)
{
    _globalOrder = globalOrder;
    _mv = modelView;
    _flags = flags;
}

} // namespace fenmo2d
