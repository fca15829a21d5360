#pragma once

#include <string>

namespace fenmo2d {
class RefDictionary;
class RefString;
} // namespace fenmo2d

// The older two-level text table: the current language's dictionary, then
// English. Until updateSearchPaths loads them every lookup answers its key.
class GetText
{
  public:
    static GetText* Shared();

    // Loads "<code>.plist" for the engine's current two-letter language code and
    // "en.plist", keeping a reference to each (a missing file stays unloaded).
    void updateSearchPaths();

    // The current language's text, else English's, else the key; the key at once
    // while the current language is not loaded. The result lives as long as the
    // dictionaries or the key.
    const char* getStr(const char* key);
    std::string getStr(const std::string& key);
    // A new autoreleased string object; null for a null key.
    fenmo2d::RefString* getStr(fenmo2d::RefString* key);

    const std::string& getLanguageCode() const { return _languageCode; }

  private:
    GetText() = default;

    fenmo2d::RefDictionary* _current = nullptr;
    fenmo2d::RefDictionary* _english = nullptr;
    std::string _languageCode;
};

// GetText::Shared()->getStr(key).
std::string OrvLanStr(std::string key);
