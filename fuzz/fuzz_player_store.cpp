// The game's own store over arbitrary file contents: the settings store
// loaded from <writable path>/UserDefault.json, the player data reading every
// value and every level record from it (as the map does), then a record
// changed, saved and read back after a restart, which must give it unchanged.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "FuzzFolder.h"
#include "PlayerData.h"
#include "base/UserDefault.h"
#include "platform/FileUtils.h"

namespace {

// The game's level count: the map reads the records of 1 to this.
constexpr int kLevels = 1630;

void restart()
{
    PlayerData::destroyInstance();
    fenmo2d::UserDefault::destroyInstance();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string dir = fuzz_folder::freshWith("fuzz_player_store", fenmo2d::UserDefault::kFileName, data, size);
    fenmo2d::FileUtils::getInstance()->setWritablePath(dir);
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
