#pragma once

// The facade and its show controllers over the recording Java ad layer, with
// a small "ad" object read into the facade, a recording game listener and the
// neighbours as recording fakes (the facade answers for itself). Ad units are
// loaded and report their shows as the Java layer's callbacks would.

#include <string>
#include <vector>

#include "TamblinClass/Tool/TamblinDelegate.h"
#include "ad/AdAdapter.h"
#include "ad/AdConditionGameResume.h"
#include "ad/AdUtils.h"
#include "ad/AdUtilsBanner.h"
#include "ad/AdUtilsInterstitial.h"
#include "ad/AdUtilsVideo.h"
#include "ad_fixture.h"
#include "json11.hpp"

namespace ad_test {

// The game's listener: every call as a word.
struct RecordingDelegate : TamblinDelegate
{
    std::vector<std::string> calls;
    void tamblinInterstitialAdOpen() override { calls.push_back("open"); }
    void tamblinInterstitialAdClose() override { calls.push_back("close"); }
    void bannerFirstShowCallback() override { calls.push_back("bannerFirstShow"); }
};

// Counts how often each completion handed out ran.
struct Completions
{
    std::vector<int> runs;
    std::function<void()> make()
    {
        const size_t i = runs.size();
        runs.push_back(0);
        return [this, i] { ++runs[i]; };
    }
};

// Every page without checks unless said otherwise; "LuckOut" and "Gated" need level 50.
inline constexpr const char* kAdObject = R"({
  "platform_ids": [{"p": 1, "aid": "app-admob"}, {"p": 4, "aid": "app-iron", "extra": "interstitial"}],
  "global": {"showGap": 5, "bci": 50},
  "interstitials": {
    "pools": {"admob": {"int_admob": 5}, "unity": {"int_unity": 2}, "tamblin": {"115": 1},
              "admob_open": {"int_open": 3}},
    "pools_load_strategy": {
      "admob": {"root": "int_admob", "strategy": {"int_admob": {"platform": "admob"}}},
      "unity": {"root": "int_unity", "strategy": {"int_unity": {"platform": "unity"}}},
      "tamblin": {"root": "115", "strategy": {"115": {"platform": "tamblin"}}},
      "admob_open": {"root": "int_open", "strategy": {"int_open": {"platform": "admob_open"}}}},
    "bidders": {"pangle": {"int_pg_bid": 1}},
    "pages": {"Before": {"ctrl": {}, "pools": ["admob", "unity"]},
              "OnResume": {"ctrl": {}, "pools": ["admob"]},
              "LuckOut": {"ctrl": {"level": 50}, "pools": ["admob"]},
              "House": {"ctrl": {}, "pools": ["tamblin"]},
              "Open": {"ctrl": {}, "pools": ["admob_open"]},
              "Bid": {"ctrl": {}, "pools": ["pangle"]}}},
  "videos": {
    "pools": {"admob": {"rv_admob": 5}, "unity": {"rv_unity": 2}},
    "pools_load_strategy": {
      "admob": {"root": "rv_admob", "strategy": {"rv_admob": {"platform": "admob"}}},
      "unity": {"root": "rv_unity", "strategy": {"rv_unity": {"platform": "unity"}}}},
    "pages": {"LevelFail": {"ctrl": {}, "pools": ["admob", "unity"]},
              "Gated": {"ctrl": {"level": 50}, "pools": ["admob"]}}},
  "banners": {
    "pools": {"admob": {"ban_admob": 5}, "applovin": {"ban_applovin": 2}},
    "pools_load_strategy": {
      "admob": {"root": "ban_admob", "strategy": {"ban_admob": {"platform": "admob"}}},
      "applovin": {"root": "ban_applovin", "strategy": {"ban_applovin": {"platform": "applovin"}}}},
    "bidders": {"facebook": {"ban_fb_bid": 1}},
    "pages": {"banner": {"ctrl": {}, "pools": ["facebook", "admob", "applovin"]}}}
})";

inline json11::Json parseJson(const std::string& text)
{
    std::string err;
    json11::Json j = json11::Json::parse(text, err);
    EXPECT_TRUE(err.empty()) << err;
    return j;
}

class ControllersTest : public AdTest
{
  protected:
    void SetUp() override
    {
        AdTest::SetUp();
        installJavaAdLayer();
        fenmo2d::JniHelper::registerStaticMethod(
            "a/a/a/platform", "isNetworkAvailable", "()Z",
            [this](const std::vector<JniValue>&) { return JniValue(online); });
        installToday();
        setMaxLevel(10);
        links.delegate = &delegate;
        links.ecpm = {{"int_admob", 3.f}, {"int_unity", 1.f}, {"int_open", 2.f}, {"rv_admob", 3.f},
                      {"rv_unity", 1.f},  {"ban_admob", 2.f}, {"ban_applovin", 1.f}};
        ad::AdLinks::setHooks(links.hooksWithRealFacade());
    }

    void configure(const std::string& text = kAdObject) { facade()->initWithAdObject(parseJson(text)); }
    static ad::AdUtils* facade() { return ad::AdUtils::shared(); }
    static ad::AdUtilsInterstitial* interstitials() { return facade()->getInterstitial(); }
    static ad::AdUtilsVideo* videos() { return facade()->getVideo(); }
    static ad::AdUtilsBanner* banner() { return facade()->getBanner(); }
    static ad::AdAdapter* unit(const std::string& key)
    {
        return ad::AdAdapterFactory::getInstance()->getAdapter(key);
    }
    // The Java layer reports the unit loaded.
    static void load(const std::string& key)
    {
        ASSERT_NE(unit(key), nullptr) << key;
        unit(key)->sdkCallbackOnAdLoaded();
    }
    // The listener's and the fakes' calls that start with the prefix, in order.
    std::vector<std::string> callsOf(const std::string& prefix) const
    {
        std::vector<std::string> found;
        for (const std::string& c : links.calls)
            if (c.rfind(prefix, 0) == 0) found.push_back(c);
        return found;
    }

    RecordingDelegate delegate;
    Completions done;
    bool online = true;
};

} // namespace ad_test
