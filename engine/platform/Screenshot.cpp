/*
 * Copies pixels out of the GL framebuffer into a top-down RGBA image and encodes such an image as
 * PNG through libpng. captureScreen chains the two halves: readScreen picks the size,
 * readFramebuffer does the read, and writePng saves the result. A failed read is passed along as
 * an empty image rather than an exception, and a failed write as false. The reading half needs a
 * current GL context; writePng works from memory alone.
 */
#include "platform/Screenshot.h"

#include <GLES2/gl2.h>
#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>

#include "base/Director.h"
#include "base/Log.h"
#include "platform/GLView.h"

namespace fenmo2d {

namespace {
// Larger read-backs are refused (16k x 16k RGBA is already 1 GiB).
constexpr int MAX_CAPTURE_SIDE = 16384;
} // namespace

RgbaImage Screenshot::readFramebuffer(int x, int y, int width, int height, bool keepAlpha)
{
    RgbaImage image;
    if (width <= 0 || height <= 0 || width > MAX_CAPTURE_SIDE || height > MAX_CAPTURE_SIDE) {
        logWarning("Screenshot: bad capture size %dx%d", width, height);
        return image;
    }
    const size_t rowBytes = static_cast<size_t>(width) * 4;
    std::vector<uint8_t> raw(rowBytes * static_cast<size_t>(height));
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
    if (glGetError() != GL_NO_ERROR) {
        logWarning("Screenshot: glReadPixels failed");
        return image;
    }
    // The size is set only after the read succeeded, so on every earlier return the image still
    // counts as empty().
    image.width = width;
    image.height = height;
    image.pixels.resize(raw.size());
    // GL rows run bottom to top.
    for (int row = 0; row < height; ++row)
        std::memcpy(&image.pixels[static_cast<size_t>(row) * rowBytes],
                    &raw[static_cast<size_t>(height - 1 - row) * rowBytes], rowBytes);
    // Alpha is the last of each pixel's four bytes, hence start 3 and step 4.
    if (!keepAlpha)
        for (size_t i = 3; i < image.pixels.size(); i += 4)
            image.pixels[i] = 255;
    return image;
}

RgbaImage Screenshot::readScreen()
{
    int width = 0, height = 0;
    GLView* view = Director::getInstance()->getOpenGLView();
    if (view && view->hasGLContext()) {
        Size frame = view->getFrameSize();
        width = static_cast<int>(frame.width);
        height = static_cast<int>(frame.height);
    } else {
        // Without a usable view the size runs from 0, 0 to the viewport's far corner: a viewport
        // of {10, 20, 300, 200} gives 310 x 220.
        GLint vp[4] = {0, 0, 0, 0};
        glGetIntegerv(GL_VIEWPORT, vp);
        width = vp[0] + vp[2];
        height = vp[1] + vp[3];
    }
    return readFramebuffer(0, 0, width, height);
}

bool Screenshot::captureScreen(const std::string& path)
{
    RgbaImage image = readScreen();
    if (image.empty()) return false;
    return writePng(path, image);
}

bool Screenshot::writePng(const std::string& path, const RgbaImage& image, int compressionLevel)
{
    // The row pointers below are computed from width and height alone, so the buffer must hold
    // exactly that many bytes.
    if (image.empty() || image.pixels.size() != static_cast<size_t>(image.width) * image.height * 4) {
        logWarning("Screenshot: no image to write to %s", path.c_str());
        return false;
    }
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        logWarning("Screenshot: cannot open %s for writing", path.c_str());
        return false;
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info) {
        png_destroy_write_struct(&png, &info);
        std::fclose(file);
        logWarning("Screenshot: libpng init failed");
        return false;
    }
    // Built before setjmp, so after an error jump the vector is still complete and is destroyed
    // normally on return.
    std::vector<png_bytep> rows(static_cast<size_t>(image.height));
    for (int r = 0; r < image.height; ++r)
        rows[static_cast<size_t>(r)] = const_cast<png_bytep>(
            &image.pixels[static_cast<size_t>(r) * static_cast<size_t>(image.width) * 4]);
    // libpng reports errors by jumping back here with a nonzero value; the first pass returns 0
    // and goes on to write.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(file);
        logWarning("Screenshot: writing %s failed", path.c_str());
        return false;
    }
    png_init_io(png, file);
    png_set_compression_level(png, compressionLevel);
    png_set_IHDR(png, info, static_cast<png_uint_32>(image.width), static_cast<png_uint_32>(image.height), 8,
                 PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // Closing flushes buffered bytes, so a full disk may show up only now.
    bool ok = std::fclose(file) == 0;
    if (!ok) logWarning("Screenshot: closing %s failed", path.c_str());
    return ok;
}

} // namespace fenmo2d
