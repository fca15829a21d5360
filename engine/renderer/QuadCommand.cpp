/*
 * Records what a quad draw needs and decides whether two draws can be merged. The quads and
 * program state are kept as bare pointers, so both must outlive the render pass.
 */
#include "renderer/QuadCommand.h"

#include <algorithm>

#include "renderer/GLProgramState.h"

namespace fenmo2d {

void QuadCommand::init(float globalOrder, unsigned int textureID, GLProgramState* programState,
                       const BlendFunc& blend, const V3F_C4B_T2F_Quad* quads, ptrdiff_t quadCount,
                       const Mat4& modelView, uint32_t flags)
{
    RenderCommand::init(globalOrder, modelView, flags);
    _textureID = textureID;
    _programState = programState;
    _blend = blend;
    _quads = quads;
    // Null quads or a negative count become 0, so a stored count above 0 implies a non-null
    // pointer.
    _quadCount = quads ? std::max<ptrdiff_t>(quadCount, 0) : 0;
}

GLProgram* QuadCommand::getGLProgram() const
{
    return _programState ? _programState->getGLProgram() : nullptr;
}

bool QuadCommand::sameMaterial(const QuadCommand& other) const
{
    if (_textureID != other._textureID || _blend != other._blend) return false;
    // Cheap pointer test first; distinct states still match if their uniforms are equal.
    if (_programState == other._programState) return true;
    if (!_programState || !other._programState) return false;
    return _programState->sameUniforms(*other._programState);
}

} // namespace fenmo2d
