#pragma once

#include <cstdint>

#include "math/Mat4.h"

namespace fenmo2d {

// One entry of the renderer's queue. Commands are owned by whoever queues them
// (usually a node member) and must stay alive until Renderer::render() ran.
class RenderCommand
{
  public:
    enum class Type
    {
        UNKNOWN,
        QUAD_COMMAND,
        CUSTOM_COMMAND,
        GROUP_COMMAND
    };

    virtual ~RenderCommand() = default;

    // Commands are drawn in ascending global order; equal orders keep queue order.
    float getGlobalOrder() const { return _globalOrder; }
    Type getType() const { return _type; }
    const Mat4& getModelView() const { return _mv; }
    uint32_t getFlags() const { return _flags; }

  protected:
    explicit RenderCommand(Type type) : _type(type) {}
    void init(float globalOrder, const Mat4& modelView, uint32_t flags);

    Type _type;
    float _globalOrder = 0.f;
    Mat4 _mv;
    uint32_t _flags = 0;
};

} // namespace fenmo2d
