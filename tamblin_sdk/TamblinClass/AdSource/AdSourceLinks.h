#pragma once

#include <functional>

// The calls of install-source attribution into SDK units built later: the
// retention module's forced report on a new source. A link not set logs
// "<unit>::<operation> not built yet" (once per operation until the links are
// set again) and does nothing. Main thread only.
class AdSourceLinks
{
  public:
    struct Links
    {
        // TamblinRetained::getInstance()->resetSendDay().
        std::function<void()> retainedResetSendDay;
        // TamblinRetained::getInstance()->handSendRequest().
        std::function<void()> retainedHandSendRequest;
    };

    // Replaces every link (an empty Links restores the "not built yet" lines).
    static void set(Links links);

    static void retainedResetSendDay();
    static void retainedHandSendRequest();
};
