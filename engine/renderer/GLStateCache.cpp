/*
 * Filters GL calls through one process-wide record of the current program, the 2D texture per
 * unit, the blend factors and the vertex array object. A setter compares the request with the
 * record, returns on a match, and otherwise updates the record before calling GL. The record is
 * right only while these bindings change through this class, so raw GL code must be followed by
 * invalidate(). Texture calls also rely on unit 0 being active between them.
 */
#include "renderer/GLStateCache.h"

#include "renderer/Configuration.h"

namespace fenmo2d {

namespace {
// Differs from 0, which is a real binding meaning none, so even a first request to bind 0 reaches
// GL.
constexpr GLuint UNKNOWN = ~0u;

struct CachedState
{
    GLuint program = UNKNOWN;
    GLuint textures[GLStateCache::MAX_TEXTURE_UNITS];
    GLenum blendSrc = UNKNOWN;
    GLenum blendDst = UNKNOWN;
    GLuint vao = UNKNOWN;
    CachedState()
    {
        for (auto& t : textures)
            t = UNKNOWN;
    }
};

CachedState& state()
{
    static CachedState s;
    return s;
}

void applyBlend(GLenum src, GLenum dst)
{
    // Source times one plus destination times zero is plain overwriting, so blending can be
    // switched off.
    if (src == GL_ONE && dst == GL_ZERO) {
        glDisable(GL_BLEND);
    } else {
        glEnable(GL_BLEND);
        glBlendFunc(src, dst);
    }
}
} // namespace

void GLStateCache::invalidate()
{
    state() = CachedState();
}

void GLStateCache::useProgram(GLuint program)
{
    if (state().program == program) return;
    state().program = program;
    glUseProgram(program);
}

void GLStateCache::deleteProgram(GLuint program)
{
    // GL may hand out the freed name again; without this, useProgram() would take the new program
    // for the old one and skip the call.
    if (state().program == program) state().program = UNKNOWN;
    glDeleteProgram(program);
}

void GLStateCache::bindTexture2D(GLuint texture)
{
    bindTexture2DN(0, texture);
}

void GLStateCache::bindTexture2DN(GLuint unit, GLuint texture)
{
    // Units from 8 up have no slot in the record, so they are bound on each call.
    if (unit >= static_cast<GLuint>(MAX_TEXTURE_UNITS)) {
        glActiveTexture(GL_TEXTURE0 + unit);
        glBindTexture(GL_TEXTURE_2D, texture);
        glActiveTexture(GL_TEXTURE0);
        return;
    }
    if (state().textures[unit] == texture) return;
    state().textures[unit] = texture;
    // Unit 0 is already active by convention, so only other units need the switch and the switch
    // back.
    if (unit != 0) glActiveTexture(GL_TEXTURE0 + unit);
    glBindTexture(GL_TEXTURE_2D, texture);
    if (unit != 0) glActiveTexture(GL_TEXTURE0);
}

void GLStateCache::deleteTexture(GLuint texture)
{
    // The same texture can sit on several units, so every slot is searched.
    for (auto& t : state().textures)
        if (t == texture) t = UNKNOWN;
    glDeleteTextures(1, &texture);
}

void GLStateCache::blendFunc(GLenum src, GLenum dst)
{
    if (state().blendSrc == src && state().blendDst == dst) return;
    state().blendSrc = src;
    state().blendDst = dst;
    applyBlend(src, dst);
}

void GLStateCache::blendResetToCache()
{
    glBlendEquation(GL_FUNC_ADD);
    // Reissues the recorded factors without comparing, for use after the GL blend state was
    // changed elsewhere; with nothing recorded, only the equation is reset.
    if (state().blendSrc != UNKNOWN) applyBlend(state().blendSrc, state().blendDst);
}

void GLStateCache::genVertexArrays(GLsizei n, GLuint* arrays)
{
    auto* conf = Configuration::getInstance();
    if (conf->genVertexArrays) {
        conf->genVertexArrays(n, arrays);
    } else {
        // Without the extension callers get 0, the name of the default vertex array object.
        for (GLsizei i = 0; i < n; ++i)
            arrays[i] = 0;
    }
}

void GLStateCache::bindVAO(GLuint vao)
{
    auto* conf = Configuration::getInstance();
    if (!conf->bindVertexArray || state().vao == vao) return;
    state().vao = vao;
    conf->bindVertexArray(vao);
}

void GLStateCache::deleteVertexArrays(GLsizei n, const GLuint* arrays)
{
    auto* conf = Configuration::getInstance();
    if (!conf->deleteVertexArrays) return;
    for (GLsizei i = 0; i < n; ++i)
        if (arrays[i] == state().vao) state().vao = UNKNOWN;
    conf->deleteVertexArrays(n, arrays);
}

} // namespace fenmo2d
