// The map's two lives widgets, read from their own files as the map's file
// embeds them: what they show over lives {5, 4, 2}, the shop press by lives
// and network, the gift that flies a life into the heart widget, both
// following a life spent elsewhere, their published world positions; and
// the out-of-lives popup they open (the "Before" interstitial on every
// opening, no tap before an action is registered, Back as a tap).
#include "CtlLifeCD.h"
#include "IG_MapHeart.h"
#include "IG_MapPower.h"
#include "LyBoostHeartShow.h"
#include "base/EventCustom.h"
#include "map_popup_fixture.h"

namespace {

using fenmo2d::JniHelper;
using fenmo2d::Node;
using fenmo2d::Vec2;
using map_popup_test::MapPopupTest;

class MapLives : public MapPopupTest
{
  protected:
    // Both widgets on the scene, where a map would put them.
    void addWidgets()
    {
        heart = IG_MapHeart::Layer();
        power = IG_MapPower::Layer();
        ASSERT_NE(heart, nullptr);
        ASSERT_NE(power, nullptr);
        heart->setPosition(Vec2(140, 1060));
        power->setPosition(Vec2(500, 1060));
        scene->addChild(heart);
        scene->addChild(power);
        step(0.f);
    }
    void pressShop() { heart->onLifeShop(nullptr, fenmo2d::extension::Control::EventType::TOUCH_UP_INSIDE); }
    std::string text(RIdezLayer* widget, const char* member) const
    {
        return widget->getLabel(member)->getString();
    }

    IG_MapHeart* heart = nullptr;
    IG_MapPower* power = nullptr;
};

TEST_F(MapLives, ShowLivesAndOpenTheShopByLivesAndNetwork)
{
    struct Case
    {
        int lives;
        bool network;
        bool popup;  // the out-of-lives popup opens
        bool notice; // the no-network notice shows
    };
    const Case cases[] = {{5, true, false, false}, {5, false, false, true}, {4, true, true, false},
                          {4, false, false, true}, {2, true, true, false},  {2, false, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.lives) + (c.network ? " online" : " offline"));
        storeLives(c.lives);
        setNetwork(c.network);
        shownPages.clear();
        addWidgets();
        EXPECT_EQ(text(heart, "lbLife"), std::to_string(c.lives));
        EXPECT_EQ(text(power, "lbLife"), std::to_string(c.lives));
        const std::string countdown = text(heart, "lbLifeCD");
        if (c.lives == 5) {
            EXPECT_EQ(countdown, "00:00");
        } else {
            ASSERT_EQ(countdown.size(), 5u);
            EXPECT_EQ(countdown[2], ':');
        }
        EXPECT_EQ(heart->getSprite("imgPlusFull")->isVisible(), c.lives == 5);
        EXPECT_EQ(heart->getSprite("imgPlus")->isVisible(), c.lives < 5);
        // The flights' targets: the world positions of both backgrounds.
        EXPECT_EQ(game::_ig_mapHeart_wldpos, worldOf(heart->getSprite("sp_lbBg")));
        EXPECT_EQ(game::_ig_mapPower_wldpos, worldOf(power->getSprite("sp_lbBg")));
        EXPECT_EQ(game::_ig_mapPower_wldpos, Vec2(500, 1060));

        pressShop();
        EXPECT_EQ(heartGift() != nullptr, c.popup);
        EXPECT_EQ(notices(scene), c.notice ? 1 : 0);
        EXPECT_EQ(shownPages, c.popup ? std::vector<std::string>{"Before"} : std::vector<std::string>{});
        EXPECT_EQ(timesPlayed(IG_MapHeart::kClickSound), c.popup ? 1 : 0);
        played.clear();
        leaveLevel();
    }
}

TEST_F(MapLives, TheShopsGiftFliesALifeIntoTheWidget)
{
    storeLives(4);
    setNetwork(true);
    addWidgets();
    pressShop();
    LyBoostHeartShow* gift = heartGift();
    ASSERT_NE(gift, nullptr);
    step(0.5f);
    click(gift->getHeartGiftBox(), "btnOpenGift");
    EXPECT_EQ(PlayerData::getInstance()->getLife(), 5);
    EXPECT_EQ(text(heart, "lbLife"), "5");
    EXPECT_EQ(text(power, "lbLife"), "5");
    EXPECT_EQ(text(heart, "lbLifeCD"), "00:00");
    EXPECT_TRUE(heart->getSprite("imgPlusFull")->isVisible());
    EXPECT_FALSE(heart->getSprite("imgPlus")->isVisible());
    EXPECT_FALSE(gift->getGiftHand()->isVisible());
    IG_HeartGiftBox* box = gift->getHeartGiftBox();
    EXPECT_EQ(running(box), "open");
    // "open", then the popup's "out", then the box jumps into the widget and shrinks.
    step(box->iAnimTime("open") + gift->iAnimTime("out") + 0.52f);
    EXPECT_NEAR(worldOf(box).distance(game::_ig_mapHeart_wldpos), 0.f, 1.f);
    EXPECT_NE(heartGift(), nullptr);
    step(0.5f);
    EXPECT_EQ(heartGift(), nullptr);
    // A second press at full lives does nothing.
    pressShop();
    EXPECT_EQ(heartGift(), nullptr);
}

TEST_F(MapLives, BothWidgetsFollowTheLivesAndTheCountdown)
{
    storeLives(5);
    addWidgets();
    PlayerData::getInstance()->reduceLife(1);
    EXPECT_EQ(text(heart, "lbLife"), "4");
    EXPECT_EQ(text(power, "lbLife"), "4");
    EXPECT_TRUE(heart->getSprite("imgPlus")->isVisible());
    std::string shownText = "12:34";
    fenmo2d::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(CtlLifeCD::kEventCDUpdate,
                                                                                shownText.data());
    EXPECT_EQ(text(heart, "lbLifeCD"), "12:34");
    // Gone widgets hear nothing.
    leaveLevel();
    PlayerData::getInstance()->addLifeToFull();
    fenmo2d::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(CtlLifeCD::kEventCDUpdate,
                                                                                shownText.data());
}

