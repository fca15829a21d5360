/*
 * Resolves a text key to display text through two dictionaries held by one shared object, the
 * current language's first and English second. The string overloads go through the C-string
 * lookup, so the fallback order is decided in one place.
 */
#include "GetText.h"

#include <new>

#include "base/RefValues.h"
#include "platform/Application.h"

using fenmo2d::RefDictionary;
using fenmo2d::RefString;

namespace {

constexpr const char* kDefaultLanguageCode = "en";

RefDictionary* loadDictionary(const std::string& file)
{
    RefDictionary* dict = RefDictionary::createWithContentsOfFile(file);
    // The reference taken here keeps the dictionary alive between frames; updateSearchPaths gives
    // it back when it loads again.
    if (dict) dict->retain();
    return dict;
}

} // namespace

GetText* GetText::Shared()
{
    static GetText* instance = new (std::nothrow) GetText();
    return instance;
}

void GetText::updateSearchPaths()
{
    const fenmo2d::Application* app = fenmo2d::Application::getInstance();
    _languageCode = app ? app->getCurrentLanguageCode() : kDefaultLanguageCode;
    RefDictionary* current = loadDictionary(_languageCode + ".plist");
    RefDictionary* english = loadDictionary(std::string(kDefaultLanguageCode) + ".plist");
    // Each member owns the reference from its own load, so both are released even when the current
    // language is "en".
    if (_current) _current->release();
    if (_english) _english->release();
    _current = current;
    _english = english;
}

const char* GetText::getStr(const char* key)
{
    if (!key || !_current) return key;
    if (RefString* text = _current->valueForKey(key)) return text->getCString();
    if (_english) {
        if (RefString* text = _english->valueForKey(key)) return text->getCString();
    }
    return key;
}

std::string GetText::getStr(const std::string& key)
{
    // Copies the text, so this result outlives a later reload of the dictionaries.
    return getStr(key.c_str());
}

RefString* GetText::getStr(RefString* key)
{
    if (!key) return nullptr;
    return RefString::create(getStr(key->getCString()));
}

std::string OrvLanStr(std::string key)
{
    return GetText::Shared()->getStr(key);
}
