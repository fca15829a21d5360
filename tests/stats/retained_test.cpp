/*
 * Drives TamblinRetained through starts, pauses, restarts and day changes, then checks what it
 * sent and what it stored. Time comes from the fixture's wall member, which the tests move by
 * hand, and requests go to an in-process gateway that keeps them in order and can be scripted to
 * fail. State is read through the getters, which show the running instance's view, or through
 * stored(), which shows what a restarted process would find. Replies arrive in settle() and timed
 * resends need advance(), so a check placed before them sees the state from before the reply.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/EventDispatcher.h"
#include "stats_fixture.h"

using json11::Json;

namespace {

// Server-time, counted and daily requests share this path, so sent() tells them apart by their act
// parameter. A reply scripted for GET here can be taken by a server-time or a daily request;
// reports use POST.
constexpr const char* kRemain = "/remain/www/wwwroot/gateway.php";
// 2023-11-14 12:00:00 UTC: day number 19675.
constexpr double kNoon = 1699963200.0;
// 1699963200 / 86400 = 19675.5, so noon sits in the middle of the day and short clock moves stay
// on it.
constexpr int kToday = 19675;
// This is 20000 s before day 19675 begins, so a date taken from the local clock by mistake cannot
// pass for the server's.
constexpr int64_t kServerDate = 1699900000;

class RetainedTest : public stats_test::StatsTest
{
  protected:
    void SetUp() override
    {
        StatsTest::SetUp();
        // The clocks set by the base class read this member at each call, so a plain assignment
        // moves wall and monotonic time together.
        wall = kNoon;
        DesktopPlatform::setSetting("package_name", "com.plumora.candy");
        PublisherRouteOptions routes;
        // The server's answer stays fixed while the tests move the local clock, so expected dates
        // can be computed from one constant.
        routes.now = [] { return kServerDate; };
        startGateway(routes);
        // Makes today install day 0. Tests that need an older install call this again and then run
        // init().
        firstLaunchAt(kNoon);
    }

    static void firstLaunchAt(double seconds)
    {
        // Seconds and minutes describe the same moment and must be set together: kNoon gives
        // 1699963200 and 28332720.
        TamblinFile::getInstance()->setFirstLaunchSec(static_cast<int>(seconds));
        TamblinFile::getInstance()->setFirstLaunchMin(static_cast<int>(seconds / 60));
    }

    TamblinRetained* retained() { return TamblinRetained::getInstance(); }

    // The process starts: init, then the start's resume step; every reply delivered.
    void start()
    {
        // init() has to come before the resume step. Tests that want a fresh process whose report
        // of the day is still unsent call init() alone.
        retained()->init();
        retained()->applicationOnResume();
        settle();
    }

    void pause()
    {
        ServerSendController::getInstance()->resetAllOnPause();
        retained()->applicationOnPause();
        settle();
    }

    void resume()
    {
        // There is no init() here, because the singletons of the running process are still alive,
        // unlike after restartAfter().
        retained()->applicationOnResume();
        settle();
    }

    // A new process a number of seconds later.
    void restartAfter(double seconds)
    {
        // The old singletons go before the clock moves, so none of them sees the later time. The
        // next instance starts from the stored values and needs init() again.
        restartStats();
        wall += seconds;
    }

    // The "i" arrays of the requests of one act, in arrival order.
    std::vector<Json> sent(const char* act) const
    {
        // The gateway outlives restartStats(), so indexes and counts run over the whole test, not
        // over one process. A request whose data lacks the array still counts, as a null entry,
        // which keeps the size equal to the number of requests.
        std::vector<Json> out;
        for (const auto& r : gateway.requests())
            if (r.path == kRemain && r.param("act") == act)
                out.push_back(parseJsonOrNull(r.param("data"))[0]["i"]);
        return out;
    }
    std::vector<Json> reports() const { return sent("304"); }
    std::vector<Json> dailies() const { return sent("305"); }
    size_t serverTimeRequests() const { return sent("303").size(); }

    // Reads the settings store directly, so it shows what was written and not what the instance
    // holds in memory.
    static std::string stored(const char* key) { return TamblinPlatform::getStringForKey(key); }
};

TEST_F(RetainedTest, TheFirstStartAsksTheServerTimeAndSendsOneCountedReport)
{
    start();
    EXPECT_EQ(serverTimeRequests(), 1u);
    EXPECT_EQ(retained()->getServerLoginDate(), kServerDate);
    ASSERT_EQ(reports().size(), 1u);
    EXPECT_EQ(reports()[0].array_items().size(), TamblinRetained::kReportValues);
    EXPECT_EQ(stored(TamblinRetained::kKeyReturnArray), "0,0,0,0,0,0,0,0,0,0")
        << "interval day 0 marks nothing";
    EXPECT_EQ(retained()->getSendDay(), kToday);
    EXPECT_TRUE(dailies().empty()) << "the first visit is the last login day";
    EXPECT_EQ(retained()->getLastLoginDay(), kToday);
    EXPECT_EQ(retained()->getLoginNumForDay(kToday), 1);

    // Later steps that day send no report of their own; a forced one still goes.
    wall += 60;
    // The visit ran from noon to this pause, 60 s. The next 60 s pass in the background and are
    // not added, which is why the day ends at 60 and not 120.
    pause();
    wall += 60;
    resume();
    EXPECT_EQ(reports().size(), 1u);
    // Puts the send day back to 0, so today's report is due again although one has already
    // succeeded.
    retained()->resetSendDay();
    retained()->handSendRequest();
    settle();
    EXPECT_EQ(reports().size(), 2u);
    EXPECT_EQ(serverTimeRequests(), 1u) << "the server time is asked once per installation";
    EXPECT_EQ(retained()->getUseSecForDay(kToday), 60);
}

TEST_F(RetainedTest, TheNextDayMarksItsReturnAndReportsThePreviousDay)
{
    start();
    wall += 300;
    pause();
    // 300 s of play plus 86100 s brings the clock to noon of the next day, exactly one day after
    // the install.
    restartAfter(86400 - 300);
    start();
    ASSERT_EQ(reports().size(), 2u);
    // Values 0 and 1 are the id and the server date; the ten bitmap words follow at 2 to 11.
    EXPECT_EQ(reports()[1][2].int_value(), 1) << "interval day 1 is word 0 bit 0";
    EXPECT_EQ(stored(TamblinRetained::kKeyReturnArray), "1,0,0,0,0,0,0,0,0,0");
    // The daily report is about day kToday: its server-time date, seconds and logins, and the group.
    ASSERT_EQ(dailies().size(), 1u);
    // The first value is the sending day, 19676; the others describe the last login day, 19675.
    // The date is the stored server date plus the days from install to that day, here 0. The cast
    // is needed because json11 has no 64-bit integer constructor.
    EXPECT_EQ(dailies()[0], Json(Json::array{kToday + 1, static_cast<double>(kServerDate), 300, 1, 1}));
    EXPECT_EQ(retained()->getLastLoginDay(), kToday + 1);
    // The daily object travels URL-encoded in its URL.
    for (const auto& r : gateway.requests()) {
        if (r.param("act") != "305") continue;
        // The outer bracket stays literal while the object inside is percent-encoded: the text
        // reads data=[{"i":[ once decoded.
        EXPECT_NE(r.target.find("data=[%7B%22i%22%3A%5B"), std::string::npos) << r.target;
    }
}

TEST_F(RetainedTest, AnUnconfirmedDailyReportIsSentAgainAtTheNextVisit)
{
    // A full start stores the server date first. Otherwise a server-time request, also a GET on
    // this path, could take one of the replies scripted below.
    start();
    restartAfter(86400);
    retained()->init();
    // Refused, then failed twice (a try and its resend), then confirmed.
    gateway.script("GET", kRemain, PublisherGateway::Reply::json("{\"status\":0}"));
    // Entering the game sends the daily report without the counted one. A refusal leaves the last
    // login day alone, which is what makes the report due at the next visit.
    retained()->enterGame();
    settle();
    EXPECT_EQ(retained()->getLastLoginDay(), kToday);
    gateway.script("GET", kRemain, PublisherGateway::Reply::text(500, ""));
    gateway.script("GET", kRemain, PublisherGateway::Reply::text(500, ""));
    wall += 600;
    retained()->exitGame();
    retained()->enterGame();
    settle();
    // settle() does not step the scheduler, so the delayed resend goes out only once the time is
    // advanced here.
    advance(6);
    settle();
    EXPECT_EQ(retained()->getLastLoginDay(), kToday);
    wall += 600;
    retained()->exitGame();
    retained()->enterGame();
    settle();
    EXPECT_EQ(retained()->getLastLoginDay(), kToday + 1);
    // One refused, two failed and one confirmed. The 600 s visits in between belong to day 19676,
    // so they do not alter the report about day 19675.
    ASSERT_EQ(dailies().size(), 4u);
    EXPECT_EQ(dailies()[0], dailies()[3]) << "the same day reported again";
}

TEST_F(RetainedTest, NetworkChangesSendAnUncountedReportOnlyWhileTodaysIsDue)
{
    start();
    fenmo2d::EventDispatcher* events = fenmo2d::Director::getInstance()->getEventDispatcher();
    // The event carries a pointer to a std::string, so the copy held by this parameter must live
    // until the dispatch returns.
    auto raise = [&](const char* name, std::string data) {
        events->dispatchCustomEvent(name, &data);
        settle();
    };
    raise(TamblinRetained::kEventNetworkOnChange, "1");
    EXPECT_EQ(reports().size(), 1u) << "today's counted report already succeeded";
    restartAfter(86400);
    // init() without the resume step leaves the new day's counted report due, the condition for a
    // network change to send anything.
    retained()->init();
    // Payloads other than "1" do not count as a connection, including text that is no number and
    // empty text.
    for (const char* data : {"0", "abc", ""})
        raise(TamblinRetained::kEventNetworkOnChange, data);
    EXPECT_EQ(reports().size(), 1u);
    raise(TamblinRetained::kEventNetworkOnChange, "1");
    ASSERT_EQ(reports().size(), 2u);
    EXPECT_EQ(reports()[1][2].int_value(), 0) << "the uncounted report marks no return";
    EXPECT_EQ(retained()->getSendDay(), kToday) << "nor does its success set the send day";
    // The reset events.
    raise(TamblinRetained::kEventResetAndSend, "");
    // The uncounted report left the day open, so this counted one still goes: it marks interval
    // day 1 and its success moves the send day.
    EXPECT_EQ(reports().size(), 3u);
    EXPECT_EQ(reports()[2][2].int_value(), 1);
    EXPECT_EQ(retained()->getSendDay(), kToday + 1);
    raise(TamblinRetained::kEventResetSendDay, "");
    EXPECT_EQ(retained()->getSendDay(), 0);
    raise(TamblinRetained::kEventHandSendRequest, "");
    EXPECT_EQ(reports().size(), 4u);
}

TEST_F(RetainedTest, AChangedLevelTypeResetsTheSendDay)
{
    start();
    restartAfter(600);
    retained()->init();
    // 0 is the level type in force here, so the send day loaded from the store must survive the
    // call.
    retained()->setLevelType(0);
    EXPECT_EQ(retained()->getSendDay(), kToday) << "the same level type changes nothing";
    retained()->setLevelType(2);
    EXPECT_EQ(retained()->getSendDay(), 0);
    // The cleared send day makes the resume step report a second time on the same day.
    resume();
    EXPECT_EQ(reports().size(), 2u);
    EXPECT_EQ(retained()->getLevelType(), 2);
}

TEST_F(RetainedTest, TheReportCarriesItsSeventySixValues)
{
    DesktopPlatform::setSetting("device_name", "Pixel 7");
    DesktopPlatform::setSetting("device_resolution", "1080x2400");
    DesktopPlatform::setSetting("android_version", "14");
    DesktopPlatform::setSetting("country_code", "");
    DesktopPlatform::setSetting("device_country_code", "FR");
    DesktopPlatform::setSetting("total_memory", "3900");
    TamblinPlatform::setStringForKey("RandomUUID", "ruid-1");
    TamblinFile::getInstance()->setDeviceId("dev-5");
    StatsLinks::Links links;
    links.adSourceCurrentChannel = [] { return std::string("ch"); };
    links.adSourceCurrentSubChannelFrom = [] { return std::string("sub"); };
    links.adSourceCurrentSubChannelCreative = [] { return std::string("cr"); };
    links.adSourceCurrentCountry = [] { return std::string("BR"); };
    links.adSourceCurrentPrice = [] { return 0.5f; };
    // The links and settings have to be in place before start(), because the first report is built
    // there.
    StatsLinks::set(links);
    auto* store = fenmo2d::UserDefault::getInstance();
    store->setIntegerForKey(ad::AdWorthDataUtils::kKeyTotalShows, 12);
    store->setFloatForKey(ad::AdWorthDataUtils::kKeyTotalWorth, 1.2345f);
    TamblinFile* file = TamblinFile::getInstance();
    file->aLSN();
    file->aLSN();
    file->aLFN();
    file->setMaxLevel(9);
    // Set ahead of init(), which must keep it: the report below ends with 4 at index 75, the last
    // of the 76 values.
    retained()->setGroup1_10(4);
    start();
    ASSERT_EQ(reports().size(), 1u);
    const Json first = reports()[0];
    // The cut falls at value 25, the empty worth country followed by zeros. The empty text at
    // value 16 is followed by "FR", so it does not match. If the pattern is absent, the whole text
    // is compared and shown.
    const std::string text = toCompactJson(first);
    // 0-25: ids, date, bitmap, versions, device details, the install source, the worth country.
    EXPECT_EQ(
        text.substr(0, text.find(",\"\",0,0,0")),
        "[\"ruid-1\",1699900000,0,0,0,0,0,0,0,0,0,0,7,7,\"Pixel 7\",\"1080x2400\",\"\",\"FR\",\"14\",\"ch\","
        "\"dev-5\",\"sub\",\"cr\",\"BR\",0.5");
    for (int i = 26; i <= 36; ++i)
        EXPECT_EQ(first[i], Json(0)) << i;
    EXPECT_EQ(first[59].int_value(), 12);
    EXPECT_EQ(first[60].int_value(), 1234) << "1.2345 x 1000, truncated";
    EXPECT_EQ(first[67].int_value(), 2);
    EXPECT_EQ(first[68].int_value(), 1);
    EXPECT_EQ(first[71].int_value(), 3900);
    EXPECT_EQ(first[73].int_value(), 9);
    EXPECT_EQ(first[75].int_value(), 4);

    // Once confirmed, the device details and the device id go as empty texts.
    EXPECT_TRUE(retained()->isSendDeviceInfoFinished());
    EXPECT_TRUE(retained()->isSendGoogleIdFinished());
    retained()->resetSendDay();
    retained()->handSendRequest();
    settle();
    ASSERT_EQ(reports().size(), 2u);
    // Value 19 is left out of the list because the channel is sent every time; it sits between the
    // details that go empty.
    for (int i : {14, 15, 16, 17, 18, 20})
        EXPECT_EQ(reports()[1][i], Json("")) << i;
    EXPECT_EQ(reports()[1][19], Json("ch"));
}

TEST_F(RetainedTest, TheDeviceIdIsMarkedDeliveredOnlyWhenARealOneWasSent)
{
    start();
    // Copied, since reports() returns a temporary vector.
    const Json first = reports().at(0);
    EXPECT_FALSE(first[20].string_value().empty()) << "no id yet: the scramble of the empty text";
    EXPECT_EQ(TamblinTool::getInstance()->decrypt(first[20].string_value()), "");
    EXPECT_TRUE(retained()->isSendDeviceInfoFinished());
    EXPECT_FALSE(retained()->isSendGoogleIdFinished());
    // The earlier success did not mark the id as delivered, so an id that arrives later still goes
    // out in the next report, unscrambled.
    TamblinFile::getInstance()->setDeviceId("dev-6");
    retained()->resetSendDay();
    retained()->handSendRequest();
    settle();
    EXPECT_EQ(reports().at(1)[20], Json("dev-6"));
    EXPECT_TRUE(retained()->isSendGoogleIdFinished());
}

TEST_F(RetainedTest, ThrottledReportsWaitForTheNextAllowedTrigger)
{
    // Install day 4: 300 s between counted successes.
    firstLaunchAt(kNoon - 4 * 86400);
    start();
    ASSERT_EQ(reports().size(), 1u);
    // 200 s after the success is below the 300 s gap, so the request is dropped and not queued:
    // the send day of 0 is what keeps it due.
    wall += 200;
    retained()->resetSendDay();
    retained()->handSendRequest();
    settle();
    EXPECT_EQ(reports().size(), 1u);
    EXPECT_EQ(retained()->getSendDay(), 0) << "the reset stays";
    // 200 + 100 = 300 s, so the gap itself is already enough.
    wall += 100;
    retained()->handSendRequest();
    settle();
    EXPECT_EQ(reports().size(), 2u);
    EXPECT_EQ(retained()->getSendDay(), kToday);
}

TEST_F(RetainedTest, FailedReportsAndServerTimesChangeNothing)
{
    retained()->init();
    gateway.script("GET", kRemain, PublisherGateway::Reply::text(500, ""));
    gateway.script("GET", kRemain, PublisherGateway::Reply::text(500, ""));
    retained()->applicationOnResume();
    // The resume step's server-time request is still unanswered, so this call must not add
    // another; a second one would raise the count below to 3.
    retained()->saveTimeForServer(); // one request in flight at a time
    settle();
    advance(4);
    settle();
    EXPECT_EQ(serverTimeRequests(), 2u) << "one try and one resend";
    EXPECT_EQ(retained()->getServerLoginDate(), 0);
    // The next step asks again; the report's failures leave the send day due.
    gateway.script("POST", kRemain, PublisherGateway::Reply::text(200, "nope"));
    for (int i = 0; i < 4; ++i)
        gateway.script("POST", kRemain, PublisherGateway::Reply::text(500, ""));
    wall += 30;
    // Two things happen in this step: the server time succeeds, then the report goes out and gets
    // the unusable reply. That reply leads to no resend, as the later total shows.
    pause();
    EXPECT_EQ(retained()->getServerLoginDate(), kServerDate);
    EXPECT_EQ(reports().size(), 1u) << "a reply that is no JSON is no confirmation";
    EXPECT_EQ(retained()->getSendDay(), 0);
    retained()->handSendRequest();
    settle();
    // Four rounds of 5 s leave room for a fourth resend, so the total of 1 + 4 = 5 also proves
    // that the resends stop after three.
    for (int i = 0; i < 4; ++i) {
        advance(5);
        settle();
    }
    EXPECT_EQ(reports().size(), 5u) << "a try and three resends";
    EXPECT_EQ(retained()->getSendDay(), 0);
    EXPECT_EQ(retained()->getSendDay(), 0);
    // The scripted failures are used up, so the gateway's normal reply confirms this report.
    resume();
    EXPECT_EQ(retained()->getSendDay(), kToday);
}

TEST_F(RetainedTest, VisitsCountLoginsAndSecondsPerUtcDay)
{
    retained()->init();
    retained()->enterGame();
    EXPECT_EQ(retained()->getLoginNumForDay(kToday), 1) << "the first visit is a login";
    // The two visits of 40 s and 20 s add up to 60; the 100 s gap between them is neither play
    // time nor long enough for a new login.
    wall += 40;
    retained()->exitGame();
    wall += 100;
    retained()->enterGame();
    EXPECT_EQ(retained()->getLoginNumForDay(kToday), 1) << "back within 120 s";
    wall += 20;
    retained()->exitGame();
    EXPECT_EQ(retained()->getUseSecForDay(kToday), 60);
    // 23:59:00 to 00:01:00 counts for the new day.
    wall = kNoon + 12 * 3600 - 60;
    retained()->enterGame();
    wall += 120;
    retained()->exitGame();
    EXPECT_EQ(retained()->getLoginNumForDay(kToday), 2);
    EXPECT_EQ(retained()->getUseSecForDay(kToday + 1), 120);
    // Visits of 0 s and of a whole day add nothing.
    retained()->enterGame();
    retained()->exitGame();
    retained()->enterGame();
    wall += 86400;
    retained()->exitGame();
    EXPECT_EQ(retained()->getUseSecForDay(kToday + 1), 120);
    EXPECT_EQ(retained()->getUseSecForDay(kToday + 2), 0);
    EXPECT_EQ(stored(TamblinRetained::kKeyUseSecForDay), "{\"19675\":60,\"19676\":120}");
    EXPECT_EQ(stored(TamblinRetained::kKeyLoginNumForDay), "{\"19675\":2}");

    // A table that does not read is left until the next change replaces it.
    TamblinPlatform::setStringForKey(TamblinRetained::kKeyLoginNumForDay, "{\"19675\":");
    // The table is read at init(), so a restart is needed for the broken text to reach it. It then
    // reads as empty, and the stored text is not overwritten.
    restartStats();
    retained()->init();
    EXPECT_EQ(retained()->getLoginNumForDay(kToday), 0);
    EXPECT_EQ(stored(TamblinRetained::kKeyLoginNumForDay), "{\"19675\":");
}

TEST_F(RetainedTest, TheReturnBitmapMarksEachIntervalDayOnce)
{
    struct Case
    {
        // Day n sets bit (n - 1) % 32 of word (n - 1) / 32. Day 32 is word 0 bit 31, which prints
        // negative as a signed int, and day 33 is word 1 bit 0. Days past 320 count as 320, so day
        // 500 lands on word 9 bit 31.
        int intervalDay;
        const char* stored;
    };
    const Case cases[] = {
        {1, "1,0,0,0,0,0,0,0,0,0"},
        {32, "-2147483648,0,0,0,0,0,0,0,0,0"},
        {33, "0,1,0,0,0,0,0,0,0,0"},
        {320, "0,0,0,0,0,0,0,0,0,-2147483648"},
        {500, "0,0,0,0,0,0,0,0,0,-2147483648"},
    };
    for (const Case& c : cases) {
        restartStats();
        TamblinPlatform::setStringForKey(TamblinRetained::kKeyReturnArray, "");
        // 0 means no day marked yet. Without this, the previous case's interval day would carry
        // over into the next one.
        TamblinPlatform::setIntForKey(TamblinRetained::kKeyIntervalLoginDay, 0);
        firstLaunchAt(wall - c.intervalDay * 86400.0);
        retained()->init();
        retained()->createReturnArray();
        EXPECT_EQ(stored(TamblinRetained::kKeyReturnArray), c.stored) << c.intervalDay;
        // Twice on one day: marked and stored once.
        TamblinPlatform::setStringForKey(TamblinRetained::kKeyReturnArray, "changed");
        retained()->createReturnArray();
        EXPECT_EQ(stored(TamblinRetained::kKeyReturnArray), "changed") << c.intervalDay;
    }
    // Days 1 and 3 together; a stored bitmap of nine pieces becomes ten zeros.
    restartStats();
    TamblinPlatform::setStringForKey(TamblinRetained::kKeyReturnArray, "1,0,0,0,0,0,0,0,0,0");
    TamblinPlatform::setIntForKey(TamblinRetained::kKeyIntervalLoginDay, 1);
    firstLaunchAt(wall - 3 * 86400.0);
    retained()->init();
    retained()->createReturnArray();
    // Day 3 is bit 2, worth 4, and it is added to the stored bit of day 1: 1 | 4 = 5.
    EXPECT_EQ(stored(TamblinRetained::kKeyReturnArray), "5,0,0,0,0,0,0,0,0,0");
    TamblinPlatform::setStringForKey(TamblinRetained::kKeyReturnArray, "1,2,3,4,5,6,7,8,9");
    restartStats();
    retained()->init();
    EXPECT_EQ(stored(TamblinRetained::kKeyReturnArray), "0,0,0,0,0,0,0,0,0,0");
}

TEST_F(RetainedTest, ThePreviousStoreIsImportedOnceWithItsReturnDaysMerged)
{
    const int clientDay = kToday - 500;
    TamblinPlatform::setIntForKey(TamblinRetained::kKeyOldFirstVersionCode, 5);
    TamblinPlatform::setIntForKey(TamblinRetained::kKeyOldClientLoginDay, clientDay);
    TamblinPlatform::setIntForKey("ReturnLoginDay_" + std::to_string(kToday - 1), 3);
    TamblinPlatform::setIntForKey("ReturnLoginDay_" + std::to_string(kToday - 399), 2);
    // The import reaches back 399 days; this entry lies one day outside and must be ignored.
    TamblinPlatform::setIntForKey("ReturnLoginDay_" + std::to_string(kToday - 400), 7);
    TamblinPlatform::setIntForKey("ReturnUseTime_" + std::to_string(kToday - 1), 900);
    TamblinPlatform::setIntForKey("ReturnUnitLoginDay2_0", 6);
    // Written as a subtraction because 2147483648 does not fit an int. It is bit 31 of the last
    // word.
    TamblinPlatform::setIntForKey("ReturnUnitLoginDay2_9", -2147483647 - 1);
    TamblinPlatform::setStringForKey(TamblinRetained::kKeyReturnArray, "1,0,0,0,0,0,0,0,0,16");
    retained()->init();
    EXPECT_EQ(retained()->getClientLoginDay(), clientDay);
    EXPECT_EQ(retained()->getFirstVersionCode(), 5);
    EXPECT_EQ(retained()->getLoginNumForDay(kToday - 1), 3);
    EXPECT_EQ(retained()->getLoginNumForDay(kToday - 399), 2);
    EXPECT_EQ(retained()->getLoginNumForDay(kToday - 400), 0) << "older than 400 days";
    EXPECT_EQ(retained()->getUseSecForDay(kToday - 1), 900);
    // The words are joined with OR, so neither store loses days: 1 | 6 = 7, and bit 31 | 16 =
    // -2147483632.
    EXPECT_EQ(stored(TamblinRetained::kKeyReturnArray), "7,0,0,0,0,0,0,0,0,-2147483632");
    retained()->enterGame();
    // The first login after the import writes the merged table back. Keys of equal length sort as
    // text in day order.
    EXPECT_EQ(stored(TamblinRetained::kKeyLoginNumForDay), "{\"" + std::to_string(kToday - 399) + "\":2,\"" +
                                                               std::to_string(kToday - 1) + "\":3,\"" +
                                                               std::to_string(kToday) + "\":1}");

    // The import runs once; the client login day and version come from the previous store at every start.
    TamblinPlatform::setIntForKey("ReturnLoginDay_" + std::to_string(kToday - 2), 4);
    restartStats();
    retained()->init();
    EXPECT_EQ(retained()->getLoginNumForDay(kToday - 2), 0);
    EXPECT_EQ(retained()->getClientLoginDay(), clientDay);
    // SetUp placed the first launch today, so 500 shows that the imported client login day takes
    // precedence over it.
    EXPECT_EQ(retained()->getCurIntervalLoginDay(), 500);
}

TEST_F(RetainedTest, SecondsAndDatesBeyond32BitsSurvive)
{
    // Above 2147483647, so a 32-bit step anywhere in storing, reading or adding would change the
    // value.
    retained()->putServerLoginDate(3000000000LL);
    retained()->setLastLoginDay(kToday - 1);
    restartStats();
    EXPECT_EQ(retained()->getServerLoginDate(), 3000000000LL);
    retained()->init();
    // The interval comes from the first launch at init(), so another restart follows. The last
    // login day, yesterday, is then 29 days after the install: 3000000000 + 29 * 86400 =
    // 3002505600.
    firstLaunchAt(kNoon - 30 * 86400.0);
    restartStats();
    retained()->init();
    const Json daily = Json(retained()->dailyValues(kToday));
    EXPECT_EQ(toCompactJson(daily), "[19675,3002505600,0,0,1]") << "3e9 + 29 days, in 64 bits";
}

} // namespace
