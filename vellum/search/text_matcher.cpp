#include "vellum/search/text_matcher.h"

#include "platform/char_case.h"
#include "platform/codepage.h"
#include "vellum/document/custom_item_info.h"
#include "vellum/export/text_writer.h"

#include <algorithm>
#include <array>
#include <limits>

namespace vellum {
namespace {

// What a run's units stand for, and so how a unit becomes an item offset.
enum RunKind : int32_t {
    kUnicodeRun,    // one unit per UTF-16 code unit of the item
    kSingleByteRun, // one unit per byte of 8-bit text
    kDoubleByteRun, // 8-bit text whose characters take one or two bytes: a byte map
    kObjectRun,     // the text a tab or label shows; the item is taken whole
};

// The line separator between lines of the flat text. A query holding one never matches, so no
// match can run from one line into the next.
constexpr char16_t kLineSeparator = u'\n';

constexpr char16_t kFullWidthFirst = 0xFF01;
constexpr char16_t kFullWidthLast = 0xFF5E;
constexpr char16_t kFullWidthShift = 0xFEE0;

std::u16string DecodeUtf16Le(std::string_view bytes)
{
    std::u16string out(bytes.size() / 2, u'\0');
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = char16_t(uint8_t(bytes[2 * i]) | (uint8_t(bytes[2 * i + 1]) << 8));
    return out;
}

// Units with no case of their own: CJK punctuation, kana, ideographs, Yi, and Hangul. Most of
// what these notebooks hold lies here, so folding never asks the case tables about it.
bool Caseless(char16_t c)
{
    return (c >= 0x2E80 && c < 0xA640) || (c >= 0xAC00 && c < 0xD800);
}

// Full-width ASCII forms become ASCII and ASCII letters upper case; every stretch of other units
// that may have case is upper-cased through the platform's case tables.
void FoldCaseAndWidth(std::u16string& text)
{
    const size_t size = text.size();
    for (size_t i = 0; i < size;) {
        char16_t& c = text[i];
        if (c >= kFullWidthFirst && c <= kFullWidthLast)
            c = char16_t(c - kFullWidthShift);
        if (c < 0x80 || Caseless(c)) {
            if (c >= u'a' && c <= u'z')
                c = char16_t(c - 32);
            ++i;
            continue;
        }
        size_t end = i + 1;
        while (end < size && text[end] >= 0x80 && !Caseless(text[end]) &&
               !(text[end] >= kFullWidthFirst && text[end] <= kFullWidthLast))
            ++end;
        const std::u16string upper = platform::UpperCaseUtf16(std::u16string_view(text).substr(i, end - i));
        std::copy(upper.begin(), upper.end(), text.begin() + std::ptrdiff_t(i));
        i = end;
    }
}

void FoldInPlace(std::u16string& text, const MatchOptions& options)
{
    if (!options.matchCase)
        FoldCaseAndWidth(text);
}

} // namespace

std::u16string FoldForMatch(std::u16string_view text, const MatchOptions& options)
{
    std::u16string out(text);
    FoldInPlace(out, options);
    return out;
}

// Walks a document into the flat text: each line's items in order, then the nested documents
// (table cells, note texts) of that line's items, each as lines of their own.
class SearchableText::Builder {
public:
    explicit Builder(SearchableText& target) : m_target(target) {}

