#pragma once

#include <string>

namespace fenmo2d {

// The device's language as the engine's Java helper reports it, and the
// language ids the game and the SDK number languages by: 0 "en", 1 "zh",
// 2 "fr", 3 "it", 4 "de", 5 "es", 6 "nl", 7 "ru", 8 "ko", 9 "ja", 10 "hu",
// 11 "pt", 12 "ar", 13 "nb", 14 "pl", 15 "tr", 16 "uk", 17 "ro", 18 "bg",
// and the extension 19 "th", 20 "hi", 21 "ms", 22 "in", 23 "vi", 24 "tl".
// Main thread only.
class Language
{
  public:
    // The engine's Java support class and its language query.
    static constexpr const char* kHelperClass = "org/fenmo2dx/lib/Fenmo2dxHelper";
    static constexpr const char* kMethod = "getCurrentLanguage";
    static constexpr const char* kSignature = "()Ljava/lang/String;";
    // Language ids run from 0 (English) to this.
    static constexpr int kMaxId = 24;

    // The two-letter code the Java helper reports; "" when it cannot be asked.
    static std::string getCurrentLanguageCode();
    // The id of that code (getCurrentLanguage of the engine's additions).
    static int getCurrentLanguage();
    // 0 to kMaxId for the known two-letter codes; 0 (English) for any other, empty included.
    static int idForCode(const std::string& code);
};

} // namespace fenmo2d
