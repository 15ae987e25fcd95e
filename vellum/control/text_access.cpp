/*
 * Builds the document's plain text once through the text writer, converts it to UTF-16 and keeps
 * each item's span in it, halved from bytes to code units, until the document changes or the item
 * count no longer matches. Item positions and text positions are mapped both ways through those
 * spans; for 8-bit items the offsets are counted by converting one character at a time. Selection,
 * line and word queries finish any pending layout first, then work through draw positions and come
 * back to text positions through PositionOf. The listener hears of a document change together with
 * the text as it was last built.
 */
#include "vellum/control/text_access.h"

#include "platform/codepage.h"
#include "platform/utf16.h"
#include "vellum/document/rv_text_conversion.h"
#include "vellum/layout/custom_rv_formatted_data.h"

#include <algorithm>

namespace vellum {
namespace {

bool IsText(const TCustomRVItemInfo& item)
{
    // A negative style number marks a non-text item, which fills a span but has only the offsets 0
    // and 1.
    return item.StyleNo >= 0;
}

int32_t Utf16Count(const TCustomRVItemInfo& item)
{
    // A Unicode item stores two bytes per code unit, so half the byte count is its length in code
    // units.
    return static_cast<int32_t>(item.Text.size() / 2);
}

} // namespace

void TextAccess::Drop()
{
    m_built = false;
    m_text.clear();
    m_spans.clear();
}

void TextAccess::DocumentChanged()
{
    // The old text is moved out before Drop clears it, so the listener gets the text as last read,
    // or an empty one when it was never built.
    const std::u16string oldText = std::move(m_text);
    Drop();
    if (m_listener)
        m_listener->TextReplaced(oldText);
}

void TextAccess::SelectionChanged()
{
    if (m_listener)
        m_listener->SelectionMoved();
}

void TextAccess::CaretMoved()
{
    if (m_listener)
        m_listener->CaretMoved();
}

void TextAccess::Build()
{
    Drop();
    m_built = true;
    try {
        const TRVRawByteString bytes = WriteDocumentText(m_data, m_options, &m_spans);
        m_text = BytesToUtf16(bytes);
    } catch (...) {
        // A document that cannot be written reads as empty rather than half indexed.
        m_text.clear();
        m_spans.clear();
        return;
    }
    // The writer reports spans in bytes of its UTF-16 output; halving them gives code units, so
    // bytes 10..24 become units 5..12.
    for (TextItemSpan& span : m_spans)
        span = {span.start / 2, span.end / 2};
}

std::u16string_view TextAccess::Text()
{
    // The item count guards against a change the control did not report.
    if (!m_built || m_spans.size() != static_cast<size_t>(m_data.CountItems()))
        Build();
    return m_text;
}

int32_t TextAccess::Clamp(int32_t pos)
{
    return std::clamp(pos, 0, Length());
}

std::u16string_view TextAccess::TextRange(int32_t start, int32_t end)
{
    start = Clamp(start);
    end = Clamp(end);
    if (start > end)
        std::swap(start, end);
    // Clamping comes before swapping: TextRange(8, 3) on a text of length 5 becomes 5 and 3, then
    // 3..5, a two-unit part.
    return Text().substr(static_cast<size_t>(start), static_cast<size_t>(end - start));
}

int32_t TextAccess::UnitsBefore(int32_t itemNo, int32_t offset) const
{
    const TCustomRVItemInfo& item = *m_data.ItemAt(itemNo);
    if (item.UnicodeText())
        return std::clamp(offset - 1, 0, Utf16Count(item));
    // The part from offset 1 up to OFFSET is written the way the document text is, and its byte
    // count halved.
    return static_cast<int32_t>(ItemPartText(m_data, itemNo, 1, offset, m_options).size() / 2);
}

int32_t TextAccess::OffsetOfUnits(int32_t itemNo, int32_t units) const
{
    const TCustomRVItemInfo& item = *m_data.ItemAt(itemNo);
    if (item.UnicodeText())
        return 1 + std::clamp(units, 0, Utf16Count(item));
    // Counted through the conversion, one character at a time; a position inside a character
    // that takes two code units stays before it.
    const std::string_view text = item.Text;
    const platform::CodePage codePage = m_data.CodePageOfStyle(m_data.EffectiveStyleNo(item));
    size_t pos = 0;
    int32_t counted = 0;
    while (pos < text.size()) {
        const size_t next = platform::NextCharBoundary(codePage, text, pos);
        counted += static_cast<int32_t>(platform::ToUtf16(text.substr(pos, next - pos), codePage).size());
        // With single-unit characters and UNITS 3, the fourth character brings the count to 4, so
        // the loop stops at byte 3 and returns offset 4.
        if (counted > units)
            break;
        pos = next;
    }
    // Adds 1 because item offsets are one-based.
    return static_cast<int32_t>(pos) + 1;
}

int32_t TextAccess::PositionOf(ItemPosition pos)
{
    // Called only so that the text and spans are rebuilt when stale.
    Text();
    if (pos.itemNo < 0 || pos.itemNo >= static_cast<int32_t>(m_spans.size()))
        return -1;
    const TextItemSpan span = m_spans[static_cast<size_t>(pos.itemNo)];
    const int32_t start = static_cast<int32_t>(span.start);
    const int32_t end = static_cast<int32_t>(span.end);
    if (!IsText(*m_data.ItemAt(pos.itemNo)))
        return pos.offset <= 0 ? start : end;
    // The minimum keeps the position inside the item's own span.
    return std::min(start + UnitsBefore(pos.itemNo, pos.offset), end);
}

ItemPosition TextAccess::ItemAtPosition(int32_t pos)
{
    Text();
    if (m_spans.empty())
        return {};
    pos = Clamp(pos);
    // This finds the first span starting after POS; the one before it is the last starting at or
    // before POS, and the maximum with 0 covers a POS before the first span.
    const auto after = std::upper_bound(m_spans.begin(), m_spans.end(), static_cast<uint32_t>(pos),
                                        [](uint32_t value, const TextItemSpan& span) { return value < span.start; });
    const auto itemNo = static_cast<int32_t>(std::max<std::ptrdiff_t>(after - m_spans.begin() - 1, 0));
    const TextItemSpan span = m_spans[static_cast<size_t>(itemNo)];
    const TCustomRVItemInfo& item = *m_data.ItemAt(itemNo);
    if (static_cast<uint32_t>(pos) > span.end) {
        // Inside the line break before the next item.
        const TCustomRVItemInfo& next = *m_data.ItemAt(itemNo + 1);
        return {itemNo + 1, IsText(next) ? 1 : 0};
    }
    const int32_t into = pos - static_cast<int32_t>(span.start);
    if (IsText(item))
        return {itemNo, OffsetOfUnits(itemNo, into)};
    // A non-text item's nearer side is taken: for span 10..14, an INTO of 2 gives offset 0 and 3
    // gives offset 1.
    return {itemNo, into * 2 <= static_cast<int32_t>(span.end - span.start) ? 0 : 1};
}

TextSelection TextAccess::Selection()
{
    const ItemSelectionBounds bounds = m_data.GetSelectionInItems(false);
    const int32_t anchor = PositionOf(bounds.start);
    const int32_t active = PositionOf(bounds.end);
    if (anchor < 0 || active < 0)
        return {};
    // The active end is the text position of the selection's end bound, whichever side it falls
    // on.
    return {std::min(anchor, active), std::max(anchor, active), active};
}

void TextAccess::SetSelection(int32_t start, int32_t end)
{
    // Lines and pieces of the whole document: a layout still going on is finished first.
    m_data.CompleteLayout();
    if (start < 0) {
        m_data.Deselect(nullptr, true);
        return;
    }
    // Checked after the deselect case; (0, -1) selects through SelectAll rather than through item
    // positions.
    if (start == 0 && end == -1) {
        m_data.SelectAll();
        return;
    }
    if (end < 0)
        end = Length();
    start = Clamp(start);
    end = Clamp(end);
    if (start > end)
        std::swap(start, end);
    m_data.SetSelectionFromItems(ItemAtPosition(start), ItemAtPosition(end));
    m_data.Invalidate();
    // Repainting comes before the notice, so the control hears of a selection already marked for
    // redrawing.
    m_data.SelectionChanged();
}

// ---- Lines and words ----------------------------------------------------------------------------

int32_t TextAccess::PositionOfDraw(DrawPosition pos)
{
    // A draw position becomes an item position first, then a text position.
    return PositionOf(m_data.DrawToItemPosition(pos));
}

DrawPosition TextAccess::DrawPositionOfChar(int32_t pos)
{
    m_data.CompleteLayout();
    const ItemPosition itemPos = ItemAtPosition(pos);
    const DrawPosition at = m_data.ItemToDrawPosition(itemPos);
    // A boundary between two pieces of an item belongs to the upper one, but the character
    // after it is the lower piece's first.
    const int32_t next = at.drawItemNo + 1;
    // The position stays as it is when invalid, when it is not at its piece's last offset, or when
    // no draw item follows.
    if (!at.Valid() || at.offset < m_data.LastOffsetOf(at.drawItemNo) || next >= m_data.DrawItems().Count())
        return at;
    const DrawPosition nextStart{next, m_data.FirstOffsetOf(next)};
    // The next piece's start is taken only when it names the same item position.
    return m_data.DrawToItemPosition(nextStart) == itemPos ? nextStart : at;
}

TextSpan TextAccess::LineSpan(LineRange line)
{
    const int32_t start = PositionOfDraw({line.first, m_data.FirstOffsetOf(line.first)});
    // The last line runs to the end of the text.
    if (line.last + 1 >= m_data.DrawItems().Count())
        return {start, Length()};
    return {start, PositionOfDraw({line.last + 1, m_data.FirstOffsetOf(line.last + 1)})};
}

TextSpan TextAccess::LineAt(int32_t pos)
{
    m_data.CompleteLayout();
    if (Length() == 0 || m_data.DrawItems().Empty())
        return {};
    if (pos >= Length()) {
        // The end of the text lies on the last line, unless that line is an empty paragraph.
        const TextSpan last = LineSpan(m_data.LineOfDrawItem(m_data.DrawItems().Count() - 1));
        return last.start < Length() ? last : TextSpan{Length(), Length()};
    }
    pos = std::max(pos, 0);
    const DrawPosition at = DrawPositionOfChar(pos);
    // Without a draw position the character stands as a span of its own.
    if (!at.Valid())
        return CharSpan(pos);
    LineRange line = m_data.LineOfDrawItem(at.drawItemNo);
    TextSpan span = LineSpan(line);
    // The spans of consecutive lines meet, so these steps end next to the line holding POS.
    while (pos >= span.end && line.last + 1 < m_data.DrawItems().Count()) {
        line = m_data.LineOfDrawItem(line.last + 1);
        span = LineSpan(line);
    }
    while (pos < span.start && line.first > 0) {
        line = m_data.LineOfDrawItem(line.first - 1);
        span = LineSpan(line);
    }
    // Text before the first draw item's (an item that was never laid out) is no line's.
    return span.start <= pos && pos < span.end ? span : CharSpan(pos);
}

TextSpan TextAccess::CharSpan(int32_t pos)
{
    const std::u16string_view text = Text();
    return {pos, pos + int32_t(platform::Utf16CharLength(text, size_t(pos)))};
}

TextSpan TextAccess::WordAt(int32_t pos)
{
    m_data.CompleteLayout();
    if (pos >= Length())
        return {Length(), Length()};
    pos = std::max(pos, 0);
    // Indexing is within range here because POS is below Length.
    const char16_t c = Text()[size_t(pos)];
    if (c == u'\r' || c == u'\n')
        return CharSpan(pos);
    const DrawPosition at = DrawPositionOfChar(pos);
    if (!at.Valid())
        return CharSpan(pos);
    // Piece offset k stands before the piece's code unit k - 1.
    const WordRange word = m_data.WordAroundUnit(at.drawItemNo, at.offset - 1);
    if (!word.found)
        return CharSpan(pos);
    // Both word bounds in the piece are turned into text positions; the check then makes sure POS
    // lies inside them.
    const TextSpan span{PositionOfDraw({at.drawItemNo, word.start}), PositionOfDraw({at.drawItemNo, word.end})};
    return span.start <= pos && pos < span.end ? span : CharSpan(pos);
}

} // namespace vellum
