/*
 * Reads, builds, writes and restores the window memory: one INI file holding folders, geometry,
 * chosen rows, scroll position and view and compare options. ReadWindowMemory parses a copy of the
 * file and checks its format mark. RememberWindow starts from an earlier memory and overwrites it
 * with the window's current state. WriteWindowMemory writes through a scratch file, and
 * RestoreRows chooses the remembered rows again. Rows are kept by their text, so a row that was
 * renamed or removed is simply not chosen.
 */
#include "app/memory/window_memory.h"
#include "app/compare/compare_options_menu.h"

#include "app/main_window.h"
#include "app/memory/recent_folders.h"
#include "app/rows/row_marks.h"
#include "app/rows/session_rows.h"
#include "app/view/color_scheme.h"
#include "app/view/view_zoom.h"
#include "platform/files.h"

#include <QDir>
#include <QFileInfo>
#include <QListWidget>
#include <QSettings>
#include <QTemporaryFile>

#include <algorithm>

namespace wenlocke {
namespace {

// The mark that makes the file ours, and the version of its keys.
constexpr char kFormatKey[] = "wenlocke/format";
// Reading refuses any file whose mark is not this number.
constexpr int kFormat = 1;

QString SelectedRow(const QListWidget* list)
{
    const QListWidgetItem* item = list->currentItem();
    // A current item that is not selected counts as no row, as does an empty list.
    return item && item->isSelected() ? item->text() : QString();
}

void ChooseRow(QListWidget* list, const QString& text)
{
    if (text.isEmpty())
        return;
    // Only an exact match of the whole text chooses a row; when several rows share the text, the
    // first is taken.
    const QList<QListWidgetItem*> found = list->findItems(text, Qt::MatchExactly);
    if (!found.isEmpty())
        list->setCurrentItem(found.first());
}

// A copy of the file's bytes for QSettings to parse, made through the reader every file goes
// through: a pipe, a device or a huge file at the name is refused at once, where QSettings
// would wait for a pipe's writer before the window ever shows.
bool CopyForParsing(const QString& path, QTemporaryFile& copy)
{
    std::string bytes;
    try {
        // A name the reader refuses makes the copy fail, which the caller reports as a format
        // error.
        bytes = platform::ReadWholeFile(path.toStdString());
    } catch (const platform::FileError&) {
        return false;
    }
    // Every byte must be written and flushed before QSettings opens the copy by its name.
    return copy.open() && copy.write(bytes.data(), qint64(bytes.size())) == qint64(bytes.size()) && copy.flush();
}

} // namespace

QString WindowMemoryPath()
{
    QString base = qEnvironmentVariable("XDG_CONFIG_HOME");
    // A relative or unset XDG_CONFIG_HOME falls back to ~/.config, as the base directory rules
    // ask.
    if (base.isEmpty() || QDir::isRelativePath(base))
        base = QDir::homePath() + QStringLiteral("/.config");
    return base + QStringLiteral("/wenlocke/wenlocke.conf");
}

std::optional<WindowMemory> ReadWindowMemory(const QString& path, QString* reason)
{
    // A missing file is not an error: it gives the default memory.
    if (!QFileInfo::exists(path))
        return WindowMemory();
    QTemporaryFile copy;
    if (!CopyForParsing(path, copy)) {
        *reason = QStringLiteral("格式错误");
        return std::nullopt;
    }
    QSettings file(copy.fileName(), QSettings::IniFormat);
    if (file.status() != QSettings::NoError) {
        *reason = QStringLiteral("格式错误");
        return std::nullopt;
    }
    // A file that parses but lacks this mark is refused as foreign.
    if (file.value(QString::fromLatin1(kFormatKey)).toString() != QString::number(kFormat)) {
        *reason = QStringLiteral("不是本程序的配置文件");
        return std::nullopt;
    }
    WindowMemory memory;
    memory.lastFolder = file.value(QStringLiteral("folders/last")).toString();
    // Lists longer than kRecentFolders are cut.
    memory.recentFolders = file.value(QStringLiteral("folders/recent")).toStringList().mid(0, kRecentFolders);
    memory.geometry = file.value(QStringLiteral("window/geometry")).toByteArray();
    memory.groupRow = file.value(QStringLiteral("place/group")).toString();
    memory.notebookRow = file.value(QStringLiteral("place/notebook")).toString();
    memory.snapshotRow = file.value(QStringLiteral("place/snapshot")).toString();
    // A negative scroll becomes 0; the zoom defaults to 100 and is passed through
    // ClampZoomPercent.
    memory.scrollTop = std::max(file.value(QStringLiteral("place/scroll")).toInt(), 0);
    memory.zoomPercent = ClampZoomPercent(file.value(QStringLiteral("view/zoom"), 100).toInt());
    memory.darkPage = file.value(QStringLiteral("view/darkPage"), false).toBool();
    memory.sessionRows = file.value(QStringLiteral("view/sessions"), false).toBool();
    memory.onlyStarred = file.value(QStringLiteral("view/onlyStarred"), false).toBool();
    memory.compareOptions.ignoreSpace = file.value(QStringLiteral("compare/ignoreSpace"), false).toBool();
    memory.compareOptions.ignoreWidth = file.value(QStringLiteral("compare/ignoreWidth"), false).toBool();
    memory.compareOptions.ignoreFormat = file.value(QStringLiteral("compare/ignoreFormat"), false).toBool();
    memory.compareOptions.granularity = GranularityNamed(file.value(QStringLiteral("compare/granularity")).toString());
    memory.onlyChanges = file.value(QStringLiteral("compare/onlyChanges"), false).toBool();
    return memory;
}

// The settings are made in a scratch file beside PATH, then written to PATH in one rename: a
// process ended while writing leaves the memory before it whole, and a foreign file left there
// is replaced, not merged with.
bool WriteWindowMemory(const QString& path, const WindowMemory& memory)
{
    // Creates the configuration folder on the first write. If that fails, opening the scratch file
    // fails as well.
    QDir().mkpath(QFileInfo(path).absolutePath());
    // QTemporaryFile replaces the six X's with a unique suffix, so the scratch file lies in the
    // same folder as PATH.
    QTemporaryFile scratch(path + QStringLiteral(".XXXXXX"));
    if (!scratch.open())
        return false;
    // Closed at once: the scratch file only reserves a unique name for QSettings to write to.
    scratch.close();
    {
        QSettings file(scratch.fileName(), QSettings::IniFormat);
        file.setValue(QString::fromLatin1(kFormatKey), kFormat);
        file.setValue(QStringLiteral("folders/last"), memory.lastFolder);
        file.setValue(QStringLiteral("folders/recent"), memory.recentFolders);
        file.setValue(QStringLiteral("window/geometry"), memory.geometry);
        file.setValue(QStringLiteral("place/group"), memory.groupRow);
        file.setValue(QStringLiteral("place/notebook"), memory.notebookRow);
        file.setValue(QStringLiteral("place/snapshot"), memory.snapshotRow);
        file.setValue(QStringLiteral("place/scroll"), memory.scrollTop);
        file.setValue(QStringLiteral("view/zoom"), memory.zoomPercent);
        file.setValue(QStringLiteral("view/darkPage"), memory.darkPage);
        file.setValue(QStringLiteral("view/sessions"), memory.sessionRows);
        file.setValue(QStringLiteral("view/onlyStarred"), memory.onlyStarred);
        file.setValue(QStringLiteral("compare/ignoreSpace"), memory.compareOptions.ignoreSpace);
        file.setValue(QStringLiteral("compare/ignoreWidth"), memory.compareOptions.ignoreWidth);
        file.setValue(QStringLiteral("compare/ignoreFormat"), memory.compareOptions.ignoreFormat);
        file.setValue(QStringLiteral("compare/granularity"),
                      QString::fromLatin1(GranularityName(memory.compareOptions.granularity)));
        file.setValue(QStringLiteral("compare/onlyChanges"), memory.onlyChanges);
        // sync writes now, so the status check covers this write and not a later one at
        // destruction.
        file.sync();
        if (file.status() != QSettings::NoError)
            return false;
    }
    // Read by name: QSettings put its own file in the scratch file's place.
    QFile written(scratch.fileName());
    if (!written.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = written.readAll();
    // The bytes QSettings produced go to WriteUserFile, and only its Ok counts as success.
    // QTemporaryFile removes the scratch name on return.
    return platform::WriteUserFile(path.toStdString(), std::string_view(bytes.constData(), size_t(bytes.size())), true).Ok();
}

QStringList WithRecentFolder(QStringList recent, const QString& folder)
{
    // An empty folder leaves the list as it is.
    if (folder.isEmpty())
        return recent;
    // Removing every copy first keeps entries unique. ["/b", "/a"] with "/a" gives ["/a", "/b"],
    // and the result is cut to kRecentFolders.
    recent.removeAll(folder);
    recent.prepend(folder);
    return recent.mid(0, kRecentFolders);
}

WindowMemory RememberWindow(const MainWindow& window, const WindowMemory& earlier)
{
    WindowMemory memory = earlier;
    // DataDir ends in '/'; the folder is remembered as a user names it.
    QString folder = QString::fromStdString(window.DataFolder());
    // A lone "/" is kept as the root.
    if (folder.size() > 1 && folder.endsWith(QLatin1Char('/')))
        folder.chop(1);
    // When RecentFolders exists, its list replaces the earlier one, so folders noted during this
    // run are kept.
    if (window.Parts().recentFolders)
        memory.recentFolders = window.Parts().recentFolders->Folders();
    // With no folder open, lastFolder keeps its earlier value.
    if (!folder.isEmpty()) {
        memory.lastFolder = folder;
        memory.recentFolders = WithRecentFolder(memory.recentFolders, folder);
    }
    memory.geometry = window.saveGeometry();
    memory.groupRow = SelectedRow(window.Parts().groupList);
    memory.notebookRow = SelectedRow(window.Parts().notebookList);
    memory.snapshotRow = SelectedRow(window.Parts().snapshotList);
    // The scroll is remembered only while a snapshot is chosen; otherwise it is 0.
    memory.scrollTop = memory.snapshotRow.isEmpty() ? 0 : window.Parts().snapshotView->ScrollTop();
    memory.zoomPercent = window.Parts().viewZoom->Percent();
    memory.darkPage = window.Parts().darkPage->Enabled();
    memory.sessionRows = window.Parts().sessionRows->Grouped();
    memory.onlyStarred = window.Parts().rowMarks->OnlyStarred();
    memory.compareOptions = window.Parts().compareOptions->Options();
    memory.onlyChanges = window.Parts().onlyChangesAction->isChecked();
    return memory;
}

void RestoreRows(MainWindow& window, const WindowMemory& memory)
{
    // Groups come first, then notebooks, then snapshots, since each list shows rows only after a
    // row of the list before it is chosen.
    ChooseRow(window.Parts().groupList, memory.groupRow);
    ChooseRow(window.Parts().notebookList, memory.notebookRow);
    ChooseRow(window.Parts().snapshotList, memory.snapshotRow);
    // The scroll is restored only when the remembered snapshot was really chosen, so a missing row
    // does not scroll whatever snapshot is shown.
    if (!memory.snapshotRow.isEmpty() && SelectedRow(window.Parts().snapshotList) == memory.snapshotRow)
        window.Parts().snapshotView->ScrollToTop(memory.scrollTop);
}

} // namespace wenlocke
