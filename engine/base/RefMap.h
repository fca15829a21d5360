/*
 * Wraps std::map so that each stored pointer holds one reference to its object. Inserting,
 * copying, erasing and clearing keep the counts in step with the entries. Lookups return plain
 * pointers without a retain, so a caller that keeps one past the entry's life must retain it.
 */
#pragma once

#include <map>
#include <vector>

#include "base/Ref.h"

namespace fenmo2d {

// A map from key to engine object that retains its values. Ordered by key so
// iteration is deterministic.
template <class K, class V> class Map
{
  public:
    using iterator = typename std::map<K, V>::iterator;
    using const_iterator = typename std::map<K, V>::const_iterator;

    Map() = default;
    // Copies the pointers, then takes one reference for each, so both maps own the same objects.
    // No move operations are declared, so moving a map also copies and retains.
    Map(const Map& o) : _data(o._data)
    {
        for (auto& kv : _data)
            kv.second->retain();
    }
    Map& operator=(const Map& o)
    {
        if (this != &o) {
            // The copy retains the new values before the swapped-out old ones are released by its
            // destructor, so objects present in both maps survive.
            Map copy(o);
            _data.swap(copy._data);
        }
        return *this;
    }
    ~Map() { clear(); }

    size_t size() const { return _data.size(); }
    bool empty() const { return _data.empty(); }
    // Unlike std::map::at, an absent key gives null instead of an exception, and nothing is
    // inserted.
    V at(const K& key) const
    {
        auto it = _data.find(key);
        return it == _data.end() ? nullptr : it->second;
    }
    bool contains(const K& key) const { return _data.count(key) != 0; }
    iterator find(const K& key) { return _data.find(key); }
    const_iterator find(const K& key) const { return _data.find(key); }

    void insert(const K& key, V obj)
    {
        // A null object is ignored and leaves an existing entry as it was; it does not erase the
        // key.
        if (!obj) return;
        // Retained before the old value is released. Storing the same object again with a count of
        // 1 goes 1, 2, 1 rather than through 0.
        obj->retain();
        auto it = _data.find(key);
        if (it != _data.end()) {
            it->second->release();
            it->second = obj;
        } else {
            _data.emplace(key, obj);
        }
    }
    size_t erase(const K& key)
    {
        auto it = _data.find(key);
        if (it == _data.end()) return 0;
        // The entry leaves the map before the release, so a destructor that looks here no longer
        // finds the object. Returns the number of entries removed, 0 or 1.
        V obj = it->second;
        _data.erase(it);
        obj->release();
        return 1;
    }
    void clear()
    {
        // Swapped out first, so destructors run by the releases see an empty map and cannot
        // disturb this loop.
        std::map<K, V> old;
        old.swap(_data);
        for (auto& kv : old)
            kv.second->release();
    }
    std::vector<K> keys() const
    {
        std::vector<K> out;
        for (auto& kv : _data)
            out.push_back(kv.first);
        return out;
    }

    // Do not assign a value through a mutable iterator: that bypasses retain and release. Use
    // insert() instead.
    iterator begin() { return _data.begin(); }
    iterator end() { return _data.end(); }
    const_iterator begin() const { return _data.begin(); }
    const_iterator end() const { return _data.end(); }

  private:
    // Values are never null, since insert() refuses them; the copy and release loops rely on it.
    std::map<K, V> _data;
};

} // namespace fenmo2d
