// Which change of a comparison added or removed a text: the history search's "first seen" and
// "gone since" take the user to that change of the snapshot compared with the one before it.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace wenlocke {

// The index of the first change (in the order the comparison lists them, one per changed run)
// whose inserted part (INSERTED) or deleted part overlaps an occurrence of QUERY in the newer or
// older snapshot's text; none when no change does or a file cannot be read. Without MATCHCASE,
// ASCII letters match either case.
std::optional<size_t> ChangeHoldingText(const std::string& olderPath, const std::string& newerPath,
                                        const std::u16string& query, bool matchCase, bool inserted);

} // namespace wenlocke
