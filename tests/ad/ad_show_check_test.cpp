// The show checks of a page, built from its "ctrl" object: level, install day
// and the gap since the last interstitial closed.
#include "ad/AdCheckChain.h"
#include "ad_fixture.h"

namespace {

using ad::AdCheckChain;
using ad_test::AdTest;

enum class Page
{
    Banner,
    Interstitial,
    Video
};

AdCheckChain* chainFor(Page page, const std::string& ctrlText)
{
    std::string err;
    const json11::Json ctrl = json11::Json::parse(ctrlText, err);
    EXPECT_TRUE(err.empty()) << ctrlText;
    AdCheckChain* chain = AdCheckChain::create();
    switch (page) {
    case Page::Banner:
        chain->initForBannerPage(ctrl);
        break;
    case Page::Interstitial:
        chain->initForIntersitialPage(ctrl);
        break;
    case Page::Video:
        chain->initForVideoPage(ctrl);
        break;
    }
    return chain;
}

class ShowCheckTest : public AdTest
{
  protected:
    void SetUp() override
    {
        AdTest::SetUp();
        installToday();
        setMaxLevel(1);
    }
    // The last interstitial closed `secondsAgo` before now.
    void closedAgo(int64_t secondsAgo)
    {
        const double now = wall;
        wall = now - static_cast<double>(secondsAgo);
        ad::AdGlobalData::getInstance()->updateLastInstersitialAdShowTime();
        wall = now;
    }
};

TEST_F(ShowCheckTest, LevelAndInstallDayChecksOnEveryKindOfPage)
{
    struct Case
    {
        const char* ctrl;
        int maxLevel;
        int daysSinceInstall;
        bool expected;
    };
    const Case cases[] = {
        {R"({"level": 12})", 11, 0, false},
        {R"({"level": 12})", 12, 0, true},
        {R"({"level": 12})", 13, 0, true},
        // The install day counts as day 1.
        {R"({"d": 2})", 1, 0, false},
        {R"({"d": 2})", 1, 1, true},
        {R"({"level": 3, "d": 2})", 3, 0, false},
        {R"({"level": 3, "d": 2})", 2, 1, false},
        {R"({"level": 3, "d": 2})", 3, 1, true},
        {R"({})", 1, 0, true},
        // A member of the wrong type adds no check.
        {R"({"level": "12"})", 1, 0, true},
    };
    const double installed = wall;
    for (const Case& c : cases) {
        wall = installed + c.daysSinceInstall * 86400.0;
        setMaxLevel(c.maxLevel);
        for (Page page : {Page::Banner, Page::Interstitial, Page::Video}) {
            EXPECT_EQ(chainFor(page, c.ctrl)->check(), c.expected)
                << c.ctrl << " level " << c.maxLevel << " day " << c.daysSinceInstall + 1 << " page "
                << static_cast<int>(page);
        }
    }
    EXPECT_TRUE(contains("\"level\" is not a number"));
}

TEST_F(ShowCheckTest, TheGapSinceTheLastInterstitialClosed)
{
    links.showGap = 30;
    ad::AdLinks::setHooks(links.hooks());
    struct Case
    {
        const char* ctrl;
        int64_t closedSecondsAgo; // -1: none closed in this run
        bool interstitial;
        bool banner;
    };
    const Case cases[] = {
        {R"({"msg": 60})", 59, false, true},
        {R"({"msg": 60})", 60, true, true},
        // Without "msg", the global show gap; a banner page never has a gap check.
        {R"({})", 29, false, true},
        {R"({})", 30, true, true},
        {R"({"msg": 0})", 0, true, true},
        // The first interstitial of a run is not held back.
        {R"({"msg": 86400})", -1, true, true},
        // A gap of 35 days does not overflow into a gap that always passes.
        {R"({"msg": 3000000})", 2999999, false, true},
        {R"({"msg": 3000000})", 3000000, true, true},
    };
    for (const Case& c : cases) {
        ad::AdGlobalData::destroyInstance();
        if (c.closedSecondsAgo >= 0) closedAgo(c.closedSecondsAgo);
        EXPECT_EQ(chainFor(Page::Interstitial, c.ctrl)->check(), c.interstitial)
            << c.ctrl << " " << c.closedSecondsAgo;
        EXPECT_EQ(chainFor(Page::Banner, c.ctrl)->check(), c.banner) << c.ctrl;
        EXPECT_EQ(chainFor(Page::Video, c.ctrl)->check(), c.banner) << c.ctrl;
    }
}

TEST_F(ShowCheckTest, WhatEachPageKindBuildsInItsOrder)
{
    // Level, day, then gap; the gap is in milliseconds.
    AdCheckChain* interstitial = chainFor(Page::Interstitial, R"({"msg": 60, "d": 2, "level": 4})");
    ASSERT_EQ(interstitial->size(), 3u);
    EXPECT_NE(dynamic_cast<ad::AdLevelChecker*>(interstitial->at(0)), nullptr);
    EXPECT_NE(dynamic_cast<ad::AdLaunchDayChecker*>(interstitial->at(1)), nullptr);
    auto* gap = dynamic_cast<ad::AdInterstitialShowGapChecker*>(interstitial->at(2));
    ASSERT_NE(gap, nullptr);
    EXPECT_EQ(gap->getGapMs(), 60000);

    EXPECT_EQ(chainFor(Page::Banner, R"({"msg": 60})")->size(), 0u);
    EXPECT_EQ(chainFor(Page::Video, R"({"msg": 60, "level": 2})")->size(), 1u);
    // An empty "ctrl": an interstitial page keeps only the global gap.
    ASSERT_EQ(chainFor(Page::Interstitial, "{}")->size(), 1u);
}

TEST_F(ShowCheckTest, WithoutHooksTheGlobalGapIsTheFacadesFiveSeconds)
{
    ad::AdLinks::setHooks({});
    AdCheckChain* chain = chainFor(Page::Interstitial, "{}");
    EXPECT_FALSE(contains("not built yet"));
    closedAgo(4);
    EXPECT_FALSE(chain->check());
    closedAgo(5);
    EXPECT_TRUE(chain->check());
}

// A check that records that it was asked.
class CountingChecker : public ad::AdChecker
{
  public:
    CountingChecker(bool answer, int* asked) : _answer(answer), _asked(asked) {}
    bool check() override
    {
        ++*_asked;
        return _answer;
    }

  private:
    bool _answer;
    int* _asked;
};

TEST_F(ShowCheckTest, TheChainStopsAtTheFirstFailingCheck)
{
    int asked[3] = {0, 0, 0};
    AdCheckChain* chain = AdCheckChain::create();
    EXPECT_TRUE(chain->check());
    for (int i = 0; i < 3; ++i) {
        auto* checker = new CountingChecker(i != 1, &asked[i]);
        chain->addChecker(checker);
        checker->release();
    }
    EXPECT_FALSE(chain->check());
    EXPECT_EQ(asked[0], 1);
    EXPECT_EQ(asked[1], 1);
    EXPECT_EQ(asked[2], 0);
}

} // namespace
