// Comparing two documents: lines first (hashed, so that equal lines cost one number each and a
// moved or rewritten line does not smear into its neighbours), then tokens inside each run of
// changed lines, then a clean-up that joins changes separated by a coincidental equality no
// longer than they are. Formatting is not compared: only what the plain-text writer gives and
// the keys of non-text items.
#pragma once

#include "vellum/compare/compare_source.h"
#include "vellum/compare/myers_diff.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

namespace vellum::compare {

// A change: [oldBegin, oldEnd) of the older text replaced by [newBegin, newEnd) of the newer
// one; either may be empty. Between two changes both texts are equal.
struct Hunk {
    uint32_t oldBegin = 0;
    uint32_t oldEnd = 0;
    uint32_t newBegin = 0;
    uint32_t newEnd = 0;
};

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
};

struct Comparison {
    CompareSource older;
    CompareSource newer;
    std::vector<Hunk> hunks;
    bool olderComplete = true; // the text writer reached every item
    bool newerComplete = true;
    bool cancelled = false;
    uint32_t replacedRuns = 0; // runs too different to diff, reported as replaced whole

    bool Same() const { return hunks.empty(); }
    // Characters deleted and inserted, as the reader sees them (marks of non-text items left out;
    // a line break is one character, the line feed of the text, and a table counts its cells' text).
    uint64_t DeletedChars() const;
    uint64_t InsertedChars() const;
    // Non-text items (pictures, tables, list markers...) deleted and inserted: one change each
    // in ListChanges.
    uint64_t DeletedItems() const;
    uint64_t InsertedItems() const;
};

std::unique_ptr<Comparison> CompareDocuments(const TCustomRVData& older, const TCustomRVData& newer,
                                             const CompareLimits& limits = {});

// The same over two sources already built (tests and benchmarks build them once).
void CompareSources(Comparison& comparison, const CompareLimits& limits);

// Joins neighbouring hunks whose equality in between is no longer than the changes on either
// side of it and holds no line feed.
void CleanUpSemantic(const std::u16string& newText, std::vector<Hunk>& hunks);

} // namespace vellum::compare
