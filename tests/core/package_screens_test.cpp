// The level screen's and the crush effects' files: the level scene with its
// in-game layer, goal cells, star markers, booster tray, goal tip, bonus time,
// callouts, goal flights, special candies and crush effects load with the
// members and timelines the game binds and plays, name only pictures the
// start-up loads, lay the screen out in the design frame on short, tall and
// wide screens, show while they play and leave nothing behind.
#include "package_fixture.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "2d/DrawNode.h"
#include "2d/Label.h"
#include "2d/ParticleSystemQuad.h"
#include "2d/ProgressTimer.h"
#include "2d/Scene.h"
#include "2d/Sprite.h"
#include "2d/SpriteFrame.h"
#include "2d/SpriteFrameCache.h"
#include "GameTables.h"
#include "GoldenImage.h"
#include "UIUtil.h"
#include "extension/Control.h"
#include "renderer/Renderer.h"

namespace {

using fenmo2d::Node;
using fenmo2d::Rect;
using fenmo2d::Size;
using fenmo2d::Vec2;
using fenmo2d::test::GLTestEnv;
using package_test::kAssets;

// The node classes the level scene may use.
const std::initializer_list<const char*> kLevelClasses = {
    "DavGameLayer", "LyGame",          "CtlTileMap", "CellGoal",
    "IG_BoostBar",  "IG_BoostGiftBag", "IG_Boost",   "IG_BoostProgress"};
// Every other class a screen file of these tests is read with.
const std::initializer_list<const char*> kOtherClasses = {"LyGameTip", "CellGoal", "IG_BoostBar",
                                                          "IG_BoostGiftBag", "IG_BoostProgress"};
// The board's layout scale for a full 9 by 10 board.
constexpr float kFullBoardScale = 0.75555557f;

class LevelScreen : public package_test::PackageTest
{
  protected:
    // The level scene in a running scene of that design size; its in-game layer.
    RIdezLayer* enterLevelScene(const Size& design)
    {
        GLTestEnv::setUp(design); // before the sheets, whose textures belong to this director
        launchToSheets();
        scene = fenmo2d::Scene::create();
        fenmo2d::Director::getInstance()->runWithScene(scene);
        root = readWithClasses("davGameLayer.scenova", kLevelClasses);
        if (!root) return nullptr;
        scene->addChild(root);
        step(1);
        return dynamic_cast<RIdezLayer*>(root->getByName("lyGame"));
    }
    void step(int frames)
    {
        for (int i = 0; i < frames; ++i)
            fenmo2d::Director::getInstance()->stepFrame(1.f / 60.f);
    }
    fenmo2d::RgbaImage draw()
    {
        return GLTestEnv::drawFrame([&](fenmo2d::Renderer* r) {
            scene->visit(r, fenmo2d::Mat4::IDENTITY, fenmo2d::FLAGS_TRANSFORM_DIRTY);
        });
    }
    static void save(const fenmo2d::RgbaImage& image, const std::string& name)
    {
        const std::string out = std::string(PLUMORA_TEST_OUT) + "/package/" + name + ".png";
        std::filesystem::create_directories(std::filesystem::path(out).parent_path());
        EXPECT_TRUE(fenmo2d::Screenshot::writePng(out, image)) << out;
    }
    // A node's content box (a sprite's picture, a label's text) in world space.
    static Rect worldBox(Node* node)
    {
        return fenmo2d::RectApplyTransform(Rect(Vec2::ZERO, node->getContentSize()),
                                           node->getNodeToWorldTransform());
    }
    // The board as its layout leaves a full board: its scale on its layers and on the two overlays, the dark
    // cell backgrounds; `candies` plain candies for a look at the proportions.
    static void stageBoard(RIdezLayer* game, int candies)
    {
        auto* board = dynamic_cast<RIdezLayer*>(game->getByName("tilemap"));
        for (const char* name : {"lyEdge", "lyCandy", "lyStaticObj", "lyMask", "lyTouch"})
            board->getByName(name)->setScale(kFullBoardScale);
        for (const char* name : {"lyEfx", "lyScore"})
            game->getByName(name)->setScale(kFullBoardScale);
        auto* cells = fenmo2d::DrawNode::create();
        const fenmo2d::Color4F shade(0.f, 0.f, 0.f, 110.f / 255.f);
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 9; ++x) {
                const Vec2 centre((x + 0.5f) * 90.f, (10 - y - 0.5f) * 90.f);
                cells->drawSolidRect(centre - Vec2(45.f, 45.f), centre + Vec2(45.f, 45.f), shade);
                if (y == 0)
                    cells->drawSolidRect(centre + Vec2(-45.f, 45.f), centre + Vec2(45.f, 63.f), shade);
            }
        board->getByName("lyCandy")->addChild(cells, 1);
        for (int i = 0; i < candies; ++i) {
            const int x = i % 9, y = i / 9 % 10, colour = 1 + (i * 5 + i / 9) % 6;
            auto* candy =
                fenmo2d::Sprite::createWithSpriteFrameName("candy_1_" + std::to_string(colour) + "_1.png");
            candy->setPosition((x + 0.5f) * 90.f, (10 - y - 0.5f) * 90.f);
            board->getByName("lyCandy")->addChild(candy, 3 * (10 - y) + 3);
        }
    }

