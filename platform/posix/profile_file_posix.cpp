// Profile files on disk. Writing never edits the file in place: the new contents go through
// WriteUserFile, to a temporary file next to it renamed over it, so a failure at any step leaves
// the old file as it was.
#include "platform/files.h"
#include "platform/profile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace platform {
namespace {

// Renaming over a file would bypass its write protection, so a file that nobody may write, or
// that we may not, is refused as writing to it in place would be.
bool IsReadOnly(const std::string& path, const struct stat& info)
{
    return (info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 || access(path.c_str(), W_OK) != 0;
}

bool AllWritable(const std::string& section, const ProfileEntries& entries)
{
    for (const auto& [key, value] : entries) {
        if (!IsWritableProfileEntry(section, key, value))
            return false;
    }
    return true;
}

} // namespace

std::string ReadProfileString(const std::string& path, const std::string& section,
                              const std::string& key, const std::string& defaultValue)
{
    std::string text;
    try {
        text = ReadWholeFile(path);
    } catch (const FileError&) {
        // A missing or unreadable file reads as an empty one.
    }
    return ProfileValueFromText(text, section, key, defaultValue);
}

// A symbolic link at PATH is replaced by the file, as every file the program writes replaces
// one: the link's target, which may lie anywhere, is neither read nor written.
bool WriteProfileStrings(const std::string& path, const std::string& section,
                         const ProfileEntries& entries)
{
    if (path.empty() || !AllWritable(section, entries))
        return false;
    struct stat old {};
    const bool exists = lstat(path.c_str(), &old) == 0;
    if (!exists && errno != ENOENT)
        return false;
    const bool regular = exists && S_ISREG(old.st_mode);
    if (exists && !S_ISLNK(old.st_mode) && (!regular || IsReadOnly(path, old)))
        return false;
    std::string text;
    try {
        if (regular)
            text = ReadWholeFile(path);
    } catch (const FileError&) {
        return false;
    }
    const std::string updated = ProfileTextWithValues(text, section, entries);
    if (regular && updated == text)
        return true;
    return WriteUserFile(path, updated, true).Ok();
}

} // namespace platform
