// What a comparison of two snapshots found, in one struct that the view's label, the rows'
// figures and `wenlocke-cli diff` all read, so that they never disagree on whether a save changed
// anything. SnapshotComparison (snapshot_comparison.h) fills it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace wenlocke {

// A text to find among the changes: the first change whose inserted part (INSERTED) or deleted
// part overlaps an occurrence of TEXT in the newer or older snapshot's text. Without MATCHCASE,
// ASCII letters match either case.
struct LocateQuery {
    std::u16string text;
    bool matchCase = false;
    bool inserted = true;
};

struct ComparisonSummary {
    // Nothing is listed as changed: no text, no item (picture, table, list marker...), no move and
    // no formatting. Bytes may still differ in what the comparison does not look at.
    bool same = false;
    // Formatting changed and nothing else did: no text and no item.
    bool formatOnly = false;
    // Text changed, but only in spaces and tabs (nothing else, formatting aside).
    bool spaceOnly = false;
    // A snapshot was read only in part; what was read is compared.
    bool olderPartial = false;
    bool newerPartial = false;
    // The text of a snapshot could not be written whole; the part before the error is compared.
    bool textIncomplete = false;
    // A file could not be opened: nothing is compared. The newer one is not read when the older
    // one cannot be.
    bool olderUnreadable = false;
    bool newerUnreadable = false;
    bool cancelled = false;
    uint64_t inserted = 0; // characters, a line break one
    uint64_t deleted = 0;
    uint64_t insertedItems = 0; // pictures, tables, list markers and other non-text items
    uint64_t deletedItems = 0;
    uint64_t movedParagraphs = 0; // paragraphs that left one place for another
    uint64_t formatChanges = 0;   // runs of equal text whose formatting alone changed
    // What the comparison's options let pass: differences in the text they made equal, and
    // formatting changes not listed.
    uint64_t ignoredChanges = 0;
    uint64_t ignoredFormatChanges = 0;
    // The hunk (counted from 0 as the comparison lists them) holding the LocateQuery asked for;
    // none when none does or none was asked.
    std::optional<size_t> located;
    // Once the shown document (or the two sides) is built: built whole, and how many changes are
    // marked in it (hunks and, when shown, formatting changes).
    bool shown = false;
    int changes = 0;

    bool Partial() const { return olderPartial || newerPartial || textIncomplete; }
    bool Unreadable() const { return olderUnreadable || newerUnreadable; }
    // Both snapshots were read and compared to the end.
    bool Compared() const { return !Unreadable() && !cancelled; }
};

} // namespace wenlocke
