/*
 * Checks a captured image against a stored PNG, or stores the capture as the new golden when the
 * environment asks for it. compareWithGolden() reads the golden through readPng(), which turns
 * each format into the 8-bit RGBA layout of the capture, so the two can be compared byte by byte.
 * A missing golden, a size mismatch or too many differing pixels leaves the capture in the output
 * folder for inspection. halfSize() is a separate step a caller applies before comparing.
 */
#include "GoldenImage.h"

#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "base/Log.h"

namespace fenmo2d::test {

namespace {

std::string goldenPath(const std::string& name)
{
    return std::string(PLUMORA_TEST_DATA) + "/golden/" + name + ".png";
}

std::string outPath(const std::string& file)
{
    std::filesystem::create_directories(PLUMORA_TEST_OUT);
    return std::string(PLUMORA_TEST_OUT) + "/" + file;
}

bool updateRequested()
{
    const char* v = std::getenv("PLUMORA_UPDATE_GOLDEN");
    // Only the exact value 1 rewrites goldens; unset, 0 or true all compare.
    return v && std::string(v) == "1";
}

} // namespace

RgbaImage readPng(const std::string& path)
{
    RgbaImage image;
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return image;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info) {
        png_destroy_read_struct(&png, &info, nullptr);
        std::fclose(file);
        return image;
    }
    // Declared before setjmp: a jump out of the scope of a vector built after it would skip its
    // destructor.
    std::vector<png_bytep> rows;
    // setjmp returns 0 at first; a libpng error in any call below jumps back here with a non-zero
    // value. The partly filled image is dropped for an empty one, which callers take as failure.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        std::fclose(file);
        fenmo2d::log("readPng: %s is not a readable PNG", path.c_str());
        return RgbaImage();
    }
    png_init_io(png, file);
    png_read_info(png, info);
    // Normalise every format to 8-bit RGBA.
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    // Opaque alpha is added only where the file has none; transparency already expanded into an
    // alpha channel is kept.
    png_set_add_alpha(png, 0xff, PNG_FILLER_AFTER);
    // Must follow the conversions above, so that the rows libpng delivers have the converted
    // layout: a 16-bit grey row of 10 pixels takes 20 bytes in the file and 40 here.
    png_read_update_info(png, info);
    image.width = static_cast<int>(png_get_image_width(png, info));
    image.height = static_cast<int>(png_get_image_height(png, info));
    image.pixels.resize(static_cast<size_t>(image.width) * image.height * 4);
    rows.resize(static_cast<size_t>(image.height));
    for (int r = 0; r < image.height; ++r)
        rows[static_cast<size_t>(r)] = &image.pixels[static_cast<size_t>(r) * image.width * 4];
    png_read_image(png, rows.data());
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(file);
    return image;
}

GoldenResult compareWithGolden(const RgbaImage& actual, const std::string& name,
                               const GoldenTolerance& tolerance)
{
    GoldenResult result;
    // Checked before the update branch, so an empty capture cannot overwrite a golden. The result
    // starts with ok false, so the early returns that only set a message are failures.
    if (actual.empty()) {
        result.message = "no image captured for " + name;
        return result;
    }
    const std::string golden = goldenPath(name);
    if (updateRequested()) {
        std::filesystem::create_directories(std::filesystem::path(golden).parent_path());
        result.ok = Screenshot::writePng(golden, actual, 9);
        result.message = result.ok ? "golden rewritten: " + golden : "cannot write " + golden;
        return result;
    }
    RgbaImage expected = readPng(golden);
    // An unreadable golden also arrives here as an empty image and gets the same message.
    if (expected.empty()) {
        Screenshot::writePng(outPath(name + "_actual.png"), actual);
        result.message = "missing golden " + golden + " (run with PLUMORA_UPDATE_GOLDEN=1 to create it)";
        return result;
    }
    // The loop below uses one offset for both images, so their sizes must match first.
    if (expected.width != actual.width || expected.height != actual.height) {
        Screenshot::writePng(outPath(name + "_actual.png"), actual);
        result.message = "size " + std::to_string(actual.width) + "x" + std::to_string(actual.height) +
                         " differs from golden " + std::to_string(expected.width) + "x" +
                         std::to_string(expected.height);
        return result;
    }
    RgbaImage diff;
    diff.width = actual.width;
    diff.height = actual.height;
    diff.pixels.assign(actual.pixels.size(), 0);
    for (size_t p = 0; p < actual.pixels.size(); p += 4) {
        int worst = 0;
        for (size_t c = 0; c < 4; ++c)
            worst = std::max(worst, std::abs(int(actual.pixels[p + c]) - int(expected.pixels[p + c])));
        // Recorded for pixels within the tolerance too, so a passing result still tells how close
        // it came.
        result.maxChannelDifference = std::max(result.maxChannelDifference, worst);
        // The worst of the four channels decides, and a pixel counts once. With tolerance 2, (100,
        // 50, 0, 255) against (102, 53, 0, 255) has a worst difference of 3 and differs.
        const bool differs = worst > tolerance.channel;
        if (differs) ++result.differentPixels;
        // Differing pixels in red, matching ones as a dim copy of the golden.
        diff.pixels[p + 0] = differs ? 255 : static_cast<uint8_t>(expected.pixels[p] / 4);
        diff.pixels[p + 1] = differs ? 0 : static_cast<uint8_t>(expected.pixels[p + 1] / 4);
        diff.pixels[p + 2] = differs ? 0 : static_cast<uint8_t>(expected.pixels[p + 2] / 4);
        diff.pixels[p + 3] = 255;
    }
    result.ok = result.differentPixels <= tolerance.maxDifferentPixels;
    if (!result.ok) {
        Screenshot::writePng(outPath(name + "_actual.png"), actual);
        Screenshot::writePng(outPath(name + "_diff.png"), diff);
        result.message = std::to_string(result.differentPixels) + " pixels differ by more than " +
                         std::to_string(tolerance.channel) + " (max difference " +
                         std::to_string(result.maxChannelDifference) + "); actual and diff in " +
                         PLUMORA_TEST_OUT;
    }
    return result;
}

RgbaImage halfSize(const RgbaImage& image)
{
    // An odd last column or row is dropped: width 5 gives 2, and source column 4 is never read.
    RgbaImage half;
    half.width = image.width / 2;
    half.height = image.height / 2;
    half.pixels.resize(size_t(half.width) * half.height * 4);
    for (int y = 0; y < half.height; ++y)
        for (int x = 0; x < half.width; ++x)
            for (int c = 0; c < 4; ++c) {
                int sum = 0;
                for (int dy = 0; dy < 2; ++dy)
                    for (int dx = 0; dx < 2; ++dx)
                        sum += image.pixels[((size_t(2 * y + dy) * image.width) + 2 * x + dx) * 4 + c];
                // Adding 2 rounds to the nearest value, halves up: 10, 10, 11, 11 sum to 42 and
                // give 44 / 4 = 11. The largest sum, 1020, still gives 255.
                half.pixels[(size_t(y) * half.width + x) * 4 + c] = uint8_t((sum + 2) / 4);
            }
    return half;
}

} // namespace fenmo2d::test
