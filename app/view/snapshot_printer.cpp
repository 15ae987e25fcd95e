/*
 * Builds print jobs from the window's state and runs them. WindowPrintJob picks a comparison or a
 * single snapshot, and each is read again from the snapshot folder. The documents sit in shared
 * pointers captured by the job's print function, so they live as long as the job. Print checks
 * that something is open, builds the job, and asks the chooser for a printer; the chooser is
 * QPrintDialog unless replaced through SetChooser. It then draws onto a QtPageSurface and reports
 * an error if no page came out or the surface could not finish.
 */
#include "app/view/snapshot_printer.h"

#include "app/main_window.h"
#include "app/message_sink.h"
#include "app/rows/list_rows.h"
#include "app/view/snapshot_saver.h"
#include "core/catalog.h"
#include "core/printed_pages.h"
#include "platform/codepage.h"
#include "platform/qt/qt_page_surface.h"

#include <QAction>
#include <QListWidget>
#include <QMenu>
#include <QPrintDialog>
#include <QPrinter>

#include <memory>

namespace wenlocke {
namespace {

constexpr char16_t kPrintCaption[] = u"打印…";
constexpr char16_t kPrintFailed[] = u"无法打印";

// With no notebook selected the name is empty, and the heading is still built.
std::string NotebookName(const MainWindow& window)
{
    const QListWidgetItem* item = window.Parts().notebookList->currentItem();
    return item ? item->text().toStdString() : std::string();
}

// The row's stamp is taken as GBK and converted to UTF-8 for the heading.
std::string SaveName(const std::string& row)
{
    return platform::CodePageToUtf8(StampFromRowText(row), platform::kCodePageGbk);
}

// Returns nothing while the window is not comparing. Both paths come from the same snapshot
// folder.
std::optional<PrintJob> ComparisonJob(const MainWindow& window)
{
    const auto rows = window.ComparedRows();
    if (!rows)
        return std::nullopt;
    const std::string& folder = window.SnapshotFolder();
    auto comparison = std::make_shared<SnapshotComparison>(SnapshotPath(folder, rows->first),
                                                           SnapshotPath(folder, rows->second));
    PrintJob job{PageHeading(NotebookName(window), SaveName(rows->first), SaveName(rows->second)), {}};
    // The heading is copied into the lambda by an init-capture because the job is returned by
    // value, so the lambda must not point back into it.
    job.print = [comparison, heading = job.heading](platform::PageSurface& surface) {
        return PrintComparison(*comparison, heading, surface);
    };
    return job;
}

// Only the selected row counts. The document is opened afresh from its file rather than taken from
// the view, so it can be laid out for the page.
std::optional<PrintJob> SnapshotJob(const MainWindow& window)
{
    const std::optional<std::string> row = SelectedRowText(*window.Parts().snapshotList);
    if (!row)
        return std::nullopt;
    auto doc = std::make_shared<SnapshotDocument>();
    OpenSnapshot(*doc, SnapshotPath(window.SnapshotFolder(), *row));
    PrintJob job{PageHeading(NotebookName(window), SaveName(*row)), {}};
    job.print = [doc, heading = job.heading](platform::PageSurface& surface) {
        return PrintDocument(doc->Data, heading, surface);
    };
    return job;
}

// Modal; returns true only when the dialog is accepted.
bool AskWithDialog(QWidget* parent, QPrinter& printer)
{
    QPrintDialog dialog(&printer, parent);
    dialog.setWindowTitle(QString::fromUtf16(kPrintCaption));
    return dialog.exec() == QDialog::Accepted;
}

} // namespace

std::optional<PrintJob> WindowPrintJob(const MainWindow& window, bool comparison)
{
    return comparison ? ComparisonJob(window) : SnapshotJob(window);
}

// The action is added to the window with WindowShortcut, so Ctrl+P works while the menu is closed.
SnapshotPrinter::SnapshotPrinter(MainWindow& window) : QObject(&window), m_window(window), m_chooser(AskWithDialog)
{
    PrintAction = new QAction(QString::fromUtf16(kPrintCaption), &window);
    PrintAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    PrintAction->setShortcutContext(Qt::WindowShortcut);
    window.addAction(PrintAction);
    connect(PrintAction, &QAction::triggered, this, &SnapshotPrinter::Print);
    window.Parts().viewMenu->addAction(PrintAction);
    // Greyed in the menu while nothing is open, as 另存为… is.
    connect(window.Parts().viewMenu, &QMenu::aboutToShow, PrintAction,
            [this] { PrintAction->setEnabled(m_window.Parts().saver->CanSave()); });
    // The action is enabled again when the menu closes, so the shortcut always reaches Print,
    // which checks CanSave itself.
    connect(window.Parts().viewMenu, &QMenu::aboutToHide, PrintAction, [this] { PrintAction->setEnabled(true); });
}

void SnapshotPrinter::Print()
{
    // Does nothing while no snapshot is open, whether reached by the shortcut or by the menu.
    if (!m_window.Parts().saver->CanSave())
        return;
    const std::optional<PrintJob> job = WindowPrintJob(m_window, m_window.Comparing());
    if (!job)
        return;
    QPrinter printer(QPrinter::HighResolution);
    // The heading becomes the document's name for the print system.
    printer.setDocName(QString::fromStdString(job->heading));
    if (!m_chooser(&m_window, printer))
        return;
    platform::QtPageSurface surface(printer);
    // Finish runs even when no page was drawn, so the surface is always ended. Either failure
    // shows the same message.
    const bool printed = job->print(surface) > 0;
    if (!surface.Finish() || !printed)
        m_window.Messages().ShowError(QString::fromUtf16(kPrintFailed));
}

} // namespace wenlocke
