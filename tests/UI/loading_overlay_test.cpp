// The loading overlay: its seven look-alike files, the map and level roads
// (what each preloads, which scene comes next, the level popup handed to the
// map), the chain that never stalls, and the level screen's ways to the map.
#include <filesystem>
#include <set>

#include "DavLoading.h"
#include "DavMapLayer.h"
#include "OrvUtil.h"
#include "menu_fixture.h"
#include "platform/FileUtils.h"
#include "platform/Screenshot.h"
#include "renderer/TextureCache.h"

namespace {

using fenmo2d::Node;
using menu_test::MenuTest;

class LoadingOverlay : public MenuTest
{
  protected:
    // The overlay added over the running scene, entered.
    DavLoading* putOverlay(ResLoadType type, int openId = 0)
    {
        DavLoading* loading = DavLoading::Layer();
        EXPECT_NE(loading, nullptr);
        if (!loading) return nullptr;
        loading->setResType(type);
        loading->setOpenId(openId);
        scene->addChild(loading);
        step(0.f);
        return loading;
    }
    // A small picture under the map background's name, found before the package's files.
    void provideMapPicture()
    {
        const std::string folder = dir + "pictures/";
        std::filesystem::create_directories(folder);
        fenmo2d::RgbaImage image{4, 4, std::vector<uint8_t>(64, 200)};
        ASSERT_TRUE(fenmo2d::Screenshot::writePng(folder + "bg_map_ep0.jpg", image));
        fenmo2d::FileUtils::getInstance()->addSearchPath(folder, true);
    }
    static fenmo2d::TextureCache* textures() { return fenmo2d::Director::getInstance()->getTextureCache(); }
};

TEST_F(LoadingOverlay, EveryVariantOneToSevenIsDrawnAndNoOther)
{
    std::set<int> drawn;
    for (int i = 0; i < 300; ++i) {
        DavLoading* loading = DavLoading::Layer();
        ASSERT_NE(loading, nullptr);
        drawn.insert(loading->getVariant());
        if (i % 50 == 0) fenmo2d::AutoreleasePool::getInstance()->clear();
    }
    EXPECT_EQ(drawn, (std::set<int>{1, 2, 3, 4, 5, 6, 7}));
    EXPECT_FALSE(contains("holds no loading overlay"));
    // Each file has both timelines.
    for (int v = 1; v <= DavLoading::kVariants; ++v) {
        auto* loading = dynamic_cast<DavLoading*>(RIdezLayer::readScene(
            DavLoading::fileOf(v), {{"DavLoading", DavLoadingLoader::create()}}));
        ASSERT_NE(loading, nullptr) << v;
        EXPECT_GT(loading->iAnimTime("in"), 0.f) << v;
        EXPECT_GT(loading->iAnimTime("out"), 0.f) << v;
    }
}

// The map road reads only the map background, between "in" and "out"; the
// level road reads nothing. Then the whole scene, overlay included, is replaced.
TEST_F(LoadingOverlay, EachRoadPreloadsItsPicturesAndReplacesTheScene)
{
    provideMapPicture();
    struct Case
    {
        const char* name;
        ResLoadType type;
        int openId;
        bool mapPicture;
        std::vector<MapRequest> map;
    };
    const Case cases[] = {
        {"map", RES_LOAD_MAP, 0, true, {{false, 0}}},
        {"map with level 37's popup", RES_LOAD_MAP, 37, true, {{false, 37}}},
        {"level", RES_LOAD_GAME, 0, false, {}},
        {"a type of neither road goes to the map", static_cast<ResLoadType>(5), 0, true, {{false, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        mapRequests.clear();
        clear();
        textures()->removeTextureForKey("bg_map_ep0.jpg");
        setLevelLines("moves 20\ngoal red 50");
        mapIsLevel = false;
        DavLoading* loading = putOverlay(c.type, c.openId);
        ASSERT_NE(loading, nullptr);
        fenmo2d::Scene* old = scene;
        const size_t before = textures()->getTextureCount();
        const float in = loading->iAnimTime("in"), out = loading->iAnimTime("out");
        step(in - 0.05f);
        EXPECT_EQ(textures()->getTextureCount(), before) << "nothing is read during \"in\"";
        step(0.1f);
        EXPECT_EQ(textures()->getTextureForKey("bg_map_ep0.jpg") != nullptr, c.mapPicture);
        EXPECT_EQ(textures()->getTextureCount(), before + (c.mapPicture ? 1 : 0));
        EXPECT_EQ(fenmo2d::Director::getInstance()->getRunningScene(), old);
        step(out + 0.05f);
        fenmo2d::Scene* next = fenmo2d::Director::getInstance()->getRunningScene();
        ASSERT_NE(next, old);
        ASSERT_EQ(next->getChildrenCount(), 1);
        EXPECT_EQ(mapRequests, c.map);
        if (c.type == RES_LOAD_GAME) {
            EXPECT_NE(dynamic_cast<DavGameLayer*>(next->getChildren().front()), nullptr);
        }
        EXPECT_EQ(contains("unknown scene type 5"), c.type == 5);
        followRunningScene();
    }
}

// A timeline missing from the file lasts 0 s: the bare overlay switches at the next ticks.
TEST_F(LoadingOverlay, AnOverlayWithoutTimelinesStillSwitches)
{
    mapIsLevel = false;
    DavLoading* bare = DavLoading::create();
    ASSERT_NE(bare, nullptr);
    fenmo2d::Scene* old = scene;
    scene->addChild(bare);
    for (int frame = 0; frame < 4 && fenmo2d::Director::getInstance()->getRunningScene() == old; ++frame)
        step(1.f / 64.f);
    EXPECT_NE(fenmo2d::Director::getInstance()->getRunningScene(), old);
    EXPECT_EQ(mapRequests, (std::vector<MapRequest>{{false, 0}}));
    followRunningScene();
}

// The level layer's ways out put the overlay on its parent, which leads to the
// map; retry of level 37 makes the map open level 37's popup, whose play
// enters level 37.
TEST_F(LoadingOverlay, TheLevelScreensWaysOutGoThroughTheOverlayToTheMap)
{
    struct Case
    {
        const char* name;
        int retryLevel; // 0: back to the map
        int entered;
    };
    const Case cases[] = {{"back to the map", 0, 0}, {"retry of level 37", 37, 37}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clear();
        MapEntry::resetHooks(); // the game's map
        ASSERT_NE(playLevel(c.retryLevel ? c.retryLevel : 5), nullptr);
        Node* levelRoot = lyGame->getParent();
        if (c.retryLevel)
            lyGame->backToMapAndRetry(c.retryLevel);
        else
            lyGame->backToMap();
        const std::vector<DavLoading*> overlays = childrenOf<DavLoading>(levelRoot);
        ASSERT_EQ(overlays.size(), 1u);
        EXPECT_EQ(overlays[0]->getResType(), RES_LOAD_MAP);
        EXPECT_EQ(overlays[0]->getOpenId(), c.retryLevel);
        step(2.f);
        followRunningScene();
        step(0.5f);
        followRunningScene();
        if (!c.entered) {
            EXPECT_NE(onScreen<DavMapLayer>(), nullptr);
            EXPECT_EQ(game::_lyPopupLevel, nullptr);
            lyGame = nullptr;
            continue;
        }
        ASSERT_NE(game::_lyPopupLevel, nullptr);
        EXPECT_EQ(game::_lvId, c.entered);
        ASSERT_NE(playFromLevelPopup(), nullptr);
        followRunningScene();
        auto* root = onScreen<DavGameLayer>();
        ASSERT_NE(root, nullptr);
        EXPECT_NE(root, levelRoot);
        EXPECT_EQ(game::_lvId, c.entered);
        EXPECT_EQ(CtlLevelData::getInstance()->getLvId(), c.entered);
        followRunningScene();
        lyGame = dynamic_cast<LyGame*>(root->getByName("lyGame"));
    }
}

TEST_F(LoadingOverlay, LevelsOutsideTheSetBuildNoScene)
{
    for (int outside : {0, -4, game::_game_level_len + 1}) {
        clear();
        EXPECT_EQ(MapEntry::levelScene(outside), nullptr) << outside;
        EXPECT_EQ(count("is outside the set"), 1) << outside;
    }
}

} // namespace
