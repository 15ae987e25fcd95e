#include "vellum/export/text_projection.h"

#include "platform/codepage.h"
#include "vellum/document/custom_item_info.h"
#include "vellum/document/custom_rv_data.h"
#include "vellum/export/text_writer.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <limits>
#include <optional>

namespace vellum {
namespace {

// Thrown to end a projection that stops at the first item whose text cannot be made.
struct StopProjection {};

// UTF-16LE BYTES appended to OUT as units (an odd last byte is no unit).
void AppendUtf16Le(std::string_view bytes, std::u16string& out)
{
    const size_t from = out.size();
    out.resize(from + bytes.size() / 2);
    for (size_t i = from; i < out.size(); ++i) {
        const size_t at = 2 * (i - from);
        out[i] = char16_t(uint8_t(bytes[at]) | (uint8_t(bytes[at + 1]) << 8));
    }
}

// Drops each CR that stands right before an LF in TEXT from unit FROM on.
// True when [BEGIN, END) holds a CR. Most runs hold none: their bytes are searched with memchr,
// far faster than a loop over units, and each 0x0D byte found is checked as a unit.
bool HasCarriageReturn(const char16_t* begin, const char16_t* end)
{
    const char* bytes = reinterpret_cast<const char*>(begin);
    const size_t size = size_t(end - begin) * sizeof(char16_t);
    for (size_t at = 0; at < size;) {
        const void* found = std::memchr(bytes + at, '\r', size - at);
        if (!found)
            return false;
        const size_t offset = size_t(static_cast<const char*>(found) - bytes);
        if (begin[offset / 2] == u'\r')
            return true;
        at = offset + 1;
    }
    return false;
}

void FoldLineFeeds(std::u16string& text, size_t from)
{
    const auto begin = text.begin() + std::ptrdiff_t(from);
    if (!HasCarriageReturn(text.data() + from, text.data() + text.size()))
        return;
    auto write = begin;
    for (auto read = begin; read != text.end(); ++read)
        if (!(*read == u'\r' && read + 1 != text.end() && read[1] == u'\n'))
            *write++ = *read;
    text.erase(write, text.end());
}

} // namespace

void AppendWrittenText(std::string_view bytes, std::u16string& out, bool lineFeeds)
{
    const size_t from = out.size();
    AppendUtf16Le(bytes, out);
    if (lineFeeds)
        FoldLineFeeds(out, from);
}

// Walks a document into the text: each line's items in order, then (with nested lines) the
// documents of that line's tables and notes, each as lines of their own.
class TextProjection::Builder {
public:
    Builder(TextProjection& target, const ProjectionOptions& options, RunSink* sink)
        : m_target(target), m_options(options), m_sink(sink)
    {
    }

    void Walk(const TCustomRVData& data, uint32_t path)
    {
        std::vector<int32_t> nested;
        const int32_t count = data.CountItems();
        for (int32_t itemNo = 0; itemNo < count; ++itemNo) {
            const TCustomRVItemInfo& item = *data.ItemAt(itemNo);
            if (itemNo > 0 && !item.ContinuesParagraph())
                EndLine(data, nested, path);
            if (m_options.nestedLines && item.NestedDocumentCount() > 0)
                nested.push_back(itemNo);
            else if (item.StyleNo >= 0)
                AddText(data, item, itemNo, path);
            else
                AddObject(data, itemNo, path);
        }
        if (count > 0)
            EndLine(data, nested, path);
    }

    // Ends the projection where an item stopped it, closing the line that item was part of.
    void Stop()
    {
        m_target.m_complete = false;
        if (m_runCount > m_lineFirstRun && Room(1))
            CloseLine();
    }

private:
    void EndLine(const TCustomRVData& data, std::vector<int32_t>& nested, uint32_t path)
    {
        if (!Room(1))
            return;
        CloseLine();
        const auto pending = std::move(nested);
        nested.clear();
        for (int32_t itemNo : pending)
            WalkNested(*data.ItemAt(itemNo), itemNo, path);
    }

