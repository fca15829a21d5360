// Load strategies: the walk from the root along the success and failure
// paths, the flags, invalid strategies, a walk that would never end, and the
// adapters the factory makes from a strategy.
#include <set>

#include "ad/AdAdapterFactory.h"
#include "ad/PreloadStrategy.h"
#include "ad_fixture.h"

namespace {

using ad::PreloadStrategy;
using ad_test::AdTest;

// A parse error fails the test through EXPECT, which lets the function go on, so the caller still
// gets a Json value. ASSERT could not be used here, because it needs a function that returns void.
json11::Json parse(const std::string& text)
{
    std::string err;
    json11::Json j = json11::Json::parse(text, err);
    EXPECT_TRUE(err.empty()) << text;
    return j;
}

// One run: the keys loaded in order, each succeeding when listed.
std::vector<std::string> walk(PreloadStrategy& s, const std::set<std::string>& succeeding)
{
    // The keys are collected as the strategy hands them out, so with a suffix given to init they
    // carry it, and the names in succeeding would have to carry it too.
    std::vector<std::string> loaded;
    // Each walk starts the run itself, so one initialised strategy can be walked many times with
    // different outcomes.
    s.start();
    // The limit of 100 keys turns a strategy that never ends into a wrong list and a failed
    // comparison instead of a test that hangs.
    while (s.isRunning() && loaded.size() < 100) {
        // The key is copied before the outcome is reported, since the report moves the strategy on
        // to its next item or ends the run.
        const std::string key = s.getCurrentAdKey();
        loaded.push_back(key);
        if (succeeding.count(key))
            s.onAdPreloadSuccess(key);
        else
            s.onAdPreloadFailed(key);
    }
    return loaded;
}

using Keys = std::vector<std::string>;

class StrategyTest : public AdTest
{
};

TEST_F(StrategyTest, TheWalkAlongTheSuccessAndFailurePaths)
{
    // A: on failure go to B; B: on success go to C, on failure end; C: ends either way.
    const char* text = R"({"root": "A", "strategy": {
        "A": {"platform": "admob", "suc": 0, "fail": 1, "fail_next": "B"},
        "B": {"platform": "facebook", "suc": 1, "suc_next": "C"},
        "C": {"platform": "unity"}}})";
    struct Case
    {
        // Keys that report a success; a key that is not in the set reports a failure.
        std::set<std::string> succeeding;
        Keys loaded;
    };
    const Case cases[] = {
        {{"A"}, {"A"}},           // a success of A ends the run ("suc" 0)
        {{}, {"A", "B"}},         // B fails: "suc" 1 without "fail" ends at once
        {{"B"}, {"A", "B", "C"}}, // C ends whatever it does
        {{"B", "C"}, {"A", "B", "C"}},
    };
    PreloadStrategy s;
    // One init serves every case below, so the cases also check that a finished run leaves nothing
    // behind that changes the next one.
    s.init(parse(text));
    EXPECT_EQ(s.getRootName(), "A");
    for (const Case& c : cases)
        EXPECT_EQ(walk(s, c.succeeding), c.loaded);
    // A new start begins at the root again.
    s.start();
    EXPECT_EQ(s.getCurrentAdKey(), "A");
    EXPECT_EQ(s.getCurrentPlatform(), "admob");
}

