/*
 * Builds a set of AdLinks hooks as lambdas that read their answers from the fields of one
 * FakeLinks and append one line of text per reported call to its shared list. The lambdas hold a
 * pointer to the FakeLinks, so it has to stay in place and outlive the hooks installed from it.
 * Fields are read when a hook runs, so a test may change an answer after installing. Tests then
 * compare the list or count entries by prefix, which makes the exact wording of each entry part of
 * the contract.
 */
#pragma once

// The neighbours of the ad layer (ad value, statistics, analytics, house ads,
// the facade and controllers) as one recording fake behind AdLinks; shared by
// the ad layer's tests and the desktop ad network's.

#include <map>
#include <string>
#include <vector>

#include "TamblinClass/Tool/TamblinDelegate.h"
#include "ad/AdAdapter.h"
#include "ad/AdLinks.h"

namespace ad_test {

// The neighbours of the ad layer: answers set by the test, every call recorded.
struct FakeLinks
{
    bool countryKnown = false;
    // Prices by ad key; a key that is not in the map is answered with 0.
    std::map<std::string, float> ecpm;
    std::map<std::string, float> bidderDefault;
    float averageLevelTime = 50.f;
    bool houseAdHas = false;
    bool houseAdsActive = true;
    bool interstitialHouseAdsActive = true;
    int showGap = 5;
    bool facebookRefresh120 = false;
    // Not owned; the hook hands out null until a test sets it.
    TamblinDelegate* delegate = nullptr;
    // In order of arrival, the hook's name and then its arguments, separated by spaces. Plain
    // getters such as getShowGap leave no entry. Nothing here empties the list, so a test that
    // checks one phase clears it first.
    std::vector<std::string> calls;

