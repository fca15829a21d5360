// No dead end: every screen and popup of the game is left by each of its
// buttons and by Back, possibly through the popups those open, and afterwards
// the screen on top (title, map or level) reacts to a tap.
#include <cctype>
#include <functional>

#include "DavLoading.h"
#include "DavMainLayer.h"
#include "IG_MapHeart.h"
#include "LyConfirm.h"
#include "LyGameLose.h"
#include "LyGameWin.h"
#include "LyBoostHeartShow.h"
#include "LyExitGame.h"
#include "LyMark.h"
#include "LyPopupLevel.h"
#include "LyPower.h"
#include "LySettingsOut.h"
#include "map_fixture.h"

namespace {

using fenmo2d::Node;
using fenmo2d::Vec2;
using map_test::MapTest;

class MapWays : public MapTest
{
  protected:
    void SetUp() override
    {
        MapTest::SetUp();
        MapLinks::fakes().levelPopup = nullptr;
        MapLinks::fakes().powerPopup = nullptr;
        MapLinks::fakes().heartButton = nullptr;
        fakeNetwork(true);
    }

    // Shown: the node and every parent visible.
    static bool shown(const Node* node)
    {
        for (const Node* n = node; n; n = n->getParent())
            if (!n->isVisible()) return false;
        return node != nullptr;
    }
    static bool isPopup(Node* node)
    {
        return dynamic_cast<LyPopupLevel*>(node) || dynamic_cast<LyPower*>(node) ||
               dynamic_cast<LyBoostHeartShow*>(node) || dynamic_cast<LySettingsOut*>(node) ||
               dynamic_cast<LySettings*>(node) || dynamic_cast<LyMark*>(node) ||
               dynamic_cast<LyExitGame*>(node) || dynamic_cast<LyConfirm*>(node) ||
               dynamic_cast<LyGameWin*>(node) || dynamic_cast<LyGameLose*>(node);
    }
    // The last popup shown in the running scene's drawing order (the one on
    // top), or null when a screen is on top.
    static RIdezLayer* topPopup()
    {
        RIdezLayer* top = nullptr;
        std::function<void(Node*)> visit = [&](Node* node) {
            if (!node->isVisible()) return;
            if (isPopup(node)) top = static_cast<RIdezLayer*>(node);
            for (Node* child : node->getChildren())
                visit(child);
        };
        if (fenmo2d::Scene* running = fenmo2d::Director::getInstance()->getRunningScene()) visit(running);
        return top;
    }

    // The button of that name in the layer or in a layer of its own files within it.
    static RIdezBtn* findButton(Node* node, const std::string& name)
    {
        if (auto* layer = dynamic_cast<RIdezLayer*>(node))
            if (auto* button = dynamic_cast<RIdezBtn*>(layer->getByName(name))) return button;
        for (Node* child : node->getChildren())
            if (RIdezBtn* button = findButton(child, name)) return button;
        return nullptr;
    }

    void removePopups()
    {
        while (RIdezLayer* popup = topPopup())
            popup->removeFromParent();
        step(0.f);
    }

    // Presses the way out ("Back" or a button of the popup on top), then Back on
    // whatever it left on top until the map is on top (some popups ignore Back
    // for a while). True when the map is on top and a tap on level 1 opens its popup.
    bool leaveBy(const std::string& way)
    {
        RIdezLayer* popup = topPopup();
        if (!popup) return false;
        if (way == "Back") {
            pressBack();
        } else {
            RIdezBtn* button = findButton(popup, way);
            if (!button) {
                ADD_FAILURE() << "no button " << way;
                return false;
            }
            button->OnClickCCBButton(nullptr, fenmo2d::extension::Control::EventType::TOUCH_UP_INSIDE);
        }
        return mapTakesATap();
    }

    // Back on the popup on top until the map is on top (some popups ignore Back
    // for a while); true when then a tap on `level` opens its popup.
    bool mapTakesATap(int level = 1) { return backToAScreen() && map && mapReactsToATap(level); }

    // The running scene's screens followed: the fixture's scene, map and level layers.
    void followScreens()
    {
        scene = fenmo2d::Director::getInstance()->getRunningScene();
        map = nullptr;
        lyMap = nullptr;
        root = nullptr;
        lyGame = nullptr;
        for (Node* child : scene->getChildren()) {
            if (auto* m = dynamic_cast<DavMapLayer*>(child)) {
                map = m;
                lyMap = m->getLyMap();
            }
            if (auto* r = dynamic_cast<DavGameLayer*>(child)) {
                root = r;
                lyGame = dynamic_cast<LyGame*>(r->getByName("lyGame"));
            }
        }
    }

