#pragma once

#include <cstddef>

namespace fenmo2d {

// An owned byte buffer (malloc'ed). Callers share it through std::shared_ptr
// when several owners need the same bytes.
class Data
{
  public:
    static const Data Null;

    Data() = default;
    Data(const Data& o);
    Data(Data&& o) noexcept;
    ~Data();
    Data& operator=(const Data& o);
    Data& operator=(Data&& o) noexcept;

    unsigned char* getBytes() const { return _bytes; }
    size_t getSize() const { return _size; }
    // True when there are no bytes.
    bool isNull() const { return _bytes == nullptr || _size == 0; }

    // Copies size bytes from bytes (a null or empty source clears).
    void copy(const unsigned char* bytes, size_t size);
    // Takes ownership of a buffer allocated with malloc.
    void fastSet(unsigned char* bytes, size_t size);
    // Hands the buffer (malloc'ed; the caller frees it) and its size to the caller; the Data becomes empty.
    unsigned char* takeBuffer(size_t* size = nullptr);
    void clear();

  private:
    unsigned char* _bytes = nullptr;
    size_t _size = 0;
};

} // namespace fenmo2d
