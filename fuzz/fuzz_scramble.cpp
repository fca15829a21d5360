// The payload scramble's and the compact form's decoders on arbitrary text,
// and the round trips of the scramble and the URL encoding.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "TamblinClass/Tool/TamblinTool.h"
#include "TamblinClass/Tool/UrlEncodeHelper.h"
#include "base/Log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static TamblinTool* tool = (fenmo2d::setLogQuiet(true), TamblinTool::getInstance());
    std::string text(reinterpret_cast<const char*>(data), size);
    (void)tool->decrypt(text);
    (void)tool->decompress(text);
    (void)UrlEncodeHelper::url_decode(text);

    std::string plain(text.c_str(), std::strlen(text.c_str())); // the scramble stops at a zero byte
    if (tool->decrypt(tool->encrypt(text)) != plain) __builtin_trap();
    if (tool->decompress(tool->compress(text)) != text) __builtin_trap();
    if (UrlEncodeHelper::url_decode(UrlEncodeHelper::url_encode(text)) != text) __builtin_trap();
    return 0;
}
