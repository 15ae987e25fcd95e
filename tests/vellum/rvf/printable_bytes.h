// The byte printers of the platform tests, under the names the RVF tests use.
#pragma once

#include "tests/platform/printable_bytes.h"

namespace vellum::testing {

using platform::testing::Hex;
using platform::testing::Printable;

} // namespace vellum::testing
