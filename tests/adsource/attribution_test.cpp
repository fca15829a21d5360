/*
 * Follows install-source attribution from the requests to Java, the own server and the Google
 * conversion service to the stored records and the choice of the current source. Answers come in
 * through the native exports or the loopback gateway; AdSourceUtils turns them into sources,
 * AdSourceData keeps records and finished flags, and AdSourceNetStates holds back requests in
 * flight. The tests read the outcome from those singletons, the key store, the analytics events,
 * the Unity log lines and the gateway's requests. Replies arrive when settle() runs, and time-outs
 * and resends need advance(), so the order of these calls is part of each test.
 */
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "TamblinClass/AdSource/AdMobEvent.h"
#include "TamblinClass/AdSource/AdMobNetWork.h"
#include "TamblinClass/AdSource/AdSource.h"
#include "TamblinClass/AdSource/AdSourceData.h"
#include "TamblinClass/AdSource/AdSourceNetStates.h"
#include "TamblinClass/AdSource/AdSourceUtils.h"
#include "TamblinClass/Tool/TamblinFile.h"
#include "TamblinClass/Tool/TamblinPlatform.h"
#include "attribution_fixture.h"
#include "base/UserDefault.h"
#include "stats/AdWorthUtils.h"
#include "stats/TamblinRetained.h"

using adsource::AdSourceData;
using adsource::AdSourceNetStates;
using adsource::AdSourceUtils;
using fenmo2d::UserDefault;
using json11::Json;

namespace {

constexpr const char* kPackage = "com.plumora.candy";

// Held as a std::string so that a query can be appended with a plain +.
const std::string& fbPrefix()
{
    static const std::string prefix = adsource::FB_DEEPLINK_PREFIX;
    return prefix;
}

// "pid" becomes the source's subChannelFrom, "video" its subChannelCreative and "campaign_id" its
// campaignId. The channel "facebook" is not in the query; it follows from the prefix.
std::string fbLink()
{
    return fbPrefix() + "?pid=pa&video=vid7&country=US&price=0.5&campaign_id=cx";
}

// The own server's reply holding these entries.
std::string s2sReply(const std::vector<std::string>& entries)
{
    Json::array data;
    for (const std::string& e : entries)
        data.push_back(Json(e));
    // The status is the number 1; the same digit as a string counts as a failed reply.
    return Json(Json::object{{"status", Json(1)}, {"data", Json(data)}}).dump();
}

// The bare array, for the route option, which takes the data alone; s2sReply() builds a whole body
// for script().
std::string s2sData(const std::vector<std::string>& entries)
{
    Json::array data;
    for (const std::string& e : entries)
        data.push_back(Json(e));
    return Json(data).dump();
}

// In order: channel, sub-channel, creative, country, price, campaign, gamer id, game id and
// install time. The numbers are texts here, and the client converts them.
const std::vector<std::string> kNine = {"unityads", "pubA",   "creative1", "JP",        "1.25",
                                        "camp9",    "gamer9", "game9",     "1699990000"};

// The accessors fetch the singletons anew on each call, so they stay valid after restartStats() or
// freshInstall(), where a kept pointer might not.
class AttributionFlowTest : public adsource_test::AttributionTest
{
  protected:
    AdSourceUtils* utils() { return AdSourceUtils::getInstance(); }
    AdSourceData* data() { return AdSourceData::getInstance(); }
    int state(int type) { return AdSourceNetStates::getInstance()->getNetState(type); }
    UserDefault* store() { return UserDefault::getInstance(); }

    // Sets the gateway's standing answer to act 114; replies queued with script() are served ahead
    // of it.
    void startWith(const std::vector<std::string>& attribution)
    {
        PublisherRouteOptions routes;
        routes.attributionData = s2sData(attribution);
        startGateway(routes);
    }

    std::string uuid() { return TamblinFile::getInstance()->getRandomUUID(); }

    // The analytics install-source notices, as "api|channel".
    std::vector<std::string> sourceNotices() const
    {
        // One notice is given per source received, also for one that does not become current, so
        // this list shows the order of arrival and not the winner.
        std::vector<std::string> out;
        for (const auto& e : analyticsEvents())
            if (e.name == "ANA_kAdSourceGot")
                out.push_back(e.params["api"].string_value() + "|" + e.params["channel"].string_value());
        return out;
    }

