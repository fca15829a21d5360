// PNG decoding against a second decoder: the layouts a PNG may have (palette
// with and without transparency, grey, grey with alpha, 16 bits, interlaced,
// no alpha) are written here with libpng and must decode to the bytes that
// SDL_image's decode, an RGBA conversion and a premultiply give; grey with a
// transparent value, which that decoder gets wrong, is checked by hand.
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>
#include <png.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/Image.h"
#include "sprites_test_support.h"

using namespace fenmo2d;
using sprites_test::LogCapture;

namespace {

// One PNG layout for writePng to produce. The colour type and bit depth must be a pair that PNG
// permits, or libpng raises an error and writePng returns nothing.
struct PngSpec
{
    const char* name;
    int colorType;
    int bitDepth;
    bool interlaced;
    bool transparentEntry; // tRNS: palette alphas, or one transparent grey / RGB value
};

// At depths below 8 the odd width also leaves unused bits at the end of each row: 13 pixels of 4
// bits fill six and a half of 7 bytes.
constexpr int kWide = 13, kHigh = 9; // odd sizes: interlace passes of uneven length

// libpng calls this for every piece of output. The pointer it hands back is the vector that
// writePng registered, which must outlive the write.
void appendBytes(png_structp png, png_bytep data, png_size_t length)
{
    auto* out = static_cast<std::vector<unsigned char>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

// libpng's default flush treats the registered pointer as a FILE, so an empty function has to
// stand in when the output is a vector.
void flushNothing(png_structp) {}

// A picture of that layout with every channel varying across it.
std::vector<unsigned char> writePng(const PngSpec& spec)
{
    std::vector<unsigned char> out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports errors by jumping back here instead of returning. The structs are then freed
    // and an empty vector tells the caller that writing failed.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return {};
    }
    png_set_write_fn(png, &out, appendBytes, flushNothing);
    png_set_IHDR(png, info, kWide, kHigh, spec.bitDepth, spec.colorType,
                 spec.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    // The largest value at this depth: 3 for 2 bits, 255 for 8, 65535 for 16.
    const int maxSample = (1 << spec.bitDepth) - 1;
    if (spec.colorType == PNG_COLOR_TYPE_PALETTE) {
        png_color palette[16];
        png_byte alphas[16];
        for (int i = 0; i < 16; ++i) {
            palette[i] = {static_cast<png_byte>(i * 16), static_cast<png_byte>(255 - i * 9),
                          static_cast<png_byte>(i * i)};
            // Covers all three kinds of entry: index 0 is fully clear, 1 to 7 run from 30 to 210,
            // and 8 to 15 are opaque.
            alphas[i] = static_cast<png_byte>(i == 0 ? 0 : (i < 8 ? i * 30 : 255));
        }
        png_set_PLTE(png, info, palette, 16);
        if (spec.transparentEntry) png_set_tRNS(png, info, alphas, 16, nullptr);
    } else if (spec.transparentEntry) {
        png_color_16 key{};
        // The key uses the depth's own scale: at 8 bits the grey key is 85 and the RGB key is 85,
        // 0, 255. Grey pictures use the gray field and RGB pictures the other three.
        key.gray = static_cast<png_uint_16>(maxSample / 3);
        key.red = static_cast<png_uint_16>(maxSample / 3);
        key.green = 0;
        key.blue = static_cast<png_uint_16>(maxSample);
        png_set_tRNS(png, info, nullptr, 0, &key);
    }
    // Writes the chunks that come before the pixel data, so the palette and transparency must be
    // set by now.
    png_write_info(png, info);
    const int channels = png_get_channels(png, info);
    const int bytesPerSample = spec.bitDepth == 16 ? 2 : 1;
    // Sized for the widest case of two bytes per sample. Rows are actually placed rowBytes apart,
    // so narrower layouts use only the front of the buffer.
    std::vector<png_byte> rows(size_t(kHigh) * size_t(kWide) * size_t(channels) * 2);
    std::vector<png_bytep> rowPointers(kHigh);
    const size_t rowBytes = png_get_rowbytes(png, info);
    for (int y = 0; y < kHigh; ++y) {
        png_bytep row = &rows[size_t(y) * rowBytes];
        rowPointers[size_t(y)] = row;
        std::memset(row, 0, rowBytes);
        for (int x = 0; x < kWide; ++x) {
            for (int c = 0; c < channels; ++c) {
                // The different multipliers make neighbouring pixels, rows and channels differ, so
                // swapped or shifted data shows. At 8 bits, x = 5, y = 2, c = 0 gives 327 % 256 =
                // 71.
                int sample = (x * 37 + y * 71 + c * 101) % (maxSample + 1);
                // The palette has 16 entries, so the index must stay below 16 even when stored in
                // 8 bits.
                if (spec.colorType == PNG_COLOR_TYPE_PALETTE) sample = (x + y * 3) % 16;
                // Plants the key colour on every fourth diagonal so that the transparent value
                // really occurs. All channels must match the key for a pixel to be clear.
                if (spec.transparentEntry && spec.colorType != PNG_COLOR_TYPE_PALETTE && (x + y) % 4 == 0)
                    sample = c == 1 && spec.colorType == PNG_COLOR_TYPE_RGB ? 0
                             : c == 2                                       ? maxSample
                                                                            : maxSample / 3;
                if (spec.bitDepth < 8) {
                    const int perByte = 8 / spec.bitDepth;
                    // PNG packs the leftmost pixel into the highest bits. With 2-bit samples, x =
                    // 0 shifts by 6 and x = 3 by 0. The channel is ignored, since only
                    // single-channel layouts go below 8 bits.
                    const int shift = 8 - spec.bitDepth * (x % perByte + 1);
                    row[x / perByte] = static_cast<png_byte>(row[x / perByte] | (sample << shift));
                } else if (bytesPerSample == 2) {
                    png_bytep p = row + (size_t(x) * size_t(channels) + size_t(c)) * 2;
                    // PNG stores 16-bit samples with the high byte first, whatever the machine's
                    // own order.
                    p[0] = static_cast<png_byte>(sample >> 8);
                    p[1] = static_cast<png_byte>(sample & 0xFF);
                } else {
                    row[size_t(x) * size_t(channels) + size_t(c)] = static_cast<png_byte>(sample);
                }
            }
        }
    }
    // png_write_image runs the interlace passes itself, so the same full rows serve both kinds of
    // picture.
    png_write_image(png, rowPointers.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

// The second decoder: SDL_image, then an RGBA conversion and, when asked, a
// premultiply with rounding.
std::vector<unsigned char> referenceDecode(const std::vector<unsigned char>& bytes, bool premultiply)
{
    // The final 1 makes SDL_image close the stream, even when loading fails. The stream reads
    // straight from bytes, which only has to last for this call.
    SDL_Surface* decoded = IMG_Load_RW(SDL_RWFromConstMem(bytes.data(), int(bytes.size())), 1);
    if (!decoded) return {};
    // RGBA32 means the bytes lie in memory as R, G, B, A on any machine, matching the order the
    // comparison expects.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(decoded);
    if (!rgba) return {};
    std::vector<unsigned char> pixels;
    SDL_LockSurface(rgba);
    for (int y = 0; y < rgba->h; ++y) {
        // A surface row may be padded, so rows are found by pitch but only width * 4 bytes are
        // copied. That gives the packed layout that can be compared with Image's data in one go.
        const auto* row = static_cast<const unsigned char*>(rgba->pixels) + size_t(rgba->pitch) * size_t(y);
        pixels.insert(pixels.end(), row, row + size_t(rgba->w) * 4);
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    // Adding 127 before dividing by 255 rounds to nearest: 200 at alpha 30 is 6127 / 255 = 24,
    // where truncation would give 23. Alpha itself is left alone.
    if (premultiply)
        for (size_t i = 0; i < pixels.size(); i += 4)
            for (int c = 0; c < 3; ++c)
                pixels[i + size_t(c)] = static_cast<unsigned char>((pixels[i + size_t(c)] * pixels[i + 3] + 127) / 255);
    return pixels;
}

class SpritesPngDecodeTest : public ::testing::Test
{
  protected:
    // The switch is static, so a test that ends with it off would change the decodes of whatever
    // runs next.
    void TearDown() override { Image::setPremultipliedAlphaEnabled(true); }
};

} // namespace

TEST_F(SpritesPngDecodeTest, EveryLayoutDecodesAsTheSecondDecoderDoes)
{
    const PngSpec specs[] = {
        {"RGBA 8", PNG_COLOR_TYPE_RGBA, 8, false, false},
        {"RGBA 8 interlaced", PNG_COLOR_TYPE_RGBA, 8, true, false},
        {"RGBA 16", PNG_COLOR_TYPE_RGBA, 16, false, false},
        {"RGB 8, no alpha", PNG_COLOR_TYPE_RGB, 8, false, false},
        {"RGB 16 interlaced", PNG_COLOR_TYPE_RGB, 16, true, false},
        {"RGB 8 with a transparent colour", PNG_COLOR_TYPE_RGB, 8, false, true},
        {"palette 4", PNG_COLOR_TYPE_PALETTE, 4, false, false},
        {"palette 8 with alphas", PNG_COLOR_TYPE_PALETTE, 8, false, true},
        {"palette 4 with alphas, interlaced", PNG_COLOR_TYPE_PALETTE, 4, true, true},
        {"grey 8", PNG_COLOR_TYPE_GRAY, 8, false, false},
        {"grey 16", PNG_COLOR_TYPE_GRAY, 16, false, false},
        {"grey and alpha 8", PNG_COLOR_TYPE_GRAY_ALPHA, 8, false, false},
        {"grey and alpha 16 interlaced", PNG_COLOR_TYPE_GRAY_ALPHA, 16, true, false},
    };
    for (const PngSpec& spec : specs) {
        const std::vector<unsigned char> bytes = writePng(spec);
        ASSERT_FALSE(bytes.empty()) << spec.name;
        for (bool premultiply : {true, false}) {
            SCOPED_TRACE(std::string(spec.name) + (premultiply ? ", premultiplied" : ", straight"));
            const std::vector<unsigned char> expected = referenceDecode(bytes, premultiply);
            ASSERT_EQ(expected.size(), size_t(kWide) * kHigh * 4);
            // Has to be set before the decode, which applies it to the pixels.
            Image::setPremultipliedAlphaEnabled(premultiply);
            Image image;
            ASSERT_TRUE(image.initWithImageData(bytes.data(), ssize_t(bytes.size())));
            EXPECT_EQ(image.getWidth(), kWide);
            EXPECT_EQ(image.getHeight(), kHigh);
            EXPECT_EQ(image.getFileType(), Image::Format::PNG);
            // Follows the switch alone, even for layouts without alpha such as plain RGB.
            EXPECT_EQ(image.hasPremultipliedAlpha(), premultiply);
            const std::vector<unsigned char> actual(image.getData(), image.getData() + image.getDataLen());
            EXPECT_EQ(actual, expected);
            // hasAlpha() is held to the pixels, not the colour type: it must be true exactly when
            // some alpha byte is below 255.
            bool translucent = false;
            for (size_t i = 3; i < expected.size(); i += 4)
                translucent = translucent || expected[i] != 255;
            EXPECT_EQ(image.hasAlpha(), translucent);
        }
    }
}

// Grey layouts checked by hand: samples below 8 bits scale to the full byte
// range (a 2-bit 3 is 255), and a transparent grey value leaves that grey
// clear and the others opaque grey (the second decoder invents colours there).
TEST_F(SpritesPngDecodeTest, GreyLayoutsKeepTheirGreys)
{
    {
        SCOPED_TRACE("grey 2");
        const std::vector<unsigned char> bytes = writePng({"grey 2", PNG_COLOR_TYPE_GRAY, 2, false, false});
        Image image;
        ASSERT_TRUE(image.initWithImageData(bytes.data(), ssize_t(bytes.size())));
        for (int x = 0; x < kWide; ++x) {
            // 37 leaves a remainder of 1 when divided by 4, so the samples run 0, 1, 2, 3 and
            // repeat, and become 0, 85, 170 and 255.
            const int sample = (x * 37) % 4; // the first row's samples
            const unsigned char* p = image.getData() + size_t(x) * 4;
            EXPECT_EQ(std::vector<int>(p, p + 4), (std::vector<int>{sample * 85, sample * 85, sample * 85, 255}))
                << x;
        }
        EXPECT_FALSE(image.hasAlpha());
    }
    {
        SCOPED_TRACE("grey 8 with a transparent value");
        const std::vector<unsigned char> bytes =
            writePng({"grey 8 tRNS", PNG_COLOR_TYPE_GRAY, 8, false, true});
        Image image;
        ASSERT_TRUE(image.initWithImageData(bytes.data(), ssize_t(bytes.size())));
        for (int y = 0; y < kHigh; ++y)
            for (int x = 0; x < kWide; ++x) {
                // Repeats writePng's formula for one channel. Pixel (1, 0) is 37 and stays opaque;
                // (4, 0) carries the key 85 and becomes clear. Its colour is 0 as well because
                // premultiplying is on.
                const int grey = (x + y) % 4 == 0 ? 85 : (x * 37 + y * 71) % 256;
                const std::vector<int> expected =
                    grey == 85 ? std::vector<int>{0, 0, 0, 0} : std::vector<int>{grey, grey, grey, 255};
                const unsigned char* p = image.getData() + (size_t(y) * kWide + size_t(x)) * 4;
                EXPECT_EQ(std::vector<int>(p, p + 4), expected) << x << "," << y;
            }
        EXPECT_TRUE(image.hasAlpha());
    }
}

TEST_F(SpritesPngDecodeTest, DamagedPicturesAreRefusedWithALogLine)
{
    const std::vector<unsigned char> good = writePng({"RGBA 8", PNG_COLOR_TYPE_RGBA, 8, false, false});
    // The first chunk after IHDR (13 data bytes) is the IDAT: its CRC and its compressed bytes.
    const size_t idat = 8 + 25;
    // Confirms the computed offset before bytes are changed around it: the 8-byte signature plus
    // IHDR's 4 length, 4 type, 13 data and 4 checksum bytes put this chunk at 33.
    ASSERT_EQ(std::memcmp(&good[idat + 4], "IDAT", 4), 0);
    std::vector<unsigned char> badCrc = good;
    // Chunk lengths are big-endian and count the data only, not the type or checksum.
    const size_t idatLength = (size_t(good[idat]) << 24) | (size_t(good[idat + 1]) << 16) |
                              (size_t(good[idat + 2]) << 8) | size_t(good[idat + 3]);
    // The checksum starts right after the data, 8 + length bytes into the chunk. Flipping every
    // bit of a byte is certain to change it.
    badCrc[idat + 8 + idatLength] ^= 0xFF;
    std::vector<unsigned char> badDeflate = good;
    badDeflate[idat + 8] = 0xFF; // not a zlib header
    // Stops halfway through the compressed data, so the chunk promises more bytes than the buffer
    // holds.
    std::vector<unsigned char> cutInRows(good.begin(), good.begin() + long(idat + 8 + idatLength / 2));
    struct Case
    {
        const char* name;
        std::vector<unsigned char> bytes;
    };
    for (const Case& c : {Case{"pixel data CRC", badCrc}, Case{"compressed stream", badDeflate},
                          Case{"cut inside the pixel data", cutInRows}}) {
        SCOPED_TRACE(c.name);
        LogCapture logs;
        Image image;
        // Signature and IHDR are intact in all three cases, so the refusal has to come from the
        // decode itself. Rows that were decoded before the error must not remain visible in the
        // image.
        EXPECT_FALSE(image.initWithImageData(c.bytes.data(), ssize_t(c.bytes.size())));
        EXPECT_EQ(image.getDataLen(), 0);
        EXPECT_EQ(image.getWidth(), 0);
        EXPECT_TRUE(logs.contains("Image: decode failed")) << (logs.lines.empty() ? "" : logs.lines.back());
    }
}
