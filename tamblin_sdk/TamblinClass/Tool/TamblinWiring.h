#pragma once

// Connects the SDK's units to the hooks of the units built before them: the
// server configuration's Java-bridge, stored-counter, tool, URL-encoding and
// HTTP-client hooks, the app configuration's version source, and the Java
// side's house-ad receivers (the device id that starts the house-ad requests,
// readiness). The SDK's start-up calls wire() once, before it makes the app
// and server configurations.
class TamblinDelegate;

class TamblinWiring
{
  public:
    static void wire();
    // The ad mediation's part of the SDK's start-up: the game's listener to the
    // ad controllers and the Java bridge, the ad time counters, the ad-value
    // tables, the banner's refresh switch from "app.txt", the mediation itself
    // and, with isUseAdSdk on, the eCPM table request. The listener must
    // outlive every ad callback (the application object does).
    static void startAds(TamblinDelegate* delegate);
    // Tests only: undoes both, as a new process would find things (no hooks,
    // no configuration, no ad singleton).
    static void unwire();
};
