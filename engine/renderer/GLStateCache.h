#pragma once

#include <GLES2/gl2.h>

namespace fenmo2d {

// A thin cache of the GL bindings the engine changes most: current program,
// 2D texture per unit, blend function, vertex array object. invalidate() after
// raw GL code; the delete helpers keep recycled names from looking bound.
class GLStateCache
{
  public:
    static constexpr int MAX_TEXTURE_UNITS = 8;

    // Forgets every cached binding so the next call issues GL again.
    static void invalidate();

    static void useProgram(GLuint program);
    static void deleteProgram(GLuint program);

    // Binds on unit 0 (active unit is left at 0).
    static void bindTexture2D(GLuint texture);
    // Binds on `unit` and makes unit 0 active again.
    static void bindTexture2DN(GLuint unit, GLuint texture);
    static void deleteTexture(GLuint texture);

    // {ONE, ZERO} disables blending.
    static void blendFunc(GLenum src, GLenum dst);
    static void blendResetToCache();

    // Vertex array objects (OES extension): no-ops when unsupported.
    static void genVertexArrays(GLsizei n, GLuint* arrays);
    static void bindVAO(GLuint vao);
    static void deleteVertexArrays(GLsizei n, const GLuint* arrays);
};

} // namespace fenmo2d
