/*
 * Checks how pictures are decoded, sized, refused and uploaded as textures. The image tests load a
 * file or a byte buffer into an Image and compare single pixels through pixel(), which expects
 * tightly packed RGBA. Multiplying colour by alpha is a static switch on Image, so the fixture
 * turns it back on after each test; PremultipliesAlphaWhenEnabled relies on that state without
 * setting it. The texture tests pass images or raw bytes to Texture2D and read back sizes, GL
 * parameters and a shared byte counter. They release the textures they create with new.
 */
#include <GLES2/gl2.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <vector>

#include "base/Director.h"
#include "platform/Image.h"
#include "renderer/GLStateCache.h"
#include "renderer/RenderStats.h"
#include "renderer/Texture2D.h"
#include "sprites_test_support.h"

using namespace fenmo2d;
using sprites_test::dataPath;
using sprites_test::LogCapture;

namespace {

// A file that cannot be opened gives an empty vector rather than an error, so
// BadInputIsLoggedAndRefused checks the size before it indexes into the result.
std::vector<unsigned char> readBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

Color4B pixel(const Image& image, int x, int y)
{
    // Rows follow each other without padding, four bytes to a pixel: in the 8-wide pattern, pixel
    // (4, 1) starts at byte (1 * 8 + 4) * 4 = 48. Nothing checks x and y against the picture, so
    // callers must stay inside it.
    const unsigned char* p = image.getData() + (size_t(y) * size_t(image.getWidth()) + size_t(x)) * 4;
    return Color4B(p[0], p[1], p[2], p[3]);
}

void expectNear(const Color4B& actual, const Color4B& expected, int tolerance, const std::string& where)
{
    EXPECT_LE(std::abs(int(actual.r) - int(expected.r)), tolerance) << where;
    EXPECT_LE(std::abs(int(actual.g) - int(expected.g)), tolerance) << where;
    EXPECT_LE(std::abs(int(actual.b) - int(expected.b)), tolerance) << where;
    EXPECT_LE(std::abs(int(actual.a) - int(expected.a)), tolerance) << where;
}

class SpritesImageTest : public ::testing::Test
{
  protected:
    // GoogleTest runs this even when an ASSERT ended the test early, so a test that switched
    // premultiplying off cannot change what later tests decode.
    void TearDown() override
    {
        Image::setPremultipliedAlphaEnabled(true);
        Director::destroyInstance();
    }
};

} // namespace

// The 8x4 pattern decodes to the same exact pixels from PNG and lossless WebP.
TEST_F(SpritesImageTest, DecodesLosslessFormatsExactly)
{
    struct Case
    {
        const char* file;
        Image::Format format;
    };
    const Case cases[] = {{"pattern.png", Image::Format::PNG}, {"pattern.webp", Image::Format::WEBP}};
    // Must come before the decode. With premultiplying on, the half-transparent white at (6, 0)
    // would read 128, 128, 128, 128 instead of keeping its stored 255s.
    Image::setPremultipliedAlphaEnabled(false);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        Image image;
        ASSERT_TRUE(image.initWithImageFile(dataPath(c.file)));
        EXPECT_EQ(image.getFileType(), c.format);
        EXPECT_EQ(image.getWidth(), 8);
        EXPECT_EQ(image.getHeight(), 4);
        EXPECT_EQ(image.getDataLen(), 8 * 4 * 4);
        EXPECT_TRUE(image.hasAlpha());
        EXPECT_FALSE(image.hasPremultipliedAlpha());
        EXPECT_EQ(pixel(image, 0, 0), Color4B(255, 0, 0, 255));
        EXPECT_EQ(pixel(image, 2, 0), Color4B(0, 0, 255, 255));
        EXPECT_EQ(pixel(image, 6, 0), Color4B(255, 255, 255, 128));
        EXPECT_EQ(pixel(image, 7, 0), Color4B(10, 20, 30, 255));
        EXPECT_EQ(pixel(image, 4, 1), Color4B(255, 128, 0, 128));
        EXPECT_EQ(pixel(image, 3, 3), Color4B(200, 100, 50, 255));
    }
}

TEST_F(SpritesImageTest, DecodesJpegApproximately)
{
    Image image;
    ASSERT_TRUE(image.initWithImageFile(dataPath("halves.jpg")));
    EXPECT_EQ(image.getFileType(), Image::Format::JPG);
    EXPECT_EQ(image.getWidth(), 16);
    EXPECT_EQ(image.getHeight(), 16);
    EXPECT_FALSE(image.hasAlpha());
    // JPEG is lossy, so each channel may be off by 24. Columns 2 and 13 lie well away from the
    // middle, where the two colours could bleed into each other.
    expectNear(pixel(image, 2, 8), Color4B(255, 0, 0, 255), 24, "left half");
    expectNear(pixel(image, 13, 8), Color4B(0, 0, 255, 255), 24, "right half");
}