    // The booster bar of the tray: found through its own registration, not by a member (it is the tray's
    // only bar).
    static RIdezLayer* boosterBar(RIdezLayer* game)
    {
        for (Node* child : game->getByName("nd_bottom")->getChildren())
            if (auto* layer = dynamic_cast<RIdezLayer*>(child); layer && layer->getByName("nd_boost1"))
                return layer;
        return nullptr;
    }
    // The tray as the game fills it: a button at each slot of the bar (the second holding the cross booster,
    // the fourth the bomb booster, whose art is the bomb candy's file; the others empty), the placeholder
    // "giftbag1" hidden and a new gift widget of `file` in its place, which is returned (null when something
    // is missing).
    static RIdezLayer* stageTray(RIdezLayer* game, const std::string& file)
    {
        RIdezLayer* bar = boosterBar(game);
        const std::pair<int, const char*> boosters[] = {{2, "Boost_Xcross.scenova"},
                                                        {4, "Candy_Init_5.scenova"}};
        for (int i = 1; i <= 5; ++i) {
            RIdezLayer* button = readWithClasses("IG_Boost1.scenova", {"IG_Boost"});
            if (!button) return nullptr;
            bool held = false;
            for (const auto& [slot, art] : boosters) {
                if (slot != i) continue;
                button->getByName("imgIcon")->setVisible(false);
                Node* look = RIdezLayer::Layer(art);
                if (!look) return nullptr;
                look->setPosition(button->getByName("boostPos")->getPosition());
                button->getByName("boostNd")->addChild(look);
                button->getLabel("lbNum")->setString(std::to_string(i / 2));
                held = true;
            }
            button->iPlayAnim(held ? "GetBoost" : "NoBoost");
            button->setPosition(bar->getByName("nd_boost" + std::to_string(i))->getPosition());
            bar->getByName("boostNd")->addChild(button);
        }
        Node* holder = game->getByName("giftbag1");
        holder->setVisible(false);
        RIdezLayer* gift = readWithClasses(file, kOtherClasses);
        if (!gift) return nullptr;
        gift->setPosition(holder->getPosition());
        holder->getParent()->addChild(gift);
        gift->iPlayAnim("init");
        return gift;
    }
    // The world box of what shows of a node and its children: the union of its visible pictures' and texts'
    // boxes.
    static Rect shownBox(Node* node)
    {
        Rect box;
        bool any = false;
        std::vector<Node*> todo = {node};
        while (!todo.empty()) {
            Node* n = todo.back();
            todo.pop_back();
            if (!n->isVisible() || n->getDisplayedOpacity() == 0) continue;
            if (dynamic_cast<fenmo2d::Sprite*>(n) || dynamic_cast<fenmo2d::Label*>(n)) {
                const Rect r = worldBox(n);
                box = any ? box.unionWithRect(r) : r;
                any = true;
            }
            for (Node* child : n->getChildren())
                todo.push_back(child);
        }
        return box;
    }

    fenmo2d::Scene* scene = nullptr;
    RIdezLayer* root = nullptr;
};

// Pixels whose colour differs by more than a few levels.
int changedPixels(const fenmo2d::RgbaImage& a, const fenmo2d::RgbaImage& b)
{
    int changed = 0;
    for (size_t i = 0; i + 3 < a.pixels.size() && i + 3 < b.pixels.size(); i += 4) {
        int d = 0;
        for (int c = 0; c < 3; ++c)
            d = std::max(d, std::abs(int(a.pixels[i + c]) - int(b.pixels[i + c])));
        changed += d > 6;
    }
    return changed;
}

