// The window's handlers: creation, the three list clicks and the confirm button.
#include "app/main_window.h"

#include "core/catalog.h"
#include "core/data_folder.h"
#include "app/compare/comparison_session.h"
#include "app/find/find_bar.h"
#include "app/search/history_search.h"
#include "app/main_window_texts.h"
#include "app/rows/list_rows.h"
#include "app/rows/row_marks.h"
#include "app/rows/snapshot_figures.h"
#include "core/settings.h"
#include "platform/files.h"
#include "platform/locale.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>

#include <utility>

namespace wenlocke {
namespace {

// Runs BODY and returns the text of an error that escaped it.
std::optional<QString> CaptureError(const std::function<void()>& body)
{
    try {
        body();
    } catch (const std::exception& error) {
        return QString::fromUtf8(error.what());
    }
    return std::nullopt;
}

} // namespace

void MainWindow::RunHandler(const std::function<void()>& body)
{
    if (const std::optional<QString> error = CaptureError(body))
        m_messages->ShowError(ErrorBoxText(*error));
}

void MainWindow::FormCreate()
{
    platform::SetConsoleOutputCodePage(platform::kCodePageGbk);
    ApplyWorkAreaLayout();
    if (platform::ThreadLocale() != platform::kLocaleChinesePrc)
        platform::SetThreadLocale(platform::kLocaleChinesePrc);
    const std::string& argument = m_environment.dataArgument;
    if (argument.empty())
        return;
    const std::string& programFolder = m_environment.programFolder;
    m_dataDir = ResolveDataDir(argument, m_environment.currentFolder,
                             programFolder.empty() ? platform::ProgramFolder() : programFolder);
    ReadDataFolder();
    emit DataFolderChanged();
}

void MainWindow::ReadDataFolder()
{
    m_parts.groupList->clear();
    // The settings are shown even when the group list fails: otherwise the fields would keep
    // 3 and 50 over the stored values, and confirming would overwrite those.
    const std::optional<QString> groupError = CaptureError([this] { FillGroupList(); });
    RunHandler([this] { ShowSettings(); });
    if (groupError)
        m_messages->ShowError(ErrorBoxText(*groupError));
}

void MainWindow::FillGroupList()
{
    ReadGroupList(m_dataDir, [this](const CatalogRow& row) { AddCatalogRow(*m_parts.groupList, row); });
}

void MainWindow::ShowSettings()
{
    const HistorySettings settings = ReadHistorySettings(m_dataDir);
    m_parts.intervalEdit->setText(GbkToQString(settings.Interval));
    m_parts.countEdit->setText(GbkToQString(settings.Count));
}

void MainWindow::GroupListClick()
{
    const std::optional<TFileInfo> group = SelectedRowInfo(*m_parts.groupList);
    if (!group)
        return;
    RunHandler([&] {
        m_parts.notebookList->clear();
        ReadNotebookList(m_dataDir, *group,
                         [this](const CatalogRow& row) { AddCatalogRow(*m_parts.notebookList, row); });
    });
}

// The snapshot list is emptied before the snapshot folder changes, so its rows always belong to it.
void MainWindow::NotebookListClick()
{
    const std::optional<TFileInfo> notebook = SelectedRowInfo(*m_parts.notebookList);
    if (!notebook)
        return;
    RunHandler([&] {
        m_parts.snapshotList->clear();
        SnapshotChoice choice = ChooseSnapshotFolder(m_dataDir, notebook->Id);
        m_snapshotDir = std::move(choice.SnapshotDir);
        m_notebookId = GbkToQString(notebook->Id).toStdString();
        AddTextRows(*m_parts.snapshotList, choice.Rows);
        m_parts.figures->Start(m_snapshotDir, choice.Rows);
    });
    emit RowsChanged();
}

void MainWindow::SnapshotListClick()
{
    const std::optional<std::string> row = SelectedRowText(*m_parts.snapshotList);
    if (!row)
        return;
    // Up or Down while comparing goes on comparing: the next row against the one before it.
    if (m_session->TakeStepping()) {
        const ReviewPlace place = m_session->Place();
        CompareRowWithPrevious(m_parts.snapshotList->currentRow());
        m_session->KeepPlace(place);
        return;
    }
    RunHandler([&] { OpenSnapshot(*row); });
}

void MainWindow::OpenSnapshot(const std::string& rowText)
{
    // 1. Empty the view and show that at once.
    m_parts.snapshotView->ClearDocument();
    m_parts.snapshotView->RefreshEditors();
    // 2. Name the choice, whether or not its file is still there.
    m_openRow = rowText;
    m_session->End();
    SetStatusText(QString::fromUtf16(window_text::kOpenSnapshotPrefix) + GbkToQString(rowText));
    // 3. A vanished file leaves the view empty.
    const std::string path = SnapshotPath(m_snapshotDir, rowText);
    if (!platform::FileExists(path))
        return;
    // 4. Load and lay out; a partly readable file shows what was read.
    m_parts.snapshotView->LoadRvfFile(path);
    m_parts.snapshotView->FormatDocument();
    m_parts.actionList->UpdateForFocus();
    emit DocumentChanged();
}

void MainWindow::OpenDataFolder(const std::string& folder)
{
    m_parts.groupList->clear();
    m_parts.notebookList->clear();
    m_parts.snapshotList->clear();
    m_snapshotDir.clear();
    m_notebookId.clear();
    m_parts.snapshotView->ClearDocument();
    m_parts.snapshotView->RefreshEditors();
    SetStatusText(QString());
    m_dataDir = DataDirForFolder(folder);
    emit RowsChanged();
    if (platform::FileExists(m_dataDir + "groups.txt")) {
        ReadDataFolder();
        emit DataFolderChanged();
        return;
    }
    // Start-up's error for a folder without a group list, from the same reader.
    RunHandler([this] { FillGroupList(); });
    m_dataDir.clear();
    m_parts.intervalEdit->setText(QString::fromLatin1(kDefaultInterval));
    m_parts.countEdit->setText(QString::fromLatin1(kDefaultCount));
    emit DataFolderChanged();
}

void MainWindow::OpenChosenFolder(const std::string& folder)
{
    if (!platform::FileExists(DataDirForFolder(folder) + "groups.txt")) {
        Messages().ShowError(QString::fromUtf16(window_text::kNotADataFolder).arg(QString::fromStdString(folder)));
        return;
    }
    OpenDataFolder(folder);
}

void MainWindow::ConfirmButtonClick()
{
    RunHandler([this] {
        const ConfirmResult result = ConfirmHistorySettings(
            m_dataDir, QStringToGbk(m_parts.intervalEdit->text()), QStringToGbk(m_parts.countEdit->text()));
        m_messages->ShowMessage(QString::fromUtf8(ConfirmMessage(result)));
        // Another count flags other starred rows as soon dropped.
        if (result == ConfirmResult::Saved)
            m_parts.rowMarks->RowsChanged();
    });
}

} // namespace wenlocke
