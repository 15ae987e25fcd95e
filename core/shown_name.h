// File and catalog names as the command line prints them: valid UTF-8 with no control
// characters, and reversible, so that the exact bytes of any name can be had back.
#pragma once

#include <string>
#include <string_view>

namespace wenlocke {

// BYTES with every byte of an ill-formed UTF-8 sequence and of a control character (C0, DEL,
// C1) written as \xNN (two upper-case hex digits) and a backslash as \\; everything else as it
// is. Reading \xNN back as that byte and \\ as a backslash gives BYTES again.
std::string ShownName(std::string_view bytes);

} // namespace wenlocke
