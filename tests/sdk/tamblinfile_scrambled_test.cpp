#include <string>
#include <vector>

#include "TamblinClass/Tool/TamblinTool.h"
#include "json11.hpp"
#include "platform_fixture.h"

namespace {

using json11::Json;
using sdk_test::JavaSideTest;

class ScrambledValuesTest : public JavaSideTest
{
  protected:
    static TamblinFile* file() { return TamblinFile::getInstance(); }
    static std::string stored(const std::string& key) { return DesktopSdkPlatform::store().getString(key); }
    static std::string unscrambled(const std::string& key)
    {
        return TamblinTool::getInstance()->decrypt(stored(key));
    }
    static Json parsed(const std::string& text)
    {
        std::string error;
        Json value = Json::parse(text, error);
        EXPECT_EQ(error, "") << text;
        return value;
    }
};

TEST_F(ScrambledValuesTest, TheAdPackageSetIsStoredScrambledAndDecryptsToItsJson)
{
    file()->addAdPackage("com.example.one");
    file()->addAdPackage("com.example.two");
    const std::string text = stored("TamblinAdPackageSet");
    // Not in the clear: a base64 text with a filler before every tenth character.
    EXPECT_EQ(text.find("com.example"), std::string::npos) << text;
    EXPECT_EQ(text.find_first_of("+/"), std::string::npos) << text;
    EXPECT_EQ(parsed(unscrambled("TamblinAdPackageSet")),
              Json(Json::array{"com.example.one", "com.example.two"}));
    restart();
    EXPECT_EQ(parsed(file()->getAdPackageSet()), Json(Json::array{"com.example.one", "com.example.two"}));
}

TEST_F(ScrambledValuesTest, AddingAPackageKeepsEachOnceAndReplacesWhatIsNoArray)
{
    struct Case
    {
        const char* what;
        std::string before; // the set's plain text; "" for none
        std::string package;
        Json after;
    };
    const Case cases[] = {
        {"nothing stored", "", "a", Json::array{"a"}},
        {"already there", "[\"a\", \"b\"]", "b", Json::array{"a", "b"}},
        {"appended", "[\"a\"]", "c", Json::array{"a", "c"}},
        {"items of other kinds are kept", "[1, null, \"a\"]", "d", Json::array{1, nullptr, "a", "d"}},
        {"an object", "{\"a\": 1}", "e", Json::array{"e"}},
        {"not JSON", "[\"a\"", "f", Json::array{"f"}},
        {"an empty package", "[\"a\"]", "", Json::array{"a", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        file()->setAdPackageSet(c.before);
        file()->addAdPackage(c.package);
        EXPECT_EQ(parsed(file()->getAdPackageSet()), c.after);
    }

    // A stored text that does not unscramble reads as nothing, and is replaced.
    DesktopSdkPlatform::store().setString("TamblinAdPackageSet", "[\"plain\"]");
    restart();
    EXPECT_EQ(file()->getAdPackageSet(), "");
    file()->addAdPackage("g");
    EXPECT_EQ(parsed(file()->getAdPackageSet()), Json(Json::array{"g"}));
}

TEST_F(ScrambledValuesTest, AdListsAreKeptScrambledPerPlacement)
{
    const std::string list114 = "[{\"id\": 7, \"pkg\": \"com.example.one\"}]";
    file()->setAdDataArrayString("114", list114);
    file()->setAdDataArrayString("116", "[]");
    EXPECT_EQ(unscrambled("114TamblinAdDataArrayString"), list114);
    EXPECT_EQ(unscrambled("116TamblinAdDataArrayString"), "[]");
    EXPECT_EQ(stored("114TamblinAdDataArrayString").find("com.example"), std::string::npos);
    restart();
    EXPECT_EQ(file()->getAdDataArrayString("114"), list114);
    EXPECT_EQ(file()->getAdDataArrayString("116"), "[]");
    EXPECT_EQ(file()->getAdDataArrayString("999"), "");
}

} // namespace