    ad::AdLinks::Hooks hooks();
    // The same, with the facade and the show controllers answering for themselves.
    ad::AdLinks::Hooks hooksWithRealFacade();
    int count(const std::string& prefix) const;
};

inline ad::AdLinks::Hooks FakeLinks::hooks()
{
    ad::AdLinks::Hooks h;
    h.isCountryKnown = [this] { return countryKnown; };
    // Looks up with find, not operator[], so that asking for an unknown key does not add it to the
    // test's map.
    h.getEcpmForAdKey = [this](const std::string& key) {
        auto it = ecpm.find(key);
        return it == ecpm.end() ? 0.f : it->second;
    };
    h.getBidderDefaultEcpm = [this](const std::string& key) {
        auto it = bidderDefault.find(key);
        return it == bidderDefault.end() ? 0.f : it->second;
    };
    h.hasDisplayPlacement = [this](const std::string& key, int type, const std::string& name) {
        calls.push_back("hasDisplayPlacement " + key + " " + std::to_string(type) + " " + name);
    };
    h.logAdLoadSuccessed = [this](const std::string& id) { calls.push_back("logAdLoadSuccessed " + id); };
    h.logAdLoadFailed = [this](const std::string& id, bool flag, const std::string& message) {
        calls.push_back("logAdLoadFailed " + id + " " + (flag ? "true" : "false") + " " + message);
    };
    h.logAdShow = [this](const std::string& id) { calls.push_back("logAdShow " + id); };
    h.logAdClicked = [this](const std::string& id) { calls.push_back("logAdClicked " + id); };
    h.sendAdVipUser = [this] { calls.push_back("sendAdVipUser"); };
    h.getLastFiveLevelAverageTime = [this] { return averageLevelTime; };
    h.analyticsAdClicked = [this](const std::string& id) { calls.push_back("analyticsAdClicked " + id); };
    // Made-up but predictable: type 100 gives "Name100". It needs no state, so it captures
    // nothing.
    h.adTypeName = [](int type) { return "Name" + std::to_string(type); };
    h.analyticsFacebookBannerBid = [this](int oldTime, int last) {
        calls.push_back("analyticsFacebookBannerBid " + std::to_string(oldTime) + " " + std::to_string(last));
    };
    h.houseAdInit = [this](const std::string& key, const std::string& id) {
        calls.push_back("houseAdInit " + key + " " + id);
    };
    // The query itself is recorded, whatever the answer, so repeated polling shows up in the list.
    h.houseAdHasInterstitial = [this](const std::string& key) {
        calls.push_back("houseAdHasInterstitial " + key);
        return houseAdHas;
    };
    // Accepts the show even when houseAdHas is false. The adapter is ignored and gets no report
    // back, so the test itself must send the show and close callbacks.
    h.houseAdOpenInterstitial = [this](const std::string& key, ad::AdAdapter*) {
        calls.push_back("houseAdOpenInterstitial " + key);
        return true;
    };
    h.isTamblinAdActivate = [this] { return houseAdsActive; };
    h.isInterstitialAdActivate = [this] { return interstitialHouseAdsActive; };
    h.setAppOpenAdsShowing = [this](bool on) {
        calls.push_back(std::string("setAppOpenAdsShowing ") + (on ? "true" : "false"));
    };
    h.getShowGap = [this] { return showGap; };
    h.bannerShowAfterClose = [this] { calls.push_back("bannerShowAfterClose"); };
    h.isFacebookRefreshWith120Second = [this] { return facebookRefresh120; };
    h.bannerReadyToShow = [this] { calls.push_back("bannerReadyToShow"); };
    h.resumeBySdk = [this] { calls.push_back("resumeBySdk"); };
    h.markHouseAdShown = [this] { calls.push_back("markHouseAdShown"); };
    h.logAdShouldShowBanner = [this] { calls.push_back("logAdShouldShowBanner"); };
    h.logAdShouldShowInterstitial = [this] { calls.push_back("logAdShouldShowInterstitial"); };
    h.sendAdPositionShow = [this](const std::string& page) { calls.push_back("sendAdPositionShow " + page); };
    h.shouldDisplayPlacement = [this](const std::string& page) {
        calls.push_back("shouldDisplayPlacement " + page);
    };
    // The flag is written as a word: page "House", true and key "115" give
    // "userHasDisplayPlacement House house 115".
    h.userHasDisplayPlacement = [this](const std::string& page, bool houseAd, const std::string& key) {
        calls.push_back("userHasDisplayPlacement " + page + " " + (houseAd ? "house" : "network") + " " + key);
    };
    h.clickPlacement = [this](const std::string& page) { calls.push_back("clickPlacement " + page); };
    h.analyticsAdShouldShow = [this](int kind, const std::string& timing, int level) {
        calls.push_back("analyticsAdShouldShow " + std::to_string(kind) + " " + timing + " " +
                        std::to_string(level));
    };
    h.analyticsInternetOkShouldShowAd = [this](const std::string& id) {
        calls.push_back("analyticsInternetOkShouldShowAd " + id);
    };
    h.tamblinDelegate = [this] { return delegate; };
    return h;
}

inline ad::AdLinks::Hooks FakeLinks::hooksWithRealFacade()
{
    // Starts from the full set and empties the hooks the facade answers. With those empty, fields
    // such as showGap and houseAdsActive no longer have an effect, and calls such as resumeBySdk
    // are no longer recorded.
    ad::AdLinks::Hooks h = hooks();
    h.isTamblinAdActivate = nullptr;
    h.isInterstitialAdActivate = nullptr;
    h.setAppOpenAdsShowing = nullptr;
    h.getShowGap = nullptr;
    h.bannerShowAfterClose = nullptr;
    h.isFacebookRefreshWith120Second = nullptr;
    h.bannerReadyToShow = nullptr;
    h.resumeBySdk = nullptr;
    h.markHouseAdShown = nullptr;
    return h;
}

inline int FakeLinks::count(const std::string& prefix) const
{
    int n = 0;
    // rfind with position 0 can match only at the start, so this is a starts-with test. "logAdShow
    // int_a" also counts an entry for "int_a_high", and an empty prefix counts all entries.
    for (const std::string& c : calls)
        if (c.rfind(prefix, 0) == 0) ++n;
    return n;
}

} // namespace ad_test