    // Frames until loading overlays are done (10 s at most), then two seconds more; then Back
    // on the popup on top until a screen (title, map, level) is on top, as some popups ignore
    // Back for a while. False when a popup is still on top.
    bool backToAScreen()
    {
        for (int round = 0; round < 12; ++round) {
            step(0.5f);
            for (int frame = 0; frame < 640 && !onScene<DavLoading>().empty(); ++frame)
                step(1.f / 64.f);
            step(1.5f, 0.1f);
            followScreens();
            if (!topPopup()) return true;
            pressBack();
        }
        ADD_FAILURE() << "a popup stays on top";
        return false;
    }

    // A tap on the label of `level` (through the view) opens its popup, which is then removed.
    bool mapReactsToATap(int level)
    {
        touch(labelCentre(level), labelCentre(level), 0);
        step(0.3f);
        const bool taken = !onScene<LyPopupLevel>().empty();
        for (LyPopupLevel* level : onScene<LyPopupLevel>())
            level->removeFromParent();
        step(0.f);
        return taken;
    }
};

TEST_F(MapWays, EveryPopupOfTheMapIsLeftByEachOfItsWays)
{
    auto tapLevel1 = [this] {
        lyMap->getLevelButton(1)->onPlay();
        step(0.3f);
    };
    auto settings = [this] {
        click(dynamic_cast<RIdezBtn*>(map->getByName("btnSetting")));
        step(0.5f);
    };
    auto power = [this] {
        DavMapLayer::openPowerSystem(false);
        step(0.5f);
    };
    auto rating = [this] {
        game::_popPlayerMarkCnt = 10;
        lyMap->setHasEntered(false);
        lyMap->openPopupLevel();
        step(0.5f);
    };
    struct Case
    {
        const char* name;
        bool powerSystem;
        int maxLevel;
        int lives;
        std::function<void()> open;
        std::vector<std::string> ways;
    };
    const Case cases[] = {
        {"level popup", false, 1, 5, tapLevel1, {"btnX", "Back"}},
        {"out-of-lives popup", false, 1, 0, tapLevel1, {"btnOpenGift", "Back"}},
        {"settings", false, 1, 5, settings, {"btnClose", "Back", "btnMark", "btnExit"}},
        {"power layer, nothing to refill", true, 10, 5, power, {"btnClose", "Back"}},
        {"power layer, refilling", true, 30, 2, power, {"Back"}},
        {"rating prompt", true, 12, 5, rating, {"btnClose", "btnUp", "btnDown", "Back"}},
    };
    for (const Case& c : cases) {
        for (const std::string& way : c.ways) {
            SCOPED_TRACE(std::string(c.name) + " by " + way);
            game::_powerSystemEnable = c.powerSystem;
            setPlayer(c.maxLevel, c.lives);
            PlayerData::getInstance()->setPlayerMarked(false);
            ASSERT_NE(enterMap(1), nullptr);
            c.open();
            ASSERT_NE(topPopup(), nullptr);
            EXPECT_TRUE(leaveBy(way));
            removePopups();
            map->removeFromParent();
            step(0.f);
            game::_lyPowerEnter = false;
        }
    }
}

// The win and lose popups of a level: each way leads to the map (or to a
// level popup over it), whose screen then takes a tap.
TEST_F(MapWays, TheEndPopupsOfALevelLeadToAMapThatTakesATap)
{
    auto won = [this] { LyGameWin::open(lyGame, 2); };
    auto lost = [this] { lyGame->onGameLose(LOSE_CONDITION_NO_MOVES); };
    struct Case
    {
        const char* name;
        std::function<void()> end;
        std::vector<std::string> ways;
        int level = 2, maxLevel = 3; // the level played and the highest reached
    };
    const Case cases[] = {
        {"win popup", won, {"btnContinue", "btnClose", "Back"}},
        {"lose popup", lost, {"btnRetry", "btnClose", "Back"}},
        {"win popup of a replayed level", won, {"btnContinue", "btnClose", "Back"}, 30, 40},
        {"win popup of the last level", won, {"btnContinue", "btnClose", "Back"}, 1630, 1630},
    };
    for (const Case& c : cases) {
        for (const std::string& way : c.ways) {
            SCOPED_TRACE(std::string(c.name) + " by " + way);
            game::_powerSystemEnable = false;
            setPlayer(c.maxLevel, 5);
            game::_lvId = c.level;
            setLevelLines("moves 20\ngoal red 50");
            ASSERT_NE(enterLevelScene(), nullptr);
            step(2.6f);
            c.end();
            step(1.f);
            RIdezLayer* popup = nullptr;
            for (Node* child : lyGame->getChildren())
                if (dynamic_cast<LyGameWin*>(child) || dynamic_cast<LyGameLose*>(child))
                    popup = static_cast<RIdezLayer*>(child);
            ASSERT_NE(popup, nullptr);
            if (way == "Back") {
                pressBack();
            } else {
                RIdezBtn* button = findButton(popup, way);
                ASSERT_NE(button, nullptr);
                button->OnClickCCBButton(nullptr, fenmo2d::extension::Control::EventType::TOUCH_UP_INSIDE);
            }
            for (int frame = 0; frame < 640 && !(game::_lyMap && game::_davMapLayer &&
                                                  game::_davMapLayer->getParent() ==
                                                      fenmo2d::Director::getInstance()->getRunningScene());
                 ++frame)
                step(1.f / 64.f);
            root = nullptr;
            lyGame = nullptr;
            scene = fenmo2d::Director::getInstance()->getRunningScene();
            map = game::_davMapLayer;
            lyMap = game::_lyMap;
            ASSERT_NE(lyMap, nullptr) << "the map is not reached";
            ASSERT_EQ(map->getParent(), scene);
            EXPECT_TRUE(mapTakesATap(c.level));
            removePopups();
            map->removeFromParent();
            step(0.f);
            map = nullptr;
            lyMap = nullptr;
        }
    }
}


// The whole game walked: each screen and popup is opened the way the player
// opens it, one of its buttons or Back is pressed, and then (after Back on
// whatever popup that left on top) the screen on top reacts to a tap. Where a
// popup stores what was chosen, the program is restarted and the road goes on.
class GameWalk;
struct Walk
{
    const char* screen;
    const char* way; // a button of the popup (or screen) on top, or "Back"
    std::function<bool(GameWalk&)> open;
    bool powerSystem = false;
    int maxLevel = 1;
    int lives = 5;
    int level = 1; // the level played or shown
    bool ends = false; // the way ends the program
    // After a restart of the program: the road on, true when it went as stored.
    std::function<bool(GameWalk&)> afterRestart = nullptr;
};

void PrintTo(const Walk& walk, std::ostream* out) { *out << walk.screen << " by " << walk.way; }

class GameWalk : public MapWays, public ::testing::WithParamInterface<Walk>
{
  public:
    static std::vector<Walk> walks();

