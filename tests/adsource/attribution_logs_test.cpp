/*
 * Drives the upload of the attribution snapshot, the act 307 request on the kRemain path, from
 * received sources to what the loopback gateway gets. Sources go in through AdSourceUtils or the
 * native exports, nativeSendLog() asks for the upload, and settle() lets requests and replies run
 * before the gateway is read. Whether a request leaves hangs on state shared through singletons
 * and the key store: the synched flag, the request state, the server date and the advertising id.
 * The last two tests start a step earlier, with answers from the own server and from the Java
 * side.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "TamblinClass/AdSource/AdSource.h"
#include "TamblinClass/AdSource/AdSourceData.h"
#include "TamblinClass/AdSource/AdSourceNetStates.h"
#include "TamblinClass/AdSource/AdSourceUtils.h"
#include "TamblinClass/Tool/TamblinFile.h"
#include "TamblinClass/Tool/TamblinPlatform.h"
#include "attribution_fixture.h"
#include "base/UserDefault.h"

using adsource::AdSourceData;
using adsource::AdSourceNetStates;
using adsource::AdSourceUtils;
using fenmo2d::UserDefault;
using json11::Json;

namespace {

// Starts each test with what an upload needs, a stored advertising id and a server date, and with
// a Java class that answers nothing, so a source comes in when the test hands one over.
class AttributionLogsTest : public adsource_test::AttributionTest
{
  protected:
    void SetUp() override
    {
        AttributionTest::SetUp();
        quiet();
        setIdfa("ad-id-1");
        // With 0 here nativeSendLog() would ask Java for the date and send nothing; the value also
        // becomes entry 0 of the snapshot.
        TamblinPlatform::setLongForKey("ReturnServerLoginDate2", 1700000123);
    }

    AdSourceData* data() { return AdSourceData::getInstance(); }
    int logsState()
    {
        return AdSourceNetStates::getInstance()->getNetState(adsource::ADSOURCE_NET_TYPE_LOGS);
    }
    // Counts what reached the gateway since the last clearRequests(), refused uploads included.
    size_t uploads() const { return received(kRemain, "307").size(); }
    std::string uuid() { return TamblinFile::getInstance()->getRandomUUID(); }

    // The type is the origin's number: 0 Facebook, 1 the own server, 3 the Play referrer, 4 the
    // Google conversion. Campaign and deep link are fixed texts without a place in the 30 entries,
    // so one turning up there would break the full comparison in the first test.
    static adsource::AdSource* source(int type, const std::string& channel, const std::string& from,
                                      const std::string& creative, const std::string& country, float price)
    {
        adsource::AdSource* s = adsource::AdSource::create();
        s->init(type, channel, from, creative, country, "campaign", "deeplink", price);
        return s;
    }

    void receive(const char* api, adsource::AdSource* s)
    {
        AdSourceUtils::getInstance()->receiveAdSource(api, s);
    }
};

TEST_F(AttributionLogsTest, TheSnapshotOfAPlayerWithOnlyAnOwnServerSource)
{
    startGateway();
    receive("s2s", source(1, "ownch", "from1", "cre1", "FR", 0.75f));
    nativeSendLog();
    // The state changes inside the call, before any reply; that is what holds back a second upload
    // in the same frame.
    EXPECT_EQ(logsState(), adsource::ADSOURCE_NET_STATE_SENDING);
    settle();
    const auto sent = received(kRemain, "307");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].param("test"), "1");
    // The compact form: "i" before "p", the server date an integer.
    EXPECT_EQ(sent[0].param("data").rfind("[{\"i\":[1700000123,\"" + uuid() + "\",\"ad-id-1\",\"ownch\"", 0),
              0u);
    // These five values are expected twice, as the current source and in the own server's block,
    // because the one source received fills both.
    const Json own[] = {Json("ownch"), Json("from1"), Json("cre1"), Json("FR"), Json(0.75)};
    Json::array expected = {Json(1700000123), Json(uuid()), Json("ad-id-1")};
    expected.insert(expected.end(), own + 0, own + 5);                        // 3 to 7: the current source
    expected.insert(expected.end(), 4, Json(""));                             // 8 to 11
    expected.insert(expected.end(), {Json(""), Json(""), Json(""), Json(0)}); // 12 to 15: Facebook
    expected.insert(expected.end(), own + 0, own + 5);                        // 16 to 20: the own server
    expected.insert(expected.end(), {Json(""), Json(""), Json(""), Json(0)}); // 21 to 24: reserved
    expected.insert(expected.end(), {Json(""), Json(""), Json(""), Json(0)}); // 25 to 28: Play referrer
    expected.push_back(Json(""));                                             // 29
    // 3 + 5 + 4 + 4 + 5 + 4 + 4 + 1 entries make 30. The position gives an entry its meaning, so
    // one left out would shift those after it.
    ASSERT_EQ(expected.size(), 30u);
    EXPECT_EQ(dataObject(sent[0]),
              Json(Json::object{{"i", Json(expected)}, {"p", Json("com.plumora.candy")}}));
    EXPECT_TRUE(data()->isLogSynched());
    EXPECT_EQ(logsState(), adsource::ADSOURCE_NET_STATE_DONE);

    // Nothing changed since: no request.
    nativeSendLog();
    settle();
    EXPECT_EQ(uploads(), 1u);
}

TEST_F(AttributionLogsTest, EveryOriginHasItsBlockAndTheCurrentSourceLeads)
{
    startGateway();
    // The four sources share no text and no price, so a value that lands in the wrong block shows
    // up.
    receive("facebook_api", source(0, "facebook", "pa", "vid", "US", 0.5f));
    receive("s2s", source(1, "ownch", "f1", "c1", "DE", 0.25f));
    receive("google_ref_api", source(3, "google-play", "rf", "rc", "GB", 2.f));
    receive("google_s2s_api", source(4, "gch", "camp", "mat", "BR", 1.5f));
    nativeSendLog();
    settle();
    ASSERT_EQ(uploads(), 1u);
    const Json::array i = dataObject(received(kRemain, "307")[0])["i"].array_items();
    ASSERT_EQ(i.size(), 30u);
    // Joins the entries between two positions, both included, with a comma after each. Numbers go
    // through std::to_string with its six decimals, so a price of 1.5 reads "1.500000,", and an
    // empty text leaves just its comma.
    auto texts = [&i](size_t from, size_t to) {
        std::string out;
        for (size_t k = from; k <= to; ++k)
            out += (i[k].is_string() ? i[k].string_value() : std::to_string(i[k].number_value())) + ",";
        return out;
    };
    EXPECT_EQ(texts(3, 7), "gch,camp,mat,BR,1.500000,")
        << "the Google conversion, as the current source only";
    // The blocks of Facebook and the Play referrer have four entries and no channel; the own
    // server's has five and begins with the channel.
    EXPECT_EQ(texts(12, 15), "pa,vid,US,0.500000,");
    EXPECT_EQ(texts(16, 20), "ownch,f1,c1,DE,0.250000,");
    EXPECT_EQ(texts(21, 24), ",,,0.000000,");
    EXPECT_EQ(texts(25, 28), "rf,rc,GB,2.000000,");
}

TEST_F(AttributionLogsTest, UploadsInFlightDatesAndIdsDecideWhetherOneIsSent)
{
    startGateway();
    data()->addAndSaveLog("changed");
    // Two calls while the first is in flight: one request; the flag stays unsynched after it.
    nativeSendLog();
    nativeSendLog();
    settle();
    EXPECT_EQ(uploads(), 1u);
    EXPECT_FALSE(data()->isLogSynched());
    // This call finds the earlier upload finished and the flag still unsynched, so it sends again,
    // and now the flag settles.
    nativeSendLog();
    settle();
    EXPECT_EQ(uploads(), 2u);
    EXPECT_TRUE(data()->isLogSynched());

    // A refused upload fails and the next call tries again.
    data()->addAndSaveLog("changed again");
    // The transfer itself succeeds and only the status refuses. One scripted reply covers one
    // request, so the retry gets the gateway's usual answer: uploads go from 2 to 3, refused, and
    // then to 4.
    gateway.script("GET", kRemain, PublisherGateway::Reply::json("{\"status\":0}"));
    nativeSendLog();
    settle();
    EXPECT_EQ(logsState(), adsource::ADSOURCE_NET_STATE_FAILED);
    EXPECT_FALSE(data()->isLogSynched());
    nativeSendLog();
    settle();
    EXPECT_EQ(uploads(), 4u);
    EXPECT_TRUE(data()->isLogSynched());

    // No server date yet: it is asked for and nothing is sent; once stored, the next call uploads.
    data()->addAndSaveLog("x");
    TamblinPlatform::setLongForKey("ReturnServerLoginDate2", 0);
    nativeSendLog();
    settle();
    EXPECT_EQ(uploads(), 4u);
    EXPECT_EQ(callCount("requestServerDate"), 1);
    TamblinPlatform::setLongForKey("ReturnServerLoginDate2", 1700000999);
    nativeSendLog();
    settle();
    EXPECT_EQ(uploads(), 5u);
    // Entry 0 is the date stored just before this upload, not the one from SetUp().
    EXPECT_EQ(dataObject(received(kRemain, "307").back())["i"][0], Json(1700000999));

    // Only "adsource_idfa_real" counts as the advertising id.
    data()->addAndSaveLog("y");
    // The date is present this time, so the missing id alone stops the upload, and the count of
    // date requests stays at 1.
    setIdfa("");
    UserDefault::getInstance()->setStringForKey("adsource_idfa", "old-key-id");
    nativeSendLog();
    settle();
    EXPECT_EQ(uploads(), 5u);
    EXPECT_EQ(callCount("requestServerDate"), 1);
}

TEST_F(AttributionLogsTest, CraftedTextsFromReferrersAndTheServerChangeNoOtherParameter)
{
    // 15 bytes with characters that matter to a URL or to JSON, then 5000 more, so that length is
    // tested too. There is no raw "&", which would end the "pid" within the deep link; the own
    // server's channel below brings one.
    const std::string crafted = "a#b c\"d}]%26+=?" + std::string(5000, 'x');
    PublisherRouteOptions routes;
    routes.attributionData = Json(Json::array{Json("own&act=999#f y"), Json(""), Json(""), Json("US"),
                                              Json("1"), Json(""), Json(""), Json(""), Json("0")})
                                 .dump();
    startGateway(routes);
    AdSourceUtils::callS2SApi();
    settle();
    // The deep link carries the crafted "pid": the current source is now Facebook's, so the ignore report
    // leaves.
    answerFacebook((std::string(adsource::FB_DEEPLINK_PREFIX) + "?pid=" + crafted + "&country=US").c_str());
    settle();
    nativeSendLog();
    settle();

    // "act" is in this set already, so a second "act" slipped in by a text would not show here;
    // the values read back below cover that case.
    const std::set<std::string> onlyTheirs = {"act", "data", "test"};
    for (const char* act : {"114", "112"}) {
        const auto sent = received(kAdTrack, act);
        ASSERT_EQ(sent.size(), 1u) << act;
        std::set<std::string> keys;
        for (const auto& [key, value] : sent[0].params)
            keys.insert(key);
        EXPECT_EQ(keys, onlyTheirs) << act;
    }
    // Unescaped, the "&" would end the data after "own" and leave broken JSON, so the whole
    // channel coming back shows that it was escaped.
    EXPECT_EQ(dataObject(received(kAdTrack, "112")[0])["cn"].string_value(), "own&act=999#f y");
    const auto logs = received(kRemain, "307");
    ASSERT_EQ(logs.size(), 1u);
    std::set<std::string> keys;
    for (const auto& [key, value] : logs[0].params)
        keys.insert(key);
    EXPECT_EQ(keys, onlyTheirs);
    EXPECT_EQ(logs[0].param("act"), "307");
    EXPECT_EQ(logs[0].param("test"), "1");
    const Json::array i = dataObject(logs[0])["i"].array_items();
    ASSERT_EQ(i.size(), 30u);
    // The crafted value arrives as it was, held to the record's bound.
    EXPECT_EQ(i[4].string_value(), crafted.substr(0, adsource::AdSource::kMaxTextBytes));
    // Entry 4 belongs to the current source and entry 12 to Facebook's own record; they agree
    // because Facebook leads.
    EXPECT_EQ(i[12].string_value(), i[4].string_value());
    EXPECT_EQ(i[16].string_value(), "own&act=999#f y");
}

TEST_F(AttributionLogsTest, TheDesktopJavaSideAnswersFromItsSettings)
{
    startGateway();
    struct Case
    {
        const char* what;
        const char* referrer;
        const char* broadcast;
        const char* deeplink;
        // An empty referrer counts as an answer and still makes origin 3 current, with an empty
        // channel.
        int currentOrigin;
        std::string currentChannel;
        std::string storedReferrerChannel; // the last Play referrer record
    };
    // Needs a name of its own, because the third case keeps a pointer to its characters.
    const std::string link = std::string(adsource::FB_DEEPLINK_PREFIX) + "?pid=p&video=v&country=US&price=1";
    const Case cases[] = {
        {"no settings: no referrer", "", "", "", 3, "", ""},
        {"a Play referrer", "utm_source=google-play&utm_medium=organic", "", "", 3, "google-play",
         "google-play"},
        {"Facebook first, then the referrer", "utm_source=google-play", "", link.c_str(), 0, "facebook",
         "google-play"},
        {"a broadcast after the empty referrer", "", "utm_source=bc", "", 3, "", "bc"},
    };
    for (const Case& c : cases) {
        // Clears the finished flags of the case before, which would keep the origins from being
        // asked again. quiet() is not repeated after it, so the desktop's Java class does the
        // answering.
        freshInstall();
        gateway.clearRequests();
        // The wiped store needs the id again. The date stays unset, so the round has to fetch it
        // before the snapshot can leave.
        setIdfa("ad-id-1");
        DesktopPlatform::setSetting("install_referrer", c.referrer);
        DesktopPlatform::setSetting("install_referrer_broadcast", c.broadcast);
        DesktopPlatform::setSetting("facebook_deeplink", c.deeplink);
        AdSourceUtils::getInstance()->requestAllSource();
        for (int k = 0; k < 4; ++k)
            settle();
        AdSourceUtils* u = AdSourceUtils::getInstance();
        EXPECT_EQ(u->getMaxPrioritySource()->fromType, c.currentOrigin) << c.what;
        EXPECT_EQ(u->getCurrentChannel(), c.currentChannel) << c.what;
        EXPECT_TRUE(data()->isSourceRequestFinished(0)) << c.what;
        EXPECT_TRUE(data()->isSourceRequestFinished(3)) << c.what;
        // A broadcast shares origin 3 with the referrer API. In the last case it overwrites that
        // origin's record with "bc", while the empty referrer, of equal priority, stays current.
        EXPECT_EQ(data()->getSource(3)->channel, c.storedReferrerChannel) << c.what;
        // The round ends with the own server asked and the snapshot uploaded, once the date is stored.
        EXPECT_EQ(received(kAdTrack, "114").size(), 1u) << c.what;
        EXPECT_EQ(uploads(), 1u) << c.what;
        EXPECT_NE(TamblinPlatform::getLongForKey("ReturnServerLoginDate2", 0), 0) << c.what;
    }
}

} // namespace