    void CloseLine()
    {
        const auto end = uint32_t(m_target.m_text.size());
        const uint32_t runs = m_runCount;
        m_target.m_lines.push_back({m_lineStart, end, m_lineFirstRun, runs});
        m_target.m_text.push_back(kProjectionLineEnd);
        m_lineStart = end + 1;
        m_lineFirstRun = runs;
    }

    void WalkNested(const TCustomRVItemInfo& item, int32_t itemNo, uint32_t path)
    {
        const int32_t docs = item.NestedDocumentCount();
        for (int32_t docIndex = 0; docIndex < docs; ++docIndex) {
            const TCustomRVData* doc = item.NestedDocument(docIndex);
            if (!doc)
                continue;
            std::vector<NestedStep> steps = m_target.m_paths[path];
            steps.push_back({itemNo, docIndex});
            m_target.m_paths.push_back(std::move(steps));
            Walk(*doc, uint32_t(m_target.m_paths.size() - 1));
        }
    }

    bool Room(size_t units) const
    {
        return m_target.m_text.size() + units < std::numeric_limits<uint32_t>::max();
    }

    // Makes the units from START to the text's end a run of ITEMNO; an empty one only when
    // every item has its run.
    void EndRun(size_t start, int32_t itemNo, uint32_t path, RunKind kind, uint32_t byteMap = 0)
    {
        std::u16string& text = m_target.m_text;
        if (m_options.lineFeeds)
            FoldLineFeeds(text, start);
        if (text.size() == start && !m_options.everyItem)
            return;
        const Run run{uint32_t(start), uint32_t(text.size() - start), itemNo, path, kind, byteMap};
        ++m_runCount;
        if (m_sink)
            m_sink->TakeRun(run, text);
        else
            m_target.m_runs.push_back(run);
    }

    void AddRun(std::u16string_view units, int32_t itemNo, uint32_t path, RunKind kind, uint32_t byteMap = 0)
    {
        if (!Room(units.size()))
            return;
        const size_t start = m_target.m_text.size();
        m_target.m_text += units;
        EndRun(start, itemNo, path, kind, byteMap);
    }

    void AddText(const TCustomRVData& data, const TCustomRVItemInfo& item, int32_t itemNo, uint32_t path)
    {
        const std::string_view bytes = item.Text;
        if (item.UnicodeText()) {
            if (!Room(bytes.size() / 2))
                return;
            const size_t start = m_target.m_text.size();
            AppendUtf16Le(bytes, m_target.m_text);
            EndRun(start, itemNo, path, kUnicodeRun);
            return;
        }
        const platform::CodePage codePage = CodePageOf(data, data.EffectiveStyleNo(item));
        if (m_options.byteMaps && platform::IsDoubleByteCodePage(codePage)) {
            m_whole.clear();
            DecodeOnto(bytes, codePage, m_whole);
            AddDoubleByte(bytes, codePage, m_whole, itemNo, path);
            return;
        }
        std::u16string& text = m_target.m_text;
        const size_t start = text.size();
        DecodeOnto(bytes, codePage, text);
        if (!Room(0)) {
            text.resize(start);
            return;
        }
        if (!m_options.byteMaps || text.size() - start == bytes.size()) {
            EndRun(start, itemNo, path, kSingleByteRun);
            return;
        }
        // Characters of more than one byte (UTF-8): each unit needs the byte it starts at.
        m_whole = text.substr(start);
        text.resize(start);
        AddDoubleByte(bytes, codePage, m_whole, itemNo, path);
    }

    // A document has few text styles and many runs in each: a style's code page is looked up
    // once per document.
    platform::CodePage CodePageOf(const TCustomRVData& data, int32_t styleNo)
    {
        constexpr int32_t kRemembered = 1024;
        if (styleNo < 0 || styleNo >= kRemembered)
            return data.CodePageOfStyle(styleNo);
        if (&data != m_codePagesOf) {
            m_codePages.clear();
            m_codePagesOf = &data;
        }
        if (size_t(styleNo) >= m_codePages.size())
            m_codePages.resize(size_t(styleNo) + 1);
        std::optional<platform::CodePage>& known = m_codePages[size_t(styleNo)];
        if (!known)
            known = data.CodePageOfStyle(styleNo);
        return *known;
    }

