/*
 * Creates the counted value objects and converts Value trees into them. The creators return
 * autoreleased objects, so a caller that keeps one must retain it. Conversion is recursive:
 * refFromValue() picks the object for a value, and arrays and dictionaries call it again for their
 * children. The containers retain those children, which keeps them alive after the pool drops its
 * own references.
 */
#include "base/RefValues.h"

#include <cstdarg>
#include <cstdio>
#include <new>

#include "base/Log.h"
#include "platform/FileUtils.h"

namespace fenmo2d {

namespace {

// Passes the creation reference to the pool. A null from a failed allocation is returned
// unchanged.
template <class T> T* autoreleased(T* obj)
{
    if (obj) obj->autorelease();
    return obj;
}

// Declared ahead because arrays and single values convert each other recursively.
Ref* refFromValue(const Value& v);

// Items of type NONE convert to null, which the array does not store, so later items move up: a,
// NONE, b gives two objects with b at index 1.
RefArray* arrayFromVector(const ValueVector& list)
{
    RefArray* array = RefArray::create();
    if (!array) return nullptr;
    for (const auto& item : list)
        array->addObject(refFromValue(item));
    return array;
}

Ref* refFromValue(const Value& v)
{
    switch (v.getType()) {
    case Value::Type::NONE:
        return nullptr;
    case Value::Type::VECTOR:
        return arrayFromVector(v.asValueVector());
    case Value::Type::MAP:
        return RefDictionary::createWithValueMap(v.asValueMap());
    // The remaining types are stored as text; RefString's numeric readings convert them back on
    // demand.
    default:
        return RefString::create(v.asString());
    }
}

} // namespace

RefString* RefString::create(const std::string& text)
{
    return autoreleased(new (std::nothrow) RefString(text));
}

RefString* RefString::createWithFormat(const char* format, ...)
{
    // A null format gives an empty string object instead of reaching vsnprintf.
    if (!format) return create(std::string());
    va_list args;
    va_start(args, format);
    va_list copy;
    // The measuring call consumes its list, so it gets a copy and the second call can still read
    // args.
    va_copy(copy, args);
    int n = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string text;
    if (n > 0) {
        // vsnprintf also writes a terminator, hence one extra byte that is trimmed afterwards. For
        // "%d" with 42, n is 2: the text grows to 3 and ends at 2.
        text.resize(static_cast<size_t>(n) + 1);
        std::vsnprintf(text.data(), text.size(), format, args);
        text.resize(static_cast<size_t>(n));
    }
    va_end(args);
    return create(text);
}

RefInteger* RefInteger::create(int value)
{
    return autoreleased(new (std::nothrow) RefInteger(value));
}

RefArray* RefArray::create()
{
    return autoreleased(new (std::nothrow) RefArray());
}

Ref* RefArray::getObjectAtIndex(size_t index) const
{
    // Checked here because Vector::at throws when out of range.
    return index < _objects.size() ? _objects.at(index) : nullptr;
}

void RefArray::removeObjectAtIndex(size_t index)
{
    if (index >= _objects.size()) {
        log("RefArray: index %zu out of range (%zu objects)", index, _objects.size());
        return;
    }
    // Releases the array's reference, which destroys the object if it was the last one.
    _objects.erase(index);
}

RefDictionary* RefDictionary::create()
{
    return autoreleased(new (std::nothrow) RefDictionary());
}

RefDictionary* RefDictionary::createWithValueMap(const ValueMap& map)
{
    RefDictionary* dict = create();
    if (!dict) return nullptr;
    // A NONE value converts to null, which setObject() does not store, so its key is missing from
    // count() and allKeys().
    for (const auto& [key, value] : map)
        dict->setObject(refFromValue(value), key);
    return dict;
}

RefDictionary* RefDictionary::createWithContentsOfFile(const std::string& filename)
{
    FileUtils* fu = FileUtils::getInstance();
    // Checked separately so that a missing file gives null, which an empty dictionary alone could
    // not show.
    if (fu->fullPathForFilename(filename).empty()) {
        logWarning("RefDictionary: no file %s", filename.c_str());
        return nullptr;
    }
    // A malformed file has been logged by the reader and gives an empty dictionary.
    return createWithValueMap(fu->getValueMapFromFile(filename));
}

RefString* RefDictionary::valueForKey(const std::string& key) const
{
    // The cast gives null both for an absent key and for an object of another type, so a
    // RefInteger is not converted to text.
    return dynamic_cast<RefString*>(_objects.at(key));
}

} // namespace fenmo2d
