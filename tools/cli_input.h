// The files a command reads and writes by name, with the command's own messages: the platform's
// reason, never a library's exception text.
#pragma once

#include <optional>
#include <string>

namespace wenlocke::cli {

// The bytes of COMMAND's input file PATH; when it cannot be read (missing, a folder, a pipe or
// device, too large) "wenlocke-cli COMMAND: Cannot open file "<path>". <reason>" on stderr and
// none, so that the command stops before it writes anything.
std::optional<std::string> ReadCommandInput(const char* command, const std::string& path);

} // namespace wenlocke::cli
