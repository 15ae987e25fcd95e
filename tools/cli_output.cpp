#include "tools/cli_output.h"

#include "platform/files.h"

#include <cstdio>

namespace wenlocke::cli {

bool WriteOutput(const std::string& path, const std::string& bytes)
{
    if (path.empty())
        return std::fwrite(bytes.data(), 1, bytes.size(), stdout) == bytes.size() && std::fflush(stdout) == 0;
    // -o names the file to replace: a link planted at the name is replaced, not written through.
    return platform::WriteUserFile(path, bytes, true).Ok();
}

} // namespace wenlocke::cli
