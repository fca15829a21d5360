/*
 * Turns encoded PNG, JPEG or WebP bytes, or ready RGBA pixels, into an Image's pixel buffer, size
 * and flags. The encoded routes meet in decode(), which empties the image, checks the size in the
 * header and then picks a decoder: libpng for PNG, SDL_image for the other two. Both paths pass
 * their pixels through finishPixels(), which applies the premultiply setting and finds translucent
 * pixels. A failed init leaves the image empty except for its path.
 */
#include "platform/Image.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <png.h>

#include <atomic>
#include <csetjmp>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "base/Data.h"
#include "base/Log.h"
#include "platform/FileUtils.h"

namespace fenmo2d {

namespace {

// Atomic because decode() may run on a worker thread while another thread reads or sets the
// switch.
std::atomic<bool> premultiplyEnabled{true};

// Each byte is widened to unsigned before the shift, so a top byte of 0x80 or more never shifts
// into a sign bit. Bytes 00 00 01 00 give 256.
uint32_t be32(const unsigned char* p)
{
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}
uint32_t be16(const unsigned char* p)
{
    return (uint32_t(p[0]) << 8) | uint32_t(p[1]);
}
uint32_t le24(const unsigned char* p)
{
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16);
}
uint32_t le32(const unsigned char* p)
{
    return le24(p) | (uint32_t(p[3]) << 24);
}

// The fixed layout is 8 signature bytes, a 4-byte chunk length, the "IHDR" tag at 12, width at 16
// and height at 20, hence the minimum of 24 bytes.
bool peekPng(const unsigned char* d, size_t len, int* w, int* h)
{
    static const unsigned char sig[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    if (len < 24 || std::memcmp(d, sig, 8) != 0 || std::memcmp(d + 12, "IHDR", 4) != 0) return false;
    uint32_t ww = be32(d + 16), hh = be32(d + 20);
    // Larger values would turn negative as int. Zero passes here and is refused by decode().
    if (ww > 0x7fffffffu || hh > 0x7fffffffu) return false;
    *w = int(ww);
    *h = int(hh);
    return true;
}

// Walks the marker segments from just after the two start bytes until a frame header gives the
// size. Running out of data first returns false.
bool peekJpeg(const unsigned char* d, size_t len, int* w, int* h)
{
    if (len < 4 || d[0] != 0xFF || d[1] != 0xD8) return false;
    size_t i = 2;
    while (i + 4 <= len) {
        if (d[i] != 0xFF) return false;
        unsigned char m = d[i + 1];
        if (m == 0xFF) { // fill byte
            ++i;
            continue;
        }
        // These markers stand alone with no length field, so only their two bytes are skipped.
        if (m == 0x01 || (m >= 0xD0 && m <= 0xD8)) {
            i += 2;
            continue;
        }
        // The length counts its own two bytes but not the marker, so less than 2 is malformed. A
        // segment at i = 2 with length 16 puts the next marker at 2 + 2 + 16 = 20.
        uint32_t segLen = be16(d + i + 2);
        if (segLen < 2) return false;
        // C0 to CF are frame headers except C4, C8 and CC, which share the range but carry no
        // picture size.
        bool sof = m >= 0xC0 && m <= 0xCF && m != 0xC4 && m != 0xC8 && m != 0xCC;
        if (sof) {
            // Marker (2), length (2) and sample precision (1) come before the height at i + 5 and
            // the width at i + 7, so nine bytes must be present.
            if (i + 9 > len) return false;
            *h = int(be16(d + i + 5));
            *w = int(be16(d + i + 7));
            return true;
        }
        i += 2 + segLen;
    }
    return false;
}

// The first chunk's tag is at 12 and its payload at 20. The 30-byte minimum covers the furthest
// field read by all three variants below.
bool peekWebp(const unsigned char* d, size_t len, int* w, int* h)
{
    if (len < 30 || std::memcmp(d, "RIFF", 4) != 0 || std::memcmp(d + 8, "WEBP", 4) != 0) return false;
    const unsigned char* c = d + 12;
    // Extended format: the canvas size is stored minus one in 24 bits each, after four bytes of
    // flags and reserved space.
    if (std::memcmp(c, "VP8X", 4) == 0) {
        *w = int(le24(d + 24)) + 1;
        *h = int(le24(d + 27)) + 1;
        return true;
    }
    if (std::memcmp(c, "VP8L", 4) == 0) {
        if (d[20] != 0x2F) return false;
        // Two 14-bit fields, each stored minus one: 399 | (299 << 14) reads back as 400 wide and
        // 300 high.
        uint32_t bits = le32(d + 21);
        *w = int(bits & 0x3FFF) + 1;
        *h = int((bits >> 14) & 0x3FFF) + 1;
        return true;
    }
    if (std::memcmp(c, "VP8 ", 4) == 0) {
        // A three-byte frame tag comes before this start code. The two top bits of each size field
        // hold a scaling hint and are masked off; the sizes are stored as they are, without the
        // minus one.
        if (d[23] != 0x9D || d[24] != 0x01 || d[25] != 0x2A) return false;
        *w = int(d[26] | ((d[27] & 0x3F) << 8));
        *h = int(d[28] | ((d[29] & 0x3F) << 8));
        return true;
    }
    return false;
}

// Logs the message, or hands it to the caller when `error` is given.
void report(std::string* error, const char* format, ...) __attribute__((format(printf, 2, 3)));
// Text beyond 255 characters is cut, so a very long path may lose its end.
void report(std::string* error, const char* format, ...)
{
    char buf[256];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buf, sizeof(buf), format, args);
    va_end(args);
    if (error)
        *error = buf;
    else
        log("%s", buf);
}

// Multiplies colour by alpha in `n` RGBA pixels (when asked); true when some
// pixel is not opaque. Opaque pixels come out unchanged.
bool finishPixels(unsigned char* p, size_t n, bool premultiply)
{
    unsigned char translucent = 0;
    if (premultiply) {
        for (size_t i = 0; i < n; ++i, p += 4) {
            const unsigned a = p[3];
            // The XOR is zero only for alpha 255, so OR-ing the results leaves a nonzero value
            // once any pixel is translucent.
            translucent |= static_cast<unsigned char>(a ^ 255u);
            // Adding 127 rounds to nearest: colour 201 at alpha 128 gives (25728 + 127) / 255 =
            // 101. At alpha 255 the colour comes back exactly.
            p[0] = static_cast<unsigned char>((p[0] * a + 127) / 255);
            p[1] = static_cast<unsigned char>((p[1] * a + 127) / 255);
            p[2] = static_cast<unsigned char>((p[2] * a + 127) / 255);
        }
    } else {
        for (size_t i = 0; i < n; ++i, p += 4)
            translucent |= static_cast<unsigned char>(p[3] ^ 255u);
    }
    return translucent != 0;
}

// Serves libpng both as the input stream and as the error sink. It does not own the data. The
// message is a plain array because a longjmp runs no destructors.
struct PngSource
{
    const unsigned char* data;
    size_t size;
    size_t offset;
    char message[160];
};

// libpng requires that an error handler never returns, so this keeps the text and jumps to the
// setjmp in decodePng().
void pngFail(png_structp png, png_const_charp message)
{
    auto* source = static_cast<PngSource*>(png_get_error_ptr(png));
    std::snprintf(source->message, sizeof(source->message), "%s", message ? message : "libpng error");
    png_longjmp(png, 1);
}

// Installed in place of libpng's default handler, which prints to stderr; decoding goes on after a
// warning.
void pngWarn(png_structp, png_const_charp) {}

void pngRead(png_structp png, png_bytep out, png_size_t length)
{
    auto* source = static_cast<PngSource*>(png_get_io_ptr(png));
    // offset never exceeds size, so the subtraction cannot wrap. png_error does not return, and
    // the copy below runs only when enough bytes remain.
    if (length > source->size - source->offset) png_error(png, "data cut short");
    std::memcpy(out, source->data + source->offset, length);
    source->offset += length;
}

// Decodes a PNG straight into `pixels` as RGBA8888 rows (8 bits a channel:
// palette, grey and missing alpha expanded, 16 bits cut to their high byte),
// premultiplied row by row as they arrive when asked. `rows` is scratch for
// interlaced pictures. No C++ object lives across the setjmp below.
bool decodePng(PngSource& source, Image::PixelBuffer& pixels, std::vector<png_bytep>& rows, bool premultiply,
               int* width, int* height, bool* translucent)
{
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &source, pngFail, pngWarn);
    if (!png) {
        std::snprintf(source.message, sizeof(source.message), "out of memory");
        return false;
    }
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        std::snprintf(source.message, sizeof(source.message), "out of memory");
        return false;
    }
    // Every later libpng error lands here with a nonzero value. The output parameters are still
    // unwritten then, but `pixels` may be partly filled, so the caller has to clear it.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_set_read_fn(png, &source, pngRead);
    // Makes png_read_info fail on an oversized header, before the pixel buffer is sized.
    png_set_user_limits(png, Image::MAX_DIMENSION, Image::MAX_DIMENSION);
    png_read_info(png, info);

    const png_uint_32 w = png_get_image_width(png, info);
    const png_uint_32 h = png_get_image_height(png, info);
    const int colorType = png_get_color_type(png, info);
    const int bitDepth = png_get_bit_depth(png, info);
    const bool hasTrns = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
    // Expansion also turns tRNS transparency into a real alpha channel, which is why the filler
    // alpha below is skipped when hasTrns is set.
    if (colorType == PNG_COLOR_TYPE_PALETTE || bitDepth < 8 || hasTrns) png_set_expand(png);
    if (bitDepth == 16) png_set_strip_16(png);
    if (!(colorType & PNG_COLOR_MASK_COLOR)) png_set_gray_to_rgb(png);
    if (!(colorType & PNG_COLOR_MASK_ALPHA) && !hasTrns) png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
    // Must come before png_read_update_info, like the other transforms, so that the row size
    // checked below takes them into account.
    const int passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);

    const size_t rowBytes = size_t(w) * 4;
    // The buffer is sized for four bytes a pixel; a longer row from libpng would write past its
    // end.
    if (png_get_rowbytes(png, info) != rowBytes) png_error(png, "unexpected row layout");
    pixels.resize(rowBytes * h);
    unsigned char* base = pixels.data();
    bool anyTranslucent = false;
    if (passes == 1) {
        for (png_uint_32 y = 0; y < h; ++y) {
            unsigned char* row = base + rowBytes * y;
            png_read_row(png, row, nullptr);
            // finishPixels() has to stay on the left of ||. With the flag first, short-circuiting
            // would skip every row after the first translucent one and leave it unmultiplied.
            anyTranslucent = finishPixels(row, w, premultiply) || anyTranslucent;
        }
    } else {
        rows.resize(h);
        for (png_uint_32 y = 0; y < h; ++y)
            rows[y] = base + rowBytes * y;
        // Interlaced passes keep adding to the same rows, so multiplying by alpha has to wait
        // until the last pass is done.
        png_read_image(png, rows.data());
        anyTranslucent = finishPixels(base, size_t(w) * h, premultiply);
    }
    // Reads on to the end chunk, so a file cut off after its last pixel row still fails.
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    *width = int(w);
    *height = int(h);
    *translucent = anyTranslucent;
    return true;
}

} // namespace