    // 8-bit BYTES appended to TEXT as UTF-16. Documents hold many short runs in few code pages:
    // the page's decoder is made again only when the page changes. Its UTF-16LE output is
    // written straight into TEXT where that is the host's own order.
    void DecodeOnto(std::string_view bytes, platform::CodePage codePage, std::u16string& text)
    {
        if (!m_decoder || m_decoder->Page() != codePage)
            m_decoder.emplace(codePage);
        if constexpr (std::endian::native == std::endian::little) {
            // Decoded into a buffer kept between runs, so that TEXT grows only by what was
            // decoded, never cleared first to the room the decoder asks for.
            const size_t room = platform::Utf16LEDecoder::Utf16Room(bytes.size()) / 2;
            if (m_decodedUnits.size() < room)
                m_decodedUnits.resize(room);
            char* const out = reinterpret_cast<char*>(m_decodedUnits.data());
            text.append(m_decodedUnits.data(), size_t(m_decoder->Decode(bytes, out) - out) / 2);
        } else {
            m_decodedBytes.clear();
            m_decoder->Append(m_decodedBytes, bytes);
            AppendUtf16Le(m_decodedBytes, text);
        }
    }

    // Each unit keeps the byte its character starts at; the map ends with the text's size. The
    // whole conversion serves when it gives one unit per character, as it does for valid text;
    // otherwise each character is converted alone.
    void AddDoubleByte(std::string_view bytes, platform::CodePage codePage, std::u16string_view whole,
                       int32_t itemNo, uint32_t path)
    {
        std::vector<uint32_t> starts;
        starts.reserve(whole.size());
        CharStarts(bytes, codePage, starts);
        std::vector<uint32_t>& offsets = m_target.m_byteOffsets;
        const auto byteMap = uint32_t(offsets.size());
        if (starts.size() == whole.size()) {
            offsets.insert(offsets.end(), starts.begin(), starts.end());
            offsets.push_back(uint32_t(bytes.size()));
            AddRun(whole, itemNo, path, kDoubleByteRun, byteMap);
            return;
        }
        std::u16string units;
        for (size_t i = 0; i < starts.size(); ++i) {
            const size_t stop = i + 1 < starts.size() ? starts[i + 1] : bytes.size();
            for (char16_t unit : platform::ToUtf16(bytes.substr(starts[i], stop - starts[i]), codePage)) {
                units.push_back(unit);
                offsets.push_back(starts[i]);
            }
        }
        offsets.push_back(uint32_t(bytes.size()));
        AddRun(units, itemNo, path, kDoubleByteRun, byteMap);
    }

    // The byte each character starts at, by the code page's lead and trail bytes (asked once
    // per code page, not once per byte).
    void CharStarts(std::string_view bytes, platform::CodePage codePage, std::vector<uint32_t>& starts)
    {
        if (!platform::IsDoubleByteCodePage(codePage)) {
            for (size_t pos = 0; pos < bytes.size();) {
                starts.push_back(uint32_t(pos));
                pos = std::max(platform::NextCharBoundary(codePage, bytes, pos), pos + 1);
            }
            return;
        }
        if (!m_pairTables || codePage != m_pairCodePage) {
            for (int b = 0; b < 256; ++b) {
                m_lead[size_t(b)] = platform::IsLeadByte(codePage, uint8_t(b));
                m_trail[size_t(b)] = platform::IsTrailByte(codePage, uint8_t(b));
            }
            m_pairCodePage = codePage;
            m_pairTables = true;
        }
        const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
        for (size_t pos = 0; pos < bytes.size();) {
            starts.push_back(uint32_t(pos));
            pos += m_lead[data[pos]] && pos + 1 < bytes.size() && m_trail[data[pos + 1]] ? 2 : 1;
        }
    }

