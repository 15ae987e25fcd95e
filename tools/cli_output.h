// Where the commands that write documents put their bytes.
#pragma once

#include <string>

namespace wenlocke::cli {

// BYTES to the file PATH (made or replaced whole, a symbolic link at PATH replaced rather than
// followed), or to standard output when PATH is empty. False when the file cannot be made or the
// bytes cannot all be written; PATH is then as it was.
bool WriteOutput(const std::string& path, const std::string& bytes);

} // namespace wenlocke::cli
