// Which change of a comparison added or removed a text: the history search's "first seen" and
// "gone since" take the user to that change of the snapshot compared with the one before it.
#pragma once

#include "core/comparison_summary.h"

#include <cstddef>
#include <optional>
#include <string>

namespace vellum::compare {
struct Comparison;
}

namespace wenlocke {

// The index of the first hunk of COMPARISON (in the order it lists them) whose inserted or
// deleted part, as QUERY asks, overlaps an occurrence of its text; none when no hunk does.
std::optional<size_t> FirstChangeHolding(const vellum::compare::Comparison& comparison, const LocateQuery& query);

// The same for the snapshots at OLDERPATH and NEWERPATH, compared as the view compares them; none
// also when a file cannot be read.
std::optional<size_t> ChangeHoldingText(const std::string& olderPath, const std::string& newerPath,
                                        const std::u16string& query, bool matchCase, bool inserted);

} // namespace wenlocke
