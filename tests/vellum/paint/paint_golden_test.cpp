// Painting cases compared as draw-call dumps with tests/golden/paint/expected/.
#include "paint_test_util.h"

#include <functional>

namespace vellum::testing {
namespace {

// One golden case: NAME is both the test's parameter name and the stem of its expected dump
// paint/expected/NAME.txt, and PAINT builds, formats and paints a fresh document on each call,
// returning the canvas dump.
struct GoldenCase {
    const char* name;
    std::function<std::string()> paint;
};

// Gives every piece after the first of the first line the gap GAP, as justification does.
void Justify(FixedClientData& data, int32_t gap)
{
    TRVDrawLines& items = data.DrawItems();
    int32_t shift = 0;
    // Walks from draw item 1 and stops at the first item that starts a line, so only the later
    // pieces of the first line change. Each piece takes the gap inside its width and moves right
    // by the gaps already added before it: with GAP 5 and three pieces, piece 1 keeps its Left and
    // grows by 5, while piece 2 moves by 5 and grows by 5.
    for (int32_t no = 1; no < items.Count() && !items[no].IsFirstOfLine(); ++no) {
        items[no].Left += shift;
        items[no].GapBefore = gap;
        items[no].Width += gap;
        shift += gap;
    }
}

// Sets both the active and the inactive selection colour pairs, so the dump shows which pair
// FOCUSED picks; SELTEXT also lets clNone stand as the active selection text colour.
std::string HalfSelected(bool focused, platform::Color selText)
{
    PaintDoc doc;
    doc.style.SelColor = clNavy;
    doc.style.SelTextColor = selText;
    doc.style.InactiveSelColor = clGray;
    doc.style.InactiveSelTextColor = clSilver;
    doc.Text(u"Hello world").Format();
    PaintArgs args;
    args.controlFocused = focused;
    // Start and end both lie in draw item 0, so only offsets 3 to 8 of the one text item are
    // selected.
    Select(doc.data, 0, 3, 0, 8);
    return doc.Paint(args);
}

std::string JustifiedGaps()
{
    PaintDoc doc;
    // Three pieces of one justified paragraph, the first two blue on silver, so the dump shows how
    // the gaps Justify adds are painted.
    doc.Text(u"one", kBlueOnSilver, true, kParaJustify).More(u" two", kBlueOnSilver).More(u" six").Format();
    Justify(doc.data, 5);
    PaintArgs args;
    args.controlFocused = true;
    // The selection lies in the last piece, which Justify moved right by 5 and gave a gap of 5.
    Select(doc.data, 2, 1, 2, 5);
    return doc.Paint(args);
}

std::string Marks(bool show)
{
    PaintDoc doc;
    if (show)
        doc.data.Settings().Options |= OptionBit<TRVOptions>(rvoShowSpecialCharacters);
    // Holds an ordinary space, a no-break space, a new line inside the paragraph and a new
    // paragraph; with SHOW false the option is left as the settings had it, not cleared.
    doc.Text(u"a b\u00A0c").Line(u"next").Text(u"end").Format();
    return doc.Paint();
}

std::string ParagraphBackground()
{
    PaintDoc doc;
    doc.Text(u"first line", kPlain, true, kParaYellow).Line(u"second").Text(u"after").Format();
    // Line spacing leaves a gap below each line of the paragraph.
    TRVDrawLines& items = doc.data.DrawItems();
    // Both lines of the yellow paragraph get a gap of 4 below; draw item 2 begins the plain
    // paragraph and keeps its own.
    items[0].GapBelow = 4;
    items[1].GapBelow = 4;
    return doc.Paint();
}

// With OPTIONS both checkpoints and page breaks are switched on; without it only the page-break
// bit is cleared, and the checkpoint bit stays as the settings had it.
std::string PageBreakAndCheckpoint(bool options)
{
    PaintDoc doc;
    if (options)
        doc.data.Settings().Options |= OptionBit<TRVOptions>(rvoShowCheckpoints) | OptionBit<TRVOptions>(rvoShowPageBreaks);
    else
        doc.data.Settings().Options &= ~OptionBit<TRVOptions>(rvoShowPageBreaks);
    doc.Text(u"top").Text(u"broken");
    // Item 1 starts a new page and carries a checkpoint, and one more checkpoint is appended; all
    // of it is set before Format runs.
    doc.data.ItemAt(1)->SetBreakPageBefore(true);
    doc.data.ItemAt(1)->SetAttachedCheckpoint(std::make_unique<TRVCPInfo>());
    doc.data.AppendCheckpoint("end", false, RvTag());
    doc.Format();
    return doc.Paint();
}

std::string Hover()
{
    PaintDoc doc;
    doc.Text(u"go ").More(u"there", kHoverLink).Format();
    PaintArgs args;
    // Taken from the link item itself, so the painted link is the hovered one and style 1's
    // red-on-yellow hover colours apply.
    args.hoveredJumpId = doc.data.ItemAt(1)->JumpIndex;
    return doc.Paint(args);
}

std::string NonTextSelection(int32_t startOffs)
{
    PaintDoc doc;
    // The case names record the expectation: with the selection starting on the picture (draw item
    // 1), start offset 0 takes it in and 1 leaves it out.
    doc.style.SelectionStyle = rvssLines;
    doc.Text(u"ab").Picture(10, 20).More(u"cd").Format();
    PaintArgs args;
    args.controlFocused = true;
    Select(doc.data, 1, startOffs, 2, 2);
    return doc.Paint(args);
}

std::string LineBand()
{
    PaintDoc doc;
    doc.style.SelectionStyle = rvssLines;
    doc.style.SelColor = clNavy;
    doc.Text(u"big").More(u"small").Format();
    PaintArgs args;
    args.controlFocused = true;
    // The selection runs from inside draw item 0 into draw item 1, both on the same line.
    Select(doc.data, 0, 2, 1, 3);
    return doc.Paint(args);
}

std::string CancelledByHandler()
{
    PaintDoc doc;
    std::string seen;
    // Logs every call with the item and offset the style sheet reports as context, then lets the
    // default drawing run for every item but item 0, so "hidden" is logged but its default drawing
    // is skipped.
    doc.style.OnDrawStyleText = [&seen](TRVStyle& sender, const TRVRawByteString& s, platform::Canvas&, int styleNo,
                                        int spaceBefore, int left, int top, int width, int height,
                                        TRVTextDrawStates state, bool& doDefault) {
        seen += "item=" + std::to_string(sender.ContextItemNo) + " offset=" + std::to_string(sender.ContextOffset) +
                " bytes=" + std::to_string(s.size()) + " rect=" + std::to_string(left) + "," + std::to_string(top) +
                "," + std::to_string(width) + "x" + std::to_string(height) + " states=" +
                std::to_string(state.Mask()) + "\n";
        doDefault = sender.ContextItemNo != 0;
    };
    doc.Text(u"hidden").More(u"shown").Format();
    PaintArgs args;
    // controlFocused is left unset, and the selection lies inside item 1, whose drawing goes
    // ahead.
    Select(doc.data, 1, 2, 1, 4);
    // The log follows the dump, so the golden file holds both in that order.
    return doc.Paint(args) + seen;
}

const GoldenCase kCases[] = {
    {"half_selected_focused", [] { return HalfSelected(true, clWhite); }},
    {"half_selected_unfocused", [] { return HalfSelected(false, clWhite); }},
    {"seltextcolor_none", [] { return HalfSelected(true, clNone); }},
    {"justified_gaps", JustifiedGaps},
    {"charscale80_underline", [] {
         PaintDoc doc;
         doc.Text(u"narrow", kScaled).Format();
         return doc.Paint();
     }},
    {"dash_dotted_96ppi", [] {
         PaintDoc doc;
         doc.Text(u"dashes and dots", kDashDotted).Format();
         return doc.Paint();
     }},
    {"pilcrow_and_arrow", [] { return Marks(true); }},
    {"marks_hidden", [] { return Marks(false); }},
    {"paragraph_background", ParagraphBackground},
    {"broken_style_number", [] {
         PaintDoc doc;
         // Style 99 lies past the six text styles SetupPaintStyle defines (0 to 5).
         doc.Text(u"lost", 99).Format();
         return doc.Paint();
     }},
    {"page_break_checkpoint_shown", [] { return PageBreakAndCheckpoint(true); }},
    {"page_break_checkpoint_hidden", [] { return PageBreakAndCheckpoint(false); }},
    {"hover_colors", Hover},
    {"picture_selected_offset0", [] { return NonTextSelection(0); }},
    {"picture_unselected_offset1", [] { return NonTextSelection(1); }},
    {"line_band", LineBand},
    {"handler_cancels_default", CancelledByHandler},
};

class PaintGolden : public ::testing::TestWithParam<GoldenCase> {};

TEST_P(PaintGolden, MatchesDump)
{
    ExpectGolden(GetParam().name, GetParam().paint());
}

// Each instance is named after its case, so case names must be unique and hold only letters,
// digits and underscores, as gtest requires.
INSTANTIATE_TEST_SUITE_P(Cases, PaintGolden, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<GoldenCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace vellum::testing