TEST_F(LevelScreen, LevelSceneHoldsEveryMemberOfTheInGameLayer)
{
    RIdezLayer* game = enterLevelScene(Size(640.f, 1136.f));
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(count("no corresponding node loader"), 0) << joined();
    EXPECT_EQ(count("TextureCache: picture"), 0) << joined();

    enum Kind
    {
        AnyNode,
        Picture,
        Text,
        Layer,
        Button
    };
    const std::vector<std::pair<std::string, Kind>> members = {
        {"imgBg", AnyNode},          {"spScoreProgress", Picture},   {"nd_order", AnyNode},
        {"ptPassCondition1", Layer}, {"ptPassCondition2", Layer},    {"ptPassCondition3", Layer},
        {"ptPassCondition4", Layer}, {"GameStar1", Layer},           {"GameStar2", Layer},
        {"GameStar3", Layer},        {"moveUiTableNd", AnyNode},     {"moveLeftNode", AnyNode},
        {"nd_move", AnyNode},        {"nd_time", AnyNode},           {"lbMoveLimit", Text},
        {"lbTimeLimit", Text},       {"LbGameScore", Text},          {"lbLevel", Text},
        {"btnSetting", Button},      {"lyScore", AnyNode},           {"lyEfx", AnyNode},
        {"leftRemoveNode", AnyNode}, {"rightRemoveNode", AnyNode},   {"tilemap", Layer},
        {"giftbag1", Layer},         {"boostNd", AnyNode},           {"boostOld", AnyNode},
        {"CandyBornPos", AnyNode},   {"forkboostNd", AnyNode},       {"boostoutAnimNd", AnyNode},
        {"baseNd", AnyNode},         {"boostInGrogressNd", AnyNode}, {"dropRoad", Picture},
    };
    for (const auto& [name, kind] : members) {
        SCOPED_TRACE(name);
        Node* node = game->getByName(name);
        ASSERT_NE(node, nullptr);
        if (kind == Picture) {
            EXPECT_NE(dynamic_cast<fenmo2d::Sprite*>(node), nullptr);
        }
        if (kind == Text) {
            EXPECT_NE(dynamic_cast<fenmo2d::Label*>(node), nullptr);
        }
        if (kind == Layer) {
            EXPECT_NE(dynamic_cast<RIdezLayer*>(node), nullptr);
        }
        if (kind == Button) {
            EXPECT_NE(dynamic_cast<RIdezBtn*>(node), nullptr);
        }
    }
    for (const char* timeline : {"boost in", "boost out"})
        EXPECT_GT(game->iAnimTime(timeline), 0.f) << timeline;
    // The parts the embedded files bind to their own roots.
    for (int i = 1; i <= 4; ++i) {
        auto* cell = dynamic_cast<RIdezLayer*>(game->getByName("ptPassCondition" + std::to_string(i)));
        EXPECT_NE(cell->getSprite("spGoal"), nullptr) << i;
        EXPECT_NE(cell->getLabel("lbGoal"), nullptr) << i;
    }
    for (int i = 1; i <= 3; ++i)
        EXPECT_GT(
            dynamic_cast<RIdezLayer*>(game->getByName("GameStar" + std::to_string(i)))->iAnimTime("enable"),
            0.f)
            << i;
    auto* button = dynamic_cast<RIdezBtn*>(game->getByName("btnSetting"));
    EXPECT_NE(dynamic_cast<fenmo2d::extension::Control*>(button->getByName("btn")), nullptr);
    auto* board = dynamic_cast<RIdezLayer*>(game->getByName("tilemap"));
    for (const char* name : {"lyTouch", "lyCandy", "lyMask", "lyEdge", "lyStaticObj"})
        EXPECT_EQ(board->getByName(name)->getContentSize(), Size(810.f, 900.f)) << name;
    auto* gift = dynamic_cast<RIdezLayer*>(game->getByName("giftbag1"));
    EXPECT_NE(gift->getSprite("sp_progress"), nullptr);
    EXPECT_NE(gift->getLabel("lbTime"), nullptr);
    EXPECT_NE(gift->getByName("rootNode"), nullptr);
    RIdezLayer* bar = boosterBar(game);
    ASSERT_NE(bar, nullptr);
    for (int i = 1; i <= 5; ++i)
        EXPECT_NE(bar->getByName("nd_boost" + std::to_string(i)), nullptr) << i;
    EXPECT_NE(bar->getByName("boostNd"), nullptr);
    root->removeFromParent();
}

TEST_F(LevelScreen, OverlaysMatchTheBoardAtEveryBoardScale)
{
    RIdezLayer* game = enterLevelScene(Size(640.f, 1136.f));
    ASSERT_NE(game, nullptr);
    auto* board = dynamic_cast<RIdezLayer*>(game->getByName("tilemap"));
    // The effect and score layers get the board's content size and scale when the layer enters; a point of
    // the board layers' space then lies on the same screen point in both.
    for (float boardScale : {0.75555557f, 0.78f, 0.8f}) {
        SCOPED_TRACE(boardScale);
        Node* candies = board->getByName("lyCandy");
        candies->setScale(boardScale);
        for (const char* name : {"lyEfx", "lyScore"}) {
            Node* overlay = game->getByName(name);
            overlay->setContentSize(Size(810.f, 900.f));
            overlay->setScale(boardScale);
            for (const Vec2 p : {Vec2(0.f, 0.f), Vec2(405.f, 450.f), Vec2(810.f, 900.f), Vec2(45.f, 855.f)}) {
                const Vec2 a = candies->convertToWorldSpace(p), b = overlay->convertToWorldSpace(p);
                EXPECT_NEAR(a.x, b.x, 0.01f) << name << " " << p.x << "," << p.y;
                EXPECT_NEAR(a.y, b.y, 0.01f) << name << " " << p.x << "," << p.y;
            }
        }
    }
    root->removeFromParent();
}

