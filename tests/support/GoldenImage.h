#pragma once

#include <string>

#include "platform/Screenshot.h"

namespace fenmo2d::test {

// Compares images with golden PNGs under tests/data/golden/.
struct GoldenTolerance
{
    // Largest per-channel difference (0-255) still counted as equal.
    int channel = 2;
    // Pixels allowed to differ by more than `channel`.
    int maxDifferentPixels = 0;
};

struct GoldenResult
{
    bool ok = false;
    int differentPixels = 0;
    int maxChannelDifference = 0;
    // Why it failed, for the assertion message.
    std::string message;
};

// Compares `actual` with tests/data/golden/<name>.png. On mismatch writes
// <name>_actual.png and <name>_diff.png to PLUMORA_TEST_OUT. With
// PLUMORA_UPDATE_GOLDEN=1 it rewrites the golden and passes.
GoldenResult compareWithGolden(const RgbaImage& actual, const std::string& name,
                               const GoldenTolerance& tolerance);

// The image at half its width and height, each pixel the mean of four: a
// golden of the layout and the art rather than of every filtered pixel.
RgbaImage halfSize(const RgbaImage& image);

// Reads an 8-bit RGBA/RGB PNG; empty image on failure.
RgbaImage readPng(const std::string& path);

} // namespace fenmo2d::test
