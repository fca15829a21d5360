#pragma once

#include <string>

#include "NetAct.h"
#include "SdkNetClient.h"

// The SDK's HTTP client of most request kinds (0 to 12, 14 and 21 to 24): GET
// and POST to the kind's gateway with resends, the status rule of kinds 0 to 3
// and 23, and file downloads that report their progress. Main thread only;
// never destroyed in the program.
class TamblinNet : public SdkNetClient
{
  public:
    static TamblinNet* getInstance();
    // Tests only: drops the instance, its pending resends and its downloads;
    // replies still to come are not delivered.
    static void destroyInstance();

    // GET of the kind's URL followed by text; `retries` resends, each delaySec
    // after the failure before it.
    void sendHttp(NET_ACT kind, const std::string& text, Callback callback, int retries, int delaySec);
    // POST of text (up to its first zero byte) as the body to the kind's URL.
    void post(NET_ACT kind, const std::string& text, Callback callback, int retries, int delaySec);
    // sendHttp and post again after delaySec seconds.
    void sendHttpDyTime(NET_ACT kind, const std::string& text, Callback callback, int retries, int delaySec);
    void postDelayTime(NET_ACT kind, const std::string& text, Callback callback, int retries, int delaySec);

  protected:
    std::string randomKey(int n) override;

  private:
    TamblinNet();
    ~TamblinNet() override = default;
};
