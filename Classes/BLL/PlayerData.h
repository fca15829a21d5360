#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace fenmo2d {
class UserDefault;
}

// The stored record of one level. Handed out by PlayerData::getLevelMes;
// callers change the fields in place and save with PlayerData::saveLevelMes.
struct PlayLvMes
{
    int id = 0;
    int star = 0;
    int score = 0;
    bool open = false;
    bool complete = false;
    int failCounter = 0;
};

// Decimal text of a signed 64-bit value.
std::string convertLongToString(int64_t value);
// The signed 64-bit decimal value at the start of text (leading blanks skipped);
// 0 when the text does not start with a number.
int64_t convertStringToLong(const std::string& text);

// The player's persistent state, mirrored from the engine's key-value store.
// Every value is read once when the instance is made; every setter writes its
// key and flushes the store at once, unless a save batch is open: then the
// writes wait in memory and reach the store together, in one flush, when the
// batch closes. Main thread only; never destroyed in the program.
class PlayerData
{
  public:
    static constexpr int kMaxLife = 5;
    static constexpr int kLeftMoveRateCount = 10;
    static constexpr int kBoostGuideCount = 18;
    // Levels whose skill contribution fits in the 32-bit record set (bit g - 1).
    static constexpr int kMaxSkillRecordLevel = 31;
    static constexpr int kLevelTypeCount = 5;

    static constexpr const char* kEventLifeChange = "EVENT_LIFE_CHANGE";

    // The instance; the first call reads the store.
    static PlayerData* getInstance();
    // While one lives, the changes of the player data are kept in memory; the
    // outermost one writes them all with one flush when it ends, so that a
    // kill leaves either all of them or none (a win's lives, counters,
    // highest level and level record).
    class SaveBatch
    {
      public:
        SaveBatch();
        ~SaveBatch();
        SaveBatch(const SaveBatch&) = delete;
        SaveBatch& operator=(const SaveBatch&) = delete;

      private:
        PlayerData* _player;
    };
    // Tests only: drops the instance; the next getInstance() reads the store
    // again, as a restarted program would.
    static void destroyInstance();

    // Lives. Each operation but getLife and saveLife stores the lives and
    // dispatches EVENT_LIFE_CHANGE without data.
    int getLife() const { return _life; }
    // Stores n as given.
    void setLife(int n);
    // Adds n, at most kMaxLife in total.
    void addLife(int n);
    void addLifeToFull();
    // Removes n, not below 0; spending a single life while lives remain marks
    // the highest level as opened. Starts the lives clock afterwards.
    void reduceLife(int n);
    // Stores the lives without an event.
    void saveLife();

    // The lives clock: element 0 its start in ms since 1970, element 1 the
    // stopped flag (1 stopped, 0 running). The clock writes through it.
    int64_t* getLifeCD() { return _lifeCD; }
    // Stores both clock values.
    void setLifeCD();

    // Levels.
    int getMaxLevel() const { return _maxLevel; }
    // Clears the max-level-opened flag, then raises the highest level by one.
    void updateMaxLevel();
    bool getMaxLevelOpened() const { return _maxLevelOpened; }
    void setMaxLevelOpened(bool opened);
    // The record of level id, read from the store on first use; the pointer
    // stays valid as long as this instance.
    PlayLvMes* getLevelMes(int id);
    // Stores the cached record of level id; nothing when it was never loaded.
    void saveLevelMes(int id);
    bool getLvEggShow(int id) const;
    void setLvEggShow(int id);

    // Drop-rate balancing inputs.
    float getBalanceDropRate() const { return _balanceDropRate; }
    void updateBalanceDropRate(float rate);
    float getBalanceDropRateSecond() const { return _balanceDropRateSecond; }
    void updateBalanceDropRateSecond(float rate);
    void getBalanceLastLv(int* id, int* result) const;
    void setBalanceLastLv(int id, int result);
    // Appends to the window of the last kLeftMoveRateCount rates, dropping the oldest when full.
    void addOneLeftMoveRate(float rate);
    // The kLeftMoveRateCount rates, oldest first.
    float* getLeftMoveRate() { return _leftMoveRate; }
    int getBalanceLastMoveRateLen() const { return _leftMoveRateLen; }

    // Counters, flags and settings.
    bool getSoundEnabled() const { return _soundOn; }
    void setSoundEnabled(bool on);
    bool getMusicEnabled() const { return _musicOn; }
    void setMusicEnabled(bool on);
    int getPowerFruitNum() const { return _powerFruitNum; }
    void updatePowerFruitNum(int n);
    int getTotalGameTimes() const { return _totalGameTimes; }
    // Adds one level start.
    void updateTotalGameTimes();
    int getTotalSuccessTimes() const { return _totalSuccessTimes; }
    // Adds one win.
    void updateTotalSuccessTimes();
    // Booster-guide flag i (0 to kBoostGuideCount - 1); false (logged) outside.
    bool getBoostGuideShowed(int i) const;
    void setBoostGuideShowed(int i);
    bool isPlayerMarked() const { return _playerMarked; }
    void setPlayerMarked(bool marked);
    // The daily rotating index 1 to 4, moved on once per calendar day (UTC).
    int getFBADSindex();
    int getPlayerSkillScore() const { return _playerSkillScore; }
    void addPlayerSkillScore(int n);
    // True for g outside 1 to kMaxSkillRecordLevel; otherwise whether level g has contributed.
    bool isPlayerSkillRecord(int g) const;
    void setPlayerSkillRecord(int g);
    // True when levels 1 to 10 have all contributed.
    bool isAllPlayerSkillRecord() const;
    // The level-type test group 1 to 5, drawn once per installation.
    int getLevelTypeAndroid();
    // The same rule over the second slot.
    int getLevelTypeIOS();

    // The stored keys of the per-level families.
    static std::string levelRecordKey(int id);
    static std::string levelEggKey(int id);

  private:
    PlayerData();
    void load();
    // A write of the store now, or at the end of the open batch.
    void write(std::function<void(fenmo2d::UserDefault*)> apply);
    void putBool(const std::string& key, bool value);
    void putInt(const std::string& key, int value);
    void putFloat(const std::string& key, float value);
    void putString(const std::string& key, const std::string& value);
    // Flushes the store, unless a batch is open.
    void commit();
    void storeLife();
    int chooseLevelType(int& slot, const char* key, bool iosLog);

    bool _soundOn = true;
    bool _musicOn = true;
    int _maxLevel = 1;
    int _life = 0;
    std::map<std::string, std::unique_ptr<PlayLvMes>> _levelCache;
    int64_t _lifeCD[2] = {0, 0};
    float _balanceDropRate = 1.0f;
    float _balanceDropRateSecond = 1.0f;
    int _balanceLastLvId = 0;
    int _balanceLastLvResult = 0;
    float _leftMoveRate[kLeftMoveRateCount] = {};
    int _leftMoveRateLen = 0;
    bool _boostGuideShowed[kBoostGuideCount] = {};
    int _totalGameTimes = 0;
    int _totalSuccessTimes = 0;
    int _fbAdsDate = 0;
    int _fbAdsIdx = 1;
    int _powerFruitNum = 0;
    bool _maxLevelOpened = false;
    int _playerSkillScore = 0;
    int _skillRecList = 0;
    bool _playerMarked = false;
    int _levelTypeIOS = 0;
    int _levelType = 0;
    int _batchDepth = 0;
    std::vector<std::function<void(fenmo2d::UserDefault*)>> _pending;
};
