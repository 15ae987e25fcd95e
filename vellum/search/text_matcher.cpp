#include "vellum/search/text_matcher.h"

#include "platform/char_case.h"

#include <algorithm>

namespace vellum {
namespace {

// A query holding a line end never matches, so no match can run from one line into the next.
constexpr char16_t kLineSeparator = kProjectionLineEnd;

constexpr char16_t kFullWidthFirst = 0xFF01;
constexpr char16_t kFullWidthLast = 0xFF5E;
constexpr char16_t kFullWidthShift = 0xFEE0;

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

namespace {

ProjectionOptions SearchProjection(const MatchOptions& options)
{
    ProjectionOptions projection;
    projection.byteMaps = options.itemPositions;
    return projection;
}

} // namespace

SearchableText::SearchableText(const TCustomRVData& rvData, const MatchOptions& options)
    : m_options(options), m_projection(rvData, SearchProjection(options)), m_folded(m_projection.Text())
{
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

// Calls FOUND(start, end) for each match of QUERY in the folded TEXT, in order, until it returns
// false.
template <typename Found>
void ScanFolded(std::u16string_view text, std::u16string_view query, const MatchOptions& options, Found&& found)
{
    const std::u16string folded = FoldForMatch(query, options);
    if (folded.empty() || folded.find(kLineSeparator) != std::u16string::npos)
        return;
    const auto size = uint32_t(folded.size());
    HorspoolScan(text, folded, [&](size_t pos) { return found(uint32_t(pos), uint32_t(pos) + size); });
}

// The match from START to END of ORIGINAL with up to kContextUnits of its line (LINESTART to
// LINESTOP) on each side.
void FillContext(std::u16string_view original, uint32_t lineStart, uint32_t lineStop, uint32_t start, uint32_t end,
                 TextMatch& match)
{
    const uint32_t beforeStart = std::max<uint32_t>(lineStart, start > kContextUnits ? start - kContextUnits : 0);
    match.text = original.substr(start, end - start);
    match.before = original.substr(beforeStart, start - beforeStart);
    match.after = original.substr(end, std::min<size_t>(kContextUnits, lineStop - end));
}

} // namespace

template <typename Found>
void SearchableText::Scan(std::u16string_view query, Found&& found) const
{
    ScanFolded(m_folded, query, m_options, found);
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

TextMatch SearchableText::Describe(uint32_t start, uint32_t end, bool context, size_t& runHint) const
{
    const TextProjection::Run& first = m_projection.Runs()[m_projection.RunAt(start, runHint)];
    size_t lastHint = runHint;
    const TextProjection::Run& last = m_projection.Runs()[m_projection.RunAt(end - 1, lastHint)];
    TextMatch match;
    match.path = m_projection.PathOf(first);
    match.startItem = first.itemNo;
    match.startOffset = m_projection.ItemOffset(first, start, 0);
    match.endItem = last.itemNo;
    match.endOffset = m_projection.ItemOffset(last, end, 1);
    if (!context)
        return match;
    const auto [lineStart, lineStop] = m_projection.LineAround(start);
    FillContext(m_projection.Text(), lineStart, lineStop, start, end, match);
    return match;
}

SearchableLines::SearchableLines(SearchLines lines, const MatchOptions& options)
    : m_options(options), m_lines(std::move(lines)), m_folded(m_lines.text)
{
    FoldInPlace(m_folded, m_options);
}

size_t SearchableLines::CountWithFirst(std::u16string_view query, TextMatch& first) const
{
    size_t count = 0;
    ScanFolded(m_folded, query, m_options, [&](uint32_t start, uint32_t end) {
        if (count++ == 0) {
            // The line that holds START, as TextProjection::LineAround finds it.
            const std::vector<uint32_t>& ends = m_lines.ends;
            const auto line = std::lower_bound(ends.begin(), ends.end(), start);
            const uint32_t lineStart = line == ends.begin() ? 0 : *(line - 1) + 1;
            const uint32_t lineStop = line == ends.end() ? uint32_t(m_lines.text.size()) : *line;
            FillContext(m_lines.text, lineStart, lineStop, start, end, first);
        }
        return true;
    });
    return count;
}

} // namespace vellum
