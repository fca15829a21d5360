/*
 * Checks two text lookups: one that picks a single table by the device's language code, and one
 * that tries the current language, then English, then gives back the key. The first gets its code
 * from a registered static Java method and keeps the loaded table until it is reset, so its tests
 * reset it, register a code and only then ask for the instance. The second takes its language from
 * the LANG variable through an application object, and its tests must refresh the search paths
 * after changing LANG. The fixtures undo these process-wide settings after each test.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "GetText.h"
#include "RIdez.h"
#include "RidezLocalization.h"
#include "base/RefValues.h"
#include "helpers_fixture.h"
#include "platform/Application.h"
#include "platform/JniHelper.h"

using fenmo2d::JniHelper;
using fenmo2d::JniValue;

namespace {

TEST(LocalisationLanguage, CodesMapToIdsAndIdsToFiles)
{
    struct Case
    {
        const char* code;
        int id;
        const char* file;
    };
    // Codes are matched exactly: "in" gives 22, but "id" and "EN" fall back to 0. An id does not
    // promise a file of its own, since "nl" (6) and "nb" (13) keep their ids yet use the English
    // table.
    const Case cases[] = {
        {"en", 0, "lan_english.plist"},     {"zh", 1, "lan_chinese.plist"},
        {"fr", 2, "lan_french.plist"},      {"it", 3, "lan_italian.plist"},
        {"de", 4, "lan_german.plist"},      {"es", 5, "lan_spanish.plist"},
        {"nl", 6, "lan_english.plist"},     {"ru", 7, "lan_russian.plist"},
        {"ko", 8, "lan_korean.plist"},      {"ja", 9, "lan_japanese.plist"},
        {"hu", 10, "lan_hungarian.plist"},  {"pt", 11, "lan_portuguese.plist"},
        {"ar", 12, "lan_arabic.plist"},     {"nb", 13, "lan_english.plist"},
        {"pl", 14, "lan_polish.plist"},     {"tr", 15, "lan_turkish.plist"},
        {"uk", 16, "lan_ukrainian.plist"},  {"ro", 17, "lan_romanian.plist"},
        {"bg", 18, "lan_bulgarian.plist"},  {"th", 19, "lan_thai.plist"},
        {"hi", 20, "lan_hindi.plist"},      {"ms", 21, "lan_malay.plist"},
        {"in", 22, "lan_indonesian.plist"}, {"vi", 23, "lan_vietnamese.plist"},
        {"tl", 24, "lan_filipino.plist"},   {"", 0, "lan_english.plist"},
        {"xx", 0, "lan_english.plist"},     {"EN", 0, "lan_english.plist"},
        {"id", 0, "lan_english.plist"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(RidezLocalization::languageIdForCode(c.code), c.id);
        EXPECT_STREQ(RidezLocalization::languageFileForId(RidezLocalization::languageIdForCode(c.code)),
                     c.file);
    }
    // 24 is the highest id in the table above, so 25 is the first one past the end.
    for (int outside : {-1, 25, 1000})
        EXPECT_STREQ(RidezLocalization::languageFileForId(outside), "lan_english.plist");
}

class LocalisationTest : public core_test::LoggedTest
{
  protected:
    void SetUp() override
    {
        core_test::LoggedTest::SetUp();
        // The instance may already have been loaded by an earlier test, and it would go on serving
        // that test's language.
        RidezLocalization::resetForTesting();
    }
    void TearDown() override
    {
        RidezLocalization::resetForTesting();
        // A method left registered would outlive its test, and MissingJavaMethodReadsEnglish
        // depends on there being none.
        JniHelper::unregisterStaticMethod(RidezLocalization::kHelperClass, RidezLocalization::kLanguageMethod,
                                          RidezLocalization::kLanguageSignature);
        core_test::LoggedTest::TearDown();
    }

    void deviceLanguage(const std::string& code)
    {
        // The code is captured by value because the method is called after this function has
        // returned and its argument may be gone.
        JniHelper::registerStaticMethod(RidezLocalization::kHelperClass, RidezLocalization::kLanguageMethod,
                                        RidezLocalization::kLanguageSignature,
                                        [code](const std::vector<JniValue>&) { return JniValue(code); });
    }
};

TEST_F(LocalisationTest, PackagedTablesFollowTheDeviceLanguage)
{
    usePackage(core_test::resourcesBase());
    struct Case
    {
        const char* code;
        const char* start; // how rate_content begins in that language
    };
    const Case cases[] = {{"en", "Enjoying"}, {"in", "Suka"}, {"nl", "Enjoying"}, {"nb", "Enjoying"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        // Without the reset the second case would still read the first case's table, because a
        // loaded table is kept.
        RidezLocalization::resetForTesting();
        deviceLanguage(c.code);
        EXPECT_EQ(RidezLocalization::getCurrentLanguageId(), RidezLocalization::languageIdForCode(c.code));
        // rfind with position 0 can match only at the start, so a result of 0 means the text
        // begins with c.start.
        EXPECT_EQ(RidezLocalization::getInstance()->getString("rate_content").rfind(c.start, 0), 0u);
        EXPECT_EQ(RidezLocalization::getInstance()->getString("no_such_key"), "");
    }
}

TEST_F(LocalisationTest, LoadsOnceAndReadsNumbersAsText)
{
    usePackage(core_test::fixtureBase("lang"));
    deviceLanguage("en");
    RidezLocalization* first = RidezLocalization::getInstance();
    EXPECT_EQ(first->getString("rate_content"), "Fixture English");
    EXPECT_EQ(first->getString("count"), "12");
    deviceLanguage("in"); // not re-read while the game runs
    // The same pointer shows that changing the device language neither reloads nor replaces the
    // instance.
    EXPECT_EQ(RidezLocalization::getInstance(), first);
    EXPECT_EQ(RidezLocalization::getInstance()->getString("rate_content"), "Fixture English");
}

TEST_F(LocalisationTest, MissingOrBrokenFilesLeaveTheTableEmpty)
{
    usePackage(core_test::fixtureBase("lang"));
    struct Case
    {
        const char* code; // no method registered for ""
        const char* fileLogged;
    };
    const Case cases[] = {{"in", "lan_indonesian.plist"}, {"fr", "lan_french.plist"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        RidezLocalization::resetForTesting();
        deviceLanguage(c.code);
        EXPECT_EQ(RidezLocalization::getInstance()->getString("rate_content"), "");
        // The empty table must also leave a trace: at least one log entry has to name the file
        // that failed.
        EXPECT_GE(countLogged(c.fileLogged), 1);
    }
}

TEST_F(LocalisationTest, MissingJavaMethodReadsEnglish)
{
    usePackage(core_test::fixtureBase("lang"));
    EXPECT_EQ(RidezLocalization::getCurrentLanguageId(), 0);
    EXPECT_EQ(RidezLocalization::getInstance()->getString("rate_content"), "Fixture English");
}

TEST(LocalisationGetText, UnloadedTablesAnswerTheKey)
{
    EXPECT_EQ(OrvLanStr("X"), "X");
    EXPECT_STREQ(GetText::Shared()->getStr("rate_content"), "rate_content");
    // The cast selects the C string overload, since a bare nullptr could also mean the RefString
    // one. A null key comes back as null.
    EXPECT_EQ(GetText::Shared()->getStr(static_cast<const char*>(nullptr)), nullptr);
    fenmo2d::RefString* key = fenmo2d::RefString::create("title");
    fenmo2d::RefString* text = GetText::Shared()->getStr(key);
    ASSERT_NE(text, nullptr);
    // The answer holds the key's text but is a separate object.
    EXPECT_NE(text, key);
    EXPECT_EQ(text->getString(), "title");
    // Drains the pool only after the last use of key and text, which were made without a retain
    // here.
    fenmo2d::AutoreleasePool::getInstance()->clear();
}

// An application object only so that the engine reports a language code.
class LanguageApp : public fenmo2d::Application
{
  public:
    bool applicationDidFinishLaunching() override { return true; }
};

class GetTextLoadedTest : public core_test::LoggedTest
{
  protected:
    void TearDown() override
    {
        // Puts LANG back as it was, removing it again if it was not set before.
        if (_oldLang)
            setenv("LANG", _oldLang->c_str(), 1);
        else
            unsetenv("LANG");
        core_test::LoggedTest::TearDown();
    }
    void setLang(const char* lang)
    {
        // Only the first call saves the old value. The test below sets French and then German, and
        // a second save would record "fr_FR.UTF-8" as the value to restore.
        if (!_saved) {
            const char* old = std::getenv("LANG");
            // Copied into a string because setenv may invalidate the pointer getenv returned.
            if (old) _oldLang = std::string(old);
            _saved = true;
        }
        setenv("LANG", lang, 1);
    }

  private:
    bool _saved = false;
    // Empty means LANG was not set, which differs from being set to an empty string.
    std::optional<std::string> _oldLang;
};

TEST_F(GetTextLoadedTest, CurrentLanguageThenEnglishThenTheKey)
{
    usePackage(core_test::fixtureBase("gettext"));
    setLang("fr_FR.UTF-8");
    LanguageApp app;
    GetText* text = GetText::Shared();
    text->updateSearchPaths();
    EXPECT_EQ(text->getLanguageCode(), "fr");
    EXPECT_EQ(text->getStr(std::string("greeting")), "Bonjour");
    // The French table has no "farewell", so the English one answers; "unknown" is in neither and
    // comes back as the key.
    EXPECT_EQ(text->getStr(std::string("farewell")), "Goodbye");
    EXPECT_EQ(text->getStr(std::string("unknown")), "unknown");

    // A language without a file: nothing current is loaded, so keys come back at once.
    setLang("de_DE.UTF-8");
    text->updateSearchPaths();
    EXPECT_EQ(text->getStr(std::string("greeting")), "greeting");
    EXPECT_EQ(OrvLanStr("farewell"), "farewell");
}

} // namespace
