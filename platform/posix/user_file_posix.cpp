// Files a user named, written so that whatever is planted at the name cannot redirect the
// write: the bytes go to a fresh temporary file in the target's folder, which is then renamed to
// the name. A rename replaces a symbolic link instead of following it, and renameat2's
// RENAME_NOREPLACE refuses a name taken since it was looked at.
#include "platform/files.h"
#include "platform/posix/file_steps.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

namespace platform {
namespace {

using posix::FolderOf;
using posix::NameOf;
using posix::WriteAll;

WriteResult Failed(int error)
{
    return {WriteOutcome::Failed, std::strerror(error)};
}

// A fresh temporary file beside TARGET (O_EXCL: never an existing file or a link); its
// descriptor, or -1 with errno set.
int CreateTemporary(const std::string& target, std::string& tempPath)
{
    static std::atomic<unsigned> counter{0};
    const std::string prefix = FolderOf(target) + "/." + NameOf(target) + ".";
    for (int attempt = 0; attempt < 100; ++attempt) {
        tempPath = prefix + std::to_string(getpid()) + "-" + std::to_string(counter++) + ".tmp";
        const int fd = open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

// Why the thing at PATH may not be replaced, or 0 when it may: a folder never; a regular file
// only when we may write it, as writing in place would need.
int ReplaceRefusal(const std::string& path, const struct stat& old)
{
    if (S_ISDIR(old.st_mode))
        return EISDIR;
    if (S_ISREG(old.st_mode) && access(path.c_str(), W_OK) != 0)
        return EACCES;
    return 0;
}

// Without REPLACE the name must still be free at the moment of the move: renameat2 refuses a
// taken name, and where the file system does not know the flag a hard link does the same.
bool MoveIntoPlace(const std::string& tempPath, const std::string& path, bool replace)
{
    if (replace)
        return rename(tempPath.c_str(), path.c_str()) == 0;
    if (renameat2(AT_FDCWD, tempPath.c_str(), AT_FDCWD, path.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    if (link(tempPath.c_str(), path.c_str()) != 0)
        return false;
    unlink(tempPath.c_str());
    return true;
}

} // namespace

WriteResult WriteUserFile(const std::string& path, std::string_view bytes, bool replace)
{
    if (path.empty())
        return Failed(ENOENT);
    struct stat old {};
    const bool taken = lstat(path.c_str(), &old) == 0;
    if (!taken && errno != ENOENT)
        return Failed(errno);
    if (taken && !replace)
        return {WriteOutcome::Exists, {}};
    if (taken && ReplaceRefusal(path, old) != 0)
        return Failed(ReplaceRefusal(path, old));
    std::string tempPath;
    const int fd = CreateTemporary(path, tempPath);
    if (fd < 0)
        return Failed(errno);
    const bool keepMode = taken && S_ISREG(old.st_mode);
    // Flushed before the rename, so that a crash leaves the old file or the whole new one.
    bool ok = WriteAll(fd, bytes) && (!keepMode || fchmod(fd, old.st_mode & 07777) == 0) && fdatasync(fd) == 0;
    int error = ok ? 0 : errno;
    if (close(fd) != 0 && ok) {
        ok = false;
        error = errno;
    }
    if (ok && !MoveIntoPlace(tempPath, path, replace)) {
        ok = false;
        error = errno;
    }
    if (!ok) {
        unlink(tempPath.c_str());
        return error == EEXIST ? WriteResult{WriteOutcome::Exists, {}} : Failed(error ? error : EIO);
    }
    return {WriteOutcome::Written, {}};
}

} // namespace platform
