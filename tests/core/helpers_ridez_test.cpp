/*
 * Checks the random and grid helpers of OrvUtil and the RIdez helpers for base 62, geometry,
 * resource lists, frame rate, settings, node moves and bit printing. Tests that read the log or
 * use the Director or file utilities run on RIdezLogged, which takes these down afterwards. Plain
 * tests that replace the clock's random source or create nodes undo that themselves. Expected
 * values are written out by hand, so a changed rule shows up as a failing row.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "2d/ActionInterval.h"
#include "2d/ClippingRectangleNode.h"
#include "2d/Node.h"
#include "OrvUtil.h"
#include "RIdez.h"
#include "audio/AudioEngine.h"
#include "audio/SimpleAudioEngine.h"
#include "base/Clock.h"
#include "base/Director.h"
#include "base/UserDefault.h"
#include "helpers_fixture.h"

using fenmo2d::Node;
using fenmo2d::Size;
using fenmo2d::Vec2;

namespace {

TEST(HelpersOrvUtil, RandomIntCoversBothEndsAndRejectsAnEmptyRange)
{
    int next = 0;
    // The source reads `next` by reference, so each case sets the number that the following draw
    // will get.
    fenmo2d::Clock::setRandomSource([&next] { return next; });
    struct Case
    {
        int lo, hi, rand, expected;
    };
    // The result is lo + rand % (number of values): -2..2 has five values, so 9 leaves 4 and gives
    // 2. The range 5..2 is empty and gives 0. INT_MIN..INT_MAX has more values than an int can
    // count.
    const Case cases[] = {
        {3, 3, 12345, 3}, {5, 2, 7, 0},  {1, 6, 0, 1},  {1, 6, 5, 6},
        {1, 6, 6, 1},     {-2, 2, 4, 2}, {-2, 2, 9, 2}, {INT_MIN, INT_MAX, 7, INT_MIN + 7},
    };
    for (const Case& c : cases) {
        next = c.rand;
        EXPECT_EQ(OrvUtil::randomInt(c.lo, c.hi), c.expected) << c.lo << ".." << c.hi << " rand " << c.rand;
    }
    // The source refers to a local variable of this test, so it must not stay installed after the
    // test ends.
    fenmo2d::Clock::resetToSystem();
}

TEST(HelpersOrvUtil, NeighboursGrowRowsDownward)
{
    struct Case
    {
        Vec2 (*step)(const Vec2&);
        Vec2 expected;
    };
    // Rows count downward, so down from (4,5) is (4,6), the reverse of node coordinates, where y
    // grows upward.
    const Case cases[] = {
        {OrvUtil::up, {4, 4}},       {OrvUtil::down, {4, 6}},      {OrvUtil::left, {3, 5}},
        {OrvUtil::right, {5, 5}},    {OrvUtil::upLeft, {3, 4}},    {OrvUtil::upRight, {5, 4}},
        {OrvUtil::downLeft, {3, 6}}, {OrvUtil::downRight, {5, 6}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.step(Vec2(4, 5)), c.expected);
}

TEST(HelpersRIdez, Base62DigitsBothWays)
{
    struct Case
    {
        char c;
        int n;
    };
    // First and last character of each run: digits are 0 to 9, capitals 10 to 35, small letters 36
    // to 61.
    const Case cases[] = {{'0', 0}, {'9', 9}, {'A', 10}, {'Z', 35}, {'a', 36}, {'z', 61}};
    for (const Case& c : cases) {
        EXPECT_EQ(RIdez::orv62num(c.c), c.n) << c.c;
        EXPECT_EQ(RIdez::orv62char(c.n), c.c) << c.n;
    }
    // ':' follows '9', '@' stands before 'A' and '{' follows 'z' in ASCII, so a range test that is
    // off by one would accept them.
    for (char other : {'{', '~', ':', '@', ' '})
        EXPECT_EQ(RIdez::orv62num(other), -1) << other;
}

class RIdezLogged : public core_test::LoggedTest
{
  protected:
    void TearDown() override
    {
        // The Director goes first, while the autorelease pool is not yet cleared and FileUtils
        // still exists; the base class then takes care of both.
        fenmo2d::Director::destroyInstance();
        core_test::LoggedTest::TearDown();
    }
};

TEST_F(RIdezLogged, Base62CharOutOfRangeIsLogged)
{
    // 62 is the first value past 'z', which is 61.
    EXPECT_EQ(RIdez::orv62char(62), '\0');
    EXPECT_EQ(countLogged("============error======{num = 62}===="), 1);
    EXPECT_EQ(RIdez::orv62char(-1), '\0');
}

TEST(HelpersRIdez, QuadrantOfEveryDirection)
{
    struct Case
    {
        Vec2 to;
        int expected;
    };
    // The diagonals take 1 to 4 anticlockwise from the upper right, and the axes have numbers of
    // their own: right 5, up 6, left 7, down 8. Two equal points have no direction and share 8
    // with straight down.
    const Case cases[] = {
        {{1, 1}, 1},  {{1, 0}, 5},  {{1, -1}, 4}, {{0, 1}, 6},   {{0, 0}, 8},
        {{0, -1}, 8}, {{-1, 1}, 2}, {{-1, 0}, 7}, {{-1, -1}, 3},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RIdez::getQuadrant(Vec2(10, 10), Vec2(10, 10) + c.to), c.expected)
            << c.to.x << "," << c.to.y;
}

TEST(HelpersRIdez, PointInNodeExcludesTheBoundsAndFollowsTheScale)
{
    Node* node = Node::create();
    node->setContentSize(Size(100, 50));
    node->setScale(2.f, 0.5f);
    struct Case
    {
        Vec2 p;
        bool inside;
    };
    // The scale turns 100 x 50 into 200 x 25. A point on an edge counts as outside, so (199,24) is
    // in while (200,10) and (10,25) are not.
    const Case cases[] = {
        {{1, 1}, true},     {{199, 24}, true}, {{0, 10}, false},  {{10, 0}, false},
        {{200, 10}, false}, {{10, 25}, false}, {{-5, 10}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RIdez::pointInNode(c.p, node), c.inside) << c.p.x << "," << c.p.y;
    EXPECT_FALSE(RIdez::pointInNode(Vec2(1, 1), nullptr));
    // There is no fixture here to clear the pool, which holds the created node.
    fenmo2d::AutoreleasePool::getInstance()->clear();
}

TEST(HelpersRIdez, CommBezierBowsLeftAndFurtherOnShortPaths)
{
    struct Case
    {
        Vec2 from, to;
        float near;
        Vec2 c1, c2;
    };
    const Case cases[] = {
        // Long path: c1 = from + the path turned left, c2 = to + the path turned left.
        {{0, 0}, {10, 0}, 5.f, {0, 10}, {10, 10}},
        {{2, 3}, {2, 7}, 1.f, {-2, 3}, {-2, 7}},
        // Shorter than near: c1 moves half its offset again.
        {{0, 0}, {10, 0}, 20.f, {0, 15}, {10, 10}},
    };
    // For (0,0) to (10,0) the path turned left is (0,10), giving c1 (0,10) and c2 (10,10). With
    // near 20 the path is shorter, so c1 becomes (0,15) while c2 stays.
    for (const Case& c : cases) {
        RIdez::BezierConfig b = RIdez::CommBezier(c.from, c.to, c.near);
        EXPECT_EQ(b.endPosition, c.to);
        EXPECT_EQ(b.controlPointCount, 2);
        EXPECT_EQ(b.controlPoints[0], c.c1);
        EXPECT_EQ(b.controlPoints[1], c.c2);
        for (int i = 2; i < RIdez::kMaxBezierControlPoints; ++i)
            EXPECT_EQ(b.controlPoints[i], Vec2());
    }
}

TEST(HelpersRIdez, IntVectorSteps)
{
    // Left and right change x, front and back change y, up and down change z. The steps return a
    // new vector, so all of them start from the same (1,2,3).
    const RIdez::iVec3 v(1, 2, 3);
    EXPECT_EQ(v.des(), "{x:1,y:2,z:3}");
    EXPECT_EQ(v.up().des(), "{x:1,y:2,z:4}");
    EXPECT_EQ(v.down().des(), "{x:1,y:2,z:2}");
    EXPECT_EQ(v.left().des(), "{x:0,y:2,z:3}");
    EXPECT_EQ(v.right().des(), "{x:2,y:2,z:3}");
    EXPECT_EQ(v.front().des(), "{x:1,y:3,z:3}");
    EXPECT_EQ(RIdez::iVec3(-4, 0, 9).back().des(), "{x:-4,y:-1,z:9}");
}

TEST(HelpersRIdez, ResourceLineKinds)
{
    using Kind = RIdez::ResourceKind;
    struct Case
    {
        const char* line;
        Kind kind;
    };
    // The first match wins and may stand anywhere in the line: ".mp3#" comes before ".plist", and
    // both ".mp3" and ".plist" come before ".png". The '#' must follow directly, so "sound.mp3 #"
    // is an effect.
    const Case cases[] = {
        {"bg_map.mp3#", Kind::Music},        {"x.mp3#.plist", Kind::Music},
        {"sfx.mp3", Kind::Effect},           {"a.mp3.png", Kind::Effect},
        {"img_ig.plist", Kind::SpriteSheet}, {"sheet.plist.png", Kind::SpriteSheet},
        {"pic.png", Kind::Texture},          {"", Kind::Unknown},
        {"notes.txt", Kind::Unknown},        {"sound.mp3 #", Kind::Effect},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RIdez::resourceKind(c.line), c.kind) << c.line;
}

TEST_F(RIdezLogged, PreloadResourcesRoutesEachLineAndLogsTheUnknownOnes)
{
    usePackage(core_test::fixtureBase("preload"));
    // Drops what the set-up may have logged, so that the counts below cover the preload alone.
    lines.clear();
    // The list ends with a line end: the empty last line is one of the unknown lines.
    RIdez::preloadResources("preload_list.txt");
    EXPECT_EQ(countLogged("有错误了,查看查看你的资源配置表吧!!!!!"), 2);
    EXPECT_EQ(countLogged("cannot find 'bg_theme.mp3'"), 1); // music without its '#'
    EXPECT_EQ(countLogged("cannot find 'sfx_click.mp3'"), 1);
    EXPECT_GE(countLogged("no_sheet.plist"), 1);
    // The fixture's TearDown does not shut down the audio engines, so the test does it.
    fenmo2d::SimpleAudioEngine::end();
    fenmo2d::AudioEngine::end();
}

TEST_F(RIdezLogged, PauseAndResumeChangeTheFrameIntervalOnlyOnChange)
{
    fenmo2d::Director* director = fenmo2d::Director::getInstance();
    director->setAnimationInterval(1.f / 60.f);
    RIdez::Pause(RIdez::currentFrameRate()); // same rate: untouched
    EXPECT_FLOAT_EQ(director->getAnimationInterval(), 1.f / 60.f);
    // The interval is the inverse of the rate: 10 gives 0.1 s, and Resume goes back to 50, which
    // is 0.02 s.
    RIdez::Pause(10);
    EXPECT_FLOAT_EQ(director->getAnimationInterval(), 0.1f);
    EXPECT_EQ(RIdez::currentFrameRate(), 10);
    RIdez::Resume();
    EXPECT_FLOAT_EQ(director->getAnimationInterval(), 0.02f);
    // Sets the interval past RIdez, whose stored rate stays 50. Had the next Resume written
    // anything, 0.02 would show.
    director->setAnimationInterval(1.f / 60.f);
    RIdez::Resume(); // already at 50
    EXPECT_FLOAT_EQ(director->getAnimationInterval(), 1.f / 60.f);
    // A rate of 0, which has no finite interval, is ignored and the stored rate stays.
    RIdez::Pause(0);
    EXPECT_EQ(RIdez::currentFrameRate(), 50);
}

TEST_F(RIdezLogged, SettingsShortcutsAndClock)
{
    const std::string out = std::string(PLUMORA_TEST_OUT) + "/core/ridez_settings/";
    // The folder is emptied and made the writable path before UserDefault is dropped, so the next
    // use builds a new instance there without values of an earlier run.
    fenmo2d::FileUtils::getInstance()->removeDirectory(out);
    fenmo2d::FileUtils::getInstance()->createDirectory(out);
    fenmo2d::FileUtils::getInstance()->setWritablePath(out);
    fenmo2d::UserDefault::destroyInstance();

    EXPECT_EQ(RIdez::getInt("RIDEZ_MISSING"), 0);
    EXPECT_EQ(RIdez::getInt("RIDEZ_MISSING", 7), 7);
    RIdez::setInt("RIDEZ_INT", 42);
    RIdez::setString("RIDEZ_STR", "hello");
    EXPECT_EQ(RIdez::getInt(std::string("RIDEZ_INT")), 42);
    EXPECT_EQ(RIdez::getString("RIDEZ_STR", "none"), "hello");
    EXPECT_EQ(RIdez::getString("RIDEZ_NONE", "none"), "none");
    // Setting values must not flush them to the file by itself.
    EXPECT_EQ(fenmo2d::UserDefault::getInstance()->getFlushCount(), 0u);
    fenmo2d::UserDefault::destroyInstance();

    EXPECT_EQ(RIdez::string2Int("12abc"), 12);
    EXPECT_EQ(RIdez::utf8ToInt("-3"), -3);
    EXPECT_EQ(RIdez::utf8ToInt(nullptr), 0);

    // 2024-03-01 00:00:00.789 UTC, a Friday and day 60 of a leap year.
    fenmo2d::Clock::setWallClock([] { return 1709251200.789; });
    fenmo2d::Clock::setLocalTimeZone(0);
    // The day of the year counts from 0: January and February 2024 have 31 + 29 = 60 days, so 1
    // March is 60. The zone offset of 0 keeps the local date on that day.
    EXPECT_DOUBLE_EQ(RIdez::millisecondNow(), 1709251200789.0);
    EXPECT_EQ(RIdez::dayInYear(), 60);
    EXPECT_EQ(RIdez::dayInWeek(), 5);
    fenmo2d::Clock::resetToSystem();
}

TEST_F(RIdezLogged, NodesMoveKeepingTheirWorldPosition)
{
    Node* root = Node::create();
    Node* a = Node::create();
    Node* b = Node::create();
    Node* child = Node::create();
    root->addChild(a);
    root->addChild(b);
    a->setPosition(100, 50);
    b->setPosition(-20, 10);
    b->setScale(2.f);
    a->addChild(child);
    child->setPosition(5, 5);
    // A long action, still running when the node moves, shows whether the move stops it.
    child->runAction(fenmo2d::DelayTime::create(5.f));
    ASSERT_EQ(child->getNumberOfRunningActions(), 1);

    EXPECT_EQ(RIdez::worldPos(child), Vec2(105, 55));
    EXPECT_EQ(RIdez::worldPos(root), root->getPosition());
    // The world position (105,55) is converted into b's space: (105 + 20) / 2 = 62.5 and (55 - 10)
    // / 2 = 22.5.
    RIdez::addChildUseWorldSpace(b, child);
    EXPECT_EQ(child->getParent(), b);
    EXPECT_EQ(child->getPosition(), Vec2(62.5f, 22.5f));
    EXPECT_EQ(RIdez::worldPos(child), Vec2(105, 55));
    EXPECT_EQ(child->getNumberOfRunningActions(), 0);
    // Without a new parent nothing happens, and the child is not taken from its old one.
    RIdez::addChildUseWorldSpace(nullptr, child);
    EXPECT_EQ(child->getParent(), b);
    fenmo2d::AutoreleasePool::getInstance()->clear();
}

TEST_F(RIdezLogged, ClipNodesTakeTheNodesPlace)
{
    Node* root = Node::create();
    Node* cell = Node::create();
    Node* content = Node::create();
    root->addChild(cell, 3);
    cell->setContentSize(Size(80, 40));
    cell->setAnchorPoint(Vec2(0.5f, 0.5f));
    cell->setPosition(200, 100);
    cell->addChild(content);
    content->setPosition(7, 8);
    content->runAction(fenmo2d::DelayTime::create(5.f));

    // The clip node becomes a sibling one z-order above the cell (3 + 1 = 4) with its position,
    // anchor and size. The cell's children move into it with their positions kept and their
    // actions stopped; the cell itself stays under root, now empty.
    fenmo2d::ClippingRectangleNode* clip = RIdez::createClipNode(cell);
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->getParent(), root);
    EXPECT_EQ(clip->getLocalZOrder(), 4);
    EXPECT_EQ(clip->getPosition(), Vec2(200, 100));
    EXPECT_EQ(clip->getAnchorPoint(), Vec2(0.5f, 0.5f));
    EXPECT_EQ(clip->getContentSize(), Size(80, 40));
    EXPECT_TRUE(clip->isClippingEnabled());
    EXPECT_EQ(clip->getClippingRegion().origin, Vec2());
    EXPECT_EQ(clip->getClippingRegion().size, Size(80, 40));
    EXPECT_EQ(content->getParent(), clip);
    EXPECT_EQ(content->getPosition(), Vec2(7, 8));
    EXPECT_EQ(content->getNumberOfRunningActions(), 0);
    EXPECT_TRUE(cell->getChildren().empty());

    // Here the cell itself moves into the new node, to the middle of its size: (80 / 2, 40 / 2).
    // With the anchor at the centre it fills the node exactly.
    fenmo2d::ClippingRectangleNode* holder = RIdez::createClipNodeWithCell(cell);
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(holder->getParent(), root);
    EXPECT_EQ(cell->getParent(), holder);
    EXPECT_EQ(cell->getPosition(), Vec2(40, 20));

    EXPECT_EQ(RIdez::createClipNode(root), nullptr); // no parent
    EXPECT_EQ(RIdez::createClipNode(nullptr), nullptr);
    fenmo2d::AutoreleasePool::getInstance()->clear();
}

TEST(HelpersRIdez, PrintBinaryWritesBitsHighestFirst)
{
    ::testing::internal::CaptureStdout();
    RIdez::printBinary_32(0x80000005u);
    // Groups of four bits, one to a line, the highest first: A, 5, F, 0.
    RIdez::printBinary_16(0xA5F0, 4);
    // Prints bits 7 down to 2, both included: six digits of 11110000 without the last two.
    RIdez::printBinary_16(0x00F0, 7, 2);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "10000000000000000000000000000101\n"
                                                        "1010\n0101\n1111\n0000\n"
                                                        "111100\n");
}

} // namespace
