// The changes inside one stretch of each text, found token by token (words, ideographs, single
// characters): what the table and move comparisons do within a cell or a moved paragraph.
#pragma once

#include "vellum/compare/compare_options.h"
#include "vellum/compare/compare_source.h"
#include "vellum/compare/hunk.h"
#include "vellum/compare/myers_diff.h"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace vellum::compare {

// The diff of one sequence of ids; benchmarks put another algorithm in its place.
using IdDiffer = std::optional<std::vector<EditRun>> (*)(std::span<const uint32_t>, std::span<const uint32_t>,
                                                         const DiffLimits&, DiffStop*);

// OLDER's [oldBegin, oldEnd) against NEWER's [newBegin, newEnd), one hunk for each deleted run
// of tokens and the inserted run right after it; nothing when DIFFER gave up. Tokens are cut
// and weighed as OPTIONS say.
std::optional<std::vector<Hunk>> DiffTokens(const CompareSource& older, uint32_t oldBegin, uint32_t oldEnd,
                                            const CompareSource& newer, uint32_t newBegin, uint32_t newEnd,
                                            IdDiffer differ, const DiffLimits& limits,
                                            const CompareOptions& options = {});

} // namespace vellum::compare
