// Feeds arbitrary bytes to the bitmap-font (.fnt) parser.
#include <cstddef>
#include <cstdint>
#include <string>

#include "2d/FontFNT.h"
#include "base/Log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool quiet = [] {
        fenmo2d::setLogQuiet(true);
        return true;
    }();
    (void)quiet;

    std::string error;
    fenmo2d::FontFNT* font = fenmo2d::FontFNT::parse(reinterpret_cast<const char*>(data), size, &error);
    if (font) {
        // Lookups on whatever was accepted must stay in bounds.
        for (uint32_t cp = 0; cp < 128; ++cp) {
            if (const fenmo2d::BMFontGlyph* g = font->getGlyph(cp)) {
                if (static_cast<size_t>(g->page) >= font->getPages().size()) __builtin_trap();
            }
            (void)font->getKerning(cp, cp + 1);
        }
        font->release();
    }
    return 0;
}