    // The text the writer gives for an item that is not text (a tab's tab, a label's text, a
    // table's cells), after its mark.
    void AddObject(const TCustomRVData& data, int32_t itemNo, uint32_t path)
    {
        const TextWriteOptions options{std::string(), 80, true, true};
        std::string written;
        try {
            written = ItemPartText(data, itemNo, 0, 1, options);
        } catch (...) {
            if (m_options.stopOnError)
                throw StopProjection{};
            return; // shows none
        }
        if (!Room(written.size() / 2 + (m_options.itemMarks ? 1 : 0)))
            return;
        const size_t start = m_target.m_text.size();
        if (m_options.itemMarks)
            m_target.m_text.push_back(kProjectionItemMark);
        AppendWrittenText(written, m_target.m_text, false);
        EndRun(start, itemNo, path, kObjectRun);
    }

    TextProjection& m_target;
    const ProjectionOptions& m_options;
    RunSink* const m_sink;
    uint32_t m_runCount = 0;
    uint32_t m_lineStart = 0;
    uint32_t m_lineFirstRun = 0;
    bool m_pairTables = false;
    platform::CodePage m_pairCodePage = 0;
    std::array<bool, 256> m_lead{};
    std::array<bool, 256> m_trail{};
    std::optional<platform::Utf16LEDecoder> m_decoder;
    const TCustomRVData* m_codePagesOf = nullptr; // the document m_codePages hold the pages of
    std::vector<std::optional<platform::CodePage>> m_codePages; // by text style
    std::string m_decodedBytes;
    std::u16string m_decodedUnits; // the decoder's output before it joins the text
    std::u16string m_whole; // the text of an item that needs a byte map
};

TextProjection::TextProjection(const TCustomRVData& data, const ProjectionOptions& options, RunSink* sink)
{
    m_paths.emplace_back();
    // Room for the whole text at once, so that a large document's text is not copied each time
    // it outgrows its buffer: 8-bit text gives at most a unit per byte, and each item at most a
    // mark and a line feed more. Room never touched costs no memory.
    m_text.reserve(data.Items.TextBytes() + 2 * static_cast<size_t>(data.CountItems()));
    Builder builder(*this, options, sink);
    if (!options.stopOnError) {
        builder.Walk(data, 0);
        return;
    }
    try {
        builder.Walk(data, 0);
    } catch (...) {
        builder.Stop();
    }
}

size_t TextProjection::RunAt(uint32_t unit, size_t& hint) const
{
    if (hint >= m_runs.size() || m_runs[hint].start > unit)
        hint = RunAt(unit);
    while (hint + 1 < m_runs.size() && m_runs[hint + 1].start <= unit)
        ++hint;
    return hint;
}

size_t TextProjection::RunAt(uint32_t unit) const
{
    const auto after = std::upper_bound(m_runs.begin(), m_runs.end(), unit,
                                        [](uint32_t u, const Run& run) { return u < run.start; });
    return size_t(after - m_runs.begin()) - 1;
}

int32_t TextProjection::ItemOffset(const Run& run, uint32_t unit, int32_t objectOffset) const
{
    const uint32_t index = unit - run.start;
    switch (RunKind(run.kind)) {
    case kUnicodeRun:
    case kSingleByteRun:
        return int32_t(index) + 1;
    case kDoubleByteRun:
        return int32_t(m_byteOffsets[run.byteMap + index]) + 1;
    case kObjectRun:
        return objectOffset;
    }
    return objectOffset;
}

std::pair<uint32_t, uint32_t> TextProjection::LineAround(uint32_t unit) const
{
    const auto line = std::lower_bound(m_lines.begin(), m_lines.end(), unit,
                                       [](const Line& l, uint32_t u) { return l.end < u; });
    const uint32_t start = line == m_lines.begin() ? 0 : (line - 1)->end + 1;
    const uint32_t end = line == m_lines.end() ? uint32_t(m_text.size()) : line->end;
    return {start, end};
}

} // namespace vellum
