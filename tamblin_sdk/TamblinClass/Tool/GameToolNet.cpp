#include "GameToolNet.h"

#include <cstring>
#include <new>

#include "PayloadScramble.h"
#include "TamblinTool.h"
#include "base/Clock.h"
#include "base/Log.h"
#include "base/ZipUtils.h"

using fenmo2d::ZipUtils;

namespace {

constexpr char kAlphabet[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";

GameToolNet* s_instance = nullptr;
// The state of randomIntEx, always in 1 to TamblinTool::kRandomModulus - 1.
uint64_t s_randomState = 1;

void seedRandomState(uint64_t x)
{
    const uint64_t state = (x & 0xffffffffu) % TamblinTool::kRandomModulus;
    s_randomState = state == 0 ? 1 : state;
}

} // namespace

GameToolNet* GameToolNet::getInstance()
{
    if (!s_instance) {
        // Any value that differs between runs: a fresh heap address and the time.
        int* probe = new (std::nothrow) int(99999);
        const auto address = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(probe));
        delete probe;
        const auto x = static_cast<int64_t>(address - static_cast<uint64_t>(fenmo2d::Clock::nowMs()));
        seedRandomState(x < 0 ? 0 - static_cast<uint64_t>(x) : static_cast<uint64_t>(x));
        fenmo2d::engineSrand(static_cast<unsigned int>(fenmo2d::Clock::time()));
        s_instance = new (std::nothrow) GameToolNet();
    }
    return s_instance;
}

void GameToolNet::destroyInstance()
{
    delete s_instance;
    s_instance = nullptr;
}

GameToolNet::GameToolNet() : SdkNetClient(NetClient::GAME_TOOL_NET, false) {}

void GameToolNet::sendHttp(NET_ACT kind, const std::string& text, Callback callback, int retries,
                           int delaySec)
{
    send(kind, text, std::move(callback), retries, delaySec, false);
}

void GameToolNet::sendHttpDyTime(NET_ACT kind, const std::string& text, Callback callback, int retries,
                                 int delaySec)
{
    sendLater(kind, text, std::move(callback), retries, delaySec, false);
}

std::string GameToolNet::replyText(int kind, const std::vector<char>& body)
{
    const NetActEndpoint* endpoint = netActEndpoint(kind);
    if (!endpoint || !endpoint->gzipReply) return SdkNetClient::replyText(kind, body);
    const auto* bytes = reinterpret_cast<const unsigned char*>(body.data());
    if (!ZipUtils::isGZipBuffer(bytes, body.size())) {
        TamblinTool::AdLog("sendHttp_url:网络发送返回: kind %d, no gzip stream (%zu bytes)", kind,
                           body.size());
        return "";
    }
    const size_t limit = netActReplyLimits(kind).maxInflatedBytes;
    std::string text = UnGzip(std::string(body.begin(), body.end()), limit);
    if (text.empty())
        fenmo2d::log("GameToolNet: the reply of kind %d (%zu bytes) is damaged or inflates past %zu bytes", kind,
                     body.size(), limit);
    text.resize(std::strlen(text.c_str()));
    TamblinTool::AdLog("sendHttp_url:网络发送返回: kind %d, %zu bytes inflated to %zu", kind, body.size(),
                       text.size());
    return text;
}

std::string GameToolNet::encrypt(const std::string& text)
{
    return PayloadScramble::scramble(text, [] { return randomString(1)[0]; });
}

std::string GameToolNet::decrypt(const std::string& text)
{
    return PayloadScramble::unscramble(text);
}

std::string GameToolNet::randomString(int n)
{
    std::string s;
    for (int i = 0; i < n; ++i)
        s += kAlphabet[randomInt(0, 61)];
    return s;
}

int GameToolNet::randomInt(int min, int max)
{
    return TamblinTool::getInstance()->randomInt(min, max);
}

int GameToolNet::randomIntEx(int min, int max)
{
    s_randomState = s_randomState * TamblinTool::kRandomMultiplier % TamblinTool::kRandomModulus;
    if (max < min) return min;
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - min + 1);
    return static_cast<int>(min + static_cast<int64_t>(s_randomState % span));
}

std::vector<unsigned char> GameToolNet::zip(const std::string& text)
{
    std::vector<unsigned char> out;
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.c_str());
    if (!ZipUtils::deflateMemory(bytes, std::strlen(text.c_str()), out, ZipUtils::Framing::Gzip)) out.clear();
    return out;
}

std::string GameToolNet::gzip(const std::string& text)
{
    const std::vector<unsigned char> stream = zip(text);
    return std::string(stream.begin(), stream.end());
}

std::string GameToolNet::UnGzip(const std::string& text, size_t maxBytes)
{
    std::vector<unsigned char> out;
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    if (text.empty() || !ZipUtils::inflateMemory(bytes, text.size(), out, maxBytes)) return "";
    return std::string(out.begin(), out.end());
}