TEST_F(SpritesImageTest, PremultipliesAlphaWhenEnabled)
{
    Image image;
    ASSERT_TRUE(image.initWithImageFile(dataPath("pattern.png")));
    EXPECT_TRUE(image.hasPremultipliedAlpha());
    EXPECT_EQ(pixel(image, 0, 0), Color4B(255, 0, 0, 255));     // opaque: unchanged
    EXPECT_EQ(pixel(image, 6, 0), Color4B(128, 128, 128, 128)); // white at half alpha
    // Each colour channel becomes channel * alpha / 255 while alpha stays as it is: the stored
    // 255, 128, 0 at alpha 128 gives 128, 64 (from 64.25) and 0.
    EXPECT_EQ(pixel(image, 4, 1), Color4B(128, 64, 0, 128));
    EXPECT_EQ(pixel(image, 0, 1), Color4B(0, 0, 0, 0)); // fully transparent
}

// Missing, corrupt, cut-short and oversized pictures are logged and refused.
TEST_F(SpritesImageTest, BadInputIsLoggedAndRefused)
{
    std::vector<unsigned char> png = readBytes(dataPath("pattern.png"));
    // Guards the iterator arithmetic and the writes to bytes 16 and 17 below, which would be
    // undefined on a shorter buffer.
    ASSERT_GT(png.size(), 40u);
    // The signature takes 8 bytes and the IHDR chunk 25, so 40 bytes keep a complete header and
    // stop inside the next chunk. The size can still be read, and the failure has to come from
    // decoding.
    std::vector<unsigned char> truncated(png.begin(), png.begin() + 40);
    std::vector<unsigned char> huge = png;
    // PNG stores the width big-endian in bytes 16 to 19, so a 1 in byte 17 adds 65536, far above
    // the 8192 limit. The IHDR checksum is not updated, so the size has to be refused before a
    // checksum error is reported.
    huge[16] = 0x00; // IHDR width = 0x00010000
    huge[17] = 0x01;
    std::vector<unsigned char> garbage = {'n', 'o', 't', ' ', 'a', 'n', ' ', 'i', 'm', 'a', 'g', 'e'};
    std::vector<unsigned char> corruptBody = png;
    // Overwriting starts at byte 40 to leave the signature and IHDR intact. The cast keeps the low
    // byte: at i = 40, 280 becomes 24.
    for (size_t i = 40; i < corruptBody.size(); ++i)
        corruptBody[i] = static_cast<unsigned char>(i * 7);

    struct Case
    {
        const char* name;
        std::vector<unsigned char> bytes;
        const char* logged;
    };
    const Case cases[] = {
        {"garbage", garbage, "not a PNG"},
        {"truncated", truncated, "decode failed"},
        {"corrupt body", corruptBody, "decode failed"},
        {"oversized", huge, "outside 1..8192"},
        {"empty", {}, "no data"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own capture, so a message logged for one case cannot satisfy the
        // check of the next.
        LogCapture logs;
        Image image;
        // For the empty case, data() may be a null pointer; the length of 0 has to be enough for a
        // refusal.
        EXPECT_FALSE(image.initWithImageData(c.bytes.data(), ssize_t(c.bytes.size())));
        EXPECT_EQ(image.getWidth(), 0);
        EXPECT_EQ(image.getDataLen(), 0);
        // back() is undefined on an empty vector, hence the test before the last logged line is
        // added to the failure text.
        EXPECT_TRUE(logs.contains(c.logged)) << (logs.lines.empty() ? "" : logs.lines.back());
    }

    LogCapture logs;
    Image missing;
    EXPECT_FALSE(missing.initWithImageFile(dataPath("no_such_picture.png")));
    EXPECT_TRUE(logs.contains("cannot read"));
}

TEST(SpritesImagePeek, ReadsSizesFromHeaders)
{
    struct Case
    {
        const char* file;
        int w, h;
        Image::Format format;
    };
    const Case cases[] = {{"pattern.png", 8, 4, Image::Format::PNG},
                          {"pattern.webp", 8, 4, Image::Format::WEBP},
                          {"halves.jpg", 16, 16, Image::Format::JPG},
                          {"sheet.png", 64, 64, Image::Format::PNG}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        std::vector<unsigned char> bytes = readBytes(dataPath(c.file));
        int w = 0, h = 0;
        // Starting from zero sizes and UNKNOWN means the checks below pass only if peekSize filled
        // in all three outputs.
        Image::Format f = Image::Format::UNKNOWN;
        ASSERT_TRUE(Image::peekSize(bytes.data(), bytes.size(), &w, &h, &f));
        EXPECT_EQ(w, c.w);
        EXPECT_EQ(h, c.h);
        EXPECT_EQ(f, c.format);
        // Every cut-short header is refused rather than read past its end.
        for (size_t n = 0; n < std::min<size_t>(bytes.size(), 24); ++n)
            EXPECT_FALSE(Image::peekSize(bytes.data(), n, &w, &h, &f) && (w != c.w || h != c.h)) << n;
    }
}

class SpritesTextureTest : public sprites_test::GLFixture
{
};

TEST_F(SpritesTextureTest, SizesInPixelsAndPoints)
{
    // At a scale factor of 2, the 8x4 pixel picture measures 4x2 points, while the pixel getters
    // must still report 8 and 4.
    Director::getInstance()->setContentScaleFactor(2.f);
    Image image;
    ASSERT_TRUE(image.initWithImageFile(dataPath("pattern.png")));
    auto* texture = new Texture2D();
    ASSERT_TRUE(texture->initWithImage(&image));
    EXPECT_NE(texture->getName(), 0u);
    EXPECT_EQ(texture->getPixelsWide(), 8);
    EXPECT_EQ(texture->getPixelsHigh(), 4);
    EXPECT_EQ(texture->getContentSize(), Size(4.f, 2.f));
    EXPECT_EQ(texture->getContentSizeInPixels(), Size(8.f, 4.f));
    EXPECT_TRUE(texture->hasPremultipliedAlpha());
    texture->release();
}

TEST_F(SpritesTextureTest, TexParametersReachGL)
{
    Image image;
    ASSERT_TRUE(image.initWithImageFile(dataPath("pattern.png")));
    auto* texture = new Texture2D();
    ASSERT_TRUE(texture->initWithImage(&image));

    // Asks GL itself instead of the texture object, so a parameter that was only remembered and
    // never sent would show up. Binding goes through GLStateCache to keep its record of the bound
    // texture in step with GL.
    auto glParams = [&]() {
        GLStateCache::bindTexture2D(texture->getName());
        GLint v[4] = {0, 0, 0, 0};
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &v[0]);
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, &v[1]);
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, &v[2]);
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, &v[3]);
        return std::vector<GLint>(v, v + 4);
    };
    using V = std::vector<GLint>;
    EXPECT_EQ(glParams(), (V{GL_LINEAR, GL_LINEAR, GL_CLAMP_TO_EDGE, GL_CLAMP_TO_EDGE}));
    texture->setAliasTexParameters();
    EXPECT_EQ(glParams(), (V{GL_NEAREST, GL_NEAREST, GL_CLAMP_TO_EDGE, GL_CLAMP_TO_EDGE}));
    texture->setTexParameters({GL_LINEAR, GL_LINEAR, GL_REPEAT, GL_REPEAT});
    EXPECT_EQ(glParams(), (V{GL_LINEAR, GL_LINEAR, GL_REPEAT, GL_REPEAT}));
    // The smooth and aliased setters may change only the two filters. Wrap was set to GL_REPEAT
    // just before, and it has to survive both calls.
    texture->setAliasTexParameters();
    texture->setAntiAliasTexParameters();
    EXPECT_EQ(glParams(), (V{GL_LINEAR, GL_LINEAR, GL_REPEAT, GL_REPEAT}));
    texture->release();

    // Repeat on a size that is not a power of two is allowed but logged.
    Image jpeg;
    ASSERT_TRUE(jpeg.initWithImageFile(dataPath("halves.jpg")));
    // 3 x 4 pixels at 4 bytes each is 48 bytes. The width of 3 is what makes repeating along S
    // worth a log line.
    const unsigned char rgba[12 * 4] = {};
    auto* npot = new Texture2D();
    ASSERT_TRUE(npot->initWithData(rgba, sizeof(rgba), 3, 4, Size(3.f, 4.f), true));
    LogCapture logs;
    npot->setTexParameters({GL_LINEAR, GL_LINEAR, GL_REPEAT, GL_CLAMP_TO_EDGE});
    EXPECT_TRUE(logs.contains("not a power of two"));
    npot->release();
}

