#include "vellum/export/text_writer.h"

#include "platform/codepage.h"
#include "platform/utf8.h"
#include "vellum/document/custom_rv_data.h"
#include "vellum/document/rv_text_conversion.h"
#include "vellum/layout/custom_rv_formatted_data.h"
#include "vellum/rvf/rv_memory_stream.h"
#include "vellum/vellum_error.h"

#include <algorithm>
#include <limits>

namespace vellum {
namespace {

constexpr std::string_view kLineBreak8 = "\r\n";
constexpr std::string_view kLineBreak16{"\r\0\n\0", 4};
constexpr std::string_view kSignature16 = "\xFF\xFE";

bool IsText(const TCustomRVItemInfo& item)
{
    return item.StyleNo >= 0;
}

// Characters of a text item: code units of UTF-16 text, bytes of 8-bit text.
int32_t CharCount(const TCustomRVItemInfo& item)
{
    const size_t size = item.Text.size();
    return static_cast<int32_t>(item.UnicodeText() ? size / 2 : size);
}

int32_t FirstOffset(const TCustomRVItemInfo& item)
{
    return IsText(item) ? 1 : 0;
}

int32_t LastOffset(const TCustomRVItemInfo& item)
{
    return IsText(item) ? CharCount(item) + 1 : 1;
}

// Offsets FROM..TO as a range of character indexes, clamped to the item's text.
std::pair<size_t, size_t> CharRange(int32_t count, int32_t from, int32_t to)
{
    const int32_t first = std::clamp(from - 1, 0, count);
    const int32_t last = std::clamp(to - 1, first, count);
    return {static_cast<size_t>(first), static_cast<size_t>(last)};
}

} // namespace

size_t CharStartAt(platform::CodePage codePage, std::string_view text, size_t pos)
{
    if (pos == 0 || pos >= text.size())
        return pos;
    return platform::PrevCharBoundary(codePage, text, pos + 1);
}

namespace {

uint32_t CheckedOffset(size_t size)
{
    if (size > std::numeric_limits<uint32_t>::max())
        ThrowVellumError(messages::kUnicodeOperation);
    return static_cast<uint32_t>(size);
}

// One write: items are appended to OUT as they are reached, so that what was written before an
// error stays.
class PlainTextWriter {
public:
    PlainTextWriter(const TCustomRVData& rvData, const TextWriteOptions& options, std::string& out)
        : m_data(rvData), m_options(options), m_out(out), m_defaultCodePage(rvData.CodePageOfStyle(-1))
    {
        const SaveItemToFileEvent& hook = rvData.Settings().OnSaveItemToFile;
        m_hook = hook ? &hook : nullptr;
    }

    // From the start of START's item to the end of END's, or the whole document.
    void WriteRange(ItemPosition start, ItemPosition end, std::vector<TextItemSpan>* spans)
    {
        for (int32_t itemNo = start.itemNo; itemNo <= end.itemNo; ++itemNo) {
            const TCustomRVItemInfo& item = *m_data.ItemAt(itemNo);
            if (itemNo > start.itemNo && !item.ContinuesParagraph())
                m_out += m_options.unicode ? kLineBreak16 : kLineBreak8;
            const uint32_t spanStart = CheckedOffset(m_out.size());
            const int32_t from = itemNo == start.itemNo ? start.offset : FirstOffset(item);
            const int32_t to = itemNo == end.itemNo ? end.offset : LastOffset(item);
            WritePart(item, itemNo, from, to, false);
            if (spans)
                spans->push_back({spanStart, CheckedOffset(m_out.size())});
        }
    }

    void WriteWholeDocument(std::vector<TextItemSpan>* spans)
    {
        const int32_t count = m_data.CountItems();
        if (count == 0)
            return;
        if (spans)
            spans->reserve(static_cast<size_t>(count));
        m_out.reserve(m_out.size() + ExpectedSize());
        WriteRange({0, FirstOffset(*m_data.ItemAt(0))}, {count - 1, LastOffset(*m_data.ItemAt(count - 1))}, spans);
    }

