// The object pools: start-up stock, building on an empty stack, caps on
// collect, colour mapping, reuse as left, and files that yield no layer.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "2d/Label.h"
#include "CtlGamePool.h"
#include "LogCapture.h"
#include "RIdezLayer.h"
#include "SNVAnimationManager.h"
#include "SNVReader.h"
#include "base/Director.h"
#include "base/Log.h"
#include "base/Ref.h"
#include "platform/FileUtils.h"
#include "platform/GLView.h"

using fenmo2d::AutoreleasePool;
using fenmo2d::Ref;

namespace {

// Every effect file the pool reads.
std::vector<std::string> effectFiles()
{
    // Two files for each of the six colours and nine without a colour make 21.
    std::vector<std::string> files;
    for (int colour = 1; colour <= 6; ++colour) {
        files.push_back("efx_die_Candy_1_" + std::to_string(colour) + ".scenova");
        files.push_back("efxRainbowBlast_" + std::to_string(colour) + ".scenova");
    }
    for (const char* name :
         {"efxCrush_S_V", "efxCrush_S_H", "efxCrush_S_Bomb", "efxCrush_S_Cross", "efxCrush_L_Cross_Hor",
          "efxCrush_L_Cross_Ver", "efxCrush_L_Cross", "efxCrush_L_Bomb", "efxRainbowBlastAll"})
        files.push_back(std::string(name) + ".scenova");
    return files;
}

// A resource folder of the test's own: every effect file a copy of one small
// fixture effect, and the score font.
class PoolTest : public ::testing::Test, protected fenmo2d::test::LogCapture
{
  protected:
    void SetUp() override
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // Each test has a folder named after itself, emptied first, because some tests delete or
        // replace files in it. The closing slash matters: file names are appended to dir directly.
        dir = std::string(PLUMORA_TEST_OUT) + "/pool/" + info->test_suite_name() + "." + info->name() + "/";
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        for (const std::string& file : effectFiles())
            install("toolkit_pool_effect", file);
        const std::string labels = std::string(PLUMORA_TEST_DATA) + "/labels/";
        // The font is copied under the name the pool asks for, but its image keeps its own name,
        // because a .fnt file refers to its page image by file name.
        std::filesystem::copy_file(labels + "mono16.fnt", dir + "fnt_commen.fnt");
        std::filesystem::copy_file(labels + "mono16.png", dir + "mono16.png");
        fenmo2d::FileUtils::getInstance()->addSearchPath(dir, true);
        fenmo2d::Director::getInstance()->setOpenGLView(
            fenmo2d::GLView::createHeadless("pool", fenmo2d::Size(640, 1136)));
    }

    void TearDown() override
    {
        // The pool goes first, so its labels and layers are released while the director and the
        // file utilities still exist. Clearing the autorelease pool then drops what was built but
        // not yet settled.
        CtlGamePool::destroyInstance();
        AutoreleasePool::getInstance()->clear();
        scenova::SNVReader::releaseAllSNVFileCache();
        fenmo2d::Director::destroyInstance();
        fenmo2d::FileUtils::destroyInstance();
    }

    // Puts a compiled fixture in the resource folder under the name the pool asks for.
    void install(const std::string& fixture, const std::string& name)
    {
        // Overwriting is needed because SetUp has already put a file under each effect name, and a
        // plain copy_file fails on an existing target.
        std::filesystem::copy_file(std::string(PLUMORA_TEST_SCENES) + "/" + fixture + ".scenova", dir + name,
                                   std::filesystem::copy_options::overwrite_existing);
    }

    // Gives a test a pool holding exactly its start-up stock, whatever was taken or collected
    // before. Clearing the autorelease pool leaves the stock alive on the pool's own references
    // and makes builtNow false for it.
    static CtlGamePool* freshPool()
    {
        CtlGamePool::destroyInstance();
        CtlGamePool* pool = CtlGamePool::getInstance();
        pool->initPool();
        AutoreleasePool::getInstance()->clear(); // what start-up built is no longer pending
        return pool;
    }

