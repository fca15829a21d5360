// The package's art: every picture the board and its pieces name is in the
// sheets and files start-up loads, sized for the board's 90-unit cells, the
// candy colours differ in shape, and every scene file the board and the
// pieces read loads through the toolkit with its named members and timelines.
#include "package_fixture.h"

#include <map>
#include <set>

#include "2d/ParticleSystemQuad.h"
#include "2d/Scene.h"
#include "2d/Sprite.h"
#include "2d/SpriteFrame.h"
#include "2d/SpriteFrameCache.h"
#include "GoldenImage.h"
#include "RIdezLayer.h"

using fenmo2d::SpriteFrameCache;

namespace {

namespace fs = std::filesystem;

using package_test::kAssets;

// Kinds the piece factory builds as normal candies (every kind without a class of its own, up to 37).
const std::vector<int> kNormalKinds = {1, 4, 8, 9, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 31};
const std::vector<int> kSpecialKinds = {2, 3, 5, 6};

std::string candyName(int kind, int colour, int data)
{
    return "candy_" + std::to_string(kind) + "_" + std::to_string(colour) +
           (data ? "_" + std::to_string(data) : "") + ".png";
}

class PackageArt : public package_test::PackageTest
{
  protected:
    // The frame's rectangle in its page and the page it is on, read from the sheet's files.
    struct Placed
    {
        fenmo2d::RgbaImage page;
        int x = 0, y = 0, w = 0, h = 0;
    };
    Placed placed(const std::string& sheet, const std::string& frame)
    {
        Placed p;
        fenmo2d::ValueMap plist =
            fenmo2d::FileUtils::getInstance()->getValueMapFromFile(kAssets + sheet + ".plist");
        const fenmo2d::ValueMap& frames = plist["frames"].asValueMap();
        auto it = frames.find(frame);
        if (it == frames.end()) return p;
        std::sscanf(it->second.asValueMap().at("frame").asString().c_str(), "{{%d,%d},{%d,%d}}", &p.x, &p.y,
                    &p.w, &p.h);
        p.page = fenmo2d::test::readPng(kAssets + sheet + ".png");
        return p;
    }
};

TEST_F(PackageArt, EveryPieceFrameIsInItsSheet)
{
    std::map<std::string, std::vector<std::string>> expected;
    for (int kind : kNormalKinds)
        for (int colour = 1; colour <= 6; ++colour)
            for (int data = 1; data <= 6; ++data)
                expected["img_ig_candy"].push_back(candyName(kind, colour, data));
    for (int kind : kSpecialKinds)
        for (int colour = 1; colour <= 6; ++colour)
            expected["img_ig_candy"].push_back(candyName(kind, colour, 0));
    // The base pictures of the obstacles and goal pieces, by kind and colour (0: a kind that keeps none).
    expected["img_ig_candy2"] = {"candy_7_0.png",  "candy_7_0_1.png", "candy_7_0_2.png", "candy_7_99.png",
                                 "candy_10_0.png", "candy_10_7.png",  "candy_11_0.png",  "candy_13_0.png",
                                 "candy_25_0.png", "candy_27_0.png",  "candy_28_0.png",  "candy_29_0.png",
                                 "candy_32_0.png", "candy_33_0.png",  "candy_34_0.png",  "candy_35_0.png",
                                 "candy_36_0.png", "candy_37_0.png"};
    for (int kind : {7, 10, 12, 13, 25, 30})
        for (int colour = 1; colour <= 6; ++colour)
            expected["img_ig_candy2"].push_back(candyName(kind, colour, 0));
    expected["img_ig_tile"] = {"tile_map_lock_01.png", "tile_paper.png",     "tile_paper_big.png",
                               "tile_map_paper1.png",  "tile_portal_in.png", "tile_portal_out.png",
                               "tile_drop_road.png"};
    expected["img_plist_efx"] = {"efx_particle_star.png",  "efx_particle_spark.png", "efx_particle_dot.png",
                                 "efx_particle_shard.png", "efx_glow.png",           "efx_ring.png",
                                 "efx_connect_glow.png"};
    for (const auto& [sheet, names] : expected) {
        fenmo2d::ValueMap plist =
            fenmo2d::FileUtils::getInstance()->getValueMapFromFile(kAssets + sheet + ".plist");
        const fenmo2d::ValueMap& frames = plist["frames"].asValueMap();
        for (const std::string& name : names)
            EXPECT_TRUE(frames.count(name)) << sheet << ": " << name;
    }

    // Through the launch: the frames are in the cache, and a candy fills a 90-unit cell.
    launchToSheets();
    auto* cache = SpriteFrameCache::getInstance();
    for (const auto& [sheet, names] : expected)
        for (const std::string& name : names)
            ASSERT_TRUE(cache->hasSpriteFrame(name)) << name;
    for (int kind : kNormalKinds) {
        const fenmo2d::Size size = cache->getSpriteFrameByName(candyName(kind, 3, 1))->getOriginalSize();
        EXPECT_EQ(size, fenmo2d::Size(90.f, 90.f)) << kind;
    }
}

TEST_F(PackageArt, HintPicturesAndNormalMapsMatchTheCandies)
{
    for (int kind : kNormalKinds)
        for (int colour = 1; colour <= 6; ++colour)
            for (int data = 1; data <= 6; ++data) {
                const std::string tip = "candy_" + std::to_string(kind) + "_" + std::to_string(colour) + "_" +
                                        std::to_string(data) + "_tip.png";
                const fenmo2d::RgbaImage image = fenmo2d::test::readPng(kAssets + tip);
                ASSERT_EQ(image.width, 90) << tip;
                ASSERT_EQ(image.height, 90) << tip;
            }
    for (const char* name :
         {"red", "yellow", "blue", "green", "purple", "orange", "h", "v", "bomb", "rainbow"}) {
        const std::string file = std::string("candy_") + name + "_normal.png";
        const fenmo2d::RgbaImage image = fenmo2d::test::readPng(kAssets + file);
        ASSERT_EQ(image.width, 90) << file;
        ASSERT_EQ(image.height, 90) << file;
        // A normal map: unit normals facing out of the picture (blue above half everywhere), opaque.
        for (size_t i = 0; i < image.pixels.size(); i += 4) {
            ASSERT_GE(image.pixels[i + 2], 128) << file;
            ASSERT_EQ(image.pixels[i + 3], 255) << file;
        }
    }
    EXPECT_FALSE(fenmo2d::test::readPng(kAssets + "light.png").empty());

    // The frame picture divides into 9 by 3 square pieces.
    const fenmo2d::RgbaImage edge = fenmo2d::test::readPng(kAssets + "img_edge.png");
    ASSERT_FALSE(edge.empty());
    EXPECT_EQ(edge.width % 9, 0);
    EXPECT_EQ(edge.height % 3, 0);
    EXPECT_EQ(edge.width / 9, edge.height / 3);
}

TEST_F(PackageArt, CandyColoursDifferInShapeAsWellAsColour)
{
    // The silhouettes (alpha above half) of the six plain candies, compared pairwise.
    std::vector<std::vector<bool>> masks;
    for (int colour = 1; colour <= 6; ++colour) {
        const Placed p = placed("img_ig_candy", candyName(1, colour, 1));
        ASSERT_FALSE(p.page.empty()) << colour;
        std::vector<bool> mask;
        for (int y = 0; y < p.h; ++y)
            for (int x = 0; x < p.w; ++x)
                mask.push_back(p.page.pixels[(size_t(p.y + y) * p.page.width + p.x + x) * 4 + 3] > 128);
        masks.push_back(mask);
    }
    for (size_t a = 0; a < masks.size(); ++a)
        for (size_t b = a + 1; b < masks.size(); ++b) {
            int differ = 0;
            for (size_t i = 0; i < masks[a].size(); ++i)
                differ += masks[a][i] != masks[b][i];
            // At least a twelfth of the cell: far more than an outline's width.
            EXPECT_GT(differ, 90 * 90 / 12) << "colours " << a + 1 << " and " << b + 1;
        }
}

TEST_F(PackageArt, SceneFilesLoadWithTheirMembersAndTimelines)
{
    launchToSheets();
    std::vector<SceneFile> cases;
    for (int colour = 1; colour <= 6; ++colour) {
        SceneFile c{"efx_die_Candy_1_" + std::to_string(colour) + ".scenova",
                    {},
                    {{"impact h", 0.f}, {"impact m", 0.f}, {"impact l", 0.f}}};
        for (int first : {1, 11, 21})
            for (int n = first; n < first + (first == 21 ? 4 : 9); ++n)
                c.particles.push_back("node" + std::to_string(n));
        cases.push_back(c);
    }
    cases.push_back({"Candy_Init_1.scenova", {"candyNd"}, {{"init", 0.f}}});
    cases.push_back({"Spe_Efx_Layer.scenova", {}, {}});
    cases.push_back({"Tile_Init_Lock.scenova", {}, {}});
    cases.push_back(
        {"Tile_Init_Paper.scenova", {}, {{"init", 0.f}, {"init big", 0.f}, {"efx", 0.f}, {"efx big", 0.f}}});
    cases.push_back({"efx_die_Lock.scenova", {}, {{"impact", 0.f}}});
    cases.push_back({"efx_die_Paper_1.scenova", {}, {{"impact", 0.f}}});
    cases.push_back({"efx_portal_A.scenova", {}, {}});
    cases.push_back({"efx_portal_B.scenova", {}, {}});
    for (const SceneFile& c : cases)
        expectSceneFile(c, {});

    // The board's own file: the five layers under the board class.
    clear();
    RIdezLayer* board = readWithClasses("CtlTileMap.scenova", {"CtlTileMap"});
    ASSERT_NE(board, nullptr);
    board->retain();
    for (const char* name : {"lyTouch", "lyCandy", "lyMask", "lyEdge", "lyStaticObj"}) {
        fenmo2d::Node* node = board->getByName(name);
        ASSERT_NE(node, nullptr) << name;
        EXPECT_EQ(node->getContentSize(), fenmo2d::Size(810.f, 900.f)) << name;
    }
    board->release();
}

TEST_F(PackageArt, DeathEffectsBurstOnlyTheParticlesOfTheirStrength)
{
    launchToSheets();
    fenmo2d::test::GLTestEnv::setUp(fenmo2d::Size(640.f, 1136.f));
    auto* director = fenmo2d::Director::getInstance();
    fenmo2d::Scene* scene = fenmo2d::Scene::create();
    director->runWithScene(scene);
    director->stepFrame(0.f);
    struct Case
    {
        const char* timeline;
        int first, last; // the particle nodes that burst
    };
    const Case cases[] = {{"impact h", 1, 9}, {"impact m", 11, 19}, {"impact l", 21, 24}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.timeline);
        auto* layer = dynamic_cast<RIdezLayer*>(RIdezLayer::Layer("efx_die_Candy_1_4.scenova"));
        ASSERT_NE(layer, nullptr);
        scene->addChild(layer);
        for (int i = 0; i < 3; ++i)
            director->stepFrame(1.f / 60.f); // in the pool's life: added, not played
        for (int n : {1, 11, 21})
            EXPECT_EQ(layer->getParticle("node" + std::to_string(n))->getParticleCount(), 0) << n;
        layer->iPlayAnim(c.timeline);
        for (int i = 0; i < 6; ++i)
            director->stepFrame(1.f / 60.f);
        for (int n = 1; n <= 24; ++n) {
            if (n % 10 == 0) continue;
            fenmo2d::ParticleSystemQuad* p = layer->getParticle("node" + std::to_string(n));
            if (!p) continue;
            const bool bursts = n >= c.first && n <= c.last;
            EXPECT_EQ(p->getParticleCount() > 0, bursts) << "node" << n;
        }
        // After the timeline every particle is gone again.
        for (int i = 0; i < 60; ++i)
            director->stepFrame(1.f / 60.f);
        EXPECT_EQ(layer->getParticle("node" + std::to_string(c.first))->getParticleCount(), 0);
        layer->removeFromParent();
    }
}

} // namespace
