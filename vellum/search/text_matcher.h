// The one matcher behind find in the open snapshot and search across snapshots. It reads a
// document's lines as the plain-text writer gives them (text only, one line from each item that
// starts a line to the next), folds case and full-width forms unless asked to match case, and
// reports matches as item positions, so that the view can select them and the command line can
// print them as the RVF writer's ranges take them.
#pragma once

#include "vellum/document/custom_rv_data.h"
#include "vellum/export/text_projection.h"
#include "vellum/search/search_text_reader.h"
#include "vellum/search/unit_finder.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vellum {

// Where a match lies: the nested documents leading to it (empty for the document itself) and its
// bounds in that document, as the selection counts them (text offsets from 1; an item that is
// not text 0 before and 1 after).
struct TextMatch {
    std::vector<NestedStep> path;
    int32_t startItem = 0;
    int32_t startOffset = 0;
    int32_t endItem = 0;
    int32_t endOffset = 0;
    std::u16string text;   // as the document holds it, not folded
    std::u16string before; // up to kContextUnits of its line before and after it
    std::u16string after;
};

// Units of context kept on each side of a match.
constexpr size_t kContextUnits = 24;

// How two texts compare: ignoring case and full-width forms, or exactly.
struct MatchOptions {
    bool matchCase = false;
    // Matches carry item positions; a search that only counts and shows context goes without
    // them and skips finding where each character of 8-bit text starts.
    bool itemPositions = true;
};

// The query as the document's text is folded, so that both compare unit for unit.
std::u16string FoldForMatch(std::u16string_view text, const MatchOptions& options);

// A document's lines, folded once and kept with what maps each unit back to its item, so that
// every keystroke of a find searches only flat text. It holds no pointer into the document: the
// document may go once it is built.
class SearchableText {
public:
    SearchableText(const TCustomRVData& rvData, const MatchOptions& options);

    // Every match of QUERY, leftmost first and without overlap, none across a line; an empty
    // query matches nothing. At most LIMIT matches are described; Count gives them all. Without
    // CONTEXT a match carries its position only, which is what highlighting needs.
    std::vector<TextMatch> FindAll(std::u16string_view query, size_t limit = SIZE_MAX, bool context = true) const;
    size_t Count(std::u16string_view query) const;
    // Count in the same pass that describes the first match (into FIRST, when there is one).
    size_t CountWithFirst(std::u16string_view query, TextMatch& first) const;

    const MatchOptions& Options() const { return m_options; }
    size_t Units() const { return m_folded.size(); }

private:
    // Calls FOUND(start, end) for each match, in order, until it returns false.
    template <typename Found>
    void Scan(std::u16string_view query, Found&& found) const;
    TextMatch Describe(uint32_t start, uint32_t end, bool context, size_t& runHint) const;

    MatchOptions m_options;
    TextProjection m_projection; // lines as shown, each followed by its line end
    std::u16string m_folded;     // the same, folded
};

// Counts a query in lines as ReadSearchText hands them on, some at a time, and describes the
// first match with its context as SearchableText would for the same lines, without item
// positions. Start begins the next document; the query is folded once for all of them.
class LineCounter final : public SearchLinesSink {
public:
    LineCounter(std::u16string_view query, const MatchOptions& options);

    // RVF, when given, is the file whose lines come next: lines of its 8-bit text that lack one
    // of the units sought are then not made at all.
    void Start(std::string_view rvf = {});
    void TakeLines(const SearchLines& lines) override;
    uint32_t AllMarks() const override;
    uint32_t Marks(std::string_view bytes, platform::CodePage codePage, const char*& quietUntil) override;

    size_t Count() const { return m_count; }
    TextMatch& First() { return m_first; }

    // Whether the query has a unit that the bytes alone can rule out: one that nothing else
    // folds to.
    bool CanRuleOut() const { return !m_sought.empty(); }
    // Whether text decoded from 8-bit lines of RVF in one of CODEPAGES may hold the query: false
    // only when for one such unit no bytes that decode to it in any of them stand in RVF at a
    // character's start. True when it cannot tell.
    bool MayHold(std::string_view rvf, const std::vector<platform::CodePage>& codePages);

private:
    // The byte strings that decode to what folds to each of some units in a code page; unknown
    // for UTF-8.
    struct Encodings {
        platform::CodePage codePage = 0;
        bool known = false;
        const platform::CodePageTable* table = nullptr;
        std::vector<std::vector<std::string>> bytes; // by unit
    };
    // Of the sought units.
    const Encodings& EncodingsIn(platform::CodePage codePage);
    Encodings MakeEncodings(const std::vector<char16_t>& units, platform::CodePage codePage) const;
    static std::vector<char16_t> RareUnits(std::u16string_view folded);

    // Where in the current file the bytes of each marked unit's encodings in a code page start,
    // in order, and how far Marks has passed them. A unit whose encodings stand too often is
    // marked everywhere.
    struct Hits {
        platform::CodePage codePage = 0;
        bool known = false;
        std::vector<std::vector<uint32_t>> starts; // by marked unit
        std::vector<size_t> passed;
        size_t lastOffset = 0;
        uint32_t everywhere = 0; // marks of units not looked for
    };
    Hits& HitsIn(platform::CodePage codePage);

    MatchOptions m_options;
    bool m_matchesNothing = false; // an empty query, or one holding a line end
    std::vector<char16_t> m_sought; // units of the query that only themselves fold to
    std::vector<Encodings> m_encodings;
    std::vector<char16_t> m_marked; // units Marks looks for: the sought ones, or a few rare ones
    std::vector<Encodings> m_markedEncodings;
    std::string_view m_rvf;      // the file being read, when Start was given it
    std::vector<Hits> m_hits;    // in m_rvf
    UnitFinder m_finder;
    std::u16string m_folded; // the lines taken last, folded
    size_t m_count = 0;
    TextMatch m_first;
};

// Lines alone, as ReadSearchText makes them: the count and the first match with its context as
// SearchableText gives them for the same lines, without item positions.
class SearchableLines {
public:
    SearchableLines(SearchLines lines, const MatchOptions& options);

    size_t CountWithFirst(std::u16string_view query, TextMatch& first) const;

private:
    MatchOptions m_options;
    SearchLines m_lines;
};

} // namespace vellum
