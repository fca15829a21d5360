#pragma once

#include <string>
#include <unordered_map>

#include "base/Value.h"
#include "platform/Language.h"

// The text table of the device's language, loaded once from its language
// file ("lan_english.plist" ...) on the first getInstance. Main thread only.
class RidezLocalization
{
  public:
    // The engine's Java support class and its language query.
    static constexpr const char* kHelperClass = fenmo2d::Language::kHelperClass;
    static constexpr const char* kLanguageMethod = fenmo2d::Language::kMethod;
    static constexpr const char* kLanguageSignature = fenmo2d::Language::kSignature;
    // Language ids run from 0 (English) to this.
    static constexpr int kMaxLanguageId = fenmo2d::Language::kMaxId;

    // The singleton; the first call reads the language id and loads its file.
    static RidezLocalization* getInstance();

    // The table's text for the key; "" when the table lacks it.
    std::string getString(const std::string& key) const;

    // The device's language id (the engine's language query).
    static int getCurrentLanguageId() { return fenmo2d::Language::getCurrentLanguage(); }
    // 0 to 24 for the known two-letter codes; 0 for any other (empty included).
    static int languageIdForCode(const std::string& code) { return fenmo2d::Language::idForCode(code); }
    // The language file of an id; ids without their own file use English's.
    static const char* languageFileForId(int id);

    // Test only: forgets the instance and empties the table, so the next
    // getInstance loads again.
    static void resetForTesting();

  private:
    RidezLocalization() = default;
    void load(const std::string& file);

    static RidezLocalization* s_instance;
    static std::unordered_map<std::string, fenmo2d::Value> s_table;
};
