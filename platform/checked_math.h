// Checked arithmetic for counts, indexes and lengths, and the rounding multiply-divide that
// every conversion between units uses. Overflow is reported, never wrapped.
#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>

namespace platform {

template <typename T>
std::optional<T> CheckedAdd(T a, T b)
{
    T result;
    if (__builtin_add_overflow(a, b, &result))
        return std::nullopt;
    return result;
}

template <typename T>
std::optional<T> CheckedSub(T a, T b)
{
    T result;
    if (__builtin_sub_overflow(a, b, &result))
        return std::nullopt;
    return result;
}

template <typename T>
std::optional<T> CheckedMul(T a, T b)
{
    T result;
    if (__builtin_mul_overflow(a, b, &result))
        return std::nullopt;
    return result;
}

// a * b / c computed in 64 bits and rounded half away from zero. A zero divisor gives -1
// instead of trapping, and a result outside 32 bits gives -1 as well, as callers expect of it.
int32_t MulDiv(int32_t a, int32_t b, int32_t c);
// The same product and rounding kept in 64 bits, for lengths that may not fit 32 bits once
// converted; a zero divisor leaves A as it is.
int64_t MulDivWide(int32_t a, int32_t b, int32_t c);

// The bounds a value is pulled into when it is narrowed; both lie within 32 bits.
struct SaturationRange {
    int64_t low;
    int64_t high;
};
constexpr SaturationRange kInt32Range{std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()};
// Half of 32 bits either way, so that the sum or difference of two such values still fits.
constexpr SaturationRange kHalfInt32Range{kInt32Range.low / 2, kInt32Range.high / 2};
// Layout and painting coordinates saturate here, so that sizes a file claims (a picture of
// 2,000,000,000 pixels, a SpaceBefore of 2^31-1) lay out and paint without overflow.
constexpr int64_t kCoordinateLimit = int64_t(1) << 30;
constexpr SaturationRange kCoordinateRange{-kCoordinateLimit, kCoordinateLimit};

// VALUE narrowed to 32 bits, pulled into RANGE (by default the coordinate range) rather than
// wrapped: lengths a file claims stay lengths, just long ones.
constexpr int32_t Saturate(int64_t value, SaturationRange range = kCoordinateRange)
{
    return int32_t(std::clamp(value, range.low, range.high));
}
// VALUE pulled into RANGE and rounded to the nearest integer, halves away from zero; NaN, which
// has no nearest integer, gives 0.
int32_t SaturateRounded(double value, SaturationRange range);

} // namespace platform
