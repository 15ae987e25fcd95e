#include "tools/cli_output.h"

#include <cstdio>

namespace wenlocke::cli {

bool WriteOutput(const std::string& path, const std::string& bytes)
{
    FILE* file = path.empty() ? stdout : std::fopen(path.c_str(), "wb");
    if (!file)
        return false;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    const bool closed = path.empty() ? std::fflush(file) == 0 : std::fclose(file) == 0;
    return written && closed;
}

} // namespace wenlocke::cli
