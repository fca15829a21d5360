/*
 * Ties a node to a program through a retained GLProgramState: setGLProgram() looks up the
 * program's shared state and hands it to setGLProgramState(), which swaps the reference.
 */
#include "2d/Node.h"
#include "renderer/GLProgram.h"
#include "renderer/GLProgramState.h"

namespace fenmo2d {

void Node::setGLProgram(GLProgram* program)
{
    if (!program) {
        setGLProgramState(nullptr);
        return;
    }
    // Keeps a state already set for this program, with its own uniform values, instead of
    // replacing it with the shared one.
    if (_glProgramState && _glProgramState->getGLProgram() == program) return;
    setGLProgramState(GLProgramState::getOrCreateWithGLProgram(program));
}

GLProgram* Node::getGLProgram() const
{
    return _glProgramState ? _glProgramState->getGLProgram() : nullptr;
}

void Node::setGLProgramState(GLProgramState* state)
{
    if (state == _glProgramState) return;
    FENMO_SAFE_RETAIN(state);
    FENMO_SAFE_RELEASE(_glProgramState);
    _glProgramState = state;
}

} // namespace fenmo2d
