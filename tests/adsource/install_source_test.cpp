/*
 * Covers how an install source record is built, ranked, stored and read back, and how referrer
 * texts are split into its fields. Records go from make() through the AdSourceData singleton into
 * UserDefault, and the tests look at both ends: the raw text under a key and the record that comes
 * back, flattened by fields(). The parser tests at the end use plain TEST because they call free
 * functions and touch no store. Keys, member order and byte limits in the expectations are the
 * stored format itself, so changing one changes how data already written is read.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../stats/stats_fixture.h"
#include "TamblinClass/AdSource/AdSource.h"
#include "TamblinClass/AdSource/AdSourceData.h"
#include "TamblinClass/AdSource/AdSourceParsers.h"
#include "base/UserDefault.h"

using adsource::AdSource;
using adsource::AdSourceData;
using fenmo2d::UserDefault;

namespace {

class InstallSourceTest : public stats_test::StatsTest
{
  protected:
    // Asks for the singleton on each call instead of keeping a pointer, so a test can go on using
    // it after restartStats().
    AdSourceData* data() { return AdSourceData::getInstance(); }
    UserDefault* store() { return UserDefault::getInstance(); }

    // The trailing parameters default to empty and 0, so a case names just the fields it is about.
    // Creation and init() are two steps, and no test here deletes the result.
    static AdSource* make(int type, const std::string& channel, const std::string& from = "",
                          const std::string& creative = "", const std::string& country = "",
                          const std::string& campaign = "", const std::string& deeplink = "",
                          float price = 0.f)
    {
        AdSource* source = AdSource::create();
        source->init(type, channel, from, creative, country, campaign, deeplink, price);
        return source;
    }

    // Joins the eight fields with bars in a fixed order, price last. Empty fields leave their bars
    // standing, so the empty record reads "99|||||||0" and a value that lands in the wrong field
    // shows up as a mismatch.
    static std::string fields(const AdSource* s)
    {
        char price[32];
        // Nine significant digits tell any two floats apart: 0.3f prints as 0.300000012, not as
        // 0.3.
        std::snprintf(price, sizeof(price), "%.9g", static_cast<double>(s->price));
        return std::to_string(s->fromType) + "|" + s->channel + "|" + s->subChannelFrom + "|" +
               s->subChannelCreative + "|" + s->country + "|" + s->campaignId + "|" + s->fbDeeplink + "|" +
               price;
    }
};

TEST_F(InstallSourceTest, AStoredRecordHasExactlyTheEightKeysInOrderAndRoundTripsAcrossARestart)
{
    const std::string link = std::string(adsource::FB_DEEPLINK_PREFIX) + "?pid=pa&creative_name=cr";
    // The type is also the end of the key: type 0 is written under asd213_b1_0, which is where
    // getSource(0) looks.
    data()->saveAdSource(make(0, "facebook", "pa", "cr", "JP", "cx", link, 0.3f));
    // The compact form: members in byte order, the float widened to double with every digit.
    EXPECT_EQ(store()->getStringForKey("asd213_b1_0"),
              "{\"c\":\"JP\",\"ch\":\"facebook\",\"cmpid\":\"cx\",\"fbdl\":\"" + link +
                  "\",\"ft\":0,\"p\":0.30000001192092896,\"scc\":\"cr\",\"scf\":\"pa\"}");
    // The restart comes before the read so that the record has to be rebuilt from the stored text
    // and not taken from an object still in memory.
    restartStats();
    const AdSource* read = AdSourceData::getInstance()->getSource(0);
    EXPECT_EQ(fields(read), "0|facebook|pa|cr|JP|cx|" + link + "|0.300000012");
    // Exact equality holds here: 0.30000001192092896 is the double value of 0.3f, and narrowing it
    // gives the same float again.
    EXPECT_EQ(read->price, 0.3f);

    // The current record has its own key.
    AdSourceData::getInstance()->saveMaxPrioritySource(make(4, "g", "", "", "", "", "", 1.5f));
    EXPECT_EQ(fields(AdSourceData::getInstance()->getMaxPrioritySource()), "4|g||||||1.5");
}

TEST_F(InstallSourceTest, UnreadableStoredRecordsReadAsTheEmptyRecord)
{
    struct Case
    {
        const char* stored;
        const char* fields;
    };
    // The first text has no "cmpid" and no "fbdl" and is still accepted with both fields empty, so
    // these two are optional. A missing "ch", a text for "ft" or a null for "p" rejects the whole
    // record, not just that member.
    const Case cases[] = {
        {"{\"c\":\"US\",\"ch\":\"x\",\"ft\":1,\"p\":2,\"scc\":\"b\",\"scf\":\"a\"}", "1|x|a|b|US|||2"},
        {"{}", "99|||||||0"},
        {"not json", "99|||||||0"},
        {"[1,2]", "99|||||||0"},
        {"\"text\"", "99|||||||0"},
        // A member missing, or of another type: read as nothing stored.
        {"{\"c\":\"US\",\"ft\":1,\"p\":2,\"scc\":\"b\",\"scf\":\"a\"}", "99|||||||0"},
        {"{\"c\":\"US\",\"ch\":\"x\",\"ft\":\"1\",\"p\":2,\"scc\":\"b\",\"scf\":\"a\"}", "99|||||||0"},
        {"{\"c\":\"US\",\"ch\":\"x\",\"ft\":1,\"p\":null,\"scc\":\"b\",\"scf\":\"a\"}", "99|||||||0"},
    };
    for (const Case& c : cases) {
        // Writes past saveAdSource() to plant texts that saving would not produce. The same key is
        // reused for each case, so getSource() has to follow the store and may not answer with a
        // record it parsed earlier.
        store()->setStringForKey("asd213_b1_1", c.stored);
        const AdSource* read = data()->getSource(1);
        EXPECT_EQ(fields(read), c.fields) << c.stored;
        // The accepted record has type 1 and ranks 2. The fallback has type 99 and ranks 0, below
        // types 0 to 4, so it cannot displace a real source.
        EXPECT_EQ(read->getPriority(), read->fromType == 99 ? 0 : 2) << c.stored;
    }
}

TEST_F(InstallSourceTest, AnEmptyStoreHasNoSourceNoFinishedRequestAndASynchedLog)
{
    // With nothing stored the getter still returns a record to read from, not null; its type is
    // what marks it as empty.
    const AdSource* current = data()->getMaxPrioritySource();
    EXPECT_EQ(current->fromType, adsource::AD_SOURCE_FROM_TYPE_NONE);
    EXPECT_EQ(current->getPriority(), 0);
    EXPECT_TRUE(data()->isLogSynched());
    EXPECT_FALSE(data()->isIgnoreS2SRequestSent());
    for (int type = 0; type <= 4; ++type)
        EXPECT_FALSE(data()->isSourceRequestFinished(type)) << type;
    // The finished flags are kept per type: setting 3 writes asd213_c1_3 and leaves type 4 as it
    // was.
    data()->setSourceReuestFinished(3);
    EXPECT_TRUE(store()->getBoolForKey("asd213_c1_3"));
    EXPECT_FALSE(data()->isSourceRequestFinished(4));
}

TEST_F(InstallSourceTest, PrioritiesByOriginAndTheFacebookChannel)
{
    struct Case
    {
        int type;
        const char* channel;
        int priority;
    };
    // Type 1 stays at 2 even for "facebook", while types 2 and 3 rise from 1 to 3 for it. The
    // channel must match byte for byte: a capital letter or a trailing space keeps type 3 at 1.
    // Types outside 0 to 4 give 0 whatever the channel.
    const Case cases[] = {
        {0, "facebook", 3}, {0, "x", 3},         {1, "facebook", 2}, {1, "", 2},          {2, "facebook", 3},
        {2, "x", 1},        {3, "facebook", 3},  {3, "Facebook", 1}, {3, "facebook ", 1}, {3, "", 1},
        {4, "x", 4},        {99, "facebook", 0}, {5, "facebook", 0}, {-1, "", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(make(c.type, c.channel)->getPriority(), c.priority) << c.type << " " << c.channel;
    EXPECT_EQ(AdSource::getPriorityByFromType(5), 0);
    EXPECT_EQ(AdSource::getPriorityByFromType(-1), 0);
    EXPECT_EQ(AdSource::getPriorityByFromType(99), 0);
}

TEST_F(InstallSourceTest, TheShortenedDeepLink)
{
    const std::string prefix = adsource::FB_DEEPLINK_PREFIX;
    auto letters = [](size_t n) { return std::string(n, 'q'); };
    struct Case
    {
        const char* what;
        std::string link, from, creative;
        std::string expected;
    };
    // With 90 letters, what remains after the creative is removed is "?pid=pa&x=" plus the
    // letters, 10 + 90 = 100 bytes. That is the largest size that needs no further step, so the
    // pid stays.
    const std::string newer = prefix + "?pid=pa&creative_name=cr&x=" + letters(90);
    const std::string older = prefix + "?pid=pa&video=vv&x=" + letters(90);
    const std::string utf8 =
        letters(98) + "\xC3\xA9" + letters(10); // the 2-byte character spans bytes 98 and 99
    // Removal goes prefix, creative or video, pid, and a plain cut comes last. In the
    // "creative_name anywhere" case 19 + 85 = 104 bytes are left after the creative, so the pid
    // goes too and 13 + 85 = 98 remain. The limit for leaving a link alone is 100 bytes, but a cut
    // goes down to 99: 101 letters become 99.
    const Case cases[] = {
        {"100 bytes", letters(100), "", "", letters(100)},
        {"101 bytes, nothing removable", letters(101), "", "", letters(99)},
        {"the prefix twice", prefix + letters(60) + prefix + letters(30), "", "", letters(90)},
        {"newer form: the creative goes", newer + "&creative_name=cr", "pa", "cr",
         "?pid=pa&x=" + letters(90)},
        {"older form: the video goes", older, "pa", "vv", "?pid=pa&x=" + letters(90)},
        {"creative_name anywhere: the video piece stays",
         prefix + "?pid=pa&video=cr&x=" + letters(85) + "&creative_name=cr", "pa", "cr",
         "?&video=cr&x=" + letters(85)},
        {"then the pid", "?pid=pa&x=" + letters(95), "pa", "", "?&x=" + letters(95)},
        {"cut on a character boundary", utf8, "", "", letters(98)},
    };
    for (const Case& c : cases) {
        const AdSource* s = make(0, "facebook", c.from, c.creative, "", "", c.link);
        EXPECT_EQ(s->getProcessedFbDeeplink(), c.expected) << c.what;
        // Checked apart from the expected text, so that an expectation which is itself too long
        // cannot pass.
        EXPECT_LE(s->getProcessedFbDeeplink().size(), 100u) << c.what;
    }
}

TEST_F(InstallSourceTest, OutsideTextsAreHeldToTheirBoundOnACharacterBoundary)
{
    // The euro sign takes 3 bytes and starts at the last byte allowed. A plain cut at
    // kMaxTextBytes would keep a third of it, so it is dropped whole and the result is one byte
    // under the bound.
    const std::string longText = std::string(AdSource::kMaxTextBytes - 1, 'a') + "\xE2\x82\xAC" + "tail";
    const AdSource* s = make(1, longText, longText, longText, longText, longText,
                             std::string(AdSource::kMaxDeeplinkBytes + 5, 'd'));
    const std::string expected(AdSource::kMaxTextBytes - 1, 'a');
    for (const std::string* field :
         {&s->channel, &s->subChannelFrom, &s->subChannelCreative, &s->country, &s->campaignId})
        EXPECT_EQ(*field, expected);
    EXPECT_EQ(s->fbDeeplink, std::string(AdSource::kMaxDeeplinkBytes, 'd'));
}

TEST_F(InstallSourceTest, TheTrailCutsLongEntriesAndStopsAtTwoThousandBytes)
{
    // A two-part entry of 500 bytes is whole; of 501 it is 499 bytes and "_cutted".
    const std::string tag = "tag";
    // Set to true first, so that the check after the entry shows that adding to the trail clears
    // the flag.
    data()->setLogSynched(true);
    // The counted length is tag, "@_@" and text, here 3 + 3 + 494 = 500. The "@@_@@" in front of
    // the entry is not part of it.
    data()->addAndSaveLog(tag, std::string(500 - tag.size() - 3, 'x'));
    EXPECT_EQ(data()->getSourceLogString(), "@@_@@tag@_@" + std::string(494, 'x'));
    EXPECT_FALSE(data()->isLogSynched());
    // Emptying the stored key is enough to start a new trail, since the next entry is appended to
    // what the store holds.
    store()->setStringForKey("adsource_logs2", "");
    data()->addAndSaveLog(tag, std::string(495, 'x'));
    EXPECT_EQ(data()->getSourceLogString(), "@@_@@tag@_@" + std::string(493, 'x') + "_cutted");
    // A character that the cut would split is left out whole.
    store()->setStringForKey("adsource_logs2", "");
    // The two-byte character fills bytes 498 and 499 of a 502-byte entry. A cut after 499 bytes
    // would split it, so 498 bytes stay: 6 for tag and separator and 492 letters.
    data()->addAndSaveLog(tag, std::string(492, 'x') + "\xC3\xA9" + "yy");
    EXPECT_EQ(data()->getSourceLogString(), "@@_@@tag@_@" + std::string(492, 'x') + "_cutted");

    // The check is made before appending: 1999 bytes take one more entry, 2000 none.
    store()->setStringForKey("adsource_logs2", std::string(1999, 't'));
    data()->setLogSynched(true);
    // The trail may therefore end above the limit: 1999 + 8 = 2007 bytes here.
    data()->addAndSaveLog("one");
    EXPECT_EQ(data()->getSourceLogString(), std::string(1999, 't') + "@@_@@one");
    EXPECT_FALSE(data()->isLogSynched());
    store()->setStringForKey("adsource_logs2", std::string(2000, 't'));
    data()->setLogSynched(true);
    // At the limit both forms of the call drop their entry, and the flag stays true because there
    // is nothing new to send.
    data()->addAndSaveLog("two");
    data()->addAndSaveLog("tag", "three");
    EXPECT_EQ(data()->getSourceLogString(), std::string(2000, 't'));
    EXPECT_TRUE(data()->isLogSynched());
}

TEST(ReferrerParsers, QueryParameters)
{
    struct Case
    {
        const char* text;
        const char* name;
        const char* value;
    };
    // A value runs to the next '&' or to the end of the text, and a '#' does not end it. A missing
    // name, an empty value and a name without '=' all give "", so a caller cannot tell them apart.
    const Case cases[] = {
        {"utm_source=google-play&utm_medium=organic", "utm_source", "google-play"},
        {"utm_source=google-play&utm_medium=organic", "utm_medium", "organic"},
        {"abcutm_source=x", "utm_source", "x"}, // a key that ends another name matches
        {"a=1&b=", "b", ""},
        {"a=1", "b", ""},
        {"b", "b", ""},
        {"", "b", ""},
        {"b=%20x+y#z&c", "b", "%20x+y#z"}, // nothing is decoded
        {"b=1&b=2", "b", "1"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(adsource::readUrlParam(c.text, c.name), c.value) << c.text << " / " << c.name;
}

TEST(ReferrerParsers, TheChannelOfAPlayReferrerByTheFirstRuleThatApplies)
{
    const std::string fb = adsource::FB_DEEPLINK_PREFIX;
    struct Case
    {
        std::string referrer;
        std::string channel;
    };
    // The channel is not always a value from the text: "gclid", "mat_click_id" and "adsplayload"
    // give their own names, and "campaigntype=a" is returned as the whole piece. Names are
    // case-sensitive, so "Utm_source" finds nothing.
    const Case cases[] = {
        {"", ""},
        {"utm_source=google-play&utm_medium=organic", "google-play"},
        {"utm_source=&gclid=abc", ""}, // an empty utm_source, and "gclid" not at the start
        {"gclid=abc", "gclid"},
        {"x=1&gclid=abc", ""},
        {fb + "?pid=p&utm_source=fbads", "fbads"}, // rule 2 before rule 3
        {fb + "?pid=p", "facebook"},
        {"x" + fb, ""}, // the prefix only counts at the start
        {"a=1&mat_click_id=5", "mat_click_id"},
        {"q&adsplayload=CAE123", "adsplayload"},
        {"adsplayload=CAF", ""},
        {"x&campaigntype=a&network=g", "campaigntype=a"},
        {"campaigntype=a&network", ""},
        {"pcampaignid=inline|youtubeads&x", "youtubeads"},
        {"gclidx", "gclid"},
        {"mat_click_id&gclid", "mat_click_id"}, // rule 4 before rule 8
        {"Utm_source=x", ""},
    };
    for (const Case& c : cases) {
        // Both entry points run over the same table, so a rule changed in one has to change in the
        // other as well.
        EXPECT_EQ(adsource::parseGoogleReferrerBoradcast(c.referrer), c.channel) << c.referrer;
        EXPECT_EQ(adsource::parseGoogleReferrerApi(c.referrer), c.channel) << c.referrer;
    }
}

TEST(ReferrerParsers, BothFacebookDeepLinkForms)
{
    const std::string fb = adsource::FB_DEEPLINK_PREFIX;
    struct Case
    {
        std::string link;
        std::string from, creative, country, campaign, deeplink;
        float price;
    };
    const std::string older = fb + "?pid=pa&video=vid7&country=US&price=0.5&campaign_id=cx";
    // Carries price=9 next to ecpm=2.25 so that the expected 2.25 shows which of the two counts in
    // this form.
    const std::string newer = fb + "?pid=pa&creative_name=cr&country=US&ecpm=2.25&price=9&campaign_id=cx";
    // The presence of creative_name selects the newer form: creative comes from it, price from
    // ecpm, and the deep link is set to the whole text. Without it, creative comes from video,
    // price from price, and the caller's deep link is kept. A number is read as far as it goes, so
    // "2.5x" gives 2.5 and "abc" gives 0.
    const Case cases[] = {
        {older, "pa", "vid7", "US", "cx", "caller's", 0.5f},
        {newer, "pa", "cr", "US", "cx", newer, 2.25f},
        {fb + "?price=abc", "", "", "", "", "caller's", 0.f},
        {fb + "?price=2.5x", "", "", "", "", "caller's", 2.5f},
        {fb + "?creative_name=c&ecpm=", "", "c", "", "", fb + "?creative_name=c&ecpm=", 0.f},
        // Numbers no record could store are taken as 0.
        {fb + "?price=nan", "", "", "", "", "caller's", 0.f},
        {fb + "?price=1e999", "", "", "", "", "caller's", 0.f},
    };
    for (const Case& c : cases) {
        // Every output starts with a value of its own, so an expected "" or 0 proves that the
        // parser clears what the link does not carry.
        std::string from = "f", creative = "c", country = "k", campaign = "m", deeplink = "caller's";
        float price = 7.f;
        adsource::parseFacebookApiReferrer(c.link, from, creative, country, price, campaign, deeplink);
        EXPECT_EQ(from, c.from) << c.link;
        EXPECT_EQ(creative, c.creative) << c.link;
        EXPECT_EQ(country, c.country) << c.link;
        EXPECT_EQ(campaign, c.campaign) << c.link;
        EXPECT_EQ(deeplink, c.deeplink) << c.link;
        EXPECT_EQ(price, c.price) << c.link;
    }
    // A text that does not begin with the prefix changes nothing, also when it holds it further on.
    for (const std::string& text : {std::string("pid=pa&video=v"), "x" + older}) {
        std::string from = "f", creative = "c", country = "k", campaign = "m", deeplink = "d";
        float price = 7.f;
        adsource::parseFacebookApiReferrer(text, from, creative, country, price, campaign, deeplink);
        // One distinct letter for each variable lets a single comparison cover all five.
        EXPECT_EQ(from + creative + country + campaign + deeplink, "fckmd") << text;
        EXPECT_EQ(price, 7.f);
    }
}

} // namespace