TEST_F(LevelScreen, ScreenIsLaidOutOnShortTallAndWideScreens)
{
    for (const Size design : {Size(640.f, 1136.f), Size(640.f, 1386.f), Size(852.f, 1136.f)}) {
        SCOPED_TRACE(std::to_string(int(design.width)) + "x" + std::to_string(int(design.height)));
        RIdezLayer* game = enterLevelScene(design);
        ASSERT_NE(game, nullptr);
        RIdezLayer::SmartScaleHeightNodeAds(game->getByName("imgBg"), Size(768.f, 1136.f));
        stageBoard(game, 0);
        step(1);
        const Rect screen(0.f, 0.f, design.width, design.height);
        // The board's cells, with the dark strip above the top row, centred across the screen.
        const Rect cells =
            worldBox(dynamic_cast<RIdezLayer*>(game->getByName("tilemap"))->getByName("lyCandy"));
        EXPECT_NEAR(cells.getMidX(), design.width / 2.f, 0.5f);
        const float boardTop = cells.getMaxY() + 18.f * kFullBoardScale, boardBottom = cells.getMinY();
        EXPECT_GE(cells.getMinX(), 0.f);
        EXPECT_LE(cells.getMaxX(), design.width);
        // Everything of the top bar lies on the screen above the board, everything of the tray below it.
        std::vector<std::pair<std::string, Node*>> top;
        for (const char* name :
             {"lbMoveLimit", "lbTimeLimit", "lbLevel", "LbGameScore", "spScoreProgress", "btnSetting"})
            top.emplace_back(name, game->getByName(name));
        for (int i = 1; i <= 4; ++i) {
            const std::string cell = "ptPassCondition" + std::to_string(i);
            top.emplace_back(cell, dynamic_cast<RIdezLayer*>(game->getByName(cell))->getSprite("spGoal"));
        }
        for (int i = 1; i <= 3; ++i)
            top.emplace_back("GameStar" + std::to_string(i), game->getByName("GameStar" + std::to_string(i)));
        for (const auto& [name, node] : top) {
            // A layer's pictures stand around its origin (its content box is the window's size).
            const Rect box =
                dynamic_cast<RIdezLayer*>(node)
                    ? Rect(node->convertToWorldSpace(Vec2::ZERO) - Vec2(24.f, 24.f), Size(48.f, 48.f))
                    : worldBox(node);
            EXPECT_TRUE(screen.containsPoint(box.origin) &&
                        screen.containsPoint(Vec2(box.getMaxX(), box.getMaxY())))
                << name << " leaves the screen";
            EXPECT_GT(box.getMinY(), boardTop) << name << " reaches into the board";
        }
        for (const char* name : {"giftbag1", "moveUiTableNd", "boostInGrogressNd"}) {
            const Vec2 p = game->getByName(name)->convertToWorldSpace(Vec2::ZERO);
            EXPECT_TRUE(screen.containsPoint(p)) << name;
            EXPECT_LT(p.y + 50.f, boardBottom) << name << " reaches into the board";
        }
        // New pieces appear above the top row; the goal flights of collectables leave past the screen's
        // sides.
        EXPECT_GT(game->getByName("CandyBornPos")->convertToWorldSpace(Vec2::ZERO).y, cells.getMaxY());
        EXPECT_LT(game->getByName("leftRemoveNode")->convertToWorldSpace(Vec2::ZERO).x, 0.f);
        EXPECT_GT(game->getByName("rightRemoveNode")->convertToWorldSpace(Vec2::ZERO).x, design.width);

        // The score bar fills from its left end (the game makes it fill upwards in the picture's own space).
        auto* fill = game->getSprite("spScoreProgress");
        const Rect bar = worldBox(fill);
        s_progress_args args{0.f, 0.f, 0.f, 1.f, false, 1};
        fenmo2d::ProgressTimer* timer = UIUtil::createCCProgressTimeFromCCSprite(fill, args);
        ASSERT_NE(timer, nullptr);
        timer->setPercentage(30.f);

        // A level of three goals, partly played, for the look.
        const char* pictures[] = {"goal_nor_red.png", "goal_nor_blue.png", "goal_paper.png"};
        for (int i = 0; i < 4; ++i) {
            auto* cell =
                dynamic_cast<RIdezLayer*>(game->getByName("ptPassCondition" + std::to_string(i + 1)));
            cell->setVisible(i < 3);
            if (i >= 3) continue;
            cell->getSprite("spGoal")->setSpriteFrame(pictures[i]);
            cell->getLabel("lbGoal")->setString(std::to_string(12 + 9 * i));
        }
        Node* order = game->getByName("nd_order");
        order->setPositionX(order->getPositionX() + (game->getByName("ptPassCondition4")->getPositionX() -
                                                     game->getByName("ptPassCondition1")->getPositionX()) /
                                                        6.f);
        if (design.height > 1136.f) { // a time level on the tall screen
            game->getByName("nd_move")->setVisible(false);
            game->getByName("nd_time")->setVisible(true);
            game->getLabel("lbTimeLimit")->setString("01:15");
        }
        game->getLabel("lbLevel")->setString("12");
        game->getLabel("LbGameScore")->setString("4250");
        Node* role = RIdezLayer::Layer("IG_MoveUiTable.scenova");
        ASSERT_NE(role, nullptr);
        game->getByName("moveUiTableNd")->addChild(role);
        // The gift bag; on the tall screen the booster progress, which takes the same place.
        RIdezLayer* gift =
            stageTray(game, design.height > 1136.f ? "IG_BoostProgress.scenova" : "IG_BoostGiftBag1.scenova");
        ASSERT_NE(gift, nullptr);
        step(40);
        // The tray's parts (role figure, the five buttons, the gift) lie on the screen below the board, clear
        // of each other (but for the few clear pixels around their pictures).
        auto inset = [](const Rect& r) {
            return Rect(r.getMinX() + 8.f, r.getMinY() + 8.f, r.size.width - 16.f, r.size.height - 16.f);
        };
        std::vector<std::pair<std::string, Rect>> tray = {
            {"role", shownBox(game->getByName("moveUiTableNd"))}, {"gift", shownBox(gift)}};
        for (Node* button : boosterBar(game)->getByName("boostNd")->getChildren())
            tray.emplace_back("button " + std::to_string(tray.size() - 1), shownBox(button));
        ASSERT_EQ(tray.size(), 7u);
        for (size_t i = 0; i < tray.size(); ++i) {
            const auto& [name, box] = tray[i];
            SCOPED_TRACE(name);
            EXPECT_GT(box.size.width, 40.f);
            EXPECT_GE(box.getMinX(), 0.f);
            EXPECT_LE(box.getMaxX(), design.width);
            EXPECT_GE(box.getMinY(), 0.f);
            EXPECT_LT(box.getMaxY(), boardBottom);
            for (size_t j = i + 1; j < tray.size(); ++j)
                EXPECT_FALSE(inset(box).intersectsRect(inset(tray[j].second)))
                    << "overlaps " << tray[j].first;
        }
        const fenmo2d::RgbaImage image = draw();
        save(image,
             "level_screen_" + std::to_string(int(design.width)) + "x" + std::to_string(int(design.height)));
        auto brightness = [&](float share) {
            const int x = int(bar.getMinX() + share * bar.size.width), y = int(design.height - bar.getMidY());
            const fenmo2d::Color4B c = GLTestEnv::pixelAt(image, x, y);
            return c.r + c.g + c.b;
        };
        EXPECT_GT(brightness(0.15f), brightness(0.6f) + 150);
        EXPECT_GT(brightness(0.25f), brightness(0.85f) + 150);
        if (design == Size(640.f, 1136.f)) {
            // Kept at half size: the layout and the art, not every pixel of the filtering.
            const fenmo2d::test::GoldenResult golden =
                fenmo2d::test::compareWithGolden(fenmo2d::test::halfSize(image), "level_screen", {3, 60});
            EXPECT_TRUE(golden.ok) << golden.message;
        }
        EXPECT_EQ(count("TextureCache: picture"), 0) << joined();
        finish();
        begin(startup_test::Stored{});
    }
}

