/*
 * Tests the persistent player state through its own getters and setters, against the JSON store
 * file they write. A test typically changes a value, compares the text or number found on disk,
 * then calls restart() and reads the value from a PlayerData loaded from the store. PlayerData and
 * UserDefault are singletons that a restart renews, so pointers taken earlier, including level
 * records, must be fetched again afterwards. Captured log lines and events accumulate, and tests
 * clear them just before the step they want to observe.
 */
#include <algorithm>
#include <climits>
#include <functional>

#include "bll_fixture.h"
#include "json11.hpp"

namespace {

using PlayerDataTest = BllFixture;

// Reading must have no side effects: after all the getters have run on an empty store, the flush
// count is still zero and the store file has not been created. A getter that wrote its default
// back would fail here.
TEST_F(PlayerDataTest, FreshInstallationReadsDefaultsAndWritesNothing)
{
    struct Case
    {
        const char* what;
        // Bool, int, float and 64-bit getters all convert to double, so one table can hold them.
        // The expected values are 0 and 1, which a double represents exactly.
        std::function<double(PlayerData*)> get;
        double expected;
    };
    const Case cases[] = {
        {"sound on", [](PlayerData* p) { return p->getSoundEnabled(); }, 1},
        {"music on", [](PlayerData* p) { return p->getMusicEnabled(); }, 1},
        {"highest level", [](PlayerData* p) { return p->getMaxLevel(); }, 1},
        {"lives with the power system on", [](PlayerData* p) { return p->getLife(); }, 0},
        {"clock start", [](PlayerData* p) { return double(p->getLifeCD()[0]); }, 0},
        {"clock stopped flag", [](PlayerData* p) { return double(p->getLifeCD()[1]); }, 0},
        {"balance rate", [](PlayerData* p) { return p->getBalanceDropRate(); }, 1.0},
        {"second balance rate", [](PlayerData* p) { return p->getBalanceDropRateSecond(); }, 1.0},
        {"left-move rates held", [](PlayerData* p) { return p->getBalanceLastMoveRateLen(); }, 0},
        {"first left-move rate", [](PlayerData* p) { return p->getLeftMoveRate()[0]; }, 0},
        {"last balanced level",
         [](PlayerData* p) {
             // Both outputs start at -1 so that one left unwritten shows up. With neither written
             // the result is -1 * 10 - 1 = -11, and with only the id written it is -1; the
             // expected 0 needs both.
             int id = -1, result = -1;
             p->getBalanceLastLv(&id, &result);
             return id * 10 + result;
         },
         0},
        {"levels started", [](PlayerData* p) { return p->getTotalGameTimes(); }, 0},
        {"levels won", [](PlayerData* p) { return p->getTotalSuccessTimes(); }, 0},
        {"power fruits", [](PlayerData* p) { return p->getPowerFruitNum(); }, 0},
        {"max-level-opened", [](PlayerData* p) { return p->getMaxLevelOpened(); }, 0},
        {"skill score", [](PlayerData* p) { return p->getPlayerSkillScore(); }, 0},
        {"skill record level 1", [](PlayerData* p) { return p->isPlayerSkillRecord(1); }, 0},
        {"rating answered", [](PlayerData* p) { return p->isPlayerMarked(); }, 0},
        {"booster guides shown",
         [](PlayerData* p) {
             // The flags are added up, so the expected 0 holds only if no guide in the range is
             // marked as shown.
             int shown = 0;
             for (int i = 0; i < PlayerData::kBoostGuideCount; ++i)
                 shown += p->getBoostGuideShowed(i);
             return shown;
         },
         0},
        {"egg of level 3", [](PlayerData* p) { return p->getLvEggShow(3); }, 0},
    };
    PlayerData* pd = PlayerData::getInstance();
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(c.get(pd), c.expected) << c.what;
    EXPECT_EQ(fenmo2d::UserDefault::getInstance()->getFlushCount(), 0u);
    EXPECT_FALSE(std::filesystem::exists(storePath()));

    // The flag is switched before restart() so that the new PlayerData picks its default with the
    // power system off. The store is still empty, so the change from 0 lives to 1 comes from the
    // flag alone.
    game::_powerSystemEnable = false;
    EXPECT_EQ(restart()->getLife(), 1) << "without the power system a new installation has one life";
}

// getLevelMes hands out a pointer to a cached record that callers edit in place. The edits reach
// the disk through saveLevelMes, which takes only the id and looks up that same cached record.
TEST_F(PlayerDataTest, ALevelRecordIsStoredWhenSavedNeverWhenRead)
{
    PlayerData* pd = PlayerData::getInstance();
    fenmo2d::UserDefault* ud = fenmo2d::UserDefault::getInstance();
    // These two baselines let the test show later that neither the flush count nor the file
    // content moved during 1630 reads.
    const unsigned flushes = ud->getFlushCount();
    const auto before = onDisk();
    PlayLvMes* one = pd->getLevelMes(1);
    EXPECT_EQ(one->id, 1);
    EXPECT_TRUE(one->open);
    EXPECT_EQ(one->star, 0);
    PlayLvMes* two = pd->getLevelMes(2);
    EXPECT_FALSE(two->open);
    // This compares addresses, not contents. If a second call returned a new object, edits made
    // through the first pointer would be missing from what saveLevelMes(2) writes.
    EXPECT_EQ(pd->getLevelMes(2), two) << "served from the cache";
    // A scroll over the whole map reads every record: nothing reaches the disk.
    for (int id = 1; id <= 1630; ++id)
        pd->getLevelMes(id);
    EXPECT_EQ(ud->getFlushCount(), flushes);
    EXPECT_EQ(onDisk(), before);
    EXPECT_EQ(ud->getStringForKey("STORAGE_KEY_GAME_LEVEL2", "<none>"), "<none>");

    two->star = 3;
    two->score = 12345;
    two->complete = true;
    two->failCounter = 2;
    pd->saveLevelMes(2);
    // The whole text is compared, so the alphabetical member order and the spacing are part of the
    // stored form. "open" is false although the level is complete, because the highest level is
    // still 1 and level 2 lies above it.
    EXPECT_EQ(onDisk()["STORAGE_KEY_GAME_LEVEL2"],
              R"({"complete": true, "failCounter": 2, "id": 2, "open": false, "score": 12345, "star": 3})");
    pd->saveLevelMes(1);
    EXPECT_EQ(onDisk()["STORAGE_KEY_GAME_LEVEL1"],
              R"({"complete": false, "failCounter": 0, "id": 1, "open": true, "score": 0, "star": 0})");

    // Id 1700 is beyond the 1 to 1630 read above, so the cache holds no record for it. Saving it
    // must leave the file as it was rather than create a default record.
    const auto saved = onDisk();
    pd->saveLevelMes(1700);
    EXPECT_EQ(onDisk(), saved) << "a level never loaded is not saved";
    // A restarted program reads the defaults of the unsaved records again.
    PlayLvMes* three = restart()->getLevelMes(3);
    EXPECT_FALSE(three->open);
    EXPECT_EQ(three->star, 0);
    // Level 2 was saved and keeps its three stars through the restart, while level 3, which was
    // only read, came back with defaults.
    EXPECT_EQ(PlayerData::getInstance()->getLevelMes(2)->star, 3);
}

TEST_F(PlayerDataTest, CompleteLevelStaysCompleteAcrossRestarts)
{
    PlayerData* pd = PlayerData::getInstance();
    // Each call raises the highest level by one, here 1 to 2 to 3, which puts level 2 within reach
    // before its record is fetched.
    pd->updateMaxLevel();
    pd->updateMaxLevel();
    PlayLvMes* mes = pd->getLevelMes(2);
    mes->complete = true;
    mes->star = 2;
    pd->saveLevelMes(2);
    for (int run = 0; run < 3; ++run) {
        // The record pointer is fetched again in each run because the earlier one belongs to the
        // previous PlayerData. Nothing is saved inside the loop, so all three runs depend on the
        // single save above.
        pd = restart();
        mes = pd->getLevelMes(2);
        EXPECT_TRUE(mes->complete) << "run " << run;
        EXPECT_TRUE(mes->open) << "run " << run;
        EXPECT_EQ(mes->star, 2) << "run " << run;
    }
}

// A stored record is never rejected as a whole because of one bad field: a member that is missing
// or of the wrong type falls back to its default. The level's id comes from the storage key, and
// its open state also depends on the highest level.
TEST_F(PlayerDataTest, StoredLevelRecordsReadLeniently)
{
    struct Case
    {
        const char* text;
        int maxLevel;
        PlayLvMes expected; // id 4
        bool loggedAsDamaged;
    };
    // In the second row the text "2" is no number, so star is 0; 1.9 is cut to 1; and 1 and "yes"
    // are no booleans, so both flags are false. A stored id of 99 is ignored. The array is valid
    // JSON and gives defaults without a log line, while cut-off text and plain garbage are logged.
    // The last two rows show level 4 open because 4 is not above the highest level 4 or 9, even
    // when the record says false.
    const Case cases[] = {
        {R"({"id":4,"star":2,"score":900,"open":true,"complete":true,"failCounter":3})",
         1,
         {4, 2, 900, true, true, 3},
         false},
        {R"({"star":"2","score":1.9,"open":1,"complete":"yes"})", 1, {4, 0, 1, false, false, 0}, false},
        {R"({"id":99})", 1, {4, 0, 0, false, false, 0}, false},
        {"[1,2,3]", 1, {4, 0, 0, false, false, 0}, false},
        {R"({"star":3,"sco)", 1, {4, 0, 0, false, false, 0}, true},
        {"garbage", 4, {4, 0, 0, true, false, 0}, true},
        {R"({"open":false})", 9, {4, 0, 0, true, false, 0}, false},
    };
    for (const auto& c : cases) {
        fenmo2d::UserDefault* ud = fenmo2d::UserDefault::getInstance();
        // The text goes in through UserDefault rather than PlayerData, which would write only
        // well-formed records. The flush is needed because restart() reads the store file.
        ud->setStringForKey("STORAGE_KEY_GAME_LEVEL4", c.text);
        ud->setIntegerForKey("STORAGE_KEY_MAXLEVEL", c.maxLevel);
        ud->flush();
        // Clearing here limits the captured lines to this case; a damage message from an earlier
        // row would otherwise satisfy the check below.
        lines.clear();
        PlayLvMes* mes = restart()->getLevelMes(4);
        const PlayLvMes& e = c.expected;
        EXPECT_EQ(mes->id, e.id) << c.text;
        EXPECT_EQ(mes->star, e.star) << c.text;
        EXPECT_EQ(mes->score, e.score) << c.text;
        EXPECT_EQ(mes->open, e.open) << c.text;
        EXPECT_EQ(mes->complete, e.complete) << c.text;
        EXPECT_EQ(mes->failCounter, e.failCounter) << c.text;
        EXPECT_EQ(logged("record of level 4 is not JSON"), c.loggedAsDamaged) << c.text;
        // Reading keeps the stored text, damaged or not; a save writes the record in its own form.
        EXPECT_EQ(onDisk()["STORAGE_KEY_GAME_LEVEL4"], c.text);
        PlayerData::getInstance()->saveLevelMes(4);
        std::string err;
        // The saved text is parsed again instead of being compared literally, since this test
        // cares about the values. Six members must be present even when the stored text had one or
        // none, so a save completes a partial record.
        const auto stored = json11::Json::parse(onDisk()["STORAGE_KEY_GAME_LEVEL4"].get<std::string>(), err);
        EXPECT_TRUE(err.empty()) << c.text;
        EXPECT_EQ(stored["id"].int_value(), 4) << c.text;
        EXPECT_EQ(stored["star"].int_value(), e.star) << c.text;
        EXPECT_EQ(stored["open"].bool_value(), e.open) << c.text;
        EXPECT_EQ(stored.object_items().size(), 6u) << c.text;
    }
}

// Each operation on lives must do three things together: change the count in memory, put it on
// disk and dispatch exactly one EVENT_LIFE_CHANGE. An operation that leaves the count unchanged,
// such as reduceLife(1) at zero, still announces.
TEST_F(PlayerDataTest, LifeOperationsStoreAndAnnounce)
{
    struct Case
    {
        const char* what;
        int lives;
        std::function<void(PlayerData*)> op;
        int expectedLives;
        bool expectedOpenedFlag;
        // Whether the lives clock runs after the operation. In these rows it starts when
        // reduceLife leaves fewer than five lives; adding or setting lives does not start it.
        bool clockStarts;
    };
    // The cap of five belongs to addLife, as setLife(9) stores 9. The INT_MAX rows guard the
    // arithmetic: 1 + INT_MAX does not fit an int, so the cap has to hold without that sum
    // overflowing, and 3 - INT_MAX is far below the floor of 0. The opened flag is set in the one
    // row where reduceLife(1) takes a life that was there; reduceLife(1) at zero and the larger
    // counts leave it false.
    const Case cases[] = {
        {"setLife stores what it is given", 2, [](PlayerData* p) { p->setLife(9); }, 9, false, false},
        {"addLife caps at five", 4, [](PlayerData* p) { p->addLife(3); }, 5, false, false},
        {"addLife of a huge count", 1, [](PlayerData* p) { p->addLife(INT_MAX); }, 5, false, false},
        {"addLifeToFull", 0, [](PlayerData* p) { p->addLifeToFull(); }, 5, false, false},
        {"reduceLife(2) with one life", 1, [](PlayerData* p) { p->reduceLife(2); }, 0, false, true},
        {"reduceLife(1) with no life", 0, [](PlayerData* p) { p->reduceLife(1); }, 0, false, true},
        {"reduceLife(1) with three lives", 3, [](PlayerData* p) { p->reduceLife(1); }, 2, true, true},
        {"reduceLife of a huge count", 3, [](PlayerData* p) { p->reduceLife(INT_MAX); }, 0, false, true},
        {"reduceLife at five stays stopped", 5, [](PlayerData* p) { p->reduceLife(0); }, 5, false, false},
    };
    for (const auto& c : cases) {
        // A new installation for each row, since an opened flag or a running clock left by one
        // operation would decide the result of the next.
        freshInstall();
        // The starting count is written straight to the store, because going through setLife would
        // itself dispatch an event.
        fenmo2d::UserDefault::getInstance()->setIntegerForKey("STORAGE_KEY_LIFE", c.lives);
        fenmo2d::UserDefault::getInstance()->flush();
        PlayerData* pd = restart();
        events.clear();
        c.op(pd);
        EXPECT_EQ(pd->getLife(), c.expectedLives) << c.what;
        EXPECT_EQ(onDisk()["STORAGE_KEY_LIFE"], c.expectedLives) << c.what;
        EXPECT_EQ(pd->getMaxLevelOpened(), c.expectedOpenedFlag) << c.what;
        // The key may be absent when the flag was never written, so the lookup supplies false
        // instead of failing on a missing member.
        EXPECT_EQ(onDisk().value("STORAGE_KEY_MAXLEVEL_OPENED", false), c.expectedOpenedFlag) << c.what;
        // This stops the test on a wrong count, because the following lines index events[0] and an
        // empty list has no such element.
        ASSERT_EQ(events.size(), 1u) << c.what;
        EXPECT_EQ(events[0].name, "EVENT_LIFE_CHANGE") << c.what;
        EXPECT_EQ(events[0].lives, c.expectedLives) << c.what << ": dispatched after the change";
        EXPECT_EQ(CtlLifeCD::getInstance()->isRunning(), c.clockStarts) << c.what;
    }

    PlayerData* pd = PlayerData::getInstance();
    events.clear();
    pd->saveLife();
    EXPECT_TRUE(events.empty()) << "saveLife announces nothing";
    EXPECT_TRUE(logged("---reduce life: 0"));
}

TEST_F(PlayerDataTest, RaisingTheHighestLevelClearsTheOpenedFlag)
{
    PlayerData* pd = PlayerData::getInstance();
    pd->setLife(3);
    pd->reduceLife(1);
    // The flag has to be up before the levels are raised; otherwise finding it down later would
    // prove nothing. Going from three lives to two with reduceLife(1) is what sets it.
    ASSERT_TRUE(pd->getMaxLevelOpened());
    // The record is loaded into the cache while the highest level is 1, so it is closed at this
    // point. After two raises the same level must be handed out open, which a stale cached state
    // would prevent.
    PlayLvMes* three = pd->getLevelMes(3);
    EXPECT_FALSE(three->open);
    pd->updateMaxLevel();
    pd->updateMaxLevel();
    EXPECT_FALSE(pd->getMaxLevelOpened());
    EXPECT_EQ(pd->getMaxLevel(), 3);
    EXPECT_TRUE(pd->getLevelMes(3)->open) << "a level within reach is handed out open";
    pd = restart();
    EXPECT_FALSE(pd->getMaxLevelOpened());
    EXPECT_EQ(pd->getMaxLevel(), 3);
}

// The window holds at most ten rates, oldest first. Eleven are added here, 0.01 to 0.11, so the
// first one drops out and the rest move down one place.
TEST_F(PlayerDataTest, LeftMoveWindowKeepsTheLastTenAcrossRestarts)
{
    PlayerData* pd = PlayerData::getInstance();
    for (int i = 1; i <= 11; ++i) {
        pd->addOneLeftMoveRate(i / 100.0f);
        // The restart in the middle makes the window continue from four stored rates, so the order
        // must be right both in what was loaded and in what is added after it.
        if (i == 4) pd = restart();
    }
    pd->setBalanceLastLv(27, 2);
    const std::vector<float> expected = {0.02f, 0.03f, 0.04f, 0.05f, 0.06f,
                                         0.07f, 0.08f, 0.09f, 0.10f, 0.11f};
    // Run 0 checks the window in memory, and run 1 checks the one loaded from disk after the
    // restart at the end of the loop.
    for (int run = 0; run < 2; ++run) {
        EXPECT_EQ(pd->getBalanceLastMoveRateLen(), 10);
        // The floats are compared exactly, so storing and reading a rate must give back the
        // identical value, not a near one.
        EXPECT_EQ(std::vector<float>(pd->getLeftMoveRate(), pd->getLeftMoveRate() + 10), expected);
        int id = 0, result = 0;
        pd->getBalanceLastLv(&id, &result);
        EXPECT_EQ(id, 27);
        EXPECT_EQ(result, 2);
        pd = restart();
    }
    // The keys count from 1 while the array counts from 0: the oldest rate, at index 0, is stored
    // under RATE1, and the newest, at index 9, under RATE10.
    EXPECT_FLOAT_EQ(onDisk()["STORAGE_KEY_LEFTMOVE_RATE1"].get<float>(), 0.02f);
    EXPECT_FLOAT_EQ(onDisk()["STORAGE_KEY_LEFTMOVE_RATE10"].get<float>(), 0.11f);
    EXPECT_EQ(onDisk()["STORAGE_KEY_BALANCE_LEFTMOVE_LEN"], 10);
}

// The stored length says how many rates the window holds, so a value outside 0 to 10 must not be
// used as it stands. It is brought into the range on loading, and a line is logged.
TEST_F(PlayerDataTest, StoredWindowLengthOutsideItsRangeIsClamped)
{
    for (int stored : {-3, 40}) {
        fenmo2d::UserDefault::getInstance()->setIntegerForKey("STORAGE_KEY_BALANCE_LEFTMOVE_LEN", stored);
        fenmo2d::UserDefault::getInstance()->flush();
        lines.clear();
        PlayerData* pd = restart();
        EXPECT_TRUE(logged("left-move rate count")) << stored;
        pd->addOneLeftMoveRate(0.5f);
        // A stored -3 becomes 0, and the added rate makes the length 1. A stored 40 becomes 10,
        // and the added rate pushes out the oldest, so the length stays 10.
        EXPECT_EQ(pd->getBalanceLastMoveRateLen(), stored < 0 ? 1 : 10) << stored;
    }
}

// Every setter's value is on disk before it returns, so a kill right after it keeps it.
TEST_F(PlayerDataTest, EverySetterIsOnDiskAtOnce)
{
    struct Case
    {
        const char* key;
        std::function<void(PlayerData*)> set;
        nlohmann::json expected;
        // Runs on the PlayerData of the next start, so it checks loading as well as storing.
        // Several rows also look at a neighbouring index, to catch a setter or getter that is off
        // by one.
        std::function<bool(PlayerData*)> readBack;
    };
    // The rows include the edges of the ranges: guide 17 is the last one, a skill score may be
    // negative, and skill level 31 uses bit 30, giving 1 << 30, the highest bit below an int's
    // sign bit. The rows share one store without a reset, so the counters expecting 1 rely on
    // their setter being called just once in the table.
    const Case cases[] = {
        {"STORAGE_KEY_SOUND", [](PlayerData* p) { p->setSoundEnabled(false); }, false,
         [](PlayerData* p) { return !p->getSoundEnabled(); }},
        {"STORAGE_KEY_MUSIC", [](PlayerData* p) { p->setMusicEnabled(false); }, false,
         [](PlayerData* p) { return !p->getMusicEnabled(); }},
        {"STORAGE_KEY_MAXLEVEL", [](PlayerData* p) { p->updateMaxLevel(); }, 2,
         [](PlayerData* p) { return p->getMaxLevel() == 2; }},
        {"STORAGE_KEY_BALANCE_DROP_RATE", [](PlayerData* p) { p->updateBalanceDropRate(0.75f); }, 0.75,
         [](PlayerData* p) { return p->getBalanceDropRate() == 0.75f; }},
        {"STORAGE_KEY_BALANCE_DROP_RATE_SECOND", [](PlayerData* p) { p->updateBalanceDropRateSecond(1.5f); },
         1.5, [](PlayerData* p) { return p->getBalanceDropRateSecond() == 1.5f; }},
        {"STORAGE_KEY_POWER_FRUIT_NUM", [](PlayerData* p) { p->updatePowerFruitNum(3); }, 3,
         [](PlayerData* p) { return p->getPowerFruitNum() == 3; }},
        {"STORAGE_KEY_GAME_TOTAL_TIMES", [](PlayerData* p) { p->updateTotalGameTimes(); }, 1,
         [](PlayerData* p) { return p->getTotalGameTimes() == 1; }},
        {"STORAGE_KEY_SUCCESS_TOTAL_TIMES", [](PlayerData* p) { p->updateTotalSuccessTimes(); }, 1,
         [](PlayerData* p) { return p->getTotalSuccessTimes() == 1; }},
        {"STORAGE_KEY_2_CHERRY", [](PlayerData* p) { p->setBoostGuideShowed(10); }, true,
         [](PlayerData* p) { return p->getBoostGuideShowed(10) && !p->getBoostGuideShowed(9); }},
        {"STORAGE_KEY_1_HEART", [](PlayerData* p) { p->setBoostGuideShowed(17); }, true,
         [](PlayerData* p) { return p->getBoostGuideShowed(17); }},
        {"STORAGE_KEY_PLAYER_MARKED", [](PlayerData* p) { p->setPlayerMarked(true); }, true,
         [](PlayerData* p) { return p->isPlayerMarked(); }},
        {"STORAGE_KEY_PLAYER_SKILLSCORE", [](PlayerData* p) { p->addPlayerSkillScore(-10); }, -10,
         [](PlayerData* p) { return p->getPlayerSkillScore() == -10; }},
        {"STORAGE_KEY_SKILL_REC_LIST", [](PlayerData* p) { p->setPlayerSkillRecord(31); }, 1 << 30,
         [](PlayerData* p) { return p->isPlayerSkillRecord(31) && !p->isPlayerSkillRecord(30); }},
        {"STORAGE_KEY_LEVEL_EGG12", [](PlayerData* p) { p->setLvEggShow(12); }, true,
         [](PlayerData* p) { return p->getLvEggShow(12) && !p->getLvEggShow(1); }},
        {"STORAGE_KEY_BALANCE_LASTLV_ID", [](PlayerData* p) { p->setBalanceLastLv(8, 1); }, 8,
         [](PlayerData* p) {
             int id = 0, result = 0;
             p->getBalanceLastLv(&id, &result);
             return id == 8 && result == 1;
         }},
    };
    for (const auto& c : cases) {
        PlayerData* pd = PlayerData::getInstance();
        const unsigned flushes = fenmo2d::UserDefault::getInstance()->getFlushCount();
        c.set(pd);
        // The test asks for more flushes, not exactly one more, because what matters is that the
        // value is on disk when the setter returns.
        EXPECT_GT(fenmo2d::UserDefault::getInstance()->getFlushCount(), flushes) << c.key;
        const auto disk = onDisk();
        // The copy of the store is const, and reading a missing member of a const nlohmann object
        // with [] is undefined. The test must therefore stop here when the key is absent.
        ASSERT_TRUE(disk.contains(c.key)) << c.key;
        // The rates are floats in PlayerData but doubles once in JSON, so they are compared as
        // floats with a tolerance; all other kinds must match exactly.
        if (c.expected.is_number_float())
            EXPECT_FLOAT_EQ(disk[c.key].get<float>(), c.expected.get<float>()) << c.key;
        else
            EXPECT_EQ(disk[c.key], c.expected) << c.key;
        EXPECT_TRUE(c.readBack(restart())) << c.key;
    }
    // Index 18 is one past the last guide. It reads as not shown and leaves a log line.
    EXPECT_FALSE(PlayerData::getInstance()->getBoostGuideShowed(18));
    EXPECT_TRUE(logged("booster guide 18 does not exist"));
}

// While a SaveBatch object lives, setters change memory but hold back the flush, so a group of
// related changes reaches the file together. Batches may nest, and the flush belongs to the
// outermost one.
TEST_F(PlayerDataTest, ASaveBatchWritesItsChangesInOneFlushWhenTheOutermostEnds)
{
    PlayerData* pd = PlayerData::getInstance();
    fenmo2d::UserDefault* ud = fenmo2d::UserDefault::getInstance();
    const unsigned flushes = ud->getFlushCount();
    {
        PlayerData::SaveBatch win;
        pd->addLife(1);
        pd->updateTotalSuccessTimes();
        {
            // The inner batch ends at its closing brace while the outer one is still open. Its end
            // must not flush, or the file would hold only part of the group.
            PlayerData::SaveBatch inner;
            pd->updateMaxLevel();
        }
        PlayLvMes* record = pd->getLevelMes(1);
        record->complete = true;
        pd->saveLevelMes(1);
        EXPECT_EQ(ud->getFlushCount(), flushes) << "nothing is flushed while the batch is open";
        EXPECT_FALSE(std::filesystem::exists(storePath()));
        // Getters inside a batch already see the new values, so code in the middle of a batch can
        // build on its earlier steps.
        EXPECT_EQ(pd->getMaxLevel(), 2) << "the player data has the changes at once";
    }
    // One flush covers the life, the win counter, the highest level and the level record. It
    // happens when the outer batch goes out of scope, with no explicit call.
    EXPECT_EQ(ud->getFlushCount(), flushes + 1);
    const auto disk = onDisk();
    EXPECT_EQ(disk["STORAGE_KEY_LIFE"], 1);
    EXPECT_EQ(disk["STORAGE_KEY_SUCCESS_TOTAL_TIMES"], 1);
    EXPECT_EQ(disk["STORAGE_KEY_MAXLEVEL"], 2);
    EXPECT_EQ(disk["STORAGE_KEY_MAXLEVEL_OPENED"], false);
    std::string err;
    EXPECT_TRUE(json11::Json::parse(disk["STORAGE_KEY_GAME_LEVEL1"].get<std::string>(), err)["complete"].bool_value());
    // Without a batch each setter flushes again.
    pd->updateTotalGameTimes();
    // One flush came from the batch and one from this setter, which shows that holding back ends
    // with the batch.
    EXPECT_EQ(ud->getFlushCount(), flushes + 2);
}

// getLifeCD returns the clock's two values for editing in place, and setLifeCD then stores both.
// The start is kept as text and the stopped flag as a number.
TEST_F(PlayerDataTest, LivesClockIsStoredAsDecimalText)
{
    PlayerData* pd = PlayerData::getInstance();
    // This start value needs more than 32 bits, so a route through a 32-bit integer would bring
    // back a different number after the restart.
    pd->getLifeCD()[0] = 1700000000123;
    pd->getLifeCD()[1] = 0;
    pd->setLifeCD();
    EXPECT_EQ(onDisk()["STORAGE_KEY_LIFE_CD_START_STRING"], "1700000000123");
    EXPECT_EQ(onDisk()["STORAGE_KEY_LIFE_CD_STOP"], 0);
    pd = restart();
    EXPECT_EQ(pd->getLifeCD()[0], 1700000000123);

    pd->getLifeCD()[0] = -5;
    pd->setLifeCD();
    EXPECT_TRUE(logged("-----------------cd start : -5"));
    EXPECT_EQ(onDisk()["STORAGE_KEY_LIFE_CD_START_STRING"], "-5");
}

// The parser skips leading blanks, reads digits up to the first other character and returns 0 when
// there are none. So "  42abc" gives 42, while "x12" gives 0. A number too large for 64 bits stops
// at INT64_MAX instead of wrapping.
TEST_F(PlayerDataTest, DecimalTextConversions)
{
    struct Case
    {
        const char* text;
        int64_t value;
    };
    const Case cases[] = {
        {"0", 0},
        {"1700000000123", 1700000000123},
        {"  42abc", 42},
        {"-17", -17},
        {"", 0},
        {"abc", 0},
        {"x12", 0},
        {"9223372036854775807", INT64_MAX},
        {"99999999999999999999", INT64_MAX},
    };
    for (const auto& c : cases)
        EXPECT_EQ(convertStringToLong(c.text), c.value) << c.text;
    // INT64_MIN is the hard value of the round trip: its magnitude has no positive 64-bit
    // counterpart, so a conversion that negates first would overflow.
    for (int64_t v : {int64_t(0), int64_t(-1), INT64_MAX, INT64_MIN})
        EXPECT_EQ(convertStringToLong(convertLongToString(v)), v);
}

// Level g is kept in bit g - 1 of one int, which leaves room for levels 1 to 31. Levels outside
// that range read as already recorded, and setting them does nothing, so callers get true for 0,
// 32 and 40 on an empty record.
TEST_F(PlayerDataTest, SkillRecordBits)
{
    PlayerData* pd = PlayerData::getInstance();
    EXPECT_TRUE(pd->isPlayerSkillRecord(0));
    EXPECT_TRUE(pd->isPlayerSkillRecord(40));
    EXPECT_TRUE(pd->isPlayerSkillRecord(32));
    EXPECT_FALSE(pd->isPlayerSkillRecord(31));
    pd->setPlayerSkillRecord(32);
    pd->setPlayerSkillRecord(0);
    EXPECT_FALSE(onDisk().contains("STORAGE_KEY_SKILL_REC_LIST")) << "out-of-range levels change nothing";
    // The check before each set shows that nine of the ten levels are not enough. After the tenth,
    // bits 0 to 9 are set, which is 1024 - 1 = 1023.
    for (int g = 1; g <= 10; ++g) {
        EXPECT_FALSE(pd->isAllPlayerSkillRecord()) << g;
        pd->setPlayerSkillRecord(g);
        EXPECT_TRUE(pd->isPlayerSkillRecord(g));
    }
    EXPECT_TRUE(pd->isAllPlayerSkillRecord());
    EXPECT_EQ(onDisk()["STORAGE_KEY_SKILL_REC_LIST"], 1023);
    // Level 11 sets bit 10 and makes the value 1023 + 1024 = 2047. The check is for equality with
    // the first ten bits, so one more recorded level makes it false again.
    pd->setPlayerSkillRecord(11);
    EXPECT_FALSE(pd->isAllPlayerSkillRecord()) << "exactly levels 1 to 10";
}

// The index moves on at the first read on a new calendar day, not 24 hours after the last read,
// and runs from 1 to 4 before starting over. The very first read already moves it, from 1 to 2.
TEST_F(PlayerDataTest, DailyIndexMovesOnOncePerDay)
{
    struct Step
    {
        double at; // seconds after kStartTime
        int expected;
    };
    // kStartTime is 22:13:20 into its day: 6,400 s later the next day begins.
    const Step steps[] = {{0, 2},
                          {3600, 2},
                          {6399, 2},
                          {6400, 3},
                          {6400 + 86400, 4},
                          {6400 + 2 * 86400, 1},
                          {6400 + 2 * 86400 + 10, 1},
                          {6400 + 3 * 86400, 2}};
    PlayerData* pd = PlayerData::getInstance();
    for (const auto& s : steps) {
        // The clock is moved before the read. At 6399 s the day is still the first one and the
        // index stays 2; one second later it becomes 3. The restart after each step means that
        // both index and date have to come from the store.
        now = kStartTime + s.at;
        EXPECT_EQ(pd->getFBADSindex(), s.expected) << s.at;
        pd = restart();
    }
    // The date is stored as the number of whole days, that is seconds divided by 86400 with the
    // fraction dropped, so two times on the same day compare equal.
    EXPECT_EQ(onDisk()["STORAGE_KEY_FBADS_DATE"], static_cast<int>((kStartTime + 6400 + 3 * 86400) / 86400));
}

TEST_F(PlayerDataTest, LevelTypeIsDrawnOncePerInstallation)
{
    int draws = 0;
    fenmo2d::Clock::setRandomSource([&draws] {
        ++draws;
        return 7; // 1 + 7 % 5
    });
    PlayerData* pd = PlayerData::getInstance();
    EXPECT_EQ(pd->getLevelTypeAndroid(), 3);
    EXPECT_TRUE(logged("[LEVELTYPE] No level type"));
    EXPECT_TRUE(logged("[LEVELTYPE]LEVEL TYPE is: 3"));
    EXPECT_EQ(onDisk()["NewTestLevelType"], 3);
    // The new source would give 1 + 1 % 5 = 2, so a type that was drawn again in a later run would
    // show as 2 instead of the stored 3.
    fenmo2d::Clock::setRandomSource([&draws] {
        ++draws;
        return 1;
    });
    for (int run = 0; run < 3; ++run) {
        lines.clear();
        pd = restart();
        EXPECT_EQ(pd->getLevelTypeAndroid(), 3);
        EXPECT_FALSE(logged("No level type"));
    }
    // The counter is shared by both sources, so a value of 1 means that no restart drew again. It
    // is checked before the iOS type, which has its own key and makes its own first draw of 2.
    EXPECT_EQ(draws, 1);
    EXPECT_EQ(pd->getLevelTypeIOS(), 2);
    EXPECT_TRUE(logged("---------LEVEL TYPE is: 2"));
    EXPECT_EQ(onDisk()["STORAGE_KEY_LEVELTYPE_IOS"], 2);
}

// A kill can leave anything in the store file; the next run logs it, keeps a
// copy and starts over instead of failing.
TEST_F(PlayerDataTest, DamagedStoreFileIsKeptAsideAndLogged)
{
    struct Case
    {
        const char* what;
        // Takes the text of a sound store file and returns what is to replace it.
        std::function<std::string(const std::string&)> damage;
    };
    const Case cases[] = {
        {"truncated", [](const std::string& t) { return t.substr(0, t.size() / 2); }},
        {"garbage",
         [](const std::string&) {
             // The length is given explicitly because the text contains a zero byte, where a
             // string built from the bare literal would end.
             return std::string("\x01\xff\x7f"
                                "not a store\0\x13",
                                16);
         }},
        {"empty", [](const std::string&) { return std::string(); }},
        {"not an object", [](const std::string&) { return std::string("[1, 2, 3]"); }},
    };
    for (const auto& c : cases) {
        // The folder must start without kept copies, as exactly one is expected for each kind of
        // damage.
        freshInstall();
        PlayerData* pd = PlayerData::getInstance();
        // The store is filled with values that differ from the defaults, highest level 3 among
        // them, so that falling back to 1 can be told from a successful load.
        pd->updateMaxLevel();
        pd->updateMaxLevel();
        pd->getLevelMes(3)->star = 2;
        pd->saveLevelMes(3);
        pd->updatePowerFruitNum(4);
        // The program is shut down before the file is replaced, so that the damaged content is
        // first met by the next start.
        shutdown();

        const std::string damaged = c.damage(fileText(storePath()));
        {
            // The inner block closes the stream, and with that writes out its buffer, before
            // restart() opens the file. Binary mode keeps the bytes unchanged for the comparison
            // with the kept copy.
            std::ofstream out(storePath(), std::ios::binary | std::ios::trunc);
            out << damaged;
        }
        lines.clear();
        pd = restart();
        EXPECT_TRUE(logged("damaged")) << c.what;
        std::vector<std::string> kept;
        for (const auto& e : std::filesystem::directory_iterator(dir)) {
            const std::string name = e.path().filename().string();
            // rfind with position 0 can match only at the start of the name, so this tests for a
            // prefix; whatever follows the prefix is left open.
            if (name.rfind("UserDefault.json.damaged-", 0) == 0) kept.push_back(e.path().string());
        }
        ASSERT_EQ(kept.size(), 1u) << c.what;
        EXPECT_EQ(fileText(kept[0]), damaged) << c.what;

        // Nothing is salvaged from the damaged text, not even from the truncated file, whose first
        // half may still hold readable entries.
        EXPECT_EQ(pd->getMaxLevel(), 1) << c.what;
        EXPECT_FALSE(pd->getLevelMes(3)->open) << c.what;
        // Raising the level from the default 1 and finding 2 after another restart shows that a
        // new, readable store has taken the place of the damaged one.
        pd->updateMaxLevel();
        EXPECT_EQ(restart()->getMaxLevel(), 2) << c.what << ": the run goes on with a sound store";
    }
}

} // namespace
