/*
 * Calls TamblinPlatform's static methods and checks what the desktop answers in place of the
 * phone's Java side. Answers come from DesktopPlatform settings or else from the machine, while
 * notices end up in the app state, the event file, the engine log or the store file. The fixture
 * points the writable path at a folder of the test's own, so the files can be read back there. The
 * state behind these calls is shared by the whole process, which is why SetUp and TearDown both
 * reset it.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "DesktopEventLog.h"
#include "DesktopPlatform.h"
#include "DesktopSdkPlatform.h"
#include "DesktopSdkStore.h"
#include "LogCapture.h"
#include "TamblinClass/Tool/IDFATool.h"
#include "TamblinClass/Tool/TamblinPlatform.h"
#include "base/Clock.h"
#include "base/Director.h"
#include "base/UserDefault.h"
#include "platform/FileUtils.h"
#include "platform/GLView.h"
#include "platform/JniHelper.h"

namespace fs = std::filesystem;
using fenmo2d::JniHelper;
using P = TamblinPlatform;

namespace {

class DesktopSdkJavaTest : public ::testing::Test, protected fenmo2d::test::LogCapture
{
  protected:
    void SetUp() override
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The folder carries the test's name and is emptied first, so events or stored values from
        // an earlier run cannot satisfy a check.
        dir = std::string(PLUMORA_TEST_OUT) + "/platform/" + info->name() + "/";
        fs::remove_all(dir);
        fs::create_directories(dir);
        // Must come before the platform calls of a test: the event log and the store file are
        // looked for under this folder.
        fenmo2d::FileUtils::getInstance()->setWritablePath(dir);
        if (const char* lang = std::getenv("LANG")) savedLang = lang;
        JniHelper::clearRegistry();
        DesktopSdkPlatform::reset();
        DesktopPlatform::resetSettings();
        // Has to follow clearRegistry(), which would drop the handlers again, and resetSettings(),
        // so that it starts from default settings.
        DesktopPlatform::registerDefaults();
    }

    void TearDown() override
    {
        // An empty saved value stands for a LANG that was unset or empty at the start, and both
        // end as unset.
        if (savedLang.empty())
            unsetenv("LANG");
        else
            setenv("LANG", savedLang.c_str(), 1);
        // These singletons live as long as the process. Left in place, a view from attachView, a
        // fixed clock or this test's writable path would carry over into the next test.
        IDFATool::destroyInstance();
        DesktopSdkPlatform::reset();
        DesktopPlatform::resetSettings();
        JniHelper::clearRegistry();
        fenmo2d::UserDefault::destroyInstance();
        fenmo2d::Director::destroyInstance();
        fenmo2d::Clock::resetToSystem();
        fenmo2d::FileUtils::destroyInstance();
    }

    void attachView(float width, float height)
    {
        // Needs no window. Until a view is attached, the size and orientation answers are the
        // fixed 640x1136 and portrait.
        fenmo2d::Director::getInstance()->setOpenGLView(
            fenmo2d::GLView::createHeadless("test", fenmo2d::Size(width, height)));
    }

    std::vector<std::string> eventLines() const
    {
        // A missing file gives an empty list. Lines are split at raw newlines, so an event that
        // wrote one unescaped would show up as two entries.
        std::ifstream in(dir + DesktopSdkPlatform::kEventLogFileName);
        std::vector<std::string> out;
        for (std::string line; std::getline(in, line);)
            out.push_back(line);
        return out;
    }

    std::string dir;
    std::string savedLang;
};

TEST_F(DesktopSdkJavaTest, DeviceInformationFollowsTheSettingsElseTheMachine)
{
    struct Case
    {
        const char* what;
        const char* setting; // null: none
        const char* value;
        std::function<std::string()> ask;
        std::string expected;
    };
    // Wraps an int getter so that it fits the string column: an app version of 57 is compared as
    // "57".
    auto number = [](int (*f)()) { return [f] { return std::to_string(f()); }; };
    // The value "5x" gives the default 1 and not 5, so a number setting has to parse as a whole.
    // user_sub_channel and sub_channel are separate settings with separate getters.
    const Case cases[] = {
        {"app version default", nullptr, "", number(&P::getAppVersion), "1"},
        {"app version", "app_version", "57", number(&P::getAppVersion), "57"},
        {"app version not a number", "app_version", "5x", number(&P::getAppVersion), "1"},
        {"package", "package_name", "com.example.game", &P::getPackageName, "com.example.game"},
        {"country", "country_code", "SE", &P::getCountryCode, "SE"},
        {"device country", "device_country_code", "NO", &P::getDeviceCountryCode, "NO"},
        {"system", "android_version", "13", &P::getAndroidVersion, "13"},
        {"api level default", nullptr, "", number(&P::getAndroidAPIVersion), "0"},
        {"api level", "android_api_version", "33", number(&P::getAndroidAPIVersion), "33"},
        {"device name", "device_name", "Bench", &P::getDeviceName, "Bench"},
        {"resolution without a view", nullptr, "", &P::getDeviceResolution, "640x1136"},
        {"orientation without a view", nullptr, "", &P::getScreenOrientation, "portrait"},
        {"memory", "total_memory", "2048", number(&P::getTotalMemory), "2048"},
        {"channel default", nullptr, "", &P::getUserChannel, "desktop"},
        {"sub-channel", "user_sub_channel", "sub", &P::getUserSubChannel, "sub"},
        {"other sub-channel", "sub_channel", "other", &P::getSubChannel, "other"},
        {"agent", "google_s2s_agent", "agent/1", &P::getGoogleS2SAgent, "agent/1"},
        {"network on", "network", "on", [] { return std::to_string(P::isNetworkAvailable()); }, "1"},
        {"network off", "network", "off", [] { return std::to_string(P::isNetworkAvailable()); }, "0"},
        {"no app installed", nullptr, "",
         [] { return std::to_string(P::isInstalledApp("com.plumora.candy")); }, "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Without this a row that sets nothing would see the values of the rows before it.
        DesktopPlatform::resetSettings();
        if (c.setting) DesktopPlatform::setSetting(c.setting, c.value);
        EXPECT_EQ(c.ask(), c.expected);
    }
    EXPECT_EQ(JniHelper::liveLocalRefCount(), 0u);
}

TEST_F(DesktopSdkJavaTest, MachineAnswersAreThoseOfThisDesktop)
{
    DesktopPlatform::resetSettings();
    EXPECT_GT(P::getTotalMemory(), 0);
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    // The rest of the name depends on the machine.
    EXPECT_EQ(P::getDeviceName().rfind("Desktop ", 0), 0u) << P::getDeviceName();
    EXPECT_FALSE(P::getAndroidVersion().empty());

    struct Zone
    {
        int offsetSeconds;
        int hours;
    };
    // The answer is in whole hours: 19800 seconds are five and a half hours and give 5.
    for (const Zone z : {Zone{0, 0}, Zone{3600 * 9, 9}, Zone{-3600 * 5, -5}, Zone{19800, 5}}) {
        fenmo2d::Clock::setLocalTimeZone(z.offsetSeconds);
        EXPECT_EQ(P::getLocalTimeZoneHour(), z.hours) << z.offsetSeconds;
    }

    struct Locale
    {
        const char* lang;
        const char* country;
    };
    // The country is what follows the underscore, without the encoding after the dot:
    // "fr_FR.UTF-8" gives FR. With no underscore, as in "C" or "en", it is empty.
    for (const Locale l :
         {Locale{"fr_FR.UTF-8", "FR"}, Locale{"pt_BR", "BR"}, Locale{"C", ""}, Locale{"en", ""}}) {
        setenv("LANG", l.lang, 1);
        EXPECT_EQ(P::getCountryCode(), l.country) << l.lang;
        EXPECT_EQ(P::getDeviceCountryCode(), l.country) << l.lang;
    }

    // Wider than high, so the orientation turns to landscape, and the size now comes from the
    // view.
    attachView(1136, 640);
    EXPECT_EQ(P::getDeviceResolution(), "1136x640");
    EXPECT_EQ(P::getScreenOrientation(), "landscape");
}

TEST_F(DesktopSdkJavaTest, EventsAreWrittenToTheDevelopersLogOneLineEach)
{
    // A zero offset and a fixed clock make the stamp predictable: 1,700,000,000 seconds after the
    // start of 1970 is 2023-11-14 22:13:20 UTC.
    fenmo2d::Clock::setLocalTimeZone(0);
    fenmo2d::Clock::setWallClock([] { return 1'700'000'000.0; });
    P::SendGoogleAnalyticsEventLog("level_start", "{\"level\":3}");
    P::UserAdWorthEventAllIn1(2, 0.5f);
    P::UserLogCustomerEvent("two\nlines", {{"a", 1}});
    P::UserDay1Login();
    P::sendFirebaseOnAdShowEvent("admob", "interstitial", "unit\t1", 0.25f);
    // The user id reaches the analytics side but not the developer's log.
    const std::string uid = "u0123456789abcdefghijklmnopqrstuvwxyz0123456789abc";
    P::SetGoogleAnalyticsUserID(uid);
    EXPECT_EQ(DesktopSdkPlatform::appState().analyticsUserId, uid);
    // Fields are separated by tabs, so tabs, newlines and quotes inside strings must be escaped to
    // keep one event on one line. An event without arguments ends right after its name. The logged
    // name can differ from the C++ method's, as with sendOnAdShowEvent.
    const std::vector<std::string> expected = {
        "2023-11-14 22:13:20\tSendGoogleAnalyticsEventLog\t\"level_start\"\t\"{\\\"level\\\":3}\"",
        "2023-11-14 22:13:20\tEventUserAdWorthEventAllIn1\t2\t0.5",
        "2023-11-14 22:13:20\tEventUserLogCustomerEvent\t\"two\\nlines\"\t\"{\\\"a\\\": 1}\"",
        "2023-11-14 22:13:20\tEventUserDay1Login",
        "2023-11-14 22:13:20\tsendOnAdShowEvent\t\"admob\"\t\"interstitial\"\t\"unit\\t1\"\t0.25",
        "2023-11-14 22:13:20\tSetGoogleAnalyticsUserID\t\"(withheld)\"",
    };
    EXPECT_EQ(eventLines(), expected);

    // Store pages, mail and prompts go to the engine log, not to the event file.
    P::showMarketForTamblin("com.other");
    P::sendMail("to", "subject", "body");
    P::forceUpdateGame("com.plumora.candy");
    EXPECT_TRUE(contains("store page of the house-ad product com.other")) << joined();
    EXPECT_TRUE(contains("mail: to | subject | body")) << joined();
    EXPECT_TRUE(contains("forced update to com.plumora.candy")) << joined();
    EXPECT_EQ(eventLines().size(), expected.size());
}

TEST_F(DesktopSdkJavaTest, TheEventLogStartsAFreshFileWhenItIsFull)
{
    DesktopEventLog log(dir + "events.log");
    // The filler and its newline come to kMaxBytes - 9 bytes, so a record, whose name alone has 18
    // characters, no longer fits. The log object already exists at this point, so the size has to
    // be taken when recording.
    std::ofstream(dir + "events.log") << std::string(DesktopEventLog::kMaxBytes - 10, '#') << "\n";
    std::ofstream(dir + "events.log.1") << "oldest\n";
    ASSERT_TRUE(log.record("EventUserDay1Login", {}));
    // This size shows that the full file was moved here whole and replaced the "oldest" line
    // instead of being appended to it.
    EXPECT_EQ(fs::file_size(dir + "events.log.1"), DesktopEventLog::kMaxBytes - 9);
    // A stamp of 19 characters, a tab, the name and a newline make 39 bytes, so nothing of the old
    // content is left.
    EXPECT_LT(fs::file_size(dir + "events.log"), 64u);

    DesktopEventLog unwritable(dir + "missing-folder/events.log");
    EXPECT_FALSE(unwritable.record("EventUserDay1Login", {}));
    EXPECT_FALSE(unwritable.record("EventUserDay1Login", {}));
    // Both records fail, but the log object complains once, so a folder that stays unwritable does
    // not flood the engine log.
    EXPECT_EQ(count("cannot write"), 1);
}

TEST_F(DesktopSdkJavaTest, AppStateNoticesAreKept)
{
    EXPECT_FALSE(DesktopSdkPlatform::appState().gameLaunchFinished);
    P::setGameLaunchFinished();
    P::setLoadingFinished();
    P::setCanShowAdXall();
    P::setLogMode(true);
    P::setMultipleTouchEnabled(true);
    P::setReturnUserGroup(4);
    // Refers to the live state and is no snapshot: the later setLogMode(false) is seen through it
    // without asking again.
    const DesktopSdkPlatform::AppState& state = DesktopSdkPlatform::appState();
    EXPECT_TRUE(state.gameLaunchFinished);
    EXPECT_TRUE(state.loadingFinished);
    EXPECT_TRUE(state.canShowAdXall);
    EXPECT_TRUE(state.logMode);
    EXPECT_TRUE(state.multipleTouchEnabled);
    EXPECT_EQ(state.returnUserGroup, 4);
    P::setLogMode(false);
    EXPECT_FALSE(state.logMode);
}

TEST_F(DesktopSdkJavaTest, StoreMethodsKeepValuesInTheStoreFileAcrossARestart)
{
    P::setIntForKey("i", -3);
    P::setStringForKey("s", "text");
    P::setBoolForKey("b", true);
    // 3 << 40 is 3298534883328, far beyond 32 bits, so a store or call that narrowed the value
    // would fail the reads below.
    P::setLongForKey("l", int64_t{3} << 40);
    // Stands for the restart: the values read from here on have to come from the store file.
    DesktopSdkPlatform::reset();
    EXPECT_EQ(P::getIntForKey("i", 0), -3);
    EXPECT_EQ(P::getIntForKey("never", -2), -2);
    EXPECT_EQ(P::getStringForKey("s"), "text");
    EXPECT_EQ(P::getStringForKey("never"), "");
    EXPECT_TRUE(P::getBoolForKey("b"));
    EXPECT_FALSE(P::getBoolForKey("never"));
    EXPECT_EQ(P::getLongForKey("l", 0), int64_t{3} << 40);
    EXPECT_EQ(P::getLongForKey("l"), int64_t{3} << 40);
    EXPECT_EQ(P::getLongForKey("never", -9), -9);
    // The 32-bit forms of the phone's Java side read the same store.
    EXPECT_EQ(
        JniHelper::callStaticIntMethod(TamblinPlatform::kJavaClass, "getLongForKey", std::string("i"), 0),
        -3);
    EXPECT_TRUE(fs::exists(dir + DesktopSdkPlatform::kStoreFileName));
}

TEST_F(DesktopSdkJavaTest, AnAdvertisingIdSettingIsStoredWhereTheSdkReadsIt)
{
    EXPECT_EQ(IDFATool::getInstance()->getIDFAForUnity(), "");
    DesktopPlatform::setSetting("advertising_id", "00000000-aaaa-bbbb-cccc-000000000001");
    // Run again because SetUp called it before the setting existed, and the id was still empty
    // then.
    DesktopPlatform::registerDefaults();
    EXPECT_EQ(IDFATool::getInstance()->getIDFAForUnity(), "00000000-aaaa-bbbb-cccc-000000000001");
    // The IDFATool instance stays while UserDefault is dropped, so the id must not depend on the
    // old UserDefault object.
    fenmo2d::UserDefault::destroyInstance();
    EXPECT_EQ(IDFATool::getInstance()->getIDFAForUnity(), "00000000-aaaa-bbbb-cccc-000000000001");
}

} // namespace
