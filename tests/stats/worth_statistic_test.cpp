/*
 * Checks how AdWorthStatistic turns the stored show counts and worths of ad keys into sums, worth
 * levels and a map of number codes. A test fills the fake mediation with units, writes the totals
 * as JSON into the settings store and then calls statistic(), which installs the mediation and
 * initialises the singleton. That order matters, because units and totals have to be in place when
 * the statistic is set up. The numbers are mostly chosen so that a sum shows which keys went into
 * it.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "mediation_fake.h"
#include "stats_fixture.h"

using ad::AdWorthDataUtils;
using ad::AdWorthStatistic;
using json11::Json;

namespace {

class WorthStatisticTest : public stats_test::StatsTest
{
  protected:
    // Stores per-key show counts and worths before the totals are read.
    void storeTotals(const Json::object& shows, const Json::object& worths = {})
    {
        auto* store = fenmo2d::UserDefault::getInstance();
        store->setStringForKey(AdWorthDataUtils::kKeyShowsByAdKey, toCompactJson(Json(shows)));
        store->setStringForKey(AdWorthDataUtils::kKeyWorthByAdKey, toCompactJson(Json(worths)));
        // Drops the singleton so that its next use starts from the text just stored; a living
        // instance would go on with the totals it already held.
        AdWorthDataUtils::destroyInstance();
    }

    AdWorthStatistic* statistic()
    {
        mediation.install();
        AdWorthStatistic* s = AdWorthStatistic::getInstance();
        s->initWithAdJson({});
        return s;
    }

    // The ranks of a row of the rank table as the table writes them ("none", "4", "2, 3", "4-6").
    static std::set<int> ranksOf(const std::string& text)
    {
        std::set<int> ranks;
        if (text == "none") return ranks;
        std::stringstream in(text);
        std::string piece;
        // "2, 3" splits into "2" and " 3"; sscanf and stoi both skip the leading blank.
        while (std::getline(in, piece, ',')) {
            int first = 0, last = 0;
            // A range yields two numbers, so "4-6" inserts 4, 5 and 6; a single number fills only
            // the first and is left to stoi.
            if (std::sscanf(piece.c_str(), "%d-%d", &first, &last) == 2) {
                for (int r = first; r <= last; ++r)
                    ranks.insert(r);
            } else {
                ranks.insert(std::stoi(piece));
            }
        }
        return ranks;
    }

    stats_test::FakeMediation mediation;
};

// Each candidate's show count is a power of two of its rank, so the sum over a
// level names the ranks in it. Priorities are given out of key order.
TEST_F(WorthStatisticTest, TheWorthLevelsFollowTheRankTableRowByRow)
{
    // The row index is the number of candidates, the columns are levels 0, 1 and 2 from low to
    // high. The sizes do not simply grow with the count: the high level has three ranks at 8
    // candidates but two at 9.
    const char* rows[][3] = {
        {"none", "none", "none"}, {"none", "0", "none"}, {"1", "0", "none"},       {"2", "1", "0"},
        {"2, 3", "1", "0"},       {"4", "2, 3", "0, 1"}, {"4, 5", "2, 3", "0, 1"}, {"4-6", "2, 3", "0, 1"},
        {"5-7", "3, 4", "0-2"},   {"5-8", "2-4", "0, 1"}, {"6-9", "2-5", "0, 1"},  {"7-10", "3-6", "0-2"},
        {"8-11", "4-7", "0-3"},   {"8-12", "4-7", "0-3"}, {"9-13", "5-8", "0-4"},  {"10-14", "5-9", "0-4"},
        {"10-15", "5-9", "0-4"},  {"11-16", "5-10", "0-4"}, {"12-17", "6-11", "0-5"}, {"12-18", "6-11", "0-5"},
        {"13-19", "6-12", "0-5"},
    };
    for (int n = 0; n <= 23; ++n) {
        SCOPED_TRACE(n);
        // Every count needs a fresh start, since units left from the round before would raise the
        // number of candidates and pick another row.
        restartStats();
        mediation = {};
        Json::object shows;
        for (int i = 0; i < n; ++i) {
            // Key order "k00", "k01", ... ; priority order scrambled (37 is prime to every n here).
            char key[16];
            std::snprintf(key, sizeof(key), "k%02d", i);
            // 101 is prime and i stays below it, so no two units tie. The first four priorities
            // are 1, 38, 75 and 11, which ranks the keys k02, k01, k03, k00.
            const int priority = (i * 37) % 101 + 1;
            mediation.addUnit(key, 1, 100, "admob", priority);
        }
        // Rank r: the r-th greatest priority.
        std::vector<std::pair<int, std::string>> byPriority;
        for (const auto& [key, unit] : mediation.units)
            byPriority.emplace_back(-unit.priority, key);
        // The negated priority puts the greatest first; the key would decide between equal ones.
        std::sort(byPriority.begin(), byPriority.end());
        for (size_t r = 0; r < byPriority.size(); ++r)
            shows[byPriority[r].second] = Json(r < 24 ? (1 << r) : 0);
        storeTotals(shows);
        AdWorthStatistic* s = statistic();
        // The last row serves every count from 20 up: with 23 units, ranks 20 to 22 belong to no
        // level.
        const auto& row = rows[std::min(n, 20)];
        for (int level = 0; level < 3; ++level) {
            SCOPED_TRACE(level);
            // With 4 units level 0 holds ranks 2 and 3, so the sum is 4 + 8 = 12 and its bits give
            // those ranks back. The highest rank used is 22, so the sum fits an int.
            const int mask = s->adInterstitialShowNum(level);
            std::set<int> ranks;
            for (int r = 0; r < 24; ++r)
                if (mask & (1 << r)) ranks.insert(r);
            EXPECT_EQ(ranks, ranksOf(row[level]));
        }
        EXPECT_TRUE(AdWorthStatistic::_filte(s->getAdIdInfoMap(), 1, 3).empty()) << "no level 3";
    }
}

TEST_F(WorthStatisticTest, HouseAdsBiddersAndEqualPrioritiesInTheLevels)
{
    // 8 pool units of priorities 8..1, a house ad of top priority and a bidder (priority 0).
    Json::object shows;
    for (int i = 1; i <= 8; ++i) {
        const std::string key = "p" + std::to_string(i);
        mediation.addUnit(key, 1, 100, "admob", i);
        shows[key] = Json(i);
    }
    mediation.addUnit("115", 1, 206, "tamblin", 100);
    mediation.units["fb_bid"] = {"fb_bid", 1, 109, "facebook", 0};
    // The eight pool units sum to 36, so 1000 and 500 stand out in any total that includes the
    // house ad or the bidder.
    shows["115"] = Json(1000);
    shows["fb_bid"] = Json(500);
    storeTotals(shows);
    AdWorthStatistic* s = statistic();
    // 9 candidates (the house ad is none): high ranks 0, 1 = p8, p7; middle 2-4 = p6..p4; low 5-8 = p3..p1, fb_bid.
    EXPECT_EQ(s->adInterstitialShowNum(ad::AD_WORTH_LEVEL_HIGH), 8 + 7);
    EXPECT_EQ(s->adInterstitialShowNum(ad::AD_WORTH_LEVEL_MIDDLE), 6 + 5 + 4);
    EXPECT_EQ(s->adInterstitialShowNum(ad::AD_WORTH_LEVEL_LOW), 3 + 2 + 1 + 500);
    EXPECT_EQ(s->adShowExceptTamblin(1), 36 + 500);
    EXPECT_EQ(s->adShow(1), 36 + 500 + 1000);
    EXPECT_EQ(s->adInterstitialAdWorthLevel("p6"), 1);
    EXPECT_EQ(s->adInterstitialAdWorthLevel("p8"), 2);
    EXPECT_EQ(s->adInterstitialAdWorthLevel("fb_bid"), 0);
    // A key that is no candidate answers 0 as well, so level 0 alone does not tell a low unit from
    // the house ad.
    EXPECT_EQ(s->adInterstitialAdWorthLevel("115"), 0);
    EXPECT_EQ(s->adInterstitialAdWorthType("115", false), 1);
    // With the flag set the tamblin unit answers 999 instead of its kind; the facebook unit f_v1
    // in the next test keeps its kind 2.
    EXPECT_EQ(s->adInterstitialAdWorthType("115", true), 999);

    // With only the 8 pool units the high level has three ranks.
    mediation = {};
    for (int i = 1; i <= 8; ++i)
        mediation.addUnit("p" + std::to_string(i), 1, 100, "admob", i);
    // The stored totals stay, but the statistic has to be built again to take in the changed
    // units. Without the bidder 8 candidates remain, and p6 moves up into the high level.
    AdWorthStatistic::destroyInstance();
    EXPECT_EQ(statistic()->adInterstitialShowNum(ad::AD_WORTH_LEVEL_HIGH), 8 + 7 + 6);
}

TEST_F(WorthStatisticTest, SumsByKindAndNetworkAndTheUnitOfGreatestPriority)
{
    mediation.addUnit("a_i1", 1, 100, "admob", 5);
    mediation.addUnit("a_i2", 1, 100, "admob", 9);
    mediation.addUnit("a_b1", 0, 400, "admob", 1);
    mediation.addUnit("f_v1", 2, 301, "facebook", 2);
    mediation.addUnit("f_i1", 1, 101, "facebook", 9);
    storeTotals({{"a_i1", Json(2)}, {"a_i2", Json(3)}, {"a_b1", Json(4)}, {"f_v1", Json(5)}, {"f_i1", Json(6)}},
                {{"a_i1", Json(1.5)}, {"a_i2", Json(0.25)}, {"f_v1", Json(2)}});
    // The keys' own counts sum to 20 and their worths to 3.75, so 77 and 9.5 can only come from
    // these separately stored totals.
    fenmo2d::UserDefault::getInstance()->setIntegerForKey(AdWorthDataUtils::kKeyTotalShows, 77);
    fenmo2d::UserDefault::getInstance()->setFloatForKey(AdWorthDataUtils::kKeyTotalWorth, 9.5f);
    AdWorthStatistic* s = statistic();
    EXPECT_EQ(s->adShow_All(), 77);
    EXPECT_EQ(s->adWorth_All(), 9.5f);
    EXPECT_EQ(s->adShow(1), 11);
    EXPECT_EQ(s->adWorth(1), 1.75f);
    EXPECT_EQ(s->adShow("admob"), 9);
    EXPECT_EQ(s->adWorth("facebook"), 2.f);
    EXPECT_EQ(s->adShow(1, "admob"), 5);
    EXPECT_EQ(s->adWorth(1, "admob"), 1.75f);
    // The maximum is of priority, not of shows or worth: a_i2 wins with 9 over 5, so its worth
    // 0.25 is the answer although a_i1 earned 1.5.
    EXPECT_EQ(s->adShow_Max(1, "admob"), 3);
    EXPECT_EQ(s->adWorth_Max(1, "admob"), 0.25f);
    EXPECT_EQ(s->getAdTypeByAdKey("f_v1"), 301);
    EXPECT_EQ(s->getAdTypeByAdKey("nobody"), 999);
    EXPECT_EQ(s->adInterstitialAdWorthType("a_b1", false), 0);
    EXPECT_EQ(s->adInterstitialAdWorthType("f_v1", true), 2);

    // Equal priorities: the first key; no units: the empty key, answering 0 (and a zero entry for it).
    EXPECT_EQ(AdWorthStatistic::_maxPrioritySdkId(AdWorthStatistic::_filte(s->getAdIdInfoMap(), 1)), "a_i2");
    EXPECT_EQ(s->adShow_Max(2, "admob"), 0);
    EXPECT_EQ(s->adWorth_Max(0, "tamblin"), 0.f);
    // Every sum left a zero entry for its summed keys that never showed: the next show stores them.
    AdWorthDataUtils::getInstance()->addUserTotalAdWorthForAdType("new", 1.f);
    // a_b1 is missing because no worth sum above covered it, while f_i1 got its zero from
    // adWorth(1) and the empty key from adWorth_Max.
    EXPECT_EQ(fenmo2d::UserDefault::getInstance()->getStringForKey(AdWorthDataUtils::kKeyWorthByAdKey),
              R"({"":0,"a_i1":1.5,"a_i2":0.25,"f_i1":0,"f_v1":2,"new":1})");
}

TEST_F(WorthStatisticTest, TheCodeMapAddsPriorityNetworkAndKindAndTheLaterKeyWinsACollision)
{
    // The code is priority plus a network part plus a kind part: here 3 + 1000 for admob + 200 for
    // kind 1. Unity adds nothing for the network, and the unknown kind 999 adds nothing for the
    // kind.
    mediation.addUnit("adm_int", 1, 100, "admob", 3);      // 1203
    mediation.addUnit("fb_ban", 0, 401, "facebook", 7);    // 2107
    mediation.addUnit("ham_ban", 0, 206, "tamblin", 7);    // 2107 too: the later key wins
    mediation.addUnit("uni_vid", 2, 305, "unity", 4);      // 304
    mediation.addUnit("zz_odd", 999, 999, "admob", 1);     // 1001
    storeTotals({{"adm_int", Json(5)}, {"fb_ban", Json(1)}, {"ham_ban", Json(2)}, {"uni_vid", Json(9)}},
                {{"adm_int", Json(0.0015)}, {"fb_ban", Json(3)}, {"ham_ban", Json(0.0009)}, {"uni_vid", Json(-2.5)}});
    const std::map<int, int> codes = statistic()->statisticMap();
    // Shows are filed under 10000 plus the code, worths in thousandths under 20000 plus the code.
    // Fractions are cut, not rounded: 0.0015 gives 1 and 0.0009 gives 0. On the shared code 2107
    // the values of ham_ban replace those of fb_ban, they are not added; zz_odd has no totals and
    // still appears with zeros.
    EXPECT_EQ(codes, (std::map<int, int>{{11203, 5},
                                         {21203, 1},
                                         {12107, 2},
                                         {22107, 0},
                                         {10304, 9},
                                         {20304, -2500},
                                         {11001, 0},
                                         {21001, 0}}));
}

} // namespace
