// Reads a scene of a few hundred nodes with timelines from memory, beside the
// time the protobuf parse of the same bytes takes alone ("of_parse": the read's
// time over the parse's, both in CPU time, taken in turns), and from a file read once before
// (the kept parsed file, copied from a tree prepared from it). Each read includes what a
// game read pays too: a fresh loader library and reader, and freeing the tree.
#include <benchmark/benchmark.h>

#include <malloc.h>
#include <unistd.h>

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>

#include <google/protobuf/arena.h>

#include "2d/Node.h"
#include "NodeLoaderLibrary.h"
#include "SNVReader.h"
#include "ScenovaInfo.pb.h"
#include "base/Data.h"
#include "base/Director.h"
#include "base/Ref.h"
#include "platform/FileUtils.h"

using namespace fenmo2d;
using scenova::SNVReader;

namespace {

// Without this glibc may hand the heap's top back to the system when a read has
// freed it, or map large blocks afresh, and fault the pages in again on the next
// read. Whether it does depends on where the heap starts (address randomisation):
// runs of one build differed by a third. A heap that stays put keeps runs comparable.
[[maybe_unused]] const bool kSteadyHeap = [] {
    mallopt(M_TRIM_THRESHOLD, 256 << 20);
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    return true;
}();

constexpr int kGroups = 30;
constexpr int kChildrenPerGroup = 10; // 331 nodes with the root and the groups

struct Strings
{
    ScenovaInfo::OrvFile* file;
    int index(const std::string& s)
    {
        for (int i = 0; i < file->stringcache_size(); ++i)
            if (file->stringcache(i) == s) return i;
        file->add_stringcache(s);
        return file->stringcache_size() - 1;
    }
};

void addPosition(ScenovaInfo::Node* node, Strings& st, float x, float y)
{
    auto* p = node->add_properties();
    p->set_name(st.index("position"));
    p->set_type(SNVReader::PROPERTY_TYPE_POSITION);
    p->mutable_value()->mutable_position()->set_x(x);
    p->mutable_value()->mutable_position()->set_y(y);
}

void addFloat(ScenovaInfo::Node* node, Strings& st, const char* name, int type, float v)
{
    auto* p = node->add_properties();
    p->set_name(st.index(name));
    p->set_type(type);
    p->mutable_value()->set_floatvalue(v);
}

// Position and opacity tracks of two keyframes each in sequence 0.
void addTracks(ScenovaInfo::Node* node, Strings& st, float x)
{
    auto* map = node->add_sequencepropertymaps();
    map->set_sequenceid(0);
    auto* pos = map->add_properties();
    pos->set_type(SNVReader::PROPERTY_TYPE_POSITION);
    pos->set_name(st.index("position"));
    for (int k = 0; k < 2; ++k) {
        auto* kf = pos->add_keyframes();
        kf->set_time(float(k));
        kf->mutable_easing()->set_type(k == 0 ? 5 : 1);
        kf->mutable_value()->mutable_vec2()->set_x(x + 40.f * float(k));
        kf->mutable_value()->mutable_vec2()->set_y(20.f * float(k));
    }
    auto* opacity = map->add_properties();
    opacity->set_type(SNVReader::PROPERTY_TYPE_BYTE);
    opacity->set_name(st.index("opacity"));
    for (int k = 0; k < 2; ++k) {
        auto* kf = opacity->add_keyframes();
        kf->set_time(float(k));
        kf->mutable_value()->set_intvalue(k == 0 ? 0 : 255);
    }
}

std::string makeScene()
{
    ScenovaInfo::OrvFile file;
    Strings st{&file};
    st.index("");
    file.set_version(2);
    file.set_autoplaysequenceid(-1);
    auto* seq = file.add_sequences();
    seq->set_name(st.index("in"));
    seq->set_duration(1.f);
    seq->set_sequenceid(0);
    seq->set_chainedsequenceid(-1);

    auto* root = file.mutable_root();
    root->set_classname(st.index("CCNode"));
    for (int g = 0; g < kGroups; ++g) {
        auto* group = root->add_children();
        group->set_classname(st.index("CCNode"));
        addPosition(group, st, float(g * 20), 100.f);
        for (int c = 0; c < kChildrenPerGroup; ++c) {
            auto* child = group->add_children();
            child->set_classname(st.index("CCNode"));
            addPosition(child, st, float(c * 8), float(c * 4));
            addFloat(child, st, "rotation", SNVReader::PROPERTY_TYPE_DEGREES, float(c * 9));
            addTracks(child, st, float(c * 8));
        }
    }
    return file.SerializeAsString();
}

const std::string& sceneBytes()
{
    static const std::string bytes = makeScene();
    return bytes;
}

double cpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

void parseOnce(const std::string& bytes)
{
    ScenovaInfo::OrvFile file;
    benchmark::DoNotOptimize(file.ParseFromArray(bytes.data(), static_cast<int>(bytes.size())));
}

// Times reads and, after every kBlock reads, as many parses of the same bytes on
// the heap as a plain message; reports the reads' time (manual time) and
// "of_parse", the reads' CPU time over the parses'. Taken in turns, both see the
// same load of the machine; in blocks, each runs warm as it would alone.
template <class Read> void timeReadsBesideParses(benchmark::State& state, Read read)
{
    constexpr int kBlock = 16;
    const std::string& bytes = sceneBytes();
    double readSeconds = 0.0;
    double parseSeconds = 0.0;
    int reads = 0;
    int parses = 0;
    for (auto _ : state) {
        const double start = cpuSeconds();
        read();
        const double seconds = cpuSeconds() - start;
        readSeconds += seconds;
        state.SetIterationTime(seconds);
        if (++reads % kBlock != 0) continue;
        const double parseStart = cpuSeconds();
        for (int i = 0; i < kBlock; ++i)
            parseOnce(bytes);
        parseSeconds += cpuSeconds() - parseStart;
        parses += kBlock;
    }
    if (parses == 0) {
        const double parseStart = cpuSeconds();
        for (int i = 0; i < kBlock; ++i)
            parseOnce(bytes);
        parseSeconds = cpuSeconds() - parseStart;
        parses = kBlock;
    }
    state.counters["of_parse"] = (readSeconds / reads) / (parseSeconds / parses);
}

void BM_ProtobufParseOnly(benchmark::State& state)
{
    const std::string& bytes = sceneBytes();
    for (auto _ : state)
        parseOnce(bytes);
    state.counters["bytes"] = double(bytes.size());
}
BENCHMARK(BM_ProtobufParseOnly)->Unit(benchmark::kMicrosecond);

// The same parse on an arena, as the reader parses.
void BM_ProtobufParseOnArena(benchmark::State& state)
{
    const std::string& bytes = sceneBytes();
    for (auto _ : state) {
        google::protobuf::Arena arena;
        auto* file = google::protobuf::Arena::CreateMessage<ScenovaInfo::OrvFile>(&arena);
        benchmark::DoNotOptimize(file->ParseFromArray(bytes.data(), static_cast<int>(bytes.size())));
    }
}
BENCHMARK(BM_ProtobufParseOnArena)->Unit(benchmark::kMicrosecond);

[[gnu::noinline]] Node* readOnce(benchmark::State& state, const char* fileName)
{
    auto* reader = new SNVReader(scenova::NodeLoaderLibrary::newDefaultNodeLoaderLibrary());
    Node* root = nullptr;
    if (fileName) {
        root = reader->readNodeGraphFromFile(fileName, nullptr, Size(640, 1136));
    } else {
        const std::string& bytes = sceneBytes();
        auto data = std::make_shared<Data>();
        data->copy(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
        root = reader->readNodeGraphFromData(data, nullptr, Size(640, 1136));
    }
    if (!root) state.SkipWithError("the scene did not read");
    reader->release();
    AutoreleasePool::getInstance()->clear();
    return root;
}

void BM_ReadSceneFromMemory(benchmark::State& state)
{
    Director::getInstance();
    timeReadsBesideParses(state, [&state] { readOnce(state, nullptr); });
    state.SetLabel("baseline: of_parse 1.4-1.5 before kept files, then 1.27-1.33; 1.12-1.15 (alternating "
                   "builds, reads and parses in turns on a steady heap) with the manager's entries in a flat "
                   "index and a node's tracks, base values and keyframes held in place; 4.61 M -> 3.87 M "
                   "instructions a read; goal <= 1.2");
    Director::destroyInstance();
}
BENCHMARK(BM_ReadSceneFromMemory)->UseManualTime()->Unit(benchmark::kMicrosecond);

// Reads of a file by name after its first read: the reader keeps the parsed file, and from
// the second read on copies the tree it prepared from it.
void BM_ReadKeptSceneFile(benchmark::State& state)
{
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("plumora-bench-scene-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string path = (dir / "bench_scene.scenova").string();
    if (FILE* out = std::fopen(path.c_str(), "wb")) {
        std::fwrite(sceneBytes().data(), 1, sceneBytes().size(), out);
        std::fclose(out);
    }
    Director::getInstance();
    readOnce(state, path.c_str());
    timeReadsBesideParses(state, [&state, &path] { readOnce(state, path.c_str()); });
    state.SetLabel("baseline: of_parse 0.81-0.88, then 0.65-0.67; 0.47-0.49 with the manager's entries "
                   "flat and held in place (same method as the read from memory; about 2.1 M -> 1.5 M "
                   "instructions a read) copied from a prepared tree");
    SNVReader::releaseAllSNVFileCache();
    Director::destroyInstance();
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_ReadKeptSceneFile)->UseManualTime()->Unit(benchmark::kMicrosecond);

} // namespace
