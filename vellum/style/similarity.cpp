/*
 * Scores how close one number or colour is to another when style records are compared. Numbers
 * score by their distance relative to the reference, scaled by a weight. Colours lose a weighted
 * share of each channel's distance and gain a bonus when both fall in the same brightness class.
 * Intermediate sums use 64-bit integers or doubles and are clamped to the 32-bit range.
 */
#include "vellum/style/similarity.h"

#include <cmath>
#include <cstdlib>
#include <limits>

#include "platform/checked_math.h"
#include "platform/color.h"

namespace vellum {

// Example: reference 10, value 7 and weight 100 give distance 3 and a score of (1 - 0.3) x 100 =
// 70. Value 30 gives -100, so a score turns negative once the distance exceeds the reference.
int32_t ValueSimilarity(int32_t reference, int32_t value, int32_t weight)
{
    // A zero reference cannot be divided by, so the value itself serves as the distance: value 0
    // yields the full weight.
    if (reference == 0) {
        // |value| <= 2^31 and |weight| <= 2^31, so the product fits in 64 bits.
        int64_t factor = 1 - std::llabs(static_cast<int64_t>(value));
        return platform::Saturate(factor * weight, platform::kInt32Range);
    }
    double distance = std::fabs(static_cast<double>(reference) - static_cast<double>(value));
    double score = (1.0 - distance / std::fabs(static_cast<double>(reference))) * weight;
    // nearbyint rounds halves to even in the default rounding mode.
    double rounded = std::nearbyint(score);
    if (rounded >= static_cast<double>(std::numeric_limits<int32_t>::max()))
        return std::numeric_limits<int32_t>::max();
    if (rounded <= static_cast<double>(std::numeric_limits<int32_t>::min()))
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(rounded);
}

namespace {

bool HasBrightComponent(platform::Color rgb)
{
    return platform::RedOf(rgb) > 64 || platform::GreenOf(rgb) > 64 || platform::BlueOf(rgb) > 64;
}

// Example: channels 200 and 90 at weight 100 cost 110 x 100 / 255 = 43.
int64_t ComponentDistance(int a, int b, int32_t weight)
{
    // Integer division per component, as the score has always been computed.
    return static_cast<int64_t>(std::abs(a - b)) * weight / 255;
}

} // namespace

int32_t ColorSimilarity(platform::Color a, platform::Color b, int32_t componentWeight, int32_t classBonus)
{
    // Two none colours score 3 x componentWeight above an identical pair of real colours, which
    // gets only classBonus.
    if (a == clNone && b == clNone)
        return platform::Saturate(static_cast<int64_t>(classBonus) + 3 * static_cast<int64_t>(componentWeight),
                                  platform::kInt32Range);
    if (a == clNone || b == clNone)
        return 0;
    platform::Color ra = platform::ResolveColor(a);
    platform::Color rb = platform::ResolveColor(b);
    int64_t score = 0;
    score -= ComponentDistance(platform::RedOf(ra), platform::RedOf(rb), componentWeight);
    score -= ComponentDistance(platform::GreenOf(ra), platform::GreenOf(rb), componentWeight);
    score -= ComponentDistance(platform::BlueOf(ra), platform::BlueOf(rb), componentWeight);
    if (HasBrightComponent(ra) == HasBrightComponent(rb))
        score += classBonus;
    return platform::Saturate(score, platform::kInt32Range);
}

} // namespace vellum
