// A document's text as the plain-text writer gives it (text only, one line from each item that
// starts a line to the next), as UTF-16 with the map from each unit back to the item it comes
// from. Find, search across snapshots and the comparison all read a document through it, so
// that they agree on what a document's text is and where each character stands.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vellum {

class TCustomRVData;

// One step into a nested document: the item that holds it and which of its documents (a table's
// cell row * columns + column, a note's text 0).
struct NestedStep {
    int32_t itemNo = 0;
    int32_t docIndex = 0;
    friend bool operator==(const NestedStep&, const NestedStep&) = default;
};

// What follows every line of the projection.
constexpr char16_t kProjectionLineEnd = u'\n';
// What stands before the text of an item that is not text, when marks are asked for.
constexpr char16_t kProjectionItemMark = u'\uFFFC';

// The writer's UTF-16LE BYTES appended to OUT as units (an odd last byte is none), with
// LINEFEEDS each CR LF as one line feed.
void AppendWrittenText(std::string_view bytes, std::u16string& out, bool lineFeeds);

struct ProjectionOptions {
    // The documents of tables and notes as lines of their own after their item's line, each
    // under its path; otherwise such an item stands as the writer's text for it (a table's cells).
    bool nestedLines = true;
    // Where each character of double-byte text starts, so that every unit maps to an offset.
    bool byteMaps = true;
    // A mark before the text of each item that is not text, so that it has a place of its own.
    bool itemMarks = false;
    // The writer's CR LF as one line feed.
    bool lineFeeds = false;
    // A run for every item, also one that shows no text, so that run N is item N.
    bool everyItem = false;
    // Stop at the first item whose text cannot be made, as the writer does; otherwise such an
    // item shows none.
    bool stopOnError = false;
};

class TextProjection {
public:
    // What a run's units stand for, and so how a unit becomes an item offset.
    enum RunKind : int32_t {
        kUnicodeRun,    // one unit per UTF-16 code unit of the item
        kSingleByteRun, // one unit per byte of 8-bit text (or any 8-bit text without byte maps)
        kDoubleByteRun, // 8-bit text whose characters take one or two bytes: a byte map
        kObjectRun,     // the mark and text of an item that is not text; the item is taken whole
    };

    // A stretch of the text that comes from one item.
    struct Run {
        uint32_t start = 0;   // first unit in the text
        uint32_t length = 0;  // units
        int32_t itemNo = 0;
        uint32_t path = 0;    // index into the paths
        int32_t kind = 0;     // RunKind
        uint32_t byteMap = 0; // kDoubleByteRun: index of its first byte offset (length + 1 of them)
    };

    // A line: its units from START to END, where its line end stands, and its runs.
    struct Line {
        uint32_t start = 0;
        uint32_t end = 0;
        uint32_t firstRun = 0;
        uint32_t endRun = 0; // one past the last
    };

    // Takes each run as the walk ends it, in place of Runs(), so that a reader with its own list
    // of items builds it in the same pass instead of copying the runs afterwards. TEXT is the
    // text so far, the run's units at its end.
    class RunSink {
    public:
        virtual void TakeRun(const Run& run, const std::u16string& text) = 0;

    protected:
        ~RunSink() = default;
    };

    // With a SINK, Runs() stays empty; lines still count runs in the order the sink took them.
    TextProjection(const TCustomRVData& data, const ProjectionOptions& options, RunSink* sink = nullptr);

    // Every line followed by its line end. Positions are 32-bit: a document beyond that is
    // projected only up to it.
    const std::u16string& Text() const { return m_text; }
    std::u16string TakeText() { return std::move(m_text); }
    const std::vector<Run>& Runs() const { return m_runs; }
    const std::vector<Line>& Lines() const { return m_lines; }
    // The nested documents leading to RUN's item (empty for the document itself).
    const std::vector<NestedStep>& PathOf(const Run& run) const { return m_paths[run.path]; }
    // False when an item stopped the projection (with stopOnError).
    bool Complete() const { return m_complete; }

    // The run that holds UNIT (the last one starting at or before it); HINT, a run at or before
    // it, saves the search when units are asked in order.
    size_t RunAt(uint32_t unit) const;
    size_t RunAt(uint32_t unit, size_t& hint) const;
    // The model offset of UNIT inside RUN (text from 1); an item that is not text has no inner
    // units and answers OBJECTOFFSET (0 before it, 1 after it).
    int32_t ItemOffset(const Run& run, uint32_t unit, int32_t objectOffset) const;
    // The bounds of the line that holds UNIT: its first unit and where its line end stands.
    std::pair<uint32_t, uint32_t> LineAround(uint32_t unit) const;

private:
    class Builder;
    friend class Builder;

    std::u16string m_text;
    std::vector<Run> m_runs;
    std::vector<Line> m_lines;
    std::vector<std::vector<NestedStep>> m_paths;
    std::vector<uint32_t> m_byteOffsets;
    bool m_complete = true;
};

} // namespace vellum
