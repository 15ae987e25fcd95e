/*
 * Maps a snapshot file named on the command line to its data folder, and then to rows in the
 * window. DataFolderOfSnapshot climbs from the file to the nearest folder holding groups.txt. Once
 * that folder is open, ChooseSnapshotArgument walks the groups and notebooks until the window's
 * snapshot folder is the file's folder, then picks the row whose path is the same file. When a
 * step fails, the window shows an error message instead.
 */
#include "app/memory/snapshot_argument.h"

#include "app/main_window.h"
#include "app/rows/list_rows.h"
#include "core/catalog.h"

#include <QListWidget>

#include <filesystem>
#include <system_error>

namespace wenlocke {
namespace {

namespace fs = std::filesystem;

bool Same(const fs::path& a, const fs::path& b)
{
    std::error_code error;
    // equivalent compares by file identity, so two spellings of one file, links among them, match.
    // A missing path or any other error gives false.
    return fs::equivalent(a, b, error);
}

std::string RowText(const QListWidget& list, int row)
{
    // The row text is turned into GBK bytes before SnapshotPath joins it to the folder.
    return QStringToGbk(list.item(row)->text());
}

// Chooses the row of SNAPSHOTS whose file is FILE.
bool ChooseSnapshotRow(QListWidget& snapshots, const std::string& folder, const fs::path& file)
{
    for (int row = 0; row < snapshots.count(); ++row) {
        if (Same(SnapshotPath(folder, RowText(snapshots, row)), file)) {
            snapshots.setCurrentRow(row);
            return true;
        }
    }
    return false;
}

} // namespace

bool IsFileArgument(const std::string& argument)
{
    std::error_code error;
    // An empty argument, a folder or any error gives false.
    return !argument.empty() && fs::is_regular_file(argument, error);
}

std::optional<std::string> DataFolderOfSnapshot(const std::string& file)
{
    if (!IsFileArgument(file))
        return std::nullopt;
    std::error_code error;
    // The search starts in the file's own folder.
    fs::path folder = fs::absolute(file, error).parent_path();
    // At most kSnapshotDepth folders are tried. For /d/g/n/s.txt those are /d/g/n, /d/g and /d, so
    // a groups.txt in / is never reached.
    for (int level = 0; level < kSnapshotDepth && !folder.empty(); ++level) {
        if (fs::is_regular_file(folder / "groups.txt", error))
            return folder.string();
        // The root is its own parent, so the climb stops there instead of testing it again.
        if (folder == folder.parent_path())
            break;
        folder = folder.parent_path();
    }
    return std::nullopt;
}

// Each notebook is chosen in turn, as clicks would, until the one whose snapshot folder holds
// FILE; the rows it then lists name their files.
bool ChooseSnapshotFile(MainWindow& window, const std::string& file)
{
    const MainWindowParts& parts = window.Parts();
    const fs::path folder = fs::path(file).parent_path();
    for (int group = 0; group < parts.groupList->count(); ++group) {
        // Rows are set as clicks would set them, so the notebook and snapshot lists are refilled
        // after each choice. A file that is never found leaves the last group and notebook chosen.
        parts.groupList->setCurrentRow(group);
        for (int notebook = 0; notebook < parts.notebookList->count(); ++notebook) {
            parts.notebookList->setCurrentRow(notebook);
            if (Same(window.SnapshotFolder(), folder))
                return ChooseSnapshotRow(*parts.snapshotList, window.SnapshotFolder(), file);
        }
    }
    return false;
}

void ChooseSnapshotArgument(MainWindow& window, const std::string& file)
{
    // With no data folder open, the outside-folder message is shown and nothing is searched.
    if (window.DataFolder().empty()) {
        window.Messages().ShowError(QString::fromStdString(SnapshotOutsideDataFolderText(file)));
        return;
    }
    if (!ChooseSnapshotFile(window, file))
        window.Messages().ShowError(QString::fromStdString(SnapshotNotListedText(file)));
}

std::string SnapshotOutsideDataFolderText(const std::string& file)
{
    return "这个快照文件不在数据文件夹里，无法打开：\n" + file +
           "\n请打开保存它的数据文件夹（其中有 groups.txt 的文件夹），再选择这个快照。";
}

std::string SnapshotNotListedText(const std::string& file)
{
    return "数据文件夹里没有列出这个快照文件：\n" + file + "\n它所在的记事本可能已被删除。";
}

} // namespace wenlocke
