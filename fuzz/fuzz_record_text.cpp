// Feeds arbitrary texts to the user-action record's reader, and the same bytes
// as a packed record. A record that reads must pack into a text that reads
// back to the same record.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "CtlUserActRec.h"
#include "base/Log.h"
#include "game.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size)
{
    static const bool quiet = [] {
        fenmo2d::setLogQuiet(true);
        game::_lvId = 5;
        return true;
    }();
    (void)quiet;
    CtlUserActRec* rec = CtlUserActRec::getInstance();
    rec->levelStart();
    const std::string text(reinterpret_cast<const char*>(bytes), size);
    if (rec->readDataFromString(text) == 0) {
        rec->saveFile();
        const std::string saved = rec->getSavedStr();
        rec->levelStart();
        if (rec->readDataFromString(saved) != 0) std::abort();
        rec->saveFile();
        if (rec->getSavedStr() != saved) std::abort();
    }
    // A copy of exactly the input's length, so that a read past it is caught.
    const std::vector<uint8_t> data(bytes, bytes + size);
    rec->levelStart();
    rec->readDataFromData(data.data(), data.size());
    return 0;
}
