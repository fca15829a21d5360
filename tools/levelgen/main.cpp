// levelgen: writes the game's level set in the source form, one file per level.
//   levelgen [--limit N] [--notes FILE] [--tuning FILE] <folder> [main|new150] [count]
// Every level is checked against the board's rules first; a level that fails
// the check prints its problems and nothing is written (exit code 1).
// For tuning: --limit gives every level N moves (or seconds), so a headless
// play shows how many it needs; --notes writes one line per level with its
// difficulty, estimated moves, the limit they plan, its target share, the range
// of limits allowed, the limit given and features. --tuning replaces the
// calibration table (LevelTuning.h) with FILE's lines "LEVEL LIMIT GOAL_PERCENT";
// levels it leaves out keep their plan.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "LevelCheck.h"
#include "LevelGenerator.h"
#include "LevelSource.h"
#include "ToolArgs.h"

namespace fs = std::filesystem;

namespace {

// A tuning file's lines "LEVEL LIMIT GOAL_PERCENT" by level; false on a line that is not one.
bool readTuning(const std::string& file, std::map<int, levelgen::LevelTune>* out)
{
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "levelgen: cannot read %s\n", file.c_str());
        return false;
    }
    std::string line;
    for (int n = 1; std::getline(in, line); ++n) {
        if (line.empty()) continue;
        std::istringstream fields(line);
        levelgen::LevelTune t{};
        std::string rest;
        if (!(fields >> t.level >> t.limit >> t.goalPercent) || (fields >> rest) || t.level < 1 ||
            t.level > kLevelMaxId || t.limit < 0 || t.limit > 255 || t.goalPercent < 1 ||
            t.goalPercent > 1000) {
            std::fprintf(stderr, "levelgen: %s:%d: not a line LEVEL LIMIT GOAL_PERCENT\n", file.c_str(), n);
            return false;
        }
        (*out)[t.level] = t;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    int fixedLimit = 0;
    std::string notesFile;
    std::string tuningFile;
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if ((arg == "--limit" || arg == "--notes" || arg == "--tuning") && i + 1 < argc) {
            if (arg == "--limit") {
                long long limit = 0;
                if (!toolargs::parseNumber(argv[++i], 255, &limit)) fixedLimit = -1; // refused below
                else fixedLimit = static_cast<int>(limit);
            }
            else if (arg == "--notes")
                notesFile = argv[++i];
            else
                tuningFile = argv[++i];
        } else {
            args.push_back(arg);
        }
    }
    if (args.empty() || args.size() > 3 || fixedLimit < 0 || fixedLimit > 255) {
        std::fprintf(
            stderr,
            "usage: levelgen [--limit N] [--notes FILE] [--tuning FILE] <folder> [main|new150] [count]\n");
        return 2;
    }
    const fs::path folder = args[0];
    const std::string set = args.size() > 1 ? args[1] : "main";
    if (set != "main" && set != "new150") {
        std::fprintf(stderr, "levelgen: the sets are main and new150, not %s\n", set.c_str());
        return 2;
    }
    const levelgen::SetPlan& plan = set == "main" ? levelgen::kMainSet : levelgen::kNew150Set;
    long long count = levelgen::kLevelCount;
    if (args.size() > 2 && !toolargs::parseNumber(args[2].c_str(), kLevelMaxId, &count)) count = 0;
    if (count < 1 || count > kLevelMaxId) {
        std::fprintf(stderr, "levelgen: a set has 1 to %d levels\n", kLevelMaxId);
        return 2;
    }

    std::map<int, levelgen::LevelTune> tuning;
    if (!tuningFile.empty() && !readTuning(tuningFile, &tuning)) return 2;

    std::vector<std::string> sources;
    std::string notes;
    int problems = 0;
    for (int id = 1; id <= count; ++id) {
        levelgen::LevelNotes note;
        levelgen::LevelTune tune{id, 0, 100};
        if (const auto it = tuning.find(id); it != tuning.end()) tune = it->second;
        const s_level_data level =
            levelgen::generateLevel(id, plan, &note, fixedLimit, tuningFile.empty() ? nullptr : &tune);
        char line[320];
        std::snprintf(
            line, sizeof(line),
            "level %d: difficulty %.3f, expected %.1f, planned %d, target %.3f, range %d-%d, %s %d, %s\n", id,
            note.difficulty, note.expectedMoves, note.plannedLimit, levelgen::targetShare(id), note.lowLimit,
            note.highLimit, level.timeLevel ? "time" : "moves", level.moveLimit, note.features.c_str());
        notes += line;
        for (const std::string& p : levelc::checkLevel(level)) {
            std::fprintf(stderr, "levelgen: level %d: %s\n", id, p.c_str());
            ++problems;
        }
        sources.push_back(levelc::printLevel(level));
    }
    if (problems) return 1;
    if (!notesFile.empty()) {
        std::ofstream out(notesFile, std::ios::binary | std::ios::trunc);
        out << notes;
        if (!out) {
            std::fprintf(stderr, "levelgen: cannot write %s\n", notesFile.c_str());
            return 1;
        }
    }

    std::error_code ec;
    fs::create_directories(folder, ec);
    for (const auto& entry : fs::directory_iterator(folder, ec))
        if (entry.path().extension() == ".level") fs::remove(entry.path(), ec);
    for (int id = 1; id <= count; ++id) {
        char name[32];
        std::snprintf(name, sizeof(name), "%04d.level", id);
        std::ofstream out(folder / name, std::ios::binary | std::ios::trunc);
        out << sources[static_cast<size_t>(id - 1)];
        out.close();
        if (out.fail()) {
            std::fprintf(stderr, "levelgen: cannot write %s\n", (folder / name).string().c_str());
            return 1;
        }
    }
    return 0;
}
