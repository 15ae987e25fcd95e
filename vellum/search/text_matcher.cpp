#include "vellum/search/text_matcher.h"

#include "platform/codepage_table.h"
#include "vellum/search/text_fold.h"
#include "vellum/search/unit_finder.h"

#include <algorithm>
#include <cstring>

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
    // A few such units, the last first: a match needs every one of them, and a common one is
    // found early in the bytes, so that trying it costs little.
    constexpr size_t kMostSought = 4;
    const std::u16string& folded = m_finder.Query();
    for (auto unit = folded.rbegin(); unit != folded.rend() && !m_matchesNothing; ++unit) {
        if (Caseless(*unit) && std::find(m_sought.begin(), m_sought.end(), *unit) == m_sought.end() &&
            m_sought.size() < kMostSought)
            m_sought.push_back(*unit);
    }
    m_marked = m_sought;
    if (m_marked.empty() && !m_matchesNothing)
        m_marked = RareUnits(folded);
}

const LineCounter::Encodings& LineCounter::EncodingsIn(platform::CodePage codePage)
{
    for (const Encodings& known : m_encodings)
        if (known.codePage == codePage)
            return known;
    return m_encodings.emplace_back(MakeEncodings(m_sought, codePage));
}

LineCounter::Encodings LineCounter::MakeEncodings(const std::vector<char16_t>& units,
                                                  platform::CodePage codePage) const
{
    Encodings encodings;
    encodings.codePage = codePage;
    if (platform::ResolveCodePage(codePage) == platform::kCodePageUtf8)
        return encodings;
    // As the table decoder reads: bytes below the ASCII end stand for themselves; any other byte
    // is a pair's first with the byte after it, or else a character of its own. What each
    // decodes to is folded as the text is.
    const platform::CodePageTable& table = platform::CodePageTableOf(codePage);
    const unsigned asciiEnd = table.asciiIdentity ? 0x80 : 0;
    encodings.bytes.resize(units.size());
    const auto add = [&](char16_t unit, std::string bytes) {
        if (!m_options.matchCase)
            FoldUnits(&unit, 1, &unit);
        for (size_t i = 0; i < units.size(); ++i)
            if (units[i] == unit)
                encodings.bytes[i].push_back(bytes);
    };
    for (unsigned b = 0; b < 256; ++b)
        add(b < asciiEnd ? char16_t(b) : table.single[b], std::string(1, char(b)));
    if (table.doubleByte) {
        for (unsigned pair = asciiEnd << 8; pair < table.pairs.size(); ++pair)
            if (table.pairs[pair] != platform::kNoPair)
                add(table.pairs[pair], {char(pair >> 8), char(pair & 0xFF)});
    }
    encodings.table = &table;
    encodings.known = true;
    return encodings;
}

namespace {

// Whether the pair BYTES (two bytes that a double-byte TABLE decodes to one character) stands in
// RVF where a line decoded from its start would take it as one character. Lines end at CR and LF
// and hold neither, so each line is decoded from just after one; the walk goes on from hit to
// hit within a line, so that every byte is walked once. A pair with no line end before it
// counts as there.
bool HoldsPair(std::string_view rvf, std::string_view bytes, const platform::CodePageTable& table)
{
    const auto* data = reinterpret_cast<const uint8_t*>(rvf.data());
    const unsigned asciiEnd = table.asciiIdentity ? 0x80 : 0;
    size_t walked = 0;      // where the walk of the current line stands
    size_t lookedBack = 0;  // bytes before this were looked at for line ends
    bool inLine = false;
    for (size_t from = 0;;) {
        const size_t hit = FindBytePair(rvf, from, bytes[0], bytes[1]);
        if (hit == std::string_view::npos)
            return false;
        for (size_t back = hit; back > lookedBack; --back) {
            if (data[back - 1] == '\r' || data[back - 1] == '\n') {
                walked = back;
                inLine = true;
                break;
            }
        }
        lookedBack = hit;
        if (!inLine)
            return true;
        while (walked < hit) {
            const uint8_t b = data[walked];
            walked += b >= asciiEnd && table.pairs[size_t(b) << 8 | data[walked + 1]] != platform::kNoPair ? 2 : 1;
        }
        if (walked == hit)
            return true;
        from = hit + 1;
    }
}

} // namespace

bool LineCounter::MayHold(std::string_view rvf, const std::vector<platform::CodePage>& codePages)
{
    for (size_t i = 0; i < m_sought.size(); ++i) {
        bool found = false;
        for (size_t c = 0; c < codePages.size() && !found; ++c) {
            const Encodings& encodings = EncodingsIn(codePages[c]);
            if (!encodings.known)
                return true;
            for (const std::string& bytes : encodings.bytes[i]) {
                found = bytes.size() == 2 ? HoldsPair(rvf, bytes, *encodings.table)
                                          : std::memchr(rvf.data(), bytes[0], rvf.size()) != nullptr;
                if (found)
                    break;
            }
        }
        if (!found)
            return false;
    }
    return true;
}

void LineCounter::Start(std::string_view rvf)
{
    m_count = 0;
    m_first = {};
    m_rvf = rvf;
    m_hits.clear();
}