TEST_F(LevelScreen, EffectsShowWhileTheyPlayAndLeaveNothingBehind)
{
    RIdezLayer* game = enterLevelScene(Size(640.f, 1136.f));
    ASSERT_NE(game, nullptr);
    stageBoard(game, 90);
    step(2);
    const fenmo2d::RgbaImage before = draw();
    struct Case
    {
        const char* file;
        const char* timeline;
        float at;  // seconds into the timeline of the look
        bool ends; // the timeline ends with nothing shown
        const char*
            parent; // where the game adds it: a member of the in-game layer, or "" for the layer itself
    };
    const Case cases[] = {
        {"efxCrush_S_H.scenova", "S_H", 0.35f, true, "lyEfx"},
        {"efxCrush_S_V.scenova", "S_V", 0.35f, true, "lyEfx"},
        {"efxCrush_S_Cross.scenova", "S_+", 0.4f, true, "lyEfx"},
        {"efxCrush_L_Cross.scenova", "L_+", 1.45f, true, "lyEfx"},
        {"efxCrush_L_Cross_Hor.scenova", "L_+", 0.2f, true, "lyEfx"},
        {"efxCrush_L_Cross_Ver.scenova", "L_+", 0.2f, true, "lyEfx"},
        {"efxCrush_S_Bomb.scenova", "S_Bomb", 0.12f, true, "lyEfx"},
        {"efxCrush_L_Bomb.scenova", "L_Bomb", 1.15f, true, "lyEfx"},
        {"efxRainbowBlast_3.scenova", "singleattack", 0.7f, false, "lyEfx"},
        {"efxRainbowBlast_3.scenova", "attack out", 0.1f, true, "lyEfx"},
        {"efxRainbowBlastAll.scenova", "attack", 2.3f, true, "lyEfx"},
        {"efx_BonusTime.scenova", "youwin", 0.8f, true, ""},
        {"lyGameTip.scenova", "in", 1.0f, true, ""},
        {"IG_MoveLeft.scenova", "moveLeft10", 0.6f, true, "moveLeftNode"},
        {"IG_MoveLeft.scenova", "moveLeft5", 0.6f, true, "moveLeftNode"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " " + c.timeline);
        RIdezLayer* effect = readWithClasses(c.file, kOtherClasses);
        ASSERT_NE(effect, nullptr);
        const std::string parent(c.parent);
        if (parent == "lyEfx")
            effect->setPosition(4.5f * 90.f, 5.5f * 90.f); // a cell in the middle of the board
        (parent.empty() ? game : game->getByName(parent))->addChild(effect);
        effect->iPlayAnim(c.timeline);
        step(int(c.at * 60.f));
        const fenmo2d::RgbaImage look = draw();
        const std::string name(c.file);
        save(look, name.substr(0, name.find('.')) + "_" + c.timeline);
        EXPECT_GT(changedPixels(before, look), 640 * 30) << "too little shows at " << c.at << " s";
        if (c.ends) {
            step(int((effect->iAnimTime(c.timeline) - c.at) * 60.f) + 90);
            EXPECT_LT(changedPixels(before, draw()), 200) << "something stays after the timeline";
        }
        effect->removeFromParent();
        step(1);
    }
    EXPECT_EQ(count("TextureCache: picture"), 0) << joined();
}

