#pragma once

// The popup of a won level, opened by the in-game layer at the end of the
// bonus time (LyGame::onGameWin) with the stars reached. On load it shows
// this play's score and the level's best, gives back the life the level's
// start took when the power system is off, reports the finish and feeds the
// drop-rate balance. Its save rule (initGameWin): the record keeps its best
// stars and score, counts as complete with no failures, and the first win of
// the highest level reached unlocks the next one (none past the set's end).
// When it enters it may show an interstitial, after which a hand points at
// "continue" on the first 20 levels. Continue opens the next level's popup
// on the map when this play unlocked it, else it returns to the map, as
// close and the back key do. Main thread only.

#include "AliveToken.h"
#include "RIdezLayer.h"

class RIdezBtn;

class LyGameWin : public RIdezLayer
{
  public:
    static constexpr const char* kSceneFile = "lyGameWin.scenova";
    static constexpr const char* kHandKey = "SCHEDULE_ONCE_SHOUZHI_SETVISIBLE_LYGAMEWIN";
    static constexpr float kHandDelay = 2.f;
    static constexpr const char* kOutKey = "outAni";
    // The rating button shows from this level on.
    static constexpr int kRateFromLevel = 12;
    // The hand points at continue up to this level.
    static constexpr int kHandMaxLevel = 20;

    static LyGameWin* create();
    ~LyGameWin() override = default;
    // A new popup read from kSceneFile (its load completion done), not yet in
    // a parent; null (logged) when the file cannot be read.
    static LyGameWin* Layer();
    // The level's end: a new popup added to `parent`, given its stars
    // (initGameWin) and started (playAnimIn); null (logged) without one.
    static LyGameWin* open(fenmo2d::Node* parent, int stars);

    void onNodeLoaded(fenmo2d::Node* node, scenova::NodeLoader* nodeLoader) override;
    // Shows the level end's interstitial; the hand follows it.
    void onEnter() override;
    void onKeyBack() override;

    // The save rule, once per popup; stars 0 count as 1.
    void initGameWin(int stars);
    // Plays "in" followed by the stars.
    void playAnimIn();

    void onContinue(RIdezBtn* button, int tag);
    void onClose(RIdezBtn* button, int tag);
    void evaluate(RIdezBtn* button, int tag);

    int getStars() const { return _stars; }
    int getScore() const { return _score; }

  protected:
    LyGameWin() = default;

  private:
    void afterInterstitial();
    // Plays the stars' leaving timeline, then continues or goes to the map; once per popup.
    void leave(bool toNextLevel);

    fenmo2d::Label* _lbLevel = nullptr;
    RIdezBtn* _btnContinue = nullptr;
    RIdezBtn* _btnEvaluate = nullptr;
    RIdezBtn* _btnClose = nullptr;
    fenmo2d::Label* _bmfScore = nullptr;
    fenmo2d::Label* _bmfHighScore = nullptr;
    fenmo2d::Node* _ndHandPlay = nullptr;
    fenmo2d::Node* _handPlay = nullptr;
    fenmo2d::Node* _tamblinAds = nullptr;

    int _stars = 1;
    int _score = 0;
    bool _saved = false;
    bool _leaving = false;
    AliveToken _alive;
};

class LyGameWinLoader : public scenova::LayerLoader
{
  public:
    SCENOVA_NODELOADER_CREATE(LyGameWinLoader)

    fenmo2d::Node* createNode(fenmo2d::Node* parent, scenova::SNVReader* reader) override;

  protected:
    LyGameWinLoader() = default;
};
