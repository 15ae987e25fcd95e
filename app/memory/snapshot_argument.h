// A snapshot file given as the program's argument, as a file manager passes the file opened: the
// data folder holding it opens with the file's group, notebook and snapshot chosen. A file that
// lies in no data folder is explained in Chinese instead of the group list's error.
#pragma once

#include <optional>
#include <string>

namespace wenlocke {

class MainWindow;

// The data folder (the nearest folder above FILE with a group list, at most kSnapshotDepth
// levels up) when FILE is a regular file; nothing for a folder or a file in no data folder.
inline constexpr int kSnapshotDepth = 3;
std::optional<std::string> DataFolderOfSnapshot(const std::string& file);
// Whether ARGUMENT names a regular file rather than a folder.
bool IsFileArgument(const std::string& argument);

// Chooses FILE's rows in WINDOW, whose data folder holds it; false when no row is FILE.
bool ChooseSnapshotFile(MainWindow& window, const std::string& file);

// Chooses FILE's rows in WINDOW, opened on DataFolderOfSnapshot(FILE), or says why it cannot.
void ChooseSnapshotArgument(MainWindow& window, const std::string& file);

// What the window says of a snapshot file FILE that lies in no data folder, and of one whose data
// folder lists no row for it.
std::string SnapshotOutsideDataFolderText(const std::string& file);
std::string SnapshotNotListedText(const std::string& file);

} // namespace wenlocke
