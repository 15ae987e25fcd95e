// A change between two texts, by positions in each.
#pragma once

#include <cstdint>

namespace vellum::compare {

// [oldBegin, oldEnd) of the older text replaced by [newBegin, newEnd) of the newer one; either
// may be empty. Between two changes both texts are equal.
struct Hunk {
    uint32_t oldBegin = 0;
    uint32_t oldEnd = 0;
    uint32_t newBegin = 0;
    uint32_t newEnd = 0;
};

} // namespace vellum::compare