    // Built by the last get: still waiting in the autorelease pool.
    static bool builtNow(const Ref* object) { return AutoreleasePool::getInstance()->contains(object); }

    // Returns an empty string for null, for an object that is no RIdezLayer and for a layer
    // without an animation manager, so a wrong object fails a name comparison instead of crashing
    // the test.
    static std::string fileOf(const Ref* object)
    {
        auto* layer = dynamic_cast<const RIdezLayer*>(object);
        return layer && layer->getAnimManager() ? layer->getAnimManager()->getSNVFileName() : "";
    }

    bool logged(const std::string& part) const
    {
        for (const auto& l : lines)
            if (l.find(part) != std::string::npos) return true;
        return false;
    }

    std::string dir;
};

// Runs the same cycle for each kind of pooled object: take more than is in stock, give everything
// back, see how many are kept, then take one again. Reference counts show who owns an object: a
// get passes the pool's reference to the caller, and a collect hands it back.
TEST_F(PoolTest, StockCapsAndReusePerKind)
{
    using Get = std::function<Ref*(CtlGamePool*)>;
    using Collect = std::function<void(CtlGamePool*, Ref*)>;
    // The collect functions below capture this helper by value, so each keeps its own copy inside
    // its std::function.
    auto layer = [](Ref* o) { return static_cast<RIdezLayer*>(o); };
    struct Case
    {
        std::string kind;
        Get get;
        Collect collect;
        std::string file; // "" for score labels
        size_t stock;     // pre-built by initPool
        // The cap may exceed the stock, as for score labels with 15 and 25, so the pool can grow
        // through use. With a cap of 0 nothing is kept, and each get builds anew.
        size_t cap;       // kept by collect
    };
    std::vector<Case> cases = {
        {"score label", [](CtlGamePool* p) -> Ref* { return p->getScoreLabel(); },
         [](CtlGamePool* p, Ref* o) { p->collectScoreLabel(static_cast<fenmo2d::Label*>(o)); }, "", 15, 25},
        {"row", [](CtlGamePool* p) -> Ref* { return p->getCCBIEfxCandyH(); },
         [=](CtlGamePool* p, Ref* o) { p->collectCCBIEfxCandyH(layer(o)); }, "efxCrush_S_H.scenova", 1, 3},
        {"column", [](CtlGamePool* p) -> Ref* { return p->getCCBIEfxCandyV(); },
         [=](CtlGamePool* p, Ref* o) { p->collectCCBIEfxCandyV(layer(o)); }, "efxCrush_S_V.scenova", 1, 3},
        {"bomb", [](CtlGamePool* p) -> Ref* { return p->getCCBIEfxCandyBomb(); },
         [=](CtlGamePool* p, Ref* o) { p->collectCCBIEfxCandyBomb(layer(o)); }, "efxCrush_S_Bomb.scenova", 2,
         3},
        {"cross", [](CtlGamePool* p) -> Ref* { return p->getCCBIEfxCandySmallCross(); },
         [=](CtlGamePool* p, Ref* o) { p->collectCCBIEfxCandySmallCross(layer(o)); },
         "efxCrush_S_Cross.scenova", 0, 1},
        {"three rows", [](CtlGamePool* p) -> Ref* { return p->getCCBIEfxCandyBigCrossHor(); },
         [=](CtlGamePool* p, Ref* o) { p->collectCCBIEfxCandyBigCrossHor(layer(o)); },
         "efxCrush_L_Cross_Hor.scenova", 0, 0},
        {"three columns", [](CtlGamePool* p) -> Ref* { return p->getCCBIEfxCandyBigCrossVer(); },
         [=](CtlGamePool* p, Ref* o) { p->collectCCBIEfxCandyBigCrossVer(layer(o)); },
         "efxCrush_L_Cross_Ver.scenova", 0, 0},
        {"big cross", [](CtlGamePool* p) -> Ref* { return p->getCCBIEfxCandyBigCross(); },
         [=](CtlGamePool* p, Ref* o) { p->collectCCBIEfxCandyBigCross(layer(o)); },
         "efxCrush_L_Cross.scenova", 1, 1},
        {"big bomb", [](CtlGamePool* p) -> Ref* { return p->getCCBIEfxCandyBigBomb(); },
         [=](CtlGamePool* p, Ref* o) { p->collectCCBIEfxCandyBigBomb(layer(o)); }, "efxCrush_L_Bomb.scenova",
         1, 1},
        {"whole board", [](CtlGamePool* p) -> Ref* { return p->getCCBIEfxCandyRainbowAll(); },
         [=](CtlGamePool* p, Ref* o) { p->collectCCBIEfxCandyRainbowAll(layer(o)); },
         "efxRainbowBlastAll.scenova", 1, 2},
    };
    // The colour is captured by value, since these functions run after the loop has ended.
    for (int colour = 1; colour <= 6; ++colour) {
        const std::string digit = std::to_string(colour);
        cases.push_back({"normal " + digit,
                         [colour](CtlGamePool* p) -> Ref* { return p->getCandyNormalDieEfx(colour); },
                         [=](CtlGamePool* p, Ref* o) { p->collectCandyNormalDieEfx(layer(o), colour); },
                         "efx_die_Candy_1_" + digit + ".scenova", 3, 5});
        cases.push_back({"rainbow " + digit,
                         [colour](CtlGamePool* p) -> Ref* { return p->getCCBIEfxCandyRainbow(colour); },
                         [=](CtlGamePool* p, Ref* o) { p->collectCCBIEfxCandyRainbow(layer(o), colour); },
                         "efxRainbowBlast_" + digit + ".scenova", 1, 2});
    }

    for (const Case& c : cases) {
        CtlGamePool* pool = freshPool();
        // Take more than the stock and the cap: the stock first, then objects built on demand.
        const size_t n = std::max(c.stock, c.cap) + 1;
        // For score labels n is max(15, 25) + 1 = 26: the first 15 come from stock and the other
        // 11 are built on demand. The extra one makes sure that the cap is exceeded by the
        // collects.
        std::vector<Ref*> taken;
        for (size_t i = 0; i < n; ++i) {
            Ref* o = c.get(pool);
            ASSERT_NE(o, nullptr) << c.kind << " #" << i;
            EXPECT_EQ(builtNow(o), i >= c.stock) << c.kind << " #" << i;
            if (!c.file.empty()) {
                EXPECT_EQ(fileOf(o), c.file) << c.kind;
            }
            taken.push_back(o);
        }
        // Drops the autorelease pool's hold on the newly built objects, so that stock objects and
        // new ones have the same reference count from here on.
        AutoreleasePool::getInstance()->clear();

        // Each object now holds the reference the get passed on; the test holds one more to watch it.
        for (Ref* o : taken)
            o->retain();
        for (Ref* o : taken)
            c.collect(pool, o);
        size_t kept = 0;
        for (size_t i = 0; i < n; ++i) {
            // A kept object has two references, the pool's and the test's. One refused for lack of
            // room has lost the caller's reference and is down to the test's one, which also keeps
            // it valid for this look.
            const bool keptThis = taken[i]->getReferenceCount() == 2;
            EXPECT_EQ(keptThis, i < c.cap) << c.kind << " #" << i; // the first ones back fill the stack
            kept += keptThis ? 1 : 0;
        }
        EXPECT_EQ(kept, c.cap) << c.kind;

        // Reuse: last in, first out, without building.
        if (c.cap > 0) {
            // The last object the stack accepted is at index cap - 1, so that is the one to come
            // out first. It is collected again at once, so the pool takes back the reference that
            // the get passed on.
            Ref* again = c.get(pool);
            EXPECT_EQ(again, taken[c.cap - 1]) << c.kind;
            EXPECT_FALSE(builtNow(again)) << c.kind;
            c.collect(pool, again);
        }
        // The test's references go last, because the counts and pointers above need the refused
        // objects to be alive.
        for (Ref* o : taken)
            o->release();
    }
}

