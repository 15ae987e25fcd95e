/*
 * Prints a formatted document page by page. PrintDocument gives the engine the surface's reference
 * canvas and a body height of the page less the heading and foot bands, formats the whole
 * document, and splits it into slices of that height. For each slice it asks the surface for a new
 * page, paints the grey heading and page-number bands, and paints the slice below the heading,
 * with an overlay that adds comparison marks when they are given. PrintComparison builds a
 * comparison's inline document and passes it with its styles to PrintDocument, and PageHeading and
 * PageNumberText make the band texts.
 */
#include "core/printed_pages.h"

#include "core/history_span.h"
#include "core/snapshot_search.h"
#include "platform/codepage.h"
#include "vellum/paint/page_split.h"

namespace wenlocke {
namespace {

constexpr platform::Color kBandInk = 0x00505050;
constexpr platform::Color kRuleColor = 0x00A0A0A0;

// A name that ParseStamp accepts is shown as its short stamp text; any other name is shown
// unchanged.
std::string SaveWords(const std::string& name)
{
    return ParseStamp(name) ? StampShortText(name, true) : name;
}

// The heading atop the page and its number at the foot, in small grey type that does not compete
// with the document.
void PaintBands(platform::Canvas& canvas, const std::u16string& heading, int page, int pageCount)
{
    const platform::Size size = canvas.SurfaceSize();
    platform::FontSpec font;
    font.face = u"宋体";
    font.pointSize = 9;
    canvas.SetFont(font);
    canvas.SetTextColor(kBandInk);
    canvas.SetTextBackground(platform::kColorNone);
    // Clipping to the heading band cuts a long heading at the band's edge instead of letting it
    // run over the rule and the body.
    canvas.PushClip();
    canvas.IntersectClip({0, 0, size.cx, kPageHeadingHeight});
    canvas.TextOutW(0, 4, heading);
    canvas.PopClip();
    // The rule is one pixel high: with a heading height of 30 it fills the rectangle from y 22 to
    // y 23.
    canvas.FillRect({0, kPageHeadingHeight - 8, size.cx, kPageHeadingHeight - 7}, kRuleColor);
    const std::u16string number = PageNumberText(page, pageCount);
    const int width = canvas.TextExtentW(number).cx;
    // The number is centred, so on a page 600 wide a number 100 wide starts at x 250.
    canvas.TextOutW((size.cx - width) / 2, size.cy - kPageFootHeight + 8, number);
}

} // namespace

std::string PageHeading(const std::string& notebook, const std::string& older, const std::string& newer)
{
    std::string saves = SaveWords(older);
    if (!newer.empty())
        saves += " → " + SaveWords(newer);
    return notebook.empty() ? saves : notebook + " · " + saves;
}

std::u16string PageNumberText(int page, int pageCount)
{
    return platform::FromUtf8("第 " + std::to_string(page) + " 页，共 " + std::to_string(pageCount) + " 页");
}

int PrintDocument(vellum::FixedClientData& data, const std::string& heading, platform::PageSurface& surface,
                  const vellum::compare::ComparisonStyles* marks)
{
    const platform::Size page = surface.PageSize();
    // With a page 1000 high the body gets 946; the max keeps the height at least 1 when the bands
    // fill the whole page.
    const int bodyHeight = std::max(1, page.cy - kPageHeadingHeight - kPageFootHeight);
    // The canvas and size have to be set before FormatWhole so the layout follows the page's
    // width, and the split then cuts that layout.
    data.SetCanvas(&surface.Reference());
    data.SetClientSize(page.cx, bodyHeight);
    data.FormatWhole();
    const std::vector<vellum::PageSlice> slices = vellum::SplitIntoPages(data, bodyHeight);
    const std::u16string headingText = platform::FromUtf8(heading);
    const auto overlay = [&](platform::Canvas& canvas) {
        if (marks)
            vellum::compare::PaintAddedItems(data, *marks, canvas);
    };
    for (size_t i = 0; i < slices.size(); ++i) {
        platform::Canvas* canvas = surface.NewPage();
        // A refused page ends the print with 0, even when earlier pages were already made.
        if (!canvas)
            return 0;
        PaintBands(*canvas, headingText, int(i + 1), int(slices.size()));
        vellum::PaintPageSlice(data, slices[i], kPageHeadingHeight, *canvas, overlay);
    }
    return int(slices.size());
}

int PrintComparison(SnapshotComparison& comparison, const std::string& heading, platform::PageSurface& surface)
{
    // Nothing compared gives 0 pages, the same answer as a refused page.
    if (!comparison.Summary().Compared())
        return 0;
    const ShownComparison shown = comparison.BuildShown();
    if (!shown.document)
        return 0;
    return PrintDocument(shown.document->Data, heading, surface, &shown.styles);
}

} // namespace wenlocke
