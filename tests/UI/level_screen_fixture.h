#pragma once

// The level scene of the package on a phone-shaped offscreen view (design
// 640 by 1136): a level written in the level source form is put in the level
// holder, DavGameLayer::Layer() is read and entered in the running scene, as
// the start-up and the loading overlay do it.

#include <string>
#include <vector>

#include "2d/Label.h"
#include "2d/Sprite.h"
#include "BoardTestEnv.h"
#include "CellGoal.h"
#include "CtlGameLose.h"
#include "CtlGameScore.h"
#include "CtlMoveLimit.h"
#include "CtlPlayerSkill.h"
#include "CtlWinCondition.h"
#include "DavGameLayer.h"
#include "GameCandy.h"
#include "LevelEndLinks.h"
#include "TamblinClass/Tool/TamblinWiring.h"
#include "LyGame.h"
#include "LyGameTip.h"
#include "LyPopupLevel.h"
#include "PlayerData.h"
#include "RIdezBtn.h"
#include "SNVAnimationManager.h"
#include "base/Director.h"
#include "base/EventDispatcher.h"
#include "base/EventKeyboard.h"
#include "base/UserDefault.h"
#include "platform/GLView.h"

namespace level_screen_test {

using board_test::filled;
using board_test::Grid;
using fenmo2d::Node;
using fenmo2d::Vec2;

class LevelScreenTest : public board_test::BoardTest
{
  protected:
    static constexpr float kDesignWidth = 640.f;
    static constexpr float kDesignHeight = 1136.f;

    fenmo2d::Size frameSize() const override { return fenmo2d::Size(kDesignWidth, kDesignHeight); }

    // One phase of a touch (0 press, 1 move, 2 release) through the view at a point of the design space.
    static void touchPoint(int phase, const fenmo2d::Vec2& point)
    {
        fenmo2d::GLView* view = fenmo2d::Director::getInstance()->getOpenGLView();
        const fenmo2d::Rect& port = view->getViewPortRect();
        const float x = point.x * view->getScaleX() + port.origin.x;
        const float y =
            (view->getDesignResolutionSize().height - point.y) * view->getScaleY() + port.origin.y;
        const intptr_t id = 1;
        if (phase == 0)
            view->handleTouchesBegin(1, &id, &x, &y);
        else if (phase == 1)
            view->handleTouchesMove(1, &id, &x, &y);
        else
            view->handleTouchesEnd(1, &id, &x, &y);
    }

    void SetUp() override
    {
        saved = {game::_lvId,          game::_levelType,         game::_powerSystemEnable,
                 game::_dropDelayTime, game::_goalFlyCnt,        game::_loseCountInLevel,
                 game::_dropCnt,       game::_boostClickDisable, game::_playOneActFinished};
        BoardTest::SetUp();
        fenmo2d::Director::getInstance()->getOpenGLView()->setDesignResolutionSize(
            kDesignWidth, kDesignHeight, fenmo2d::ResolutionPolicy::FIXED_HEIGHT);
        game::_lvId = 2;
        game::_levelType = 0;
        game::_powerSystemEnable = true;
    }

    void TearDown() override
    {
        root = nullptr;
        lyGame = nullptr;
        BoardTest::TearDown();
        CtlGameLose::getInstance()->resetLost();
        CtlWinCondition::getInstance()->setIsBonusTimeDoing(false);
        CtlPlayerSkill::destroyInstance();
        LevelEndLinks::resetFakes();
        TamblinWiring::unwire(); // the ad singletons that real ad calls made
        game::_lvId = saved.lvId;
        game::_levelType = saved.levelType;
        game::_powerSystemEnable = saved.powerSystem;
        game::_dropDelayTime = saved.dropDelay;
        game::_goalFlyCnt = saved.goalFlyCnt;
        game::_loseCountInLevel = saved.loseCount;
        game::_dropCnt = saved.dropCnt;
        game::_boostClickDisable = saved.boostClickDisable;
        game::_playOneActFinished = saved.playOneActFinished;
        game::_boostCandyFreeArray.clear();
    }

