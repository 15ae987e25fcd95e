// Where printed pages break, and one page's part painted below its heading.
#include "paint_test_util.h"

#include "vellum/paint/page_split.h"

namespace vellum::testing {
namespace {

// Paragraphs of one line each: 16 rows high, the first at row 5 (the document's margin).
PaintDoc& Paragraphs(PaintDoc& doc, int count)
{
    for (int i = 1; i <= count; ++i)
        doc.Text(u"p" + std::u16string(1, char16_t(u'0' + i)));
    return doc.Format();
}

TEST(PageSplit, BreaksBetweenLinesAndCutsOnlyWhatIsTallerThanAPage)
{
    struct Case {
        const char* name;
        int paragraphs;
        int32_t pageHeight;
        std::vector<PageSlice> pages;
    };
    // Lines take rows 5-21, 21-37, 37-53, 53-69, 69-85, 85-101.
    const Case cases[] = {
        {"all on one page", 6, 1000, {{0, 101}}},
        {"exactly one page", 6, 101, {{0, 101}}},
        {"the third line does not fit", 6, 50, {{0, 37}, {37, 85}, {85, 101}}},
        {"a line a page, the first cut below the margin", 3, 20, {{0, 20}, {20, 37}, {37, 53}}},
        {"empty", 0, 50, {{0, 0}}},
    };
    for (const Case& c : cases) {
        PaintDoc doc;
        Paragraphs(doc, c.paragraphs);
        EXPECT_EQ(SplitIntoPages(doc.data, c.pageHeight), c.pages) << c.name;
    }
}

TEST(PageSplit, APictureTallerThanAPageIsCutAtThePageHeight)
{
    PaintDoc doc;
    doc.Text(u"abc").Text(u"x").Picture(20, 300).Text(u"def").Format();
    const std::vector<PageSlice> pages = SplitIntoPages(doc.data, 100);
    ASSERT_GE(pages.size(), 4u);
    EXPECT_EQ(pages.front().top, 0);
    for (size_t i = 0; i < pages.size(); ++i) {
        EXPECT_LE(pages[i].bottom - pages[i].top, 100) << i;
        if (i > 0) {
            EXPECT_EQ(pages[i].top, pages[i - 1].bottom) << i;
        }
    }
    // The first page ends where the picture's line starts, below "abc".
    EXPECT_EQ(pages[0].bottom, 21);
    EXPECT_EQ(pages.back().bottom, doc.data.DrawItems()[doc.data.DrawItems().Count() - 1].Bottom());
}

TEST(PageSplit, PaintsTheSliceBelowTheHeadingAndNothingOutsideIt)
{
    PaintDoc doc;
    Paragraphs(doc, 6);
    doc.canvas.ClearLog();
    int overlays = 0;
    PaintPageSlice(doc.data, {37, 85}, 30, doc.canvas, [&](platform::Canvas& canvas) {
        ++overlays;
        // The overlay draws at the scroll position, which puts row 37 at canvas row 30.
        EXPECT_EQ(doc.data.GetVScrollPos(), 7);
        canvas.FillRect({0, 37 - doc.data.GetVScrollPos(), 1, 38 - doc.data.GetVScrollPos()}, clRed);
    });
    const std::string dump = doc.canvas.Dump();
    EXPECT_EQ(overlays, 1);
    EXPECT_NE(dump.find("clip push\nclip 0,30,400,78 -> 0,30,400,78\n"), std::string::npos) << dump;
    EXPECT_NE(dump.find("textW 5,30 \"p3\""), std::string::npos) << dump;
    EXPECT_NE(dump.find("textW 5,46 \"p4\""), std::string::npos) << dump;
    EXPECT_NE(dump.find("textW 5,62 \"p5\""), std::string::npos) << dump;
    // The lines of the pages before and after are left to them, not only clipped.
    EXPECT_EQ(dump.find("\"p2\""), std::string::npos) << dump;
    EXPECT_EQ(dump.find("\"p6\""), std::string::npos) << dump;
    EXPECT_NE(dump.find("fill 0,30,1,31"), std::string::npos) << dump;
    EXPECT_EQ(dump.substr(dump.size() - 9), "clip pop\n");
}

} // namespace
} // namespace vellum::testing
