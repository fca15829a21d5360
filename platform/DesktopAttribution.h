#pragma once

// The desktop's stand-in for the app's Java attribution class
// "com/facebook/appevents/b/AdSourceUtils": its five static methods, each
// answered on the main thread after the current call, as the phone's class
// answers through the native exports.
//
// - callFacebookApi_fenmo: the deep link of the setting facebook_deeplink
//   ("" when unset: no Facebook install).
// - callGoogleReferrerApi: the Play install referrer of the setting
//   install_referrer ("" when unset: no referrer).
// - requestGoogleReferrerBroadcast: the setting install_referrer_broadcast
//   when it is set (no broadcast otherwise); then, as the end of a round of
//   look-ups, the native side is asked to call the own attribution server and
//   to upload the attribution snapshot.
// - requestServerDate: the machine's time (seconds) is stored as the server
//   date under "ReturnServerLoginDate2" in the SDK's Java store, unless one
//   is stored, and the snapshot upload is asked for again.
// - sendUserRetain: logged.
class DesktopAttribution
{
  public:
    static constexpr const char* kJavaClass = "com/facebook/appevents/b/AdSourceUtils";
    static constexpr const char* kKeyServerDate = "ReturnServerLoginDate2";

    // Registers the five methods on the bridge (DesktopSdkPlatform::registerMethods calls it).
    static void registerMethods();
};