void Image::setPremultipliedAlphaEnabled(bool enabled)
{
    premultiplyEnabled = enabled;
}

bool Image::isPremultipliedAlphaEnabled()
{
    return premultiplyEnabled;
}

// The three signatures exclude each other, so at most one reader matches. Each output pointer may
// be null, and on failure none is written.
bool Image::peekSize(const unsigned char* data, size_t len, int* width, int* height, Format* format)
{
    if (!data) return false;
    int w = 0, h = 0;
    Format f = Format::UNKNOWN;
    if (peekPng(data, len, &w, &h))
        f = Format::PNG;
    else if (peekJpeg(data, len, &w, &h))
        f = Format::JPG;
    else if (peekWebp(data, len, &w, &h))
        f = Format::WEBP;
    else
        return false;
    if (width) *width = w;
    if (height) *height = h;
    if (format) *format = f;
    return true;
}

// Keeps _filePath, since initWithImageFile() stores the path before decode() calls this.
// shrink_to_fit asks for the old pixel memory to be given back.
void Image::clear()
{
    _data.clear();
    _data.shrink_to_fit();
    _width = _height = 0;
    _fileType = Format::UNKNOWN;
    _hasAlpha = false;
    _premultiplied = false;
}

bool Image::initWithImageFile(const std::string& path)
{
    return initWithImageFile(path, nullptr);
}

