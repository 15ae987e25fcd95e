// The window's handlers: creation, the three list clicks and the confirm button.
#include "app/main_window.h"

#include "core/catalog.h"
#include "core/data_folder.h"
#include "app/comparison_session.h"
#include "app/find_bar.h"
#include "app/main_window_texts.h"
#include "app/list_rows.h"
#include "app/snapshot_figures.h"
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
    DataDir = ResolveDataDir(argument, m_environment.currentFolder,
                             programFolder.empty() ? platform::ProgramFolder() : programFolder);
    ReadDataFolder();
}

void MainWindow::ReadDataFolder()
{
    groupList->clear();
    // The settings are shown even when the group list fails: otherwise the fields would keep
    // 3 and 50 over the stored values, and confirming would overwrite those.
    const std::optional<QString> groupError = CaptureError([this] { FillGroupList(); });
    RunHandler([this] { ShowSettings(); });
    if (groupError)
        m_messages->ShowError(ErrorBoxText(*groupError));
}

void MainWindow::FillGroupList()
{
    ReadGroupList(DataDir, [this](const CatalogRow& row) { AddCatalogRow(*groupList, row); });
}

void MainWindow::ShowSettings()
{
    const HistorySettings settings = ReadHistorySettings(DataDir);
    intervalEdit->setText(GbkToQString(settings.Interval));
    countEdit->setText(GbkToQString(settings.Count));
}

void MainWindow::GroupListClick()
{
    const std::optional<TFileInfo> group = SelectedRowInfo(*groupList);
    if (!group)
        return;
    RunHandler([&] {
        notebookList->clear();
        ReadNotebookList(DataDir, *group,
                         [this](const CatalogRow& row) { AddCatalogRow(*notebookList, row); });
    });
}

// The snapshot list is emptied before SnapshotDir changes, so its rows always belong to it.
void MainWindow::NotebookListClick()
{
    const std::optional<TFileInfo> notebook = SelectedRowInfo(*notebookList);
    if (!notebook)
        return;
    RunHandler([&] {
        snapshotList->clear();
        SnapshotChoice choice = ChooseSnapshotFolder(DataDir, notebook->Id);
        SnapshotDir = std::move(choice.SnapshotDir);
        AddTextRows(*snapshotList, choice.Rows);
        figures->Start(SnapshotDir, choice.Rows);
    });
}

void MainWindow::SnapshotListClick()
{
    const std::optional<std::string> row = SelectedRowText(*snapshotList);
    if (!row)
        return;
    // Up or Down while comparing goes on comparing: the next row against the one before it.
    if (m_session->TakeStepping()) {
        const ReviewPlace place = m_session->Place();
        CompareRowWithPrevious(snapshotList->currentRow());
        m_session->KeepPlace(place);
        return;
    }
    RunHandler([&] { OpenSnapshot(*row); });
}

void MainWindow::OpenSnapshot(const std::string& rowText)
{
    // 1. Empty the view and show that at once.
    snapshotView->ClearDocument();
    snapshotView->RefreshEditors();
    // 2. Name the choice, whether or not its file is still there.
    m_openRow = rowText;
    m_session->End();
    SetStatusText(QString::fromUtf16(window_text::kOpenSnapshotPrefix) + GbkToQString(rowText));
    // 3. A vanished file leaves the view empty.
    const std::string path = SnapshotPath(SnapshotDir, rowText);
    if (!platform::FileExists(path))
        return;
    // 4. Load and lay out; a partly readable file shows what was read.
    snapshotView->LoadRvfFile(path);
    snapshotView->FormatDocument();
    actionList->UpdateForFocus();
    findBar->DocumentChanged();
}

void MainWindow::ConfirmButtonClick()
{
    RunHandler([this] {
        const ConfirmResult result = ConfirmHistorySettings(
            DataDir, QStringToGbk(intervalEdit->text()), QStringToGbk(countEdit->text()));
        m_messages->ShowMessage(QString::fromUtf8(ConfirmMessage(result)));
    });
}

} // namespace wenlocke
