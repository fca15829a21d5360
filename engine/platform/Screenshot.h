#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace fenmo2d {

// An RGBA image, rows top to bottom.
struct RgbaImage
{
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels; // width * height * 4

    bool empty() const { return width <= 0 || height <= 0; }
};

// Framebuffer read-back and PNG output.
class Screenshot
{
  public:
    // zlib level for screenshots: fast, since the default level is slow on large frames.
    static constexpr int PNG_COMPRESSION_LEVEL = 1;

    // Reads the bound framebuffer's rectangle (GL pixels, origin bottom left),
    // flipped to top-down rows; alpha forced to 255 unless keepAlpha.
    static RgbaImage readFramebuffer(int x, int y, int width, int height, bool keepAlpha = false);
    // The whole viewport of the current frame (GL_VIEWPORT's size from 0, 0 to the frame size).
    static RgbaImage readScreen();
    // Reads the frame and writes it as PNG; false (logged) on failure.
    static bool captureScreen(const std::string& path);
    static bool writePng(const std::string& path, const RgbaImage& image,
                         int compressionLevel = PNG_COMPRESSION_LEVEL);
};

} // namespace fenmo2d