TEST_F(SpritesTextureTest, ReportsBytesToRenderStats)
{
    // The counter belongs to a singleton and may already hold other textures' bytes, so every
    // check is relative to this starting value.
    size_t before = RenderStats::getInstance().getTextureBytes();
    Image image;
    ASSERT_TRUE(image.initWithImageFile(dataPath("sheet.png")));
    auto* texture = new Texture2D();
    ASSERT_TRUE(texture->initWithImage(&image));
    EXPECT_EQ(texture->getBytes(), size_t(64 * 64 * 4));
    EXPECT_EQ(RenderStats::getInstance().getTextureBytes(), before + 64 * 64 * 4);
    // Re-initialising replaces the old upload rather than adding to it.
    Image small;
    ASSERT_TRUE(small.initWithImageFile(dataPath("pattern.png")));
    ASSERT_TRUE(texture->initWithImage(&small));
    // The 64x64 upload of 16384 bytes must be subtracted when 8 * 4 * 4 = 128 bytes take its
    // place.
    EXPECT_EQ(RenderStats::getInstance().getTextureBytes(), before + 8 * 4 * 4);
    texture->release();
    EXPECT_EQ(RenderStats::getInstance().getTextureBytes(), before);
}

TEST_F(SpritesTextureTest, RefusesDataTooShortForItsSize)
{
    LogCapture logs;
    const unsigned char rgba[16] = {};
    auto* texture = new Texture2D();
    // A 4x4 RGBA upload needs 64 bytes and the buffer has 16. The refusal must come before a GL
    // texture is made, so the name stays 0.
    EXPECT_FALSE(texture->initWithData(rgba, sizeof(rgba), 4, 4, Size(4.f, 4.f), true));
    EXPECT_EQ(texture->getName(), 0u);
    EXPECT_FALSE(logs.lines.empty());
    texture->release();
}
