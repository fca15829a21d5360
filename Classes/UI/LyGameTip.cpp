/*
 * Shows the goals of a starting level and holds the level back until they have been seen. onEnter
 * locks input, fills one cell per goal and plays the timeline, whose end calls onTipEnd to unlock
 * input and start the game loop. If that callback did not run, the level would stay locked.
 */
#include "LyGameTip.h"

#include <algorithm>
#include <new>

#include "CellGoal.h"
#include "CtlGameInput.h"
#include "CtlGameLoop.h"
#include "CtlLevelData.h"
#include "GameTables.h"
#include "LyGame.h"
#include "base/Log.h"
#include "game.h"

LyGameTip* LyGameTip::create()
{
    auto* tip = new (std::nothrow) LyGameTip();
    if (tip && tip->init()) {
        tip->autorelease();
        return tip;
    }
    delete tip;
    return nullptr;
}

LyGameTip* LyGameTip::Layer()
{
    auto* tip = dynamic_cast<LyGameTip*>(readScene(
        kSceneFile, {{"LyGameTip", LyGameTipLoader::create()}, {"CellGoal", CellGoalLoader::create()}}));
    if (!tip) fenmo2d::log("LyGameTip: %s holds no goal tip", kSceneFile);
    return tip;
}

void LyGameTip::onNodeLoaded(fenmo2d::Node* node, scenova::NodeLoader* nodeLoader)
{
    RIdezLayer::onNodeLoaded(node, nodeLoader);
    static const char* const names[kCells] = {"lyGoal1", "lyGoal2", "lyGoal3", "lyGoal4"};
    for (int i = 0; i < kCells; ++i)
        _cells[i] = bindMember<CellGoal>(names[i], __func__, __LINE__);
    _order = bindMember<fenmo2d::Node>("nd_order", __func__, __LINE__);
}

CellGoal* LyGameTip::getGoalCell(int index) const
{
    // An index outside 0 to 3 gives null, and so does a cell the scene file does not hold.
    return index >= 0 && index < kCells ? _cells[index] : nullptr;
}

void LyGameTip::onEnter()
{
    RIdezLayer::onEnter();
    // Must use the same key as the unlock in onTipEnd, which lifts this lock.
    CtlGameInput::getInstance()->enableInput(false, CtlGameInput::kBoostSelect);
    // All cells are hidden first, so those without a goal stay hidden.
    for (CellGoal* cell : _cells)
        if (cell) cell->setVisible(false);
    const std::vector<s_win_condition>& goals = CtlLevelData::getInstance()->getWinCondition();
    // Two goals fill cells 0 and 1; six goals would be cut to the four cells there are.
    const int shown = static_cast<int>(std::min<size_t>(goals.size(), kCells));
    for (int i = 0; i < shown; ++i) {
        if (!_cells[i]) continue;
        _cells[i]->initLevelGoalInfo(goalPicture(goals[i].kind), goals[i].count);
        _cells[i]->setVisible(true);
    }
    CellGoal::centreRow(_order, _cells[0], _cells[kCells - 1], shown);
    iPlayAnim(
        kTimeline, [this](float) { onTipEnd(); }, kTimelineKey);
}

void LyGameTip::onTipEnd()
{
    CtlGameInput::getInstance()->enableInput(true, CtlGameInput::kBoostSelect);
    bool tutorial = false;
    // One entry with this level's id is enough to count as a tutorial.
    for (const s_guide_lv_infos& guide : GAME_GUIDE_INFO)
        tutorial = tutorial || guide.id == game::_lvId;
    if (!tutorial) {
        if (game::_lyGame)
            game::_lyGame->playBoostoutGetAnim();
        else
            fenmo2d::log("LyGameTip: no level layer to fly the brought-in booster on");
    }
    CtlGameLoop::getInstance()->startWithDropFirst();
    // The tip is freed here: nothing may touch it afterwards.
    removeFromParent();
}

fenmo2d::Node* LyGameTipLoader::createNode(fenmo2d::Node*, scenova::SNVReader*)
{
    return LyGameTip::create();
}
