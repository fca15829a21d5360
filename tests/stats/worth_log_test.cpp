/*
 * Checks the records that the ad log sender builds, one per operation. An observer set in SetUp()
 * turns each record into compact JSON and appends it to a list, so a test clears the list, makes
 * one call and compares the text. The country operation also depends on the last country kept in
 * the user defaults, which carries over from step to step and through a restart.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "stats_fixture.h"

using ad::AdWorthLogSender;
using json11::Json;

namespace {

class WorthLogTest : public stats_test::StatsTest
{
  protected:
    void SetUp() override
    {
        StatsTest::SetUp();
        AdWorthLogSender::setRecordObserver([this](const AdWorthLogSender::Record& r) {
            // A json11 object is a sorted map, so keys print in alphabetical order however the
            // record was filled. The expected texts must be written in that order.
            records.push_back(toCompactJson(Json(Json::object(r.begin(), r.end()))));
        });
    }

    AdWorthLogSender* log() { return AdWorthLogSender::getInstance(); }
    std::string stored() { return fenmo2d::UserDefault::getInstance()->getStringForKey("adwls_w12", "<none>"); }

    std::vector<std::string> records;
};

TEST_F(WorthLogTest, EveryOperationBuildsItsRecord)
{
    struct Case
    {
        void (*call)(AdWorthLogSender*);
        const char* record;
    };
    // A failed load gives result 2 and drops the message when the flag is true; otherwise it gives
    // 3 and keeps err_msg even when empty. The price 0.1f is widened to double, hence
    // 0.10000000149011612. The second argument of onGotIPAndServerTime leaves no trace in the
    // record.
    const Case cases[] = {
        {[](AdWorthLogSender* l) { l->onLevelStart(12); }, R"({"id":3,"level_id":12})"},
        {[](AdWorthLogSender* l) { l->onAdLoadSuccessed("u1"); }, R"({"ad_id":"u1","id":4,"result":1})"},
        {[](AdWorthLogSender* l) { l->onAdLoadFailed("u1", true, "no fill"); }, R"({"ad_id":"u1","id":4,"result":2})"},
        {[](AdWorthLogSender* l) { l->onAdLoadFailed("u1", false, "no fill"); },
         R"({"ad_id":"u1","err_msg":"no fill","id":4,"result":3})"},
        {[](AdWorthLogSender* l) { l->onAdLoadFailed("u1", false, ""); },
         R"({"ad_id":"u1","err_msg":"","id":4,"result":3})"},
        {[](AdWorthLogSender* l) { l->onAdShow("u2"); }, R"({"ad_id":"u2","id":5})"},
        {[](AdWorthLogSender* l) { l->onAdClicked("u3"); }, R"({"ad_id":"u3","id":6})"},
        {[](AdWorthLogSender* l) { l->onAdSourceGot("a", "c", "f", "cr", "DE", 0.1f, ""); },
         R"({"api":"a","channel":"c","country":"DE","id":7,"info":"","price":0.10000000149011612,"sub_channel_creative":"cr","sub_channel_from":"f"})"},
        {[](AdWorthLogSender* l) { l->onAdShouldShow_Banner(); }, R"({"ad_type":1,"id":8})"},
        {[](AdWorthLogSender* l) { l->onAdShouldShow_Interstitial(); }, R"({"ad_type":2,"id":8})"},
        {[](AdWorthLogSender* l) { l->onAppResume(); }, R"({"id":9})"},
        {[](AdWorthLogSender* l) { l->onAppPause(); }, R"({"id":10})"},
        {[](AdWorthLogSender* l) { l->onGotIPAndServerTime("10.0.0.1", 5); }, R"({"id":11,"ip":"10.0.0.1"})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.record);
        records.clear();
        c.call(log());
        // Stops the test here on a wrong count, as records[0] is read next.
        ASSERT_EQ(records.size(), 1u);
        EXPECT_EQ(records[0], c.record);
    }
    // Nothing is queued, stored or handed to the Java side.
    EXPECT_EQ(log()->queuedCount(), 0u);
    EXPECT_EQ(stored(), "<none>");
    EXPECT_TRUE(loggedEvents().empty());
}

TEST_F(WorthLogTest, ACountryRecordIsBuiltOnlyWhenTheCountryChanges)
{
    struct Step
    {
        const char* country;
        bool built;
    };
    // A repeated "US" is skipped, but a repeated empty country is built again. "DE" after the
    // empty one counts as a change, since the empty text has replaced it in the store.
    const Step steps[] = {{"US", true}, {"US", false}, {"DE", true}, {"", true}, {"", true}, {"DE", true}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.country);
        records.clear();
        log()->onAdWorthCountryGot(s.country);
        EXPECT_EQ(records.size(), s.built ? 1u : 0u);
        if (s.built) {
            EXPECT_EQ(records[0], std::string(R"({"country":")") + s.country + R"(","id":2})");
        }
        EXPECT_EQ(stored(), s.country);
    }
    // The last country survives a restart.
    restartStats();
    records.clear();
    // "DE" was the last step above, so after the restart it matches the stored country and no
    // record is built.
    log()->onAdWorthCountryGot("DE");
    EXPECT_TRUE(records.empty());
    EXPECT_EQ(log()->queuedCount(), 0u);
}

} // namespace
