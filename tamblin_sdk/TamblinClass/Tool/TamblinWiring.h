#pragma once

// Connects the SDK's units to the hooks of the units built before them: the
// server configuration's Java-bridge, stored-counter, tool, URL-encoding and
// HTTP-client hooks, the app configuration's version source, and the Java
// side's house-ad receivers (the device id that starts the house-ad requests,
// readiness). The SDK's start-up calls wire() once, before it makes the app
// and server configurations.
class TamblinWiring
{
  public:
    static void wire();
};
