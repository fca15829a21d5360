#pragma once

// The ad mediation's part of the SDK's start-up (TamblinSdk::init), and the
// undoing of the SDK's start for tests.
class TamblinWiring
{
  public:
    // After the ad time counters and the ad-value tables exist: the banner's
    // refresh switch from "app.txt", the mediation itself and, with isUseAdSdk
    // on, the eCPM table request.
    static void startAds();
    // Tests only: drops what the start made, as a new process would find
    // things (no test hooks, no configuration, no SDK or ad singleton).
    static void unwire();
    // Tests only: drops the units a start makes that keep their state in the
    // stores (statistics, attribution, ad value, network, the SDK and its
    // configuration), as a new process would find them; hooks, the
    // language, the ad factories and the server configuration stay.
    static void dropStartedUnits();
};
