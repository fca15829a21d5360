#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "NetAct.h"
#include "SdkNetClient.h"

// The SDK's second HTTP client: GET requests of the statistics kinds (13, 18,
// 19, 20, 26; their gzip replies are inflated before anything else), the
// attribution calls (15, 16) and the attribution logs (17), with the same
// resends as TamblinNet; its variant of the payload scramble, its own random
// helpers, gzip helpers, and downloads without progress reports. Main thread
// only; never destroyed in the program.
class GameToolNet : public SdkNetClient
{
  public:
    static GameToolNet* getInstance();
    // Tests only: drops the instance, its pending resends and its downloads.
    static void destroyInstance();

    // GET of the kind's URL followed by text, unchanged; `retries` resends,
    // each delaySec after the failure before it.
    void sendHttp(NET_ACT kind, const std::string& text, Callback callback, int retries, int delaySec);
    // sendHttp again after delaySec seconds.
    void sendHttpDyTime(NET_ACT kind, const std::string& text, Callback callback, int retries, int delaySec);

    static std::string encrypt(const std::string& text);
    // The same unscramble as TamblinTool::decrypt.
    static std::string decrypt(const std::string& text);
    // n characters of a-z, A-Z, 0-9, each randomInt(0, 61).
    static std::string randomString(int n);
    // min + rand() % (max - min + 1); min when max < min.
    static int randomInt(int min, int max);
    // The minimal-standard draw of TamblinTool::randomIntEx on this client's
    // own state (seeded when the instance is made).
    static int randomIntEx(int min, int max);

    // The gzip stream of the bytes up to the first zero byte, as raw bytes in
    // a text and as a byte array; empty when compression fails.
    static std::string gzip(const std::string& text);
    static std::vector<unsigned char> zip(const std::string& text);
    // Inflates a gzip or zlib stream (framing read from its header) whole;
    // empty when it is damaged or would pass maxBytes.
    static constexpr size_t kMaxUnGzipBytes = 4u * 1024u * 1024u;
    static std::string UnGzip(const std::string& text, size_t maxBytes = kMaxUnGzipBytes);

  protected:
    // The gzip kinds' replies inflated whole, up to their first zero byte; an
    // empty text (logged) when the stream is damaged or inflates past the
    // kind's limit.
    std::string replyText(int kind, const std::vector<char>& body) override;
    std::string randomKey(int n) override { return randomString(n); }

  private:
    GameToolNet();
    ~GameToolNet() override = default;
};
