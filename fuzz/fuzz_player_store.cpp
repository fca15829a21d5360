// The game's own store over arbitrary file contents: the settings store
// loaded from <writable path>/UserDefault.json, the player data reading every
// value and every level record from it (as the map does), then a record
// changed, saved and read back after a restart, which must give it unchanged.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include "PlayerData.h"
#include "base/Log.h"
#include "base/UserDefault.h"
#include "platform/FileUtils.h"

namespace {

// The game's level count: the map reads the records of 1 to this.
constexpr int kLevels = 1630;

std::filesystem::path folder()
{
    return std::filesystem::temp_directory_path() / ("fuzz_player_store." + std::to_string(::getpid()));
}

void restart()
{
    PlayerData::destroyInstance();
    fenmo2d::UserDefault::destroyInstance();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::string dir = [] {
        fenmo2d::setLogQuiet(true);
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(folder(), ec);
        });
        return folder().string() + "/";
    }();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    std::filesystem::create_directories(dir, ec);
    fenmo2d::FileUtils::getInstance()->setWritablePath(dir);
    std::ofstream(dir + fenmo2d::UserDefault::kFileName, std::ios::binary)
        .write(reinterpret_cast<const char*>(data), static_cast<long>(size));
    restart();

    PlayerData* player = PlayerData::getInstance();
    int opened = 0;
    {
        // Reading a record stores it in its normal form: one write for all of them.
        PlayerData::SaveBatch batch;
        (void)player->getMaxLevel();
        (void)player->getLife();
        (void)player->getBalanceDropRate();
        (void)player->getBalanceLastMoveRateLen();
        (void)player->getFBADSindex();
        (void)player->getLevelTypeAndroid();
        for (int id = 0; id <= kLevels + 1; ++id) {
            const PlayLvMes* mes = player->getLevelMes(id);
            if (!mes || mes->id != id) std::abort();
            opened += mes->open;
            (void)player->getLvEggShow(id);
        }
    }
    (void)opened;

    // A changed record survives a restart as it was saved.
    PlayLvMes* first = player->getLevelMes(1);
    first->star = 3;
    first->score = static_cast<int>(size);
    first->complete = true;
    first->failCounter = 2;
    player->saveLevelMes(1);
    restart();
    const PlayLvMes* again = PlayerData::getInstance()->getLevelMes(1);
    if (again->star != 3 || again->score != static_cast<int>(size) || !again->complete || again->failCounter != 2)
        std::abort();
    restart();
    return 0;
}
