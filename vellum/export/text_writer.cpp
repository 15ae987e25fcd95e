#include "vellum/export/text_writer.h"

#include "platform/codepage.h"
#include "platform/utf8.h"
#include "vellum/document/custom_rv_data.h"
#include "vellum/document/rv_text_conversion.h"
#include "vellum/layout/custom_rv_formatted_data.h"
#include "vellum/rvf/rv_memory_stream.h"
#include "vellum/vellum_error.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <optional>

namespace vellum {
namespace {

constexpr std::string_view kLineBreak8 = "\r\n";
constexpr std::string_view kLineBreak16{"\r\0\n\0", 4};
constexpr std::string_view kSignature16 = "\xFF\xFE";
// Items written between two looks for a CR in LF-only output.
constexpr int32_t kCrStretchItems = 256;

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

// DropCrBeforeLf on the SIZE bytes at DATA; returns their new size.
size_t DropCrBeforeLfIn(char* data, size_t from, size_t size);

uint32_t CheckedOffset(size_t size)
{
    if (size > std::numeric_limits<uint32_t>::max())
        ThrowVellumError(messages::kUnicodeOperation);
    return static_cast<uint32_t>(size);
}

// The UTF-16LE output of a write turned into UTF-8 a piece at a time, so that the whole UTF-16
// text is never held in memory: the piece stays in the cache between being written and being
// converted. What ends a piece without being a whole character (an odd byte, a high surrogate
// that the next piece may pair) waits for the next one, so the result equals the conversion of
// the whole text. With LFONLY a CR right before an LF goes, also across pieces.
class Utf8Stream {
public:
    static constexpr size_t kPieceBytes = 64 * 1024;

    Utf8Stream(std::string& utf8, bool lfOnly) : m_utf8(utf8), m_lfOnly(lfOnly) {}

    void Reserve(size_t bytes) { m_utf8.reserve(m_utf8.size() + bytes); }

    // Converts what UTF16 holds but the waiting tail, which stays in UTF16.
    void Take(std::string& utf16, bool last)
    {
        size_t whole = utf16.size() & ~size_t(1);
        if (!last && whole >= 2) {
            const auto high = uint8_t(utf16[whole - 1]);
            if (high >= 0xD8 && high <= 0xDB)
                whole -= 2;
        }
        const size_t taken = last ? utf16.size() : whole;
        if (taken == 0)
            return;
        const size_t from = m_utf8.size();
        platform::AppendUtf16LEBytesAsUtf8(m_utf8, std::string_view(utf16).substr(0, taken));
        utf16.erase(0, taken);
        Settle(from);
    }

    // 8-bit text goes straight to UTF-8 once what UTF16 holds is converted: its first unit is
    // no low surrogate, so a high surrogate waiting there stands alone, as it would in the
    // UTF-16 text. Not after an odd number of bytes (only a handler writes those): the units
    // that follow are then read across byte pairs, so the text stays UTF-16 until the end.
    bool TakeDecoded(std::string& utf16, const platform::Utf16LEDecoder& decoder, std::string_view bytes)
    {
        if (utf16.size() % 2 != 0)
            return false;
        Take(utf16, true);
        const size_t from = m_utf8.size();
        decoder.AppendUtf8(m_utf8, bytes);
        Settle(from);
        return true;
    }

    // A line break, when nothing waits in UTF16.
    bool TakeLineBreak(const std::string& utf16)
    {
        if (!utf16.empty())
            return false;
        m_utf8 += LineBreak();
        m_settled = m_utf8.size();
        return true;
    }

