// End to end: a sampled player wins level 1 in the headless level scene; the
// level screen and the win popup report to the SDK's level statistics, which
// write the play's row into the level-action table and post the start and win
// records to the loopback gateway.
#include <sqlite3.h>

#include <algorithm>
#include <string>
#include <vector>

#include "BoardTestEnv.h"
#include "DesktopPlatform.h"
#include "DesktopSdkPlatform.h"
#include "LevelPlayer.h"
#include "MainThreadPump.h"
#include "PublisherGateway.h"
#include "PublisherRoutes.h"
#include "TamblinClass/AdSource/OrvGoogleAnalytics.h"
#include "TamblinClass/Tool/NetAct.h"
#include "TamblinClass/Tool/SQLiteManager.h"
#include "TamblinClass/Tool/TamblinFile.h"
#include "TamblinClass/Tool/TamblinNet.h"
#include "TamblinClass/Tool/TamblinUserData.h"
#include "json11.hpp"
#include "network/HttpClient.h"
#include "platform/JniHelper.h"
#include "stats/AdWorthEventDataUtils.h"
#include "stats/AdWorthLogSender.h"
#include "stats/GTUser.h"
#include "stats/LevelActionStatistics.h"
#include "stats/TamblinLevelStatistics.h"

namespace {

// Base of the test's wall clock, in seconds. The player's own clock is added to it, so play times
// follow the frames played and not the speed of the machine.
constexpr double kStart = 1700000000.0;

class LevelStatisticsPlay : public board_test::BoardTest
{
  protected:
    // SDK singletons left by an earlier test are dropped first, before the settings and the
    // gateway hosts are put in place for this one.
    void SetUp() override
    {
        BoardTest::SetUp();
        dropSdk();
        fenmo2d::JniHelper::clearRegistry();
        DesktopSdkPlatform::reset();
        DesktopPlatform::resetSettings();
        DesktopPlatform::registerDefaults();
        DesktopPlatform::setSetting("package_name", "com.plumora.candy");
        // The gateway starts before its base URL is handed to the hosts. A failure here leaves
        // SetUp at once; the test body is then skipped, but TearDown still runs.
        ASSERT_TRUE(gateway.start());
        addPublisherRoutes(gateway);
        NetGatewayHosts::setAllHosts(gateway.baseUrl());
    }

    void TearDown() override
    {
        // The SDK singletons and the HTTP client go before the gateway stops, so the server
        // outlasts its clients.
        dropSdk();
        fenmo2d::network::HttpClient::destroyInstance();
        gateway.stop();
        NetGatewayHosts::clear();
        DesktopSdkPlatform::reset();
        DesktopPlatform::resetSettings();
        fenmo2d::JniHelper::clearRegistry();
        BoardTest::TearDown();
    }

    static void dropSdk()
    {
        gtuser2::GTUser::destroyInstance();
        TamblinLevelStatistics::destroyInstance();
        LevelActionStatistics::destroyInstance();
        SQLiteManager::destroyInstance();
        TamblinNet::destroyInstance();
        ad::AdWorthEventDataUtils::destroyInstance();
        ad::AdWorthLogSender::destroyInstance();
        orvAnalytics::OrvGoogleAnalytics::destroyInstance();
        TamblinUserData::destroyInstance();
        TamblinFile::destroyInstance();
    }

    PublisherGateway gateway;
};

TEST_F(LevelStatisticsPlay, AWonLevelWritesItsRowAndSendsItsRecords)
{
    ASSERT_TRUE(levelplay::LevelPlayer::prepare(PLUMORA_PACKAGE_DIR));
    TamblinFile::getInstance()->setLevelStatisticsUser(true);
    levelplay::Options options;
    options.level = 1;
    // The wall clock set below holds this player by reference, so it may be read only while the
    // player is alive.
    levelplay::LevelPlayer player(options, levelplay::largestGroup());
    // The wall clock runs with the player's frames.
    fenmo2d::Clock::setWallClock([&player] { return kStart + player.clock(); });
    const levelplay::Result result = player.play();
    ASSERT_EQ(result.end, levelplay::EndState::Won) << levelplay::endStateName(result.end);
    // Both ends are cut to whole seconds before subtracting: a clock of 42.7 gives 42. This is the
    // upper bound for the stored play time.
    const int64_t seconds = static_cast<int64_t>(kStart + player.clock()) - static_cast<int64_t>(kStart);
    // Requests finish asynchronously; without this wait the gateway might not have received both
    // records yet.
    ASSERT_TRUE(
        fenmo2d::test::pumpUntil([] { return TamblinNet::getInstance()->getPendingRequestCount() == 0; }));

    std::vector<json11::Json> records;
    for (const auto& r : gateway.requests())
        if (r.param("act") == "203") {
            std::string error;
            // The data parameter is a JSON array and its first element is the record. Text that
            // fails to parse gives a null value, whose fields read as 0 and fail the level check
            // below.
            records.push_back(json11::Json::parse(r.param("data"), error)[0]);
        }
    ASSERT_EQ(records.size(), 2u);
    std::vector<int> states;
    for (const json11::Json& r : records) {
        EXPECT_EQ(r["f"][0].int_value(), 1);
        states.push_back(r["f"][3].int_value());
    }
    // Sorting makes the check independent of the order of arrival.
    std::sort(states.begin(), states.end());
    EXPECT_EQ(states, (std::vector<int>{LEVEL_STATE_START, LEVEL_STATE_FINISH}));
    for (const json11::Json& r : records) {
        if (r["f"][3].int_value() != LEVEL_STATE_FINISH) continue;
        EXPECT_EQ(r["f"][9].int_value(), result.winPopupStars);
        EXPECT_GT(r["f"][5].int_value(), 0);
        EXPECT_TRUE(r["r"].is_string()) << "level 1 sends its action record";
    }

    sqlite3* db = nullptr;
    // Opening creates a missing file, so success here proves nothing about the row; the size check
    // below does.
    ASSERT_EQ(sqlite3_open((dir + LevelActionStatistics::kDatabaseFile).c_str(), &db), SQLITE_OK);
    std::vector<std::string> row;
    sqlite3_exec(
        db, "SELECT level_id, end_state, play_time FROM level_action;",
        [](void* out, int n, char** values, char**) {
            // Columns of every row are appended to one flat list: one row gives 3 entries, two
            // would give 6, so a size of 3 means exactly one row. A failed query leaves the list
            // empty.
            for (int i = 0; i < n; ++i)
                static_cast<std::vector<std::string>*>(out)->push_back(values[i] ? values[i] : "NULL");
            // A nonzero return would abort the query.
            return 0;
        },
        &row, nullptr);
    sqlite3_close(db);
    ASSERT_EQ(row.size(), 3u);
    EXPECT_EQ(row[0], "1");
    EXPECT_EQ(row[1], "2");
    EXPECT_GT(std::stoll(row[2]), 0);
    EXPECT_LE(std::stoll(row[2]), seconds);
}

} // namespace