// decode() writes its reason into `why` so that the path can be added, as in: Image: no data to
// decode ("a.png"). An empty path counts as unreadable without asking FileUtils.
bool Image::initWithImageFile(const std::string& path, std::string* error)
{
    _filePath = path;
    Data bytes = path.empty() ? Data() : FileUtils::getInstance()->getDataFromFile(path);
    if (bytes.isNull()) {
        clear();
        report(error, "Image: cannot read \"%s\"", path.c_str());
        return false;
    }
    std::string why;
    if (!decode(bytes.getBytes(), ssize_t(bytes.getSize()), &why)) {
        report(error, "%s (\"%s\")", why.c_str(), path.c_str());
        return false;
    }
    return true;
}

bool Image::initWithImageData(const unsigned char* data, ssize_t dataLen)
{
    return decode(data, dataLen, nullptr);
}

// `data` must not point into this image's own pixels, because clear() drops them before anything
// is read.
bool Image::decode(const unsigned char* data, ssize_t dataLen, std::string* error)
{
    clear();
    if (!data || dataLen <= 0) {
        report(error, "Image: no data to decode");
        return false;
    }
    // The limit also keeps the int cast for SDL_RWFromConstMem below within range.
    if (size_t(dataLen) > MAX_ENCODED_BYTES) {
        report(error, "Image: %zd encoded bytes exceed the limit of %zu", dataLen, MAX_ENCODED_BYTES);
        return false;
    }
    int pw = 0, ph = 0;
    Format format = Format::UNKNOWN;
    if (!peekSize(data, size_t(dataLen), &pw, &ph, &format)) {
        report(error, "Image: data is not a PNG, JPEG or WebP picture");
        return false;
    }
    if (pw <= 0 || ph <= 0 || pw > MAX_DIMENSION || ph > MAX_DIMENSION) {
        report(error, "Image: size %dx%d outside 1..%d", pw, ph, MAX_DIMENSION);
        return false;
    }

    // Read once, so a change of the setting halfway through cannot leave one picture with mixed
    // rows.
    const bool premultiply = premultiplyEnabled;
    if (format == Format::PNG) {
        PngSource source{data, size_t(dataLen), 0, {}};
        // Owned here rather than in decodePng(), so that a longjmp inside it cannot skip the
        // vector's destructor.
        std::vector<png_bytep> rows;
        bool translucent = false;
        if (!decodePng(source, _data, rows, premultiply, &_width, &_height, &translucent)) {
            clear();
            report(error, "Image: decode failed: %s", source.message);
            return false;
        }
        _fileType = format;
        _hasAlpha = translucent;
        _premultiplied = premultiply;
        return true;
    }

    // SDL reads straight from `data` without copying it, so the bytes must stay valid until the
    // load returns.
    SDL_RWops* rw = SDL_RWFromConstMem(data, int(dataLen));
    if (!rw) {
        report(error, "Image: %s", SDL_GetError());
        return false;
    }
    // The 1 hands `rw` over: SDL_image closes it on success and on failure.
    SDL_Surface* decoded = IMG_Load_RW(rw, 1);
    if (!decoded) {
        report(error, "Image: decode failed: %s", IMG_GetError());
        return false;
    }
    // RGBA32 means the byte order R, G, B, A in memory on either endianness, which is what
    // finishPixels() expects.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(decoded);
    if (!rgba) {
        report(error, "Image: conversion to RGBA failed: %s", SDL_GetError());
        return false;
    }
    // The header was checked above, but the buffer below is sized from the surface, so its own
    // size must be in range too.
    if (rgba->w <= 0 || rgba->h <= 0 || rgba->w > MAX_DIMENSION || rgba->h > MAX_DIMENSION) {
        report(error, "Image: decoded size %dx%d outside 1..%d", rgba->w, rgba->h, MAX_DIMENSION);
        SDL_FreeSurface(rgba);
        return false;
    }

    _width = rgba->w;
    _height = rgba->h;
    _fileType = format;
    const size_t rowBytes = size_t(_width) * 4;
    _data.resize(rowBytes * size_t(_height));
    SDL_LockSurface(rgba);
    const auto* src = static_cast<const unsigned char*>(rgba->pixels);
    for (int y = 0; y < _height; ++y) {
        unsigned char* row = &_data[rowBytes * size_t(y)];
        // Surface rows may be padded to a pitch larger than rowBytes, so they are copied one by
        // one into the tightly packed buffer.
        std::memcpy(row, src + size_t(rgba->pitch) * size_t(y), rowBytes);
        _hasAlpha = finishPixels(row, size_t(_width), premultiply) || _hasAlpha;
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    // An opaque picture is the same premultiplied or not.
    _premultiplied = premultiply;
    return true;
}

bool Image::initWithRawData(const unsigned char* data, ssize_t dataLen, int width, int height,
                            bool premultiplied)
{
    clear();
    // The range checks come first, so the product reaches at most 8192 * 8192 * 4 = 268435456 and
    // cannot overflow. Surplus input bytes are ignored.
    if (!data || width <= 0 || height <= 0 || width > MAX_DIMENSION || height > MAX_DIMENSION ||
        dataLen < ssize_t(width) * ssize_t(height) * 4) {
        logWarning("Image: raw data of %zd bytes does not hold %dx%d RGBA pixels", dataLen, width, height);
        return false;
    }
    _width = width;
    _height = height;
    _fileType = Format::RAW;
    _data.assign(data, data + size_t(width) * size_t(height) * 4);
    // Passing false only scans for translucent pixels; the bytes stay as given and `premultiplied`
    // is taken on the caller's word.
    _hasAlpha = finishPixels(_data.data(), size_t(width) * size_t(height), false);
    _premultiplied = premultiplied;
    return true;
}

} // namespace fenmo2d
