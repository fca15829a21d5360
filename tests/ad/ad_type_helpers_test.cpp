// The ad-type helpers over every type code, one row per code as the type
// table lists it, and codes outside the table.
#include <gtest/gtest.h>

#include "ad/AdCommonUtils.h"

namespace {

// The expected answer of each helper for one type code. The columns are written out singly because
// the helpers do not follow from one another, so none can be worked out from the rest.
struct Row
{
    int type;
    // The order of these seven flags is the column order of kRows. They are all bool, so two
    // swapped values would still compile.
    bool video, interstitial, banner, facebook, admob, pangle, bidder;
    // Platform and show type are held as plain ints; the test casts the helpers' results to int
    // before it compares them.
    int platform;
    int showType;
    const char* kindName;
};

// Short names for the platform column of kRows, as int to match Row::platform.
constexpr int U = ad::AD_PLATFORM_UNKNOWN;
constexpr int A = ad::AD_PLATFORM_ADMOB;
constexpr int F = ad::AD_PLATFORM_FACEBOOK;
constexpr int Un = ad::AD_PLATFORM_UNITY;
constexpr int S = ad::AD_PLATFORM_SMAATO;
constexpr int P = ad::AD_PLATFORM_PANGLE;

//                   video  inter  banner fb     admob  pangle bidder platform kind
const Row kRows[] = {
    {100, false, true, false, false, true, false, false, A, 1, "interstitial"},
    {101, false, true, false, true, false, false, false, F, 1, "interstitial"},
    {102, false, true, false, false, false, false, false, U, 1, "interstitial"},
    {103, false, true, false, false, false, false, false, U, 1, "interstitial"},
    {104, false, true, false, false, false, false, false, U, 1, "interstitial"},
    {105, false, false, false, false, false, false, false, Un, 1, "interstitial"},
    {106, false, false, false, false, false, false, false, U, 999, "unknown"},
    {107, false, true, false, false, false, false, false, U, 1, "interstitial"},
    {108, false, false, false, false, false, false, false, U, 999, "unknown"},
    {109, false, false, false, true, false, false, true, F, 1, "interstitial"},
    {110, false, false, false, false, false, false, true, U, 1, "interstitial"},
    {111, false, true, false, false, false, true, false, P, 1, "interstitial"},
    {112, false, true, false, false, false, true, true, P, 1, "interstitial"},
    {206, false, true, false, false, false, false, false, U, 1, "interstitial"},
    {300, true, false, false, false, true, false, false, A, 2, "Video"},
    {301, true, false, false, true, false, false, false, F, 2, "Video"},
    {302, false, false, false, false, false, false, false, U, 999, "unknown"},
    {303, false, false, false, false, false, false, false, U, 999, "unknown"},
    {304, true, false, false, false, false, false, false, U, 2, "Video"},
    {305, true, false, false, false, false, false, false, Un, 2, "Video"},
    {306, true, false, false, false, false, false, false, U, 2, "Video"},
    {307, true, false, false, false, false, false, false, U, 2, "Video"},
    {308, true, false, false, false, false, false, false, U, 2, "Video"},
    {309, false, false, false, true, false, false, true, F, 2, "Video"},
    {310, true, false, false, false, false, true, false, P, 2, "Video"},
    {311, true, false, false, false, false, true, true, P, 2, "Video"},
    {400, false, false, true, false, true, false, false, A, 0, "banner"},
    {401, false, false, true, true, false, false, false, F, 0, "banner"},
    {402, false, false, false, false, false, false, true, U, 0, "banner"},
    {403, false, false, true, true, false, false, true, F, 0, "banner"},
    {404, false, false, false, false, false, false, false, U, 999, "unknown"},
    {405, false, false, true, false, false, false, false, S, 0, "banner"},
    {406, false, false, true, false, false, false, false, U, 0, "banner"},
    {407, false, false, true, false, false, true, false, P, 0, "banner"},
    {408, false, false, true, false, false, true, true, P, 0, "banner"},
    {500, false, false, false, false, true, false, false, U, 1, "interstitial"},
    {999, false, false, false, false, false, false, false, U, 999, "unknown"},
    {0, false, false, false, false, false, false, false, U, 999, "unknown"},
    {-1, false, false, false, false, false, false, false, U, 999, "unknown"},
    {99, false, false, false, false, false, false, false, U, 999, "unknown"},
    {312, false, false, false, false, false, false, false, U, 999, "unknown"},
    {409, false, false, false, false, false, false, false, U, 999, "unknown"},
};

// The helpers differ on purpose-built rows that a change must keep. Code 105 has the show type
// interstitial, yet isAdTypeIntersitialAd is false for it; the same goes for the bidders 109 and
// 110. Code 500 is an admob type, but its platform is unknown. Making one helper call another
// would break such rows.
TEST(AdTypeHelpers, EveryPredicateOverEveryTypeCode)
{
    for (const Row& r : kRows) {
        // Adds the type code to every failure message below, which would otherwise not tell the
        // row.
        SCOPED_TRACE(r.type);
        EXPECT_EQ(ad::isAdTypeVideoAd(r.type), r.video);
        EXPECT_EQ(ad::isAdTypeIntersitialAd(r.type), r.interstitial);
        EXPECT_EQ(ad::isAdTypeBannerAd(r.type), r.banner);
        EXPECT_EQ(ad::isAdTypeFacebookAd(r.type), r.facebook);
        EXPECT_EQ(ad::isAdTypeAdmobAd(r.type), r.admob);
        EXPECT_EQ(ad::isAdTypePangleAd(r.type), r.pangle);
        // Being a bidder is independent of the other flags: 112 is interstitial, pangle and bidder
        // at once, while 402 is a bidder for which the banner check is false.
        EXPECT_EQ(ad::isAdBidder(r.type), r.bidder);
        EXPECT_EQ(static_cast<int>(ad::getAdPlatform(r.type)), r.platform);
        // The kinds are 0 for banner, 1 for interstitial, 2 for video and 999 for unknown, which
        // is also what codes outside the table give, such as 312 or -1.
        EXPECT_EQ(static_cast<int>(ad::getAdShowTypeByAdType(r.type)), r.showType);
        // The cast picks the overload that takes an ad type. The overload for a show type has the
        // same name and is tested below, so a wrong cast would compile and read the code as a
        // kind.
        EXPECT_EQ(ad::getAdshowTypeString(static_cast<ad::AdType>(r.type)), r.kindName);
    }
}

TEST(AdTypeHelpers, KindNames)
{
    // These calls use the overload for show types. The spelling is part of the result: "Video" has
    // a capital letter and the other names have none.
    EXPECT_EQ(ad::getAdshowTypeString(ad::AD_SHOW_TYPE_BANNER), "banner");
    EXPECT_EQ(ad::getAdshowTypeString(ad::AD_SHOW_TYPE_INTERSTITIAL), "interstitial");
    EXPECT_EQ(ad::getAdshowTypeString(ad::AD_SHOW_TYPE_VIDEO), "Video");
    EXPECT_EQ(ad::getAdshowTypeString(ad::AD_SHOW_TYPE_UNKNOWN), "unknown");
    // 3 lies just past the video kind and is no kind of its own, so it falls back to the same name
    // as the unknown kind.
    EXPECT_EQ(ad::getAdshowTypeString(static_cast<ad::AdShowType>(3)), "unknown");
}

} // namespace
