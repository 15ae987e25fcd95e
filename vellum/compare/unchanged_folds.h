// Only the changes: the stretches of a comparison's newer paragraphs that no change touches, less
// the paragraphs of context kept beside each change, which the comparison document shows as one
// line (… 未修改的 37 段 …) until the reader opens them.
#pragma once

#include <cstdint>
#include <vector>

namespace vellum::compare {

struct Comparison;

// Newer lines [firstLine, firstLine + lines) shown as one line.
struct UnchangedFold {
    uint32_t firstLine = 0;
    uint32_t lines = 0;
    friend bool operator==(const UnchangedFold&, const UnchangedFold&) = default;
};

// The folds of COMPARISON with CONTEXT lines kept on each side of every change (none before the
// first line or after the last), in line order. A stretch of fewer than two lines stays: one line
// for one line would hide without shortening.
std::vector<UnchangedFold> UnchangedFolds(const Comparison& comparison, uint32_t context);

} // namespace vellum::compare
