// Files and folders on POSIX calls: no caching, so that every use sees the disk as it is now.
#include "platform/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>

namespace platform {
namespace {

class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : m_fd(fd) {}
    ~FileDescriptor()
    {
        if (m_fd >= 0)
            close(m_fd);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int Get() const { return m_fd; }

private:
    int m_fd;
};

[[noreturn]] void ThrowOpenError(const std::string& path, const char* reason)
{
    throw FileError("Cannot open file \"" + AbsolutePath(path) + "\". " + reason);
}

[[noreturn]] void ThrowOpenError(const std::string& path, int error)
{
    ThrowOpenError(path, std::strerror(error));
}

// Refuses what is not a regular file of a size we read, with the reason; null when it is one.
const char* RefusalOf(const struct stat& info)
{
    if (S_ISDIR(info.st_mode))
        return std::strerror(EISDIR);
    if (!S_ISREG(info.st_mode))
        return "Not a regular file";
    if (uint64_t(info.st_size) > kMaxReadBytes)
        return std::strerror(EFBIG);
    return nullptr;
}

// Reads until the end of the file; the size the file reports is only a hint, so that files
// that grow, shrink or report no size are read correctly, up to the bound.
// Reads straight into OUT, one byte past what the file reports so that the end is seen without
// another round; OUT grows when the file has grown.
bool ReadAll(int fd, const struct stat& info, std::string& out, int& error)
{
    out.resize(std::max<size_t>(size_t(info.st_size) + 1, 4096));
    size_t size = 0;
    for (;;) {
        if (size == out.size())
            out.resize(std::min<size_t>(out.size() * 2, kMaxReadBytes + 1));
        const ssize_t got = read(fd, out.data() + size, out.size() - size);
        if (got == 0)
            break;
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            error = errno;
            return false;
        }
        size += size_t(got);
        if (size > kMaxReadBytes) {
            error = EFBIG;
            return false;
        }
    }
    out.resize(size);
    return true;
}

bool IsDotOrDotDot(const char* name)
{
    return std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0;
}

bool NobodyMayWrite(const struct stat& info)
{
    return (info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
}

uint32_t AttributesOf(int folderFd, const char* name)
{
    struct stat info {};
    uint32_t attributes = 0;
    if (name[0] == '.' && !IsDotOrDotDot(name))
        attributes |= faHidden;
    if (fstatat(folderFd, name, &info, 0) != 0)
        return attributes | faArchive; // a dangling link, or an entry gone since readdir
    if (S_ISDIR(info.st_mode))
        return attributes | faDirectory;
    attributes |= S_ISREG(info.st_mode) ? faArchive : faSysFile;
    if (NobodyMayWrite(info) || faccessat(folderFd, name, W_OK, AT_EACCESS) != 0)
        attributes |= faReadOnly;
    return attributes;
}

bool StatPath(const std::string& path, struct stat& info)
{
    return !path.empty() && stat(path.c_str(), &info) == 0;
}

} // namespace

std::string AbsolutePath(const std::string& path)
{
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(path, error);
    if (error)
        return path;
    return absolute.lexically_normal().string();
}

std::string ReadWholeFile(const std::string& path)
{
    std::string bytes;
    ReadWholeFile(path, bytes);
    return bytes;
}

void ReadWholeFile(const std::string& path, std::string& bytes)
{
    // O_NONBLOCK: opening a pipe without a writer returns at once instead of waiting for one.
    FileDescriptor fd(open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (fd.Get() < 0)
        ThrowOpenError(path, errno);
    struct stat info {};
    if (fstat(fd.Get(), &info) != 0)
        ThrowOpenError(path, errno);
    if (const char* refusal = RefusalOf(info))
        ThrowOpenError(path, refusal);
    int error = 0;
    if (!ReadAll(fd.Get(), info, bytes, error))
        ThrowOpenError(path, error);
}

bool PathTaken(const std::string& path)
{
    struct stat info {};
    return !path.empty() && lstat(path.c_str(), &info) == 0;
}

std::optional<FileStamp> StampOfFile(const std::string& path)
{
    struct stat info {};
    if (path.empty() || stat(path.c_str(), &info) != 0)
        return std::nullopt;
    return FileStamp{uint64_t(info.st_size), int64_t(info.st_mtim.tv_sec) * 1'000'000'000 + info.st_mtim.tv_nsec};
}

std::vector<FolderEntry> EnumerateFolder(const std::string& folder)
{
    std::vector<FolderEntry> entries;
    DIR* dir = opendir(folder.empty() ? "." : folder.c_str());
    if (!dir)
        return entries;
    while (const dirent* entry = readdir(dir))
        entries.push_back({entry->d_name, AttributesOf(dirfd(dir), entry->d_name)});
    closedir(dir);
    return entries;
}

bool FileExists(const std::string& path)
{
    struct stat info {};
    return StatPath(path, info) && !S_ISDIR(info.st_mode);
}

bool FolderExists(const std::string& path)
{
    struct stat info {};
    return StatPath(path, info) && S_ISDIR(info.st_mode);
}

std::string ProgramFolder()
{
    std::error_code error;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error)
        exe = std::filesystem::current_path(error) / "program";
    std::string folder = exe.parent_path().string();
    if (folder.empty() || folder.back() != '/')
        folder.push_back('/');
    return folder;
}

} // namespace platform
