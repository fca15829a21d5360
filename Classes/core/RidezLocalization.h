#pragma once

#include <string>
#include <unordered_map>

#include "base/Value.h"

// The text table of the device's language, loaded once from its language
// file ("lan_english.plist" ...) on the first getInstance. Main thread only.
class RidezLocalization
{
  public:
    // The engine's Java support class and its language query.
    static constexpr const char* kHelperClass = "org/fenmo2dx/lib/Fenmo2dxHelper";
    static constexpr const char* kLanguageMethod = "getCurrentLanguage";
    static constexpr const char* kLanguageSignature = "()Ljava/lang/String;";
    // Language ids run from 0 (English) to this.
    static constexpr int kMaxLanguageId = 24;

    // The singleton; the first call reads the language id and loads its file.
    static RidezLocalization* getInstance();

    // The table's text for the key; "" when the table lacks it.
    std::string getString(const std::string& key) const;

    // The device's language id: its code from the Java side through languageIdForCode.
    static int getCurrentLanguageId();
    // 0 to 24 for the known two-letter codes; 0 for any other (empty included).
    static int languageIdForCode(const std::string& code);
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
