#include "vellum/search/text_matcher.h"

#include "vellum/search/text_fold.h"
#include "vellum/search/unit_finder.h"

#include <algorithm>

namespace vellum {
namespace {

// A query holding a line end never matches, so no match can run from one line into the next.
constexpr char16_t kLineSeparator = kProjectionLineEnd;

void FoldInPlace(std::u16string& text, const MatchOptions& options)
{
    if (!options.matchCase)
        FoldUnits(text);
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

// Calls FOUND(start, end) for each match of QUERY in the folded TEXT, in order, until it returns
// false.
template <typename Found>
void ScanFolded(std::u16string_view text, std::u16string_view query, const MatchOptions& options, Found&& found)
{
    const std::u16string folded = FoldForMatch(query, options);
    if (folded.empty() || folded.find(kLineSeparator) != std::u16string::npos)
        return;
    const auto size = uint32_t(folded.size());
    UnitFinder(folded).ForEach(text, [&](size_t pos) { return found(uint32_t(pos), uint32_t(pos) + size); });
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

LineCounter::LineCounter(std::u16string_view query, const MatchOptions& options)
    : m_options(options), m_finder(FoldForMatch(query, options))
{
    m_matchesNothing = m_finder.Query().empty() || m_finder.Query().find(kLineSeparator) != std::u16string::npos;
}

void LineCounter::Start()
{
    m_count = 0;
    m_first = {};
}

void LineCounter::TakeLines(const SearchLines& lines)
{
    if (m_matchesNothing)
        return;
    std::u16string_view text = lines.text;
    if (!m_options.matchCase) {
        m_folded.resize(text.size());
        FoldUnits(text.data(), text.size(), m_folded.data());
        text = m_folded;
    }
    const auto size = uint32_t(m_finder.Query().size());
    m_finder.ForEach(text, [&](size_t pos) {
        if (m_count++ == 0) {
            // The line that holds the match, as TextProjection::LineAround finds it.
            const auto start = uint32_t(pos);
            const std::vector<uint32_t>& ends = lines.ends;
            const auto line = std::lower_bound(ends.begin(), ends.end(), start);
            const uint32_t lineStart = line == ends.begin() ? 0 : *(line - 1) + 1;
            const uint32_t lineStop = line == ends.end() ? uint32_t(lines.text.size()) : *line;
            FillContext(lines.text, lineStart, lineStop, start, start + size, m_first);
        }
        return true;
    });
}

SearchableLines::SearchableLines(SearchLines lines, const MatchOptions& options)
    : m_options(options), m_lines(std::move(lines))
{
}

size_t SearchableLines::CountWithFirst(std::u16string_view query, TextMatch& first) const
{
    LineCounter counter(query, m_options);
    counter.TakeLines(m_lines);
    first = std::move(counter.First());
    return counter.Count();
}

} // namespace vellum