TEST_F(LevelScreen, SpecialCandiesShowTheirLookAtTheirCells)
{
    RIdezLayer* game = enterLevelScene(Size(640.f, 1136.f));
    ASSERT_NE(game, nullptr);
    stageBoard(game, 0);
    step(2);
    const fenmo2d::RgbaImage empty = draw();
    Node* candies = dynamic_cast<RIdezLayer*>(game->getByName("tilemap"))->getByName("lyCandy");
    std::vector<std::string> files = {"Candy_Init_2.scenova", "Candy_Init_3.scenova", "Candy_Init_5.scenova"};
    for (int c = 1; c <= 6; ++c)
        files.push_back("Candy_Init_6_" + std::to_string(c) + ".scenova");
    // One special a cell along the third row; each is a piece's child at the cell's centre.
    std::vector<RIdezLayer*> specials;
    for (size_t i = 0; i < files.size(); ++i) {
        RIdezLayer* special = readWithClasses(files[i], {});
        ASSERT_NE(special, nullptr) << files[i];
        special->setPosition((i + 0.5f) * 90.f, (10 - 2 - 0.5f) * 90.f);
        candies->addChild(special, 41);
        special->iPlayAnim("init");
        specials.push_back(special);
    }
    step(45);
    const fenmo2d::RgbaImage shown = draw();
    save(shown, "special_candies");
    // After "init" each shows its picture over most of its cell.
    const Rect cells = worldBox(candies);
    for (size_t i = 0; i < files.size(); ++i) {
        SCOPED_TRACE(files[i]);
        const float cell = 90.f * kFullBoardScale;
        const int x0 = int(cells.getMinX() + i * cell), y0 = int(1136.f - (cells.getMinY() + 8.f * cell));
        int changed = 0;
        for (int y = y0 + 4; y < y0 + int(cell) - 4; ++y)
            for (int x = x0 + 4; x < x0 + int(cell) - 4; ++x) {
                const fenmo2d::Color4B a = GLTestEnv::pixelAt(empty, x, y),
                                       b = GLTestEnv::pixelAt(shown, x, y);
                changed += std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 30;
            }
        EXPECT_GT(changed, int(cell * cell * 0.4f));
        // The hint look and the look before going off keep the picture on its cell.
        for (const char* timeline : {"init copy", "init on"})
            if (specials[i]->iAnimTime(timeline) > 0.f) specials[i]->iPlayAnim(timeline);
    }
    step(20);
    for (RIdezLayer* special : specials) {
        Node* body = special->getByName("body");
        ASSERT_NE(body, nullptr);
        EXPECT_TRUE(body->isVisible());
        EXPECT_GT(body->getScale(), 0.8f);
    }
}

