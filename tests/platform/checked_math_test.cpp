/*
 * Checks the platform's checked arithmetic. Adding, subtracting and multiplying give nullopt
 * rather than a wrapped value at either end of the type. MulDiv multiplies in 64 bits, divides
 * with halves rounded away from zero, and answers -1 for an error. Saturate and SaturateRounded
 * pull 64-bit integers and doubles into a SaturationRange.
 */
#include "platform/checked_math.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
constexpr int32_t kMin = std::numeric_limits<int32_t>::min();

TEST(CheckedMath, AddSubAndMulReportOverflow)
{
    EXPECT_EQ(CheckedAdd(kMax - 1, 1), kMax);
    EXPECT_EQ(CheckedAdd(kMax, 1), std::nullopt);
    EXPECT_EQ(CheckedAdd(kMin, -1), std::nullopt);
    EXPECT_EQ(CheckedAdd<size_t>(SIZE_MAX, 1), std::nullopt);
    EXPECT_EQ(CheckedSub(kMin + 1, 1), kMin);
    EXPECT_EQ(CheckedSub(kMin, 1), std::nullopt);
    EXPECT_EQ(CheckedSub<uint32_t>(0, 1), std::nullopt);
    // 46340 squared fits in int32; 46341 squared is 2147488281, past 2147483647.
    EXPECT_EQ(CheckedMul(46340, 46340), 2147395600);
    EXPECT_EQ(CheckedMul(46341, 46341), std::nullopt);
    // kMin times -1 is 2^31, one past kMax, while -1 times kMax is -kMax, which fits.
    EXPECT_EQ(CheckedMul(kMin, -1), std::nullopt);
    EXPECT_EQ(CheckedMul(-1, kMax), -kMax);
    EXPECT_EQ(CheckedMul<size_t>(SIZE_MAX / 2 + 1, 2), std::nullopt);
}

TEST(CheckedMath, MulDivRoundsHalfAwayFromZero)
{
    struct Case {
        int32_t a, b, c, expected;
    };
    // 10*96 = 960 and 960/72 = 13.33, which gives 13; kMax*2 does not overflow before the division
    // by 2. An overflowing result or a zero divisor yields -1.
    const Case cases[] = {
        {10, 96, 72, 13},       // 13.33
        {12, 96, 72, 16},
        {1, 3, 2, 2},           // 1.5 rounds up
        {-1, 3, 2, -2},         // -1.5 rounds away from zero
        {1, -3, 2, -2},
        {1, 3, -2, -2},
        {-1, -3, -2, -2},
        {-1, -3, 2, 2},
        {5, 1, 4, 1},           // 1.25
        {7, 1, 4, 2},           // 1.75
        {kMax, kMax, kMax, kMax},
        {kMin, kMin, kMin, kMin},
        {kMax, 2, 2, kMax},     // 64-bit intermediate
        {kMin, 1, 1, kMin},
        {kMin, -1, 1, -1},      // 2^31 does not fit: error
        {kMax, 2, 1, -1},
        {5, 5, 0, -1},          // zero divisor
        {0, 0, 0, -1},
        {0, 5, 3, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MulDiv(c.a, c.b, c.c), c.expected) << c.a << "*" << c.b << "/" << c.c;
}

TEST(CheckedMath, SaturatePullsIntoItsRange)
{
    struct Case {
        int64_t value;
        SaturationRange range;
        int32_t expected;
    };
    // kCoordinateRange holds -2^30 through 2^30 inclusive, kHalfInt32Range stops one short at the
    // top, and any int64 beyond a range clamps to its nearest end.
    const Case cases[] = {
        {0, kCoordinateRange, 0},
        {-5, kCoordinateRange, -5},
        {1073741824, kCoordinateRange, 1073741824},  // 2^30 is inside
        {1073741825, kCoordinateRange, 1073741824},
        {-1073741825, kCoordinateRange, -1073741824},
        {INT64_MAX, kCoordinateRange, 1073741824},
        {INT64_MIN, kCoordinateRange, -1073741824},
        {1073741824, kHalfInt32Range, 1073741823},   // one short of 2^30 at the top
        {-1073741825, kHalfInt32Range, -1073741824},
        {2147483648, kInt32Range, kMax},
        {-2147483649, kInt32Range, kMin},
        {kMin, kInt32Range, kMin},
        {-7, {0, 10}, 0},
        {17, {0, 10}, 10},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Saturate(c.value, c.range), c.expected) << c.value << " in " << c.range.low << ".." << c.range.high;
    // With no range given, 2^40 clamps to 2^30.
    EXPECT_EQ(Saturate(int64_t(1) << 40), 1073741824);
}

TEST(CheckedMath, SaturateRoundedRoundsHalvesAwayFromZero)
{
    const SaturationRange range{-100, 100};
    struct Case {
        double value;
        int32_t expected;
    };
    // Halves round away from zero, values beyond the range or infinite clamp to its ends, and NaN
    // becomes 0.
    const Case cases[] = {
        {0.0, 0},     {2.5, 3},     {-2.5, -3},  {2.49, 2},    {-0.4, 0},
        {99.6, 100},  {100.4, 100}, {1e300, 100}, {-1e300, -100},
        {std::numeric_limits<double>::infinity(), 100},
        {-std::numeric_limits<double>::infinity(), -100},
        {std::numeric_limits<double>::quiet_NaN(), 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SaturateRounded(c.value, range), c.expected) << c.value;
}

} // namespace
