// The paint operations of the items that are not text, called directly on the recording
// canvas: frames and blends by item state, tab arrows and leaders, label highlights, control
// placeholders, and what long lines and tabs cost.
#include "paint_test_util.h"

#include "vellum/document/bullet_item_info.h"
#include "vellum/document/control_item_info.h"
#include "vellum/document/label_item_info.h"
#include "vellum/document/tab_item_info.h"
#include "vellum/paint/item_painters.h"
#include "vellum/style/picture_image_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vellum::testing {
namespace {

// The lines of the dump that start with PREFIX.
std::vector<std::string> Lines(const platform::RecordingCanvas& canvas, const std::string& prefix)
{
    // Collects matches in log order, so a test can compare a whole sequence of frames or fills and
    // not just a count.
    std::vector<std::string> out;
    // rfind with start position 0 only tests whether a line begins with the prefix, so a prefix
    // that appears later in a line does not match.
    for (const std::string& line : canvas.Log())
        if (line.rfind(prefix, 0) == 0)
            out.push_back(line);
    return out;
}

// Builds a bitmap of width x height pixels, all one ARGB value; the size_t cast keeps the
// pixel-count multiplication out of int.
std::shared_ptr<platform::Picture> Solid(int width, int height, uint32_t argb)
{
    return std::make_shared<platform::Picture>(platform::PictureFormat::Bitmap, width, height,
                                               std::vector<uint32_t>(size_t(width) * height, argb), std::string());
}

// Includes each listed bit in turn; an empty list gives the state the tests treat as plain.
ItemDrawState States(std::initializer_list<ItemDrawStateBit> bits)
{
    ItemDrawState state;
    for (ItemDrawStateBit bit : bits)
        state.Include(bit);
    return state;
}

// Each test gets a fresh style with three distinct colours for selection, inactive selection and
// current item, so a frame's colour in the log tells which rule drew it. The dump prints the
// stored colour value as it is, so clNavy shows as #800000 and clRed as #0000FF.
struct ItemPaint : ::testing::Test {
    ItemPaint()
    {
        SetupPaintStyle(style);
        style.SelColor = clNavy;
        style.InactiveSelColor = clGray;
        style.CurrentItemColor = clRed;
    }
    TRVStyle style;
    // The items here have no owning data; every paint call in this file is made without one.
    TCustomRVData* const noData = nullptr;
    platform::RecordingCanvas canvas{400, 400, 96, 96};
    // A default draw-line record; only the tab and horizontal-line tests set its Width or Height.
    TRVDrawLineInfo drawItem;
};

// ---- Frames and blends by state -----------------------------------------------------------

struct FrameCase {
    const char* name;
    ItemDrawState state;
    std::vector<std::string> frames;
};

// A 10 x 5 picture with spacing 2 at (20, 30): its box is 14 x 9.
TEST_F(ItemPaint, PictureFramesByState)
{
    // The selection frame lies on the box (20..34, 30..39), and the current-item frame lies one
    // pixel outside it. Focus chooses between SelColor and InactiveSelColor, and hover adds
    // nothing. With both states, the selection frame comes first.
    const FrameCase cases[] = {
        {"plain", States({}), {}},
        {"selected focused", States({idsSelected, idsControlFocused}), {"frame 20,30,34,39 #800000"}},
        {"selected unfocused", States({idsSelected}), {"frame 20,30,34,39 #808080"}},
        {"current", States({idsCurrent}), {"frame 19,29,35,40 #0000FF"}},
        {"both", States({idsSelected, idsCurrent, idsControlFocused}),
         {"frame 20,30,34,39 #800000", "frame 19,29,35,40 #0000FF"}},
        {"hover", States({idsHover}), {}},
    };
    TRVGraphicItemInfo item(noData, Solid(10, 5, 0xFF102030), 0);
    item.SetSpacing(2);
    for (const FrameCase& c : cases) {
        canvas.ClearLog();
        PaintItem(item, 20, 30, drawItem, style, c.state, canvas);
        EXPECT_EQ(Lines(canvas, "frame"), c.frames) << c.name;
        // The picture is drawn at the box corner plus spacing, (22, 32), in every state, so frames
        // never replace it.
        EXPECT_EQ(Lines(canvas, "picture"), std::vector<std::string>{"picture 22,32 10x5 bitmap"}) << c.name;
    }
}

TEST_F(ItemPaint, NoneColoursDrawNoFrames)
{
    style.SelColor = clNone;
    style.CurrentItemColor = clNone;
    TRVGraphicItemInfo item(noData, Solid(10, 5, 0xFF102030), 0);
    // Every state bit that could draw a frame is set, yet clNone for both colours suppresses both
    // frames.
    PaintItem(item, 0, 0, drawItem, style, States({idsSelected, idsCurrent, idsControlFocused}), canvas);
    EXPECT_TRUE(Lines(canvas, "frame").empty());
}

TEST_F(ItemPaint, PictureDisplaySizeTakesEachStoredDimension)
{
    struct SizeCase {
        int32_t width, height;
        const char* drawn;
    } cases[] = {
        {0, 0, "picture 1,1 100x50 bitmap"},
        {200, 0, "stretch 1,1,201,51 100x50 bitmap"},
        {0, 20, "stretch 1,1,101,21 100x50 bitmap"},
        {30, 40, "stretch 1,1,31,41 100x50 bitmap"},
        {-5, 0, "picture 1,1 100x50 bitmap"},
    };
    TRVGraphicItemInfo item(noData, Solid(100, 50, 0xFF000000), 0);
    for (const SizeCase& c : cases) {
        canvas.ClearLog();
        item.width = c.width;
        item.height = c.height;
        PaintItem(item, 0, 0, drawItem, style, States({}), canvas);
        EXPECT_EQ(canvas.Log(), std::vector<std::string>{c.drawn}) << c.width << "x" << c.height;
    }
}

TEST_F(ItemPaint, TransparentBitmapIsMaskedOnce)
{
    // Bottom-left pixel green, the rest red; mode 1 keys on a given colour instead.
    std::vector<uint32_t> pixels{0xFFFF0000, 0xFFFF0000, 0xFF00FF00, 0xFFFF0000};
    auto picture = std::make_shared<platform::Picture>(platform::PictureFormat::Bitmap, 2, 2, pixels, "");
    TRVGraphicItemInfo item(noData, picture, 0);
    item.PictureTransparent = true;
    // In the default mode the key is the bottom-left pixel (index 2, green), so the copy clears
    // only that pixel's alpha and leaves the red ones opaque.
    const platform::Picture* first = item.PictureToDraw();
    ASSERT_NE(first, picture.get());
    EXPECT_EQ(first->Pixels()[2] >> 24, 0u);
    EXPECT_EQ(first->Pixels()[0] >> 24, 0xFFu);
    // Asking again with nothing changed returns the same cached copy instead of building another.
    EXPECT_EQ(item.PictureToDraw(), first) << "made once";
    item.PictureTransparentMode = 1;
    item.PictureTransparentColor = clRed; // 0x0000FF: red in the stored byte order
    // The new mode and key colour give a fresh mask with the transparency reversed: red pixels are
    // cleared, and the green one stays opaque.
    const platform::Picture* second = item.PictureToDraw();
    EXPECT_EQ(second->Pixels()[0] >> 24, 0u);
    EXPECT_EQ(second->Pixels()[2] >> 24, 0xFFu);
    // Turning transparency off hands back the original picture itself, not a copy.
    item.PictureTransparent = false;
    EXPECT_EQ(item.PictureToDraw(), picture.get());
}

TEST_F(ItemPaint, MetafileDrawsInsideItsClip)
{
    auto metafile = std::make_shared<platform::Picture>(platform::PictureFormat::Metafile, 40, 20,
                                                        std::vector<uint32_t>{}, "");
    TRVGraphicItemInfo item(noData, metafile, 0);
    // A metafile, unlike a bitmap, is bracketed by a clip push and pop set to its own box (origin
    // plus spacing 1), so its drawing cannot spill outside. The clip line shows the requested
    // rectangle and the resulting one.
    PaintItem(item, 10, 10, drawItem, style, States({}), canvas);
    EXPECT_EQ(canvas.Log(), (std::vector<std::string>{"clip push", "clip 11,11,51,31 -> 11,11,51,31",
                                                      "picture 11,11 40x20 metafile", "clip pop"}));
}

// An 8 x 8 image list; the bullet at (20, 30) with spacing 1.
TEST_F(ItemPaint, BulletStates)
{
    // The hover image is the one with transparent pixels.
    PictureImageList images({Solid(8, 8, 0xFF0000FF), Solid(8, 8, 0xFF00FF00), Solid(8, 8, 0x80FF0000)});
    // ImageNo is drawn normally and HotImageNo replaces it under hover. Selection blends the image
    // with SelColor instead of framing it. The current state frames the box edge, 20..30, which is
    // 8 plus spacing 1 on each side.
    TRVHotspotItemInfo item(noData);
    item.Images = &images;
    item.ImageNo = 0;
    item.HotImageNo = 2;
    struct BulletCase {
        const char* name;
        ItemDrawState state;
        std::vector<std::string> log;
    } cases[] = {
        {"plain", States({}), {"picture 21,31 8x8 bitmap"}},
        {"selected blends, no frame", States({idsSelected, idsControlFocused}),
         {"picture 21,31 8x8 bitmap blend=#800000"}},
        {"hover image", States({idsHover}), {"picture 21,31 8x8 bitmap alpha"}},
        {"current frame on the edge", States({idsCurrent}), {"picture 21,31 8x8 bitmap", "frame 20,30,30,40 #0000FF"}},
    };
    for (const BulletCase& c : cases) {
        canvas.ClearLog();
        PaintItem(item, 20, 30, drawItem, style, c.state, canvas);
        EXPECT_EQ(canvas.Log(), c.log) << c.name;
    }
    // With SelColor set to clNone, a focused selection draws the image unblended.
    style.SelColor = clNone;
    canvas.ClearLog();
    PaintItem(item, 20, 30, drawItem, style, States({idsSelected, idsControlFocused}), canvas);
    EXPECT_EQ(canvas.Log(), std::vector<std::string>{"picture 21,31 8x8 bitmap"}) << "clNone never blends";
}

TEST_F(ItemPaint, ImageNumberOutsideTheListDrawsNothing)
{
    PictureImageList images({Solid(8, 8, 0xFF0000FF)});
    TRVBulletItemInfo item(noData);
    item.Images = &images;
    // The list holds one image, so index 1 is already past its end; -1 and 1000 check both sides
    // too.
    for (int32_t imageNo : {-1, 1, 1000}) {
        canvas.ClearLog();
        item.ImageNo = imageNo;
        PaintItem(item, 0, 0, drawItem, style, States({}), canvas);
        EXPECT_TRUE(canvas.Log().empty()) << imageNo;
    }
}

TEST_F(ItemPaint, ControlPlaceholderUnderItsFrames)
{
    auto hosted = std::make_unique<RvHostedControl>();
    hosted->Width = 30;
    hosted->Height = 20;
    TRVControlItemInfo item(noData, std::move(hosted), 0);
    // With no real control to show, the item paints a system-coloured fill and outline over its 30
    // x 20 box at (11, 11), which is origin plus spacing 1. Then come the current frame, two
    // pixels outside that box, and the selection frame, one pixel outside.
    PaintItem(item, 10, 10, drawItem, style, States({idsSelected, idsCurrent, idsControlFocused}), canvas);
    EXPECT_EQ(canvas.Log(), (std::vector<std::string>{"fill 11,11,41,31 sys15", "frame 11,11,41,31 sys16",
                                                      "frame 9,9,43,33 #0000FF", "frame 10,10,42,32 #800000"}));
    canvas.ClearLog();
    item.SetVisible(false);
    // A hidden control records nothing, frames included.
    PaintItem(item, 10, 10, drawItem, style, States({idsSelected, idsCurrent}), canvas);
    EXPECT_TRUE(canvas.Log().empty());
}

// ---- Labels ---------------------------------------------------------------------------------

TEST_F(ItemPaint, LabelFieldHighlight)
{
    // rvfhCurrent fills only when the label is both current and in a focused control, rvfhAlways
    // fills in any state, and rvfhNever never fills. A focused selection replaces the highlight
    // colour with SelColor over the caption's 12 x 16 box.
    style.FieldHighlightColor = clYellow;
    TRVLabelItemInfo label(noData, 0, "ab");
    struct LabelCase {
        TRVFieldHighlightType type;
        ItemDrawState state;
        std::vector<std::string> fills;
    } cases[] = {
        {rvfhCurrent, States({idsCurrent, idsControlFocused}), {"fill 0,0,12,16 #00FFFF"}},
        {rvfhCurrent, States({idsCurrent}), {}},
        {rvfhCurrent, States({idsControlFocused}), {}},
        {rvfhAlways, States({}), {"fill 0,0,12,16 #00FFFF"}},
        {rvfhNever, States({idsCurrent, idsControlFocused}), {}},
        {rvfhAlways, States({idsSelected, idsControlFocused}), {"fill 0,0,12,16 #800000"}},
    };
    for (const LabelCase& c : cases) {
        canvas.ClearLog();
        style.FieldHighlightType = c.type;
        PaintItem(label, 0, 0, drawItem, style, c.state, canvas);
        EXPECT_EQ(Lines(canvas, "fill"), c.fills) << int(c.type) << " " << c.state.Mask();
        // After painting, the brush is left at clNone, so later drawing does not inherit the
        // highlight fill.
        EXPECT_EQ(canvas.Brush(), clNone);
    }
}

TEST_F(ItemPaint, LabelCaptionAlignment)
{
    TRVLabelItemInfo label(noData, 0, "ab"); // 12 pixels wide in text style 0
    label.MinCaptionWidth = 40;
    // The caption is 12 wide inside a minimum of 40. Align 0 puts the 28 spare pixels after it, 1
    // puts them before it, and 2 puts half (14) before it: x = 5, 33 and 19.
    const std::pair<uint8_t, const char*> cases[] = {{0, "textA 5,7 "}, {1, "textA 33,7 "}, {2, "textA 19,7 "}};
    for (const auto& [align, start] : cases) {
        canvas.ClearLog();
        label.CaptionAlign = align;
        PaintItem(label, 5, 7, drawItem, style, States({}), canvas);
        ASSERT_EQ(Lines(canvas, "textA").size(), 1u);
        EXPECT_EQ(Lines(canvas, "textA")[0].rfind(start, 0), 0u) << Lines(canvas, "textA")[0];
    }
}

// ---- Tabs -----------------------------------------------------------------------------------

struct TabFixture : ItemPaint {
    TabFixture()
    {
        // The new style is the last one after Add, so its index is Count() - 1. A draw height of
        // 10 gives the arrow tests their middle row of 5.
        TFontInfo& small = style.TextStyles().Add(); // 6 pt: an em of 8, "." 4 pixels wide
        small.FontName = u"Arial";
        small.Size = 6;
        small.Unicode = true;
        smallStyle = style.TextStyles().Count() - 1;
        tab.TabTextStyle = smallStyle;
        drawItem.Height = 10;
    }
    int32_t smallStyle = 0;
    TRVTabItemInfo tab{nullptr};
};

TEST_F(TabFixture, LeaderCopiesLeaveOneCopyFreeAtEachEnd)
{
    tab.Leader = u".";
    drawItem.Width = 40;
    // A 40-wide tab at x 100 with 4-pixel dots gets copies at 104 through 132, the last ending at
    // 136. That leaves one dot's width empty at each end, for 8 copies in all.
    PaintItem(tab, 100, 0, drawItem, style, States({}), canvas);
    std::vector<std::string> expected;
    for (int x = 104; x <= 132; x += 4)
        expected.push_back("textW " + std::to_string(x) + ",0 \".\" font=Arial/-8 color=sys8 back=none");
    EXPECT_EQ(Lines(canvas, "textW"), expected);
}

TEST_F(TabFixture, HugeTabWritesOnlyTheVisibleLeaderCopies)
{
    tab.Leader = u".";
    drawItem.Width = 1 << 30;
    canvas.PushClip();
    canvas.IntersectClip({0, 0, 100, 100});
    // A width of 2^30 would mean about 2^28 dots; only those overlapping the pushed 100 x 100 clip
    // are recorded, so the log stays at 25 lines.
    PaintItem(tab, -1000, 0, drawItem, style, States({}), canvas);
    const std::vector<std::string> copies = Lines(canvas, "textW");
    // Copies whose left edges lie at -1000 + 4k and reach into 0..99: k = 250 (x = 0) .. 274.
    ASSERT_EQ(copies.size(), 25u);
    EXPECT_EQ(copies.front().rfind("textW 0,0 ", 0), 0u);
    EXPECT_EQ(copies.back().rfind("textW 96,0 ", 0), 0u);
}

TEST_F(TabFixture, ArrowsByWidthAndDirection)
{
    struct ArrowCase {
        int32_t width;
        bool rtl;
        std::vector<std::string> lines;
    } cases[] = {
        // 3 wide: a = 5, xr = (0 + 3 + 5) / 2 = 4, ym = 5.
        {3, false,
         {"line -1,5,4,5 pen=sys8/1", "line 3,4,3,7 pen=sys8/1", "line 2,3,2,8 pen=sys8/1",
          "line 1,3,1,8 pen=sys8/1"}},
        // 50 wide: a = 10, xr = 30.
        {50, false,
         {"line 20,5,30,5 pen=sys8/1", "line 29,4,29,7 pen=sys8/1", "line 28,3,28,8 pen=sys8/1",
          "line 27,3,27,8 pen=sys8/1"}},
        {3, true,
         {"line -1,5,4,5 pen=sys8/1", "line 0,4,0,7 pen=sys8/1", "line 1,3,1,8 pen=sys8/1",
          "line 2,3,2,8 pen=sys8/1"}},
        {50, true,
         {"line 20,5,30,5 pen=sys8/1", "line 21,4,21,7 pen=sys8/1", "line 22,3,22,8 pen=sys8/1",
          "line 23,3,23,8 pen=sys8/1"}},
    };
    for (const ArrowCase& c : cases) {
        canvas.ClearLog();
        drawItem.Width = c.width;
        ItemDrawState state = States({idsSpecialCharacters});
        state.Set(idsRightToLeft, c.rtl);
        // Every case sets idsSpecialCharacters. Right-to-left keeps the shaft in place and moves
        // the head to the shaft's left end, so with width 50 the strokes run at 21, 22 and 23
        // instead of 29, 28 and 27.
        PaintItem(tab, 0, 0, drawItem, style, state, canvas);
        EXPECT_EQ(Lines(canvas, "line"), c.lines) << c.width << (c.rtl ? " rtl" : "");
    }
}

TEST_F(TabFixture, BackgroundAndDefaultStyle)
{
    // The paragraph's default text style decides for rvsDefStyle; blue on silver fills the box.
    style.ParaStyles()[0].DefStyleNo = kBlueOnSilver;
    tab.TabTextStyle = rvsDefStyle;
    drawItem.Width = 20;
    PaintItem(tab, 5, 6, drawItem, style, States({}), canvas);
    // The fill covers the tab box: x 5..25 from its Width of 20, and y 6..16 from the draw height
    // of 10.
    EXPECT_EQ(Lines(canvas, "fill"), std::vector<std::string>{"fill 5,6,25,16 #C0C0C0"});
    canvas.ClearLog();
    // A focused selection replaces the style's background with SelColor over the same box.
    PaintItem(tab, 5, 6, drawItem, style, States({idsSelected, idsControlFocused}), canvas);
    EXPECT_EQ(Lines(canvas, "fill"), std::vector<std::string>{"fill 5,6,25,16 #800000"});
}

TEST_F(TabFixture, UnderlinedTabDrawsItsUnderlineAcross)
{
    style.TextStyles()[smallStyle].Style.Include(fsUnderline);
    style.TextStyles()[smallStyle].UnderlineColor = clGreen;
    drawItem.Width = 20;
    PaintItem(tab, 10, 0, drawItem, style, States({}), canvas);
    // Outline metrics of an em of 8: underscore 1 pixel at -1, centre 0 + 8 + 1 = 9.
    EXPECT_EQ(Lines(canvas, "line"), std::vector<std::string>{"line 9,9,31,9 pen=#008000/1"});
}

// ---- Horizontal lines -----------------------------------------------------------------------

TEST_F(ItemPaint, DotsAndDashesOfThicknessZeroDrawNothing)
{
    for (uint8_t kind : {3, 4}) {
        TRVBreakItemInfo line(noData);
        line.LineKind = kind;
        line.Thickness = 0;
        line.LineColor = clRed;
        canvas.ClearLog();
        // With thickness zero, neither line kind records any draw call at all, not even an empty
        // fill.
        PaintItemFullWidth(line, 0, 400, 0, drawItem, {0, 0, 400, 400}, style, States({}), canvas);
        EXPECT_TRUE(canvas.Log().empty()) << int(kind);
    }
}

TEST_F(ItemPaint, LongDottedLineRecordsOnlyVisibleDots)
{
    TRVBreakItemInfo line(noData);
    line.LineKind = 3;
    line.Thickness = 2;
    line.LineColor = clRed;
    // A line from -100000 to 100000 seen through 0..40: dots every 4 pixels from -99995, so the
    // first one reaching in starts at 1.
    PaintItemFullWidth(line, -100000, 100000, 0, drawItem, {0, 0, 40, 40}, style, States({}), canvas);
    const std::vector<std::string> dots = Lines(canvas, "fill");
    // Each dot is a 2 x 2 fill, set by the thickness, on rows 4..6. Only the ten dots inside the
    // 40-wide clip (x 1 through 37) are recorded, instead of the 50,000 along the whole line.
    ASSERT_EQ(dots.size(), 10u);
    EXPECT_EQ(dots.front(), "fill 1,4,3,6 #0000FF");
    EXPECT_EQ(dots.back(), "fill 37,4,39,6 #0000FF");
}

} // namespace
} // namespace vellum::testing
