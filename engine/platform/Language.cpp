/*
 * Asks the Java helper for the device's language code through JniHelper, then turns the code into
 * an id by its position in a fixed table, so reordering that table renumbers the languages.
 */
#include "platform/Language.h"

#include "platform/JniHelper.h"

namespace fenmo2d {

namespace {

// Codes in language-id order: the engine's ids 0 to 18, then the extension 19 to 24.
constexpr const char* kCodes[Language::kMaxId + 1] = {
    "en", "zh", "fr", "it", "de", "es", "nl", "ru", "ko", "ja", "hu", "pt", "ar",
    "nb", "pl", "tr", "uk", "ro", "bg", "th", "hi", "ms", "in", "vi", "tl",
};

} // namespace

std::string Language::getCurrentLanguageCode()
{
    JniMethodInfo t;
    if (!JniHelper::getStaticMethodInfo(t, kHelperClass, kMethod, kSignature)) return {};
    jstring text = t.env->CallStaticObjectMethod(t.classID, t.methodID);
    std::string code = JniHelper::jstring2string(text);
    // A null answer passes through here: jstring2string gives "", and deleting a null reference is
    // ignored.
    t.env->DeleteLocalRef(text);
    t.env->DeleteLocalRef(t.classID);
    return code;
}

int Language::getCurrentLanguage()
{
    return idForCode(getCurrentLanguageCode());
}

int Language::idForCode(const std::string& code)
{
    // For example "fr" matches at index 2.
    for (int id = 0; id <= kMaxId; ++id) {
        if (code == kCodes[id]) return id;
    }
    return 0;
}

} // namespace fenmo2d