TEST_F(LevelScreen, ScreenAndEffectFilesHoldTheirMembersAndTimelines)
{
    launchToSheets();
    // Each timeline with the shortest length that still covers what the game times against it.
    std::vector<SceneFile> cases = {
        {"IG_CellGoal.scenova", {"spGoal", "lbGoal"}, {}},
        {"IG_GameStar.scenova", {}, {{"enable", 0.1f}}},
        {"IG_MoveUiTable.scenova", {}, {{"on", 0.1f}, {"moveLeftAnim", 0.1f}}},
        {"IG_MoveLeft.scenova", {}, {{"moveLeft10", 0.5f}, {"moveLeft5", 0.5f}}},
        {"lyGameTip.scenova", {"lyGoal1", "lyGoal2", "lyGoal3", "lyGoal4", "nd_order"}, {{"in", 1.0f}}},
        {"efx_BonusTime.scenova", {}, {{"youwin", 0.5f}}},
        {"IG_BoostBar.scenova",
         {"nd_boost1", "nd_boost2", "nd_boost3", "nd_boost4", "nd_boost5", "boostNd"},
         {}},
        {"IG_BoostGiftBag1.scenova",
         {"sp_progress", "lbTime", "rootNode"},
         {{"init", 0.1f}, {"finish", 0.1f}}},
        {"IG_BoostProgress.scenova",
         {"sp_progress", "lbPrecent", "nd_flyPos"},
         {{"init", 0.1f}, {"collect", 0.1f}, {"finish", 0.1f}}},
        {"efx_BoostProgress.scenova", {}, {}, {"particle1"}},
        {"goal_toast.scenova", {}, {{"fly", 0.1f}}},
        {"goal_piggy.scenova", {}, {{"fly", 0.1f}}},
        {"goal_swappiggy.scenova", {}, {{"fly", 0.1f}}},
        {"goal_ufo.scenova", {}, {{"fly", 0.1f}}},
        // Crush pictures: the timeline runs from when the picture shows; the length covers the effect's hits.
        // Row and column: hits from 0.26 s, a step every 0.01 s across at most 9 columns or 10 rows.
        {"efxCrush_S_H.scenova", {}, {{"S_H", 0.36f}}},
        {"efxCrush_S_V.scenova", {}, {{"S_V", 0.37f}}},
        // Small cross: shown at 0.2 s, hits from 0.46 s.
        {"efxCrush_S_Cross.scenova", {}, {{"S_+", 0.36f}}},
        // Big cross: shown at 0.2 s, rows from 0.95 s, columns allowed from 1.53 s.
        {"efxCrush_L_Cross.scenova", {}, {{"L_+", 1.43f}}},
        {"efxCrush_L_Cross_Hor.scenova", {}, {{"L_+", 0.1f}}},
        {"efxCrush_L_Cross_Ver.scenova", {}, {{"L_+", 0.1f}}},
        // Bomb: hits at the second step; big bomb: shown at 0.15 s, rings from 1.15 s.
        {"efxCrush_S_Bomb.scenova", {}, {{"S_Bomb", 0.1f}}},
        {"efxCrush_L_Bomb.scenova", {}, {{"L_Bomb", 1.04f}}},
        // Whole board: shown at 0.2 s, squares from 2.26 s to 2.8 s.
        {"efxRainbowBlastAll.scenova", {}, {{"attack", 2.6f}}},
        // Colour bomb: the search at 0.8 s (shown at once) or 1.3 s (shown at 0.15 s).
        {"efxRainbowPot.scenova", {}, {}},
        {"Candy_Init_2.scenova", {}, {{"init", 0.1f}, {"init copy", 0.05f}, {"init on", 0.1f}}},
        {"Candy_Init_3.scenova", {}, {{"init", 0.1f}, {"init copy", 0.05f}, {"init on", 0.1f}}},
        {"Candy_Init_5.scenova", {}, {{"init", 0.1f}, {"init copy", 0.05f}, {"init on", 0.1f}}},
    };
    for (int k = 1; k <= 8; ++k)
        cases.push_back(
            {"goal_drop_" + std::to_string(k) + ".scenova", {}, {{"left", 0.1f}, {"right", 0.1f}}});
    for (int c = 1; c <= 6; ++c) {
        cases.push_back({"efxRainbowBlast_" + std::to_string(c) + ".scenova",
                         {},
                         {{"singleattack", 0.8f}, {"attack", 1.15f}, {"attack out", 0.1f}}});
        cases.push_back({"Candy_Init_6_" + std::to_string(c) + ".scenova", {}, {{"init", 0.1f}}});
    }
    for (const SceneFile& c : cases)
        expectSceneFile(c, kOtherClasses);
    // The goal tip's cells are goal cells.
    RIdezLayer* tip = readWithClasses("lyGameTip.scenova", kOtherClasses);
    ASSERT_NE(tip, nullptr);
    for (int i = 1; i <= 4; ++i) {
        auto* cell = dynamic_cast<RIdezLayer*>(tip->getByName("lyGoal" + std::to_string(i)));
        ASSERT_NE(cell, nullptr) << i;
        EXPECT_NE(cell->getSprite("spGoal"), nullptr) << i;
        EXPECT_NE(cell->getLabel("lbGoal"), nullptr) << i;
    }
}

