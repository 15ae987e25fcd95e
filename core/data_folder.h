// Where a data folder named on the command line lies. An absolute path names the folder itself.
// A relative path is taken against the current folder when a folder of that name exists there,
// as a user typing it in a shell expects; otherwise it lies below the program's own folder, so
// "wenlocke sample" keeps finding the sample beside the program from anywhere.
#pragma once

#include <string>

namespace wenlocke {

// The data folder (ending in '/') for ARGUMENT; empty when ARGUMENT is empty. CURRENTFOLDER and
// PROGRAMFOLDER end in '/'. Trailing slashes of ARGUMENT are dropped.
std::string ResolveDataDir(const std::string& argument, const std::string& currentFolder,
                           const std::string& programFolder);

// FOLDER made absolute against the current folder, ending in '/'.
std::string DataDirForFolder(const std::string& folder);

} // namespace wenlocke