    // A selection that begins inside a list paragraph carries the paragraph's marker first,
    // unless the range covers that marker: then the range decides, so that Select All gives the
    // marker once in full mode and, like every other marker, not at all in text-only mode.
    void WriteMarkerFirst(ItemPosition start, ItemPosition end)
    {
        const int32_t first = ParagraphStart(start.itemNo);
        const TCustomRVItemInfo& marker = *m_data.ItemAt(first);
        if (marker.StyleNo != rvsListMarker)
            return;
        const bool covered = start.itemNo == first && start.offset <= 0 && (end.itemNo > first || end.offset >= 1);
        if (covered)
            return;
        WriteNonText(marker, first, true);
    }

    // ALWAYS writes a covered item that text-only mode would leave out.
    void WritePart(const TCustomRVItemInfo& item, int32_t itemNo, int32_t from, int32_t to, bool always)
    {
        if (IsText(item)) {
            WriteTextPart(item, itemNo, from, to);
            return;
        }
        if (from <= 0 && to >= 1)
            WriteNonText(item, itemNo, always);
    }

private:
    // About what the whole document gives: its text in the output's unit size and a line
    // break per item, so that the output grows without copying itself over and over.
    size_t ExpectedSize() const
    {
        const size_t lineBreak = m_options.unicode ? kLineBreak16.size() : kLineBreak8.size();
        size_t bytes = 0;
        const int32_t count = m_data.CountItems();
        for (int32_t itemNo = 0; itemNo < count; ++itemNo) {
            const TCustomRVItemInfo& item = *m_data.ItemAt(itemNo);
            const size_t size = item.Text.size();
            if (item.UnicodeText() == m_options.unicode)
                bytes += size;
            else
                bytes += m_options.unicode ? size * 2 : size / 2;
            bytes += lineBreak;
        }
        return bytes;
    }

    int32_t ParagraphStart(int32_t itemNo) const
    {
        while (itemNo > 0 && !m_data.StartsParagraphAt(itemNo))
            --itemNo;
        return itemNo;
    }

    bool PassesFilter(const TCustomRVItemInfo& item) const
    {
        return !m_options.textOnly || item.BoolQuery(rvbpAlwaysInText);
    }

    // The handler's text when it takes the item over.
    bool HookTookOver(int32_t itemNo, TRVRawByteString& text) const
    {
        if (!m_hook)
            return false;
        bool doDefault = true;
        (*m_hook)(m_options.path, m_data, itemNo, rvsfText, m_options.unicode, text, doDefault);
        return !doDefault;
    }

    void WriteTextPart(const TCustomRVItemInfo& item, int32_t itemNo, int32_t from, int32_t to)
    {
        const std::string_view text = item.Text;
        const bool unicodeItem = item.UnicodeText();
        const auto [first, last] = CharRange(CharCount(item), from, to);
        platform::CodePage codePage = 0;
        std::string_view part;
        if (unicodeItem) {
            part = text.substr(first * 2, (last - first) * 2);
        } else {
            codePage = m_data.CodePageOfStyle(m_data.EffectiveStyleNo(item));
            const size_t begin = CharStartAt(codePage, text, first);
            part = text.substr(begin, CharStartAt(codePage, text, last) - begin);
        }
        if (m_hook) {
            TRVRawByteString offered(part);
            if (HookTookOver(itemNo, offered)) {
                m_out += offered;
                return;
            }
        }
        if (unicodeItem == m_options.unicode)
            m_out += part;
        else if (unicodeItem)
            m_out += Utf16ToAnsi(m_defaultCodePage, part);
        else
            platform::AppendUtf16LE(m_out, part, codePage);
    }

    void WriteNonText(const TCustomRVItemInfo& item, int32_t itemNo, bool always)
    {
        if (!always && !PassesFilter(item))
            return;
        TRVRawByteString text;
        if (HookTookOver(itemNo, text)) {
            m_out += text;
            return;
        }
        const bool itemUnicode = m_options.unicode && item.BoolQuery(rvbpGivesUnicodeText);
        text = item.ItemAsText(m_options.lineWidth, m_data, itemUnicode, m_options.textOnly, m_options.path);
        if (m_options.unicode && !itemUnicode)
            platform::AppendUtf16LE(m_out, text, m_defaultCodePage);
        else
            m_out += text;
    }

