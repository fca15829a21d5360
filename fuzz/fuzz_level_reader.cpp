// Feeds arbitrary level files to the level reader and the level holder.
// Input: a 2-byte little-endian level id, a 2-byte index length n, n bytes of
// index file, then the data file. Every level the index names is read too.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "CtlLevelData.h"
#include "LevelCodec.h"
#include "base/Log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size)
{
    static const bool quiet = [] {
        fenmo2d::setLogQuiet(true);
        return true;
    }();
    (void)quiet;
    if (size < 4) return 0;
    const unsigned short id = static_cast<unsigned short>(bytes[0] | bytes[1] << 8);
    size_t indexSize = static_cast<size_t>(bytes[2] | bytes[3] << 8);
    if (indexSize > size - 4) indexSize = size - 4;
    // Copies of exactly the input's lengths, so that a read past either is caught.
    const std::vector<uint8_t> index(bytes + 4, bytes + 4 + indexSize);
    const std::vector<uint8_t> data(bytes + 4 + indexSize, bytes + size);

    CtlLevelData* holder = CtlLevelData::getInstance();
    auto read = [&](unsigned short level) {
        holder->freeMemory();
        if (level_decode(level, data.data(), data.size(), index.data(), index.size()) == 0)
            holder->setLevelData(&g_level_cfg);
    };
    read(id);
    for (size_t level = 1; level * 3 <= index.size() && level <= 64; ++level)
        read(static_cast<unsigned short>(level));
    return 0;
}
