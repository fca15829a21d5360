#pragma once

// The map scene of the package on the phone-shaped offscreen view of the
// level screen tests (design 640 by 1136): DavMapLayer::Layer() read and
// entered in the running scene as the loading overlay does it, with the
// screens it opens (level popup, power system) and the ad facade replaced by
// recorders (a test clears a fake to get the real screen). Touches go through the view's touch
// input, in design coordinates.

#include <string>
#include <vector>

#include "CustomTableCell.h"
#include "CustomTableView.h"
#include "DavMapLayer.h"
#include "IG_LevelNormal.h"
#include "LevelEndLinks.h"
#include "LyMap.h"
#include "LySettings.h"
#include "MapEntry.h"
#include "MapLinks.h"
#include "PlayerData.h"
#include "QJAVA.h"
#include "RIdezBtn.h"
#include "level_screen_fixture.h"
#include "platform/GLView.h"
#include "platform/JniHelper.h"

namespace map_test {

using fenmo2d::Node;
using fenmo2d::Vec2;

class MapTest : public level_screen_test::LevelScreenTest
{
  protected:
    void SetUp() override
    {
        LevelScreenTest::SetUp();
        saved = {game::_showNextLvInMap,    game::_gameLunchShowed,   game::_lyPowerEnter,
                 game::_popPlayerMarkCnt,   game::_game_level_len,    game::_ig_mapHeart_wldpos,
                 game::_ig_mapPower_wldpos, game::_ig_mapFruit_wldpos, game::_heroLevelId};
        game::_heroLevelId = 0; // no level won on entering: no advance
        game::_showNextLvInMap = false;
        game::_gameLunchShowed = false;
        game::_lyPowerEnter = false;
        game::_popPlayerMarkCnt = 0;
        fenmo2d::JniHelper::clearRegistry();
        MapEntry::resetHooks();
        MapLinks::Fakes& m = MapLinks::fakes();
        m.levelPopup = [this](int level) { popups.push_back(level); };
        m.powerPopup = [this](bool flag, bool guide) {
            powerPopups.push_back(flag);
            powerGuides.push_back(guide);
        };
        m.heartButton = [this](Node*, bool enable) { heartButtons.push_back(enable); };
        m.launchInterstitialReady = [this] {
            ++launchPolls;
            return launchReady;
        };
        LevelEndLinks::Fakes& f = LevelEndLinks::fakes();
        f.interstitialReady = [](const std::string&) { return false; };
        f.showInterstitial = [this](const std::string& page, LevelEndLinks::Callback done) {
            shownPages.push_back(page);
            if (done) done();
        };
    }

    void TearDown() override
    {
        map = nullptr;
        lyMap = nullptr;
        MapLinks::resetFakes();
        MapEntry::resetHooks();
        fenmo2d::JniHelper::clearRegistry();
        LevelScreenTest::TearDown();
        game::_showNextLvInMap = saved.showNext;
        game::_gameLunchShowed = saved.lunchShowed;
        game::_lyPowerEnter = saved.powerEnter;
        game::_popPlayerMarkCnt = saved.markCnt;
        game::_game_level_len = saved.levelCount;
        game::_ig_mapHeart_wldpos = saved.heartPos;
        game::_ig_mapPower_wldpos = saved.powerPos;
        game::_ig_mapFruit_wldpos = saved.fruitPos;
        game::_heroLevelId = saved.heroLevel;
    }

    // The player's highest level and lives, as a restarted program reads them.
    static void setPlayer(int maxLevel, int lives = 5, bool maxOpened = false)
    {
        setMaxLevel(maxLevel);
        PlayerData::getInstance()->setLife(lives);
        PlayerData::getInstance()->setMaxLevelOpened(maxOpened);
    }
    static void setStars(int level, int stars)
    {
        PlayerData::getInstance()->getLevelMes(level)->star = stars;
        PlayerData::getInstance()->saveLevelMes(level);
    }

    // The map scene read and entered with `lvId` as the level last played.
    DavMapLayer* enterMap(int lvId = 1, bool gotoLevel = false)
    {
        game::_lvId = lvId;
        map = DavMapLayer::Layer();
        EXPECT_NE(map, nullptr);
        if (!map) return nullptr;
        map->setGotoDavGameLayer(gotoLevel);
        scene->addChild(map);
        step(0.f);
        lyMap = map->getLyMap();
        EXPECT_NE(lyMap, nullptr);
        return map;
    }

    // The map as the win popup's way back builds it: level maxLevel - 1 just won
    // (the hero on it), the map asked to open the popup of maxLevel.
    void enterAfterWin(int maxLevel, int lives, bool power, int fruits = 0)
    {
        game::_powerSystemEnable = power;
        setPlayer(maxLevel, lives);
        PlayerData* player = PlayerData::getInstance();
        player->updatePowerFruitNum(fruits);
        player->getLevelMes(maxLevel - 1)->complete = true;
        player->saveLevelMes(maxLevel - 1);
        game::_heroLevelId = maxLevel - 1;
        game::_lvId = maxLevel - 1;
        game::_showNextLvInMap = true;
        map = dynamic_cast<DavMapLayer*>(MapEntry::buildMapScene(false, maxLevel));
        ASSERT_NE(map, nullptr);
        scene->addChild(map);
        lyMap = map->getLyMap();
        step(0.f);
    }

