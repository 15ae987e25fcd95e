/*
 * Places a document's items on lines during a formatting pass. Each item becomes one or more draw
 * items, and its positions go into the shared FormatState and into the data's draw items, line
 * records and jumps. PlaceItem sends non-text items to full-line or rect placement, justified text
 * word by word, and other text to PlaceText. For each piece PlaceText starts a line when needed,
 * fits as many characters as the width allows, searches for a break and adds the piece.
 * StartNewLine finishes the current line through the paragraph steps before it sets the next
 * line's indents and width, and Finish closes the last line and returns the gap that is still
 * pending.
 */
#include "vellum/layout/line_formatter.h"

#include <algorithm>
#include <optional>
#include <cstring>

#include "platform/checked_math.h"
#include "platform/codepage.h"
#include "vellum/document/custom_item_info.h"
#include "vellum/layout/custom_rv_formatted_data.h"
#include "vellum/layout/font_info_cache.h"
#include "vellum/layout/justify_chunks.h"
#include "vellum/layout/line_break.h"
#include "vellum/layout/paragraph_steps.h"
#include "vellum/layout/text_measure.h"
#include "vellum/style/rv_style.h"

namespace vellum {

using platform::Saturate;

namespace {

// Hidden unless special characters are shown; a soft break after one widens the piece by a hyphen.
constexpr char16_t kSoftHyphen = 0x00AD;

// Stored Unicode text holds two bytes per UTF-16 unit, low byte first; the halving drops an odd
// trailing byte.
std::u16string StoredUtf16(std::string_view text)
{
    std::u16string out(text.size() / 2, u'\0');
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = char16_t(uint8_t(text[2 * i]) | uint8_t(text[2 * i + 1]) << 8);
    return out;
}

// INDEX counts characters: bytes in byte text, two-byte units in Unicode text. Callers must pass
// an index inside the text.
char16_t StoredCharAt(std::string_view text, bool unicode, int32_t index)
{
    if (!unicode)
        return char16_t(uint8_t(text[size_t(index)]));
    return char16_t(uint8_t(text[2 * size_t(index)]) | uint8_t(text[2 * size_t(index) + 1]) << 8);
}

// The display form follows the style's encoding; an item whose flag disagrees with its style
// is measured as stored, so that offsets stay offsets of the item.
std::string DisplayText(const TCustomRVItemInfo& item, const TFontInfo& style, bool showSoftHyphens)
{
    std::string display = MakeDisplayText(item.Text, style, false, false, showSoftHyphens);
    if (CharCount(display, item.UnicodeText()) != CharCount(item.Text, item.UnicodeText()))
        return item.Text.Copy();
    return display;
}

// Scales a screen-pixel value to device pixels, rounding halves away from zero. For example, 10 at
// 96 screen ppi and 300 device ppi gives (3000 + 48) / 96 = 31. Equal resolutions or a
// non-positive screen ppi only saturate the value.
int32_t ToDevice(int64_t value, int devicePpi, int screenPpi)
{
    if (devicePpi == screenPpi || screenPpi <= 0)
        return Saturate(value);
    // Saturating first keeps value * devicePpi inside 64 bits for any int resolution.
    value = Saturate(value);
    const int64_t scaled = value * devicePpi;
    const int64_t half = screenPpi / 2;
    // Division truncates toward zero, so subtracting half rounds negatives away from zero: -3000
    // gives -31.
    return Saturate(scaled >= 0 ? (scaled + half) / screenPpi : (scaled - half) / screenPpi);
}

} // namespace

int32_t ToDeviceX(const ResolutionPair& rp, int64_t value)
{
    return ToDevice(value, rp.DevicePpiX, rp.ScreenPpiX);
}

int32_t ToDeviceY(const ResolutionPair& rp, int64_t value)
{
    return ToDevice(value, rp.DevicePpiY, rp.ScreenPpiY);
}

// Trimming, jump recording and soft hyphen display are read once here for the whole formatter.
LineFormatter::LineFormatter(TCustomRVFormattedData& data, FormatState& state,
                             const LayoutSettings& settings, int32_t leftMargin)
    : m_data(data), m_state(state), m_settings(settings), m_steps(data.GetParagraphSteps()),
      m_leftMargin(leftMargin), m_trimWrapSpaces(settings.HasFlag(cfTrimWrapSpaces)),
      m_recordJumps(settings.HasFlag(cfRecordJumps)),
      m_showSoftHyphens(HasOption(data.Settings().Options, rvoShowSpecialCharacters))
{
}

// --- Questions about items ----------------------------------------------------------------------

const TParaInfo& LineFormatter::ParaOf(int32_t itemNo) const
{
    return m_data.GetRVStyle()->ParaStyles()[m_data.ParaAt(itemNo)];
}

bool LineFormatter::IsNoWrap(const TParaInfo& para) const
{
    // A paragraph does not wrap when its own options say so or when word wrap is off for the pass.
    return para.Options.Contains(rvpaoNoWrap) || !m_state.WordWrap;
}

bool LineFormatter::WrapsLines(const TParaInfo& para) const
{
    return !IsNoWrap(para);
}

bool LineFormatter::FollowsMarker(int32_t itemNo) const
{
    return itemNo > 0 && m_data.ItemAt(itemNo - 1)->StyleNo == rvsListMarker;
}

// A paragraph starts at an item that neither continues the previous one nor breaks a line.
bool LineFormatter::StartsParagraph(int32_t itemNo) const
{
    const TCustomRVItemInfo& item = *m_data.ItemAt(itemNo);
    return !item.ContinuesParagraph() && !item.StartsNewLine();
}

bool LineFormatter::LastBeforeParagraphEnd(int32_t itemNo) const
{
    // The document's last item always counts as ending its paragraph.
    return itemNo + 1 >= m_data.CountItems() || !m_data.ItemAt(itemNo + 1)->ContinuesParagraph();
}

// --- Items ---------------------------------------------------------------------------------------

void LineFormatter::PlaceItem(int32_t itemNo)
{
    const TCustomRVItemInfo& item = *m_data.ItemAt(itemNo);
    if (StartsParagraph(itemNo))
        m_state.ParaFirstItemNo = itemNo;
    // Negative style numbers are non-text items. Only rect items that are not full-line go to
    // PlaceRectItem; every other one takes a full line.
    if (item.StyleNo < 0) {
        if (item.FullLine() || !dynamic_cast<const TRVRectItemInfo*>(&item))
            PlaceFullLineItem(itemNo);
        else
            PlaceRectItem(itemNo);
        return;
    }
    // Justified text goes word by word; any other text is a single call over all of its
    // characters.
    if (ParaOf(itemNo).Alignment == rvaJustify) {
        PlaceJustifiedText(itemNo);
        return;
    }
    PlaceText(itemNo, 0, CharCount(item.Text, item.UnicodeText()));
}

void LineFormatter::SelectTextStyle(int32_t styleNo, const TParaInfo& para)
{
    // Reselection is skipped while the same style is current; setting LastStyleNo to -1 forces it.
    if (styleNo == m_state.LastStyleNo)
        return;
    // The paragraph's direction wins and unspecified falls back to the document's; it is set on
    // the cache before GetItem.
    TRVBiDiMode direction = para.BiDiMode != rvbdUnspecified ? para.BiDiMode : m_data.Settings().BiDiMode;
    m_state.FontCache->CurrentBiDiMode = direction;
    TRVFontInfoCacheItem& entry = m_state.FontCache->GetItem(styleNo);
    m_state.TextMetric = entry.TextMetric;
    m_state.RunVerticalOffset = entry.VerticalOffset;
    m_state.Canvas = entry.Canvas;
    m_state.LastStyleNo = styleNo;
}

// One measurement of the whole display text serves every piece of the item.
void LineFormatter::PrepareRun(int32_t itemNo)
{
    // m_run caches one item's display text, stored UTF-16 and widths; the per-word PlaceText calls
    // of justified text reuse them.
    if (m_run.itemNo == itemNo)
        return;
    const TCustomRVItemInfo& item = *m_data.ItemAt(itemNo);
    const int32_t styleNo = m_data.EffectiveStyleNo(item);
    const TFontInfo& style = m_data.GetRVStyle()->TextStyles()[styleNo];
    m_run.itemNo = itemNo;
    m_run.unicode = item.UnicodeText();
    m_run.display = MakeDisplayText(item.Text, style, false, false, m_showSoftHyphens, m_run.buffer);
    // The display form follows the style's encoding; an item whose flag disagrees with its
    // style is measured as stored, so that offsets stay offsets of the item.
    if (CharCount(m_run.display, m_run.unicode) != CharCount(item.Text, m_run.unicode))
        m_run.display = item.Text;
    // Only Unicode items keep the UTF-16 copy, which the break search and the closing-mark check
    // read.
    m_run.stored = m_run.unicode ? StoredUtf16(item.Text) : std::u16string();
    const platform::CodePage codePage = m_data.CodePageOfStyle(styleNo);
    m_run.codePage = codePage;
    RunWidthsMemo* memo = m_state.WidthsMemo;
    // With a memo and ReuseWidths set, widths come from the memo when MeasureFrom accepts them;
    // otherwise the run is measured on the canvas and kept in the memo only when not reusing.
    if (memo && m_state.ReuseWidths && m_run.widths.MeasureFrom(*memo, itemNo, m_run.display, m_run.unicode, codePage))
        return;
    m_run.widths.Measure(*m_state.Canvas, m_run.display, m_run.unicode, codePage);
    if (memo && !m_state.ReuseWidths)
        m_run.widths.KeepIn(*memo, itemNo);
}

// --- Text ----------------------------------------------------------------------------------------

void LineFormatter::PlaceText(int32_t itemNo, int32_t offset, int32_t count)
{
    TCustomRVItemInfo& item = *m_data.ItemAt(itemNo);
    const TParaInfo& para = ParaOf(itemNo);
    // 1. A piece at the item's start of a line-starting item starts a line.
    if (!item.ContinuesParagraph() && offset == 0) {
        m_state.IsParaStart = true;
        m_state.SpaceEaten = false;
    }
    // 2. The item's text style on the canvas.
    const int32_t styleNo = m_data.EffectiveStyleNo(item);
    SelectTextStyle(styleNo, para);
    // 3. An empty item still makes a line of the height of a hyphen.
    if (count == 0) {
        PlaceEmptyText(itemNo, offset, styleNo);
        return;
    }
    PrepareRun(itemNo);
    const int32_t itemLength = m_run.widths.Count();
    // END is clamped to the measured count, so a COUNT past the text stops at its end.
    const int32_t end = std::min(offset + count, itemLength);
    // The first piece after a list marker must stay on the marker's line.
    const bool afterMarker = offset == 0 && FollowsMarker(itemNo);
    const bool fromItemStart = offset == 0;
    int32_t pos = offset;
    // The pass's first line and a paragraph start always open a new line before the first piece.
    bool needNewLine = m_state.FirstLine || m_state.IsParaStart;
    bool firstPiece = true;
    bool eatenAtBreak = false;
    // 4. Piece by piece, one line each.
    while (pos < end) {
        bool onNewLine = false;
        if (needNewLine) {
            pos = StartTextLine(itemNo, styleNo, para, pos, end, eatenAtBreak);
            eatenAtBreak = false;
            onNewLine = true;
            needNewLine = false;
        }
        // A piece may go to a new line only when it is not already at a line start and is not the
        // first piece after a marker. Otherwise FitTextPiece returns at least one character, which
        // keeps the loop moving.
        const bool mayMoveOn = !onNewLine && !(firstPiece && afterMarker);
        const std::optional<TextPieceEnd> piece = FitTextPiece(itemNo, para, pos, end, mayMoveOn);
        // Nothing fits: the loop comes round with needNewLine set, and the same position starts
        // the next line.
        if (!piece) {
            needNewLine = true;
            continue;
        }
        AddTextPiece(itemNo, pos, piece->shown, onNewLine);
        AddTextJump(itemNo, m_state.DrawItemCount - 1, fromItemStart);
        // An eaten space is skipped, neither drawn nor carried over: shown=5 with eaten moves pos
        // on by 6.
        pos += piece->shown + (piece->eaten ? 1 : 0);
        eatenAtBreak = piece->eaten;
        m_state.IsParaStart = false;
        firstPiece = false;
        needNewLine = true;
    }
    // An eaten break space carries over to the next item only when it was this item's last
    // character.
    m_state.SpaceEaten = eatenAtBreak && pos >= itemLength;
    // 5. A link item takes the next link number once.
    if (fromItemStart && m_data.GetRVStyle()->TextStyles()[styleNo].Jump)
        item.JumpIndex = m_data.TakeNextJumpId();
}

// 4a. A piece that starts a line starts it; a wrapped line drops the one space it would begin
// with, unless the break before already ate one. Returns where the piece starts.
int32_t LineFormatter::StartTextLine(int32_t itemNo, int32_t styleNo, const TParaInfo& para, int32_t pos, int32_t end,
                                     bool eatenAtBreak)
{
    // A space already eaten at the break counts for the line end below, so StartNewLine does not
    // trim another one.
    m_state.SpaceEaten = m_state.SpaceEaten || eatenAtBreak;
    StartNewLine(itemNo, m_state.IsParaStart ? Break::Paragraph : Break::Soft);
    SelectTextStyle(styleNo, para);
    // Drops one leading space of a wrapped line, but not on a paragraph's first line, not when a
    // space was already eaten, and only when more than one character is left, so the piece never
    // becomes empty.
    if (m_trimWrapSpaces && !eatenAtBreak && !m_state.SpaceEaten && !m_lineIsParaFirst && end - pos > 1 &&
        StoredCharAt(m_data.ItemAt(itemNo)->Text, m_run.unicode, pos) == u' ')
        ++pos;
    // Cleared so that it does not reach the next line end.
    m_state.SpaceEaten = false;
    return pos;
}

// 4b. How much of the text from POS fits the line and where it may break; none when the piece
// should go to a new line instead (MAYMOVEON), else at least one character.
std::optional<LineFormatter::TextPieceEnd> LineFormatter::FitTextPiece(int32_t itemNo, const TParaInfo& para,
                                                                       int32_t pos, int32_t end, bool mayMoveOn)
{
    const int32_t remaining = end - pos;
    int32_t fit = FitPiece(itemNo, para, pos, remaining);
    if (fit == 0) {
        if (mayMoveOn)
            return std::nullopt;
        // Where the piece may not move on, one whole character is placed even when it is too wide.
        fit = WidenToCharacter(pos, end);
    }
    // All the rest fits, so no break search is needed.
    if (fit >= remaining)
        return TextPieceEnd{fit, false};
    const int32_t itemLength = m_run.widths.Count();
    // The trailing-space rule applies only when the piece runs to the item's end and the item ends
    // its paragraph.
    BreakQuery query{fit, m_trimWrapSpaces, LastBeforeParagraphEnd(itemNo) && end == itemLength};
    // Unicode runs search the stored text, with soft hyphens as stored; byte runs search the
    // display text.
    BreakAnswer answer = m_run.unicode
                             ? FindUnicodeBreak(std::u16string_view(m_run.stored).substr(size_t(pos), size_t(remaining)), query)
                             : FindByteBreak(std::string_view(m_run.display).substr(size_t(pos), size_t(remaining)), query);
    if (answer.found)
        return TextPieceEnd{answer.count - (answer.spaceEaten ? 1 : 0), answer.spaceEaten};
    if (mayMoveOn)
        return std::nullopt;
    // No break was found and the piece must stay, so it is cut at the fit point, moved back past
    // closing marks.
    return TextPieceEnd{CutBeforeClosingMarks(pos, fit, end), false};
}

// Text cut where it stops fitting (it offers no break) must not start the next line with a
// closing mark (。，、； and their kin): the character before the marks goes down with them, as
// the pair table keeps them together where it decides, while the line keeps one character.
int32_t LineFormatter::CutBeforeClosingMarks(int32_t pos, int32_t fit, int32_t end) const
{
    // For example, with pos=0 and fit=4, if the character at 4 is a closing mark the cut moves
    // back to the start of the character holding offset 3, and that character goes down with the
    // mark. If the cut reaches POS, the plain fit is used.
    int32_t cut = pos + fit;
    while (cut > pos && cut < end && IsClosingMarkAt(cut, pos))
        cut = m_run.widths.StartAtOrBefore(pos, cut - 1);
    return cut > pos ? cut - pos : fit;
}

// The character at OFFSET (a character start; FROM one at or before it) is of a class no line
// may start with.
bool LineFormatter::IsClosingMarkAt(int32_t offset, int32_t from) const
{
    char16_t c = 0;
    if (m_run.unicode) {
        c = m_run.stored[size_t(offset)];
    } else {
        // A byte character may take several bytes in its code page, so its length comes from the
        // widths, and only its first UTF-16 unit is classed.
        const int32_t next = m_run.widths.StartAfter(from, offset);
        const std::u16string decoded =
            platform::ToUtf16(m_run.display.substr(size_t(offset), size_t(next - offset)), m_run.codePage);
        // A character that does not convert counts as no closing mark.
        if (decoded.empty())
            return false;
        c = decoded[0];
    }
    return vellum::ForbidsLineStart(LineBreakClassOf(c));
}

// Word by word, so that justification can spread the line's free space over the gaps.
void LineFormatter::PlaceJustifiedText(int32_t itemNo)
{
    const TCustomRVItemInfo& item = *m_data.ItemAt(itemNo);
    // An empty item is placed as empty text, as a line of hyphen height.
    if (item.Text.empty()) {
        PlaceText(itemNo, 0, 0);
        return;
    }
    SelectTextStyle(m_data.EffectiveStyleNo(item), ParaOf(itemNo));
    PrepareRun(itemNo);
    // Each chunk becomes its own PlaceText call and so its own draw items, which gives
    // justification gaps between them.
    JustifyChunks chunks(m_run.display, m_run.unicode);
    for (TextChunk chunk; chunks.Next(chunk);)
        PlaceText(itemNo, chunk.offset, chunk.count);
}

int32_t LineFormatter::FitPiece(int32_t itemNo, const TParaInfo& para, int32_t pos, int32_t remaining)
{
    // MaxLength caps the characters per line only in wrapping paragraphs; a full line gives 0, so
    // the piece moves on or is widened.
    const bool limited = m_state.MaxLength > 0 && WrapsLines(para);
    if (limited) {
        if (m_state.CharsInLine >= m_state.MaxLength)
            return 0;
        remaining = std::min(remaining, m_state.MaxLength - m_state.CharsInLine);
    }
    FitQuery query;
    query.from = pos;
    query.remaining = remaining;
    // The room left on the line, never negative.
    query.available = std::max(0, m_state.LineWidth - m_state.X);
    query.checkWidth = WrapsLines(para);
    // FitCharacters gets the stored text and the current style's hyphen width only for Unicode
    // text with soft hyphens hidden.
    if (m_run.unicode && !m_showSoftHyphens) {
        query.stored = m_run.stored;
        query.hyphenWidth = m_state.FontCache->GetItem(m_state.LastStyleNo).HyphenWidth;
    }
    return FitCharacters(m_run.widths, query);
}

// A character that fits nowhere still goes on a line of its own, whole.
int32_t LineFormatter::WidenToCharacter(int32_t pos, int32_t end) const
{
    // StartAfter gives the start of the next character, so a multi-unit character stays whole; the
    // result is capped at END.
    return std::min(m_run.widths.StartAfter(pos, pos), end) - pos;
}

void LineFormatter::PlaceEmptyText(int32_t itemNo, int32_t offset, int32_t styleNo)
{
    TCustomRVItemInfo& item = *m_data.ItemAt(itemNo);
    const TRVFontInfoCacheItem& entry = m_state.FontCache->GetItem(styleNo);
    TRVDrawLineInfo piece;
    piece.ItemNo = itemNo;
    // Zero width and the height of the style's hyphen; TextStart stays 1-based even with no text.
    piece.SetSize(0, entry.HyphenHeight);
    piece.TextStart = offset + 1;
    piece.TextLength = 0;
    const int32_t ascent = m_state.TextMetric.ascent + m_state.RunVerticalOffset;
    const int32_t descent = m_state.TextMetric.descent - m_state.RunVerticalOffset;
    // An empty item that continues a paragraph sits on the current line; otherwise it opens a new
    // line as a paragraph break.
    if (item.ContinuesParagraph() && !m_state.FirstLine && !m_state.IsParaStart) {
        PlaceOnLine(piece, ascent, descent, true);
    } else {
        StartNewLine(itemNo, Break::Paragraph);
        PlaceFirstOfLine(piece, ascent, descent);
    }
    piece.Left = m_state.X + m_state.LineStartX;
    m_steps.AdjustLineDescent(m_state);
    InsertDrawItem(piece);
    m_state.IsParaStart = false;
    if (m_data.GetRVStyle()->TextStyles()[styleNo].Jump)
        item.JumpIndex = -3;
}

void LineFormatter::AddTextPiece(int32_t itemNo, int32_t pos, int32_t count, bool firstOfLine)
{
    TRVDrawLineInfo piece;
    piece.ItemNo = itemNo;
    piece.TextStart = pos + 1;
    piece.TextLength = count;
    piece.SetSize(m_run.widths.Width(pos, count), m_state.TextMetric.height);
    const int32_t ascent = m_state.TextMetric.ascent + m_state.RunVerticalOffset;
    const int32_t descent = m_state.TextMetric.descent - m_state.RunVerticalOffset;
    if (firstOfLine)
        PlaceFirstOfLine(piece, ascent, descent);
    else
        PlaceOnLine(piece, ascent, descent, true);
    m_steps.AdjustLineDescent(m_state);
    // Left is set after placement, because PlaceFirstOfLine resets X to 0.
    piece.Left = Saturate(int64_t(m_state.X) + m_state.LineStartX);
    InsertDrawItem(piece);
    m_state.CharsInLine += count;
    // CharsInLine feeds the MaxLength check in FitPiece.
    m_state.X = Saturate(int64_t(m_state.X) + piece.Width);
}

void LineFormatter::AddTextJump(int32_t itemNo, int32_t drawItemNo, bool fromItemStart)
{
    if (!m_recordJumps)
        return;
    const TFontInfo& style = m_data.GetRVStyle()->TextStyles()[m_state.LastStyleNo];
    if (!style.Jump)
        return;
    const TRVDrawLineInfo& piece = m_data.DrawItems()[drawItemNo];
    TRVJumpInfo jump;
    jump.Width = piece.Width;
    jump.Height = piece.Height;
    // The link id is taken only after the item's first PlaceText call, so later chunks (offset >
    // 0) use NextJumpId minus one to share that id.
    jump.Id = m_data.NextJumpId() - (fromItemStart ? 0 : 1);
    jump.DrawItemNo = drawItemNo;
    jump.Cursor = style.JumpCursor;
    jump.RVData = &m_data;
    m_data.Jumps().push_back(jump);
}

// --- Lines ---------------------------------------------------------------------------------------

int32_t LineFormatter::InsertDrawItem(const TRVDrawLineInfo& piece)
{
    const int32_t index = m_state.DrawItemCount;
    m_data.DrawItems().Insert(index, piece);
    ++m_state.DrawItemCount;
    TCustomRVItemInfo& item = *m_data.ItemAt(piece.ItemNo);
    // FirstDrawItemNo keeps the lowest index placed for the item; a negative value means none yet.
    if (item.FirstDrawItemNo < 0 || item.FirstDrawItemNo > index)
        item.FirstDrawItemNo = index;
    return index;
}

void LineFormatter::PlaceFirstOfLine(TRVDrawLineInfo& piece, int32_t ascent, int32_t descent)
{
    piece.StartsLine = 255;
    m_state.X = 0;
    // The gap FinishLine returned for the previous line is added now, before the new line's top is
    // set.
    m_state.Baseline = Saturate(int64_t(m_state.Baseline) + m_pendingGap);
    m_pendingGap = 0;
    // The top sits below the previous line's descent, and the baseline moves down by that descent
    // plus the new ascent: baseline 100, descent 4, ascent 12 give top 104 and baseline 116.
    int64_t top = int64_t(m_state.Baseline) + m_state.LineDescent;
    m_state.LineAscent = ascent;
    // Exact frames always use the fixed ascent. AtLeast frames use it only for a shorter piece,
    // which is pushed down by the difference.
    const bool framed = m_state.Frame == LineFrame::Exact ||
                        (m_state.Frame == LineFrame::AtLeast && ascent < m_state.FixedAscent);
    if (framed) {
        m_state.LineAscent = m_state.FixedAscent;
        top = top + m_state.FixedAscent - ascent;
    }
    piece.Top = Saturate(top);
    m_state.Baseline =
        Saturate(int64_t(m_state.Baseline) + m_state.LineDescent + m_state.LineAscent);
    m_state.LineDescent = descent;
    BeginLineRecord();
}

void LineFormatter::PlaceOnLine(TRVDrawLineInfo& piece, int32_t ascent, int32_t descent, bool widenDescent)
{
    piece.StartsLine = 0;
    RaiseLine(ascent);
    piece.Top = Saturate(int64_t(m_state.Baseline) - ascent);
    if (widenDescent)
        m_state.LineDescent = std::max(m_state.LineDescent, descent);
}

// A taller piece moves the line's earlier pieces and its baseline down.
void LineFormatter::RaiseLine(int32_t ascent)
{
    // Exact frames never grow.
    if (ascent <= m_state.LineAscent || m_state.Frame == LineFrame::Exact)
        return;
    const int32_t shift = ascent - m_state.LineAscent;
    TRVDrawLines& items = m_data.DrawItems();
    // Every piece already on the line moves down by the difference: ascent 10 raised to 14 shifts
    // each by 4.
    for (int32_t i = m_state.LineFirstDrawItem; i < m_state.DrawItemCount; ++i)
        items[i].Top = Saturate(int64_t(items[i].Top) + shift);
    m_state.Baseline = Saturate(int64_t(m_state.Baseline) + shift);
    m_state.LineAscent = ascent;
}

void LineFormatter::BeginLineRecord()
{
    std::vector<FormattedLine>& lines = m_data.Lines();
    m_state.LineFirstDrawItem = m_state.DrawItemCount;
    // A record that got no draw items is replaced, so each record starts at a draw item of its
    // own.
    if (!lines.empty() && lines.back().firstDrawItemNo >= m_state.DrawItemCount)
        lines.pop_back();
    lines.push_back({m_state.DrawItemCount, m_state.Baseline});
}

void LineFormatter::FinishCurrentLine(bool lastOfParagraph)
{
    m_steps.FinishPendingTab(m_data, m_state);
    // The pass's first line start has no line before it to finish; only the flag is cleared.
    if (m_state.FirstLine) {
        m_state.FirstLine = false;
        return;
    }
    FinishLineArgs args;
    args.lineRight = m_state.LineWidth + m_state.LineStartX;
    args.isLastLineOfParagraph = lastOfParagraph;
    args.hasAbsAligned = m_state.HasAbsAligned;
    args.firstDrawItemNo = m_state.LineFirstDrawItem;
    args.drawItemCount = m_state.DrawItemCount;
    // The returned gap waits until the next line's first piece is placed.
    m_pendingGap = m_steps.FinishLine(m_data, m_state, args);
    if (!m_data.Lines().empty())
        m_data.Lines().back().baseline = m_state.Baseline;
}

void LineFormatter::StartNewLine(int32_t itemNo, Break kind)
{
    // Trimming and hyphen widening happen only at soft breaks, and before FinishCurrentLine, so
    // that it sees the final widths.
    if (kind == Break::Soft && !m_state.SpaceEaten && m_state.DrawItemCount > 0)
        TrimTrailingSpace();
    if (kind == Break::Soft)
        WidenForSoftHyphen();
    FinishCurrentLine(kind == Break::Paragraph);
    const TCustomRVItemInfo& item = *m_data.ItemAt(itemNo);
    const bool paraStart = StartsParagraph(itemNo);
    // Indents are scaled from screen units to device pixels.
    const LineIndents indents = m_steps.StartLineIndents(m_data, m_state, itemNo, m_state.IsParaStart);
    const ResolutionPair& rp = m_state.Resolution;
    const int32_t left = ToDeviceX(rp, indents.left);
    const int32_t right = ToDeviceX(rp, indents.right);
    m_state.MarkerIndent = ToDeviceX(rp, indents.marker);
    m_state.RightIndent = right;
    // Paragraph spacing is added to the descent, so it lands below the previous line.
    if (paraStart)
        m_state.LineDescent = Saturate(int64_t(m_state.LineDescent) + ParagraphSpacing(itemNo));
    const TParaInfo& para = ParaOf(itemNo);
    // No-wrap paragraphs measure against the document width and the others against the text width,
    // less both indents.
    const int32_t width = IsNoWrap(para) ? m_data.DocumentWidth() : m_data.TextWidth();
    m_state.LineWidth = Saturate(int64_t(width) - right - left);
    m_state.LineStartX = Saturate(int64_t(m_leftMargin) + left);
    m_state.CharsInLine = 0;
    m_state.HasAbsAligned = false;
    m_state.X = 0;
    // Only a paragraph break at a paragraph start or a new-line item makes a paragraph's first
    // line; StartTextLine keeps a leading space there.
    m_lineIsParaFirst = kind == Break::Paragraph && (paraStart || item.StartsNewLine());
    m_steps.StartLineSpacing(m_data, m_state, item.ParaNo);
}

// The space after the previous paragraph and before this one.
int32_t LineFormatter::ParagraphSpacing(int32_t itemNo) const
{
    const ResolutionPair& rp = m_state.Resolution;
    // This paragraph's SpaceBefore plus the previous item's paragraph's SpaceAfter, both scaled: 6
    // and 4 give 10 at equal resolutions.
    int64_t spacing = ToDeviceY(rp, ParaOf(itemNo).SpaceBefore);
    if (itemNo > 0)
        spacing += ToDeviceY(rp, ParaOf(itemNo - 1).SpaceAfter);
    return Saturate(spacing);
}

// At a soft break the space ending the line is not drawn: the last piece loses it (or goes
// away when it shows nothing else), and its jump area goes with it.
void LineFormatter::TrimTrailingSpace()
{
    TRVDrawLines& items = m_data.DrawItems();
    const int32_t lastNo = m_state.DrawItemCount - 1;
    TRVDrawLineInfo& last = items[lastNo];
    const TCustomRVItemInfo& item = *m_data.ItemAt(last.ItemNo);
    // Nothing is trimmed from a non-text piece, an empty piece or a piece that starts its line.
    if (item.StyleNo < 0 || last.TextLength == 0 || last.IsFirstOfLine())
        return;
    // Nor from the first piece after a marker on its line.
    if (lastNo > 0 && m_data.ItemAt(items[lastNo - 1].ItemNo)->StyleNo == rvsListMarker &&
        lastNo == m_state.LineFirstDrawItem + 1)
        return;
    // TextStart is 1-based, so the last character's index is TextStart + TextLength - 2: 3 and 4
    // give 5.
    const int32_t lastChar = last.TextStart + last.TextLength - 2;
    if (StoredCharAt(item.Text, item.UnicodeText(), lastChar) != u' ')
        return;
    m_state.SpaceEaten = true;
    std::vector<TRVJumpInfo>& jumps = m_data.Jumps();
    const bool sameItemBefore = lastNo > m_state.LineFirstDrawItem && items[lastNo - 1].ItemNo == last.ItemNo;
    // A lone space piece after another piece of the same item is removed with its jump area;
    // otherwise the piece loses one character.
    if (last.TextLength == 1 && sameItemBefore) {
        if (!jumps.empty() && jumps.back().DrawItemNo == lastNo)
            jumps.pop_back();
        m_state.X -= last.Width;
        items.Delete(lastNo);
        --m_state.DrawItemCount;
        return;
    }
    --last.TextLength;
    const int32_t oldWidth = last.Width;
    // The current item is remeasured from the run's widths; any other item has its display text
    // rebuilt and measured on its style's canvas.
    if (m_run.itemNo == last.ItemNo) {
        last.Width = m_run.widths.Width(last.TextStart - 1, last.TextLength);
    } else {
        const int32_t styleNo = m_data.EffectiveStyleNo(item);
        TRVFontInfoCacheItem& entry = m_state.FontCache->GetItem(styleNo);
        const TFontInfo& style = m_data.GetRVStyle()->TextStyles()[styleNo];
        const std::string display = DisplayText(item, style, m_showSoftHyphens);
        const size_t unit = item.UnicodeText() ? 2 : 1;
        // Unicode display text has two bytes per character, so the byte offset is doubled.
        const std::string_view shown = std::string_view(display).substr(size_t(last.TextStart - 1) * unit);
        last.Width = MeasureRunSize(*entry.Canvas, shown, last.TextLength, item.UnicodeText()).cx;
        m_state.LastStyleNo = -1; // the current item's style is selected again when needed
    }
    // X shrinks by the width the piece lost.
    m_state.X -= oldWidth - last.Width;
    if (!jumps.empty() && jumps.back().DrawItemNo == lastNo)
        jumps.back().Width = last.Width;
}

void LineFormatter::WidenForSoftHyphen()
{
    // A line that ends in a hidden soft hyphen gets room for a visible hyphen.
    if (m_showSoftHyphens || m_state.DrawItemCount == 0)
        return;
    TRVDrawLineInfo& last = m_data.DrawItems()[m_state.DrawItemCount - 1];
    const TCustomRVItemInfo& item = *m_data.ItemAt(last.ItemNo);
    if (item.StyleNo < 0 || !item.UnicodeText() || last.TextLength == 0)
        return;
    if (StoredCharAt(item.Text, true, last.TextStart + last.TextLength - 2) != kSoftHyphen)
        return;
    last.Width += m_state.FontCache->GetItem(m_data.EffectiveStyleNo(item)).HyphenWidth;
}

int32_t LineFormatter::Finish()
{
    // The last line is finished as the end of its paragraph, and the gap it leaves is handed back
    // and cleared.
    FinishCurrentLine(true);
    const int32_t gap = m_pendingGap;
    m_pendingGap = 0;
    return gap;
}

} // namespace vellum