  protected:
    // The title as the program shows it after start-up.
    bool openTitle()
    {
        DavMainLayer* title = DavMainLayer::Layer();
        if (!title) return false;
        fenmo2d::Scene* next = fenmo2d::Scene::create();
        next->addChild(title);
        fenmo2d::Director::getInstance()->replaceScene(next);
        step(0.f);
        step(0.5f);
        followScreens();
        return onScene<DavMainLayer>().size() == 1;
    }
    bool openMap(int level)
    {
        if (!enterMap(level)) return false;
        step(0.5f);
        return !topPopup();
    }
    bool openLevel(int level)
    {
        game::_lvId = level;
        setLevelLines("moves 20\ngoal red 50");
        if (!enterLevelScene()) return false;
        step(2.6f);
        return !topPopup();
    }
    // Presses the button in the layer (or its own files) as a tap released on it does;
    // false when it is not there or not shown.
    bool press(Node* layer, const char* name)
    {
        RIdezBtn* button = layer ? findButton(layer, name) : nullptr;
        if (!button || !shown(button)) {
            ADD_FAILURE() << "no button " << name << " shown";
            return false;
        }
        button->OnClickCCBButton(nullptr, fenmo2d::extension::Control::EventType::TOUCH_UP_INSIDE);
        step(0.5f);
        return true;
    }
    // The screen on top, its popup on top first.
    Node* onTop() const
    {
        if (RIdezLayer* popup = topPopup()) return popup;
        if (lyGame) return lyGame;
        if (map) return map;
        const std::vector<DavMainLayer*> titles = onScene<DavMainLayer>();
        return titles.empty() ? nullptr : titles.back();
    }
    template <class T> bool popupIs() const { return dynamic_cast<T*>(topPopup()) != nullptr; }

