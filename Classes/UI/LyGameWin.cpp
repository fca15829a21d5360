/*
 * Records a won level and leads the player back to the map. open() reads the popup, which credits
 * the life, score and reports in onNodeLoaded, then has initGameWin store stars and progress, and
 * only then plays the entry timeline. The star count kept in _stars picks both the entry and the
 * leaving timeline. Continue, close and the back key meet in leave(), which acts through
 * game::_lyGame when its timeline ends.
 */
#include "LyGameWin.h"

#include <algorithm>
#include <new>
#include <string>

#include "2d/Label.h"
#include "CtlGameScore.h"
#include "CtlLevelData.h"
#include "CtlMoveLimit.h"
#include "LevelEndLinks.h"
#include "LyGame.h"
#include "LyGameLose.h"
#include "PlayerData.h"
#include "QJAVA.h"
#include "RIdezBtn.h"
#include "TamblinGameOverIconAdLayer.h"
#include "base/Log.h"
#include "game.h"

using fenmo2d::Node;

LyGameWin* LyGameWin::create()
{
    auto* popup = new (std::nothrow) LyGameWin();
    if (popup && popup->init()) {
        popup->autorelease();
        return popup;
    }
    delete popup;
    return nullptr;
}

LyGameWin* LyGameWin::Layer()
{
    // Reading the file already runs onNodeLoaded with its changes to the player's data, so this is
    // more than building a view; open() calls it inside a save batch for that reason.
    auto* popup = dynamic_cast<LyGameWin*>(
        readScene(kSceneFile, {{"LyGameWin", LyGameWinLoader::create()},
                               {"RIdezLayer", RIdezLayerLoader::create()},
                               {"RIdezBtn", RIdezBtnLoader::create()},
                               // The house-ad list fills itself as it enters.
                               {"TamblinGameOverIconAdLayer", TamblinGameOverIconAdLayerLoader::create()}}));
    if (!popup) fenmo2d::log("LyGameWin: %s holds no win popup", kSceneFile);
    return popup;
}

LyGameWin* LyGameWin::open(Node* parent, int stars)
{
    LyGameWin* popup = nullptr;
    {
        // Everything the win changes (lives, counters, balance, highest level, the
        // level's record) reaches the store in one flush: a kill keeps all or none.
        PlayerData::SaveBatch batch;
        popup = Layer();
        if (!popup || !parent) {
            fenmo2d::log("LyGameWin: the win popup cannot be shown; the level's result is not saved");
            return nullptr;
        }
        parent->addChild(popup);
        popup->initGameWin(stars);
    }
    // Comes after initGameWin, which sets the star count that names the timeline, and after the
    // batch has closed, so the result is stored before the animation starts.
    popup->playAnimIn();
    return popup;
}

void LyGameWin::onNodeLoaded(Node* node, scenova::NodeLoader* nodeLoader)
{
    RIdezLayer::onNodeLoaded(node, nodeLoader);
    _lbLevel = bindMember<fenmo2d::Label>("lbLevel", __func__, __LINE__);
    _btnContinue = bindMember<RIdezBtn>("btnContinue", __func__, __LINE__);
    _btnEvaluate = bindMember<RIdezBtn>("btnEvaluate", __func__, __LINE__);
    _btnClose = bindMember<RIdezBtn>("btnClose", __func__, __LINE__);
    _bmfScore = bindMember<fenmo2d::Label>("bmf_score", __func__, __LINE__);
    _bmfHighScore = bindMember<fenmo2d::Label>("bmf_high_score", __func__, __LINE__);
    _ndHandPlay = bindMember<Node>("nd_shouzhi_play", __func__, __LINE__);
    _handPlay = bindMember<RIdezLayer>("shouzhi_play", __func__, __LINE__);
    _tamblinAds = bindMember<Node>("tamblinAds", __func__, __LINE__);

    const int level = game::_lvId;
    if (_btnContinue) _btnContinue->clickCallback = [this](RIdezBtn* b, int tag) { onContinue(b, tag); };
    if (_btnClose) _btnClose->clickCallback = [this](RIdezBtn* b, int tag) { onClose(b, tag); };
    if (_btnEvaluate) {
        _btnEvaluate->setVisible(CtlLevelData::getInstance()->getLvId() >= kRateFromLevel);
        _btnEvaluate->clickCallback = [this](RIdezBtn* b, int tag) { evaluate(b, tag); };
    }
    // The device's Back reaches the popup (over the level layer, which takes it otherwise).
    setKeyboardEnabled(true);

    CtlGameScore* score = CtlGameScore::getInstance();
    // Kept for the label, the stored best and the report, so all three show the same number.
    _score = score->getScore();
    if (_bmfScore) _bmfScore->setString(std::to_string(_score));

    PlayerData* player = PlayerData::getInstance();
    // The life the level's start took comes back with a win.
    if (!game::_powerSystemEnable) player->addLife(1);

    PlayLvMes* record = player->getLevelMes(level);
    // Raises the best score in place, before the label is set: with 5000 stored, a score of 6200
    // shows 6200 in both labels, while 4000 leaves the best at 5000. initGameWin saves this record
    // later.
    if (record->score < _score) record->score = _score;
    if (_bmfHighScore) _bmfHighScore->setString(std::to_string(record->score));
    if (_lbLevel) _lbLevel->setString(std::to_string(level));

    const int used = CtlMoveLimit::getInstance()->getUseMoveLimit();
    LevelEndLinks::LevelReport report;
    report.levelType = game::_levelType;
    report.levelId = level;
    report.movesUsed = used;
    report.score = _score;
    report.stars = score->getStar();
    report.skillScore = score->getSkillScore();
    // Read before this win is fed into the balance below, as the lose popup does.
    report.dropRatePercent = LyGameLose::balanceRatePercent();
    report.actionRecord = LyGameLose::actionRecordText(level);
    LevelEndLinks::levelFinishStatistics(report);

    if (game::_dropRateBalanceEnable) {
        // With a limit of 30 and 12 used, the share left is 18 / 30 = 0.6. Testing the limit first
        // avoids a division by zero.
        const float limit = static_cast<float>(CtlLevelData::getInstance()->getMoveLimit());
        // The share of moves (or seconds) left; a level without a limit counts as none left.
        const float left = limit > 0.f ? (limit - static_cast<float>(used)) / limit : 0.f;
        player->addOneLeftMoveRate(left);
        player->setBalanceLastLv(level, 2);
    }
    player->updateTotalSuccessTimes();
}

