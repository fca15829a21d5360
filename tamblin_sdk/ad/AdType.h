#pragma once

// The codes the ad mediation shares: the ad kind of a page or unit, the type
// of an ad unit by kind and network, and the ad networks.

namespace ad {

// The ad kind; 999 stands for no kind (the reader over every kind).
enum AdShowType
{
    AD_SHOW_TYPE_BANNER = 0,
    AD_SHOW_TYPE_INTERSTITIAL = 1,
    AD_SHOW_TYPE_VIDEO = 2,
    AD_SHOW_TYPE_UNKNOWN = 999,
};

// The type of one ad unit: its kind and its network. The values cross to the
// Java ad layer and into the ad-value reports, so they never change.
enum AdType
{
    AdType_Interstitial_Admob = 100,
    AdType_Interstitial_Facebook = 101,
    AdType_Interstitial_Chartboost = 102,
    AdType_Interstitial_Applovin = 103,
    AdType_Interstitial_Vungle = 104,
    AdType_Interstitial_Unity = 105,
    AdType_Interstitial_IronSource = 107,
    AdType_Interstitial_Facebook_Bid = 109,
    AdType_Interstitial_Criteo_Bid = 110,
    AdType_Interstitial_Pangel = 111,
    AdType_Interstitial_Pangel_Bid = 112,
    AdType_Native_Tamblin = 206,
    AdType_Video_Admob = 300,
    AdType_Video_Facebook = 301,
    AdType_Video_Vungle = 304,
    AdType_Video_Unity = 305,
    AdType_Video_Applovin = 306,
    AdType_Video_IronSource = 307,
    AdType_Video_Tapjoy = 308,
    AdType_Video_Facebook_Bid = 309,
    AdType_Video_Pangle = 310,
    AdType_Video_Pangle_Bid = 311,
    AdType_Banner_Admob = 400,
    AdType_Banner_Facebook = 401,
    AdType_Banner_Criteo_Bid = 402,
    AdType_Banner_Facebook_Bid = 403,
    AdType_Banner_Smaato = 405,
    AdType_Banner_Applovin = 406,
    AdType_Banner_Pangle = 407,
    AdType_Banner_Pangle_Bid = 408,
    AdType_AppOpen_Admob = 500,
    AdType_Unknown = 999,
};

// The network of an ad type (getAdPlatform).
enum AdPlatform
{
    AD_PLATFORM_ADMOB = 0,
    AD_PLATFORM_FACEBOOK = 1,
    AD_PLATFORM_UNITY = 5,
    AD_PLATFORM_SMAATO = 11,
    AD_PLATFORM_PANGLE = 12,
    AD_PLATFORM_UNKNOWN = 999,
};

} // namespace ad