    void Walk(const TCustomRVData& data, uint32_t path)
    {
        std::vector<std::pair<int32_t, const TCustomRVItemInfo*>> nested;
        const int32_t count = data.CountItems();
        for (int32_t itemNo = 0; itemNo < count; ++itemNo) {
            const TCustomRVItemInfo& item = *data.ItemAt(itemNo);
            if (itemNo > 0 && !item.ContinuesParagraph())
                EndLine(nested, path);
            if (item.NestedDocumentCount() > 0)
                nested.emplace_back(itemNo, &item);
            else if (item.StyleNo >= 0)
                AddText(data, item, itemNo, path);
            else
                AddObject(data, itemNo, path);
        }
        if (count > 0)
            EndLine(nested, path);
    }

private:
    void EndLine(std::vector<std::pair<int32_t, const TCustomRVItemInfo*>>& nested, uint32_t path)
    {
        if (!Room(1))
            return;
        m_target.m_lineEnds.push_back(uint32_t(m_target.m_original.size()));
        m_target.m_original.push_back(kLineSeparator);
        const auto pending = std::move(nested);
        nested.clear();
        for (const auto& [itemNo, item] : pending)
            WalkNested(*item, itemNo, path);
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

    // The flat text's positions are 32-bit; a document beyond that is searched only up to it.
    bool Room(size_t units) const
    {
        return m_target.m_original.size() + units < std::numeric_limits<uint32_t>::max();
    }

    void AddRun(std::u16string_view units, int32_t itemNo, uint32_t path, RunKind kind, uint32_t byteMap = 0)
    {
        if (units.empty() || !Room(units.size()))
            return;
        const auto start = uint32_t(m_target.m_original.size());
        m_target.m_runs.push_back({start, uint32_t(units.size()), itemNo, path, kind, byteMap});
        m_target.m_original += units;
    }

    void AddText(const TCustomRVData& data, const TCustomRVItemInfo& item, int32_t itemNo, uint32_t path)
    {
        const std::string_view bytes = item.Text;
        if (item.UnicodeText()) {
            AddRun(DecodeUtf16Le(bytes), itemNo, path, kUnicodeRun);
            return;
        }
        const platform::CodePage codePage = data.CodePageOfStyle(data.EffectiveStyleNo(item));
        const std::u16string whole = platform::ToUtf16(bytes, codePage);
        if (!platform::IsDoubleByteCodePage(codePage) && whole.size() == bytes.size()) {
            AddRun(whole, itemNo, path, kSingleByteRun);
            return;
        }
        if (!m_target.m_options.itemPositions) {
            AddRun(whole, itemNo, path, kSingleByteRun);
            return;
        }
        AddDoubleByte(bytes, codePage, whole, itemNo, path);
    }

    // Each unit keeps the byte its character starts at; the map ends with the text's size. The
    // whole conversion serves when it gives one unit per character, as it does for valid text;
    // otherwise each character is converted alone.
    void AddDoubleByte(std::string_view bytes, platform::CodePage codePage, const std::u16string& whole,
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

    void AddObject(const TCustomRVData& data, int32_t itemNo, uint32_t path)
    {
        const TextWriteOptions options{std::string(), 80, true, true};
        try {
            AddRun(DecodeUtf16Le(ItemPartText(data, itemNo, 0, 1, options)), itemNo, path, kObjectRun);
        } catch (...) {
            // An item whose text cannot be made is searched as showing none.
        }
    }

    SearchableText& m_target;
    bool m_pairTables = false;
    platform::CodePage m_pairCodePage = 0;
    std::array<bool, 256> m_lead{};
    std::array<bool, 256> m_trail{};
};

SearchableText::SearchableText(const TCustomRVData& rvData, const MatchOptions& options) : m_options(options)
{
    m_paths.emplace_back();
    Builder(*this).Walk(rvData, 0);
    m_folded = m_original;
    FoldInPlace(m_folded, m_options);
}

namespace {

// Horspool's search over UTF-16 units: the unit under the window's last position says how far
// the window may move. Every unit has its entry, so a table costs 64 KB per query, little beside
// the megabytes of text it walks. Calls FOUND(position) for each match without overlap, until it
// returns false.
template <typename Found>
void HorspoolScan(std::u16string_view text, std::u16string_view query, Found&& found)
{
    const size_t m = query.size();
    if (m == 0 || text.size() < m)
        return;
    // Short queries gain little from the table: the windows move by at most their length.
    constexpr size_t kShortQuery = 4;
    if (m <= kShortQuery) {
        for (size_t pos = text.find(query); pos != std::u16string_view::npos; pos = text.find(query, pos + m))
            if (!found(pos))
                return;
        return;
    }
    constexpr size_t kMaxShift = 255;
    const size_t longest = std::min(m, kMaxShift);
    std::vector<uint8_t> shift(0x10000, uint8_t(longest));
    for (size_t i = m > kMaxShift ? m - kMaxShift : 0; i + 1 < m; ++i)
        shift[query[i]] = uint8_t(std::min(m - 1 - i, kMaxShift));
    const char16_t last = query[m - 1];
    const char16_t* data = text.data();
    for (size_t pos = 0; pos + m <= text.size();) {
        const char16_t unit = data[pos + m - 1];
        if (unit == last && std::equal(query.begin(), query.end() - 1, data + pos)) {
            if (!found(pos))
                return;
            pos += m;
            continue;
        }
        pos += shift[unit];
    }
}

} // namespace

template <typename Found>
void SearchableText::Scan(std::u16string_view query, Found&& found) const
{
    const std::u16string folded = FoldForMatch(query, m_options);
    if (folded.empty() || folded.find(kLineSeparator) != std::u16string::npos)
        return;
    const auto size = uint32_t(folded.size());
    HorspoolScan(m_folded, folded, [&](size_t pos) { return found(uint32_t(pos), uint32_t(pos) + size); });
}

std::vector<TextMatch> SearchableText::FindAll(std::u16string_view query, size_t limit, bool context) const
{
    std::vector<TextMatch> matches;
    size_t runHint = 0;
    Scan(query, [&](uint32_t start, uint32_t end) {
        if (matches.size() >= limit)
            return false;
        matches.push_back(Describe(start, end, context, runHint));
        return true;
    });
    return matches;
}

size_t SearchableText::Count(std::u16string_view query) const
{
    size_t count = 0;
    Scan(query, [&](uint32_t, uint32_t) {
        ++count;
        return true;
    });
    return count;
}

// Matches come in order, so the run of the one before is where the walk starts.
size_t SearchableText::CountWithFirst(std::u16string_view query, TextMatch& first) const
{
    size_t count = 0;
    Scan(query, [&](uint32_t start, uint32_t end) {
        if (count++ == 0) {
            size_t runHint = 0;
            first = Describe(start, end, true, runHint);
        }
        return true;
    });
    return count;
}

size_t SearchableText::RunAt(uint32_t unit, size_t& hint) const
{
    if (hint >= m_runs.size() || m_runs[hint].start > unit)
        hint = RunAt(unit);
    while (hint + 1 < m_runs.size() && m_runs[hint + 1].start <= unit)
        ++hint;
    return hint;
}

size_t SearchableText::RunAt(uint32_t unit) const
{
    const auto after = std::upper_bound(m_runs.begin(), m_runs.end(), unit,
                                        [](uint32_t u, const Run& run) { return u < run.start; });
    return size_t(after - m_runs.begin()) - 1;
}

// The item offset of UNIT inside RUN; a non-text item has no inner units, so a match starts
// before it (OBJECTOFFSET 0) or ends after it (1).
int32_t SearchableText::ItemOffset(const Run& run, uint32_t unit, int32_t objectOffset) const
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

TextMatch SearchableText::Describe(uint32_t start, uint32_t end, bool context, size_t& runHint) const
{
    const Run& first = m_runs[RunAt(start, runHint)];
    size_t lastHint = runHint;
    const Run& last = m_runs[RunAt(end - 1, lastHint)];
    TextMatch match;
    match.path = m_paths[first.path];
    match.startItem = first.itemNo;
    match.startOffset = ItemOffset(first, start, 0);
    match.endItem = last.itemNo;
    match.endOffset = ItemOffset(last, end, 1);
    if (!context)
        return match;
    const auto lineEnd = std::lower_bound(m_lineEnds.begin(), m_lineEnds.end(), start);
    const uint32_t lineStart = lineEnd == m_lineEnds.begin() ? 0 : *(lineEnd - 1) + 1;
    const uint32_t lineStop = lineEnd == m_lineEnds.end() ? uint32_t(m_original.size()) : *lineEnd;
    const std::u16string_view original = m_original;
    const uint32_t beforeStart = std::max<uint32_t>(lineStart, start > kContextUnits ? start - kContextUnits : 0);
    match.text = original.substr(start, end - start);
    match.before = original.substr(beforeStart, start - beforeStart);
    match.after = original.substr(end, std::min<size_t>(kContextUnits, lineStop - end));
    return match;
}

} // namespace vellum
