// Decodes every level of the game's 1,630-level set into the level holder
// (time per level), beside reading the two level files whole through the
// engine's file access, and one level start as the game does it (both files
// read, one level decoded).
#include <benchmark/benchmark.h>

#include <string>

#include "CtlLevelData.h"
#include "LevelCodec.h"
#include "base/Log.h"
#include "game.h"
#include "platform/FileUtils.h"

namespace {

void usePackage()
{
    static const bool ready = [] {
        fenmo2d::setLogQuiet(true);
        fenmo2d::FileUtils::getInstance()->setPackageBaseDir(std::string(PLUMORA_PACKAGE_DIR) + "/");
        game::_levelType = 1;
        return true;
    }();
    (void)ready;
}

struct LevelFiles
{
    fenmo2d::Data data;
    fenmo2d::Data index;
    int count() const { return static_cast<int>(index.getSize() / kLevelIndexEntryBytes); }
};

LevelFiles readFiles()
{
    auto* files = fenmo2d::FileUtils::getInstance();
    return {files->getDataFromFile(kLevelDataFile), files->getDataFromFile(kLevelIndexFile)};
}

void BM_ReadLevelFiles(benchmark::State& state)
{
    usePackage();
    size_t bytes = 0;
    for (auto _ : state) {
        LevelFiles f = readFiles();
        bytes = f.data.getSize() + f.index.getSize();
        benchmark::DoNotOptimize(f.data.getBytes());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_ReadLevelFiles)->Unit(benchmark::kMicrosecond);

// Every level decoded and handed to the holder; per_level is the time of one.
void BM_DecodeEveryLevel(benchmark::State& state)
{
    usePackage();
    const LevelFiles f = readFiles();
    const int count = f.count();
    if (count == 0) state.SkipWithError("the game's level files are missing");
    CtlLevelData* holder = CtlLevelData::getInstance();
    int refused = 0;
    for (auto _ : state)
        for (int id = 1; id <= count; ++id) {
            holder->freeMemory();
            if (level_decode(static_cast<unsigned short>(id), f.data.getBytes(), f.data.getSize(),
                             f.index.getBytes(), f.index.getSize()) != 0 ||
                !holder->setLevelData(&g_level_cfg))
                ++refused;
        }
    if (refused) state.SkipWithError("a level was refused");
    state.SetItemsProcessed(state.iterations() * count);
    state.counters["levels"] = count;
    state.counters["per_level"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * count,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_DecodeEveryLevel)->Unit(benchmark::kMillisecond);

// The reader alone, without the holder's lists.
void BM_DecodeRecordsOnly(benchmark::State& state)
{
    usePackage();
    const LevelFiles f = readFiles();
    const int count = f.count();
    for (auto _ : state)
        for (int id = 1; id <= count; ++id)
            benchmark::DoNotOptimize(level_decode(static_cast<unsigned short>(id), f.data.getBytes(),
                                                  f.data.getSize(), f.index.getBytes(), f.index.getSize()));
    state.SetItemsProcessed(state.iterations() * count);
    state.counters["per_level"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * count,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_DecodeRecordsOnly)->Unit(benchmark::kMillisecond);

// What a level start costs: both files read whole, then one level decoded.
void BM_LevelStart(benchmark::State& state)
{
    usePackage();
    CtlLevelData* holder = CtlLevelData::getInstance();
    int id = 1;
    for (auto _ : state) {
        holder->initLvMesById(id);
        if (holder->getLvId() != id) {
            state.SkipWithError("a level was refused");
            break;
        }
        id = id % 1630 + 1;
    }
}
BENCHMARK(BM_LevelStart)->Unit(benchmark::kMicrosecond);

} // namespace
