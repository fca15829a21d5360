// levelgen: writes the game's level set in the source form, one file per level.
//   levelgen <folder> [main|new150] [count]
// Every level is checked against the board's rules first; a level that fails
// the check prints its problems and nothing is written (exit code 1).

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "LevelCheck.h"
#include "LevelGenerator.h"
#include "LevelSource.h"

namespace fs = std::filesystem;

int main(int argc, char** argv)
{
    if (argc < 2 || argc > 4) {
        std::fprintf(stderr, "usage: levelgen <folder> [main|new150] [count]\n");
        return 2;
    }
    const fs::path folder = argv[1];
    const std::string set = argc > 2 ? argv[2] : "main";
    if (set != "main" && set != "new150") {
        std::fprintf(stderr, "levelgen: the sets are main and new150, not %s\n", set.c_str());
        return 2;
    }
    const levelgen::SetPlan& plan = set == "main" ? levelgen::kMainSet : levelgen::kNew150Set;
    const int count = argc > 3 ? std::atoi(argv[3]) : levelgen::kLevelCount;
    if (count < 1 || count > kLevelMaxId) {
        std::fprintf(stderr, "levelgen: a set has 1 to %d levels\n", kLevelMaxId);
        return 2;
    }

    std::vector<std::string> sources;
    int problems = 0;
    for (int id = 1; id <= count; ++id) {
        const s_level_data level = levelgen::generateLevel(id, plan);
        for (const std::string& p : levelc::checkLevel(level)) {
            std::fprintf(stderr, "levelgen: level %d: %s\n", id, p.c_str());
            ++problems;
        }
        sources.push_back(levelc::printLevel(level));
    }
    if (problems) return 1;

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
