#pragma once

#include <cstddef>
#include <vector>

namespace fenmo2d {

// Inflate helpers over zlib. Zip archives are handled elsewhere.
class ZipUtils
{
  public:
    // Largest output one inflate call produces; a stream that would inflate
    // to more is rejected so hostile input cannot exhaust memory.
    static constexpr size_t kMaxInflatedSize = 64u * 1024u * 1024u;

    // Inflates one zlib- or gzip-framed stream (framing detected from its
    // header) into out. Fails (logged, out empty) on damaged or truncated data
    // or when the output would pass maxOutput bytes.
    [[nodiscard]] static bool inflateMemory(const unsigned char* in, size_t inLength,
                                            std::vector<unsigned char>& out,
                                            size_t maxOutput = kMaxInflatedSize);

    // True when the buffer starts with the gzip magic bytes.
    static bool isGZipBuffer(const unsigned char* in, size_t inLength);

    enum class Framing
    {
        Zlib,
        Gzip
    };
    // Deflates the bytes (default level, 32 KiB window, memory level 8) into one
    // complete stream of the given framing; empty input still gives a whole
    // stream. Fails (logged, out empty) only when zlib does.
    [[nodiscard]] static bool deflateMemory(const unsigned char* in, size_t inLength,
                                            std::vector<unsigned char>& out, Framing framing);
};

} // namespace fenmo2d
