#include "RidezLocalization.h"

#include <new>

#include "base/Log.h"
#include "platform/FileUtils.h"
#include "platform/JniHelper.h"

namespace {

constexpr const char* kEnglishFile = "lan_english.plist";

// Codes in language-id order: the engine's ids 0 to 18, then the extension 19 to 24.
constexpr const char* kLanguageCodes[RidezLocalization::kMaxLanguageId + 1] = {
    "en", "zh", "fr", "it", "de", "es", "nl", "ru", "ko", "ja", "hu", "pt", "ar",
    "nb", "pl", "tr", "uk", "ro", "bg", "th", "hi", "ms", "in", "vi", "tl",
};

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
    s_table.clear();
    for (auto& [key, value] : fenmo2d::FileUtils::getInstance()->getValueMapFromFile(file))
        s_table.emplace(key, std::move(value));
    if (s_table.empty()) fenmo2d::log("RidezLocalization: no texts loaded from %s", file.c_str());
}

std::string RidezLocalization::getString(const std::string& key) const
{
    auto it = s_table.find(key);
    return it == s_table.end() ? std::string() : it->second.asString();
}

int RidezLocalization::getCurrentLanguageId()
{
    fenmo2d::JniMethodInfo t;
    std::string code;
    if (fenmo2d::JniHelper::getStaticMethodInfo(t, kHelperClass, kLanguageMethod, kLanguageSignature)) {
        jstring text = t.env->CallStaticObjectMethod(t.classID, t.methodID);
        code = fenmo2d::JniHelper::jstring2string(text);
        t.env->DeleteLocalRef(text);
        t.env->DeleteLocalRef(t.classID);
    }
    return languageIdForCode(code);
}

int RidezLocalization::languageIdForCode(const std::string& code)
{
    for (int id = 0; id <= kMaxLanguageId; ++id) {
        if (code == kLanguageCodes[id]) return id;
    }
    return 0;
}

const char* RidezLocalization::languageFileForId(int id)
{
    if (id < 0 || id > kMaxLanguageId || !kLanguageFiles[id]) return kEnglishFile;
    return kLanguageFiles[id];
}

void RidezLocalization::resetForTesting()
{
    delete s_instance;
    s_instance = nullptr;
    s_table.clear();
}
