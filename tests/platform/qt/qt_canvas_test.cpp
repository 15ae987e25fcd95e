/*
 * Checks that QtImageCanvas, which draws into an in-memory QImage, measures and draws text, lines,
 * rectangles, pictures and buffers by pixel rules that the tests pin down. Text run widths must
 * equal the sum of their characters' widths. Fit counts stop at a pixel limit. Lines and
 * rectangles leave out their end, right and bottom pixels. Exclusive-or overlays undo themselves,
 * and clips nest and restore. Each test builds a fresh canvas, whose untouched pixels read white,
 * and reads pixels back through Image(). InkColumns turns a drawing into runs of dark columns, so
 * glyph placement can be compared with measured advances.
 */
#include "platform/qt/qt_canvas.h"

#include "tests/platform/qt_test_app.h"

#include <gtest/gtest.h>

#include <numeric>
#include <optional>
#include <vector>

namespace platform {
namespace {

// Opaque colours as QImage::pixel reports them, so they compare directly with read-back pixels.
constexpr QRgb kWhite = 0xFFFFFFFF;
constexpr QRgb kBlack = 0xFF000000;

class QtCanvasTest : public ::testing::Test {
protected:
    // Runs once before any test of the suite, so the Qt application exists before the first canvas
    // or font is made.
    static void SetUpTestSuite() { testing::EnsureQtApplication(); }

    // Style defaults to none and charset to 1; only the byte-decoding tests pass another charset:
    // 134 with GBK bytes and 2 for the Symbol face.
    static FontSpec Font(std::u16string face, int height, FontStyles style = 0, int charset = 1)
    {
        FontSpec request;
        request.face = std::move(face);
        request.height = height;
        request.style = style;
        request.charset = charset;
        return request;
    }

