// levelc: a folder of level sources <-> the two level files.
//   levelc compile <source-folder> <data-file> <index-file>
//   levelc decompile <data-file> <index-file> <source-folder>
// compile reads every <folder>/*.level, which must hold the levels 1 to N once
// each; it checks each level against the board's rules, writes the records
// with the game's own encoder and reads every one back before writing. Any
// error prints its messages to stderr, writes nothing and exits with 1.

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "CtlLevelData.h"
#include "LevelCheck.h"
#include "LevelCodec.h"
#include "LevelSource.h"
#include "base/Log.h"

namespace fs = std::filesystem;

namespace {

// Returns 1 so that a caller can report and leave with one `return fail(...)`; that value travels
// through main as the exit code. The rule-check loop in compile ignores the result and keeps its
// own count instead.
int fail(const std::string& where, const std::string& message)
{
    std::fprintf(stderr, "levelc: %s: %s\n", where.c_str(), message.c_str());
    return 1;
}

// Replaces the contents of bytes. An empty file is a success with an empty string, so callers that
// need content test for that themselves.
bool readFile(const fs::path& path, std::string& bytes)
{
    // Binary mode keeps the record bytes unchanged on platforms that translate line ends.
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

bool writeFile(const fs::path& path, const void* bytes, size_t size)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(static_cast<const char*>(bytes), static_cast<std::streamsize>(size));
    // Closing flushes the buffer, so a write that fails only at that point still shows in the
    // fail() test below.
    out.close();
    return !out.fail();
}

// The codec's last error line; its other log lines are dropped.
std::string g_lastError;

// The fallback text covers a refusal for which no [ERROR] line has reached the sink set up in
// main.
std::string lastError()
{
    return g_lastError.empty() ? "the record does not decode" : g_lastError;
}

// Decodes level id from the two files into the holder; false when it is refused.
bool readBack(int id, const std::vector<unsigned char>& data, const std::vector<unsigned char>& index)
{
    // The holder is a single shared instance: each call replaces the level of the call before, so
    // callers use getLevel() before they read back another id.
    CtlLevelData* holder = CtlLevelData::getInstance();
    holder->freeMemory();
    if (level_decode(static_cast<unsigned short>(id), data.data(), data.size(), index.data(), index.size()) !=
        0)
        return false;
    return holder->setLevelData(&g_level_cfg);
}

// Works in stages: parse and check all sources, test the numbering, encode into memory, read back,
// and only then open the output files.
int compile(const fs::path& folder, const fs::path& dataPath, const fs::path& indexPath)
{
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) return fail(folder.string(), "not a folder");
    std::map<int, s_level_data> levels;
    std::map<int, fs::path> files;
    int problems = 0;
    // If the folder cannot be opened, the loop runs zero times and ec holds the reason, which is
    // reported after the loop.
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".level") continue;
        std::string text;
        std::string error;
        s_level_data level;
        if (!readFile(entry.path(), text)) return fail(entry.path().string(), "cannot read the file");
        if (!levelc::parseLevel(text, level, error)) return fail(entry.path().string(), error);
        if (files.count(level.lvId))
            return fail(entry.path().string(),
                        "level " + std::to_string(level.lvId) + " is also in " + files[level.lvId].string());
        // A broken rule does not stop the run, unlike a parse error or a duplicate id, so one run
        // lists the rule problems of all the files.
        for (const std::string& p : levelc::checkLevel(level)) {
            fail(entry.path().string(), p);
            ++problems;
        }
        files[level.lvId] = entry.path();
        levels[level.lvId] = std::move(level);
    }
    if (ec) return fail(folder.string(), ec.message());
    if (problems) return 1;
    if (levels.empty()) return fail(folder.string(), "no .level file");
    // The map iterates in ascending id order without duplicates, so comparing with a counter finds
    // the first gap. With ids 1, 2 and 4, the counter is 3 when 4 arrives; it has moved on to 4 by
    // the time the message is built, hence the minus 1.
    int expected = 1;
    for (const auto& [id, level] : levels)
        if (id != expected++)
            return fail(folder.string(), "level " + std::to_string(expected - 1) + " is missing");

    std::vector<unsigned char> data;
    std::vector<unsigned char> index;
    s_level_cfg record;
    for (const auto& [id, level] : levels) {
        std::string error;
        if (!level_record_from_level(level, &record, &error) ||
            !level_record_append(record, data, index, &error))
            return fail(files[id].string(), error);
    }
    for (const auto& [id, level] : levels) {
        if (!readBack(id, data, index))
            return fail(files[id].string(), "the written record is refused: " + lastError());
        // Decoding without an error is not enough: the comparison also catches a value that
        // changed on its way through the record.
        if (!(CtlLevelData::getInstance()->getLevel() == level))
            return fail(files[id].string(), "the written record reads back as a different level");
    }
    if (!writeFile(dataPath, data.data(), data.size()))
        return fail(dataPath.string(), "cannot write the file");
    if (!writeFile(indexPath, index.data(), index.size()))
        return fail(indexPath.string(), "cannot write the file");
    return 0;
}

