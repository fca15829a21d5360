#pragma once

#include <cstdint>
#include <string>
#include <sys/types.h>
#include <vector>

#include "base/DefaultInitAllocator.h"
#include "base/Ref.h"

namespace fenmo2d {

// A decoded picture: PNG, JPEG or WebP turned into RGBA8888 rows, top row
// first. Decoding happens on whichever thread calls init (the texture cache
// uses a worker thread); an Image touches no GL state.
class Image : public Ref
{
  public:
    // Largest width or height accepted; larger pictures are refused before
    // any pixel memory is allocated (GL ES 2 devices rarely go past this).
    static constexpr int MAX_DIMENSION = 8192;
    // Largest encoded file accepted.
    static constexpr size_t MAX_ENCODED_BYTES = 64u * 1024u * 1024u;

    enum class Format
    {
        UNKNOWN,
        PNG,
        JPG,
        WEBP,
        RAW
    };

    // Pixel storage; growing it leaves the bytes for the decoder to write.
    using PixelBuffer = std::vector<unsigned char, DefaultInitAllocator<unsigned char>>;

    Image() = default;

    // Reads the file through FileUtils (search paths apply) and decodes it.
    bool initWithImageFile(const std::string& path);
    // The same, giving the failure's text to the caller instead of the log
    // (for worker threads: the engine log belongs to the main thread).
    bool initWithImageFile(const std::string& path, std::string* error);
    // Decodes an encoded picture held in memory.
    bool initWithImageData(const unsigned char* data, ssize_t dataLen);
    // Takes RGBA8888 pixels as they are (premultiplied or not, as stated).
    bool initWithRawData(const unsigned char* data, ssize_t dataLen, int width, int height,
                         bool premultiplied = false);

    const unsigned char* getData() const { return _data.data(); }
    ssize_t getDataLen() const { return static_cast<ssize_t>(_data.size()); }
    int getWidth() const { return _width; }
    int getHeight() const { return _height; }
    Format getFileType() const { return _fileType; }
    // True when some pixel is not fully opaque.
    bool hasAlpha() const { return _hasAlpha; }
    bool hasPremultipliedAlpha() const { return _premultiplied; }
    bool isPremultipliedAlpha() const { return _premultiplied; }
    const std::string& getFilePath() const { return _filePath; }

    // Whether decoding multiplies colour by alpha (on by default). Read at
    // each decode; set it on the main thread before loading starts.
    static void setPremultipliedAlphaEnabled(bool enabled);
    static bool isPremultipliedAlphaEnabled();

    // Reads width and height from the encoded header without decoding;
    // false when the header is not a PNG, JPEG or WebP one or is cut short.
    static bool peekSize(const unsigned char* data, size_t len, int* width, int* height, Format* format);

  private:
    void clear();
    // Decodes into this image; a failure is logged, or stored in `error` when given.
    bool decode(const unsigned char* data, ssize_t dataLen, std::string* error);

    PixelBuffer _data;
    int _width = 0;
    int _height = 0;
    Format _fileType = Format::UNKNOWN;
    bool _hasAlpha = false;
    bool _premultiplied = false;
    std::string _filePath;
};

} // namespace fenmo2d
