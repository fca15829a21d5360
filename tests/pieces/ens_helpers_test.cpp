#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "EnsHelpers.h"

namespace {

TEST(EnsHelpersTest, ValueToStrCutsTheFractionInSinglePrecision)
{
    struct Case
    {
        float value;
        int digits;
        const char* text;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const std::vector<Case> cases = {
        {1.0625f, 2, "1.06"},
        {-1.5f, 1, "-1.5"},
        // Whole values are written as whole numbers, whatever the digits.
        {3.f, 2, "3"},
        {-2.f, 3, "-2"},
        {0.f, 2, "0"},
        {1e10f, 2, "10000000000"},
        // Leading zeros up to the digits; the sign stays on a magnitude below 1.
        {0.5f, 3, "0.500"},
        {-0.25f, 1, "-0.2"},
        {0.001f, 2, "0.00"},
        {12.07f, 3, "12.069"}, // 12.07 is 12.0699997 in single precision: cut, not rounded
        {1.05f, 2, "1.04"},
        {2.5f, 0, "2.0"},
        {2.5f, -3, "2.0"},
        {0.5f, 20, "0.500000000"}, // no more than nine digits
        {-0.f, 1, "0"},
        {nan, 2, "nan"},
        {inf, 2, "inf"},
        {-inf, 2, "-inf"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ens::valueToStr(c.value, c.digits), c.text) << c.value << " with " << c.digits;
    EXPECT_EQ(ens::numberToStr(-42.0), "-42");
}

TEST(EnsHelpersTest, M4TransV2AppliesTheMatrixToThePointWithZAndWOne)
{
    // A quarter turn counter-clockwise, a translation (5, 7) and a z column (2, 3).
    fenmo2d::Mat4 m;
    m.m[0] = 0.f;
    m.m[1] = 1.f;
    m.m[4] = -1.f;
    m.m[5] = 0.f;
    m.m[8] = 2.f;
    m.m[9] = 3.f;
    m.m[12] = 5.f;
    m.m[13] = 7.f;
    struct Case
    {
        fenmo2d::Vec2 in, out;
    };
    for (const Case& c :
         std::vector<Case>{{{0, 0}, {7, 10}}, {{1, 0}, {7, 11}}, {{0, 1}, {6, 10}}, {{3, -2}, {9, 13}}}) {
        const fenmo2d::Vec2 p = ens::M4TransV2(m, c.in);
        EXPECT_FLOAT_EQ(p.x, c.out.x) << c.in.x << "," << c.in.y;
        EXPECT_FLOAT_EQ(p.y, c.out.y) << c.in.x << "," << c.in.y;
    }
}

} // namespace