    static bool privacyChecked()
    {
        return fenmo2d::UserDefault::getInstance()->getBoolForKey(DavMainLayer::kPrivacyKey, true);
    }
    // The centre of a member of the layer in the world.
    static Vec2 centreOf(Node* node)
    {
        return node->convertToWorldSpace(
            Vec2(node->getContentSize().width / 2.f, node->getContentSize().height / 2.f));
    }
    static void tapAt(Vec2 at)
    {
        touchPoint(0, at);
        step(1.f / 60.f);
        touchPoint(2, at);
        step(0.2f);
    }

    // The screen on top reacts to a tap through the view: the title's privacy
    // check flips (and is flipped back), the map opens the popup of the level
    // last played, the board starts a turn.
    bool screenTakesATap()
    {
        // A screen may still be on its way out (a road through the loading overlay).
        for (int attempt = 0; attempt < 3; ++attempt) {
            if (!backToAScreen()) return false;
            if (lyGame) {
                step(3.f); // the goal tip and the first drop
                followScreens();
                if (!lyGame || topPopup()) continue;
                const int turns = count("交换流程开始!");
                for (int at = 0; at < 90 && game::_ctlTileMap && scene == runningScene(); ++at) {
                    CtlTileMap* board = game::_ctlTileMap;
                    tapAt(board->getLyTouch()->convertToWorldSpace(board->getGridPosition(cell(at % 9, at / 9))));
                    if (count("交换流程开始!") > turns) return true;
                }
                if (scene != runningScene()) continue;
                return false;
            }
            if (map) return mapReactsToATap(game::_lvId);
            const std::vector<DavMainLayer*> titles = onScene<DavMainLayer>();
            if (titles.empty()) return false;
            Node* check = titles.back()->getByName("btnPrivacyCheck");
            if (!check) return false;
            const bool before = privacyChecked();
            tapAt(centreOf(check));
            const bool flipped = privacyChecked() != before;
            tapAt(centreOf(check));
            return flipped && privacyChecked() == before;
        }
        return false;
    }
    static fenmo2d::Scene* runningScene() { return fenmo2d::Director::getInstance()->getRunningScene(); }

