/*
 * Turns RGBA pixel buffers into GL textures and keeps the byte total in RenderStats in step with
 * them. Both init routes end in initWithData(), which drops the previous texture, uploads the new
 * pixels and books their size. releaseGLTexture() undoes the upload and the booking, and also runs
 * from the destructor. Filter and wrap settings live in _params and reach GL through
 * applyTexParameters(), which does nothing without a GL name and a current context.
 */
#include "renderer/Texture2D.h"

#include <GLES2/gl2.h>
#include <SDL2/SDL.h>

#include <cstdio>

#include "base/Director.h"
#include "base/Log.h"
#include "platform/Image.h"
#include "renderer/GLStateCache.h"
#include "renderer/RenderStats.h"

namespace fenmo2d {

namespace {

bool hasGLContext()
{
    return SDL_GL_GetCurrentContext() != nullptr;
}

// A power of two has one bit set, so clearing the lowest set bit leaves zero: 64 & 63 is 0, but 96
// & 95 is 64. The v > 0 test is needed because 0 would pass the bit test.
bool isPowerOfTwo(int v)
{
    return v > 0 && (v & (v - 1)) == 0;
}

} // namespace

Texture2D::~Texture2D()
{
    releaseGLTexture();
}

bool Texture2D::initWithImage(Image* image)
{
    if (!image || image->getWidth() <= 0 || image->getHeight() <= 0) {
        logWarning("Texture2D: no image to upload");
        return false;
    }
    float scale = Director::getInstance()->getContentScaleFactor();
    if (scale <= 0.f) scale = 1.f;
    // At scale 2 a 100x50 pixel image measures 50x25 points.
    Size content(float(image->getWidth()) / scale, float(image->getHeight()) / scale);
    return initWithData(image->getData(), image->getDataLen(), image->getWidth(), image->getHeight(), content,
                        image->hasPremultipliedAlpha());
}

bool Texture2D::initWithData(const void* data, ssize_t dataLen, int pixelsWide, int pixelsHigh,
                             const Size& contentSize, bool premultipliedAlpha)
{
    // Checked before anything is released, so a rejected call leaves the old texture usable. The
    // product is taken in ssize_t rather than int; 2x2 pixels need at least 16 bytes, and a longer
    // buffer is accepted.
    if (!data || pixelsWide <= 0 || pixelsHigh <= 0 ||
        dataLen < ssize_t(pixelsWide) * ssize_t(pixelsHigh) * 4) {
        logWarning("Texture2D: %zd bytes do not hold %dx%d RGBA pixels", dataLen, pixelsWide, pixelsHigh);
        return false;
    }
    releaseGLTexture();
    _pixelsWide = pixelsWide;
    _pixelsHigh = pixelsHigh;
    _contentSize = contentSize;
    _hasPremultipliedAlpha = premultipliedAlpha;
    // Each upload starts again from linear and clamped, so settings made earlier on this object do
    // not survive a reload.
    _params = {GL_LINEAR, GL_LINEAR, GL_CLAMP_TO_EDGE, GL_CLAMP_TO_EDGE};

    if (hasGLContext()) {
        GLuint name = 0;
        glGenTextures(1, &name);
        _name = name;
        GLStateCache::bindTexture2D(_name);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, pixelsWide, pixelsHigh, 0, GL_RGBA, GL_UNSIGNED_BYTE, data);
        applyTexParameters();
        GLenum err = glGetError();
        if (err != GL_NO_ERROR)
            logError("Texture2D: GL error 0x%04x while uploading %dx%d", err, pixelsWide, pixelsHigh);
    }
    _bytes = size_t(pixelsWide) * size_t(pixelsHigh) * 4;
    RenderStats::getInstance().addTextureBytes(_bytes);
    return true;
}

void Texture2D::releaseGLTexture()
{
    if (_name != 0) {
        // A context may be gone at shutdown; the name is then freed with it.
        if (hasGLContext()) GLStateCache::deleteTexture(_name);
        _name = 0;
    }
    // Tested apart from the name, because a texture made without a context has bytes booked but no
    // name. Zeroing both fields makes a second call harmless to the total.
    if (_bytes != 0) {
        RenderStats::getInstance().subtractTextureBytes(_bytes);
        _bytes = 0;
    }
}

void Texture2D::setAliasTexParameters()
{
    _params.minFilter = GL_NEAREST;
    _params.magFilter = GL_NEAREST;
    applyTexParameters();
}

void Texture2D::setAntiAliasTexParameters()
{
    _params.minFilter = GL_LINEAR;
    _params.magFilter = GL_LINEAR;
    applyTexParameters();
}

void Texture2D::setTexParameters(const TexParams& params)
{
    bool repeat = params.wrapS == GL_REPEAT || params.wrapT == GL_REPEAT ||
                  params.wrapS == GL_MIRRORED_REPEAT || params.wrapT == GL_MIRRORED_REPEAT;
    // Only warns; the parameters are stored and applied all the same.
    if (repeat && !(isPowerOfTwo(_pixelsWide) && isPowerOfTwo(_pixelsHigh)))
        logWarning("Texture2D: repeat wrap on a %dx%d texture (not a power of two) samples black",
                   _pixelsWide, _pixelsHigh);
    _params = params;
    applyTexParameters();
}

void Texture2D::applyTexParameters()
{
    if (_name == 0 || !hasGLContext()) return;
    GLStateCache::bindTexture2D(_name);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GLint(_params.minFilter));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GLint(_params.magFilter));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GLint(_params.wrapS));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GLint(_params.wrapT));
}

std::string Texture2D::getDescription() const
{
    // The longest possible text is 72 characters, so it is not cut off.
    char buf[96];
    std::snprintf(buf, sizeof(buf), "<Texture2D | Name = %u | Dimensions = %d x %d>", _name, _pixelsWide,
                  _pixelsHigh);
    return buf;
}

} // namespace fenmo2d
