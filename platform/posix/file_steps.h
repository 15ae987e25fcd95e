// Small steps both ways of replacing a file by rename share: the folder and name of a path, and
// writing every byte through a descriptor.
#pragma once

#include <unistd.h>

#include <cerrno>
#include <string>
#include <string_view>

namespace platform::posix {

// The folder of PATH without its trailing '/', "." for a bare name.
inline std::string FolderOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

inline std::string NameOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// False when the descriptor refuses a byte; a write interrupted by a signal is retried.
inline bool WriteAll(int fd, std::string_view bytes)
{
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t wrote = write(fd, bytes.data() + done, bytes.size() - done);
        if (wrote < 0 && errno == EINTR)
            continue;
        if (wrote <= 0)
            return false;
        done += size_t(wrote);
    }
    return true;
}

} // namespace platform::posix