uint32_t LineCounter::AllMarks() const
{
    if (m_rvf.empty() || m_marked.empty())
        return 0;
    return uint32_t((uint64_t(1) << m_marked.size()) - 1);
}

namespace {

// Where BYTES (one or two) start in RVF, in order, added to STARTS until it holds MOST.
void AddStarts(std::string_view rvf, std::string_view bytes, size_t most, std::vector<uint32_t>& starts)
{
    if (bytes.size() == 2) {
        for (size_t at = FindBytePair(rvf, 0, bytes[0], bytes[1]); at != std::string_view::npos && starts.size() < most;
             at = FindBytePair(rvf, at + 1, bytes[0], bytes[1]))
            starts.push_back(uint32_t(at));
        return;
    }
    const char* const end = rvf.data() + rvf.size();
    for (const char* at = rvf.data(); starts.size() < most;) {
        const void* found = std::memchr(at, bytes[0], size_t(end - at));
        if (!found)
            break;
        at = static_cast<const char*>(found);
        starts.push_back(uint32_t(at - rvf.data()));
        ++at;
    }
}

// How common a unit of a query is in what these notebooks hold: spaces, then the letters of
// English words by how often they come, then digits; any other unit is rarer still.
size_t Commonness(char16_t unit)
{
    constexpr std::u16string_view kByCommonness = u" ETAOINSRHLDCUMFPGWYBVKXJQZ0123456789";
    const char16_t upper = unit >= u'a' && unit <= u'z' ? char16_t(unit - 32) : unit;
    const size_t at = kByCommonness.find(upper);
    return at == std::u16string_view::npos ? kByCommonness.size() : at;
}

} // namespace

// Up to two of FOLDED's units, the rarest: a query with no caseless unit is looked for by them.
std::vector<char16_t> LineCounter::RareUnits(std::u16string_view folded)
{
    constexpr size_t kMostRare = 2;
    std::vector<char16_t> units;
    for (char16_t unit : folded)
        if (std::find(units.begin(), units.end(), unit) == units.end())
            units.push_back(unit);
    std::stable_sort(units.begin(), units.end(),
                     [](char16_t a, char16_t b) { return Commonness(a) > Commonness(b); });
    if (units.size() > kMostRare)
        units.resize(kMostRare);
    return units;
}

LineCounter::Hits& LineCounter::HitsIn(platform::CodePage codePage)
{
    for (Hits& known : m_hits)
        if (known.codePage == codePage)
            return known;
    const Encodings* encodings = nullptr;
    for (const Encodings& known : m_markedEncodings)
        if (known.codePage == codePage)
            encodings = &known;
    if (!encodings)
        encodings = &m_markedEncodings.emplace_back(MakeEncodings(m_marked, codePage));
    Hits& hits = m_hits.emplace_back();
    hits.codePage = codePage;
    hits.known = encodings->known;
    if (!hits.known)
        return hits;
    hits.starts.resize(m_marked.size());
    hits.passed.resize(m_marked.size());
    // Beyond this many a unit's starts tell little and cost much: it is marked everywhere.
    const size_t mostStarts = m_rvf.size() / 32;
    for (size_t i = 0; i < m_marked.size(); ++i) {
        std::vector<uint32_t>& starts = hits.starts[i];
        for (const std::string& bytes : encodings->bytes[i]) {
            if (starts.size() <= mostStarts)
                AddStarts(m_rvf, bytes, mostStarts + 1, starts);
        }
        if (starts.size() > mostStarts) {
            starts.clear();
            hits.everywhere |= uint32_t(1) << i;
        } else if (encodings->bytes[i].size() > 1) {
            std::sort(starts.begin(), starts.end());
        }
    }
    return hits;
}

// A unit decoded from BYTES comes from one byte or two of it: a marked unit's mark is set when
// one of its encodings starts within BYTES (one that runs past the end is taken too).
uint32_t LineCounter::Marks(std::string_view bytes, platform::CodePage codePage, const char*& quietUntil)
{
    quietUntil = bytes.data();
    if (bytes.data() < m_rvf.data() || bytes.data() + bytes.size() > m_rvf.data() + m_rvf.size())
        return AllMarks();
    Hits& hits = HitsIn(codePage);
    if (!hits.known)
        return AllMarks();
    // The first start of a unit looked for past BYTES' start; with none looked for, no text is
    // quiet.
    const auto offset = size_t(bytes.data() - m_rvf.data());
    size_t next = hits.everywhere == AllMarks() ? offset : m_rvf.size();
    if (offset < hits.lastOffset)
        std::fill(hits.passed.begin(), hits.passed.end(), 0);
    hits.lastOffset = offset;
    uint32_t marks = hits.everywhere;
    for (size_t i = 0; i < hits.starts.size(); ++i) {
        if ((hits.everywhere >> i) & 1)
            continue;
        const std::vector<uint32_t>& starts = hits.starts[i];
        size_t& passed = hits.passed[i];
        while (passed < starts.size() && starts[passed] < offset)
            ++passed;
        if (passed < starts.size() && starts[passed] - offset < bytes.size())
            marks |= uint32_t(1) << i;
        if (passed < starts.size())
            next = std::min<size_t>(next, starts[passed]);
    }
    quietUntil = m_rvf.data() + next;
    return marks;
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
