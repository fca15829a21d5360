#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/UserDefault.h"
#include "mediation_fake.h"
#include "stats/GTDataDay.h"
#include "stats/GTDataProp.h"
#include "stats/GTDataPurchase.h"
#include "stats/GTDataUser.h"
#include "stats_fixture.h"

using gtuser2::GTDataDay;
using gtuser2::GTDataProp;
using gtuser2::GTDataPurchase;
using gtuser2::GTDataUser;

namespace {

class GTRecordsTest : public stats_test::StatsTest
{
  protected:
    void TearDown() override
    {
        fenmo2d::AutoreleasePool::getInstance()->clear();
        StatsTest::TearDown();
    }

    // A day read from a line and written again.
    static std::string reread(const std::string& line) { return GTDataDay::create(line)->toJsonString(); }

    GTDataUser* loadedUser()
    {
        GTDataUser* user = GTDataUser::create();
        user->init();
        return user;
    }

    // The device id as the device-id helper keeps it.
    static void setDeviceId(const std::string& id)
    {
        fenmo2d::UserDefault::getInstance()->setStringForKey(DeviceIdUtils::kKeyDeviceId, id);
    }

    static void storeUser(const std::string& text)
    {
        fenmo2d::UserDefault::getInstance()->setStringForKey(GTDataUser::kStoreKey, text);
    }
};

TEST_F(GTRecordsTest, ADayIsWrittenAsOneLineOfFourteenFields)
{
    GTDataDay* day = GTDataDay::create();
    EXPECT_EQ(day->toJsonString(), "") << "a day not logged in";
    day->loginGame();
    EXPECT_EQ(day->toJsonString(), "1,0,0,0,0,0,0,0,0.000,0,0,N,N,N");

    // The worked example: 75 s, one use, level 12 won after 40 s and 13 started, OnResume about to
    // show twice (online) and shown once, and an interrupted level 11 won.
    day->playSeconds = 75;
    day->useCount = 1;
    day->startCount = 2;
    day->winCount = 1;
    day->levelList = {{12, 1, 40}, {13, 0, 0}};
    day->shouldDisplayPlacement("OnResume");
    day->shouldDisplayPlacement("OnResume");
    day->netShouldDisplayPlacement("OnResume");
    day->netShouldDisplayPlacement("OnResume");
    day->hasDisplayPlacement("OnResume");
    day->interruptedLevels = {{11, 1, 0}};
    EXPECT_EQ(day->toJsonString(), "1,75,1,2,1,0,0,0,0.000,0,0,12*1*40|13*0*0,OnResume*2*2*1*0*0,11*1");

    // Pay with three decimals; placements in byte order of their names; names lose "*", "|" and ",".
    day->paySum = 0.99f;
    day->payCount = 1;
    day->gemCost = 7;
    day->clickPlacement("After");
    day->tamblinDisplayPlacement("Af*t|e,r");
    day->cancelDisplayPlacement("Before");
    EXPECT_EQ(day->toJsonString(),
              "1,75,1,2,1,0,0,0,0.990,1,7,12*1*40|13*0*0,After*0*0*0*1*1|Before*0*0*0*0*0|"
              "OnResume*2*2*1*0*0,11*1");
    EXPECT_EQ(GTDataDay::_checkPlacementName("a*b|c,d**"), "abcd");
}

TEST_F(GTRecordsTest, TheDayReaderTakesWhatTheWriterMakesAndNothingBreaksIt)
{
    struct Case
    {
        const char* line;
        const char* written; // what the day read from the line writes
    };
    const Case cases[] = {
        // Round trips.
        {"1,75,1,2,1,0,0,0,0.000,0,0,12*1*40|13*0*0,OnResume*2*2*1*0*0,11*1", nullptr},
        {"1,0,0,0,0,0,0,0,0.000,0,0,N,N,N", nullptr},
        {"1,5,2,3,4,5,6,7,12.500,2,9,1*2*3,A*1*2*3*4*5|B*0*0*0*0*1,4*0|5*1", nullptr},
        // Other field counts: not logged in, so written empty.
        {"1,75,1,2,1,0,0,0,0.000,0,0,N,N", ""},
        {"1,75,1,2,1,0,0,0,0.000,0,0,N,N,N,extra", ""},
        {"", ""},
        // A first field other than 1 is a day not logged in.
        {"2,75,1,2,1,0,0,0,0.000,0,0,N,N,N", ""},
        // Entries: two parts read 0 s; four parts ignore the third; five placement parts read the last
        // counter 0;
        // a repeated placement keeps its last values; empty and short entries are skipped.
        {"1,1,1,1,1,1,1,1,0.000,0,0,3*1|4*2*9*9||7,P*1*2*3*4|P*5*6*7*8*9|Q*1|,||8*2|9",
         "1,1,1,1,1,1,1,1,0.000,0,0,"
         "3*1*0|4*2*0,P*5*6*7*8*9,8*2"},
        // Text that is no number reads 0.
        {"1,x,7y,,-3,0,0,0,abc,0,0,N,N,N", "1,0,7,0,-3,0,0,0,0.000,0,0,N,N,N"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(reread(c.line), c.written ? c.written : c.line) << c.line;

    // A placement name with a zero byte is written whole, so it is not merged with its prefix.
    const std::string zero =
        std::string("1,0,0,0,0,0,0,0,0.000,0,0,N,Q*1*0*0*0*0|Q") + '\0' + "x*2*0*0*0*0,N";
    EXPECT_EQ(reread(zero), zero);

    // A wrong field count clears the counts and the level lists; the placements stay.
    GTDataDay* day = GTDataDay::create("1,75,1,2,1,0,0,0,0.000,0,0,12*1*40,A*1*1*1*1*1,11*1");
    day->init("1,2,3");
    EXPECT_FALSE(day->loggedIn);
    EXPECT_EQ(day->playSeconds, 0);
    EXPECT_TRUE(day->levelList.empty());
    EXPECT_TRUE(day->interruptedLevels.empty());
    EXPECT_EQ(day->placementMap.size(), 1u);
}

TEST_F(GTRecordsTest, TheUserRecordIsOneJsonTextWithDayKeysSubmitCountsAndTotals)
{
    wall = 1700000000.0;
    TamblinPlatform::setStringForKey("RandomUUID", "r1");
    setDeviceId("dev-1");
    GTDataUser* user = loadedUser();
    EXPECT_EQ(user->firstLoginTime, 1700000000) << "a new user logs in now";
    GTDataDay* logged = GTDataDay::create();
    logged->loginGame();
    logged->playSeconds = 9;
    user->setDaySlot(0, logged);
    user->setDaySlot(17, GTDataDay::create()); // reached but never logged in
    user->setDaySlot(730, logged);             // no such slot
    user->submitCounts[0] = 3;
    user->submitCounts[729] = 1;
    user->totalPlaySeconds = 600;
    user->totalUseCount = 4;
    user->totalAdShow = 2;
    user->customInt = {1, 2, 3, 4, 5};
    user->dbg = "d";
    user->firstPayLv = 12;
    user->totalPay = 0.99f;
    user->totalPayCount = 1;
    user->gemCount = 30;
    user->totalCostGem = 5;
    user->props = {{7, 2}, {3, 1}};
    std::string submit = "3";
    for (int i = 1; i < 729; ++i)
        submit += ",0";
    submit += ",1";
    const json11::Json json = parseJsonOrNull(user->toJsonString());
    ASSERT_TRUE(json.is_object());
    EXPECT_EQ(
        keysOf(json),
        (std::vector<std::string>{
            "0",          "17",         "customInt1",    "customInt2",   "customInt3",     "customInt4",
            "customInt5", "customInts", "dbg",           "deviceId",     "firstLoginTime", "firstPayLv",
            "gemCount",   "props",      "randomUUID",    "submit",       "totalAdShow",    "totalCostGem",
            "totalMin",   "totalPay",   "totalPayCount", "totalUseCount"}));
    EXPECT_EQ(json["0"].string_value(), "1,9,0,0,0,0,0,0,0.000,0,0,N,N,N");
    EXPECT_EQ(json["17"].string_value(), "");
    EXPECT_EQ(json["submit"].string_value(), submit);
    EXPECT_EQ(json["totalMin"].int_value(), 600);
    EXPECT_EQ(json["props"].string_value(), "3:1|7:2");
    EXPECT_EQ(json["deviceId"].string_value(), "dev-1");
    EXPECT_EQ(json["randomUUID"].string_value(), "r1");
    EXPECT_NE(user->toJsonString().find("\"totalPay\":0.99000000953674316"), std::string::npos);

    // Read back: the day not logged in comes back as an empty slot; the float total is the same float.
    storeUser(user->toJsonString());
    setDeviceId("dev-2");
    GTDataUser* back = loadedUser();
    ASSERT_NE(back->daySlot(0), nullptr);
    EXPECT_EQ(back->daySlot(0)->playSeconds, 9);
    EXPECT_EQ(back->daySlot(17), nullptr);
    EXPECT_EQ(back->submitCounts[0], 3);
    EXPECT_EQ(back->submitCounts[729], 1);
    EXPECT_EQ(back->totalPay, 0.99f);
    EXPECT_EQ(back->customInt[4], 5);
    EXPECT_EQ(back->props, user->props);
    EXPECT_EQ(back->firstLoginTime, 1700000000);
    EXPECT_EQ(back->deviceId, "dev-2") << "the device id is always taken afresh";
    std::string rewritten = user->toJsonString();
    rewritten.replace(rewritten.find("\"17\":\"\","), 8, "");
    rewritten.replace(rewritten.find("dev-1"), 5, "dev-2");
    EXPECT_EQ(back->toJsonString(), rewritten) << "the same text but for the day never logged in and the id";
}

TEST_F(GTRecordsTest, TheUserReaderRules)
{
    TamblinPlatform::setStringForKey("RandomUUID", "r2");
    // 729 submit values read as all 0; the first entry of a map key wins; bad pieces are skipped;
    // a slot that is no string is empty; the stored ids are replaced.
    storeUser("{\"firstLoginTime\":1600000000,\"submit\":\"" + std::string(728, '1') +
              "\",\"0\":5,"
              "\"1\":\"1,3,0,0,0,0,0,0,0.000,0,0,N,N,N\",\"props\":\"3:4|3:9||x|5|6:-2:8\","
              "\"customInts\":\"1:1\",\"randomUUID\":\"old\",\"totalPay\":\"12\",\"dbg\":7}");
    GTDataUser* user = loadedUser();
    EXPECT_EQ(user->firstLoginTime, 1600000000);
    EXPECT_EQ(user->submitCounts, (std::array<int, GTDataUser::kDaySlots>{}));
    EXPECT_EQ(user->daySlot(0), nullptr);
    ASSERT_NE(user->daySlot(1), nullptr);
    EXPECT_EQ(user->daySlot(1)->playSeconds, 3);
    EXPECT_EQ(user->props, (std::map<int, int>{{3, 4}, {6, -2}}));
    EXPECT_EQ(user->randomUUID, "r2");
    EXPECT_EQ(user->totalPay, 0.f);
    EXPECT_EQ(user->dbg, "");
    std::string expected;
    for (int i = 0; i < 730; ++i)
        expected += (i ? ",0" : "0");
    EXPECT_EQ(parseJsonOrNull(user->toJsonString())["submit"].string_value(), expected);
}

TEST_F(GTRecordsTest, ADamagedStoredRecordStartsANewUser)
{
    wall = 1700000000.0;
    const char* damaged[] = {
        "{\"firstLoginTime\":1600000000,\"0\":\"1,3,0,0",
        "not json",
        "[1,2,3]",
        "{\"firstLoginTime\":\"yesterday\",\"totalUseCount\":4}",
        "{\"totalUseCount\":4}",
        "{\"firstLoginTime\":-5}",
    };
    for (const char* text : damaged) {
        storeUser(text);
        clear();
        GTDataUser* user = loadedUser();
        EXPECT_EQ(user->firstLoginTime, 1700000000) << text;
        EXPECT_EQ(user->totalUseCount, 0) << text;
        EXPECT_TRUE(contains("does not read")) << text;
    }
}

TEST_F(GTRecordsTest, TheCustomIntsCarryTheAdWorthStatistics)
{
    stats_test::FakeMediation mediation;
    mediation.addUnit("ab", 0, 400, "admob", 1);
    mediation.addUnit("ai1", 1, 100, "admob", 2);
    mediation.addUnit("ai2", 1, 100, "admob", 1);
    mediation.addUnit("fi", 1, 101, "facebook", 1);
    mediation.addUnit("av", 2, 300, "admob", 1);
    mediation.addUnit("fv", 2, 301, "facebook", 1);
    mediation.addUnit("ht", 1, 206, "tamblin", 1);
    mediation.install();
    auto* store = fenmo2d::UserDefault::getInstance();
    store->setStringForKey(ad::AdWorthDataUtils::kKeyShowsByAdKey,
                           "{\"ab\":3,\"ai1\":4,\"ai2\":5,\"av\":7,\"fi\":6,\"fv\":8,\"ht\":9}");
    store->setStringForKey(
        ad::AdWorthDataUtils::kKeyWorthByAdKey,
        "{\"ab\":1.5,\"ai1\":2.25,\"ai2\":1.0,\"av\":8.125,\"fi\":3.5,\"fv\":0.5,\"ht\":0.25}");
    store->setIntegerForKey(ad::AdWorthDataUtils::kKeyTotalShows, 50);
    store->setFloatForKey(ad::AdWorthDataUtils::kKeyTotalWorth, 20.5f);
    ad::AdWorthDataUtils::destroyInstance();
    ad::AdWorthStatistic* s = ad::AdWorthStatistic::getInstance();
    s->initWithAdJson({});

    GTDataUser* user = loadedUser();
    user->customInts = {{5, 55}, {18, -1}};
    user->getCustomIntsString();
    const std::map<int, int>& c = user->customInts;
    // key: value, from the shows and worths above (worth x1000, truncated); 40 and 41 are the user's totals.
    const std::map<int, int> expected = {
        {18, 9},    {19, 250},  {20, s->adShow_Max(1, "admob")},
        {21, 7},    {22, 6},    {23, 8},
        {24, 6},    {25, 3500}, {26, 8},
        {27, 500},  {28, 3},    {29, 1500},
        {30, 9},    {31, 3250}, {32, 7},
        {33, 8125}, {34, 3},    {35, 1500},
        {36, 24},   {37, 7000}, {38, 15},
        {39, 8625}, {40, 50},   {41, 20500},
    };
    for (const auto& [key, value] : expected)
        EXPECT_EQ(c.at(key), value) << key;
    EXPECT_TRUE(s->adShow_Max(1, "admob") == 4 || s->adShow_Max(1, "admob") == 5);
    EXPECT_EQ(c.at(5), 55) << "the game's own entries stay";
    for (const auto& [key, value] : s->statisticMap())
        EXPECT_EQ(c.at(key), value) << "statistic code " << key;
}

TEST_F(GTRecordsTest, PropAndPurchaseRecordsCarryTheirMembersAndTheirOwnAutoIndex)
{
    wall = 1700000000.0;
    TamblinPlatform::setStringForKey("RandomUUID", "r3");
    setDeviceId("dev-3");
    const std::string lth = std::to_string(TamblinPlatform::getLocalTimeZoneHour());
    TamblinFile::getInstance()->setMaxLevel(44);
    GTDataProp* item = GTDataProp::create(2, 501, 3, {}, 7, 8, 40, 5, 119, 1690000000);
    EXPECT_EQ(toCompactJson(json11::Json(item->toJson())),
              "{\"ai\":1,\"cdi\":5,\"ci1\":7,\"ci2\":8,\"cml\":44,\"deviceId\":\"dev-3\",\"flt\":1690000000,"
              "\"gais\":[],\"lsl\":40,\"lth\":" +
                  lth +
                  ",\"pc\":3,\"pid\":501,\"pltid\":2,\"pt\":1700000000,\"ptm\":1,"
                  "\"randomUUID\":\"r3\"}");
    GTDataPurchase* bought = GTDataPurchase::create(2, 9, 0.99f, {1}, 7, 8, 40, 5, 60, 1690000000);
    EXPECT_EQ(toCompactJson(json11::Json(bought->toJson())),
              "{\"ai\":1,\"cdi\":5,\"ci1\":7,\"ci2\":8,\"cml\":44,\"deviceId\":\"dev-3\",\"flt\":1690000000,"
              "\"gais\":[1],\"lsl\":40,\"lth\":" +
                  lth +
                  ",\"pid\":9,\"pltid\":2,\"pm\":0.99000000953674316,\"pt\":1700000000,"
                  "\"ptm\":1,\"randomUUID\":\"r3\"}");
    EXPECT_EQ(GTDataProp::create(0, 0, 0, {}, 0, 0, 0, 0, 59, 0)->ai, 2)
        << "the prop counter goes on by itself";
    EXPECT_EQ(GTDataProp::create(0, 0, 0, {}, 0, 0, 0, 0, 59, 0)->ptm, 0);
    EXPECT_EQ(GTDataPurchase::create(0, 0, 0, {}, 0, 0, 0, 0, 0, 0)->ai, 2);

    // The ids are read when the JSON is made.
    setDeviceId("dev-4");
    EXPECT_EQ(item->toJson()["deviceId"].string_value(), "dev-4");

    // Read back from text: the same members and index, no new index drawn.
    const std::string text = toCompactJson(json11::Json(bought->toJson()));
    GTDataPurchase* again = GTDataPurchase::create(text);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(toCompactJson(json11::Json(again->toJson())), text);
    EXPECT_EQ(GTDataPurchase::_newAutoIndex(), 3);
    EXPECT_EQ(GTDataProp::create("{\"ai\":\"x\""), nullptr);
    EXPECT_EQ(GTDataProp::create("[]"), nullptr);
    EXPECT_EQ(GTDataProp::create("{\"ai\":\"x\"}")->ai, 0);
}

} // namespace
