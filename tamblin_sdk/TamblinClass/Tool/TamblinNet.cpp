#include "TamblinNet.h"

#include <new>

#include "TamblinTool.h"
#include "base/Clock.h"

namespace {
TamblinNet* s_instance = nullptr;
} // namespace

TamblinNet* TamblinNet::getInstance()
{
    if (!s_instance) {
        fenmo2d::engineSrand(static_cast<unsigned int>(fenmo2d::Clock::time()));
        s_instance = new (std::nothrow) TamblinNet();
    }
    return s_instance;
}

void TamblinNet::destroyInstance()
{
    delete s_instance;
    s_instance = nullptr;
}

TamblinNet::TamblinNet() : SdkNetClient(NetClient::TAMBLIN_NET, true) {}

void TamblinNet::sendHttp(NET_ACT kind, const std::string& text, Callback callback, int retries, int delaySec)
{
    send(kind, text, std::move(callback), retries, delaySec, false);
}

void TamblinNet::post(NET_ACT kind, const std::string& text, Callback callback, int retries, int delaySec)
{
    send(kind, text, std::move(callback), retries, delaySec, true);
}

void TamblinNet::sendHttpDyTime(NET_ACT kind, const std::string& text, Callback callback, int retries,
                                int delaySec)
{
    sendLater(kind, text, std::move(callback), retries, delaySec, false);
}

void TamblinNet::postDelayTime(NET_ACT kind, const std::string& text, Callback callback, int retries,
                               int delaySec)
{
    sendLater(kind, text, std::move(callback), retries, delaySec, true);
}

std::string TamblinNet::randomKey(int n)
{
    return TamblinTool::getInstance()->randomString(n);
}