TEST_F(LevelScreen, EveryGoalPictureIsInTheGoalSheet)
{
    launchToSheets();
    auto* cache = fenmo2d::SpriteFrameCache::getInstance();
    ASSERT_EQ(GOAL_IMG_MATCH.size(), 51u);
    std::vector<std::string> names(GOAL_IMG_MATCH.begin(), GOAL_IMG_MATCH.end());
    names.push_back("ui_win_tick.png");
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(cache->hasSpriteFrame(name));
        // The goal sprite is scaled to 1 by the landing pulse, so the picture is drawn at its shown size.
        const Size size = cache->getSpriteFrameByName(name)->getOriginalSize();
        EXPECT_LE(size.width, 76.f);
        EXPECT_GE(size.width, 40.f);
    }
    // The level background is a single picture (PNG data under the name the game loads; the engine reads it
    // by its data).
    EXPECT_FALSE(fenmo2d::test::readPng(kAssets + "bg_ig_1.jpg").empty());
}

// The beam's textures as the laser shader reads them: the red channel of each, with repeat wrapping.
TEST_F(LevelScreen, LaserTexturesSuitTheBeamShader)
{
    auto load = [](const std::string& file) { return fenmo2d::test::readPng(kAssets + file); };
    auto red = [](const fenmo2d::RgbaImage& image, int x, int y) {
        return int(image.pixels[(size_t(y) * image.width + x) * 4]);
    };
    auto powerOfTwo = [](int v) { return v > 0 && (v & (v - 1)) == 0; };
    for (const char* file : {"light2.png", "mask.png", "mask2.png", "noise.png", "noise2.png"}) {
        SCOPED_TRACE(file);
        const fenmo2d::RgbaImage image = load(file);
        ASSERT_FALSE(image.empty());
        // Repeat wrapping needs power-of-two sides on the phone's GL.
        EXPECT_TRUE(powerOfTwo(image.width) && powerOfTwo(image.height))
            << image.width << "x" << image.height;
    }
    // The masks and the noise carry their value in red alone: opaque grey pictures. (The beam's own
    // picture, light2.png, brings colour and the alpha of its soft edges.)
    for (const char* file : {"mask.png", "mask2.png", "noise.png", "noise2.png"}) {
        const fenmo2d::RgbaImage image = load(file);
        for (size_t i = 0; i < image.pixels.size(); i += 4) {
            ASSERT_TRUE(image.pixels[i] == image.pixels[i + 1] && image.pixels[i] == image.pixels[i + 2])
                << file;
            ASSERT_EQ(image.pixels[i + 3], 255) << file;
        }
    }
    // The first mask lights the middle of the beam's width and darkens its edges; the second its two ends.
    const fenmo2d::RgbaImage mask = load("mask.png"), mask2 = load("mask2.png");
    const int h = mask.height, w = mask2.width;
    EXPECT_GT(red(mask, 5, h / 2), 200);
    EXPECT_LT(red(mask, 5, 0), 40);
    EXPECT_LT(red(mask, 5, h - 1), 40);
    EXPECT_GT(red(mask2, w / 2, 5), 200);
    EXPECT_LT(red(mask2, 0, 5), 40);
    EXPECT_LT(red(mask2, w - 1, 5), 40);
    // The noise tiles: no seam where the shader's repeat joins its edges.
    for (const char* file : {"noise.png", "noise2.png"}) {
        const fenmo2d::RgbaImage noise = load(file);
        int inner = 0, seam = 0;
        auto step = [&](bool acrossTheEdge, int difference) {
            int& largest = acrossTheEdge ? seam : inner;
            largest = std::max(largest, difference);
        };
        for (int y = 0; y < noise.height; ++y)
            for (int x = 0; x < noise.width; ++x) {
                step(x + 1 == noise.width, std::abs(red(noise, x, y) - red(noise, (x + 1) % noise.width, y)));
                step(y + 1 == noise.height,
                     std::abs(red(noise, x, y) - red(noise, x, (y + 1) % noise.height)));
            }
        EXPECT_LE(seam, inner) << file;
    }
}

} // namespace