TEST_F(StrategyTest, OnlyTheNumberOneSetsAFlag)
{
    struct Case
    {
        // The JSON text of item A alone; the loop puts it into a whole strategy beside a plain
        // item B.
        const char* item;
        bool suc;
        bool fail;
    };
    // JSON has one number type, so 1.0 counts as 1, while 2, true and the string "1" leave the
    // flag down.
    const Case cases[] = {
        {R"({"platform": "admob", "suc": 1, "suc_next": "B", "fail": 1, "fail_next": "B"})", true, true},
        {R"({"platform": "admob", "suc": 2, "suc_next": "B"})", false, false},
        {R"({"platform": "admob", "suc": true, "suc_next": "B", "fail": "1", "fail_next": "B"})", false,
         false},
        {R"({"platform": "admob", "suc": 1.0, "suc_next": "B"})", true, false},
        {R"({"platform": "admob", "fail": 0, "fail_next": "B"})", false, false},
        // A next name is read only when its flag member is present.
        {R"({"platform": "admob", "suc_next": "B", "fail_next": "B"})", false, false},
    };
    for (const Case& c : cases) {
        PreloadStrategy s;
        // B comes first and has no next names, so a walk can only give A, or A and then B. The two
        // closing braces end the strategy object and the outer object.
        s.init(parse(std::string(R"({"root": "A", "strategy": {"B": {"platform": "x"}, "A": )") + c.item +
                     "}}"));
        // This has to be an ASSERT: if item A had been left out, at("A") below would throw instead
        // of giving a readable failure.
        ASSERT_EQ(s.getItems().size(), 2u) << c.item;
        const ad::Preload_Strategy_Item& a = s.getItems().at("A");
        EXPECT_EQ(a.suc, c.suc) << c.item;
        EXPECT_EQ(a.fail, c.fail) << c.item;
        // The flags are checked by their effect as well: a success of A reaches B only when suc is
        // set, and in the next line a failure reaches B only when fail is set.
        EXPECT_EQ(walk(s, {"A"}), c.suc ? Keys({"A", "B"}) : Keys({"A"})) << c.item;
        EXPECT_EQ(walk(s, {}), c.fail ? Keys({"A", "B"}) : Keys({"A"})) << c.item;
    }
}

TEST_F(StrategyTest, AWalkVisitsEachItemOnceAndAlwaysEnds)
{
    struct Case
    {
        const char* name;
        const char* strategy;
        std::set<std::string> succeeding;
        Keys loaded;
    };
    // A next name is followed only to an item that exists and was not yet loaded in this run. In
    // the ring of failures A leads to B and B to C; C names B, which was loaded already, so the
    // run ends with A, B, C. Strategies without a usable root load nothing at all.
    const Case cases[] = {
        {"suc_next names the root",
         R"({"root": "A", "strategy": {"A": {"platform": "admob", "suc": 1, "suc_next": "A"}}})",
         {"A"},
         {"A"}},
        {"a ring of successes",
         R"({"root": "A", "strategy": {"A": {"platform": "admob", "suc": 1, "suc_next": "B"},
                                       "B": {"platform": "admob", "suc": 1, "suc_next": "A"}}})",
         {"A", "B"},
         {"A", "B"}},
        {"a ring of failures back to the middle",
         R"({"root": "A", "strategy": {"A": {"platform": "admob", "fail": 1, "fail_next": "B"},
                                       "B": {"platform": "admob", "fail": 1, "fail_next": "C"},
                                       "C": {"platform": "admob", "fail": 1, "fail_next": "B"}}})",
         {},
         {"A", "B", "C"}},
        {"a next name that is no item",
         R"({"root": "A", "strategy": {"A": {"platform": "admob", "fail": 1, "fail_next": "Z"}}})",
         {},
         {"A"}},
        {"a set flag without its next name",
         R"({"root": "A", "strategy": {"A": {"platform": "admob", "fail": 1}}})",
         {},
         {"A"}},
        {"a root that is no item", R"({"root": "Q", "strategy": {"A": {"platform": "admob"}}})", {}, {}},
        {"no root", R"({"strategy": {"A": {"platform": "admob"}}})", {}, {}},
        {"a root that is no string", R"({"root": 7, "strategy": {"A": {"platform": "admob"}}})", {}, {}},
        {"no strategy object", R"({"root": "A", "strategy": ["A"]})", {}, {}},
        {"not an object", R"([1, 2])", {}, {}},
        {"an item without platform", R"({"root": "A", "strategy": {"A": {"suc": 1}}})", {}, {}},
        {"an item that is no object", R"({"root": "A", "strategy": {"A": "admob"}})", {}, {}},
        {"a path to a left-out item",
         R"({"root": "A", "strategy": {"A": {"platform": "admob", "fail": 1, "fail_next": "B"}, "B": 3}})",
         {},
         {"A"}},
    };
    for (const Case& c : cases) {
        // A fresh strategy for each case, so no items of the case before can be reached by name.
        PreloadStrategy s;
        s.init(parse(c.strategy));
        EXPECT_EQ(walk(s, c.succeeding), c.loaded) << c.name;
        // The walk would also stop at its limit of 100 keys; this shows that the strategy ended
        // the run by itself, or never began one.
        EXPECT_FALSE(s.isRunning()) << c.name;
    }
    // The messages are looked up after the loop, so each one may stem from any of the cases. This
    // one fits both the item that names itself and the ring of successes, where B leads back to A.
    EXPECT_TRUE(contains("its suc_next \"A\" was loaded in this run: the run ends"));
    EXPECT_TRUE(contains("its fail_next \"Z\" names no item: the run ends"));
    EXPECT_TRUE(contains("load strategy root \"Q\" names no item"));
    EXPECT_TRUE(contains("strategy item \"A\" is not an object with a \"platform\" string: left out"));
}

