// Questions about a notebook's whole history, answered on its paragraph store
// (paragraph_store.h): how old each paragraph of a snapshot is, and which paragraphs were lost.
// Snapshots that could not be read count for nothing: they neither hold a paragraph nor end a
// run of saves that held it.
#pragma once

#include "core/paragraph_store.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace vellum::compare {
struct Comparison;
}

namespace wenlocke {

// One paragraph of the snapshot asked about; SINCE and CHANGED are indexes into the store's
// snapshots.
struct ParagraphAge {
    uint32_t paragraph = 0; // into the store's paragraphs
    // The earliest snapshot such that every readable one from it up to the one asked about holds
    // a paragraph of exactly this text: a moved paragraph keeps its age, an edited one is new.
    size_t since = 0;
    // The same for this text with this formatting: where the paragraph last changed at all.
    // Never before SINCE.
    size_t changed = 0;
};

// The ages of the paragraphs of snapshot AT (an index into the store's snapshots), in order;
// empty when that snapshot could not be read.
std::vector<ParagraphAge> ParagraphAges(const ParagraphStore& store, size_t at);

struct LostParagraph {
    uint32_t text = 0;     // into the store's texts
    size_t lastSeen = 0;   // the last snapshot that held it
    size_t goneIn = 0;     // the readable snapshot after it, which deleted it
    uint32_t line = 0;     // its paragraph in LASTSEEN (the first one deleted whole)
    uint64_t chars = 0;    // characters (a character beyond U+FFFF one)
};

// The paragraphs of the snapshot OLDER that a comparison with a newer one shows deleted whole: in a
// change that inserts nothing and is no end of a move. Indexes of the older side's lines.
std::vector<uint32_t> LinesDeletedWhole(const vellum::compare::Comparison& comparison);
// The hunk (counted from 0 as the comparison lists them) that deletes line LINE of the older side
// whole, so that the comparison can be shown with that deletion selected; none when none does.
std::optional<size_t> HunkDeletingLine(const vellum::compare::Comparison& comparison, uint32_t line);

// The lines of the snapshot OLDER (an index into the store's snapshots) the comparison with NEWER
// shows deleted whole; none when it could not be made.
using DeletionJudge = std::function<std::optional<std::vector<uint32_t>>(size_t older, size_t newer)>;

// A judge that compares the files at PATHS (one per store snapshot, StoredPaths) as the view
// does, keeping what it found in STORE (which must outlive it) for the next time.
DeletionJudge CompareFilesJudge(ParagraphStore& store, const std::vector<std::string>& paths);

// Every paragraph that some snapshot held, that the next readable snapshot deleted whole (JUDGE
// says so), and that no later snapshot holds; paragraphs of white space alone are not counted.
// Biggest first, then the older loss first, then in the order of its snapshot.
std::vector<LostParagraph> LostParagraphs(const ParagraphStore& store, const DeletionJudge& judge);

// Characters of TEXT, a pair of surrogates one.
uint64_t CharacterCount(std::u16string_view text);

} // namespace wenlocke