void LyGameWin::onEnter()
{
    RIdezLayer::onEnter();
    // The popup enters while open() is still adding it to a running parent, before initGameWin has
    // run, so afterInterstitial must not rely on the star count.
    LyGameLose::showLevelEndInterstitial(_alive.guard([this] { afterInterstitial(); }));
}

void LyGameWin::afterInterstitial()
{
    // Above this level no hand is built and its holder is hidden; the level equal to kHandMaxLevel
    // still gets one.
    if (game::_lvId > kHandMaxLevel) {
        if (_ndHandPlay) _ndHandPlay->setVisible(false);
        return;
    }
    RIdezLayer* hand = LyGameLose::replaceHand(_ndHandPlay, _handPlay);
    if (!hand) return;
    _handPlay = hand;
    // The holder is made visible only after the delay. leave() cancels this by its key.
    scheduleOnce(
        [this, hand](float) {
            if (_ndHandPlay) _ndHandPlay->setVisible(true);
            hand->iPlayAnim(LyGameLose::kHandTimeline);
        },
        kHandDelay, kHandKey);
}

// Stores the result once. If the highest level is 12, winning 12 calls updateMaxLevel, while a
// replay of 8 does not; nor does the last level of the set.
void LyGameWin::initGameWin(int stars)
{
    // A win counts at least one star, so neither the stored record nor a timeline name is ever
    // built from 0.
    if (stars == 0) stars = 1;
    _stars = stars;
    // A second call may change the stars shown but does not write the record again.
    if (_saved) return;
    _saved = true;
    const int level = game::_lvId;
    PlayerData* player = PlayerData::getInstance();
    PlayLvMes* record = player->getLevelMes(level);
    // A weaker replay keeps the better result: 3 stored and 2 now stays 3.
    record->star = std::max(record->star, stars);
    record->failCounter = 0;
    record->complete = true;
    // No level past the set's end is unlocked.
    if (level >= player->getMaxLevel() && level < game::_game_level_len) player->updateMaxLevel();
    player->saveLevelMes(level);
}

void LyGameWin::playAnimIn()
{
    // Two stars play "in2", so the scene file needs a timeline for each star count, and likewise
    // for "out".
    iPlayAnim("in" + std::to_string(_stars));
}

void LyGameWin::onContinue(RIdezBtn*, int)
{
    leave(true);
}

void LyGameWin::onClose(RIdezBtn*, int)
{
    leave(false);
}

void LyGameWin::onKeyBack()
{
    if (isBackKeyPressed()) return;
    leave(false);
}

void LyGameWin::leave(bool toNextLevel)
{
    // The first of the popup's ways out wins: a second tap or the back key while leaving does nothing.
    if (_leaving) return;
    _leaving = true;
    // The timer is cancelled before the holder is hidden; otherwise it could show the hand again
    // during the leaving timeline.
    unschedule(kHandKey);
    if (_ndHandPlay) _ndHandPlay->setVisible(false);
    game::_showNextLvInMap = true;
    iPlayAnim(
        "out" + std::to_string(_stars),
        [toNextLevel](float) {
            LyGame* layer = game::_lyGame;
            if (!layer) {
                fenmo2d::log("LyGameWin: no level layer to leave for the map");
                return;
            }
            // Winning level 12 with the highest level now 13 opens the popup of 13. A replay of 8,
            // or a win on the last level, does not meet the condition and leads to the plain map.
            const int maxLevel = PlayerData::getInstance()->getMaxLevel();
            // This play unlocked the next level: the map opens its popup.
            if (toNextLevel && maxLevel == game::_lvId + 1)
                layer->backToMapAndRetry(maxLevel);
            else
                layer->backToMap();
        },
        kOutKey);
}

void LyGameWin::evaluate(RIdezBtn* button, int)
{
    // The popup stays open after this tap, so the button is reset. The mark is set on the tap
    // itself and does not depend on what the player does in the dialog.
    if (button) button->ResetButton();
    PlayerData::getInstance()->setPlayerMarked(true);
    QJAVA::ShowRateDialog();
}

Node* LyGameWinLoader::createNode(Node*, scenova::SNVReader*)
{
    return LyGameWin::create();
}
