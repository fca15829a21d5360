#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <sys/types.h>

#include "base/Ref.h"
#include "math/Geometry.h"

namespace fenmo2d {

class Image;

// An RGBA8888 GL texture. Sizes: pixels are the uploaded picture, points are
// pixels divided by the director's content scale factor at creation. GL
// calls are made only while a GL context is current; without one the texture
// keeps its sizes and has GL name 0 (headless tests). Main thread only.
class Texture2D : public Ref
{
  public:
    // GL filter and wrap values (GL_LINEAR, GL_CLAMP_TO_EDGE, GL_REPEAT, ...).
    struct TexParams
    {
        uint32_t minFilter;
        uint32_t magFilter;
        uint32_t wrapS;
        uint32_t wrapT;
    };

    Texture2D() = default;
    ~Texture2D() override;

    // Uploads the image's pixels; false (logged) for an empty image.
    bool initWithImage(Image* image);
    // Uploads RGBA8888 pixels of pixelsWide x pixelsHigh; contentSize in points.
    bool initWithData(const void* data, ssize_t dataLen, int pixelsWide, int pixelsHigh,
                      const Size& contentSize, bool premultipliedAlpha);

    int getPixelsWide() const { return _pixelsWide; }
    int getPixelsHigh() const { return _pixelsHigh; }
    // Size in points.
    const Size& getContentSize() const { return _contentSize; }
    Size getContentSizeInPixels() const { return Size(float(_pixelsWide), float(_pixelsHigh)); }
    unsigned int getName() const { return _name; }
    bool hasPremultipliedAlpha() const { return _hasPremultipliedAlpha; }
    // Bytes of GPU memory this texture accounts for in RenderStats.
    size_t getBytes() const { return _bytes; }
    // Texture coordinates of the far edge (always 1: pictures are uploaded at their own size).
    float getMaxS() const { return 1.f; }
    float getMaxT() const { return 1.f; }

    // Nearest filtering.
    void setAliasTexParameters();
    // Linear filtering.
    void setAntiAliasTexParameters();
    // Filters and wraps; GL ES 2 samples a repeating texture only when both
    // sides are powers of two, so repeat on another size is logged.
    void setTexParameters(const TexParams& params);
    const TexParams& getTexParameters() const { return _params; }

    // Frees the GL texture (sizes are kept).
    void releaseGLTexture();

    std::string getDescription() const;

  private:
    void applyTexParameters();

    unsigned int _name = 0;
    int _pixelsWide = 0;
    int _pixelsHigh = 0;
    Size _contentSize;
    bool _hasPremultipliedAlpha = false;
    size_t _bytes = 0;
    TexParams _params{0x2601 /*GL_LINEAR*/, 0x2601, 0x812F /*GL_CLAMP_TO_EDGE*/, 0x812F};
};

} // namespace fenmo2d
