#pragma once

// A vector that holds its first N elements in place and moves to the heap past
// them: what the timeline store keeps per node (tracks by sequence and by name,
// base values) is a handful of entries, which no longer cost an allocation each.

#include <algorithm>
#include <cstddef>
#include <memory>
#include <new>
#include <stdexcept>
#include <type_traits>
#include <utility>

namespace scenova {

template <class T, size_t N> class SNVSmallVector
{
    static_assert(N > 0, "at least one element in place");
    static_assert(alignof(T) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__, "heap storage is not aligned for T");
    static_assert(std::is_nothrow_move_constructible_v<T> && std::is_nothrow_move_assignable_v<T>,
                  "elements are moved between the in-place and the heap storage");

  public:
    using value_type = T;
    using iterator = T*;
    using const_iterator = const T*;

    SNVSmallVector() noexcept = default;
    SNVSmallVector(const SNVSmallVector& other)
    {
        reserve(other._size);
        std::uninitialized_copy(other.begin(), other.end(), _data);
        _size = other._size;
    }
    SNVSmallVector(SNVSmallVector&& other) noexcept { takeFrom(other); }
    SNVSmallVector& operator=(const SNVSmallVector& other)
    {
        if (this != &other) {
            SNVSmallVector copied(other);
            *this = std::move(copied);
        }
        return *this;
    }
    SNVSmallVector& operator=(SNVSmallVector&& other) noexcept
    {
        if (this != &other) {
            clear();
            freeHeap();
            takeFrom(other);
        }
        return *this;
    }
    ~SNVSmallVector()
    {
        clear();
        freeHeap();
    }

    size_t size() const { return _size; }
    bool empty() const { return _size == 0; }
    size_t capacity() const { return _capacity; }
    // True while the elements are held in place.
    bool isInPlace() const { return _data == inPlace(); }
    T* begin() { return _data; }
    T* end() { return _data + _size; }
    const T* begin() const { return _data; }
    const T* end() const { return _data + _size; }
    T& operator[](size_t i) { return _data[i]; }
    const T& operator[](size_t i) const { return _data[i]; }
    // Out of range throws as std::vector::at does.
    T& at(size_t i) { return _data[checked(i)]; }
    const T& at(size_t i) const { return _data[checked(i)]; }
    T& front() { return _data[0]; }
    const T& front() const { return _data[0]; }
    T& back() { return _data[_size - 1]; }
    const T& back() const { return _data[_size - 1]; }

    void reserve(size_t count)
    {
        if (count > _capacity) moveTo(count);
    }
    // Default elements added at the end, or the last ones removed.
    void resize(size_t count)
    {
        if (count < _size) {
            std::destroy(_data + count, end());
        } else {
            reserve(count);
            std::uninitialized_value_construct(end(), _data + count);
        }
        _size = count;
    }
    void clear()
    {
        std::destroy(begin(), end());
        _size = 0;
    }
    template <class... Args> T& emplace_back(Args&&... args) { return emplace(end(), std::forward<Args>(args)...); }
    // Inserts before `at`; returns the new element.
    template <class... Args> T& emplace(const T* at, Args&&... args)
    {
        const size_t index = static_cast<size_t>(at - _data);
        if (index == _size && _size < _capacity) {
            ::new (static_cast<void*>(_data + _size)) T(std::forward<Args>(args)...);
            return _data[_size++];
        }
        // Made first: the arguments may be elements of this vector.
        T value(std::forward<Args>(args)...);
        if (_size == _capacity) moveTo(_capacity * 2);
        if (index == _size) {
            ::new (static_cast<void*>(_data + _size)) T(std::move(value));
        } else {
            ::new (static_cast<void*>(_data + _size)) T(std::move(_data[_size - 1]));
            std::move_backward(_data + index, _data + _size - 1, _data + _size);
            _data[index] = std::move(value);
        }
        ++_size;
        return _data[index];
    }

  private:
    size_t checked(size_t i) const
    {
        if (i >= _size) throw std::out_of_range("SNVSmallVector::at");
        return i;
    }
    T* inPlace() { return reinterpret_cast<T*>(_inPlace); }
    const T* inPlace() const { return reinterpret_cast<const T*>(_inPlace); }

    void freeHeap()
    {
        if (!isInPlace()) ::operator delete(static_cast<void*>(_data));
        _data = inPlace();
        _capacity = N;
    }
    // Moves the elements to heap storage of `count` elements.
    void moveTo(size_t count)
    {
        T* fresh = static_cast<T*>(::operator new(count * sizeof(T)));
        std::uninitialized_move(begin(), end(), fresh);
        const size_t size = _size;
        clear();
        freeHeap();
        _data = fresh;
        _size = size;
        _capacity = count;
    }
    // Takes `other`'s elements; `other` is left empty and in place. This one must be empty and in place.
    void takeFrom(SNVSmallVector& other) noexcept
    {
        if (other.isInPlace()) {
            std::uninitialized_move(other.begin(), other.end(), _data);
            _size = other._size;
            other.clear();
        } else {
            _data = other._data;
            _size = other._size;
            _capacity = other._capacity;
            other._data = other.inPlace();
            other._size = 0;
            other._capacity = N;
        }
    }

    T* _data = inPlace();
    size_t _size = 0;
    size_t _capacity = N;
    alignas(T) unsigned char _inPlace[N * sizeof(T)];
};

} // namespace scenova
