// Feeds arbitrary bytes to the scene reader as a top-level scene file. Sub-files
// named by an input are looked up among the seed files (run from the repository root).
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>

#include "NodeLoaderLibrary.h"
#include "SNVReader.h"
#include "base/Data.h"
#include "base/Log.h"
#include "base/Ref.h"
#include "platform/FileUtils.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static scenova::NodeLoaderLibrary* library = [] {
        fenmo2d::setLogQuiet(true);
        std::error_code error;
        const auto seeds = std::filesystem::current_path(error) / "fuzz/corpus/fuzz_scene_reader";
        if (!error) fenmo2d::FileUtils::getInstance()->addSearchPath(seeds.string(), true);
        scenova::NodeLoaderLibrary* l = scenova::NodeLoaderLibrary::newDefaultNodeLoaderLibrary();
        l->retain();
        return l;
    }();

    auto bytes = std::make_shared<fenmo2d::Data>();
    bytes->copy(data, size);
    auto* reader = new scenova::SNVReader(library);
    reader->readNodeGraphFromData(bytes, nullptr, fenmo2d::Size(640.f, 1136.f));
    reader->release();
    fenmo2d::AutoreleasePool::getInstance()->clear();
    return 0;
}