    CustomTableView* table() const { return lyMap ? lyMap->getTableView() : nullptr; }

    // Scrolls at once to a content offset and lets a frame pass.
    void scrollTo(float offsetY)
    {
        table()->setContentOffset(Vec2(0.f, offsetY), false);
        step(0.f);
    }

    // Lets the throw of a drag run out (10 s at most).
    void settle()
    {
        for (int frame = 0; frame < 600 && table() && table()->isAutoScrolling(); ++frame)
            step(1.f / 60.f);
    }

    // The world position of the centre of level `level`'s label.
    Vec2 labelCentre(int level) const
    {
        fenmo2d::Label* label = lyMap->getLevelLabel(level);
        if (!label) return Vec2(-1000.f, -1000.f);
        return label->convertToWorldSpace(
            Vec2(label->getContentSize().width / 2.f, label->getContentSize().height / 2.f));
    }

    // A touch from `from` to `to` (design coordinates, y up) through the view's input, in `moves` steps.
    static void touch(Vec2 from, Vec2 to, int moves = 4)
    {
        fenmo2d::GLView* view = fenmo2d::Director::getInstance()->getOpenGLView();
        intptr_t id = 0;
        auto toFrame = [view](Vec2 p, float* x, float* y) {
            const fenmo2d::Rect port = view->getViewPortRect();
            *x = p.x * view->getScaleX() + port.origin.x;
            *y = view->getFrameSize().height - (p.y * view->getScaleY() + port.origin.y);
        };
        float x = 0.f, y = 0.f;
        toFrame(from, &x, &y);
        view->handleTouchesBegin(1, &id, &x, &y);
        step(1.f / 60.f);
        for (int i = 1; i <= moves; ++i) {
            toFrame(from + (to - from) * (static_cast<float>(i) / static_cast<float>(moves)), &x, &y);
            view->handleTouchesMove(1, &id, &x, &y);
            step(1.f / 60.f);
        }
        toFrame(to, &x, &y);
        view->handleTouchesEnd(1, &id, &x, &y);
        step(0.f);
    }

    static int lives() { return PlayerData::getInstance()->getLife(); }
    // The visible flying lives and fruits in the lives counter.
    int flyingLives() const { return flyers(false); }
    int flyingFruits() const { return flyers(true); }

    // Registers the Java side's version check with this answer; calls to the update prompt are counted.
    void fakeVersionCheck(bool newest)
    {
        fenmo2d::JniHelper::registerStaticMethod(
            QJAVA::kUtilsClass, "Java_isMaxVersion", "()Z",
            [newest](const std::vector<fenmo2d::JniValue>&) -> fenmo2d::JniValue { return newest; });
        fenmo2d::JniHelper::registerStaticMethod(
            QJAVA::kUtilsClass, "Java_showUpdateVersionDialog", "()V",
            [this](const std::vector<fenmo2d::JniValue>&) -> fenmo2d::JniValue {
                ++updatePrompts;
                return fenmo2d::JniValue();
            });
    }
    void fakeNetwork(bool up)
    {
        fenmo2d::JniHelper::registerStaticMethod(
            QJAVA::kUtilsClass, "Java_IsNetwork", "()Z",
            [up](const std::vector<fenmo2d::JniValue>&) -> fenmo2d::JniValue { return up; });
    }

    // The children of the running scene of that class.
    template <class T> static std::vector<T*> onScene()
    {
        std::vector<T*> out;
        for (Node* child : fenmo2d::Director::getInstance()->getRunningScene()->getChildren())
            if (auto* t = dynamic_cast<T*>(child)) out.push_back(t);
        return out;
    }

    // A tap released on a toolkit button, and its 0.1 s until the click.
    static void click(RIdezBtn* button)
    {
        ASSERT_NE(button, nullptr);
        button->OnClickCCBButton(nullptr, fenmo2d::extension::Control::EventType::TOUCH_UP_INSIDE);
        step(0.15f);
    }

    DavMapLayer* map = nullptr;
    LyMap* lyMap = nullptr;
    // Recorded openings.
    std::vector<int> popups;
    std::vector<bool> powerPopups;
    std::vector<bool> powerGuides;
    std::vector<bool> heartButtons;
    std::vector<std::string> shownPages;
    bool launchReady = false;
    int launchPolls = 0;
    int updatePrompts = 0;

  private:
    int flyers(bool fruits) const
    {
        int n = 0;
        for (Node* child : map->getMapPower()->getChildren()) {
            auto* layer = dynamic_cast<RIdezLayer*>(child);
            if (layer && layer->isVisible() && (layer->getByName("fruit") != nullptr) == fruits) ++n;
        }
        return n;
    }

    struct Saved
    {
        bool showNext;
        bool lunchShowed;
        bool powerEnter;
        int markCnt;
        int levelCount;
        Vec2 heartPos, powerPos, fruitPos;
        int heroLevel;
    };
    Saved saved{};
};

} // namespace map_test
