// The shortest edit script between two sequences of ids, by Myers' O(ND) greedy algorithm. The
// work grows with the number of differences D, so a caller bounds D: past the bound the answer
// is "too different", and the caller treats the whole as replaced. A cancel flag lets a newer
// request stop an older one between steps.
#pragma once

#include <atomic>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace vellum::compare {

enum class EditKind : uint8_t { Equal, Delete, Insert };

// COUNT consecutive elements: kept in both (Equal), only in A (Delete), only in B (Insert).
// Neighbouring edits never share a kind; a Delete comes before the Insert it stands beside.
struct EditRun {
    EditKind kind;
    uint32_t count;
};

struct DiffLimits {
    uint32_t maxCost = 3000; // the largest D searched
    const std::atomic<bool>* cancel = nullptr;
};

// Why no script came back.
enum class DiffStop : uint8_t { None, TooCostly, Cancelled };

// The edit script turning A into B, or nothing when D exceeds the bound or the flag was set
// (STOP says which).
std::optional<std::vector<EditRun>> DiffIds(std::span<const uint32_t> a, std::span<const uint32_t> b,
                                            const DiffLimits& limits, DiffStop* stop = nullptr);

// Deleted plus inserted elements of a script.
uint64_t EditCost(const std::vector<EditRun>& runs);

} // namespace vellum::compare
