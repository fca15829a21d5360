/*
 * Converts whole buffers between plain and zlib- or gzip-framed bytes in memory. Inflating grows
 * the output step by step under a size limit, since the final size is not known beforehand,
 * whereas deflating reserves the worst case and finishes in one call. Both clear the output first
 * and again on failure, so a caller never sees partial data.
 */
#include "base/ZipUtils.h"

#include <algorithm>
#include <climits>
#include <zlib.h>

#include "base/Log.h"

namespace fenmo2d {

namespace {
// zlib's window bits: 15 for a 32 KiB window, +32 to accept zlib and gzip headers.
constexpr int kAutoDetectWindowBits = 15 + 32;
constexpr size_t kChunk = 64 * 1024;
} // namespace

bool ZipUtils::isGZipBuffer(const unsigned char* in, size_t inLength)
{
    return in && inLength >= 2 && in[0] == 0x1f && in[1] == 0x8b;
}

bool ZipUtils::inflateMemory(const unsigned char* in, size_t inLength, std::vector<unsigned char>& out,
                             size_t maxOutput)
{
    out.clear();
    if (!in || inLength == 0) {
        logWarning("ZipUtils::inflateMemory: empty input");
        return false;
    }
    // zlib counts input in a 32-bit avail_in, so a longer length would be cut by the cast below.
    if (inLength > UINT_MAX) {
        logWarning("ZipUtils::inflateMemory: input of %zu bytes is too large", inLength);
        return false;
    }
    // A caller can lower the limit but not raise it above kMaxInflatedSize.
    maxOutput = std::min(maxOutput, kMaxInflatedSize);

    z_stream strm{};
    if (inflateInit2(&strm, kAutoDetectWindowBits) != Z_OK) {
        logWarning("ZipUtils::inflateMemory: inflateInit2 failed");
        return false;
    }
    strm.next_in = const_cast<Bytef*>(in);
    strm.avail_in = static_cast<uInt>(inLength);

    int ret = Z_OK;
    bool tooLarge = false;
    while (ret != Z_STREAM_END) {
        size_t used = out.size();
        // With the output exactly full, zlib may still have the stream's trailer to read. With a
        // limit of 100, a 100-byte stream ends here with the probe byte unused and is accepted; a
        // 101-byte stream writes into the probe and is rejected.
        if (used >= maxOutput) {
            // Room is gone; the stream is acceptable only if it ends without more output.
            unsigned char probe = 0;
            strm.next_out = &probe;
            strm.avail_out = 1;
            ret = inflate(&strm, Z_NO_FLUSH);
            if (ret == Z_STREAM_END && strm.avail_out == 1) break;
            tooLarge = true;
            break;
        }
        // The last step shrinks to what the limit leaves: for 100000 bytes the steps are 65536 and
        // then 34464.
        size_t grow = std::min(kChunk, maxOutput - used);
        out.resize(used + grow);
        strm.next_out = out.data() + used;
        strm.avail_out = static_cast<uInt>(grow);
        ret = inflate(&strm, Z_NO_FLUSH);
        // Trims to the bytes really written, so out.size() is the exact write position for the
        // next round.
        out.resize(used + (grow - strm.avail_out));
        // Input after the end of the first stream is ignored.
        if (ret == Z_STREAM_END) break;
        if (ret == Z_BUF_ERROR && strm.avail_in == 0) {
            ret = Z_DATA_ERROR; // input ended before the stream did
            break;
        }
        // Z_BUF_ERROR with input left only means that no progress was possible, so the loop goes
        // on with new output space; other codes are final.
        if (ret != Z_OK && ret != Z_BUF_ERROR) break;
    }
    inflateEnd(&strm);

    if (tooLarge) {
        log("ZipUtils::inflateMemory: output passes the limit of %zu bytes", maxOutput);
        out.clear();
        return false;
    }
    if (ret != Z_STREAM_END) {
        log("ZipUtils::inflateMemory: damaged or truncated stream (zlib %d)", ret);
        out.clear();
        return false;
    }
    return true;
}

bool ZipUtils::deflateMemory(const unsigned char* in, size_t inLength, std::vector<unsigned char>& out,
                             Framing framing)
{
    out.clear();
    if (inLength > UINT_MAX) {
        logWarning("ZipUtils::deflateMemory: input of %zu bytes is too large", inLength);
        return false;
    }
    z_stream strm{};
    // Adding 16 to the window bits asks zlib for a gzip header and trailer in place of its own.
    int windowBits = framing == Framing::Gzip ? 15 + 16 : 15;
    if (deflateInit2(&strm, Z_DEFAULT_COMPRESSION, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
        logWarning("ZipUtils::deflateMemory: deflateInit2 failed");
        return false;
    }
    // deflateBound needs the initialised stream, and its upper bound is what lets a single
    // Z_FINISH call complete.
    out.resize(deflateBound(&strm, static_cast<uLong>(inLength)));
    static const unsigned char kNothing = 0;
    // A null input counts as empty whatever inLength says, and zlib still gets a valid address.
    strm.next_in = const_cast<Bytef*>(in ? in : &kNothing);
    strm.avail_in = static_cast<uInt>(in ? inLength : 0);
    strm.next_out = out.data();
    strm.avail_out = static_cast<uInt>(out.size());
    int ret = deflate(&strm, Z_FINISH);
    out.resize(strm.total_out);
    deflateEnd(&strm);
    if (ret != Z_STREAM_END) {
        logWarning("ZipUtils::deflateMemory: deflate failed (zlib %d)", ret);
        out.clear();
        return false;
    }
    return true;
}

} // namespace fenmo2d
