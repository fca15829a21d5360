// Feeds arbitrary bytes, read as a plist dictionary, to the particle
// description initialiser and runs a few updates. No GL context exists, so
// textures keep their sizes only and no GL buffer is made.
// Seeds: tests/data/qrt/*.plist.
#include <cstddef>
#include <cstdint>

#include "2d/QRTCCParticleSystemQuad.h"
#include "base/Director.h"
#include "base/Log.h"
#include "base/Ref.h"
#include "platform/FileUtils.h"
#include "renderer/TextureCache.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool quiet = [] {
        fenmo2d::setLogQuiet(true);
        return true;
    }();
    (void)quiet;

    using namespace fenmo2d;
    ValueMap dict = FileUtils::getInstance()->getValueMapFromData(reinterpret_cast<const char*>(data), size);
    // Picture names would make the fuzzer read arbitrary files of the host.
    dict.erase("textureFileName");

    QRTCCParticleSystemQuad* system = QRTCCParticleSystemQuad::create(dict);
    if (system) {
        system->setEmitFirstFrameEnabled(true);
        for (int i = 0; i < 3; ++i)
            system->update(1.f / 30.f);
    }
    AutoreleasePool::getInstance()->clear();
    // Embedded pictures are cached under names taken from the input.
    Director::getInstance()->getTextureCache()->removeAllTextures();
    return 0;
}