TEST_F(MapLives, TheShopButtonAnswersATapUnlessSwitchedOff)
{
    // No network check on the Java side counts as online.
    JniHelper::unregisterStaticMethod(QJAVA::kUtilsClass, "Java_IsNetwork", "()Z");
    storeLives(3);
    addWidgets();
    Node* button = heart->getByName("btnLifeShop");
    ASSERT_NE(button, nullptr);
    const Vec2 at = worldOf(button);
    const auto tap = [&at] {
        touchPoint(0, at);
        touchPoint(2, at);
        step(0.f);
    };
    heart->setBtnEnable(false);
    tap();
    EXPECT_EQ(heartGift(), nullptr);
    heart->setBtnEnable(true);
    tap();
    EXPECT_NE(heartGift(), nullptr);
    EXPECT_EQ(shownPages, std::vector<std::string>{"Before"});
}

TEST_F(MapLives, TheGiftStillGivesItsLifeWhenTheWidgetIsGone)
{
    storeLives(4);
    setNetwork(true);
    addWidgets();
    const Vec2 published = game::_ig_mapHeart_wldpos;
    pressShop();
    LyBoostHeartShow* gift = heartGift();
    ASSERT_NE(gift, nullptr);
    step(0.5f);
    // The map goes with its heart widget while the popup is up.
    heart->removeFromParent();
    heart = nullptr;
    step(0.f);
    IG_HeartGiftBox* box = gift->getHeartGiftBox();
    click(box, "btnOpenGift");
    EXPECT_EQ(PlayerData::getInstance()->getLife(), 5);
    EXPECT_EQ(text(power, "lbLife"), "5");
    // "open", "out", then the popup goes at once: no flight to a gone widget.
    step(box->iAnimTime("open") + gift->iAnimTime("out") + 0.05f);
    EXPECT_EQ(heartGift(), nullptr);
    EXPECT_EQ(game::_ig_mapHeart_wldpos, published);
}

TEST_F(MapLives, WidgetsWithoutTheirMembersLogThemAndKeepWorking)
{
    storeLives(4);
    setNetwork(true);
    IG_MapHeart* bare = IG_MapHeart::create();
    IG_MapPower* barePower = IG_MapPower::create();
    ASSERT_NE(bare, nullptr);
    ASSERT_NE(barePower, nullptr);
    bare->onNodeLoaded(bare, nullptr);
    barePower->onNodeLoaded(barePower, nullptr);
    // Six members of the heart widget, two of the power widget.
    EXPECT_EQ(assertionLines(), 8);
    const Vec2 heartPos = game::_ig_mapHeart_wldpos;
    const Vec2 powerPos = game::_ig_mapPower_wldpos;
    scene->addChild(bare);
    scene->addChild(barePower);
    step(0.f);
    EXPECT_EQ(game::_ig_mapHeart_wldpos, heartPos);
    EXPECT_EQ(game::_ig_mapPower_wldpos, powerPos);
    PlayerData::getInstance()->reduceLife(1);
    std::string shownText = "01:02";
    fenmo2d::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(CtlLifeCD::kEventCDUpdate,
                                                                                shownText.data());
    bare->setBtnEnable(false);
    // The shop still gives its life; with nowhere to fly, the popup just goes.
    bare->onLifeShop(nullptr, fenmo2d::extension::Control::EventType::TOUCH_UP_INSIDE);
    LyBoostHeartShow* gift = heartGift();
    ASSERT_NE(gift, nullptr);
    step(0.5f);
    click(gift->getHeartGiftBox(), "btnOpenGift");
    EXPECT_EQ(PlayerData::getInstance()->getLife(), 4);
    step(gift->getHeartGiftBox()->iAnimTime("open") + gift->iAnimTime("out") + 0.05f);
    EXPECT_EQ(heartGift(), nullptr);
}

TEST_F(MapLives, TheOutOfLivesPopupAsksBeforeEachTimeAndWaitsForItsAction)
{
    for (int opening = 1; opening <= 2; ++opening) {
        LyBoostHeartShow* gift = LyBoostHeartShow::Layer();
        ASSERT_NE(gift, nullptr);
        scene->addChild(gift);
        step(0.5f);
        EXPECT_EQ(shownPages.size(), static_cast<size_t>(opening));
        EXPECT_EQ(shownPages.back(), "Before");
        // A tap before any action does nothing, and the box stays usable.
        click(gift->getHeartGiftBox(), "btnOpenGift");
        int taps = 0;
        gift->getHeartGiftBox()->registerCallBack([&taps](RIdezBtn*, int) { ++taps; });
        click(gift->getHeartGiftBox(), "btnOpenGift");
        EXPECT_EQ(taps, 1);
        // Back taps the box, once: its button is disarmed by then.
        pressBack();
        step(0.15f);
        EXPECT_EQ(taps, 1);
        gift->removeFromParent();
    }
    // On a fresh popup Back is the tap.
    LyBoostHeartShow* gift = LyBoostHeartShow::Layer();
    ASSERT_NE(gift, nullptr);
    int taps = 0;
    gift->getHeartGiftBox()->registerCallBack([&taps](RIdezBtn*, int) { ++taps; });
    scene->addChild(gift);
    step(0.f);
    pressBack();
    pressBack();
    step(0.15f);
    EXPECT_EQ(taps, 1);
}

} // namespace