    // For a writer that writes straight into the text, with nothing waiting in a UTF-16 piece:
    // the text, the line break it writes (followed by BreakWritten) and, after each run of its
    // text, SettleIn.
    std::string& Text() { return m_utf8; }
    std::string_view LineBreak() const
    {
        // The break's CR always stands before its LF, and a CR before the break stands before
        // the break's CR: with LFONLY the LF alone, and nothing before it changes.
        return m_lfOnly ? "\n" : "\r\n";
    }
    void BreakWritten(size_t end) { m_settled = end; }
    bool LfOnly() const { return m_lfOnly; }
    size_t Settled() const { return m_settled; }
    void SetSettled(size_t settled) { m_settled = settled; }
    // Whether SettleIn of FROM to END of DATA would find a CR to look at.
    bool HoldsCr(const char* data, size_t from, size_t end) const
    {
        const size_t start = std::max(m_settled, from > 0 ? from - 1 : 0);
        return start < end && std::memchr(data + start, '\r', end - start) != nullptr;
    }

    // Settle on the SIZE bytes at DATA, of which the text's string may hold fewer; returns their
    // new size.
    size_t SettleIn(char* data, size_t from, size_t size)
    {
        if (!m_lfOnly)
            return size;
        size = DropCrBeforeLfIn(data, std::max(m_settled, from > 0 ? from - 1 : 0), size);
        // A CR at the end waits for what comes next.
        m_settled = size > 0 && data[size - 1] == '\r' ? size - 1 : size;
        return size;
    }

private:
    // With LFONLY, drops the CRs before LFs from FROM on, and a CR that ended the text before.
    void Settle(size_t from) { m_utf8.resize(SettleIn(m_utf8.data(), from, m_utf8.size())); }

    std::string& m_utf8;
    bool m_lfOnly;
    size_t m_settled = 0; // where CRs may still go
};

// Appends to a string through a pointer into room made ahead of what is written, a stretch at a
// time rather than once per run; what was not written goes again at the end, also when an
// error ends the writing.
class DirectAppend {
public:
    explicit DirectAppend(std::string& out) : m_out(out), m_used(out.size()) {}
    ~DirectAppend() { m_out.resize(m_used); }
    DirectAppend(const DirectAppend&) = delete;
    DirectAppend& operator=(const DirectAppend&) = delete;

    // Where the next bytes go, with room for BYTES of them.
    char* Room(size_t bytes)
    {
        if (m_out.size() - m_used < bytes)
            Grow(bytes);
        return m_out.data() + m_used;
    }
    void Wrote(char* end) { m_used = size_t(end - m_out.data()); }
    char* Start() { return m_out.data(); }
    size_t Used() const { return m_used; }
    // Takes back what was written from FROM on.
    void Rewind(size_t from) { m_used = from; }

private:
    void Grow(size_t bytes)
    {
        // Within the capacity a write reserved where that is enough, so that the string does not
        // move; each new stretch is filled before it is written, which costs little at this size.
        constexpr size_t kStretch = 64 * 1024;
        const size_t spare = m_out.capacity() - m_used;
        m_out.resize(m_used + std::max(bytes, std::min(kStretch, spare)));
    }

    std::string& m_out;
    size_t m_used;
};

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

    // From the start of START's item to the end of END's, or the whole document. The items in
    // between are whole.
    void WriteRange(ItemPosition start, ItemPosition end, std::vector<TextItemSpan>* spans)
    {
        Reserve(start.itemNo, end.itemNo);
        int32_t itemNo = start.itemNo;
        while (itemNo <= end.itemNo) {
            if (itemNo > start.itemNo && itemNo < end.itemNo) {
                const int32_t next = WriteWholeTextItems(itemNo, end.itemNo - 1, spans);
                if (next > itemNo) {
                    itemNo = next;
                    continue;
                }
            }
            WriteItem(itemNo, start, end, spans);
            ++itemNo;
        }
    }

    // Hands the output on to STREAM as it grows (no spans then).
    void StreamTo(Utf8Stream* stream) { m_utf8 = stream; }

