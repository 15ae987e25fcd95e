// Moved paragraphs: a run of whole paragraphs deleted at one place and inserted at another is a
// move when the two texts are equal, or nearly equal: both at least kNearMoveChars long and the
// tokens they keep in order (by the same diff as a changed line) make up at least four fifths of
// their characters together. Runs holding a non-text item (a picture, a table) are not moved.
// Each deletion pairs with at most one insertion, exact matches first, then the most similar.
#pragma once

#include "vellum/compare/compare_source.h"
#include "vellum/compare/hunk.h"

#include <cstdint>
#include <vector>

namespace vellum::compare {

constexpr uint32_t kNearMoveChars = 8;

// For each of HUNKS, the number of the move it belongs to (from 1, both ends the same number),
// or 0.
std::vector<uint32_t> FindMoves(const CompareSource& older, const CompareSource& newer, const std::vector<Hunk>& hunks);

// The edits inside each move whose ends are not equal: the differing tokens of the older end
// (oldBegin..oldEnd) against those of the newer end (newBegin..newEnd), positions in each text, in
// the order of the moves' newer ends.
std::vector<Hunk> MoveEdits(const CompareSource& older, const CompareSource& newer, const std::vector<Hunk>& hunks,
                            const std::vector<uint32_t>& moveIds);

// How alike two texts are: twice the characters of the tokens they keep in order over both
// lengths, from 0 to 1.
double Similarity(std::u16string_view a, std::u16string_view b);

} // namespace vellum::compare