    const TCustomRVData& m_data;
    const TextWriteOptions& m_options;
    std::string& m_out;
    platform::CodePage m_defaultCodePage;
    const SaveItemToFileEvent* m_hook = nullptr;
};

// Steps 2 to 6 of a selection write into OUT.
void WriteSelection(const TCustomRVFormattedData& data, const TextWriteOptions& options, bool writeSignature,
                    std::string& out)
{
    const int32_t cellsItemNo = data.PartialSelectionItemNo();
    if (cellsItemNo >= 0 && cellsItemNo < data.CountItems() &&
        data.ItemAt(cellsItemNo)->SelectedCellsAsText(options.lineWidth, options.textOnly, options.unicode, out))
        return;
    const ItemSelectionBounds bounds = data.GetSelectionInItems(true);
    if (bounds.start.itemNo < 0 || bounds.end.itemNo < bounds.start.itemNo || bounds.end.itemNo >= data.CountItems())
        return;
    if (options.unicode && writeSignature)
        out += kSignature16;
    PlainTextWriter writer(data, options, out);
    writer.WriteMarkerFirst(bounds.start, bounds.end);
    writer.WriteRange(bounds.start, bounds.end, nullptr);
}

} // namespace

TRVRawByteString WriteDocumentText(const TCustomRVData& rvData, const TextWriteOptions& options,
                                   std::vector<TextItemSpan>* spans)
{
    TRVRawByteString out;
    PlainTextWriter(rvData, options, out).WriteWholeDocument(spans);
    return out;
}

TRVRawByteString ItemPartText(const TCustomRVData& rvData, int32_t itemNo, int32_t from, int32_t to,
                              const TextWriteOptions& options)
{
    TRVRawByteString out;
    PlainTextWriter(rvData, options, out).WritePart(*rvData.ItemAt(itemNo), itemNo, from, to, false);
    return out;
}

bool WriteText(const TCustomRVData& rvData, const std::string& path, TRVMemoryStream& stream,
               int32_t lineWidth, bool selectionOnly, bool textOnly, bool unicode, bool writeSignature)
{
    const TextWriteOptions options{path, lineWidth, textOnly, unicode};
    std::string out;
    bool ok = true;
    try {
        if (!selectionOnly) {
            if (rvData.CountItems() > 0 && unicode && writeSignature)
                out += kSignature16;
            PlainTextWriter(rvData, options, out).WriteWholeDocument(nullptr);
        } else if (const auto* formatted = dynamic_cast<const TCustomRVFormattedData*>(&rvData)) {
            WriteSelection(*formatted, options, writeSignature, out);
        }
    } catch (...) {
        ok = false;
    }
    stream.WriteOwned(std::move(out));
    return ok;
}

bool WriteSelectionText(const TCustomRVFormattedData& rvData, bool unicode, TRVRawByteString& text)
{
    text.clear();
    const int32_t partial = rvData.PartialSelectionItemNo();
    if (partial >= 0 && partial < rvData.CountItems()) {
        const auto* sub = dynamic_cast<const TCustomRVFormattedData*>(rvData.ItemAt(partial)->ActiveSubDocument());
        if (sub)
            return WriteSelectionText(*sub, unicode, text);
    } else if (rvData.SelectionIsEmpty()) {
        return true;
    }
    TRVMemoryStream stream;
    const bool ok = WriteText(rvData, std::string(), stream, 80, true, true, unicode, false);
    text = stream.TakeBytes();
    return ok;
}

TRVRawByteString GetSelectionText(const TCustomRVFormattedData& rvData, bool unicode)
{
    TRVRawByteString text;
    if (!WriteSelectionText(rvData, unicode, text))
        return {};
    return text;
}

std::string Utf16TextToUtf8(std::string_view utf16Bytes)
{
    return platform::Utf16LEBytesToUtf8(utf16Bytes);
}

} // namespace vellum
