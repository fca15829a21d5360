/*
 * Tests the TamblinAd model against a local gateway and a writable test folder. A list reply goes
 * through handleAdListReply, which stores the items and starts package downloads. An item is a
 * triple of product id, ads id and location; the location is a URL until the package is unpacked
 * and the folder's name afterwards. The icon and resource getters read from that folder. Downloads
 * end later, so the tests wait for them before they check the stored list, the events, the log and
 * the gateway's requests.
 */
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "TamblinClass/Tool/TamblinTool.h"
#include "TamblinClass/Tool/UrlEncodeHelper.h"
#include "housead_fixture.h"

namespace {

using sdk_test::HouseAdTest;

class HouseAdModel : public HouseAdTest
{
  protected:
    void SetUp() override
    {
        HouseAdTest::SetUp();
        TamblinTool::SetLogMode(true);
    }
    void TearDown() override
    {
        TamblinTool::SetLogMode(false);
        HouseAdTest::TearDown();
    }

    // Runs until n downloads ended (each one's last text is logged once).
    void waitForDownloads(int n)
    {
        // Failures count as ended too, so a refused package does not hang the wait, and n = 0 is
        // met at once. The counts cover the log since the last clear(), which is why the loops
        // call clear() before each case: otherwise an earlier case's download would satisfy the
        // wait.
        waitUntil([&] {
            return count("responseStr:DOWNLOAD_SCUESS") + count("responseStr:DOWNLOAD_FAIL") >= n;
        });
    }
};

// Folder listings come in no fixed order, so the names are sorted before they are compared.
std::vector<std::string> sorted(const json11::Json& names)
{
    std::vector<std::string> out;
    for (const auto& n : names.array_items())
        out.push_back(n.string_value());
    std::sort(out.begin(), out.end());
    return out;
}

// ---- the list reply ----

TEST_F(HouseAdModel, TheListReplyReplacesKeepsOrClearsTheList)
{
    // old.zip is really served, so its download succeeds. p1.zip and p2.zip get a URL but no
    // package, so their downloads end in failure and the stored items keep their URLs.
    const std::string oldUrl = servePackage("old.zip", completePackage("old"));
    const std::string oldItem = json11::Json(json11::Json::array{"com.old", "o1", oldUrl}).dump();
    const std::string u1 = packageUrl("p1.zip"), u2 = packageUrl("p2.zip"), u7 = packageUrl("ad7.zip");
    auto apps = [](const std::vector<std::array<std::string, 3>>& list) {
        json11::Json::array out;
        for (const auto& a : list)
            out.push_back(json11::Json::object{{"productId", a[0]}, {"adsId", a[1]}, {"Path", a[2]}});
        return json11::Json(out).dump();
    };
    struct Case
    {
        const char* what;
        std::string reply;
        bool installedApp;
        bool ad7Folder;
        std::string stored; // after the downloads ended
        // Ids in a config event are joined with a comma before each one, as in ",a1,a2". When the
        // sole app offered is already installed, no id is left and the event ends after "114 ".
        std::vector<std::string> events;
        const char* logged;
        int downloads; // downloads that ran
    };
    const std::string kept = "[[\"com.old\", \"o1\", \"old\"]]"; // the kept item, downloaded and unpacked
    // The outcomes fall into three groups. A failed reply (wrong status, status "1" as text
    // instead of the number 1, no JSON, no network) keeps the stored item and still downloads its
    // package. A good status without usable data empties the list. A good list replaces it, minus
    // the apps already installed.
    const std::vector<Case> cases = {
        {"status 0", "{\"status\":0}", false, false, kept, {"download 114 o1"}, "TamblinAd_发送失败2", 1},
        {"status as text", "{\"status\":\"1\",\"data\":\"\"}", false, false, kept, {"download 114 o1"}, "TamblinAd_发送失败2", 1},
        {"not JSON", "<html>busy</html>", false, false, kept, {"download 114 o1"}, "TamblinAd_发送失败1", 1},
        {"no network", "NETWORK_FAIL", false, false, kept, {"download 114 o1"}, "TamblinAd_发送失败1", 1},
        {"no data", "{\"status\":1}", false, false, "[]", {}, "TamblinAd_没有广告", 0},
        {"data not JSON", listReply("not json"), false, false, "[]", {}, "TamblinAd_没有广告2", 0},
        {"only app installed", listReply(apps({{"com.inst", "i1", u1}})), true, false, "[]", {"config 114 "},
         "TamblinAd_已安装productId:com.inst", 0},
        {"two apps", listReply(apps({{"com.p1", "a1", u1}, {"com.p2", "a2", u2}})), false, false,
         json11::Json(json11::Json::array{json11::Json::array{"com.p1", "a1", u1},
                                          json11::Json::array{"com.p2", "a2", u2}})
             .dump(),
         {"config 114 ,a1,a2"}, "TamblinAd_mAdDataArray", 2},
        {"folder already there", listReply(apps({{"com.p7", "a7", u7}})), false, true, "[[\"com.p7\", \"a7\", \"ad7\"]]",
         {"config 114 ,a7"}, "TamblinAd_mAdDataArray", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // An old or ad7 folder left by an earlier case would count as unpacked, and a download
        // that this case expects would not run.
        std::filesystem::remove_all(writable + "old");
        std::filesystem::remove_all(writable + "ad7");
        if (c.ad7Folder) makeCompleteFolder("ad7");
        installed = c.installedApp ? std::set<std::string>{"com.inst"} : std::set<std::string>{};
        storeList("114", "[" + oldItem + "]");
        TamblinFile::getInstance()->setAdPackageSet("[]");
        events.clear();
        clear();
        gateway.clearRequests();

        TamblinAd ad("114");
        ASSERT_EQ(ad.getAdMaxNum(), 1);
        ad.handleAdListReply(c.reply);
        waitForDownloads(c.downloads);
        EXPECT_EQ(storedList("114"), c.stored);
        EXPECT_EQ(json11::Json(ad.getAdList()).dump(), c.stored);
        EXPECT_EQ(events, c.events);
        EXPECT_TRUE(contains(c.logged)) << joined();
        EXPECT_EQ(int(requestsTo("/housead/old.zip") + requestsTo("/housead/p1.zip") + requestsTo("/housead/p2.zip")),
                  c.downloads);
        EXPECT_EQ(requestsTo("/housead/ad7.zip"), 0u);
        if (c.installedApp) {
            // An installed app still enters the package set, so later requests name it.
            EXPECT_EQ(TamblinFile::getInstance()->getAdPackageSet(), "[\"com.inst\"]");
        }
    }
}

// Sets a fixed clock, level, package set and installed apps, then compares the unscrambled
// payloads as whole strings, so that an added, renamed or reordered field fails. The keys stand in
// byte order, which puts the capital "DeviceID" first.
TEST_F(HouseAdModel, ThePayloadsBeforeScrambling)
{
    wall = 1700000000;
    // wall / 60 is 28333333 minutes, and the first launch lies 2 * 1440 + 5 = 2885 minutes before
    // it. Two whole days have passed and a third has begun, so launchDay is 3.
    TamblinFile::getInstance()->setFirstLaunchMin(static_cast<int>(wall / 60) - 2 * 1440 - 5); // day 3
    TamblinFile::getInstance()->setMaxLevel(12);
    // com.gone is in the package set but not installed, so adPList names com.inst alone.
    TamblinFile::getInstance()->setAdPackageSet("[\"com.inst\",\"com.gone\"]");
    installed = {"com.inst"};
    const std::string lan = TamblinTool::getInstance()->getCurrentLanguageCode();
    TamblinAd ad("114");

    const std::string request = PayloadScramble::unscramble(ad.getRequestAdUrl("114", "portrait", "dev-1"));
    EXPECT_EQ(request, "{\"DeviceID\": \"dev-1\", \"adPList\": [\"com.inst\"], \"country\": \"US\", \"lan\": \"" +
                           lan +
                           "\", \"launchDay\": 3, \"maxLevel\": 12, \"placementId\": \"114\", \"screen\": "
                           "\"portrait\", \"sdkVersion\": 2}");
    const std::string show = PayloadScramble::unscramble(ad.getShowAdUrl("114", "dev-1", "a+1"));
    EXPECT_EQ(show, "{\"DeviceID\": \"dev-1\", \"adsId\": \"a+1\", \"cmd\": \"Impressions\", \"country\": \"US\", "
                    "\"lan\": \"" + lan + "\", \"launchDay\": 3, \"maxLevel\": 12, \"placementId\": \"114\"}");
    const std::string click = PayloadScramble::unscramble(ad.getClickAdUrl("114", "dev-1", "a+1"));
    EXPECT_EQ(click, "{\"DeviceID\": \"dev-1\", \"adsId\": \"a+1\", \"cmd\": \"Click\", \"country\": \"US\", "
                     "\"lan\": \"" + lan + "\", \"launchDay\": 3, \"maxLevel\": 12, \"placementId\": \"114\"}");

    // Every value of the tracking query is URL-encoded: a scrambled id holds '+', '/' and '='.
    const std::string query = ad.getClickAdUrl_s2s("com.p&x=1", "114", "dev-1", "a+1");
    // The query starts with "dd=", three characters, so the scrambled device id is the text from
    // position 3 up to the first '&'. It has to be URL-decoded before it can be unscrambled.
    const size_t amp = query.find('&');
    ASSERT_EQ(query.rfind("dd=", 0), 0u);
    EXPECT_EQ(PayloadScramble::unscramble(UrlEncodeHelper::url_decode(query.substr(3, amp - 3))), "dev-1");
    EXPECT_EQ(query.substr(amp), "&placementId=114&adsId=a%2B1&pn=com.p%26x%3D1&lan=" + UrlEncodeHelper::url_encode(lan) +
                                     "&country=US&launchDay=3&maxLevel=12");
    EXPECT_EQ(query.substr(3, amp - 3).find_first_of("+/="), std::string::npos);
}

TEST_F(HouseAdModel, IndexBoundsAndReports)
{
    // The third item lacks two fields. It still takes index 2, but its id reads "0", just as for
    // the indexes -1 and 3 outside the list.
    storeList("114", "[[\"com.p1\",\"a1\",\"f1\"],[\"com.p2\",\"a2\",\"f2\"],[\"bad\"]]");
    TamblinAd ad("114");
    struct Case
    {
        int index;
        const char* adsId;
    };
    for (const Case& c : std::vector<Case>{{-1, "0"}, {0, "a1"}, {1, "a2"}, {2, "0"}, {3, "0"}}) {
        SCOPED_TRACE(c.index);
        EXPECT_EQ(ad.getAdPlacementIdByMapIndex(c.index), c.adsId);
    }
    EXPECT_EQ(ad.getAdPlacementIdSavedAll(), ",a1,a2,");
    EXPECT_EQ(TamblinAd("empty").getAdPlacementIdSavedAll(), "0");

    // Outside the list (and on a malformed item) nothing is sent and no store page opens.
    for (int index : {-1, 2, 3}) {
        ad.showAd(index);
        ad.clickAd(index);
    }
    settle();
    EXPECT_EQ(gateway.requests().size(), 0u);
    EXPECT_EQ(marketCalls(), 0);

    // A placement that made no request this run reports an empty device id.
    ad.showAd(1);
    ad.clickAd(0);
    settle();
    // The two reports travel side by side: their order of arrival is free.
    auto shows = pushPayloads("105");
    // One push each came from showAd(1) and clickAd(0). The texts are equal up to adsId, so
    // sorting puts the click on "a1" before the impression of "a2".
    ASSERT_EQ(shows.size(), 2u);
    std::sort(shows.begin(), shows.end());
    EXPECT_NE(shows[0].find("\"DeviceID\": \"\", \"adsId\": \"a1\", \"cmd\": \"Click\""), std::string::npos);
    EXPECT_NE(shows[1].find("\"DeviceID\": \"\", \"adsId\": \"a2\", \"cmd\": \"Impressions\""), std::string::npos);
    // The click alone adds a tracking request and opens the store page; showing an ad does
    // neither.
    ASSERT_EQ(requestsTo(kTrackPath), 1u);
    for (const auto& r : gateway.requests())
        if (r.path == kTrackPath) {
            EXPECT_EQ(r.param("pn"), "com.p1");
            EXPECT_EQ(r.param("adsId"), "a1");
        }
    EXPECT_EQ(marketCalls(), 1);
}

// ---- completeness and classification ----

TEST_F(HouseAdModel, CompletenessDecidesReadinessAndIncompleteFoldersGo)
{
    // The icon needs all three files, while the resource data asks for OrvInterstitialAd.ccbi
    // alone. A folder without its icon sheet therefore yields data but no icon.
    const std::vector<std::string> complete = {"ad7_adIcon.ccbi", "ad7_adIcon.plist", "OrvInterstitialAd.ccbi"};
    struct Case
    {
        const char* what;
        std::vector<std::string> files;
        bool iconReady;
        bool dataReady;
    };
    const std::vector<Case> cases = {
        {"complete", complete, true, true},
        {"no icon sheet", {"ad7_adIcon.ccbi", "OrvInterstitialAd.ccbi"}, false, true},
        {"no icon layout", {"ad7_adIcon.plist", "OrvInterstitialAd.ccbi"}, false, true},
        {"no layout", {"ad7_adIcon.ccbi", "ad7_adIcon.plist"}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each question gets a fresh folder, because a negative answer deletes it and the second
        // question would then find nothing.
        for (bool askData : {false, true}) {
            std::filesystem::remove_all(writable + "ad7");
            makeFolder("ad7", c.files);
            storeList("114", "[[\"com.p7\", \"a7\", \"ad7\"]]");
            TamblinAd ad("114");
            const bool ready = askData ? !ad.getAdResData(0).is_null() : ad.getIconCcbiPath(0).adIndex == 0;
            EXPECT_EQ(ready, askData ? c.dataReady : c.iconReady);
            // Not ready means removed; the writable folder itself stays.
            EXPECT_EQ(folderThere("ad7"), ready);
            EXPECT_TRUE(std::filesystem::is_directory(writable));
        }
    }
}

TEST_F(HouseAdModel, ResourceDataSortsTheFilesOfACompletePackage)
{
    makeFolder("ad7", {"ad7_adIcon.ccbi", "ad7_adIcon.plist", "OrvInterstitialAd.ccbi", "bg.png", "x_orvAdPng.png",
                       "ad7_adIcon.png", "music.mp3", "back.jpg", "ui.plist", "notes.txt"});
    storeList("114", "[[\"com.p7\", \"a7\", \"ad7\"]]");
    TamblinAd ad("114");
    const json11::Json data = ad.getAdResData(0);
    ASSERT_TRUE(data.is_array());
    // Slot 0 is the folder's path, followed by the plist, jpg, mp3 and png names. Of the ten files
    // four are listed: the layouts, the ad7_adIcon files, x_orvAdPng.png and notes.txt are left
    // out.
    ASSERT_EQ(data.array_items().size(), 5u);
    EXPECT_EQ(data[0].string_value(), writable + "ad7");
    EXPECT_EQ(sorted(data[1]), std::vector<std::string>{"ui.plist"});
    EXPECT_EQ(sorted(data[2]), std::vector<std::string>{"back.jpg"});
    EXPECT_EQ(sorted(data[3]), std::vector<std::string>{"music.mp3"});
    EXPECT_EQ(sorted(data[4]), std::vector<std::string>{"bg.png"});

    const IconCcbiPathData icon = ad.getIconCcbiPath(0);
    EXPECT_EQ(icon.ccbiPath, writable + "ad7/ad7_adIcon.ccbi");
    EXPECT_EQ(icon.plistPath, writable + "ad7/ad7_adIcon.plist");
    EXPECT_EQ(icon.adIndex, 0);
}

TEST_F(HouseAdModel, IconListHasOneRecordPerFolderAndPromotesUnpackedUrls)
{
    makeCompleteFolder("ad7");
    makeCompleteFolder("ad9");
    // Item 1 still names its URL, but the folder is there: it becomes the folder name at once.
    const std::string url9 = packageUrl("ad9.zip");
    // Items 0 and 2 share the folder ad7, and the folder of item 3 does not exist, so four items
    // give two icon records, with the indexes 0 and 1.
    storeList("114", json11::Json(json11::Json::array{json11::Json::array{"com.p7", "a7", "ad7"},
                                                      json11::Json::array{"com.p9", "a9", url9},
                                                      json11::Json::array{"com.q7", "b7", "ad7"},
                                                      json11::Json::array{"com.gone", "g", "missing"}})
                         .dump());
    TamblinAd ad("114");
    ad.updateIconCcbiPathArray();
    const auto icons = ad.getIconCcbiPathArray();
    ASSERT_EQ(icons.size(), 2u);
    EXPECT_EQ(icons[0].adIndex, 0);
    EXPECT_EQ(icons[1].adIndex, 1);
    EXPECT_EQ(icons[1].ccbiPath, writable + "ad9/ad9_adIcon.ccbi");
    EXPECT_NE(storedList("114").find("[\"com.p9\", \"a9\", \"ad9\"]"), std::string::npos) << storedList("114");
}

// ---- folder names ----

TEST_F(HouseAdModel, OnlyPlainFolderNamesInsideTheWritableFolderAreUsedOrRemoved)
{
    // A neighbour of the writable folder that a climbing name would reach.
    std::filesystem::create_directories(dir + "neighbour");
    std::ofstream(dir + "neighbour/keep.txt") << "keep";
    // Serves as a witness: a "." or "" taken as a folder name would mean the writable folder
    // itself, and its removal would take plain along.
    makeFolder("plain", {"x"});

    struct Stored
    {
        const char* location;
    };
    // An unusable folder is normally deleted, so a name that points at the parent, at the writable
    // folder itself or, through a backslash, at a neighbour has to be refused before anything is
    // removed.
    for (const char* location : {"..", ".", "", "..\\neighbour"}) {
        SCOPED_TRACE(location);
        storeList("114", json11::Json(json11::Json::array{json11::Json::array{"com.p", "a", location}}).dump());
        TamblinAd ad("114");
        EXPECT_EQ(ad.getIconCcbiPath(0).adIndex, -1);
        EXPECT_TRUE(ad.getAdResData(0).is_null());
    }
    EXPECT_TRUE(std::filesystem::exists(dir + "neighbour/keep.txt"));
    EXPECT_TRUE(folderThere("plain"));
    EXPECT_TRUE(std::filesystem::is_directory(writable));

    // URLs that cannot name a package folder are never downloaded.
    const std::string base = gateway.baseUrl();
    struct Case
    {
        std::string url;
        bool httpAllowed;
        const char* why;
    };
    // A package's folder is named by the file name without its extension: "..zip" leaves "." and
    // ".zip" leaves nothing, so neither names a folder. Plain http is allowed in the first four
    // cases, so that the refusal there comes from the name or the scheme; the last URL is well
    // formed and fails on http alone.
    const std::vector<Case> cases = {
        {base + "/housead/ad7", true, "no extension"},
        {base + "/housead/..zip", true, "no plain name"},
        {base + "/housead/.zip", true, "no plain name"},
        {"ftp://127.0.0.1/ad7.zip", true, "neither https nor http"},
        {base + "/housead/ad7.zip", false, "not https"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        clear();
        gateway.clearRequests();
        TamblinAd::setPlainHttpPackagesAllowed(c.httpAllowed);
        storeList("114", json11::Json(json11::Json::array{json11::Json::array{"com.p", "a", c.url}}).dump());
        TamblinAd ad("114");
        ad.startDownloadTask();
        EXPECT_EQ(ad.getIconCcbiPath(0).adIndex, -1);
        settle();
        EXPECT_TRUE(contains(c.why)) << joined();
        EXPECT_EQ(gateway.requests().size(), 0u);
        EXPECT_EQ(json11::Json(ad.getAdList()).dump(), storedList("114"));
    }
    EXPECT_TRUE(std::filesystem::exists(dir + "neighbour/keep.txt"));
}

// ---- downloads ----

TEST_F(HouseAdModel, ACompletionForAnItemThatChangedIsIgnored)
{
    const std::string u1 = servePackage("ad1.zip", completePackage("ad1"));
    const std::string u2 = servePackage("ad2.zip", completePackage("ad2"));
    TamblinAd ad("114");
    ad.handleAdListReply(listReply("[{\"productId\":\"com.p1\",\"adsId\":\"a1\",\"Path\":\"" + u1 + "\"}]"));
    // Before the first download ends, a new reply puts another app at index 0.
    ad.handleAdListReply(listReply("[{\"productId\":\"com.p2\",\"adsId\":\"a2\",\"Path\":\"" + u2 + "\"}]"));
    // Both downloads run to their end, since the second reply does not cancel the first. The
    // completion of ad1.zip finds its item gone, so nothing is unpacked and no "download 114 a1"
    // event follows.
    waitForDownloads(2);
    EXPECT_TRUE(contains("arrived for no item")) << joined();
    EXPECT_FALSE(folderThere("ad1"));
    EXPECT_TRUE(folderThere("ad2"));
    EXPECT_EQ(storedList("114"), "[[\"com.p2\", \"a2\", \"ad2\"]]");
    EXPECT_EQ(ad.getIconCcbiPath(0).adIndex, 0);
    EXPECT_EQ((std::vector<std::string>{"config 114 ,a1", "config 114 ,a2", "download 114 a2"}), events);
}

TEST_F(HouseAdModel, AnIncompleteFolderIsDownloadedAgainOnce)
{
    // The folder on disk lacks its sheet; the served package is whole.
    makeFolder("ad7", {"ad7_adIcon.ccbi", "OrvInterstitialAd.ccbi"});
    const std::string url = servePackage("ad7.zip", completePackage("ad7"));
    TamblinAd ad("114");
    ad.handleAdListReply(listReply("[{\"productId\":\"com.p7\",\"adsId\":\"a7\",\"Path\":\"" + url + "\"}]"));
    // The folder exists, so the URL is replaced by its name at once, without a look at the files
    // inside.
    EXPECT_EQ(storedList("114"), "[[\"com.p7\", \"a7\", \"ad7\"]]");
    // Asking for the icon finds the sheet missing, deletes the folder and starts the download. The
    // stored item names the folder by now, so the URL has to be remembered from the reply.
    EXPECT_EQ(ad.getIconCcbiPath(0).adIndex, -1);
    EXPECT_FALSE(folderThere("ad7"));
    waitForDownloads(1);
    EXPECT_EQ(ad.getIconCcbiPath(0).adIndex, 0);
    EXPECT_EQ(storedList("114"), "[[\"com.p7\", \"a7\", \"ad7\"]]");

    // Found incomplete once more, it is removed but not fetched a third time in this run.
    std::filesystem::remove_all(writable + "ad7/ad7_adIcon.plist");
    EXPECT_EQ(ad.getIconCcbiPath(0).adIndex, -1);
    // The count stays 1 because the folder found first was already on disk. The second check,
    // after settle(), catches a request that would start late.
    EXPECT_EQ(requestsTo("/housead/ad7.zip"), 1u);
    settle();
    EXPECT_EQ(requestsTo("/housead/ad7.zip"), 1u);
}

TEST_F(HouseAdModel, APackageReachingOutsideItsFolderIsRefusedWhole)
{
    std::filesystem::create_directories(dir + "neighbour");
    struct Case
    {
        const char* what;
        std::vector<std::pair<std::string, std::string>> entries;
    };
    // Each package begins with a valid entry of its own folder, so unpacking that stopped halfway
    // would leave bad behind. The climbing entry goes up twice, out of bad and out of the writable
    // folder.
    const std::vector<Case> cases = {
        {"climbing entry", {{"bad/bad_adIcon.ccbi", "i"}, {"bad/../../neighbour/escape.txt", "x"}}},
        {"another folder", {{"bad/bad_adIcon.ccbi", "i"}, {"other/escape.txt", "x"}}},
        {"top-level game file", {{"bad/bad_adIcon.ccbi", "i"}, {"escape.txt", "x"}}},
        {"absolute entry", {{"bad/bad_adIcon.ccbi", "i"}, {"/tmp/escape.txt", "x"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        clear();
        const std::string url = servePackage("bad.zip", files(c.entries));
        TamblinAd ad("114");
        ad.handleAdListReply(listReply("[{\"productId\":\"com.bad\",\"adsId\":\"b\",\"Path\":\"" + url + "\"}]"));
        waitForDownloads(1);
        EXPECT_TRUE(contains("could not be unpacked")) << joined();
        EXPECT_FALSE(folderThere("bad"));
        EXPECT_FALSE(folderThere("other"));
        EXPECT_FALSE(std::filesystem::exists(writable + "escape.txt"));
        EXPECT_FALSE(std::filesystem::exists(dir + "neighbour/escape.txt"));
        EXPECT_FALSE(std::filesystem::exists(writable + "bad.zip"));
        // The item keeps its URL, since the folder name is stored after a successful unpacking.
        EXPECT_EQ(json11::Json(ad.getAdList()[0][2]).string_value(), url);
    }
}

} // namespace
