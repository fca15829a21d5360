#pragma once

// The goal-piece counters: for each family of goal pieces, how many stand on
// the board and how many more the level may still bring in. Pieces register
// when placed and report when collected; the spawn draw asks isMaxCandyNum
// before it lets one more fall in. A family stops falling in once the board
// holds its maximum, or once the level's goal count of it has been placed.
// Seven process-wide counters, each reset by its init() when the board
// enters, before the starting pieces are placed. Main thread only.

#include <string>
#include <vector>

struct s_candy_mes;

class CtlCandyNum
{
  public:
    virtual ~CtlCandyNum();

    // Reads its settings kind from the level: none, or all three numbers 0, leaves it disabled.
    void init();
    // Resets the counter for a level; without settings it is disabled.
    virtual void initNum(int winKind, const s_candy_mes* settings);
    // A piece of the family was placed.
    virtual void createOneCandy();
    // A piece of the family was collected.
    virtual void collectCandy();
    // No further piece of the family may be spawned now (never while disabled).
    virtual bool isMaxCandyNum();

    bool isEnabled() const { return _enabled; }
    int getCurrent() const { return _current; }
    int getMaximum() const { return _maximum; }
    int getAvailable() const { return static_cast<int>(_available.size()); }

  protected:
    CtlCandyNum(const char* name, int settingsKind, int winKind);

    // The settings kind of CtlLevelData::getCandyMes and the WIN_CANDY kind of the goals.
    const char* _name;
    int _settingsKind;
    int _winKind;

    int _minimum = 0;
    int _maximum = 0;
    int _current = 0;
    std::vector<int> _available; // WIN_CANDY kinds, one per goal piece still to place
    int _interval = 0;
    int _kind = 0;
    bool _enabled = false;
};

// Candy jars (coloured doughnuts).
class CtlCandyNumCandyjar : public CtlCandyNum
{
  public:
    static CtlCandyNumCandyjar* getInstance();

  private:
    CtlCandyNumCandyjar();
};

class CtlCandyNumDoughnut : public CtlCandyNum
{
  public:
    static CtlCandyNumDoughnut* getInstance();

  private:
    CtlCandyNumDoughnut();
};

class CtlCandyNumEgg : public CtlCandyNum
{
  public:
    static CtlCandyNumEgg* getInstance();

  private:
    CtlCandyNumEgg();
};

class CtlCandyNumGift : public CtlCandyNum
{
  public:
    static CtlCandyNumGift* getInstance();

    // Widens the gift budget so that placed-and-uncollected plus still-to-place reaches n.
    void addMoreCandy(int n);

  private:
    CtlCandyNumGift();
};

class CtlCandyNumPiggy : public CtlCandyNum
{
  public:
    static CtlCandyNumPiggy* getInstance();

  private:
    CtlCandyNumPiggy();
};

// Soaps of the washer family: limited by the maximum alone; the goals are not read.
class CtlCandyNumSoap : public CtlCandyNum
{
  public:
    static CtlCandyNumSoap* getInstance();

    void initNum(int winKind, const s_candy_mes* settings) override;
    void createOneCandy() override;
    void collectCandy() override;
    bool isMaxCandyNum() override;

  private:
    CtlCandyNumSoap();
};

class CtlCandyNumUfo : public CtlCandyNum
{
  public:
    static CtlCandyNumUfo* getInstance();

  private:
    CtlCandyNumUfo();
};
