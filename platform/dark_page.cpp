/*
 * Turns document colours for the dark page and measures the contrast that decides when a turned
 * colour is readable. OnDarkPage sends pure white and black straight to the page and its text. Any
 * other colour goes through HSL, keeping its hue and saturation, and has its lightness reversed
 * into the span between the two greys. Its lightness then moves one step at a time until
 * ContrastRatio against the page (ink) or the page's text (fill) reaches 4.5. ContrastRatio rests
 * on RelativeLuminance, which linearises each sRGB channel before weighting it.
 */
#include "platform/dark_page.h"

#include <algorithm>
#include <cmath>

namespace platform {
namespace {

// The contrast ink keeps on the page and the page's text keeps on a fill.
constexpr double kReadable = 4.5;
// How far the lightness moves per step while a colour is made readable.
constexpr double kLightnessStep = 0.01;

struct Hsl {
    double h = 0; // 0 to 6, the sector of the hue circle
    double s = 0;
    double l = 0;
};

Hsl ToHsl(Color rgb)
{
    const double r = RedOf(rgb) / 255.0;
    const double g = GreenOf(rgb) / 255.0;
    const double b = BlueOf(rgb) / 255.0;
    const double high = std::max({r, g, b});
    const double low = std::min({r, g, b});
    Hsl hsl;
    hsl.l = (high + low) / 2;
    const double chroma = high - low;
    if (chroma == 0)
        return hsl;
    hsl.s = chroma / (1 - std::abs(2 * hsl.l - 1));
    if (high == r)
        hsl.h = std::fmod((g - b) / chroma + 6, 6);
    else if (high == g)
        hsl.h = (b - r) / chroma + 2;
    else
        hsl.h = (r - g) / chroma + 4;
    return hsl;
}

Color FromHsl(const Hsl& hsl)
{
    const double chroma = (1 - std::abs(2 * hsl.l - 1)) * std::min(hsl.s, 1.0);
    const double x = chroma * (1 - std::abs(std::fmod(hsl.h, 2) - 1));
    double r = 0, g = 0, b = 0;
    switch (int(hsl.h) % 6) {
    case 0: r = chroma, g = x; break;
    case 1: r = x, g = chroma; break;
    case 2: g = chroma, b = x; break;
    case 3: g = x, b = chroma; break;
    case 4: r = x, b = chroma; break;
    default: r = chroma, b = x; break;
    }
    const double m = hsl.l - chroma / 2;
    const auto channel = [m](double c) { return int(std::lround(std::clamp(c + m, 0.0, 1.0) * 255)); };
    return Rgb(channel(r), channel(g), channel(b));
}

// Reads the red channel only, which holds for the two greys it is given, whose three channels are
// equal.
double LightnessOf(Color grey)
{
    return RedOf(grey) / 255.0;
}

} // namespace

Color OnDarkPage(Color color, ColorRole role)
{
    const Color rgb = ResolveColor(color);
    if (rgb == Rgb(0xFF, 0xFF, 0xFF))
        return kDarkPageBack;
    if (rgb == 0)
        return kDarkPageText;
    Hsl hsl = ToHsl(rgb);
    const double back = LightnessOf(kDarkPageBack);
    // Reversed lightness mapped into the page-to-text span: with back 30/255 ≈ 0.118 and text
    // 220/255 ≈ 0.863, l = 0.25 becomes 0.118 + 0.75 × 0.745 ≈ 0.676.
    hsl.l = back + (1 - hsl.l) * (LightnessOf(kDarkPageText) - back);
    Color turned = FromHsl(hsl);
    if (role == ColorRole::Ink) {
        // Each loop also stops at lightness 1 or 0, so a colour that cannot reach the ratio ends
        // after at most 100 steps.
        while (ContrastRatio(turned, kDarkPageBack) < kReadable && hsl.l < 1)
            hsl.l = std::min(1.0, hsl.l + kLightnessStep), turned = FromHsl(hsl);
    } else {
        while (ContrastRatio(turned, kDarkPageText) < kReadable && hsl.l > 0)
            hsl.l = std::max(0.0, hsl.l - kLightnessStep), turned = FromHsl(hsl);
    }
    return turned;
}

double RelativeLuminance(Color color)
{
    const Color rgb = ResolveColor(color);
    const auto channel = [](int value) {
        const double c = value / 255.0;
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(RedOf(rgb)) + 0.7152 * channel(GreenOf(rgb)) + 0.0722 * channel(BlueOf(rgb));
}

double ContrastRatio(Color a, Color b)
{
    const double la = RelativeLuminance(a);
    const double lb = RelativeLuminance(b);
    // White against black gives 1.05 / 0.05 = 21; two equal colours give 1.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

} // namespace platform
