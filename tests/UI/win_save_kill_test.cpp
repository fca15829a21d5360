// A win's changes to the player's store (lives, levels won, the balance
// window, the highest level, the level's record) are all there after a
// restart or none is: a real child process, this program run again on one
// test, plays the win in the level scene and is killed with SIGKILL at its
// first, second, ... write of a file, until a child gets through the win.
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#include "TempPath.h"
#include "platform/FileUtils.h"
#include "popup_fixture.h"

namespace {

constexpr const char* kKillAtVar = "PLUMORA_WIN_KILL_AT";
constexpr const char* kStoreVar = "PLUMORA_WIN_STORE";
constexpr const char* kChildTest = "WinSaveChild.DISABLED_PlaysAWinUntilItsKill";
constexpr int kLevel = 2;

// What a win changes in the store, as a restarted program reads it.
struct Stored
{
    int maxLevel = 0, life = 0, won = 0, leftMoveRates = 0, lastLevel = 0, lastResult = 0;
    PlayLvMes record;

    bool operator==(const Stored& o) const
    {
        return maxLevel == o.maxLevel && life == o.life && won == o.won && leftMoveRates == o.leftMoveRates &&
               lastLevel == o.lastLevel && lastResult == o.lastResult && record.star == o.record.star &&
               record.score == o.record.score && record.complete == o.record.complete &&
               record.failCounter == o.record.failCounter;
    }
};

std::ostream& operator<<(std::ostream& out, const Stored& s)
{
    return out << "max level " << s.maxLevel << ", lives " << s.life << ", won " << s.won << ", rates "
               << s.leftMoveRates << ", last " << s.lastLevel << "/" << s.lastResult << ", record star "
               << s.record.star << " score " << s.record.score << " complete " << s.record.complete
               << " fails " << s.record.failCounter;
}

// The store in `dir` read as a restarted program reads it.
Stored readStore(const std::string& dir)
{
    PlayerData::destroyInstance();
    fenmo2d::UserDefault::destroyInstance();
    fenmo2d::FileUtils::getInstance()->setWritablePath(dir);
    PlayerData* p = PlayerData::getInstance();
    Stored s;
    s.maxLevel = p->getMaxLevel();
    s.life = p->getLife();
    s.won = p->getTotalSuccessTimes();
    s.leftMoveRates = p->getBalanceLastMoveRateLen();
    p->getBalanceLastLv(&s.lastLevel, &s.lastResult);
    s.record = *p->getLevelMes(kLevel);
    PlayerData::destroyInstance();
    fenmo2d::UserDefault::destroyInstance();
    return s;
}

// Runs the child on the store in `dir`, killed at its write `killAt` (0: it stops before the win).
// The child's wait status.
int runChild(const std::string& dir, int killAt)
{
    const pid_t child = ::fork();
    if (child == 0) {
        ::setenv(kKillAtVar, std::to_string(killAt).c_str(), 1);
        ::setenv(kStoreVar, dir.c_str(), 1);
        // A sharded parent's shard would otherwise filter the child test out.
        ::unsetenv("GTEST_TOTAL_SHARDS");
        ::unsetenv("GTEST_SHARD_INDEX");
        const std::string filter = std::string("--gtest_filter=") + kChildTest;
        char* args[] = {const_cast<char*>("ui_tests"), const_cast<char*>(filter.c_str()),
                        const_cast<char*>("--gtest_also_run_disabled_tests"), nullptr};
        ::execv("/proc/self/exe", args);
        ::_exit(127);
    }
    int status = -1;
    if (child > 0) ::waitpid(child, &status, 0);
    return status;
}

TEST(WinSave, AKillAtAnyWriteOfAWinLeavesAllOfItOrNone)
{
    const std::string dir = fenmo2d::test::tempPath("win_save/");
    auto fresh = [&dir] {
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    };
    fresh();
    const int stopped = runChild(dir, 0);
    ASSERT_TRUE(WIFEXITED(stopped) && WEXITSTATUS(stopped) == 0) << "status " << stopped;
    const Stored before = readStore(dir);
    ASSERT_EQ(before.maxLevel, kLevel);
    ASSERT_EQ(before.record.failCounter, 2);

    int kills = 0;
    bool through = false;
    for (int killAt = 1; killAt <= 40 && !through; ++killAt) {
        SCOPED_TRACE("killed at write " + std::to_string(killAt));
        fresh();
        const int status = runChild(dir, killAt);
        const bool killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
        through = WIFEXITED(status) && WEXITSTATUS(status) == 0;
        ASSERT_TRUE(killed || through) << "status " << status;
        kills += killed;
        const Stored after = readStore(dir);
        if (through) {
            // The whole win: one more level open, the life back, one more win, the record complete.
            EXPECT_EQ(after.maxLevel, kLevel + 1);
            EXPECT_EQ(after.life, before.life + 1);
            EXPECT_EQ(after.won, before.won + 1);
            EXPECT_EQ(after.leftMoveRates, before.leftMoveRates + 1);
            EXPECT_EQ(after.lastLevel, kLevel);
            EXPECT_EQ(after.lastResult, 2);
            EXPECT_TRUE(after.record.complete);
            EXPECT_EQ(after.record.star, 2);
            EXPECT_EQ(after.record.failCounter, 0);
            EXPECT_GT(after.record.score, 0);
        } else {
            EXPECT_EQ(after, before) << "a kill during the win leaves the store as it was before it";
        }
    }
    EXPECT_TRUE(through) << "no child got through the win";
    EXPECT_GE(kills, 1);
    std::filesystem::remove_all(dir);
    fenmo2d::FileUtils::destroyInstance();
}

class WinSaveChild : public popup_test::PopupTest
{
};

// The child of the test above (disabled: run only by it, in a process of its own).
TEST_F(WinSaveChild, DISABLED_PlaysAWinUntilItsKill)
{
    const char* killVar = std::getenv(kKillAtVar);
    const char* dir = std::getenv(kStoreVar);
    if (!killVar || !dir) GTEST_SKIP() << "run by WinSave.AKillAtAnyWriteOfAWinLeavesAllOfItOrNone";
    const int killAt = std::atoi(killVar);
    // The store the parent reads: level 2 is the highest reached, lost twice, with two lives.
    restart();
    fenmo2d::FileUtils::getInstance()->setWritablePath(dir);
    storeMaxLevel(kLevel);
    storeRecord(kLevel, 0, 0, false, 2);
    PlayerData::getInstance()->setLife(2);
    game::_powerSystemEnable = false;
    game::_dropRateBalanceEnable = true;
    ASSERT_NE(playLevel(kLevel), nullptr);
    CtlGameScore::getInstance()->addScore(1500);
    fenmo2d::UserDefault::getInstance()->flush();
    if (killAt == 0) return;

    // Killed halfway through its write number killAt.
    int writes = 0;
    fenmo2d::FileUtils::getInstance()->setRawWriteForTesting(
        [&writes, killAt](int fd, const unsigned char* bytes, size_t n) -> long {
            if (++writes == killAt) {
                (void)!::write(fd, bytes, n / 2);
                ::raise(SIGKILL);
            }
            return static_cast<long>(::write(fd, bytes, n));
        });
    lyGame->onGameWin(2);
    fenmo2d::FileUtils::getInstance()->setRawWriteForTesting({});
    ASSERT_NE(winPopup(), nullptr);
}

} // namespace
