// What the window remembers from one run to the next, in $XDG_CONFIG_HOME/wenlocke/wenlocke.conf
// (~/.config/… without the variable): the last data folder and the ones opened before it, the
// window's geometry and state, the group, notebook and snapshot rows chosen last, where that
// snapshot was scrolled to, the view's zoom, whether its page is dark, whether only starred
// snapshots are listed and the comparison's options (what it ignores, its unit). The file
// carries a mark of its own; a file without it, or one Qt cannot read, is not used and is
// replaced by the next save, and a line on stderr says so.
#pragma once

#include "vellum/compare/compare_options.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

namespace wenlocke {

class MainWindow;

struct WindowMemory {
    QString lastFolder;
    // Most recent first, without repeats, at most kRecentFolders.
    QStringList recentFolders;
    QByteArray geometry;
    QString groupRow;
    QString notebookRow;
    QString snapshotRow;
    // Where the open snapshot was scrolled to (the view's ScrollTop), the view's zoom and 深色页面.
    int scrollTop = 0;
    int zoomPercent = 100;
    bool darkPage = false;
    bool sessionRows = false; // 按会话分组
    bool onlyStarred = false; // 只看有星标
    vellum::compare::CompareOptions compareOptions;
    bool onlyChanges = false; // 只看修改

    bool operator==(const WindowMemory&) const = default;
};

constexpr int kRecentFolders = 8;

// The configuration file's path.
QString WindowMemoryPath();
// Reads PATH. A missing file gives an empty memory; a broken or foreign one gives nothing and
// sets *REASON.
std::optional<WindowMemory> ReadWindowMemory(const QString& path, QString* reason);
// Writes MEMORY to PATH in one step (the old file stays whole until the new one replaces it),
// making its folder; false when it could not be written.
bool WriteWindowMemory(const QString& path, const WindowMemory& memory);
// FOLDER put first in RECENT.
QStringList WithRecentFolder(QStringList recent, const QString& folder);

// What WINDOW shows now, with the folders of EARLIER.
WindowMemory RememberWindow(const MainWindow& window, const WindowMemory& earlier);
// Chooses the remembered rows in WINDOW where they still exist, as clicks would, and scrolls the
// snapshot back to where it was when it is the one remembered.
void RestoreRows(MainWindow& window, const WindowMemory& memory);

} // namespace wenlocke
