// No dead end on the map: every popup the map opens is left by each of its
// buttons and by Back, possibly through the popups those open, and the map
// takes a tap on a level again afterwards.
#include <functional>

#include "IG_MapHeart.h"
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

    // The popup on top of the map, or null when the map is on top.
    RIdezLayer* topPopup() const
    {
        RIdezLayer* top = nullptr;
        for (Node* child : scene->getChildren()) {
            auto* layer = dynamic_cast<RIdezLayer*>(child);
            if (!layer || layer == map || !layer->isVisible()) continue;
            if (dynamic_cast<LyPopupLevel*>(layer) || dynamic_cast<LyPower*>(layer) ||
                dynamic_cast<LyBoostHeartShow*>(layer) || dynamic_cast<LySettingsOut*>(layer) ||
                dynamic_cast<LyMark*>(layer) || dynamic_cast<LyExitGame*>(layer))
                top = layer;
        }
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
    bool mapTakesATap(int level = 1)
    {
        for (int round = 0; round < 12; ++round) {
            step(2.f, 0.1f);
            if (!topPopup()) break;
            pressBack();
        }
        if (topPopup()) return false;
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

} // namespace
