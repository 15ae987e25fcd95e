// Symbol-font bullets drawn on the Qt canvas cover pixels: the bytes and the private-use
// characters of the symbol fonts reach a glyph that an installed face draws.
#include "platform/qt/qt_canvas.h"
#include "vellum/document/marker_item_info.h"
#include "vellum/layout/draw_lines.h"
#include "vellum/paint/item_painters.h"
#include "vellum/style/rv_style.h"

#include "tests/platform/qt_test_app.h"

#include <gtest/gtest.h>

namespace vellum {
namespace {

// Counts every pixel that is not opaque white, the colour a fresh canvas is taken to hold, so any
// drawn ink counts.
int InkedPixels(const QImage& image)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += image.pixel(x, y) != 0xFFFFFFFFu;
    return count;
}

TEST(MarkerPaintQt, SymbolBulletsCoverPixels)
{
    platform::testing::EnsureQtApplication();
    // Byte cases go through MarkerText with rvlstBullet; the private-use case goes through
    // FormatStringW with rvlstUnicodeBullet.
    struct BulletCase {
        const char* name;
        TRVListType type;
        std::u16string face;
        std::string bytes;
        std::u16string wide;
    } cases[] = {
        {"Symbol byte B7", rvlstBullet, u"Symbol", "\xB7", {}},
        {"Symbol U+F0B7", rvlstUnicodeBullet, u"Symbol", {}, u"\uF0B7"},
        {"Wingdings byte FC", rvlstBullet, u"Wingdings", "\xFC", {}},
        {"default middle dot in Arial", rvlstBullet, u"Arial", "\xB7", {}},
    };
    for (const BulletCase& c : cases) {
        TRVStyle style;
        TRVListLevel& level = style.ListStyles().Add().Levels.Add();
        level.ListType = c.type;
        level.FormatStringW = c.wide;
        level.Font().Name = c.face;
        level.Font().SetSize(24);
        level.Font().Color = clBlack;
        // A marker with no owning data; its text is set straight from the case.
        TRVMarkerItemInfo marker(nullptr, 0, 0, 1, false);
        marker.MarkerText = c.bytes;
        TRVDrawLineInfo drawItem;
        drawItem.Width = 40;
        platform::QtImageCanvas canvas(40, 40);
        PaintItem(marker, 4, 2, drawItem, style, {}, canvas);
        // More than 8 inked pixels are asked of a size-24 bullet on a 40x40 canvas, so a glyph
        // must really be drawn, not just a few stray pixels.
        EXPECT_GT(InkedPixels(canvas.Image()), 8) << c.name;
    }
}

} // namespace
} // namespace vellum