TEST_F(PoolTest, ScoreLabelsAreSmallEmptyBitmapLabels)
{
    CtlGamePool* pool = freshPool();
    EXPECT_EQ(pool->scoreLabelCount(), 15u);
    fenmo2d::Label* label = pool->getScoreLabel();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getBMFontFilePath().find("fnt_commen.fnt") != std::string::npos, true);
    EXPECT_EQ(label->getString(), "");
    EXPECT_FLOAT_EQ(label->getScale(), 0.35f);
    // The count covers only the labels waiting in the pool, so the one taken out lowers it from 15
    // to 14.
    EXPECT_EQ(pool->scoreLabelCount(), 14u);
    pool->collectScoreLabel(label);
}

// A colour outside 1 to 6 is treated as colour 1 both when taking and when giving back, so a pair
// of calls with the same odd colour leaves the stacks balanced.
TEST_F(PoolTest, ColoursOutsideTheRangeUseColourOne)
{
    CtlGamePool* pool = freshPool();
    struct Case
    {
        int colour;
        std::string file;
        int stack; // the stack the get takes from and the collect gives to
    };
    const Case cases[] = {
        {1, "efx_die_Candy_1_1.scenova", 1},  {6, "efx_die_Candy_1_6.scenova", 6},
        {0, "efx_die_Candy_1_1.scenova", 1},  {7, "efx_die_Candy_1_1.scenova", 1},
        {-3, "efx_die_Candy_1_1.scenova", 1},
    };
    for (const Case& c : cases) {
        const size_t before = pool->normalDieEfxCount(c.stack);
        RIdezLayer* effect = pool->getCandyNormalDieEfx(c.colour);
        ASSERT_NE(effect, nullptr) << c.colour;
        EXPECT_EQ(fileOf(effect), c.file) << c.colour;
        // Comparing the count of one stack shows where the effect came from. The file name alone
        // could not tell, since an effect built on demand for colour 1 has the same name.
        EXPECT_EQ(pool->normalDieEfxCount(c.stack), before - 1) << c.colour;
        pool->collectCandyNormalDieEfx(effect, c.colour);
        EXPECT_EQ(pool->normalDieEfxCount(c.stack), before) << c.colour;
    }
    for (int colour : {0, 7, 9}) {
        RIdezLayer* blast = pool->getCCBIEfxCandyRainbow(colour);
        EXPECT_EQ(fileOf(blast), "efxRainbowBlast_1.scenova") << colour;
        pool->collectCCBIEfxCandyRainbow(blast, colour);
    }
    // A colour-2 effect collected as colour 0 lands on the colour-1 stack.
    RIdezLayer* yellow = pool->getCandyNormalDieEfx(2);
    // The collect goes by the colour it is given and does not look at the effect itself. With
    // three in stock for each colour, stack 1 grows to 4, still under its cap of 5, and stack 2
    // stays at 2. The next get for colour 1 then returns the colour-2 effect, so callers must pass
    // the colour they took.
    pool->collectCandyNormalDieEfx(yellow, 0);
    EXPECT_EQ(pool->normalDieEfxCount(1), 4u);
    EXPECT_EQ(pool->normalDieEfxCount(2), 2u);
    EXPECT_EQ(pool->getCandyNormalDieEfx(1), yellow);
    pool->collectCandyNormalDieEfx(yellow, 2);
}

