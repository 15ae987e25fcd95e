/*
 * Turns a command-line data folder argument into a folder path ending in '/', trying an absolute
 * path first, then the current folder, then the program's folder.
 */
#include "core/data_folder.h"

#include "core/catalog.h"
#include "platform/files.h"

namespace wenlocke {
namespace {

std::string WithoutTrailingSlashes(std::string path)
{
    // The loop stops at one character, so "/" and "///" both reduce to "/" rather than to an empty
    // string.
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

} // namespace

std::string ResolveDataDir(const std::string& argument, const std::string& currentFolder,
                           const std::string& programFolder)
{
    const std::string name = WithoutTrailingSlashes(argument);
    if (name.empty())
        return {};
    // The root is returned as is, so it never becomes "//".
    if (name.front() == '/')
        return name == "/" ? name : name + '/';
    if (platform::FolderExists(currentFolder + name))
        return DataDirForFolder(currentFolder + name);
    return DataDirFromArgument(programFolder, name);
}

std::string DataDirForFolder(const std::string& folder)
{
    const std::string absolute = WithoutTrailingSlashes(platform::AbsolutePath(folder));
    return absolute == "/" ? absolute : absolute + '/';
}

} // namespace wenlocke
