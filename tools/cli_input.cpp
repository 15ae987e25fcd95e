/*
 * Reads a command's whole input file; a file error or running out of memory prints a message
 * naming the command and yields nullopt.
 */
#include "tools/cli_input.h"

#include "platform/files.h"

#include <cstdio>

namespace wenlocke::cli {

std::optional<std::string> ReadCommandInput(const char* command, const std::string& path)
{
    try {
        return platform::ReadWholeFile(path);
    } catch (const platform::FileError& error) {
        std::fprintf(stderr, "wenlocke-cli %s: %s\n", command, error.what());
    } catch (const std::bad_alloc&) {
        std::fprintf(stderr, "wenlocke-cli %s: Cannot open file \"%s\". Out of memory\n", command, path.c_str());
    }
    return std::nullopt;
}

} // namespace wenlocke::cli