// Decodes every level into memory before touching the folder, so a refused record leaves the
// existing sources as they were.
int decompile(const fs::path& dataPath, const fs::path& indexPath, const fs::path& folder)
{
    std::string dataText;
    std::string indexText;
    if (!readFile(dataPath, dataText)) return fail(dataPath.string(), "cannot read the file");
    if (!readFile(indexPath, indexText)) return fail(indexPath.string(), "cannot read the file");
    if (indexText.empty() || indexText.size() % kLevelIndexEntryBytes != 0)
        return fail(indexPath.string(), "an index file is a whole number of 3-byte entries");
    const std::vector<unsigned char> data(dataText.begin(), dataText.end());
    const std::vector<unsigned char> index(indexText.begin(), indexText.end());
    const int count = static_cast<int>(index.size() / kLevelIndexEntryBytes);
    // readBack narrows the id to unsigned short, where 65536 would wrap to 0.
    if (count > 0xFFFF) return fail(indexPath.string(), "more levels than a level id can name");

    std::vector<std::string> sources;
    for (int id = 1; id <= count; ++id) {
        if (!readBack(id, data, index))
            return fail(dataPath.string(), "level " + std::to_string(id) + ": " + lastError());
        sources.push_back(levelc::printLevel(CtlLevelData::getInstance()->getLevel()));
    }
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (!fs::is_directory(folder, ec)) return fail(folder.string(), "cannot make the folder");
    // Deletes every .level entry already in the target folder, including hand-edited ones.
    // Otherwise, writing 50 levels over an older set of 60 would leave ten old sources for compile
    // to pick up.
    for (const auto& entry : fs::directory_iterator(folder, ec))
        if (entry.path().extension() == ".level") fs::remove(entry.path(), ec);
    for (int id = 1; id <= count; ++id) {
        char name[32];
        // Pads to four digits, so level 7 becomes 0007.level and 12345 keeps its five digits. The
        // name is for people and sorting; compile takes the id from the parsed text.
        std::snprintf(name, sizeof(name), "%04d.level", id);
        const std::string& text = sources[static_cast<size_t>(id - 1)];
        if (!writeFile(folder / name, text.data(), text.size()))
            return fail((folder / name).string(), "cannot write");
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    fenmo2d::setLogQuiet(true);
    // Must be installed before either command runs, because lastError() depends on it. Each new
    // [ERROR] line overwrites the one before.
    fenmo2d::setLogSink([](const std::string& line) {
        if (line.find("[ERROR]") != std::string::npos) g_lastError = line;
    });
    // Five arguments are the program name, the command and three paths. With any other count the
    // command stays empty, so argv[2] to argv[4] are not read and the usage text is printed.
    const std::string command = argc == 5 ? argv[1] : "";
    if (command == "compile") return compile(argv[2], argv[3], argv[4]);
    if (command == "decompile") return decompile(argv[2], argv[3], argv[4]);
    std::fprintf(stderr, "usage: levelc compile <source-folder> <data-file> <index-file>\n"
                         "       levelc decompile <data-file> <index-file> <source-folder>\n");
    // Exit code 2 tells wrong usage apart from a failed run, which gives 1.
    return 2;
}