    // Level `game::_lvId` with these source lines ("moves 20", "goal red 3", ...; the
    // stars 1000 2000 3000 unless given) and grids, in the holder.
    void setLevelLines(const std::string& lines, const Grid& tiles = filled("o"),
                       const Grid& pieces = filled("?0"))
    {
        std::string text = "level " + std::to_string(game::_lvId) + "\n" + lines + "\n";
        if (lines.find("stars ") == std::string::npos) text += "stars 1000 2000 3000\n";
        if (lines.find("rule ") == std::string::npos)
            text += "rule 0\n  Nr 100\n  Ny 100\n  Nb 100\n  Ng 100\n";
        setLevelText(text + gridsText(tiles, pieces));
    }

    // The level scene read and entered with the level in the holder; its in-game layer.
    LyGame* enterLevelScene()
    {
        root = DavGameLayer::Layer();
        EXPECT_NE(root, nullptr);
        if (!root) return nullptr;
        scene->addChild(root);
        step(0.f);
        lyGame = dynamic_cast<LyGame*>(root->getByName("lyGame"));
        EXPECT_NE(lyGame, nullptr);
        return lyGame;
    }

    // The player's highest level, as the store keeps it and the player data read it anew.
    static void setMaxLevel(int level)
    {
        fenmo2d::UserDefault::getInstance()->setIntegerForKey("STORAGE_KEY_MAXLEVEL", level);
        PlayerData::destroyInstance();
    }

    // Leaves the level: the running scene is replaced by an empty one.
    void leaveLevel()
    {
        fenmo2d::Director::getInstance()->replaceScene(fenmo2d::Scene::create());
        step(0.f);
        step(1.f / 60.f);
        scene = fenmo2d::Director::getInstance()->getRunningScene();
        root = nullptr;
        lyGame = nullptr;
    }

    // The Back key pressed and released, through the dispatcher as the device sends it.
    static void pressBack()
    {
        auto* dispatcher = fenmo2d::Director::getInstance()->getEventDispatcher();
        fenmo2d::EventKeyboard down(fenmo2d::EventKeyboard::KeyCode::KEY_BACK, true);
        dispatcher->dispatchEvent(&down);
        fenmo2d::EventKeyboard up(fenmo2d::EventKeyboard::KeyCode::KEY_BACK, false);
        dispatcher->dispatchEvent(&up);
    }

    // Presses play on the level popup the map opened and lets the loading
    // overlay run; the new level layer, or null when none came.
    static LyGame* playFromLevelPopup()
    {
        LyPopupLevel* popup = game::_lyPopupLevel;
        auto* play = popup ? dynamic_cast<RIdezBtn*>(popup->getByName("btnPlay")) : nullptr;
        if (!play) return nullptr;
        LyGame* before = game::_lyGame;
        play->OnClickCCBButton(nullptr, fenmo2d::extension::Control::EventType::TOUCH_UP_INSIDE);
        for (int frame = 0; frame < 400 && (!game::_lyGame || game::_lyGame == before); ++frame)
            step(1.f / 64.f);
        return game::_lyGame != before ? game::_lyGame : nullptr;
    }

    // The goal tip among the layer's children; null once it has gone.
    LyGameTip* goalTip() const
    {
        for (Node* child : lyGame->getChildren())
            if (auto* tip = dynamic_cast<LyGameTip*>(child)) return tip;
        return nullptr;
    }

    // The timeline a layer of the scene is playing; "" when none.
    static std::string running(RIdezLayer* layer)
    {
        if (!layer || !layer->getAnimManager()) return "";
        const char* name = layer->getAnimManager()->getRunningSequenceName();
        return name ? name : "";
    }

    std::string label(const char* member) const
    {
        fenmo2d::Label* l = lyGame->getLabel(member);
        return l ? l->getString() : "<none>";
    }

    static void dispatch(const char* event, void* data = nullptr)
    {
        fenmo2d::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(event, data);
    }

    // The log lines of the toolkit's failed assertions.
    int assertionLines() const { return count(" function:"); }

    DavGameLayer* root = nullptr;
    LyGame* lyGame = nullptr;

  private:
    struct Saved
    {
        int lvId;
        int levelType;
        bool powerSystem;
        float dropDelay;
        int goalFlyCnt;
        int loseCount;
        int dropCnt;
        bool boostClickDisable;
        bool playOneActFinished;
    };
    Saved saved{};
};

} // namespace level_screen_test
