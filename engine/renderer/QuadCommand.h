#pragma once

#include <cstddef>

#include "base/Types.h"
#include "renderer/RenderCommand.h"

namespace fenmo2d {

class GLProgram;
class GLProgramState;

// Draws `quadCount` textured quads. The quads are read (not copied) at render
// time, transformed on the CPU by the model-view into design space, then drawn
// with the program state's program and the current projection. Consecutive quad
// commands with the same material (texture, program, blend and uniform values)
// go into one draw call.
class QuadCommand : public RenderCommand
{
  public:
    QuadCommand() : RenderCommand(Type::QUAD_COMMAND) {}

    // textureID is a GL texture name (0 for none); the program state is not retained.
    void init(float globalOrder, unsigned int textureID, GLProgramState* programState, const BlendFunc& blend,
              const V3F_C4B_T2F_Quad* quads, ptrdiff_t quadCount, const Mat4& modelView, uint32_t flags);
    void init(float globalOrder, unsigned int textureID, GLProgramState* programState, const BlendFunc& blend,
              const V3F_C4B_T2F_Quad* quads, ptrdiff_t quadCount, const Mat4& modelView)
    {
        init(globalOrder, textureID, programState, blend, quads, quadCount, modelView, 0);
    }

    unsigned int getTextureID() const { return _textureID; }
    GLProgramState* getGLProgramState() const { return _programState; }
    GLProgram* getGLProgram() const;
    const BlendFunc& getBlendType() const { return _blend; }
    const V3F_C4B_T2F_Quad* getQuads() const { return _quads; }
    ptrdiff_t getQuadCount() const { return _quadCount; }
    // True when both draw with the same texture, program, blend and uniform values.
    bool sameMaterial(const QuadCommand& other) const;

  private:
    unsigned int _textureID = 0;
    GLProgramState* _programState = nullptr;
    BlendFunc _blend;
    const V3F_C4B_T2F_Quad* _quads = nullptr;
    ptrdiff_t _quadCount = 0;
};

} // namespace fenmo2d
