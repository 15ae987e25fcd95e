// Highlighted ranges (found text) on the recording canvas: filled under the text of each piece
// they reach into, in one colour, the current one in another, and never changing the selection.
#include "paint_test_util.h"

namespace vellum::testing {
namespace {

TEST(HighlightPaint, RangesAcrossPiecesUnderTheText)
{
    PaintDoc doc;
    doc.Text(u"abcdef").More(u"ghij").Text(u"klm").Format();
    const std::string plain = doc.Paint();
    doc.data.SetHighlights({{{0, 2}, {1, 3}, false}, {{1, 4}, {1, 5}, true}, {{2, 1}, {2, 2}, false}});
    const std::string dump = doc.Paint();
    // Narrow characters are 6 pixels wide from x 5: "b" to "f" is 11-41, "g" and "h" 41-53, "j"
    // (the current match) 59-65, "k" on the second line 5-11; each fill precedes its piece's text.
    EXPECT_EQ(dump, "fill 11,5,41,21 #66EEFF\n"
                    "textW 5,5 \"abcdef\" font=Arial/-13 color=sys8 back=none\n"
                    "fill 41,5,53,21 #66EEFF\n"
                    "fill 59,5,65,21 #33A0FF\n"
                    "textW 41,5 \"ghij\" font=Arial/-13 color=sys8 back=none\n"
                    "fill 5,21,11,37 #66EEFF\n"
                    "textW 5,21 \"klm\" font=Arial/-13 color=sys8 back=none\n");
    EXPECT_EQ(doc.data.SelectionIsEmpty(), true);
    doc.data.SetHighlights({});
    EXPECT_EQ(doc.Paint(), plain);
}

// A run with a background of its own (as inserted text in a comparison) would hide the highlight
// filled under it: the highlighted characters are drawn again on a fresh fill, the run's own
// background left out there, and the current match keeps its colour. Runs without a background
// paint as before.
TEST(HighlightPaint, ShowsOnRunsWithTheirOwnBackground)
{
    const struct {
        int32_t styleNo;
        bool drawnAgain;
    } cases[] = {{0, false}, {5, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.styleNo);
        PaintDoc doc;
        doc.Text(u"abcdef", c.styleNo).Format();
        doc.data.SetHighlights({{{0, 2}, {0, 4}, true}});
        const std::string dump = doc.Paint();
        const std::string fill = "fill 11,5,23,21 #33A0FF\n";
        const size_t first = dump.find(fill);
        ASSERT_NE(first, std::string::npos) << dump;
        const size_t again = dump.find(fill, first + 1);
        EXPECT_EQ(again != std::string::npos, c.drawnAgain) << dump;
        if (c.drawnAgain) {
            // After the run's own text: the fill, then "bc" alone on a clear background.
            EXPECT_LT(dump.find("\"abcdef\""), again) << dump;
            EXPECT_NE(dump.find("\"bc\"", again), std::string::npos) << dump;
            EXPECT_NE(dump.find("back=none", again), std::string::npos) << dump;
        }
    }
}

} // namespace
} // namespace vellum::testing
