// No dead end on the map: every popup the map opens is left by each of its
// buttons and by Back, possibly through the popups those open, and the map
// takes a tap on a level again afterwards.
#include <functional>

#include "IG_MapHeart.h"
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
        for (int round = 0; round < 12; ++round) {
            step(2.f, 0.1f);
            if (!topPopup()) break;
            pressBack();
        }
        if (topPopup()) return false;
        touch(labelCentre(1), labelCentre(1), 0);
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

} // namespace
