// Replies of the publisher's gateways as both HTTP clients read them: the
// status rule of every kind on the bytes as received, and on what the
// statistics kinds' inflate makes of them.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "TamblinClass/Tool/GameToolNet.h"
#include "TamblinClass/Tool/TamblinNet.h"
#include "base/Log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static TamblinNet* net = (fenmo2d::setLogQuiet(true), TamblinNet::getInstance());
    static GameToolNet* tool = GameToolNet::getInstance();
    const std::string reply(reinterpret_cast<const char*>(data), size);
    std::string inflated = GameToolNet::UnGzip(reply);
    inflated.resize(std::strlen(inflated.c_str()));
    for (int kind = 0; kind <= 26; ++kind) {
        (void)net->checkResponeDataStatus(kind, reply);
        (void)tool->checkResponeDataStatus(kind, inflated);
    }
    return 0;
}
