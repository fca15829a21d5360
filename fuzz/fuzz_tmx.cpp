// Feeds arbitrary bytes to the tile-map reader.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "2d/TMXMap.h"
#include "base/Log.h"
#include "base/Ref.h"

// Parses each input as a map and, if one comes out, looks up an object by name in each group. The
// pool is cleared before returning, so that autoreleased objects do not pile up over the runs.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool quiet = [] {
        fenmo2d::setLogQuiet(true);
        return true;
    }();
    (void)quiet;

    std::string_view text(reinterpret_cast<const char*>(data), size);
    if (fenmo2d::TMXMap* map = fenmo2d::TMXMap::createWithXML(text)) {
        for (fenmo2d::TMXObjectGroup* group : map->getObjectGroups())
            (void)group->getObject("a");
    }
    fenmo2d::AutoreleasePool::getInstance()->clear();
    return 0;
}
