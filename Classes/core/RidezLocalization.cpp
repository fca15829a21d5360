/*
 * Maps the device's language id to a plist file and serves texts by key from it. The first
 * getInstance picks the file and fills the table; later calls return the same object without
 * reading again, so a language change while running is not picked up. Instance and table are both
 * static and are reset together.
 */
#include "RidezLocalization.h"

#include <new>

#include "base/Log.h"
#include "platform/FileUtils.h"

namespace {

constexpr const char* kEnglishFile = "lan_english.plist";

// Files by language id; null where the id reads English.
constexpr const char* kLanguageFiles[RidezLocalization::kMaxLanguageId + 1] = {
    kEnglishFile,
    "lan_chinese.plist",
    "lan_french.plist",
    "lan_italian.plist",
    "lan_german.plist",
    "lan_spanish.plist",
    nullptr,
    "lan_russian.plist",
    "lan_korean.plist",
    "lan_japanese.plist",
    "lan_hungarian.plist",
    "lan_portuguese.plist",
    "lan_arabic.plist",
    nullptr,
    "lan_polish.plist",
    "lan_turkish.plist",
    "lan_ukrainian.plist",
    "lan_romanian.plist",
    "lan_bulgarian.plist",
    "lan_thai.plist",
    "lan_hindi.plist",
    "lan_malay.plist",
    "lan_indonesian.plist",
    "lan_vietnamese.plist",
    "lan_filipino.plist",
};

} // namespace

RidezLocalization* RidezLocalization::s_instance = nullptr;
std::unordered_map<std::string, fenmo2d::Value> RidezLocalization::s_table;

RidezLocalization* RidezLocalization::getInstance()
{
    if (s_instance) return s_instance;
    s_instance = new (std::nothrow) RidezLocalization();
    if (s_instance) s_instance->load(languageFileForId(getCurrentLanguageId()));
    return s_instance;
}

void RidezLocalization::load(const std::string& file)
{
    // Emptied first, so no text of a previous file survives when the new one lacks its key or
    // cannot be read.
    s_table.clear();
    for (auto& [key, value] : fenmo2d::FileUtils::getInstance()->getValueMapFromFile(file))
        s_table.emplace(key, std::move(value));
    if (s_table.empty()) fenmo2d::logWarning("RidezLocalization: no texts loaded from %s", file.c_str());
}

std::string RidezLocalization::getString(const std::string& key) const
{
    auto it = s_table.find(key);
    // A missing key and an empty text look the same to the caller.
    return it == s_table.end() ? std::string() : it->second.asString();
}

const char* RidezLocalization::languageFileForId(int id)
{
    // The range test must come before the lookup. Ids 6 and 13 are in range but hold null, so they
    // get English, as do -1 and 25.
    if (id < 0 || id > kMaxLanguageId || !kLanguageFiles[id]) return kEnglishFile;
    return kLanguageFiles[id];
}

void RidezLocalization::resetForTesting()
{
    delete s_instance;
    s_instance = nullptr;
    s_table.clear();
}
