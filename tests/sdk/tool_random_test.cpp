/*
 * Checks the random helpers of TamblinTool and GameToolNet: the exact sequence of the seeded
 * generator behind randomIntEx() and randomString(), the characters the strings may use, and the
 * bounds of the ranges. The generator's state is static and shared, so a test that expects exact
 * values seeds it first and then depends on the order of its draws.
 */
#include <climits>
#include <random>
#include <set>

#include "TamblinClass/Tool/GameToolNet.h"
#include "sdk_fixture.h"

using sdk_test::SdkTest;

namespace {

using ToolRandom = SdkTest;

TEST_F(ToolRandom, MinimalStandardDrawFollowsItsWorkedExample)
{
    TamblinTool::seedRandomState(1);
    EXPECT_EQ(tool->randomIntEx(0, 35), 31); // 48271 mod 36
    EXPECT_EQ(TamblinTool::getRandomState(), 48271u);
    // The state is multiplied again: 48271 * 48271 = 2330089441, less 2147483647 leaves 182605794.
    tool->randomIntEx(0, 35);
    EXPECT_EQ(TamblinTool::getRandomState(), 182605794u);

    // The standard library's generator with the same multiplier and modulus is a second oracle.
    TamblinTool::seedRandomState(987654321);
    std::minstd_rand reference(987654321);
    for (int i = 0; i < 1000; ++i) {
        uint64_t next = reference();
        // -5 to 5 holds 11 values, so next % 11 gives an offset of 0 to 10; the signed cast keeps
        // -5 from turning into a huge unsigned number.
        ASSERT_EQ(tool->randomIntEx(-5, 5), static_cast<int>(-5 + static_cast<int64_t>(next % 11))) << i;
        ASSERT_EQ(TamblinTool::getRandomState(), next);
    }
}

TEST_F(ToolRandom, SeedsLandInTheGeneratorsRange)
{
    struct Case
    {
        int64_t seed;
        uint64_t state;
    };
    // 4294967295 is 2 * 2147483647 + 1, so its state is 1. A state of 0 must not occur, because a
    // multiplicative generator would stay at 0 for good.
    const Case cases[] = {
        {0, 1},                      // zero acts as 1
        {2147483647, 1},             // a multiple of the modulus too
        {-5, 5},                     // absolute value
        {(int64_t{1} << 32) + 7, 7}, // low 32 bits
        {4294967295LL, 4294967295u % 2147483647u},
        {INT64_MIN, 1}, // |x| has low 32 bits 0
        {2147483646, 2147483646},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.seed);
        TamblinTool::seedRandomState(c.seed);
        EXPECT_EQ(TamblinTool::getRandomState(), c.state);
    }
}

TEST_F(ToolRandom, RandomStringsUseTheirOwnersAlphabets)
{
    TamblinTool::seedRandomState(1);
    std::string s = tool->randomString(200);
    ASSERT_EQ(s.size(), 200u);
    // Letters take indexes 0 to 25 and digits 26 to 35, so 31 is the sixth digit.
    EXPECT_EQ(s[0], '5'); // index 31 of a-z0-9
    EXPECT_EQ(s.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789"), std::string::npos);
    EXPECT_EQ(tool->randomString(0), "");

    std::string g = GameToolNet::randomString(2000);
    EXPECT_EQ(g.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789"),
              std::string::npos);
    EXPECT_NE(g.find_first_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ"), std::string::npos);
}

TEST_F(ToolRandom, RangesHoldAtTheirEndsAndWhenReversed)
{
    fenmo2d::engineSrand(7);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        int v = tool->randomInt(0, 3);
        ASSERT_GE(v, 0);
        ASSERT_LE(v, 3);
        seen.insert(v);
        int ex = tool->randomIntEx(-2, 2);
        ASSERT_GE(ex, -2);
        ASSERT_LE(ex, 2);
        float f = tool->randomFloat(-1.5f, 2.5f);
        ASSERT_GE(f, -1.5f);
        ASSERT_LE(f, 2.5f);
        // INT_MAX - INT_MIN is 4294967295, more than an int can hold.
        int wide = tool->randomInt(INT_MIN, INT_MAX);
        (void)wide; // no overflow across the whole int range
    }
    EXPECT_EQ(seen, (std::set<int>{0, 1, 2, 3}));
    EXPECT_EQ(tool->randomInt(5, 5), 5);
    EXPECT_EQ(tool->randomFloat(2.f, 2.f), 2.f);
    // max below min gives min, with no division by zero.
    EXPECT_EQ(tool->randomInt(9, 3), 9);
    EXPECT_EQ(tool->randomIntEx(9, 3), 9);
    EXPECT_EQ(GameToolNet::randomInt(9, 3), 9);
}

} // namespace
