/*
 * Writes the item records of one range of m_data to m_out. Run takes one of three paths: a
 * selection inside one non-text item goes to that item's own writer, a cut of one text item is
 * written as a single part, and anything else goes through the item loop. In the loop, whole text
 * items gather in m_lines under the open header m_record. They are written as one record of many
 * lines when something else comes. The range's ends cut text items into parts or leave non-text
 * items out, and m_continueMarker makes the first record after a selection's list marker continue
 * its paragraph.
 */
#include "vellum/rvf/rvf_range_writer.h"

#include "vellum/document/rv_text_conversion.h"
#include "vellum/rvf/rvf_header.h"
#include "vellum/style/rv_style.h"

#include <algorithm>
#include <cstring>

namespace vellum {
namespace {

// Paragraph placement flags; a record that continues a paragraph has them replaced by
// rvioContinuesParagraph alone.
constexpr uint8_t kParagraphFlags = rvioContinuesParagraph | rvioBreakPageBefore | rvioStartsNewLine;

// Raw UTF-16 lines end at U+2029 and stop at U+0000: text holding either is written as hex.
bool BreaksRawUtf16(std::string_view text)
{
    // Pairs are read low byte first, so 29 20 is U+2029; an odd trailing byte is not tested.
    for (size_t i = 0; i + 1 < text.size(); i += 2) {
        const auto lo = static_cast<uint8_t>(text[i]);
        const auto hi = static_cast<uint8_t>(text[i + 1]);
        if ((lo == 0x29 && hi == 0x20) || (lo == 0 && hi == 0))
            return true;
    }
    return false;
}

// 8-bit lines end at CR or LF and stop at NUL.
bool BreaksAnsiLine(std::string_view text)
{
    return std::memchr(text.data(), '\r', text.size()) || std::memchr(text.data(), '\n', text.size()) ||
           std::memchr(text.data(), '\0', text.size());
}

// UTF-16 text holds whole code units only.
std::string_view WholeCodeUnits(std::string_view text)
{
    // Clearing the low bit drops an odd trailing byte: 7 bytes give 6.
    return text.substr(0, text.size() & ~size_t{1});
}

// Empty values for records that belong to no item; static, since TextRecord only points to them.
const RvTag kNoTag;
const std::string kNoHint;

} // namespace

RvfRangeWriter::RvfRangeWriter(RvfRecordOut& out, const RvfItemRange& range)
    : m_out(out), m_buffer(out.Out()), m_data(out.Data()), m_range(range)
{
}

bool RvfRangeWriter::Run()
{
    const int32_t first = m_range.StartItemNo;
    const int32_t last = m_range.EndItemNo;
    // An item of another folder may hold the selection as a block of its own parts (table cells).
    if (std::optional<bool> written = WriteSelectedParts(); written)
        return *written;
    // A range inside one text item is that item's part alone.
    if (first == last && IsText(first) &&
        (m_range.StartOffset > 1 || m_range.EndOffset <= CharCount(*m_data.ItemAt(first)))) {
        // Offsets run from 1, before the first character, to CharCount+1, after the last; only a
        // range covering the whole text item skips this path and goes to the loop, where it is
        // written like any whole item.
        WritePart(first, m_range.StartOffset, m_range.EndOffset);
        WriteEndCheckpoint();
        return true;
    }
    if (m_out.Mode() == RvfWriteMode::Selection && !WriteMarkerBefore())
        return false;
    for (int32_t itemNo = first; itemNo <= last; ++itemNo)
        if (!WriteItem(itemNo))
            return false;
    EndRecordIfAny();
    WriteEndCheckpoint();
    return true;
}

// No value means the generic path: not a selection, several items, a text item, or a writer
// without WriteSelectedParts; otherwise the writer's result is final.
std::optional<bool> RvfRangeWriter::WriteSelectedParts()
{
    if (m_out.Mode() != RvfWriteMode::Selection || m_range.StartItemNo != m_range.EndItemNo)
        return std::nullopt;
    const TCustomRVItemInfo& item = *m_data.ItemAt(m_range.StartItemNo);
    const RvfItemWriter* writer = item.StyleNo < 0 ? FindRvfItemWriter(item.StyleNo) : nullptr;
    if (!writer || !writer->WriteSelectedParts)
        return std::nullopt;
    return writer->WriteSelectedParts(item, m_out);
}

// The first and last items may be cut or left out, which sets done; an item that is both is first
// offered to WriteFirstItem, which cuts a text item at EndOffset.
bool RvfRangeWriter::WriteItem(int32_t itemNo)
{
    bool done = false;
    if (itemNo == m_range.StartItemNo && !WriteFirstItem(itemNo, done))
        return false;
    if (!done && itemNo == m_range.EndItemNo && !WriteLastItem(itemNo, done))
        return false;
    if (done)
        return true;
    if (IsText(itemNo)) {
        AddTextItem(itemNo);
        return true;
    }
    return WriteNonText(itemNo);
}

bool RvfRangeWriter::WriteFirstItem(int32_t itemNo, bool& done)
{
    if (IsText(itemNo)) {
        // A part keeps its paragraph number in part mode, so the first item is always a part.
        if (m_range.StartOffset <= 1 && m_out.Mode() != RvfWriteMode::Part)
            return true;
        // A part starts at StartOffset and ends at EndOffset when the item is also last, else at
        // CharCount+1, past its last character; the end offset itself is not included.
        const int32_t end = itemNo == m_range.EndItemNo ? m_range.EndOffset : CharCount(*m_data.ItemAt(itemNo)) + 1;
        WritePart(itemNo, m_range.StartOffset, end);
        done = true;
        return true;
    }
    // For a non-text item offset 0 is before it and 1 after it; 0 keeps it in the range.
    if (m_range.StartOffset < 1)
        return true;
    // The range starts after the item: it is left out, but text pasted after it keeps its style.
    done = true;
    // The empty style record is written only when nothing else of the item's line follows it.
    if (IsEdgeStyleItem(itemNo) && EndsLine(itemNo))
        WriteEmptyStyleRecord(itemNo, true);
    return true;
}

bool RvfRangeWriter::WriteLastItem(int32_t itemNo, bool& done)
{
    if (IsText(itemNo)) {
        if (m_range.EndOffset > CharCount(*m_data.ItemAt(itemNo)))
            return true;
        // Example: EndOffset 3 in 'abcd' writes the part 'ab'.
        WritePart(itemNo, 1, m_range.EndOffset);
        done = true;
        return true;
    }
    // With 1 the range ends after the item and keeps it; with 0 it stops before it.
    if (m_range.EndOffset >= 1)
        return true;
    done = true;
    if (IsEdgeStyleItem(itemNo) && m_data.StartsLineAt(itemNo))
        WriteEmptyStyleRecord(itemNo, false);
    return true;
}

bool RvfRangeWriter::WriteMarkerBefore()
{
    int32_t paraStart = m_range.StartItemNo;
    while (paraStart > 0 && !m_data.StartsParagraphAt(paraStart))
        --paraStart;
    const TCustomRVItemInfo& marker = *m_data.ItemAt(paraStart);
    if (marker.StyleNo != rvsListMarker)
        return true;
    // A range that holds the marker itself writes it in its place.
    if (paraStart == m_range.StartItemNo && m_range.StartOffset < 1)
        return true;
    // Written with its low four option bits but never as continuing a paragraph; it keeps its own
    // item number and paragraph.
    const uint8_t options = marker.Options & 15 & static_cast<uint8_t>(~rvioContinuesParagraph);
    if (!WriteItemRecord(marker, {paraStart, marker.ParaNo, options}, m_out))
        return false;
    // The first record after the marker, text or not, then continues the marker's paragraph.
    m_continueMarker = true;
    return true;
}

bool RvfRangeWriter::WriteNonText(int32_t itemNo)
{
    EndRecordIfAny();
    const TCustomRVItemInfo& item = *m_data.ItemAt(itemNo);
    if (const TRVCPInfo* cp = item.AttachedCheckpoint())
        m_out.Checkpoint(*cp);
    RvfItemPlacement placement{itemNo, ParaNoOf(itemNo), static_cast<uint8_t>(item.Options & 15)};
    if (m_continueMarker)
        ContinueMarkerParagraph(placement.ParaNo, placement.Options);
    return WriteItemRecord(item, placement, m_out);
}

void RvfRangeWriter::EndRecordIfAny()
{
    if (m_lines.empty())
        return;
    WriteRecord(m_record, m_lines.data(), m_lines.size());
    m_lines.clear();
}

void RvfRangeWriter::WriteEndCheckpoint()
{
    // Written only when the range reaches the end of the document's last item; example: 4
    // characters need EndOffset 5, a non-text item needs 1.
    const int32_t last = m_data.CountItems() - 1;
    if (!m_data.EndCheckpoint || m_range.EndItemNo != last)
        return;
    const int32_t after = IsText(last) ? CharCount(*m_data.ItemAt(last)) + 1 : 1;
    if (m_range.EndOffset >= after)
        m_out.Checkpoint(*m_data.EndCheckpoint);
}

// ---- Text records --------------------------------------------------------------------------------

RvfRangeWriter::LineForm RvfRangeWriter::FormOf(const TCustomRVItemInfo& item, std::string_view text) const
{
    // 8-bit text holding a line break can't be an Ansi line, so it is converted; UTF-16 is raw
    // only in binary output and only without U+2029 or U+0000 code units.
    if (!item.UnicodeText())
        return BreaksAnsiLine(text) ? LineForm::AnsiAsUtf16 : LineForm::Ansi;
    if (!m_out.Binary() || BreaksRawUtf16(text))
        return LineForm::HexUtf16;
    return LineForm::RawUtf16;
}

RvfRangeWriter::TextRecord RvfRangeWriter::RecordOf(int32_t itemNo) const
{
    const TCustomRVItemInfo& item = *m_data.ItemAt(itemNo);
    TextRecord record;
    record.StyleNo = item.StyleNo;
    record.ParaNo = ParaNoOf(itemNo);
    record.Form = FormOf(item, item.Text);
    record.Options = item.Options & 15;
    if (record.Form == LineForm::AnsiAsUtf16)
        record.Options |= rvioUnicodeText;
    record.Tag = &item.Tag;
    record.Hint = &item.Hint();
    return record;
}

bool RvfRangeWriter::Joins(const TCustomRVItemInfo& item, const TextRecord& record) const
{
    // A line of a record starts a paragraph or a line; only the first one may have a checkpoint.
    if (item.ContinuesParagraph() || item.AttachedCheckpoint() || record.Form == LineForm::AnsiAsUtf16)
        return false;
    // All lines share one header, so style, paragraph and options must match.
    if (item.StyleNo != record.StyleNo || item.ParaNo != record.ParaNo || (item.Options & 15) != record.Options)
        return false;
    // The form is recomputed per item: a UTF-16 item with U+2029 needs hex and starts a new
    // record, and a converted 8-bit item is always alone in its record.
    return item.Tag == *record.Tag && item.Hint() == *record.Hint && FormOf(item, item.Text) == record.Form;
}

void RvfRangeWriter::AddTextItem(int32_t itemNo)
{
    if (!m_lines.empty() && Joins(*m_data.ItemAt(itemNo), m_record)) {
        m_lines.push_back(itemNo);
        return;
    }
    EndRecordIfAny();
    m_record = RecordOf(itemNo);
    m_lines.push_back(itemNo);
}

void RvfRangeWriter::WriteRecord(const TextRecord& record, const int32_t* itemNos, size_t count)
{
    const TCustomRVItemInfo& first = *m_data.ItemAt(itemNos[0]);
    if (const TRVCPInfo* cp = first.AttachedCheckpoint())
        m_out.Checkpoint(*cp);
    if (m_continueMarker) {
        // Only the first line continues the marker's paragraph; it keeps the record's hint.
        TextRecord head = record;
        ContinueMarkerParagraph(head.ParaNo, head.Options);
        // Example: three lines after a marker go out as a one-line record that continues the
        // marker's paragraph, then a two-line record with the original header.
        WriteRecordHeader(head, 1);
        WriteLine(record.Form, first, first.Text);
        if (--count == 0)
            return;
        ++itemNos;
    }
    WriteRecordHeader(record, static_cast<int64_t>(count));
    for (size_t i = 0; i < count; ++i) {
        const TCustomRVItemInfo& item = *m_data.ItemAt(itemNos[i]);
        WriteLine(record.Form, item, item.Text);
    }
}

void RvfRangeWriter::WriteRecordHeader(const TextRecord& record, int64_t lineCount)
{
    const bool hex = record.Form == LineForm::HexUtf16 || record.Form == LineForm::AnsiAsUtf16;
    m_out.ItemHeader(record.StyleNo, lineCount, record.ParaNo, record.Options,
                     hex ? kRvfDataHexUnicode : kRvfDataText, *record.Tag);
    if (!record.Hint->empty()) {
        m_buffer.Space();
        m_buffer.Quoted(*record.Hint);
    }
    m_buffer.LineEnd();
}

void RvfRangeWriter::WriteLine(LineForm form, const TCustomRVItemInfo& item, std::string_view text)
{
    switch (form) {
    case LineForm::Ansi:
        m_buffer.Bytes(text);
        m_buffer.LineEnd();
        return;
    case LineForm::RawUtf16:
        m_buffer.Bytes(WholeCodeUnits(text));
        // U+2029 in the byte order BreaksRawUtf16 tests; raw lines have no CR LF.
        m_buffer.Bytes("\x29\x20");
        return;
    case LineForm::HexUtf16:
        m_buffer.Hex(WholeCodeUnits(text));
        m_buffer.LineEnd();
        return;
    case LineForm::AnsiAsUtf16:
        m_buffer.Hex(AnsiToUtf16(m_data.CodePageOfStyle(m_data.EffectiveStyleNo(item)), text));
        m_buffer.LineEnd();
        return;
    }
}

void RvfRangeWriter::WritePart(int32_t itemNo, int32_t startOffset, int32_t endOffset)
{
    EndRecordIfAny();
    const TCustomRVItemInfo& item = *m_data.ItemAt(itemNo);
    // Offsets count the item's own characters: code units of UTF-16 text, bytes of 8-bit text.
    const int32_t chars = CharCount(item);
    // Clamping keeps offsets in 1..chars+1 with end not before start, so an outside or reversed
    // pair gives a shorter or empty part.
    const int32_t start = std::clamp(startOffset, 1, chars + 1);
    const int32_t end = std::clamp(endOffset, start, chars + 1);
    const size_t unit = item.UnicodeText() ? 2 : 1;
    // Example: UTF-16 'abcd' with offsets 2 and 4 takes 4 bytes from byte 2, 'bc'.
    const std::string_view text =
        std::string_view(item.Text).substr((start - 1) * unit, static_cast<size_t>(end - start) * unit);
    const bool atItemStart = start == 1;
    if (atItemStart && item.AttachedCheckpoint())
        m_out.Checkpoint(*item.AttachedCheckpoint());
    TextRecord record = RecordOf(itemNo);
    // The part's own text sets the form: a part without its item's line break stays Ansi.
    record.Form = FormOf(item, text);
    record.Options = (item.Options & 15) | (record.Form == LineForm::AnsiAsUtf16 ? rvioUnicodeText : 0);
    // Outside part mode, a part starting inside the item, or one whose item continues a paragraph,
    // continues the paragraph of the text before it.
    if (m_out.Mode() == RvfWriteMode::Part) {
        record.ParaNo = item.ParaNo;
    } else if (!atItemStart || item.ContinuesParagraph()) {
        record.ParaNo = -1;
        record.Options = (record.Options & ~kParagraphFlags) | rvioContinuesParagraph;
    }
    if (m_continueMarker)
        ContinueMarkerParagraph(record.ParaNo, record.Options);
    WriteRecordHeader(record, 1);
    WriteLine(record.Form, item, text);
}

void RvfRangeWriter::WriteEmptyStyleRecord(int32_t itemNo, bool afterItem)
{
    EndRecordIfAny();
    const TCustomRVItemInfo& item = *m_data.ItemAt(itemNo);
    TextRecord record;
    // One empty line in the text style the item draws with, so that text put at this place takes
    // that style.
    record.StyleNo = item.DrawingTextStyle();
    const bool unicode = UnicodeStyle(record.StyleNo, item.ParaNo);
    record.Form = !unicode ? LineForm::Ansi : (m_out.Binary() ? LineForm::RawUtf16 : LineForm::HexUtf16);
    const uint8_t unicodeFlag = unicode ? rvioUnicodeText : 0;
    record.Tag = &kNoTag;
    record.Hint = &kNoHint;
    // After the item, or before one that continues a paragraph, it continues the paragraph;
    // otherwise it takes the item's paragraph and its page-break and new-line flags.
    if (afterItem || item.ContinuesParagraph()) {
        record.ParaNo = -1;
        record.Options = rvioContinuesParagraph | unicodeFlag;
    } else {
        record.ParaNo = item.ParaNo;
        record.Options = (item.Options & (rvioBreakPageBefore | rvioStartsNewLine)) | unicodeFlag;
    }
    if (m_continueMarker)
        ContinueMarkerParagraph(record.ParaNo, record.Options);
    WriteRecordHeader(record, 1);
    WriteLine(record.Form, item, {});
}

void RvfRangeWriter::ContinueMarkerParagraph(int32_t& paraNo, uint8_t& options)
{
    paraNo = -1;
    options = (options & ~kParagraphFlags) | rvioContinuesParagraph;
    m_continueMarker = false;
}

// ---- Questions -------------------------------------------------------------------------------------

int32_t RvfRangeWriter::CharCount(const TCustomRVItemInfo& item) const
{
    // UTF-16 counts code units, dropping an odd byte; 8-bit text counts bytes.
    const size_t bytes = item.Text.size();
    return static_cast<int32_t>(item.UnicodeText() ? bytes / 2 : bytes);
}

bool RvfRangeWriter::IsEdgeStyleItem(int32_t itemNo) const
{
    const TCustomRVItemInfo& item = *m_data.ItemAt(itemNo);
    return item.StyleNo < 0 && item.DrawingTextStyle() >= 0 && item.BoolQuery(rvbpStyleApplicable);
}

bool RvfRangeWriter::EndsLine(int32_t itemNo) const
{
    return itemNo + 1 >= m_data.CountItems() || m_data.StartsLineAt(itemNo + 1);
}

bool RvfRangeWriter::UnicodeStyle(int32_t styleNo, int32_t paraNo) const
{
    const TRVStyle* style = m_out.Style();
    if (!style)
        return false;
    if (styleNo == rvsDefStyle) {
        // rvsDefStyle resolves through the paragraph style's DefStyleNo; an invalid paragraph or a
        // negative default gives text style 0.
        styleNo = style->ParaStyles().IsValidIndex(paraNo) ? style->ParaStyles()[paraNo].DefStyleNo : 0;
        styleNo = std::max(styleNo, 0);
    }
    return style->TextStyles().IsValidIndex(styleNo) && style->TextStyles()[styleNo].Unicode;
}

int32_t RvfRangeWriter::ParaNoOf(int32_t itemNo) const
{
    const TCustomRVItemInfo& item = *m_data.ItemAt(itemNo);
    if (!item.ContinuesParagraph())
        return item.ParaNo;
    // A part keeps the number of the paragraph it begins inside.
    const bool partStart = m_out.Mode() == RvfWriteMode::Part && itemNo == m_range.StartItemNo;
    return partStart ? item.ParaNo : -1;
}

} // namespace vellum
