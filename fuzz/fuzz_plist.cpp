// Feeds arbitrary bytes to the plist reader and the XML reader.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/Log.h"
#include "base/XmlReader.h"
#include "platform/FileUtils.h"

// Gives one input to the XML parser and then to both plist entry points whatever the parse
// returned; results are dropped, so only a crash, hang or sanitizer report fails.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool quiet = [] {
        fenmo2d::setLogQuiet(true);
        return true;
    }();
    (void)quiet;

    // libFuzzer's buffer has no terminating zero, so size must accompany this pointer in each
    // call.
    const char* text = reinterpret_cast<const char*>(data);
    fenmo2d::XmlElement root;
    std::string error;
    (void)fenmo2d::XmlReader::parse(std::string_view(text, size), root, error);

    auto* fu = fenmo2d::FileUtils::getInstance();
    (void)fu->getValueMapFromData(text, size);
    (void)fu->getValueVectorFromData(text, size);
    return 0;
}
