#pragma once

#include <string>
#include <vector>

#include "base/Ref.h"
#include "base/RefMap.h"
#include "base/RefVector.h"
#include "base/Value.h"

namespace fenmo2d {

// Legacy reference-counted value objects, kept for code that stores values
// as engine objects (user objects, notification payloads, dictionaries).

// An engine string object.
class RefString : public Ref
{
  public:
    static RefString* create(const std::string& text);
    static RefString* createWithFormat(const char* format, ...) __attribute__((format(printf, 1, 2)));

    const std::string& getString() const { return _string; }
    const char* getCString() const { return _string.c_str(); }
    size_t length() const { return _string.size(); }
    // Numeric readings with the engine value's text conversions.
    int intValue() const { return Value(_string).asInt(); }
    float floatValue() const { return Value(_string).asFloat(); }
    bool boolValue() const { return Value(_string).asBool(); }
    bool isEqual(const RefString* other) const { return other && other->_string == _string; }

  private:
    explicit RefString(std::string text) : _string(std::move(text)) {}
    std::string _string;
};

// An engine integer object.
class RefInteger : public Ref
{
  public:
    static RefInteger* create(int value);
    int getValue() const { return _value; }

  private:
    explicit RefInteger(int value) : _value(value) {}
    int _value;
};

// An engine array: an ordered list that retains its objects.
class RefArray : public Ref
{
  public:
    static RefArray* create();

    size_t count() const { return _objects.size(); }
    // The object at index, or null when out of range.
    Ref* getObjectAtIndex(size_t index) const;
    Ref* getLastObject() const { return _objects.empty() ? nullptr : _objects.back(); }
    void addObject(Ref* object) { _objects.pushBack(object); }
    bool containsObject(Ref* object) const { return _objects.contains(object); }
    // -1 when absent.
    long indexOfObject(Ref* object) const { return static_cast<long>(_objects.getIndex(object)); }
    void removeObjectAtIndex(size_t index);
    void removeObject(Ref* object) { _objects.eraseObject(object); }
    void removeAllObjects() { _objects.clear(); }
    const Vector<Ref*>& objects() const { return _objects; }

  private:
    RefArray() = default;
    Vector<Ref*> _objects;
};

// An engine dictionary: string keys to retained objects.
class RefDictionary : public Ref
{
  public:
    static RefDictionary* create();
    // Reads a plist dictionary; strings and numbers become RefString, arrays
    // RefArray, dictionaries RefDictionary. Null (logged) when the file is
    // missing; empty (logged) when it is malformed.
    static RefDictionary* createWithContentsOfFile(const std::string& filename);
    // Builds the same object tree from a value map.
    static RefDictionary* createWithValueMap(const ValueMap& map);

    size_t count() const { return _objects.size(); }
    // The object under key, or null.
    Ref* objectForKey(const std::string& key) const { return _objects.at(key); }
    // The string under key, or null when absent or not a string.
    RefString* valueForKey(const std::string& key) const;
    void setObject(Ref* object, const std::string& key) { _objects.insert(key, object); }
    void removeObjectForKey(const std::string& key) { _objects.erase(key); }
    void removeAllObjects() { _objects.clear(); }
    // Keys in ascending order.
    std::vector<std::string> allKeys() const { return _objects.keys(); }

  private:
    RefDictionary() = default;
    Map<std::string, Ref*> _objects;
};

} // namespace fenmo2d