    // The Unity log lines with their user id and time taken off.
    std::vector<std::string> unitySteps() const
    {
        // For "adsourceS2S_RequestStart_<uuid>_1700000000" the inner rfind steps over the "_"
        // before the time and the outer one finds the "_" before the user id, at index 24; the 25
        // characters up to and including it are kept. This relies on the user id having no "_"
        // itself.
        std::vector<std::string> out;
        for (const std::string& line : unityLines)
            out.push_back(line.substr(0, line.rfind('_', line.rfind('_') - 1) + 1));
        return out;
    }
};

TEST_F(AttributionFlowTest, OnTheFirstLaunchEveryOriginIsAskedAndAnEmptyReferrerBecomesTheSource)
{
    quiet();
    std::vector<std::string> retention;
    TamblinPlatform::Receivers receivers;
    // Both receivers hold a reference to the local vector, so they have to be replaced, as happens
    // further down, before the test returns.
    receivers.retainedResetSendDay = [&retention] { retention.push_back("resetSendDay"); };
    receivers.retainedHandSendRequest = [&retention] { retention.push_back("handSendRequest"); };
    TamblinPlatform::setReceivers(std::move(receivers));

    EXPECT_EQ(utils()->getMaxPrioritySource()->fromType, adsource::AD_SOURCE_FROM_TYPE_NONE);
    EXPECT_EQ(utils()->getCurrentChannel(), "");
    EXPECT_EQ(utils()->getCurrentPrice(), 0.f);
    // Facebook and the referrer API go to SENDING at once, before any answer; the own server is
    // passed over and stays IDLE.
    utils()->requestAllSource();
    EXPECT_EQ(attributionCalls(), (std::vector<std::string>{"callFacebookApi_fenmo", "callGoogleReferrerApi",
                                                            "requestGoogleReferrerBroadcast"}));
    EXPECT_EQ(state(adsource::ADSOURCE_NET_TYPE_FACEBOOK_API), adsource::ADSOURCE_NET_STATE_SENDING);
    EXPECT_EQ(state(adsource::ADSOURCE_NET_TYPE_GOOGLE_REFERRER_API), adsource::ADSOURCE_NET_STATE_SENDING);
    EXPECT_EQ(state(adsource::ADSOURCE_NET_TYPE_S2S), adsource::ADSOURCE_NET_STATE_IDLE)
        << "no advertising id";

    // An empty referrer is still an answer: it makes a source of origin 3 with no channel, whose
    // priority of 1 is enough against no source at all.
    answerReferrerApi("");
    const adsource::AdSource* current = utils()->getMaxPrioritySource();
    EXPECT_EQ(current->fromType, adsource::AD_SOURCE_FROM_TYPE_GOOGLE_REFERRER);
    EXPECT_EQ(current->getPriority(), 1);
    EXPECT_EQ(data()->getSource(3)->fromType, 3);
    EXPECT_EQ(data()->getMaxPrioritySource()->fromType, 3);
    EXPECT_TRUE(data()->isSourceRequestFinished(3));
    EXPECT_EQ(state(adsource::ADSOURCE_NET_TYPE_GOOGLE_REFERRER_API), adsource::ADSOURCE_NET_STATE_DONE);
    EXPECT_EQ(callCount("sendUserRetain"), 1);
    EXPECT_FALSE(data()->isLogSynched());
    // Nothing follows the bar because the channel is empty.
    EXPECT_EQ(sourceNotices(), std::vector<std::string>{"google_ref_api|"});
    EXPECT_EQ(retention, (std::vector<std::string>{"resetSendDay", "handSendRequest"}));

    // Without receivers the retention module itself takes the forced report: its send day starts over.
    TamblinPlatform::setReceivers({});
    // Gives the send day a value other than 0, since otherwise the 0 expected after the broadcast
    // would prove nothing.
    TamblinRetained::getInstance()->setSendDay();
    ASSERT_NE(TamblinRetained::getInstance()->getSendDay(), 0);
    answerBroadcast("utm_source=x");
    EXPECT_EQ(TamblinRetained::getInstance()->getSendDay(), 0);
    // The broadcast sets no state and no flag; the referrer API is not asked again.
    utils()->requestAllSource();
    // The finished flag stops the referrer API and the SENDING state stops Facebook, while the
    // broadcast has neither and is asked each time.
    EXPECT_EQ(callCount("callGoogleReferrerApi"), 1);
    EXPECT_EQ(callCount("callFacebookApi_fenmo"), 1) << "still in flight";
    EXPECT_EQ(callCount("requestGoogleReferrerBroadcast"), 2);
}

// The steps build on one another: each runs against the source the steps before it left as
// current.
TEST_F(AttributionFlowTest, OriginsAndPrioritiesChooseTheCurrentSource)
{
    quiet();
    struct Step
    {
        const char* what;
        std::function<void(AdSourceUtils*)> act;
        int current;     // origin of the current source after the step
        int retainCalls; // "sendUserRetain" calls so far
    };
    // A newcomer has to have a higher priority to take over. The referrer's 3 holds against
    // Facebook's equal 3, the conversion's 4 beats it, and the broadcast's 1 changes nothing.
    // "sendUserRetain" goes out with a change of the current source, hence 1, 1, 2, 2.
    const std::vector<Step> steps = {
        // utm_source "facebook" without the deep-link prefix: channel only, priority 3.
        {"referrer naming facebook", [](AdSourceUtils*) { answerReferrerApi("utm_source=facebook&pid=zz"); },
         3, 1},
        {"Facebook install referrer, equal priority",
         [](AdSourceUtils*) { answerFacebook(fbLink().c_str()); }, 3, 1},
        {"Google conversion, priority 4",
         [](AdSourceUtils* u) {
             // The event is gone when this lambda returns, so the values checked below come from
             // the source made out of it.
             AdMobResponseEvent e("gch", "campaign", "material", "BR", 1.5f, S2SRESULT_TYPE_ATTRIBUTED);
             u->googleS2SAPICallback(&e);
         },
         4, 2},
        {"a later broadcast of priority 1", [](AdSourceUtils*) { answerBroadcast("utm_source=other"); }, 4,
         2},
    };
    for (const Step& s : steps) {
        s.act(utils());
        EXPECT_EQ(utils()->getMaxPrioritySource()->fromType, s.current) << s.what;
        EXPECT_EQ(callCount("sendUserRetain"), s.retainCalls) << s.what;
    }
    // The broadcast and the referrer API write the same record, so "other" has replaced "facebook"
    // here.
    const adsource::AdSource* referrer = data()->getSource(3);
    EXPECT_EQ(referrer->channel, "other") << "the last record of an origin is stored, winner or not";
    const adsource::AdSource* facebook = data()->getSource(0);
    EXPECT_EQ(facebook->channel + facebook->subChannelFrom + facebook->subChannelCreative +
                  facebook->country + facebook->campaignId,
              "facebookpavid7UScx");
    // The prices used here, 0.5 and 1.5, are exact in a float, so they can be compared without a
    // tolerance.
    EXPECT_EQ(facebook->price, 0.5f);
    EXPECT_EQ(utils()->getCurrentChannel(), "gch");
    EXPECT_EQ(utils()->getCurrentSubChannelFrom(), "campaign");
    EXPECT_EQ(utils()->getCurrentSubChannelCreative(), "material");
    EXPECT_EQ(utils()->getCountryCode(), "BR");
    EXPECT_EQ(utils()->getCurrentPrice(), 1.5f);
    EXPECT_TRUE(data()->isSourceRequestFinished(4));
    EXPECT_EQ(sourceNotices(), (std::vector<std::string>{"google_ref_api|facebook", "facebook_api|facebook",
                                                         "google_s2s_api|gch", "broadcast|other"}));
    // The current source survives a restart.
    restartStats();
    // The instance is fetched again after the restart, so the channel can only come from the
    // store.
    EXPECT_EQ(AdSourceUtils::getInstance()->getCurrentChannel(), "gch");
}

// Takes one reply the whole way: the request's address, the source, the stored Unity ids, the
// country, the trail and the session event that follows.
TEST_F(AttributionFlowTest, TheOwnServerReplyOfNineEntries)
{
    quiet();
    startWith(kNine);
    // Only "adsource_idfa_real" counts as the advertising id.
    store()->setStringForKey("adsource_idfa", "old-key-id");
    // Without the id the call returns before it touches the state, so the next call is not held
    // back as if a request were in flight.
    AdSourceUtils::callS2SApi();
    EXPECT_EQ(state(adsource::ADSOURCE_NET_TYPE_S2S), adsource::ADSOURCE_NET_STATE_IDLE);
    setIdfa("ad-id-1");
    AdSourceUtils::callS2SApi();
    EXPECT_EQ(state(adsource::ADSOURCE_NET_TYPE_S2S), adsource::ADSOURCE_NET_STATE_SENDING);
    settle();
    // The reply sets off a request of its own, the session event; the second settle() gives it
    // time to be answered.
    settle();
    const auto asked = received(kAdTrack, "114");
    // Has to be an ASSERT, since the next check indexes the first element.
    ASSERT_EQ(asked.size(), 1u);
    // The bracketed JSON is URL-encoded as it enters the address.
    EXPECT_EQ(asked[0].target,
              "/adtrack/www/wwwroot/gateway.php?act=114&data=%5B%7B%22ia%22%3A%22ad-id-1%22%2C%22pn%22%3A%22"
              "com.plumora.candy%22%2C%22ud%22%3A%22" +
                  uuid() + "%22%7D%5D&test=1");

    const adsource::AdSource* current = utils()->getMaxPrioritySource();
    EXPECT_EQ(current->fromType, 1);
    // Joined with bars, so a value that slipped into a neighbouring field shows. The bar at the
    // end stands before the empty deep link.
    EXPECT_EQ(current->channel + "|" + current->subChannelFrom + "|" + current->subChannelCreative + "|" +
                  current->country + "|" + current->campaignId + "|" + current->fbDeeplink,
              "unityads|pubA|creative1|JP|camp9|");
    EXPECT_EQ(current->price, 1.25f);
    // The last four entries of the reply go to the Unity event keys as well; the campaign is kept
    // in both places.
    EXPECT_EQ(store()->getIntegerForKey("UnityEventsSaveKey_InstallTime"), 1699990000);
    EXPECT_EQ(store()->getStringForKey("UnityEventsSaveKey_CampaignId"), "camp9");
    EXPECT_EQ(store()->getStringForKey("UnityEventsSaveKey_GameRid"), "gamer9");
    EXPECT_EQ(store()->getStringForKey("UnityEventsSaveKey_GameId"), "game9");
    EXPECT_TRUE(data()->isSourceRequestFinished(1));
    EXPECT_EQ(state(adsource::ADSOURCE_NET_TYPE_S2S), adsource::ADSOURCE_NET_STATE_DONE);
    // A new country refreshes the worth table's country (before its own IP look-up answers).
    bool countryJP = false;
    for (const auto& e : analyticsEvents())
        countryJP =
            countryJP || (e.name == "ANA_kUpdateCountry" && e.params["country"].string_value() == "JP");
    EXPECT_TRUE(countryJP);
    // The trail: the start entry, then the finish entry with the reply.
    const std::string trail = data()->getSourceLogString();
    // "@@_@@" opens an entry of the trail and "@_@" parts its name from its text. rfind() from
    // position 0 with result 0 tests that the trail starts this way, so nothing may stand before
    // the start entry.
    EXPECT_EQ(trail.rfind("@@_@@callS2SApi_start@@_@@callS2SApi_finish@_@{", 0), 0u) << trail;
    EXPECT_NE(trail.find("\"camp9\""), std::string::npos);
    // The advertising id went to analytics; the session event of a now-attributed user was queued and
    // accepted.
    EXPECT_EQ(unitySteps(),
              (std::vector<std::string>{"adsourceS2S_RequestStart_", "adsourceS2S_Response_OKSaveID9_",
                                        "SendSessionEvent_Start_", "SendSessionEvent_OK_"}));
    // The whole line once, with user id and time, because unitySteps() cuts those off.
    EXPECT_EQ(unityLines[0], "adsourceS2S_RequestStart_" + uuid() + "_1700000000");
    ASSERT_EQ(received(kUnity).size(), 1u);
    EXPECT_EQ(received(kUnity)[0].param("event"), "session");
    EXPECT_EQ(received(kUnity)[0].param("install_ts"), "1699990000");
    // An accepted record leaves the queue; one still here would be sent again later.
    EXPECT_TRUE(UnityEventManager::GetUnityEventManager()->sessionRecords().empty());

    // Finished: neither a later call nor the Java class's asks again.
    AdSourceUtils::callS2SApi();
    // The native export obeys the same finished flag as the direct call, so the count stays at 1.
    nativeCallS2S();
    settle();
    EXPECT_EQ(received(kAdTrack, "114").size(), 1u);
}

// The short form of the reply carries channel, sub-channel, campaign, gamer id, game id and
// install time, with no creative, country or price.
TEST_F(AttributionFlowTest, TheOwnServerReplyOfSixEntriesWithoutAChannel)
{
    quiet();
    setIdfa("ad-id-1");
    startWith({"", "pub", "camp6", "gamer6", "game6", "1699990001"});
    AdSourceUtils::callS2SApi();
    settle();
    settle();
    // An empty channel means that the server attributed nothing: no source is made, yet the Unity
    // ids below are saved.
    EXPECT_EQ(utils()->getMaxPrioritySource()->fromType, adsource::AD_SOURCE_FROM_TYPE_NONE) << "no source";
    EXPECT_EQ(store()->getStringForKey("asd213_b1_1", "<none>"), "<none>");
    EXPECT_TRUE(sourceNotices().empty());
    EXPECT_EQ(store()->getIntegerForKey("UnityEventsSaveKey_InstallTime"), 1699990001);
    EXPECT_EQ(UnityEventManager::GetUnityEventManager()->campaignId(), "camp6");
    EXPECT_EQ(UnityEventManager::GetUnityEventManager()->gamerId(), "gamer6");
    EXPECT_EQ(UnityEventManager::GetUnityEventManager()->gameId(), "game6");
    // Not a "unityads" user: nothing queued, the session event is still sent once.
    EXPECT_EQ(unitySteps(),
              (std::vector<std::string>{"adsourceS2S_RequestStart_", "adsourceS2S_Response_OKSaveID6_",
                                        "SendSessionEvent_Start_", "SendSessionEvent_OK_"}));
    EXPECT_EQ(received(kUnity).size(), 1u);
    EXPECT_TRUE(UnityEventManager::GetUnityEventManager()->sessionRecords().empty());
    EXPECT_NE(data()->getSourceLogString().find("callS2SApi_finish@_@"), std::string::npos);
    // The request counts as finished even though it brought no source, so the own server is not
    // asked again.
    EXPECT_TRUE(data()->isSourceRequestFinished(1));
}

// Both kinds of failure, a reply that cannot be used and a transfer that fails, must end in FAILED
// and leave the finished flag off, or the next call would not ask again.
TEST_F(AttributionFlowTest, ABadOwnServerReplyFailsAndTheNextCallAsksAgain)
{
    quiet();
    setIdfa("ad-id-1");
    startWith(kNine);
    struct Case
    {
        const char* what;
        PublisherGateway::Reply reply;
        // A 503 is sent once and resent three times, which makes 4; a reply that arrives but is
        // refused is not resent.
        int attempts; // the client's resends come on top for a failed transfer
    };
    const Case cases[] = {
        {"status as a string", PublisherGateway::Reply::json(R"({"status":"1","data":[]})"), 1},
        {"status 0", PublisherGateway::Reply::json(R"({"status":0,"data":["a","b","c","d","e","f"]})"), 1},
        {"not JSON", PublisherGateway::Reply::text(200, "oops"), 1},
        {"cut short", PublisherGateway::Reply::text(200, "{\"status\":1"), 1},
        {"transfer failed every time", PublisherGateway::Reply::text(503, "busy"), 4},
    };
    size_t sent = 0;
    for (const Case& c : cases) {
        // Each attempt needs its own scripted reply. With fewer, a resend would get the route's
        // good answer and the case would succeed.
        for (int i = 0; i < c.attempts; ++i)
            gateway.script("GET", kAdTrack, c.reply);
        unityLines.clear();
        AdSourceUtils::callS2SApi();
        for (int i = 0; i < c.attempts; ++i) {
            settle();
            // The clock moves between attempts and not after the last: four attempts take three
            // waits.
            if (i + 1 < c.attempts) advance(AdSourceUtils::kRetryDelaySec);
        }
        // The gateway's list is never cleared here, so the expected count grows over the cases: 1,
        // 2, 3, 4 and then 8.
        sent += static_cast<size_t>(c.attempts);
        EXPECT_EQ(received(kAdTrack, "114").size(), sent) << c.what;
        EXPECT_EQ(state(adsource::ADSOURCE_NET_TYPE_S2S), adsource::ADSOURCE_NET_STATE_FAILED) << c.what;
        EXPECT_FALSE(data()->isSourceRequestFinished(1)) << c.what;
        // One error line per call, also for the case with four attempts: the resends are not
        // reported one by one.
        EXPECT_EQ(unitySteps(),
                  (std::vector<std::string>{"adsourceS2S_RequestStart_", "adsourceS2S_Response_Error_"}))
            << c.what;
    }
    // The next call is answered by the gateway's route.
    AdSourceUtils::callS2SApi();
    settle();
    settle();
    EXPECT_TRUE(data()->isSourceRequestFinished(1));
}

TEST_F(AttributionFlowTest, AReplyOfAnotherLengthEndsAsFailedAfterTheTimeOut)
{
    quiet();
    setIdfa("ad-id-1");
    // Seven entries are neither the six nor the nine the client knows, so it cannot tell which
    // value is which.
    startWith({"a", "b", "c", "d", "e", "f", "g"});
    AdSourceUtils::callS2SApi();
    settle();
    EXPECT_EQ(unitySteps(),
              (std::vector<std::string>{"adsourceS2S_RequestStart_", "adsourceS2S_Response_JsonLenError_"}));
    // This reply moves the state neither to DONE nor to FAILED, so new calls are held back until
    // the time-out.
    EXPECT_EQ(state(adsource::ADSOURCE_NET_TYPE_S2S), adsource::ADSOURCE_NET_STATE_SENDING);
    EXPECT_TRUE(contains("7 data entries"));
    // One second before the limit the request still counts as in flight; the advance(1) below
    // reaches the limit exactly, and that is enough for FAILED.
    advance(AdSourceNetStates::kSendingTimeoutSec - 1);
    AdSourceUtils::callS2SApi();
    settle();
    EXPECT_EQ(received(kAdTrack, "114").size(), 1u) << "still in flight";
    advance(1);
    EXPECT_EQ(state(adsource::ADSOURCE_NET_TYPE_S2S), adsource::ADSOURCE_NET_STATE_FAILED);
    AdSourceUtils::callS2SApi();
    settle();
    EXPECT_EQ(received(kAdTrack, "114").size(), 2u);
    // The finished flag stays off, so the own server can be asked again after the time-out.
    EXPECT_FALSE(data()->isSourceRequestFinished(1));
}

// Java may never answer, so a request left in SENDING has to expire or its origin would be blocked
// for the rest of the process.
TEST_F(AttributionFlowTest, JavaRequestsNeverAnsweredEndAsFailedAfterTheTimeOut)
{
    quiet();
    setIdfa("ad-id-1");
    startWith(kNine);
    // Two calls in one frame: each gated request once, the broadcast twice.
    utils()->requestAllSource();
    utils()->requestAllSource();
    EXPECT_EQ(callCount("callFacebookApi_fenmo"), 1);
    EXPECT_EQ(callCount("callGoogleReferrerApi"), 1);
    EXPECT_EQ(callCount("requestGoogleReferrerBroadcast"), 2);
    settle();
    settle();
    // The own server's request is gated like the Java ones: two calls in one frame make one
    // request.
    EXPECT_EQ(received(kAdTrack, "114").size(), 1u);

    advance(AdSourceNetStates::kSendingTimeoutSec - 1);
    utils()->requestAllSource();
    EXPECT_EQ(callCount("callFacebookApi_fenmo"), 1);
    advance(1);
    EXPECT_EQ(state(adsource::ADSOURCE_NET_TYPE_FACEBOOK_API), adsource::ADSOURCE_NET_STATE_FAILED);
    EXPECT_EQ(state(adsource::ADSOURCE_NET_TYPE_GOOGLE_REFERRER_API), adsource::ADSOURCE_NET_STATE_FAILED);
    // FAILED does not hold a request back, so both Java methods are called a second time.
    utils()->requestAllSource();
    EXPECT_EQ(callCount("callFacebookApi_fenmo"), 2);
    EXPECT_EQ(callCount("callGoogleReferrerApi"), 2);

    // A late answer still counts; a null Java string is no deep link.
    answerFacebook(nullptr);
    // A null answer still ends the request and sets the finished flag; it just stores no source.
    EXPECT_EQ(state(adsource::ADSOURCE_NET_TYPE_FACEBOOK_API), adsource::ADSOURCE_NET_STATE_DONE);
    EXPECT_TRUE(data()->isSourceRequestFinished(0));
    EXPECT_EQ(store()->getStringForKey("asd213_b1_0", "<none>"), "<none>");
    // The text "null" is treated like a null string and leaves no record either.
    answerFacebook("null");
    EXPECT_EQ(store()->getStringForKey("asd213_b1_0", "<none>"), "<none>");
    // The time-out applies to SENDING alone; a request that is DONE stays so however long the
    // clock runs.
    advance(AdSourceNetStates::kSendingTimeoutSec);
    EXPECT_EQ(state(adsource::ADSOURCE_NET_TYPE_FACEBOOK_API), adsource::ADSOURCE_NET_STATE_DONE);
    utils()->requestAllSource();
    EXPECT_EQ(callCount("callFacebookApi_fenmo"), 2) << "finished for good";
}

// When the own server names a channel but another source is current, the client tells the server
// so with act 112, and repeats that until one report is confirmed.
TEST_F(AttributionFlowTest, TheIgnoreReportAfterABetterSourceThanTheOwnServers)
{
    quiet();
    setIdfa("ad-id-1");
    startGateway();
    answerFacebook(fbLink().c_str()); // current: Facebook, priority 3
    // The own server's reply, then a refused ignore report.
    gateway.script(
        "GET", kAdTrack,
        PublisherGateway::Reply::json(s2sReply({"ownch", "f", "c", "DE", "0.1", "m", "g1", "g2", "5"})));
    // Acts 114 and 112 share one path, and scripted replies are served in order: the first answers
    // the request, this one the report that follows it.
    gateway.script("GET", kAdTrack, PublisherGateway::Reply::json("{\"status\":0}"));
    AdSourceUtils::callS2SApi();
    settle();
    settle();
    EXPECT_EQ(utils()->getMaxPrioritySource()->fromType, 0) << "the own server's source is not current";
    EXPECT_EQ(data()->getSource(1)->channel, "ownch");
    EXPECT_EQ(sourceNotices(), (std::vector<std::string>{"facebook_api|facebook", "s2s|ownch"}));
    auto reports = received(kAdTrack, "112");
    ASSERT_EQ(reports.size(), 1u);
    // The report names the own server's channel and not the current source's.
    EXPECT_EQ(reports[0].param("data"),
              "[{\"cn\":\"ownch\",\"ia\":\"ad-id-1\",\"pn\":\"com.plumora.candy\"}]");
    EXPECT_EQ(reports[0].param("test"), "1");
    EXPECT_EQ(state(adsource::ADSOURCE_NET_TYPE_IGNORE_S2S_USER), adsource::ADSOURCE_NET_STATE_FAILED);
    // A refused report leaves this flag off, which is what lets the next source received send it
    // again.
    EXPECT_FALSE(data()->isIgnoreS2SRequestSent());
    EXPECT_NE(data()->getSourceLogString().find("@@_@@ignoreS2SUser_start"), std::string::npos);
    EXPECT_NE(data()->getSourceLogString().find("@@_@@ignoreS2SUser_finish@_@{\"status\":0}"),
              std::string::npos);

    // The next source reports again; once confirmed, never more.
    answerBroadcast("utm_source=x");
    settle();
    // Nothing is scripted any more, so the gateway's usual answer confirms this second report.
    EXPECT_EQ(received(kAdTrack, "112").size(), 2u);
    EXPECT_TRUE(data()->isIgnoreS2SRequestSent());
    EXPECT_EQ(state(adsource::ADSOURCE_NET_TYPE_IGNORE_S2S_USER), adsource::ADSOURCE_NET_STATE_DONE);
    answerBroadcast("utm_source=y");
    restartStats();
    // The desktop's Java class has to be silenced again after a restart.
    quiet();
    setIdfa("ad-id-1");
    AdSourceUtils::getInstance()->platformCallback_onGoogleReferrerBroadcastGot("utm_source=z");
    settle();
    // Neither the broadcast before the restart nor the one after it adds a report, so the sent
    // flag is kept in the store.
    EXPECT_EQ(received(kAdTrack, "112").size(), 2u);
}

TEST_F(AttributionFlowTest, NoIgnoreReportWithoutABetterSourceAnOwnChannelOrAnAdvertisingId)
{
    quiet();
    startGateway();
    struct Case
    {
        const char* what;
        bool facebookFirst;
        std::string ownChannel;
        std::string idfa;
    };
    // A report needs a better current source, an own channel and an advertising id; each row takes
    // away one of the three and keeps the other two.
    const Case cases[] = {
        {"own server current", false, "ownch", "ad-id-1"},
        {"own server attributed nothing", true, "", "ad-id-1"},
        {"no advertising id", true, "ownch", ""},
    };
    for (const Case& c : cases) {
        freshInstall();
        quiet();
        setIdfa(c.idfa);
        adsource::AdSource* own = adsource::AdSource::create();
        own->init(1, c.ownChannel, "", "", "", "", "", 0.f);
        // An empty channel skips receiveAdSource() and is just stored below, so that row has a
        // record of the own server without a channel.
        if (!c.ownChannel.empty()) AdSourceUtils::getInstance()->receiveAdSource("s2s", own);
        data()->saveAdSource(own);
        // Despite the field's name this comes after the own server's source; it becomes current by
        // its higher priority, not by arriving first.
        if (c.facebookFirst) answerFacebook(fbLink().c_str());
        // Receiving a source is what triggers the check for a report, so each row gets one more,
        // of low priority.
        answerBroadcast("utm_source=x");
        settle();
        EXPECT_EQ(received(kAdTrack, "112").size(), 0u) << c.what;
    }
}

// The start version gates the asking and the taking in of sources, but not the bookkeeping of an
// answer nor the own server's request when Java calls for it.
TEST_F(AttributionFlowTest, BelowTheStartVersionNothingIsAskedOrTakenInButTheOwnServerStillAnswers)
{
    writeAsset("app.txt", "adSourceStartAppVersion = 9\n"); // the first launch ran version 7
    quiet();
    setIdfa("ad-id-1");
    startWith(kNine);
    utils()->requestAllSource();
    settle();
    EXPECT_TRUE(attributionCalls().empty());
    // The check covers all paths: the own server is not asked through requestAllSource() either.
    EXPECT_TRUE(gateway.requests().empty());

    answerFacebook(fbLink().c_str());
    EXPECT_TRUE(data()->isSourceRequestFinished(0)) << "the answer's bookkeeping still runs";
    EXPECT_EQ(store()->getStringForKey("asd213_b1_0", "<none>"), "<none>");
    EXPECT_TRUE(sourceNotices().empty());

    // This way in does not pass through requestAllSource(), so the start version does not stop it.
    nativeCallS2S();
    settle();
    settle();
    EXPECT_EQ(received(kAdTrack, "114").size(), 1u);
    EXPECT_EQ(store()->getIntegerForKey("UnityEventsSaveKey_InstallTime"), 1699990000);
    EXPECT_EQ(store()->getStringForKey("UnityEventsSaveKey_GameId"), "game9");
    EXPECT_TRUE(data()->isSourceRequestFinished(1));
    // The Unity ids and the finished flag were saved from the same reply, but the source itself
    // was turned away, so origin 1 has no record.
    EXPECT_EQ(store()->getStringForKey("asd213_b1_1", "<none>"), "<none>");
    EXPECT_EQ(utils()->getMaxPrioritySource()->fromType, adsource::AD_SOURCE_FROM_TYPE_NONE);
}

TEST_F(AttributionFlowTest, TheJavaClassCreatesTheCoordinatorFromTheStore)
{
    quiet();
    setIdfa("ad-id-1");
    startWith(kNine);
    adsource::AdSource* stored = adsource::AdSource::create();
    stored->init(0, "facebook", "kept", "", "", "", "", 0.f);
    AdSourceData::getInstance()->saveMaxPrioritySource(stored);
    // Drops the coordinator alone; what was saved through AdSourceData stays for the next instance
    // to load.
    AdSourceUtils::destroyInstance();
    nativeCallS2S();
    // "kept" appears only in the stored source, so the new coordinator read it instead of starting
    // empty.
    EXPECT_EQ(AdSourceUtils::getInstance()->getCurrentSubChannelFrom(), "kept");
    settle();
    EXPECT_EQ(received(kAdTrack, "114").size(), 1u);
}

TEST_F(AttributionFlowTest, UnityIdsOfTheReplyAreValidated)
{
    quiet();
    setIdfa("ad-id-1");
    struct Case
    {
        std::string gamer;
        bool saved;
    };
    // Accepted are letters, digits, "-", "_" and ".", up to 64 characters, and also an empty id.
    // 64 passes and 65 does not; the last row holds a two-byte UTF-8 letter.
    const Case cases[] = {
        {"0a1B-_.", true},  {"", true},     {std::string(64, 'g'), true}, {std::string(65, 'g'), false},
        {"g&act=1", false}, {"g h", false}, {"g\xC3\xA9", false},
    };
    startGateway();
    for (const Case& c : cases) {
        freshInstall();
        quiet();
        setIdfa("ad-id-1");
        // Old ids are there first, so that a refused reply can be told from one that saved empty
        // values.
        UnityEventManager::GetUnityEventManager()->SaveActData("oldc", "oldg", "oldgame");
        // The empty channel keeps a source from being made, so the cases differ in the ids alone.
        gateway.script("GET", kAdTrack,
                       PublisherGateway::Reply::json(s2sReply({"", "", "c", c.gamer, "gm", "9"})));
        AdSourceUtils::callS2SApi();
        settle();
        settle();
        EXPECT_EQ(UnityEventManager::GetUnityEventManager()->gamerId(), c.saved ? c.gamer : "oldg")
            << c.gamer;
        // The ids are taken or refused together: a bad gamer id also keeps the old campaign,
        // although "c" is valid.
        EXPECT_EQ(store()->getStringForKey("UnityEventsSaveKey_CampaignId"), c.saved ? "c" : "oldc")
            << c.gamer;
        // Refused ids do not make the reply a failure, so the server is not asked for them again.
        EXPECT_TRUE(AdSourceData::getInstance()->isSourceRequestFinished(1)) << c.gamer;
    }
}

TEST_F(AttributionFlowTest, AnInvalidCountryLeavesTheWorthTableAlone)
{
    quiet();
    answerFacebook((fbPrefix() + "?pid=p&video=v&country=U1&price=1").c_str());
    // The source keeps the country as it came; the check guards the worth table and not the
    // record.
    EXPECT_EQ(utils()->getCountryCode(), "U1");
    EXPECT_TRUE(contains("the new source's country is no country code"));
    EXPECT_EQ(ad::AdWorthUtils::getInstance()->country, "");
}

} // namespace

