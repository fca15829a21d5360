#pragma once

// The value-event rules over a rules file of the test's own package and the
// counters they read, set up as a test needs them: play time, hours since the
// first launch, slots, shows, the country and the tracking model's answers.

#include <string>
#include <vector>

#include "mediation_fake.h"
#include "stats_fixture.h"

namespace stats_test {

class ValueEventsTest : public StatsTest
{
  protected:
    void SetUp() override
    {
        StatsTest::SetUp();
        TamblinTool::SetLogMode(true);
        // Video and interstitial units, so that shows can be stored per unit.
        mediation.addUnit("inter_1", 1, 100, "admob", 2);
        mediation.addUnit("video_1", 2, 300, "admob", 1);
        mediation.install();
        // The copy of slot 0 into slot 6 is behind this install.
        store()->setIntegerForKey("isHaveCopyWorthKey0To6", 1);
        firstLaunchHoursAgo(3);
    }

    void TearDown() override
    {
        TamblinTool::SetLogMode(false);
        StatsTest::TearDown();
    }

    static fenmo2d::UserDefault* store() { return fenmo2d::UserDefault::getInstance(); }

    void rules(const std::string& events) { writeAsset("ad_worth_event.json", "{\"events\":" + events + "}"); }

    // Play time booked by earlier runs (the stopwatch of this run stays at 0).
    static void playTime(int seconds)
    {
        TamblinPlatform::setIntForKey("TamblinGameTotalTimeSec", seconds);
        TamblinFile::getInstance()->reload();
    }

    void firstLaunchHoursAgo(double hours)
    {
        TamblinFile::getInstance()->setFirstLaunchSec(static_cast<int>(wall - hours * 3600));
        TamblinFile::getInstance()->setFirstLaunchMin(static_cast<int>((wall - hours * 3600) / 60));
    }

    static void worthSlot(int slot, float worth)
    {
        store()->setFloatForKey(ad::AdWorthEventDataUtils::_getUserDefaultKeyByIntKey("adwdu_213_oldTotal", slot),
                                worth);
    }
    static float worthSlotStored(int slot)
    {
        return store()->getFloatForKey(
            ad::AdWorthEventDataUtils::_getUserDefaultKeyByIntKey("adwdu_213_oldTotal", slot), -99.f);
    }
    static int stampStored(int slot)
    {
        return store()->getIntegerForKey(
            ad::AdWorthEventDataUtils::_getUserDefaultKeyByIntKey("oldInGameTotalTimeName", slot), -99);
    }

    // Shows per unit, read by the statistic when the totals are made.
    static void shows(int interstitials, int videos)
    {
        store()->setStringForKey(ad::AdWorthDataUtils::kKeyShowsByAdKey,
                                 "{\"inter_1\":" + std::to_string(interstitials) +
                                     ",\"video_1\":" + std::to_string(videos) + "}");
    }

    // Creates the units in start-up order; the rules last.
    ad::AdWorthEventUtils* start()
    {
        ad::AdWorthStatistic::getInstance()->initWithAdJson({});
        ad::AdWorthUtils::getInstance();
        ad::AdWorthDataUtils::getInstance();
        ad::AdWorthEventDataUtils::getInstance();
        return ad::AdWorthEventUtils::getInstance();
    }

    // One tick of the value events (3 s on the scheduler).
    void tick() { advance(3, 3); }

    // The analytics events the rules sent, as "id" or "id=value".
    std::vector<std::string> firebaseEvents() const
    {
        std::vector<std::string> out;
        for (const auto& e : analyticsEvents()) {
            const int id = e.params["id"].int_value();
            if (e.params["event_type_int"].is_number()) {
                out.push_back(std::to_string(id));
            } else if (e.params["orv_ad_purchase"].is_number()) {
                char text[64];
                std::snprintf(text, sizeof(text), "%d=%g", id, e.params["value"].number_value());
                out.push_back(text);
            }
        }
        return out;
    }

    FakeMediation mediation;
};

} // namespace stats_test
