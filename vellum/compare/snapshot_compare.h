// Comparing two documents: lines first (hashed, so that equal lines cost one number each and a
// moved or rewritten line does not smear into its neighbours), then tokens inside each run of
// changed lines, then a clean-up that joins changes separated by a coincidental equality no
// longer than they are. Formatting is not compared: only what the plain-text writer gives and
// the keys of non-text items.
#pragma once

#include "vellum/compare/compare_options.h"
#include "vellum/compare/compare_source.h"
#include "vellum/compare/format_changes.h"
#include "vellum/compare/hunk.h"
#include "vellum/compare/myers_diff.h"
#include "vellum/compare/table_compare.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

namespace vellum::compare {


struct CompareLimits {
    // The most differences one diff searches (lines, or tokens of one changed run); past it
    // the run counts as replaced whole.
    uint32_t maxCost = 3000;
    // The search steps (about D squared) all diffs of one comparison may take together, so that
    // two unrelated documents with many coincidentally equal lines still finish quickly.
    uint64_t stepBudget = 60'000'000;
    const std::atomic<bool>* cancel = nullptr;
    // The diff of one sequence of ids; benchmarks put another algorithm in its place.
    using Differ = std::optional<std::vector<EditRun>> (*)(std::span<const uint32_t>, std::span<const uint32_t>,
                                                           const DiffLimits&, DiffStop*);
    Differ differ = DiffIds;
    // What counts as no change and what a change is cut into; carried down to every token.
    CompareOptions options;
};

struct Comparison {
    CompareSource older;
    CompareSource newer;
    std::vector<Hunk> hunks;
    bool olderComplete = true; // the text writer reached every item
    bool newerComplete = true;
    bool cancelled = false;
    uint32_t replacedRuns = 0; // runs too different to diff, reported as replaced whole
    // Tables compared cell by cell, in document order; their hunks are among HUNKS.
    std::vector<TableMatch> tables;
    // For each hunk, the move it is one end of (from 1, numbered in order of the first end met),
    // or 0; a move's ends are a deletion and an insertion of whole paragraphs (moves.h).
    std::vector<uint32_t> moveIds;
    uint32_t moveCount = 0;
    // What differs inside moves whose ends are nearly equal (moves.h MoveEdits).
    std::vector<Hunk> moveEdits;
    // Runs of equal text whose formatting changed, in text order.
    std::vector<FormatChange> formatChanges;
    // The options compared under, and what they let pass: the differences inside the stretches
    // they made equal (in text order, between HUNKS), and the formatting changes not listed.
    CompareOptions options;
    std::vector<Hunk> ignored;
    uint64_t ignoredFormatChanges = 0;

    bool Same() const { return hunks.empty(); }
    // Text changed, and nothing but spaces and tabs: each hunk holds no item and its two sides
    // are equal once spaces are dropped.
    bool SpacesOnly() const;
    // Characters deleted and inserted, as the reader sees them (marks of non-text items left out;
    // a line break is one character, the line feed of the text, and a table counts its cells' text).
    uint64_t DeletedChars() const;
    uint64_t InsertedChars() const;
    // Non-text items (pictures, tables, list markers...) deleted and inserted: one change each
    // in ListChanges.
    uint64_t DeletedItems() const;
    uint64_t InsertedItems() const;
    // Paragraphs moved: the lines of each move's older end.
    uint64_t MovedParagraphs() const;
    uint32_t MoveIdOf(size_t hunk) const { return hunk < moveIds.size() ? moveIds[hunk] : 0; }
    // The table a hunk lies in (compared cell by cell) and its cell there, or null.
    const TableMatch* TableOf(size_t hunk) const;
    const HunkCell* CellOf(size_t hunk) const;
};

std::unique_ptr<Comparison> CompareDocuments(const TCustomRVData& older, const TCustomRVData& newer,
                                             const CompareLimits& limits = {});

// Limits as they stand with OPTIONS: what a comparison nested in another (a table's cell) takes.
CompareLimits OptionsOnly(const CompareOptions& options);

// The same over two sources already built (tests and benchmarks build them once).
void CompareSources(Comparison& comparison, const CompareLimits& limits);

// Joins neighbouring hunks whose equality in between is no longer than the changes on either
// side of it and holds no line feed. MOVEIDS, when given, runs beside HUNKS: an end of a move is
// never joined.
void CleanUpSemantic(const std::u16string& newText, std::vector<Hunk>& hunks, std::vector<uint32_t>* moveIds = nullptr);

} // namespace vellum::compare
