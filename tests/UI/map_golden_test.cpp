// The level map as the player sees it at levels 1, 37 and 1,630, during
// the advance after a win, and with the desktop test network's banner at its
// bottom: golden images at half size, backed by checks of what must be where (the numbers
// of the levels reached on the screen over their buttons, the locked levels
// without a number, the hero over the level to play, the lock at the top, the
// banner strip along the bottom edge over the map).
#include <filesystem>

#include "../ad/ad_fake_links.h"
#include "2d/Sprite.h"
#include "DesktopAdNetwork.h"
#include "DesktopAdOverlay.h"
#include "DesktopPlatform.h"
#include "DesktopSdkPlatform.h"
#include "GLTestEnv.h"
#include "GoldenImage.h"
#include "LySettingsOut.h"
#include "TamblinClass/Tool/TamblinFile.h"
#include "TamblinClass/Tool/TamblinServerConfig.h"
#include "ad/AdUtils.h"
#include "ad/AdUtilsBanner.h"
#include "json11.hpp"
#include "map_fixture.h"
#include "platform/FileUtils.h"
#include "renderer/Renderer.h"

namespace {

using fenmo2d::Node;
using fenmo2d::Rect;
using fenmo2d::Vec2;
using fenmo2d::test::GLTestEnv;
using map_test::MapTest;

class MapGolden : public MapTest
{
  protected:
    fenmo2d::RgbaImage draw()
    {
        const fenmo2d::RgbaImage image = GLTestEnv::drawFrame([&](fenmo2d::Renderer* r) {
            scene->visit(r, fenmo2d::Mat4::IDENTITY, fenmo2d::FLAGS_TRANSFORM_DIRTY);
        });
        const std::string out = std::string(PLUMORA_TEST_OUT) + "/map/";
        std::filesystem::create_directories(out);
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        fenmo2d::Screenshot::writePng(out + info->name() + ".png", image);
        return image;
    }
    void expectGolden(const char* name)
    {
        const fenmo2d::test::GoldenResult golden =
            fenmo2d::test::compareWithGolden(fenmo2d::test::halfSize(draw()), name, {3, 80});
        EXPECT_TRUE(golden.ok) << golden.message;
    }
    static bool onScreen(const Vec2& p)
    {
        return Rect(0.f, 0.f, kDesignWidth, kDesignHeight).containsPoint(p);
    }
    static bool shown(Node* node)
    {
        for (Node* n = node; n; n = n->getParent())
            if (!n->isVisible()) return false;
        return node != nullptr;
    }
    // The levels from `first` to `last`: those reached show their number over their button on the screen,
    // the others show no number.
    void expectNumbers(int first, int last)
    {
        const int maxLevel = PlayerData::getInstance()->getMaxLevel();
        for (int level = first; level <= last; ++level) {
            IG_LevelNormal* button = lyMap->getLevelButton(level);
            ASSERT_NE(button, nullptr) << level;
            const Vec2 at = button->convertToWorldSpace(Vec2::ZERO);
            EXPECT_TRUE(onScreen(at)) << level;
            if (level > maxLevel) {
                EXPECT_EQ(lyMap->getLevelLabel(level), nullptr) << level;
                continue;
            }
            EXPECT_TRUE(shown(lyMap->getLevelLabel(level))) << level;
            EXPECT_LT(labelCentre(level).distance(at + Vec2(2.f, -10.f)), 0.5f) << level;
        }
    }
    void expectHeroOver(int level)
    {
        const Vec2 hero = lyMap->getHero()->convertToWorldSpace(Vec2::ZERO);
        EXPECT_LT(hero.distance(lyMap->getLevelButton(level)->convertToWorldSpace(Vec2::ZERO)), 0.5f);
        EXPECT_TRUE(onScreen(hero + Vec2(0.f, 120.f)));
    }
};

TEST_F(MapGolden, TheFirstLevel)
{
    setPlayer(1, 5);
    ASSERT_NE(enterMap(1), nullptr);
    step(1.f);
    expectNumbers(1, 7);
    expectHeroOver(1);
    EXPECT_EQ(running(lyMap->getLevelButton(1)), "now");
    for (int level = 2; level <= 7; ++level)
        EXPECT_TRUE(shown(lyMap->getLevelButton(level)->getByName("faceLock"))) << level;
    expectGolden("map_level1");
}

TEST_F(MapGolden, Level37WithTheFlowersAhead)
{
    setPlayer(37, 5, true);
    for (int level = 1; level < 37; ++level)
        setStars(level, 1 + level % 3);
    ASSERT_NE(enterMap(37), nullptr);
    step(1.f);
    expectNumbers(32, 40);
    expectHeroOver(37);
    for (int level = 38; level <= 40; ++level)
        EXPECT_TRUE(shown(lyMap->getLevelButton(level)->getByName("bud"))) << level;
    EXPECT_TRUE(shown(lyMap->getLevelButton(36)->getByName("sp_star1")));
    EXPECT_FALSE(shown(lyMap->getLevelButton(36)->getByName("sp_star2")));
    expectGolden("map_level37");
}

TEST_F(MapGolden, TheLastLevelUnderTheEndOfTheMap)
{
    setPlayer(1630, 5, true);
    ASSERT_NE(enterMap(1630), nullptr);
    step(1.f);
    expectNumbers(1624, 1630);
    expectHeroOver(1630);
    // The map's top end is the top of the screen, the lock and the end picture over it.
    RIdezLayer* lock = lyMap->getLock();
    EXPECT_NEAR(lock->convertToWorldSpace(Vec2::ZERO).y, kDesignHeight, 0.5f);
    for (const char* sprite : {"sp_maplock", "sp_maplock2"}) {
        EXPECT_TRUE(shown(lock->getByName(sprite))) << sprite;
        EXPECT_EQ(lock->getSprite(sprite)->getOpacity(), 180) << sprite;
    }
    expectGolden("map_level1630");
}

// Mid-advance on level 30: the fruit on its way to the fruit button, then the
// life on its way from the lives counter to the closed flower of level 30.
TEST_F(MapGolden, TheAdvanceWithItsFlights)
{
    for (int level = 1; level < 30; ++level)
        setStars(level, 3);
    enterAfterWin(30, 3, true, 2);
    step(0.7f);
    ASSERT_EQ(flyingFruits(), 1);
    expectGolden("map_advance_fruit");
    step(1.6f); // 2.3 s: the hero is on 30 and the life flies
    ASSERT_EQ(flyingLives(), 1);
    expectHeroOver(30);
    step(0.45f);
    expectGolden("map_advance_life");
}

// The map's settings popup over the map, as its button opens it: over the
// map's own buttons, which a tap does not reach meanwhile.
TEST_F(MapGolden, TheSettingsOverTheMap)
{
    setPlayer(5, 5);
    ASSERT_NE(enterMap(5), nullptr);
    step(1.f);
    click(dynamic_cast<RIdezBtn*>(map->getByName("btnSetting")));
    step(0.6f);
    std::vector<LySettingsOut*> open;
    for (Node* child : scene->getChildren())
        if (auto* popup = dynamic_cast<LySettingsOut*>(child)) open.push_back(popup);
    ASSERT_EQ(open.size(), 1u);
    for (const char* member : {"btnClose", "btnSwitchMusic", "btnSwitchSound", "btnMark", "btnExit"})
        EXPECT_TRUE(shown(open[0]->getByName(member))) << member;
    touch(labelCentre(5), labelCentre(5), 0);
    step(0.3f);
    EXPECT_TRUE(popups.empty()) << "the map took a tap under the popup";
    expectGolden("map_settings");
}

// Mid-walk after level 2 was won without the power system: level 2 passed
// under its star burst, level 3 unlocking, the hero half-way between them.
TEST_F(MapGolden, TheWalkToTheNextLevel)
{
    setStars(1, 3);
    setStars(2, 2);
    enterAfterWin(3, 5, false);
    step(0.25f);
    const Vec2 hero = lyMap->getHero()->convertToWorldSpace(Vec2::ZERO);
    const Vec2 from = lyMap->getLevelButton(2)->convertToWorldSpace(Vec2::ZERO);
    const Vec2 to = lyMap->getLevelButton(3)->convertToWorldSpace(Vec2::ZERO);
    EXPECT_GT(hero.distance(from), 0.2f * from.distance(to));
    EXPECT_GT(hero.distance(to), 0.2f * from.distance(to));
    expectGolden("map_advance_walk");
}

TEST_F(MapGolden, TheFirstPowerLevelsTip)
{
    MapLinks::fakes().powerPopup = [](bool, bool) {};
    enterAfterWin(11, 3, true, 0);
    step(2.2f + 0.5f + 0.7f + 1.f);
    expectHeroOver(11);
    expectGolden("map_advance_power_tip");
}

// The map of a player past level 2 with the ads of the package's own ad
// configuration, answered by the desktop's test ad network: the banner page's
// first auction ends and its strip shows along the bottom, over the map.
class MapBannerGolden : public MapGolden
{
  protected:
    void SetUp() override
    {
        MapGolden::SetUp();
        DesktopPlatform::resetSettings();
        DesktopPlatform::setSetting("ad_load_seconds", "0.5");
        DesktopPlatform::registerDefaults();
        ad::AdLinks::setHooks(links.hooksWithRealFacade());
    }
    void TearDown() override
    {
        ad::AdLinks::setHooks({});
        DesktopAdNetwork::reset();
        MapGolden::TearDown();
        TamblinFile::destroyInstance();
        DesktopSdkPlatform::reset();
        DesktopPlatform::resetSettings();
    }
    // The "ad" object of the configuration the package carries.
    static json11::Json packagedAdObject()
    {
        std::string error;
        const json11::Json config = json11::Json::parse(
            fenmo2d::FileUtils::getInstance()->getStringFromFile(TamblinServerConfig::kAssetFile), error);
        EXPECT_TRUE(error.empty()) << error;
        return config["ad"];
    }
    ad_test::FakeLinks links;
};

TEST_F(MapBannerGolden, TheTestNetworksBannerAtTheBottom)
{
    setPlayer(5);
    TamblinFile::getInstance()->setMaxLevel(5);
    ASSERT_NE(enterMap(5), nullptr);
    ad::AdUtils::shared()->initWithAdObject(packagedAdObject());
    ad::AdUtilsBanner* banners = ad::AdUtils::shared()->getBanner();
    ASSERT_NE(banners, nullptr);
    // The first loads start 5 s after the start, the auction ends once they answered.
    for (int i = 0; i < 150 && !banners->getCurrentBanner(); ++i)
        step(0.1f);
    ad::AdAdapter* shown = banners->getCurrentBanner();
    ASSERT_NE(shown, nullptr) << "no banner within 15 s";
    step(1.f);
    DesktopAdOverlay* strip = DesktopAdNetwork::banner(shown->getAdKey());
    ASSERT_NE(strip, nullptr);
    EXPECT_TRUE(strip->isVisible());
    EXPECT_EQ(strip->getParent(), fenmo2d::Director::getInstance()->getRunningScene());
    // Over everything the map has, across the full width of the bottom edge.
    for (Node* child : strip->getParent()->getChildren()) {
        if (child == strip) continue;
        EXPECT_LT(child->getLocalZOrder(), strip->getLocalZOrder());
    }
    const Rect r = strip->adWorldRect();
    EXPECT_FLOAT_EQ(r.getMinY(), 0.f);
    EXPECT_FLOAT_EQ(r.size.width, kDesignWidth);
    EXPECT_FLOAT_EQ(r.size.height, DesktopAdOverlay::kBannerHeight);
    expectHeroOver(5);
    expectGolden("map_banner");
}

} // namespace
