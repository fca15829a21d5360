/*
 * Wraps std::vector so that each slot holds one reference to its object; the same object in two
 * slots is retained twice. Adding retains, removing releases, and moves or swaps carry the
 * references along without touching counts. Accessors return plain pointers, so retain an object
 * before removing it if it is still needed.
 */
#pragma once

#include <algorithm>
#include <sys/types.h>
#include <vector>

#include "base/Ref.h"

namespace fenmo2d {

// A vector of engine objects that retains its members.
template <class T> class Vector
{
  public:
    using iterator = typename std::vector<T>::iterator;
    using const_iterator = typename std::vector<T>::const_iterator;

    Vector() = default;
    // Shares the objects and takes one more reference per slot.
    Vector(const Vector& o) : _data(o._data) { retainAll(); }
    // The references travel with the pointers, so no count changes. Clearing the source keeps its
    // destructor from releasing them again.
    Vector(Vector&& o) noexcept : _data(std::move(o._data)) { o._data.clear(); }
    ~Vector() { clear(); }
    Vector& operator=(const Vector& o)
    {
        if (this != &o) {
            // The copy retains the new objects first, then its destructor releases the old ones,
            // so objects in both lists never drop to 0.
            Vector copy(o);
            swap(copy);
        }
        return *this;
    }
    Vector& operator=(Vector&& o) noexcept
    {
        if (this != &o) {
            // The old objects are released here, because the move below only replaces pointers.
            clear();
            _data = std::move(o._data);
            o._data.clear();
        }
        return *this;
    }
    void swap(Vector& o) noexcept { _data.swap(o._data); }

    void reserve(size_t n) { _data.reserve(n); }
    size_t size() const { return _data.size(); }
    bool empty() const { return _data.empty(); }
    // Throws std::out_of_range for a bad index, whereas front() and back() require a non-empty
    // vector.
    T at(size_t i) const { return _data.at(i); }
    T front() const { return _data.front(); }
    T back() const { return _data.back(); }
    bool contains(T obj) const { return std::find(_data.begin(), _data.end(), obj) != _data.end(); }
    ssize_t getIndex(T obj) const
    {
        auto it = std::find(_data.begin(), _data.end(), obj);
        return it == _data.end() ? -1 : static_cast<ssize_t>(it - _data.begin());
    }

    void pushBack(T obj)
    {
        // Null is silently dropped, so size() may not grow after a call.
        if (!obj) return;
        _data.push_back(obj);
        obj->retain();
    }
    void pushBack(const Vector& o)
    {
        for (T obj : o._data)
            pushBack(obj);
    }
    void insert(size_t index, T obj)
    {
        if (!obj) return;
        // The index may run from 0 to size(); size() itself appends.
        _data.insert(_data.begin() + static_cast<std::ptrdiff_t>(index), obj);
        obj->retain();
    }
    void popBack()
    {
        if (_data.empty()) return;
        // The slot goes first and the release comes last, as it may run a destructor that looks at
        // this vector.
        T last = _data.back();
        _data.pop_back();
        last->release();
    }
    // Removes the first occurrence (or all, when removeAll); the object is released.
    void eraseObject(T obj, bool removeAll = false)
    {
        for (auto it = _data.begin(); it != _data.end();) {
            if (*it == obj) {
                // erase() returns the following position, so the iterator is not advanced here.
                // Removing all a from a, b, a releases it twice, once per slot.
                it = _data.erase(it);
                obj->release();
                if (!removeAll) return;
            } else {
                ++it;
            }
        }
    }
    // Needs a valid position, not end(). Returns the element after the removed one, for use in a
    // loop.
    iterator erase(iterator it)
    {
        T obj = *it;
        auto next = _data.erase(it);
        obj->release();
        return next;
    }
    // Requires an index below size(); it is not checked.
    void erase(size_t index) { erase(_data.begin() + static_cast<std::ptrdiff_t>(index)); }
    void replace(size_t index, T obj)
    {
        if (!obj) return;
        // Retained before the old object is released, so replacing an object with itself cannot
        // destroy it. The index must be below size().
        obj->retain();
        _data[index]->release();
        _data[index] = obj;
    }
    void clear()
    {
        std::vector<T> old;
        // The list is emptied before the releases, so a destructor that reaches this vector finds
        // it empty and the loop runs over a private list.
        old.swap(_data);
        for (T obj : old)
            obj->release();
    }

    iterator begin() { return _data.begin(); }
    iterator end() { return _data.end(); }
    const_iterator begin() const { return _data.begin(); }
    const_iterator end() const { return _data.end(); }
    const std::vector<T>& data() const { return _data; }
    // Access for sorting in place (order changes only; counts stay).
    std::vector<T>& mutableData() { return _data; }

  private:
    // Used after copying raw pointers, when the new slots do not own references yet.
    void retainAll()
    {
        for (T obj : _data)
            obj->retain();
    }
    // Slots must be non-null with one reference each. Code using mutableData() must keep that,
    // since the loops here call through the pointers unchecked.
    std::vector<T> _data;
};

} // namespace fenmo2d
