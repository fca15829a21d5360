/*
 * Manages one malloc'ed buffer per object: copying duplicates the bytes, moving transfers the
 * pointer and empties the source. Each path that drops a buffer goes through clear(), which leaves
 * the object null and reusable.
 */
#include "base/Data.h"

#include <cstdlib>
#include <cstring>

#include "base/Log.h"

namespace fenmo2d {

const Data Data::Null;

Data::Data(const Data& o)
{
    copy(o._bytes, o._size);
}

Data::Data(Data&& o) noexcept : _bytes(o._bytes), _size(o._size)
{
    o._bytes = nullptr;
    o._size = 0;
}

Data::~Data()
{
    clear();
}

Data& Data::operator=(const Data& o)
{
    if (this != &o) copy(o._bytes, o._size);
    return *this;
}

Data& Data::operator=(Data&& o) noexcept
{
    if (this != &o) {
        clear();
        _bytes = o._bytes;
        _size = o._size;
        o._bytes = nullptr;
        o._size = 0;
    }
    return *this;
}

void Data::copy(const unsigned char* bytes, size_t size)
{
    if (!bytes || size == 0) {
        clear();
        return;
    }
    auto* buf = static_cast<unsigned char*>(std::malloc(size));
    if (!buf) {
        log("Data::copy: out of memory for %zu bytes", size);
        clear();
        return;
    }
    std::memcpy(buf, bytes, size);
    // The old buffer is freed only after the copy, so bytes may point into this object's own
    // buffer.
    clear();
    _bytes = buf;
    _size = size;
}

void Data::fastSet(unsigned char* bytes, size_t size)
{
    // Being handed the buffer already held only changes the size; clearing first would free the
    // memory about to be kept.
    if (bytes == _bytes) {
        _size = bytes ? size : 0;
        return;
    }
    clear();
    _bytes = bytes;
    _size = bytes ? size : 0;
}

unsigned char* Data::takeBuffer(size_t* size)
{
    unsigned char* out = _bytes;
    if (size) *size = _size;
    _bytes = nullptr;
    _size = 0;
    return out;
}

void Data::clear()
{
    std::free(_bytes);
    _bytes = nullptr;
    _size = 0;
}

} // namespace fenmo2d
