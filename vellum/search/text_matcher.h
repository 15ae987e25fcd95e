// The one matcher behind find in the open snapshot and search across snapshots. It reads a
// document's lines as the plain-text writer gives them (text only, one line from each item that
// starts a line to the next), folds case and full-width forms unless asked to match case, and
// reports matches as item positions, so that the view can select them and the command line can
// print them as the RVF writer's ranges take them.
#pragma once

#include "vellum/document/custom_rv_data.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vellum {

// One step into a nested document: the item that holds it and which of its documents (a table's
// cell row * columns + column, a note's text 0).
struct NestedStep {
    int32_t itemNo = 0;
    int32_t docIndex = 0;
    friend bool operator==(const NestedStep&, const NestedStep&) = default;
};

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
    // A stretch of the text that comes from one item.
    struct Run {
        uint32_t start = 0;  // first unit in the flat text
        uint32_t length = 0; // units
        int32_t itemNo = 0;
        uint32_t path = 0;   // index into m_paths
        int32_t kind = 0;    // RunKind
        uint32_t byteMap = 0; // 8-bit double-byte text: index into m_byteOffsets (length + 1 entries)
    };

    class Builder;
    friend class Builder;

    // Calls FOUND(start, end) for each match, in order, until it returns false.
    template <typename Found>
    void Scan(std::u16string_view query, Found&& found) const;
    size_t RunAt(uint32_t unit) const;
    size_t RunAt(uint32_t unit, size_t& hint) const;
    int32_t ItemOffset(const Run& run, uint32_t unit, int32_t objectOffset) const;
    TextMatch Describe(uint32_t start, uint32_t end, bool context, size_t& runHint) const;

    MatchOptions m_options;
    std::u16string m_original; // lines as shown, each followed by one separator unit
    std::u16string m_folded;   // the same, folded
    std::vector<uint32_t> m_lineEnds; // unit of each line's separator
    std::vector<Run> m_runs;
    std::vector<std::vector<NestedStep>> m_paths;
    std::vector<uint32_t> m_byteOffsets;
};

} // namespace vellum