    void WriteWholeDocument(std::vector<TextItemSpan>* spans)
    {
        const int32_t count = m_data.CountItems();
        if (count == 0)
            return;
        if (spans)
            spans->reserve(static_cast<size_t>(count));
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
    // Item ITEMNO of the range from START to END, after its line break.
    void WriteItem(int32_t itemNo, ItemPosition start, ItemPosition end, std::vector<TextItemSpan>* spans)
    {
        const TCustomRVItemInfo& item = *m_data.ItemAt(itemNo);
        if (itemNo > start.itemNo && !item.ContinuesParagraph() && !(m_utf8 && m_utf8->TakeLineBreak(m_out)))
            m_out += m_options.unicode ? kLineBreak16 : kLineBreak8;
        const uint32_t spanStart = CheckedOffset(m_out.size());
        const int32_t from = itemNo == start.itemNo ? start.offset : FirstOffset(item);
        const int32_t to = itemNo == end.itemNo ? end.offset : LastOffset(item);
        WritePart(item, itemNo, from, to, false);
        if (spans)
            spans->push_back({spanStart, CheckedOffset(m_out.size())});
        if (m_utf8 && m_out.size() >= Utf8Stream::kPieceBytes)
            m_utf8->Take(m_out, false);
    }

    // Whole text items from ITEMNO to LAST at most, each after its line break, as WriteItem
    // writes them but straight into room made ahead: most documents are long stretches of short
    // runs, and a run's own append, line break and lookups would cost more than its text.
    // Stops at the first item that needs more (see TakesDirectly) and returns it.
    int32_t WriteWholeTextItems(int32_t itemNo, int32_t last, std::vector<TextItemSpan>* spans)
    {
        if (m_hook || (m_utf8 && !m_out.empty()))
            return itemNo;
        DirectAppend out(m_utf8 ? m_utf8->Text() : m_out);
        if (!m_utf8 || !m_utf8->LfOnly())
            return PutWholeTextItems(out, itemNo, last, spans, false);
        // Only a CR in the text makes LF-only output differ, and text rarely holds one: a
        // stretch of items is written as it is, and again settling each item when it holds a CR.
        while (itemNo <= last) {
            const int32_t stretchLast = last - itemNo < kCrStretchItems ? last : itemNo + kCrStretchItems - 1;
            const size_t from = out.Used();
            int32_t next = PutWholeTextItems(out, itemNo, stretchLast, nullptr, false);
            if (m_utf8->HoldsCr(out.Start(), from, out.Used())) {
                out.Rewind(from);
                next = PutWholeTextItems(out, itemNo, stretchLast, nullptr, true);
            } else {
                m_utf8->SetSettled(out.Used());
            }
            if (next <= stretchLast)
                return next;
            itemNo = next;
        }
        return itemNo;
    }

    // WriteWholeTextItems into OUT; SETTLEEACH settles the UTF-8 stream after each item.
    int32_t PutWholeTextItems(DirectAppend& out, int32_t itemNo, int32_t last, std::vector<TextItemSpan>* spans,
                              bool settleEach)
    {
        const std::string_view lineBreak =
            m_utf8 ? m_utf8->LineBreak() : m_options.unicode ? kLineBreak16 : kLineBreak8;
        char breakBytes[kLineBreak16.size()] = {};
        std::copy(lineBreak.begin(), lineBreak.end(), breakBytes);
        for (; itemNo <= last; ++itemNo) {
            const TCustomRVItemInfo& item = *m_data.ItemAt(itemNo);
            const std::string_view text = item.Text;
            if (!TakesDirectly(item, text))
                break;
            char* put = out.Room(sizeof breakBytes + RoomFor(item, text.size()));
            if (!item.ContinuesParagraph()) {
                std::memcpy(put, breakBytes, sizeof breakBytes); // the bytes past the break are written over
                put += lineBreak.size();
                if (settleEach)
                    m_utf8->BreakWritten(size_t(put - out.Start()));
            }
            char* const textStart = put;
            put = PutText(item, text, put);
            if (settleEach)
                put = out.Start() + m_utf8->SettleIn(out.Start(), size_t(textStart - out.Start()), size_t(put - out.Start()));
            if (spans)
                spans->push_back({CheckedOffset(size_t(textStart - out.Start())), CheckedOffset(size_t(put - out.Start()))});
            out.Wrote(put);
        }
        return itemNo;
    }

    // Whether a whole text item is written directly: not UTF-16 text for 8-bit output (which
    // converts it through a string), nor UTF-16 text for the UTF-8 stream that ends in a high
    // surrogate (which the next item may pair).
    bool TakesDirectly(const TCustomRVItemInfo& item, std::string_view text) const
    {
        if (!IsText(item))
            return false;
        if (!item.UnicodeText())
            return true;
        if (!m_options.unicode)
            return false;
        const size_t whole = text.size() & ~size_t(1);
        return !m_utf8 || whole == 0 || uint8_t(text[whole - 1]) < 0xD8 || uint8_t(text[whole - 1]) > 0xDB;
    }

    // What PutText may write for ITEM with BYTES bytes of text.
    size_t RoomFor(const TCustomRVItemInfo& item, size_t bytes) const
    {
        if (m_utf8)
            return item.UnicodeText() ? bytes / 2 * 3 : platform::Utf16LEDecoder::Utf8Room(bytes);
        if (m_options.unicode && !item.UnicodeText())
            return platform::Utf16LEDecoder::Utf16Room(bytes);
        return bytes;
    }

    // The whole TEXT of ITEM in the output's form, written at PUT; returns where it ends.
    char* PutText(const TCustomRVItemInfo& item, std::string_view text, char* put)
    {
        if (item.UnicodeText()) {
            const std::string_view units = text.substr(0, text.size() & ~size_t(1));
            return m_utf8 ? platform::PutUtf16LEBytesAsUtf8(units, put) : std::copy(units.begin(), units.end(), put);
        }
        if (!m_options.unicode)
            return std::copy(text.begin(), text.end(), put);
        const platform::Utf16LEDecoder& decoder = DecoderOf(CodePageOfItem(item));
        return m_utf8 ? decoder.DecodeUtf8(text, put) : decoder.Decode(text, put);
    }

    platform::CodePage CodePageOfItem(const TCustomRVItemInfo& item)
    {
        return CodePageOf(item.StyleNo == rvsDefStyle ? m_data.EffectiveStyleNo(item) : item.StyleNo);
    }

    // Reserves about what the items from FIRST to LAST give, so that the output grows without
    // copying itself over and over: their share of the document's stored text, at the most it
    // becomes in the output's form, and a line break each. It is judged from the size of the
    // text arena because visiting every item of a long document first costs as much as a
    // tenth of the write; a document whose texts are not in the arena grows as it goes.
    void Reserve(int32_t first, int32_t last)
    {
        const auto items = size_t(last - first) + 1;
        const auto text = size_t(double(m_data.Items.TextBytes()) * double(items) / double(m_data.CountItems()));
        if (m_utf8)
            m_utf8->Reserve(text + text / 2 + items * kLineBreak8.size());
        else if (m_options.unicode)
            m_out.reserve(m_out.size() + text * 2 + items * kLineBreak16.size());
        else
            m_out.reserve(m_out.size() + text + items * kLineBreak8.size());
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
            codePage = CodePageOf(m_data.EffectiveStyleNo(item));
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
        else if (!m_utf8 || part.empty() || !m_utf8->TakeDecoded(m_out, DecoderOf(codePage), part))
            DecoderOf(codePage).Append(m_out, part);
    }

    // A document has few text styles and many runs in each: a style's code page is looked up
    // once per write, and the page's decoder again only when the page changes.
    platform::CodePage CodePageOf(int32_t styleNo)
    {
        constexpr int32_t kRemembered = 1024;
        if (styleNo < 0 || styleNo >= kRemembered)
            return m_data.CodePageOfStyle(styleNo);
        if (size_t(styleNo) >= m_codePages.size())
            m_codePages.resize(size_t(styleNo) + 1);
        std::optional<platform::CodePage>& known = m_codePages[size_t(styleNo)];
        if (!known)
            known = m_data.CodePageOfStyle(styleNo);
        return *known;
    }

    const platform::Utf16LEDecoder& DecoderOf(platform::CodePage codePage)
    {
        if (!m_decoder || m_decoder->Page() != codePage)
            m_decoder.emplace(codePage);
        return *m_decoder;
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
    std::vector<std::optional<platform::CodePage>> m_codePages; // by text style
    Utf8Stream* m_utf8 = nullptr;
    std::optional<platform::Utf16LEDecoder> m_decoder;
};

// Steps 2 to 6 of a selection write into OUT.
void WriteSelection(const TCustomRVFormattedData& data, const TextWriteOptions& options, bool writeSignature,
                    std::string& out, Utf8Stream* stream = nullptr)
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
    writer.StreamTo(stream);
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

namespace {

// The document a selection is written from: the one inside the item a partial selection lies in
// (a cell, at any depth), else RVDATA itself; null when nothing is selected.
const TCustomRVFormattedData* SelectionSource(const TCustomRVFormattedData& rvData)
{
    const int32_t partial = rvData.PartialSelectionItemNo();
    if (partial >= 0 && partial < rvData.CountItems()) {
        const auto* sub = dynamic_cast<const TCustomRVFormattedData*>(rvData.ItemAt(partial)->ActiveSubDocument());
        return sub ? SelectionSource(*sub) : &rvData;
    }
    return rvData.SelectionIsEmpty() ? nullptr : &rvData;
}

} // namespace

bool WriteSelectionText(const TCustomRVFormattedData& rvData, bool unicode, TRVRawByteString& text)
{
    text.clear();
    const TCustomRVFormattedData* source = SelectionSource(rvData);
    if (!source)
        return true;
    TRVMemoryStream stream;
    const bool ok = WriteText(*source, std::string(), stream, 80, true, true, unicode, false);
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

void DropCrBeforeLf(std::string& text, size_t from)
{
    text.resize(DropCrBeforeLfIn(text.data(), from, text.size()));
}

namespace {

size_t DropCrBeforeLfIn(char* data, size_t from, size_t size)
{
    // Whole stretches between CRs move at once; most of a text has no CR at all.
    size_t read = std::min(from, size);
    size_t write = read;
    while (read < size) {
        const void* found = std::memchr(data + read, '\r', size - read);
        const size_t cr = found ? size_t(static_cast<const char*>(found) - data) : size;
        const size_t keepEnd = cr < size && cr + 1 < size && data[cr + 1] == '\n' ? cr : std::min(cr + 1, size);
        if (write != read)
            std::memmove(data + write, data + read, keepEnd - read);
        write += keepEnd - read;
        read = keepEnd == cr ? cr + 1 : keepEnd;
    }
    return write;
}

} // namespace

bool WriteUtf8Text(const TCustomRVData& rvData, bool selectionOnly, bool lfOnly, std::string& utf8)
{
    utf8.clear();
    const TextWriteOptions options{std::string(), 80, true, true};
    std::string utf16;
    Utf8Stream stream(utf8, lfOnly);
    bool ok = true;
    try {
        if (!selectionOnly) {
            PlainTextWriter writer(rvData, options, utf16);
            writer.StreamTo(&stream);
            writer.WriteWholeDocument(nullptr);
        } else if (const auto* formatted = dynamic_cast<const TCustomRVFormattedData*>(&rvData)) {
            WriteSelection(*formatted, options, false, utf16, &stream);
        }
    } catch (...) {
        ok = false;
    }
    stream.Take(utf16, true);
    return ok;
}

bool WriteSelectionUtf8(const TCustomRVFormattedData& rvData, bool lfOnly, std::string& utf8)
{
    utf8.clear();
    const TCustomRVFormattedData* source = SelectionSource(rvData);
    return !source || WriteUtf8Text(*source, true, lfOnly, utf8);
}

} // namespace vellum