    // The program ends and starts again: no screen, the store read anew, the
    // start-up's globals.
    void restartProgram()
    {
        fenmo2d::Director::getInstance()->replaceScene(fenmo2d::Scene::create());
        step(0.f);
        step(1.f / 60.f);
        followScreens();
        PlayerData::destroyInstance();
        fenmo2d::UserDefault::destroyInstance();
        game::_lvId = PlayerData::getInstance()->getMaxLevel();
        game::_heroLevelId = game::_lvId;
        game::_popPlayerMarkCnt = 0;
        game::_showNextLvInMap = false;
        game::_lyPowerEnter = false;
    }
};

std::vector<Walk> GameWalk::walks()
{
    auto title = [](GameWalk& t) {
        fenmo2d::UserDefault::getInstance()->setBoolForKey(DavMainLayer::kPrivacyKey, true);
        return t.openTitle();
    };
    auto map = [](GameWalk& t) { return t.openMap(1); };
    auto levelPopup = [](GameWalk& t) {
        if (!t.openMap(1)) return false;
        t.lyMap->getLevelButton(1)->onPlay();
        t.step(0.5f);
        return t.popupIs<LyPopupLevel>() || t.popupIs<LyBoostHeartShow>();
    };
    auto mapSettings = [](GameWalk& t) { return t.openMap(1) && t.press(t.map, "btnSetting") && t.popupIs<LySettingsOut>(); };
    auto ratingInSettings = [mapSettings](GameWalk& t) {
        return mapSettings(t) && t.press(t.topPopup(), "btnMark") && t.popupIs<LyMark>();
    };
    auto exitPrompt = [mapSettings](GameWalk& t) {
        return mapSettings(t) && t.press(t.topPopup(), "btnExit") && t.popupIs<LyExitGame>();
    };
    // After a level's popup closed, the map asks for a rating once in a while.
    auto ratingPrompt = [](GameWalk& t) {
        if (!t.openMap(1)) return false;
        game::_popPlayerMarkCnt = 10;
        t.lyMap->setHasEntered(false);
        t.lyMap->openPopupLevel();
        t.step(0.5f);
        return t.popupIs<LyMark>();
    };
    auto power = [](GameWalk& t) {
        if (!t.openMap(1)) return false;
        DavMapLayer::openPowerSystem(false);
        t.step(0.5f);
        return t.popupIs<LyPower>();
    };
    auto level = [](GameWalk& t) { return t.openLevel(t.GetParam().level); };
    auto levelSettings = [level](GameWalk& t) {
        return level(t) && t.press(t.lyGame, "btnSetting") && t.popupIs<LySettings>();
    };
    auto confirm = [levelSettings](const char* leave) {
        return [levelSettings, leave](GameWalk& t) {
            return levelSettings(t) && t.press(t.topPopup(), leave) && t.popupIs<LyConfirm>();
        };
    };
    auto won = [level](GameWalk& t) {
        if (!level(t)) return false;
        LyGameWin::open(t.lyGame, 2);
        t.step(1.f);
        return t.popupIs<LyGameWin>();
    };
    auto lost = [level](GameWalk& t) {
        if (!level(t)) return false;
        t.lyGame->onGameLose(LOSE_CONDITION_NO_MOVES);
        t.step(1.f);
        return t.popupIs<LyGameLose>();
    };
    // With a rewarded video ready: the popup's video face, the video granting its reward.
    auto lostWithVideo = [lost](GameWalk& t) {
        LevelEndLinks::Fakes& f = LevelEndLinks::fakes();
        f.hasVideo = [](const std::string&) { return true; };
        f.showVideo = [](const std::string&, LevelEndLinks::Callback reward, LevelEndLinks::Callback close) {
            if (reward) reward();
            if (close) close();
        };
        return lost(t);
    };

    // Roads after a restart.
    auto playFromTitleUnchecked = [](GameWalk& t) {
        if (!t.openTitle() || privacyChecked()) return false;
        t.press(t.onTop(), "btnPlayGuest");
        return t.backToAScreen() && t.map != nullptr;
    };
    // The answer is kept: the map asks no more.
    auto noMoreRating = [](GameWalk& t) {
        if (!t.openMap(1)) return false;
        game::_popPlayerMarkCnt = 10;
        t.lyMap->setHasEntered(false);
        t.lyMap->openPopupLevel();
        t.step(0.5f);
        return PlayerData::getInstance()->isPlayerMarked() && !t.popupIs<LyMark>();
    };
    // A life may have come back meanwhile: the level's popup or the out-of-lives popup.
    auto level1OpensAPopup = [](GameWalk& t) {
        if (!t.openMap(1)) return false;
        t.lyMap->getLevelButton(1)->onPlay();
        t.step(0.5f);
        return t.popupIs<LyBoostHeartShow>() || t.popupIs<LyPopupLevel>();
    };
    auto powerAgain = [power](GameWalk& t) { return power(t) && t.press(t.topPopup(), "btnClose"); };
    auto lastLevelOnMap = [](GameWalk& t) {
        return PlayerData::getInstance()->getMaxLevel() == 1630 && t.openMap(1630);
    };

    return {
        {"title", "btnPlayGuest", title},
        {"title", "btnPrivacyLink", title},
        {"title", "btnPrivacyCheck", title, false, 1, 5, 1, false, playFromTitleUnchecked},
        {"title", "Back", title},
        {"map", "btnSetting", map},
        {"map", "Back", map},
        {"level popup", "btnPlay", levelPopup},
        {"level popup", "btnX", levelPopup},
        {"level popup", "Back", levelPopup},
        {"out-of-lives popup", "btnOpenGift", levelPopup, false, 1, 0},
        {"out-of-lives popup", "Back", levelPopup, false, 1, 0, 1, false, level1OpensAPopup},
        {"map settings", "btnSwitchMusic", mapSettings},
        {"map settings", "btnSwitchSound", mapSettings},
        {"map settings", "btnClose", mapSettings},
        {"map settings", "Back", mapSettings},
        {"rating in settings", "btnUp", ratingInSettings},
        {"rating in settings", "Back", ratingInSettings},
        {"exit prompt", "btnClose", exitPrompt},
        {"exit prompt", "btnCloseX", exitPrompt},
        {"exit prompt", "Back", exitPrompt},
        {"exit prompt", "btnConfirm", exitPrompt, false, 1, 5, 1, true},
        {"rating prompt", "btnUp", ratingPrompt, true, 12, 5, 1, false, noMoreRating},
        {"rating prompt", "btnDown", ratingPrompt, true, 12, 5, 1, false, noMoreRating},
        {"rating prompt", "btnClose", ratingPrompt, true, 12},
        {"rating prompt", "Back", ratingPrompt, true, 12},
        {"power layer", "btnPowerSpeed", power, true, 30, 2},
        {"power layer", "btnClose", power, true, 10, 5},
        {"power layer refilling", "Back", power, true, 30, 2, 1, false, powerAgain},
        {"level", "btnSetting", level, true, 3, 5, 2},
        {"level", "Back", level, true, 3, 5, 2},
        {"level settings", "btnSwitchMusic", levelSettings, true, 3, 5, 2},
        {"level settings", "btnSwitchSound", levelSettings, true, 3, 5, 2},
        {"level settings", "btnClose", levelSettings, true, 3, 5, 2},
        {"level settings", "Back", levelSettings, true, 3, 5, 2},
        {"level settings", "btnBackToMap", levelSettings, true, 3, 5, 2},
        {"level settings", "btnRetry", levelSettings, true, 3, 5, 2},
        {"quit confirmation", "btnOk", confirm("btnBackToMap"), false, 3, 4, 2},
        {"quit confirmation", "btnCancel", confirm("btnBackToMap"), false, 3, 4, 2},
        {"quit confirmation", "Back", confirm("btnBackToMap"), false, 3, 4, 2},
        {"retry confirmation", "btnOk", confirm("btnRetry"), false, 3, 4, 2},
        {"retry confirmation without lives", "btnOk", confirm("btnRetry"), false, 3, 0, 2},
        {"win popup", "btnContinue", won, false, 3, 5, 2},
        {"win popup", "btnClose", won, false, 3, 5, 2},
        {"win popup", "btnEvaluate", won, false, 13, 5, 12},
        {"win popup", "Back", won, false, 3, 5, 2},
        {"win popup of a replayed level", "btnContinue", won, false, 40, 5, 30},
        {"win popup of the last level", "btnContinue", won, false, 1630, 5, 1630, false, lastLevelOnMap},
        {"lose popup", "btnRetry", lost, false, 3, 5, 2},
        {"lose popup with a video", "btnAdsRetry", lostWithVideo, false, 3, 5, 2},
        {"lose popup with a video", "btnAdsVideo", lostWithVideo, false, 3, 5, 2},
        {"lose popup", "btnClose", lost, false, 3, 5, 2},
        {"lose popup", "Back", lost, false, 3, 5, 2},
        {"lose popup without lives", "btnRetry", lost, false, 3, 0, 2},
    };
}

TEST_P(GameWalk, EachWayLeadsToAScreenThatTakesATap)
{
    const Walk& w = GetParam();
    game::_powerSystemEnable = w.powerSystem;
    setPlayer(w.maxLevel, w.lives);
    PlayerData::getInstance()->setPlayerMarked(false);
    fenmo2d::UserDefault::getInstance()->flush();
    game::_lvId = w.level;
    ASSERT_TRUE(w.open(*this)) << "not opened";
    if (std::string(w.way) == "Back")
        pressBack();
    else
        ASSERT_TRUE(press(onTop(), w.way));
    if (w.ends) {
        EXPECT_TRUE(fenmo2d::Director::getInstance()->isEnded());
        return;
    }
    EXPECT_TRUE(screenTakesATap()) << "no screen takes a tap";
    if (!w.afterRestart) return;
    restartProgram();
    EXPECT_TRUE(w.afterRestart(*this)) << "the road after a restart";
    EXPECT_TRUE(screenTakesATap()) << "no screen takes a tap after a restart";
}

INSTANTIATE_TEST_SUITE_P(EveryScreen, GameWalk, ::testing::ValuesIn(GameWalk::walks()),
                         [](const ::testing::TestParamInfo<Walk>& info) {
                             std::string name = std::string(info.param.screen) + "_by_" + info.param.way;
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return name;
                         });

} // namespace
