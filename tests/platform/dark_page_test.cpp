// The dark page's colours: white and black become the page and its text, every other colour is
// turned with its hue kept, ink readable on the page and fills dark enough for the page's text.
#include "platform/dark_page.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

TEST(DarkPage, WhiteAndBlackBecomeThePageAndItsText)
{
    for (ColorRole role : {ColorRole::Ink, ColorRole::Fill}) {
        EXPECT_EQ(OnDarkPage(Rgb(0xFF, 0xFF, 0xFF), role), kDarkPageBack);
        EXPECT_EQ(OnDarkPage(Rgb(0, 0, 0), role), kDarkPageText);
        EXPECT_EQ(OnDarkPage(kColorWindowText, role), kDarkPageText);
    }
    // Greys turn over: a light grey fill becomes a dark one, a dark grey ink a light one.
    EXPECT_LT(RedOf(OnDarkPage(Rgb(0xE0, 0xE0, 0xE0), ColorRole::Fill)), 0x40);
    EXPECT_GT(RedOf(OnDarkPage(Rgb(0x40, 0x40, 0x40), ColorRole::Ink)), 0xA0);
}

// Colours notes use: headings, list numbers, links, marks, highlights.
const struct {
    const char* name;
    Color color;
} kColours[] = {
    {"blue heading", Rgb(0, 0, 0xFF)},      {"navy list number", Rgb(0, 0, 0x80)},
    {"dark red", Rgb(0xC0, 0, 0)},          {"green link", Rgb(0, 0x80, 0)},
    {"yellow highlight", Rgb(0xFF, 0xFF, 0)}, {"pale green tint", Rgb(0xC8, 0xF0, 0xC8)},
    {"cyan", Rgb(0, 0xFF, 0xFF)},            {"orange", Rgb(0xFF, 0x80, 0)},
    {"mid grey", Rgb(0x80, 0x80, 0x80)},     {"purple", Rgb(0x80, 0, 0x80)},
};

TEST(DarkPage, InkReadsOnThePageAndTextReadsOnFills)
{
    for (const auto& c : kColours) {
        EXPECT_GE(ContrastRatio(OnDarkPage(c.color, ColorRole::Ink), kDarkPageBack), 4.5) << c.name;
        EXPECT_GE(ContrastRatio(kDarkPageText, OnDarkPage(c.color, ColorRole::Fill)), 4.5) << c.name;
    }
}

TEST(DarkPage, HueIsKept)
{
    const Color blue = OnDarkPage(Rgb(0, 0, 0x80), ColorRole::Ink);
    EXPECT_GT(BlueOf(blue), RedOf(blue));
    EXPECT_GT(BlueOf(blue), GreenOf(blue));
    const Color red = OnDarkPage(Rgb(0xC0, 0, 0), ColorRole::Ink);
    EXPECT_GT(RedOf(red), GreenOf(red) + 0x40);
    const Color tint = OnDarkPage(Rgb(0xC8, 0xF0, 0xC8), ColorRole::Fill);
    EXPECT_GT(GreenOf(tint), RedOf(tint));
}

TEST(DarkPage, ContrastRatioEnds)
{
    EXPECT_NEAR(ContrastRatio(Rgb(0, 0, 0), Rgb(0xFF, 0xFF, 0xFF)), 21.0, 1e-9);
    EXPECT_NEAR(ContrastRatio(Rgb(0x12, 0x34, 0x56), Rgb(0x12, 0x34, 0x56)), 1.0, 1e-9);
}

} // namespace
} // namespace platform