TEST_F(StrategyTest, TheKeySuffix)
{
    PreloadStrategy s;
    s.init(parse(R"({"root": "A", "strategy": {"A": {"platform": "admob", "fail": 1, "fail_next": "B"},
                                               "B": {"platform": "pangle"}}})"),
           "_x");
    // The suffix belongs to the keys handed out and not to the item names: fail_next "B" still
    // finds item B, whose key is then "B_x".
    EXPECT_EQ(walk(s, {}), Keys({"A_x", "B_x"}));
    EXPECT_EQ(s.getItems().at("B").name, "B");
}

TEST_F(StrategyTest, TheFactoryMakesTheAdaptersInItemNameOrder)
{
    installJavaAdLayer();
    PreloadStrategy* s = PreloadStrategy::create();
    s->init(parse(R"({"root": "zeta", "strategy": {
        "zeta": {"platform": "admob", "fail": 1, "fail_next": "alpha"},
        "mid": {"platform": "tamblin"},
        "alpha": {"platform": "unity"},
        "Beta": {"platform": "nowhere"}}})"));
    ad::AdAdapterFactory* factory = ad::AdAdapterFactory::getInstance();
    // A key that already has an adapter keeps it.
    ad::AdAdapter* existing = factory->getOrCreateAdapter(ad::AdType_Video_Unity, "alpha", "old", "unity");
    // Cleared after the adapter for "alpha" was made, so that only the calls made for the strategy
    // are compared below.
    fenmo2d::JniHelper::clearCallLog();
    factory->createAllAdaptersFromStrategy(s, ad::AD_SHOW_TYPE_INTERSTITIAL);
    // Names are ordered by their bytes, upper case first: Beta, alpha, mid, zeta. Only two of them
    // show up here: alpha already has its adapter, and mid is set up through the house ad link
    // checked below. The unknown platform of Beta still gets an adapter, with type 999, and admob
    // with the interstitial kind gives 100.
    EXPECT_EQ(javaCalls(), (Keys{"init(Ljava/lang/String;Ljava/lang/String;I)V(\"Beta\", \"Beta\", 999)",
                                 "init(Ljava/lang/String;Ljava/lang/String;I)V(\"zeta\", \"zeta\", 100)"}));
    EXPECT_EQ(links.count("houseAdInit mid mid"), 1);
    EXPECT_EQ(factory->getAdapter("alpha"), existing);
    EXPECT_EQ(factory->getAdapter("mid")->getAdType(), ad::AdType_Native_Tamblin);
    // Beta, alpha, mid and zeta; the adapter that existed before is counted once and not made a
    // second time.
    EXPECT_EQ(factory->size(), 4u);
}

} // namespace
