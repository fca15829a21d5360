// Feeds arbitrary bytes, read as a plist, to the particle description reader
// and runs a few updates. There is no GL context, so no texture is made.
#include <cstddef>
#include <cstdint>

#include "2d/ParticleSystemQuad.h"
#include "base/Log.h"
#include "base/Ref.h"
#include "platform/FileUtils.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool quiet = [] {
        fenmo2d::setLogQuiet(true);
        return true;
    }();
    (void)quiet;

    fenmo2d::ValueMap dictionary =
        fenmo2d::FileUtils::getInstance()->getValueMapFromData(reinterpret_cast<const char*>(data), size);
    if (fenmo2d::ParticleSystemQuad* system = fenmo2d::ParticleSystemQuad::create(dictionary, "fx/")) {
        for (int i = 0; i < 3; ++i)
            system->update(0.1f);
    }
    fenmo2d::AutoreleasePool::getInstance()->clear();
    return 0;
}