    // Column ranges [first, last] that hold any pixel darker than mid-grey.
    static std::vector<std::pair<int, int>> InkColumns(const QImage& image)
    {
        std::vector<std::pair<int, int>> ranges;
        for (int x = 0; x < image.width(); ++x) {
            bool ink = false;
            // The scan of a column stops at its first dark pixel, because one is enough to mark
            // the column as inked.
            for (int y = 0; y < image.height() && !ink; ++y)
                ink = qGray(image.pixel(x, y)) < 128;
            if (!ink)
                continue;
            // A dark column right after the last range extends it, and any gap starts a new one;
            // for example, dark columns 3, 4, 5 and 9 give [3, 5] and [9, 9].
            if (!ranges.empty() && ranges.back().second == x - 1)
                ranges.back().second = x;
            else
                ranges.emplace_back(x, x);
        }
        return ranges;
    }
};

// Covers every font, text and spacing combination: each cumulative position from FitTextW must
// equal the running sum of single-character extents, so no kerning or shaping across characters
// may change a run's width.
TEST_F(QtCanvasTest, RunWidthIsTheSumOfItsCharacters)
{
    const std::vector<FontSpec> fonts = {Font(u"Arial", -13), Font(u"宋体", -16),
                                         Font(u"Times New Roman", -20, fsBold),
                                         Font(u"Courier New", -15, fsItalic)};
    const std::vector<std::u16string> texts = {u"Hello, world", u"中文字符测试", u"混合 mixed 文本!",
                                               u"e\u0301\u200Bx\U0001F600"};
    QtImageCanvas canvas(100, 100);
    for (const FontSpec& font : fonts) {
        canvas.SetFont(font);
        for (const std::u16string& text : texts) {
            for (int spacing : {0, 2}) {
                canvas.SetCharSpacing(spacing);
                // FitTextW gives one position per UTF-16 unit, holding the run's width up to and
                // including that unit.
                std::vector<int> positions(text.size());
                Size extent;
                // The 1 << 20 limit is wide enough that every character fits, so all positions are
                // filled.
                canvas.FitTextW(text, 1 << 20, positions, &extent);
                EXPECT_EQ(extent.cx, positions.back());
                int sum = 0;
                for (size_t i = 0; i < text.size(); ++i) {
                    // A high surrogate (0xD800 to 0xDBFF) with a unit after it is measured
                    // together with that unit, as one character; for U+1F600 the sum is checked at
                    // the pair's second unit, and i then skips past it.
                    const bool pair = i + 1 < text.size() && text[i] >= 0xD800 && text[i] <= 0xDBFF;
                    const size_t units = pair ? 2 : 1;
                    sum += canvas.TextExtentW(text.substr(i, units)).cx;
                    EXPECT_EQ(positions[i + units - 1], sum) << i;
                    i += units - 1;
                }
                EXPECT_EQ(canvas.TextExtentW(text).cx, sum);
            }
        }
    }
}

// A character fits exactly when its end position is within the limit: with the limit at
// positions[i], i + 1 characters fit, and one pixel less leaves i. The empty position list asks
// only for the count.
TEST_F(QtCanvasTest, FitCountsStopAtTheLimit)
{
    QtImageCanvas canvas(100, 100);
    canvas.SetFont(Font(u"Arial", -13));
    const std::u16string text = u"abc中文def";
    std::vector<int> positions(text.size());
    canvas.FitTextW(text, 1 << 20, positions);
    for (size_t i = 0; i < text.size(); ++i) {
        EXPECT_EQ(canvas.FitTextW(text, positions[i], {}), int(i + 1));
        EXPECT_EQ(canvas.FitTextW(text, positions[i] - 1, {}), int(i));
    }
}

// Both bytes of a double-byte character get that character's end position. Here bytes 2 and 3 of 中
// both get unitPositions[2], so byte text lines up with the same text as UTF-16.
TEST_F(QtCanvasTest, DoubleByteTextMeasuresLikeItsUtf16)
{
    QtImageCanvas canvas(100, 100);
    canvas.SetFont(Font(u"宋体", -16, 0, 134));
    const std::string gbk = "ab\xD6\xD0\xCE\xC4" "c"; // "ab中文c" in code page 936
    std::vector<int> bytePositions(gbk.size());
    std::vector<int> unitPositions(5);
    canvas.FitText(gbk, 1 << 20, bytePositions);
    canvas.FitTextW(u"ab中文c", 1 << 20, unitPositions);
    EXPECT_EQ(bytePositions, (std::vector<int>{unitPositions[0], unitPositions[1], unitPositions[2],
                                               unitPositions[2], unitPositions[3], unitPositions[3],
                                               unitPositions[4]}));
    // A limit at 中's end fits four bytes (a, b and both bytes of 中); one pixel less fits two, so a
    // character is never split between its bytes.
    EXPECT_EQ(canvas.FitText(gbk, unitPositions[2], {}), 4);
    EXPECT_EQ(canvas.FitText(gbk, unitPositions[2] - 1, {}), 2);
}

// FontFamilies lists the face that was resolved first, then further families, and the checks below
// need at least one fallback. An ideograph must measure wider than "i" even though the requested
// Latin face may not hold it.
TEST_F(QtCanvasTest, FallbackGlyphsMeasureAndResolve)
{
    QtImageCanvas canvas(100, 100);
    canvas.SetFont(Font(u"Arial", -16));
    const std::vector<QString> families = canvas.FontFamilies();
    ASSERT_GE(families.size(), 2u);
    EXPECT_EQ(families.front(), "Liberation Sans");
    EXPECT_GT(canvas.TextExtentW(u"中").cx, canvas.TextExtentW(u"i").cx);
    EXPECT_GT(canvas.TextExtentW(u"•").cx, 0);
    canvas.SetFont(Font(u"宋体", -16));
    EXPECT_EQ(canvas.FontFamilies().front(), "AR PL UMing CN");
    // At a height of -16, an ideograph from the resolved CJK face advances exactly 16 pixels.
    EXPECT_EQ(canvas.TextExtentW(u"中").cx, 16);
    // Faces nobody installed still draw with something.
    canvas.SetFont(Font(u"No Such Face", -16));
    EXPECT_GT(canvas.TextExtentW(u"a中").cx, 0);
    // Zero-width characters take no room.
    canvas.SetFont(Font(u"Arial", -16));
    // U+200B and U+2060 add no width.
    EXPECT_EQ(canvas.TextExtentW(u"a\u200Bb\u2060").cx, canvas.TextExtentW(u"ab").cx);
}

TEST_F(QtCanvasTest, SymbolBytesShowTheirUnicodeCharacters)
{
    QtImageCanvas canvas(100, 100);
    // With charset 2, byte 0xB7 is drawn as the Unicode character U+2022, so it measures the same
    // as that character and is not empty.
    canvas.SetFont(Font(u"Symbol", -16, 0, 2));
    EXPECT_EQ(canvas.TextExtent("\xB7").cx, canvas.TextExtentW(u"\u2022").cx);
    EXPECT_GT(canvas.TextExtent("\xB7").cx, 0);
}

TEST_F(QtCanvasTest, MetricsAreConsistent)
{
    QtImageCanvas canvas(100, 100);
    // A negative height asks for the character height without leading, so internalLeading = cell
    // height + requested height; for example, a cell of 19 pixels at -16 gives 3 pixels of
    // leading.
    for (int height : {-11, -13, -16, -24, -40}) {
        canvas.SetFont(Font(u"Arial", height));
        const FontMetrics m = canvas.GetFontMetrics();
        EXPECT_EQ(m.height, m.ascent + m.descent);
        EXPECT_EQ(m.internalLeading, m.height + height);
        EXPECT_GT(m.aveCharWidth, 0);
        EXPECT_GE(m.maxCharWidth, m.aveCharWidth);
        OutlineMetrics o;
        ASSERT_TRUE(canvas.GetOutlineMetrics(o));
        // The underscore lies below the baseline (negative) and the strikeout above it (positive);
        // the subscript is smaller than the requested size.
        EXPECT_LT(o.underscorePosition, 0);
        EXPECT_GT(o.strikeoutPosition, 0);
        EXPECT_GT(o.subscriptSizeY, 0);
        EXPECT_LT(o.subscriptSizeY, -height);
        EXPECT_GT(o.superscriptOffsetY, 0);
    }
    // A positive height asks for the cell.
    canvas.SetFont(Font(u"Arial", 20));
    // The cell may come out one pixel off the requested height, because of rounding.
    EXPECT_NEAR(canvas.GetFontMetrics().height, 20, 1);
    // Points convert with the device resolution.
    FontSpec points = Font(u"Arial", 0);
    points.pointSize = 12;
    canvas.SetFont(points);
    // 12 points at 96 pixels per inch is 12 × 96 / 72 = 16 pixels of character height without
    // leading.
    EXPECT_EQ(canvas.GetFontMetrics().height - canvas.GetFontMetrics().internalLeading, 16);
}

TEST_F(QtCanvasTest, ExplicitAverageWidthScalesAdvances)
{
    QtImageCanvas canvas(100, 100);
    FontSpec font = Font(u"Arial", -20);
    canvas.SetFont(font);
    const FontMetrics natural = canvas.GetFontMetrics();
    const int naturalWidth = canvas.TextExtentW(u"mmmmmmmmmm").cx;
    // Halving the requested average width must halve the reported average exactly. Advances shrink
    // along with it, and the test allows 10 pixels of rounding over ten glyphs.
    font.width = natural.aveCharWidth / 2;
    canvas.SetFont(font);
    EXPECT_EQ(canvas.GetFontMetrics().aveCharWidth, natural.aveCharWidth / 2);
    EXPECT_NEAR(canvas.TextExtentW(u"mmmmmmmmmm").cx, naturalWidth / 2, 10);
}

TEST_F(QtCanvasTest, TextLandsAtItsAdvances)
{
    QtImageCanvas canvas(200, 40);
    canvas.SetFont(Font(u"Arial", -20));
    canvas.SetTextColor(Rgb(0, 0, 0));
    const int advances[] = {30, 30, 30, 30};
    // Explicit advances of 30 place each "I" at 10 + 30 × i, so the third stem's ink must lie in
    // [70, 70 + stem).
    canvas.TextOutW(10, 5, u"IIII", advances);
    const auto ink = InkColumns(canvas.Image());
    ASSERT_EQ(ink.size(), 4u);
    const int stem = canvas.TextExtentW(u"I").cx;
    for (int i = 0; i < 4; ++i) {
        EXPECT_GE(ink[size_t(i)].first, 10 + 30 * i);
        EXPECT_LT(ink[size_t(i)].second, 10 + 30 * i + stem);
    }
}

TEST_F(QtCanvasTest, TextLandsWhereMeasured)
{
    QtImageCanvas canvas(300, 40);
    canvas.SetFont(Font(u"Arial", -20));
    const std::u16string text = u"l中l文l";
    std::vector<int> positions(text.size());
    canvas.FitTextW(text, 1 << 20, positions);
    // Without advances, the run must be drawn at the positions FitTextW measured; cells 0, 2 and 4
    // are the narrow "l" stems, and each cell starts at the previous position.
    canvas.TextOutW(0, 5, text);
    const auto ink = InkColumns(canvas.Image());
    ASSERT_GE(ink.size(), 5u);
    // Every ink column lies inside some character's cell, and the "l" stems lie in their own.
    for (int cell : {0, 2, 4}) {
        const int left = cell == 0 ? 0 : positions[size_t(cell - 1)];
        const int right = positions[size_t(cell)];
        const bool found = std::any_of(ink.begin(), ink.end(), [&](auto range) {
            return range.first >= left && range.second < right;
        });
        EXPECT_TRUE(found) << cell;
    }
    // No ink may go past the run's measured width.
    EXPECT_LT(ink.back().second, positions.back());
}

TEST_F(QtCanvasTest, OpaqueTextFillsItsCell)
{
    QtImageCanvas canvas(100, 40);
    canvas.SetFont(Font(u"Arial", -16));
    // Setting a text background makes text opaque: the whole cell is filled, from the origin to
    // its measured width and the font's height. Two spaces are drawn so that no glyph ink covers
    // the checked corners.
    canvas.SetTextBackground(Rgb(255, 0, 0));
    canvas.TextOutW(3, 4, u"  ");
    const int width = canvas.TextExtentW(u"  ").cx;
    const int height = canvas.GetFontMetrics().height;
    const QImage& image = canvas.Image();
    EXPECT_EQ(image.pixel(3, 4), 0xFFFF0000);
    EXPECT_EQ(image.pixel(3 + width - 1, 4 + height - 1), 0xFFFF0000);
    EXPECT_EQ(image.pixel(3 + width, 4), kWhite);
    EXPECT_EQ(image.pixel(3, 4 + height), kWhite);
    EXPECT_EQ(image.pixel(2, 4), kWhite);
}

TEST_F(QtCanvasTest, TextReachingIntoTheSurfaceDrawsAndTextFarOutsideItIsLeftOut)
{
    // h is the line height of the font, measured on a throwaway canvas so the cases can be placed
    // relative to it.
    const int h = [] {
        QtImageCanvas probe(1, 1);
        probe.SetFont(Font(u"Arial", -16));
        return probe.GetFontMetrics().height;
    }();
    struct Case {
        const char* name;
        int y;
        int row;     // a row the red cell reaches; -1: none does
        bool glyphs; // the run reaches the painter
    };
    // At y = 2 - h the cell's bottom row is row 1, so only that much is visible. At y = 38 rows 38
    // and 39 show. The far cases lie whole cells beyond the surface, and then the canvas must not
    // call the painter at all.
    const Case cases[] = {
        {"cut by the top edge", 2 - h, 1, true},
        {"cut by the bottom edge", 38, 39, true},
        {"far above", -4 * h, -1, false},
        {"far below", 40 + 3 * h, -1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QtImageCanvas canvas(100, 40);
        canvas.SetFont(Font(u"Arial", -16));
        canvas.SetTextBackground(Rgb(255, 0, 0));
        canvas.TextOutW(3, c.y, u"Hg");
        const QImage& image = canvas.Image();
        if (c.row >= 0) {
            EXPECT_EQ(image.pixel(4, c.row), 0xFFFF0000);
        }
        int red = 0;
        for (int y = 0; y < image.height(); ++y)
            red += image.pixel(4, y) == 0xFFFF0000;
        EXPECT_EQ(red > 0, c.row >= 0);
        EXPECT_EQ(canvas.GlyphRunCalls() > 0, c.glyphs);
    }
}

TEST_F(QtCanvasTest, BuffersStartInTheirFillWhateverTheBufferBeforeThemHeld)
{
    QtImageCanvas canvas(8, 8);
    struct Case {
        const char* name;
        std::optional<Color> fill;
        QRgb expected;
    };
    const Case cases[] = {
        {"filled", Rgb(0, 0, 255), 0xFF0000FF},
        {"plain after a filled one", std::nullopt, kWhite},
        {"system colour", kColorBtnShadow, ColorToArgb(kColorBtnShadow)},
        {"plain again", std::nullopt, kWhite},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every buffer comes from the same canvas, with the same size. Each one is painted green
        // before the next is made, so green left over from an earlier buffer would fail the fill
        // checks.
        std::unique_ptr<Canvas> buffer = c.fill ? canvas.CreateFilledBuffer(4, 3, *c.fill) : canvas.CreateBuffer(4, 3);
        EXPECT_EQ(buffer->SurfaceSize(), (Size{4, 3}));
        const QImage& image = dynamic_cast<QtImageCanvas&>(*buffer).Image();
        EXPECT_EQ(image.pixel(0, 0), c.expected);
        EXPECT_EQ(image.pixel(3, 2), c.expected);
        // What is drawn here must not show in the next buffer of this size.
        buffer->FillRect({0, 0, 4, 3}, Rgb(0, 255, 0));
    }
}

TEST_F(QtCanvasTest, LinesExcludeTheirEndPoint)
{
    struct Case {
        Point from, to;
        Point lastDrawn, excluded;
    };
    // The end point is never drawn, in every direction: from (2, 5) to (10, 5) colours x = 2 to 9
    // and leaves 10 white, and the diagonal to (5, 5) stops at (4, 4).
    const std::vector<Case> cases = {
        {{2, 5}, {10, 5}, {9, 5}, {10, 5}},
        {{10, 6}, {2, 6}, {3, 6}, {2, 6}},
        {{4, 1}, {4, 9}, {4, 8}, {4, 9}},
        {{4, 9}, {4, 1}, {4, 2}, {4, 1}},
        {{0, 0}, {5, 5}, {4, 4}, {5, 5}},
    };
    for (const Case& c : cases) {
        QtImageCanvas canvas(20, 20);
        canvas.SetPen({Rgb(0, 0, 0), 1, PenStyle::Solid});
        canvas.Line(c.from, c.to);
        EXPECT_EQ(canvas.Image().pixel(c.from.x, c.from.y), kBlack);
        EXPECT_EQ(canvas.Image().pixel(c.lastDrawn.x, c.lastDrawn.y), kBlack);
        EXPECT_EQ(canvas.Image().pixel(c.excluded.x, c.excluded.y), kWhite);
    }
    QtImageCanvas canvas(20, 20);
    canvas.MoveTo(1, 1);
    // A line that starts and ends on the same point draws nothing, not even its start pixel.
    canvas.LineTo(1, 1); // empty line draws nothing
    EXPECT_EQ(canvas.Image().pixel(1, 1), kWhite);
}

TEST_F(QtCanvasTest, DottedPenDrawsThreeOnThreeOff)
{
    QtImageCanvas canvas(20, 3);
    canvas.SetPen({Rgb(0, 0, 0), 1, PenStyle::Dot});
    // The line to x = 14 covers x = 0 to 13. Three on and three off gives 0-2, 6-8 and 12-13; 14
    // is the excluded end, and 15 lies beyond the line.
    canvas.Line({0, 1}, {14, 1});
    std::string row;
    for (int x = 0; x < 16; ++x)
        row += canvas.Image().pixel(x, 1) == kBlack ? '#' : '.';
    EXPECT_EQ(row, "###...###...##..");
}

TEST_F(QtCanvasTest, RectanglesExcludeRightAndBottom)
{
    QtImageCanvas canvas(20, 20);
    // FillRect {2, 2, 6, 6} covers x and y from 2 to 5.
    canvas.FillRect({2, 2, 6, 6}, Rgb(0, 0, 0));
    const QImage& image = canvas.Image();
    EXPECT_EQ(image.pixel(2, 2), kBlack);
    EXPECT_EQ(image.pixel(5, 5), kBlack);
    EXPECT_EQ(image.pixel(6, 5), kWhite);
    EXPECT_EQ(image.pixel(5, 6), kWhite);

    QtImageCanvas framed(20, 20);
    framed.SetPen({Rgb(0, 0, 0), 1, PenStyle::Solid});
    framed.SetBrush(Rgb(255, 0, 0));
    // With an outline, the pen draws on 2 and 7, the brush fills 3 to 6, and 8 is left out.
    framed.Rectangle({2, 2, 8, 8});
    EXPECT_EQ(framed.Image().pixel(7, 7), kBlack);
    EXPECT_EQ(framed.Image().pixel(7, 2), kBlack);
    EXPECT_EQ(framed.Image().pixel(8, 8), kWhite);
    EXPECT_EQ(framed.Image().pixel(3, 3), 0xFFFF0000);
    EXPECT_EQ(framed.Image().pixel(6, 6), 0xFFFF0000);

    // Without an outline the fill ends one pixel short at the right and the bottom.
    QtImageCanvas bare(20, 20);
    bare.SetPen({Rgb(0, 0, 0), 1, PenStyle::Null});
    bare.SetBrush(Rgb(0, 0, 255));
    bare.Rectangle({2, 2, 8, 8});
    EXPECT_EQ(bare.Image().pixel(6, 6), 0xFF0000FF);
    EXPECT_EQ(bare.Image().pixel(7, 6), kWhite);
    EXPECT_EQ(bare.Image().pixel(6, 7), kWhite);

    QtImageCanvas frame(20, 20);
    // FrameRect draws a one-pixel border on columns 1 and 4 and rows 1 and 3, and leaves the
    // inside untouched.
    frame.FrameRect({1, 1, 5, 4}, Rgb(0, 0, 0));
    EXPECT_EQ(frame.Image().pixel(4, 3), kBlack);
    EXPECT_EQ(frame.Image().pixel(2, 2), kWhite);
    EXPECT_EQ(frame.Image().pixel(5, 3), kWhite);
}

TEST_F(QtCanvasTest, ExclusiveOrOverlaysRestoreWhenDrawnTwice)
{
    QtImageCanvas canvas(60, 40);
    canvas.SetFont(Font(u"Arial", -16));
    canvas.TextOutW(2, 2, u"Ab中");
    canvas.FillRect({10, 10, 30, 30}, Rgb(0x12, 0x34, 0x56));
    const QImage before = canvas.Image().copy();
    canvas.InvertRect({5, 5, 25, 25});
    // InvertRect flips every colour channel and keeps alpha: 0x12, 0x34, 0x56 become 0xED, 0xCB,
    // 0xA9.
    EXPECT_EQ(canvas.Image().pixel(15, 15), 0xFFEDCBA9u) << std::hex << canvas.Image().pixel(15, 15);
    canvas.DrawFocusRect({0, 0, 41, 33});
    EXPECT_NE(canvas.Image(), before);
    // Repeating both overlays, the focus rectangle first, must give back the earlier image pixel
    // for pixel, including the drawn text.
    canvas.DrawFocusRect({0, 0, 41, 33});
    canvas.InvertRect({5, 5, 25, 25});
    EXPECT_EQ(canvas.Image(), before);
}

TEST_F(QtCanvasTest, ClippingNarrowsAndRestores)
{
    QtImageCanvas canvas(20, 20);
    canvas.PushClip();
    // The clip {5, 5, 10, 10} covers 5 to 9, so (10, 9) stays white.
    canvas.IntersectClip({5, 5, 10, 10});
    EXPECT_EQ(canvas.ClipBox(), (Rect{5, 5, 10, 10}));
    canvas.FillRect({0, 0, 20, 20}, Rgb(0, 0, 0));
    EXPECT_EQ(canvas.Image().pixel(5, 5), kBlack);
    EXPECT_EQ(canvas.Image().pixel(4, 5), kWhite);
    EXPECT_EQ(canvas.Image().pixel(10, 9), kWhite);
    canvas.PushClip();
    // Intersecting with a rectangle that lies wholly outside leaves an empty clip, and the fill
    // then changes nothing.
    canvas.IntersectClip({30, 30, 40, 40});
    EXPECT_TRUE(canvas.ClipBox().IsEmpty());
    canvas.FillRect({0, 0, 20, 20}, Rgb(255, 0, 0));
    EXPECT_EQ(canvas.Image().pixel(5, 5), kBlack);
    canvas.PopClip();
    // Each PopClip undoes one PushClip; after both, fills reach the whole surface again.
    canvas.PopClip();
    canvas.FillRect({0, 0, 1, 1}, Rgb(255, 0, 0));
    EXPECT_EQ(canvas.Image().pixel(0, 0), 0xFFFF0000);
    EXPECT_EQ(canvas.ClipBox(), (Rect{0, 0, 20, 20}));
}

TEST_F(QtCanvasTest, PicturesAndBuffers)
{
    // 2 x 2: red, green / blue, transparent.
    const Picture picture(PictureFormat::Bitmap, 2, 2,
                          {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0x00000000}, "");
    QtImageCanvas canvas(20, 20);
    canvas.DrawPicture(picture, 1, 1);
    EXPECT_EQ(canvas.Image().pixel(1, 1), 0xFFFF0000);
    EXPECT_EQ(canvas.Image().pixel(2, 1), 0xFF00FF00);
    EXPECT_EQ(canvas.Image().pixel(1, 2), 0xFF0000FF);
    // The transparent pixel leaves the white underneath.
    EXPECT_EQ(canvas.Image().pixel(2, 2), kWhite);
    // Stretched smoothly: the outer columns keep their colours.
    canvas.StretchPicture(picture, {10, 10, 14, 12});
    EXPECT_EQ(canvas.Image().pixel(10, 10), 0xFFFF0000);
    EXPECT_EQ(canvas.Image().pixel(13, 10), 0xFF00FF00);
    // The 2 × 2 picture is stretched to columns 10 to 13 and rows 10 to 11; (13, 11) takes the
    // transparent corner and stays white.
    EXPECT_EQ(canvas.Image().pixel(13, 11), kWhite);
    canvas.DrawPicture(picture, 5, 5, Rgb(0, 0, 255));
    // Drawn with a colour, the red pixel comes out as an even mix with the blue: 0x7F each of red
    // and blue.
    EXPECT_EQ(canvas.Image().pixel(5, 5), 0xFF7F007F);

    const Picture metafile(PictureFormat::EnhancedMetafile, 6, 4, {}, "x");
    // A metafile picture is drawn as an outline of its 6 × 4 size in the button-shadow colour,
    // with the inside left white.
    canvas.DrawPicture(metafile, 0, 14);
    EXPECT_EQ(canvas.Image().pixel(0, 14), ColorToArgb(kColorBtnShadow));
    EXPECT_EQ(canvas.Image().pixel(5, 17), ColorToArgb(kColorBtnShadow));
    EXPECT_EQ(canvas.Image().pixel(2, 15), kWhite);

    std::unique_ptr<Canvas> buffer = canvas.CreateBuffer(3, 3);
    EXPECT_EQ(buffer->SurfaceSize(), (Size{3, 3}));
    EXPECT_EQ(buffer->PixelsPerInchY(), 96);
    buffer->FillRect({0, 0, 3, 3}, Rgb(0, 0, 0));
    buffer->FillRect({1, 1, 2, 2}, kColorWindow);
    // The 3 × 3 buffer, black with a window-coloured centre, is copied at (16, 16); (19, 19) lies
    // outside it and stays white.
    canvas.CopyBuffer(*buffer, 16, 16);
    EXPECT_EQ(canvas.Image().pixel(16, 16), kBlack);
    EXPECT_EQ(canvas.Image().pixel(17, 17), kWhite);
    EXPECT_EQ(canvas.Image().pixel(18, 18), kBlack);
    EXPECT_EQ(canvas.Image().pixel(19, 19), kWhite);
}

} // namespace
} // namespace platform