namespace {

// Two limits are at work: a count of answers that lasts for the process, and the finished flag in
// the store, which an error answer does not set.
TEST_F(AttributionFlowTest, GoogleConversionAnswersEndTheRequestsForTheProcessOrForGood)
{
    writeAsset("app.txt", "[gs2s]\nisRequestGoogleS2S = true\ngoogleS2SToken = tok\ngoogleS2SLinkId = lnk\n");
    quiet();
    setIdfa("ad-id-1");
    PublisherRouteOptions routes;
    routes.conversionReply = "not json"; // an error answer
    startGateway(routes);
    auto conversions = [this] { return received(AdMobNetWork::kConversionPath).size(); };
    // Rounds 0 to 3 send and get an error each; rounds 4 and 5 send nothing. Rounds 1 to 3 start
    // from DONE and still send, so for this origin DONE alone does not stop a request.
    for (int i = 0; i < 6; ++i) {
        utils()->requestAllSource();
        // Read before settle(), so SENDING means that this very round sent a request.
        EXPECT_EQ(state(adsource::ADSOURCE_NET_TYPE_GOOGLE_S2S),
                  i < 4 ? adsource::ADSOURCE_NET_STATE_SENDING : adsource::ADSOURCE_NET_STATE_DONE)
            << i;
        settle();
        settle();
        EXPECT_EQ(state(adsource::ADSOURCE_NET_TYPE_GOOGLE_S2S), adsource::ADSOURCE_NET_STATE_DONE) << i;
    }
    EXPECT_EQ(conversions(), 4u) << "four answers end the requests of this process";
    EXPECT_FALSE(data()->isSourceRequestFinished(4));

    // An error leaves the request for the next launch; a not-attributed answer finishes it for good.
    routes.conversionReply = "{\"ad_events\":[],\"errors\":[],\"attributed\":false}";
    addPublisherRoutes(gateway, routes);
    gateway.clearRequests();
    // Starts the count of answers over; without it the four errors above would still block the
    // request.
    restartStats();
    quiet();
    AdSourceUtils::getInstance()->requestAllSource();
    settle();
    settle();
    EXPECT_EQ(conversions(), 1u);
    // Attributed or not, a well-formed answer sets the finished flag; here it leaves the player
    // without a source.
    EXPECT_TRUE(data()->isSourceRequestFinished(4));
    EXPECT_EQ(utils()->getMaxPrioritySource()->fromType, adsource::AD_SOURCE_FROM_TYPE_NONE);
    AdSourceUtils::getInstance()->requestAllSource();
    settle();
    EXPECT_EQ(conversions(), 1u);
}

} // namespace
