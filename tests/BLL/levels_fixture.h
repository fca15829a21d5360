#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/wait.h>
#include <vector>

#include "CtlLevelData.h"
#include "LevelCodec.h"
#include "LogCapture.h"
#include "game.h"
#include "platform/FileUtils.h"

namespace levels_test {

using Bytes = std::vector<uint8_t>;

inline void putLE(Bytes& out, uint32_t value, int count)
{
    for (int i = 0; i < count; ++i)
        out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// Palette bytes of the words, 4 little-endian bytes each.
inline Bytes palette(const std::vector<uint32_t>& words)
{
    Bytes out;
    for (uint32_t w : words)
        putLE(out, w, 4);
    return out;
}

// One rule item: type, colour, 16-bit weight, 32-bit data.
inline Bytes item(int type, int colour, int weight, uint32_t data)
{
    Bytes out = {static_cast<uint8_t>(type), static_cast<uint8_t>(colour)};
    putLE(out, static_cast<uint32_t>(weight), 2);
    putLE(out, data, 4);
    return out;
}

// A record written field by field from the byte layout of the level format,
// independently of the codec. The defaults make a small valid level: a board
// of one tile word, every cell filling from group 0, one goal.
struct TestRecord
{
    struct Group
    {
        uint8_t header;
        Bytes items;
    };

    uint16_t levelWord = 1;
    uint16_t scores[3] = {1000, 2000, 3000};
    uint16_t newDrop = 0;
    std::vector<std::pair<uint8_t, uint16_t>> settings; // kind, value
    Bytes tilePalette = palette({1});
    Bytes tileIndex = Bytes(12, 0);
    Bytes piecePalette = palette({0x10000000});
    Bytes pieceIndex = Bytes(12, 0);
    std::vector<uint16_t> portals;
    Bytes portalFlags;
    std::vector<Group> groups = {{0x10, item(1, 1, 100, 0)}};
    std::vector<std::pair<std::pair<uint8_t, uint8_t>, uint16_t>> spawns; // (row, column), value
    uint8_t moveLimit = 20;
    uint8_t goals[8] = {0, 10, 0, 0, 0, 0, 0, 0};
    Bytes hats;

    Bytes bytes() const
    {
        Bytes out;
        putLE(out, levelWord, 2);
        for (uint16_t s : scores)
            putLE(out, s, 2);
        putLE(out, newDrop, 2);
        out.push_back(static_cast<uint8_t>(settings.size()));
        for (const auto& [kind, value] : settings) {
            out.push_back(kind);
            out.push_back(0);
            putLE(out, value, 2);
        }
        auto block = [&out](const Bytes& b) {
            out.push_back(static_cast<uint8_t>(b.size()));
            out.insert(out.end(), b.begin(), b.end());
        };
        block(tilePalette);
        block(tileIndex);
        block(piecePalette);
        block(pieceIndex);
        out.push_back(static_cast<uint8_t>(portals.size()));
        for (uint16_t p : portals)
            putLE(out, p, 2);
        out.insert(out.end(), portalFlags.begin(), portalFlags.end());
        out.push_back(static_cast<uint8_t>(groups.size()));
        for (const Group& g : groups) {
            out.push_back(g.header);
            out.insert(out.end(), g.items.begin(), g.items.end());
        }
        out.push_back(static_cast<uint8_t>(spawns.size()));
        for (const auto& [cell, value] : spawns) {
            out.push_back(cell.first);
            out.push_back(cell.second);
            putLE(out, value, 2);
        }
        out.push_back(moveLimit);
        out.insert(out.end(), goals, goals + 8);
        block(hats);
        return out;
    }
};

// The data and index files of records laid one after another from offset 0.
struct LevelFiles
{
    Bytes data;
    Bytes index;

    explicit LevelFiles(const std::vector<Bytes>& records)
    {
        for (const Bytes& r : records) {
            putLE(index, static_cast<uint32_t>(data.size()), 3);
            data.insert(data.end(), r.begin(), r.end());
        }
    }
    int decode(unsigned short id) const
    {
        return level_decode(id, data.data(), data.size(), index.data(), index.size());
    }
};

inline Bytes readBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void writeBytes(const std::string& path, const Bytes& bytes)
{
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Runs a shell command line; its exit code.
inline int run(const std::string& command)
{
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A test with the engine log captured, a scratch folder of its own and the
// level holder emptied before and after; the file access and the level type
// are put back at the end.
class LevelsTest : public ::testing::Test, protected fenmo2d::test::LogCapture
{
  protected:
    void SetUp() override
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir = std::string(PLUMORA_TEST_OUT) + "/levels/" + info->test_suite_name() + "." + info->name() + "/";
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        savedType = game::_levelType;
        savedCount = game::_game_level_len;
        CtlLevelData::getInstance()->freeMemory();
    }

    void TearDown() override
    {
        CtlLevelData::getInstance()->freeMemory();
        fenmo2d::FileUtils::destroyInstance();
        game::_levelType = savedType;
        game::_game_level_len = savedCount;
    }

    // Reads packaged files from the folder that holds assets/.
    void usePackage(const std::string& base)
    {
        auto* files = fenmo2d::FileUtils::getInstance();
        files->setPackageBaseDir(base + "/");
        files->setWritablePath(dir);
    }

    CtlLevelData* holder() { return CtlLevelData::getInstance(); }

    std::string dir;
    int savedType = 0;
    int savedCount = 0;
};

} // namespace levels_test
