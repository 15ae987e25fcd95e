// W1 with 200 of its paragraphs edited, one edit each (text from elsewhere in W1 inserted, or
// characters deleted, or replaced): the newer side of the comparison benchmarks.
#pragma once

#include "bench/workloads.h"

namespace wenlocke::bench {

// Made on every call from a fixed seed, so every caller compares the same bytes.
Workload EditedW1();

} // namespace wenlocke::bench
