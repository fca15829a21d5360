#pragma once

// The map side's popups and widgets over an empty running scene of the
// package on the phone-shaped view, the way the map opens them: the ad
// facade and the loading overlay are the level-end popups' recorders, the
// network is switched through the Java bridge, and the player's highest
// level and lives are written to the store and read anew.

#include <string>
#include <vector>

#include "IG_BoostGiftBox.h"
#include "IG_BoostGiftEgg.h"
#include "LyPopupLevel.h"
#include "LyPower.h"
#include "QJAVA.h"
#include "base/EventDispatcher.h"
#include "platform/JniHelper.h"
#include "popup_fixture.h"

namespace map_popup_test {

using fenmo2d::JniHelper;
using fenmo2d::JniValue;
using fenmo2d::Node;
using fenmo2d::Vec2;

class MapPopupTest : public popup_test::PopupTest
{
  protected:
    void SetUp() override
    {
        PopupTest::SetUp();
        saved = {game::_lyPopupLevel, game::_lyPowerEnter, game::_ig_mapHeart_wldpos,
                 game::_ig_mapPower_wldpos};
        game::_lyPopupLevel = nullptr;
        game::_lyPowerEnter = false;
        LevelEndLinks::fakes().loadGame = [this](Node* parent, int level) {
            gameLoaded.push_back(level);
            loadParent = parent;
        };
    }

    void TearDown() override
    {
        JniHelper::unregisterStaticMethod(QJAVA::kUtilsClass, "Java_IsNetwork", "()Z");
        // The popups go with the scene before the globals they clear are put back.
        leaveLevel();
        PopupTest::TearDown();
        game::_lyPopupLevel = saved.popup;
        game::_lyPowerEnter = saved.powerEnter;
        game::_ig_mapHeart_wldpos = saved.heartPos;
        game::_ig_mapPower_wldpos = saved.powerPos;
    }

    static void setNetwork(bool on)
    {
        JniHelper::registerStaticMethod(QJAVA::kUtilsClass, "Java_IsNetwork", "()Z",
                                        [on](const std::vector<JniValue>&) -> JniValue { return on; });
    }

    // The stored lives, read anew.
    static void storeLives(int lives)
    {
        fenmo2d::UserDefault::getInstance()->setIntegerForKey("STORAGE_KEY_LIFE", lives);
        fenmo2d::UserDefault::getInstance()->flush();
        restart();
    }

    // Level `level` with these goals ("goal red 20" lines) in the holder, and its popup opened.
    LyPopupLevel* openPopup(int level, const std::string& goals = "goal red 20")
    {
        game::_lvId = level;
        setLevelLines("moves 20\n" + goals);
        LyPopupLevel* popup = LyPopupLevel::open(level);
        EXPECT_NE(popup, nullptr);
        step(0.f);
        return popup;
    }

    // The no-network notices among the node's children.
    static int notices(Node* parent)
    {
        int n = 0;
        for (Node* child : parent->getChildren())
            if (auto* layer = dynamic_cast<RIdezLayer*>(child)) n += layer->getByName("toast") != nullptr;
        return n;
    }

    static Vec2 worldOf(Node* node) { return node->getParent()->convertToWorldSpace(node->getPosition()); }

    std::vector<int> gameLoaded;
    Node* loadParent = nullptr;

  private:
    struct Saved
    {
        LyPopupLevel* popup;
        bool powerEnter;
        Vec2 heartPos;
        Vec2 powerPos;
    };
    Saved saved{};
};

} // namespace map_popup_test
