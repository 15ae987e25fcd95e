// The style sheet's text drawing hooks: the colours of a run and its default drawing.
#include "vellum/style/rv_style.h"

#include <algorithm>
#include <vector>

#include "platform/canvas.h"
#include "vellum/style/line_pattern.h"
#include "vellum/style/text_advances.h"

namespace vellum {
namespace {

// These marks are drawn over spaces when special characters are shown: the middle dot for an
// ordinary space, the degree sign for a non-breaking one.
constexpr char16_t kMiddleDot = 0x00B7;
constexpr char16_t kDegreeSign = 0x00B0;

// What decides the underline of a run.
struct UnderlinePlan {
    bool custom = false; // the painter draws it instead of the font
    platform::Color color = clNone;
};

bool Has(TRVTextDrawStates states, TRVTextDrawState state)
{
    return states.Contains(state);
}

UnderlinePlan PlanUnderline(const TFontInfo& style, const platform::Canvas& canvas, TRVTextDrawStates states)
{
    UnderlinePlan plan;
    const platform::Color fontColor = canvas.TextColor();
    const bool fontUnderlined = (canvas.Font().style & platform::fsUnderline) != 0;
    const bool hoverUnderline = Has(states, rvtsHover) && style.HoverEffects.Contains(rvheUnderline);
    // Starts from the text colour. Outside a selection, the hover underline colour wins over the
    // plain one, and each applies only when it is not clNone.
    plan.color = fontColor;
    if (!Has(states, rvtsSelected)) {
        if (Has(states, rvtsHover) && style.HoverUnderlineColor != clNone)
            plan.color = style.HoverUnderlineColor;
        else if (style.UnderlineColor != clNone)
            plan.color = style.UnderlineColor;
    }
    // At normal width, the font's own underline suffices unless the type or colour differs. At any
    // other CharScale, every underline is drawn by hand, whether it comes from the font, the style
    // or hover. Example: CharScale 100, normal type and a colour equal to the text give no custom
    // underline.
    if (style.CharScale == 100)
        plan.custom = fontUnderlined && (style.UnderlineType != rvutNormal || plan.color != fontColor);
    else
        plan.custom = fontUnderlined || style.Style.Contains(fsUnderline) || hoverUnderline;
    return plan;
}

void OutputText(platform::Canvas& canvas, int x, int y, const StyleTextPart& part,
                std::span<const int> advances = {})
{
    // Unicode runs hold UTF-16 bytes and are reinterpreted before output.
    if (part.unicode)
        canvas.TextOutW(x, y, BytesAsUtf16(part.text), advances);
    else
        canvas.TextOut(x, y, part.text, advances);
}

// Step 3: the text, with explicit advances measured on the reference canvas when asked.
void DrawPartText(platform::Canvas& canvas, const StyleTextPart& part)
{
    // The text starts after the justification gap.
    const int x = part.left + part.gapBefore;
    std::vector<int> advances;
    // Advances are measured for the width left after the gap.
    if (part.referenceCanvas)
        advances = ReferenceAdvances(*part.referenceCanvas, canvas, part.text, part.unicode,
                                     part.width - part.gapBefore);
    OutputText(canvas, x, part.top, part, advances);
}

// Step 4: spaces and non-breaking spaces overdrawn with their marks, centred in their cells.
void DrawSpaceMarks(platform::Canvas& canvas, const StyleTextPart& part)
{
    const std::vector<SpaceCell> cells = SpaceCells(canvas, part.text, part.unicode);
    if (cells.empty())
        return;
    // The marks draw transparently over the already painted cells, and the brush is restored as
    // the text background afterwards.
    const platform::Color back = canvas.Brush();
    canvas.SetTextBackground(clNone);
    for (const SpaceCell& cell : cells) {
        const char16_t mark = cell.noBreak ? kDegreeSign : kMiddleDot;
        const std::u16string_view shown(&mark, 1);
        const int markWidth = canvas.TextExtentW(shown).cx;
        // The mark is offset by the gap and the cell's left edge, plus RoundHalf of the room the
        // mark leaves in its cell.
        const int x = part.left + part.gapBefore + cell.left + RoundHalf(cell.width - markWidth);
        canvas.TextOutW(x, part.top, shown);
    }
    canvas.SetTextBackground(back);
}

} // namespace

// Sets the text colour, brush and text background for STYLENO under DRAWSTATE. Selection beats
// hover, and printing converts colours only for text that is neither selected nor hovered.
void TRVStyle::ApplyStyleColor(platform::Canvas& canvas, int styleNo, ColorMode colorMode, bool printing,
                               TRVTextDrawStates drawState)
{
    // The handler may clear doDefault to take over all colour setup.
    if (OnApplyStyleColor) {
        bool doDefault = true;
        OnApplyStyleColor(*this, canvas, styleNo, drawState, doDefault);
        if (!doDefault)
            return;
    }
    // STYLENO must index an existing text style; no range check is made here.
    const TFontInfo& style = TextStyles()[styleNo];
    // 1. A hovered link may underline itself.
    if (Has(drawState, rvtsHover) && style.HoverEffects.Contains(rvheUnderline) &&
        !(canvas.Font().style & platform::fsUnderline)) {
        platform::FontSpec font = canvas.Font();
        font.style |= platform::fsUnderline;
        canvas.SetFont(font);
    }
    platform::Color text = style.Color;
    platform::Color brush = style.BackColor;
    const bool focused = Has(drawState, rvtsControlFocused);
    if (Has(drawState, rvtsSelected)) {
        // 2. The selection pair of the focus state; a clNone text colour keeps the style's.
        brush = focused ? SelColor : InactiveSelColor;
        text = focused ? SelTextColor : InactiveSelTextColor;
        if (text == clNone)
            text = style.Color;
    } else if (Has(drawState, rvtsHover)) {
        // 3. Hover colours, the style sheet's when the style has none.
        text = style.HoverColor != clNone ? style.HoverColor : HoverColor != clNone ? HoverColor : style.Color;
        // The hover background is taken even when it is clNone, which clears the background.
        brush = style.HoverBackColor;
    } else if (printing) {
        // 4. Printing turns the colours for the colour mode.
        text = RVColorForMode(text, colorMode);
        brush = RVColorForMode(brush, colorMode);
    }
    // 5. A clNone brush is clear: the text is drawn transparently.
    canvas.SetTextColor(text);
    canvas.SetBrush(brush);
    canvas.SetTextBackground(brush);
}

void TRVStyle::DrawStyleText(platform::Canvas& canvas, int styleNo, const StyleTextPart& part)
{
    if (OnDrawStyleText) {
        // The context fields are set before the handler runs, so it can find the item being drawn.
        ContextItemNo = part.itemNo;
        ContextOffset = part.offset;
        ContextDocument = part.document;
        bool doDefault = true;
        OnDrawStyleText(*this, TRVRawByteString(part.text), canvas, styleNo, part.gapBefore, part.left,
                        part.top, part.width, part.height, part.drawState, doDefault);
        if (!doDefault)
            return;
    }
    const TFontInfo& style = TextStyles()[styleNo];
    // 1. A custom underline takes the underline off the font for the output.
    const UnderlinePlan underline = PlanUnderline(style, canvas, part.drawState);
    // Kept so the underline can be restored after drawing.
    const platform::FontSpec font = canvas.Font();
    const bool fontUnderline = (font.style & platform::fsUnderline) != 0;
    if (underline.custom && fontUnderline) {
        platform::FontSpec plain = font;
        plain.style &= ~platform::FontStyles(platform::fsUnderline);
        canvas.SetFont(plain);
    }
    // 2. The style's own direction wins over the run's.
    if (style.BiDiMode != rvbdUnspecified)
        canvas.SetReadingOrder(style.BiDiMode == rvbdRightToLeft ? platform::ReadingOrder::RightToLeft
                                                                 : platform::ReadingOrder::LeftToRight);
    // The text is drawn first, so the space marks of step 4 land on top of it.
    DrawPartText(canvas, part);
    if (Has(part.drawState, rvtsSpecialCharacters))
        DrawSpaceMarks(canvas, part);
    // 5. The justification gap in the run's background.
    if (part.gapBefore != 0 && !part.printing) {
        // An empty selected run would otherwise fill its gap with the selection brush, so its
        // colours are reapplied without the selection first.
        if (part.emptyRun && Has(part.drawState, rvtsSelected))
            ApplyStyleColor(canvas, styleNo, rvcmColor, false, part.drawState - TRVTextDrawStates{rvtsSelected});
        canvas.FillRect({part.left, part.top, part.left + part.gapBefore, part.top + part.height}, canvas.Brush());
    }
    // 6-7. Underline and overline.
    const bool overline = style.StyleEx.Contains(rvfsOverline);
    // The font underline starts at the text, so the gap before it is underlined by hand.
    if (underline.custom || (fontUnderline && part.gapBefore > 0) || overline) {
        const UnderlinePlace place = PlaceUnderline(canvas, style, part.top, part.height);
        if (underline.custom)
            DrawUnderline(canvas, style.UnderlineType, part.left, part.left + part.width, place.centre,
                          place.thickness, underline.color);
        else if (fontUnderline && part.gapBefore > 0)
            DrawSolidLine(canvas, part.left, part.left + part.gapBefore, place.centre, place.thickness,
                          canvas.TextColor());
        if (overline)
            DrawSolidLine(canvas, part.left, part.left + part.width, part.top - place.thickness / 2,
                          place.thickness, canvas.TextColor());
    }
    // Restores the underlined font taken off in step 1.
    if (underline.custom && fontUnderline)
        canvas.SetFont(font);
}

} // namespace vellum