// Neither collecting nor taking resets an object: parent, position and opacity come back as they
// were. A caller that reuses one has to detach it and set its state itself.
TEST_F(PoolTest, CollectedObjectsComeBackAsLeft)
{
    CtlGamePool* pool = freshPool();
    RIdezLayer* bomb = pool->getCCBIEfxCandyBomb();
    fenmo2d::Node* parent = fenmo2d::Node::create();
    parent->addChild(bomb);
    bomb->setPosition(fenmo2d::Vec2(90.f, 180.f));
    bomb->setOpacity(10);
    pool->collectCCBIEfxCandyBomb(bomb);
    // The stack is last in, first out, so the bomb just collected is the one that comes back, and
    // not the second bomb in stock.
    EXPECT_EQ(pool->getCCBIEfxCandyBomb(), bomb);
    EXPECT_EQ(bomb->getParent(), parent);
    EXPECT_EQ(bomb->getPosition(), fenmo2d::Vec2(90.f, 180.f));
    EXPECT_EQ(bomb->getOpacity(), 10);
    // This ends the parent's hold on the bomb. The reference passed on by the last get remains and
    // goes back to the pool with the collect below.
    bomb->removeFromParent();
    pool->collectCCBIEfxCandyBomb(bomb);
}

// A failed build must give null to the caller and leave the other kinds working. The small cross
// has no start-up stock, so its file is read by the get itself and not by initPool.
TEST_F(PoolTest, FilesWithoutALayerGiveNothing)
{
    struct Case
    {
        const char* name;
        std::function<void()> spoil;
        std::string log;
    };
    const Case cases[] = {
        {"missing file", [this] { std::filesystem::remove(dir + "efxCrush_S_Cross.scenova"); }, ""},
        {"root is no layer", [this] { install("toolkit_plain_root", "efxCrush_S_Cross.scenova"); },
         "is no RIdezLayer"},
    };
    for (const Case& c : cases) {
        c.spoil();
        // The reader caches files it has read, so without this the pool could still build from the
        // earlier content after the file was removed or replaced.
        scenova::SNVReader::releaseAllSNVFileCache();
        lines.clear();
        CtlGamePool* pool = freshPool();
        EXPECT_EQ(pool->getCCBIEfxCandySmallCross(), nullptr) << c.name;
        // The second call shows that the first failure left nothing on the stack that could be
        // handed out now.
        EXPECT_EQ(pool->getCCBIEfxCandySmallCross(), nullptr) << c.name;
        if (!c.log.empty()) {
            EXPECT_TRUE(logged(c.log)) << c.name;
        }
        // Other kinds are unaffected.
        RIdezLayer* row = pool->getCCBIEfxCandyH();
        EXPECT_NE(row, nullptr) << c.name;
        pool->collectCCBIEfxCandyH(row);
    }

    // A colour whose file is missing gets no start-up stock; the others do.
    std::filesystem::remove(dir + "efx_die_Candy_1_2.scenova");
    // Here the file is missing during initPool. Colour 2 ends with an empty stack, without null
    // entries, and the loading goes on to give colour 3 its full three.
    scenova::SNVReader::releaseAllSNVFileCache();
    CtlGamePool* pool = freshPool();
    EXPECT_EQ(pool->normalDieEfxCount(2), 0u);
    EXPECT_EQ(pool->normalDieEfxCount(3), 3u);
    EXPECT_EQ(pool->getCandyNormalDieEfx(2), nullptr);
}

TEST_F(PoolTest, BadCollectsAreRefused)
{
    CtlGamePool* pool = freshPool();
    // Null is refused with a log line for labels and for layers alike, and the stack must not grow
    // by an empty entry.
    pool->collectScoreLabel(nullptr);
    pool->collectCCBIEfxCandyV(nullptr);
    EXPECT_TRUE(logged("nothing to collect"));
    EXPECT_EQ(pool->scoreLabelCount(), 15u);

    // Collecting an object twice would give it out twice: the second collect is refused.
    fenmo2d::Label* label = pool->getScoreLabel();
    pool->collectScoreLabel(label);
    pool->collectScoreLabel(label);
    EXPECT_TRUE(logged("in the pool already"));
    EXPECT_EQ(pool->scoreLabelCount(), 15u);
    // One reference is left, the pool's own. The refused second collect must neither add one nor
    // release one, because a release here would destroy a label that is still on the stack.
    EXPECT_EQ(label->getReferenceCount(), 1u);
}

} // namespace
