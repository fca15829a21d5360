/*
 * Keeps a lazily created singleton with a snapshot of the GL context's limits, extension string
 * and vertex array entry points. Until gatherGPUInfo() has run with a current context, the limits
 * read 0 and the entry points are null.
 */
#include "renderer/Configuration.h"

#include <GLES2/gl2.h>
#include <SDL2/SDL.h>

#include "base/Log.h"

namespace fenmo2d {

namespace {
Configuration* instance = nullptr;

std::string glString(GLenum name)
{
    const auto* s = reinterpret_cast<const char*>(glGetString(name));
    // glGetString gives null on failure, which must not reach the std::string constructor.
    return s ? s : "";
}
} // namespace

Configuration* Configuration::getInstance()
{
    if (!instance) instance = new Configuration();
    return instance;
}

void Configuration::destroyInstance()
{
    // A later getInstance() starts again with nothing gathered.
    delete instance;
    instance = nullptr;
}

void Configuration::gatherGPUInfo()
{
    // Read first, because checkForGLExtension() below searches this stored string.
    _extensions = glString(GL_EXTENSIONS);
    _renderer = glString(GL_RENDERER);
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &_maxTextureSize);
    glGetIntegerv(GL_MAX_COMBINED_TEXTURE_IMAGE_UNITS, &_maxTextureUnits);

    genVertexArrays = nullptr;
    bindVertexArray = nullptr;
    deleteVertexArrays = nullptr;
    if (checkForGLExtension("GL_OES_vertex_array_object")) {
        genVertexArrays = reinterpret_cast<GenVertexArraysFn>(SDL_GL_GetProcAddress("glGenVertexArraysOES"));
        bindVertexArray = reinterpret_cast<BindVertexArrayFn>(SDL_GL_GetProcAddress("glBindVertexArrayOES"));
        deleteVertexArrays =
            reinterpret_cast<DeleteVertexArraysFn>(SDL_GL_GetProcAddress("glDeleteVertexArraysOES"));
    }
    // All three entry points or none: a partial set is cleared, so one non-null pointer implies
    // the others.
    _supportsShareableVAO = genVertexArrays && bindVertexArray && deleteVertexArrays;
    if (!_supportsShareableVAO)
        genVertexArrays = nullptr, bindVertexArray = nullptr, deleteVertexArrays = nullptr;
    _gathered = true;
    log("GL: %s, %s, max texture %d, VAO %s", _renderer.c_str(), glString(GL_VERSION).c_str(),
        _maxTextureSize, _supportsShareableVAO ? "yes" : "no");
}

bool Configuration::checkForGLExtension(const std::string& name) const
{
    return !name.empty() && _extensions.find(name) != std::string::npos;
}

} // namespace fenmo2d
