/*
 * Provides the Save As command. The constructor makes a Ctrl+S action and adds it to the window
 * and its view menu. SaveAs checks CanSave, asks the chooser (the file dialog unless replaced) for
 * a path and format, then renders the selection or the whole document in that format with the
 * editor's effective colour. It writes the bytes in one go and shows any failure in the window's
 * error box. The filter table is both the list of dialog labels and the map from label to format.
 */
#include "app/snapshot_saver.h"

#include "core/catalog.h"
#include "app/list_rows.h"
#include "app/main_window.h"
#include "app/message_sink.h"
#include "app/vellum_snapshot_view.h"
#include "platform/codepage.h"
#include "platform/files.h"

#include <QAction>
#include <QFileDialog>
#include <QListWidget>
#include <QMenu>

namespace wenlocke {
namespace {

constexpr char16_t kSaveCaption[] = u"另存为…";
constexpr char16_t kDialogTitle[] = u"另存为";
constexpr char kSaveFailed[] = "无法保存文件";

struct FilterEntry {
    const char16_t* filter;
    SaveFormat format;
};
// The dialog offers these in this order; matching is by exact label text, so a changed label
// changes both what is shown and what is matched.
constexpr FilterEntry kFilters[] = {
    {u"RTF 文档 (*.rtf)", SaveFormat::Rtf},
    {u"纯文本 UTF-8 (*.txt)", SaveFormat::Text},
    {u"RVF 文档 (*.rvf)", SaveFormat::Rvf},
};

std::optional<SaveTarget> AskWithDialog(QWidget* parent, const QString& suggestedName)
{
    QFileDialog dialog(parent, QString::fromUtf16(kDialogTitle), QString(), SaveDialogFilters());
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.selectFile(suggestedName);
    // The suffix follows the filter, and the name is complete before the dialog asks about
    // replacing an existing file.
    const auto followFilter = [&dialog](const QString& filter) {
        dialog.setDefaultSuffix(QString::fromLatin1(SaveFormatSuffix(SaveFormatForFilter(filter))));
    };
    // filterSelected fires only when the user changes the filter, so the suffix for the initially
    // selected filter is set here by hand.
    followFilter(dialog.selectedNameFilter());
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, followFilter);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return SaveTarget{dialog.selectedFiles().first().toStdString(), SaveFormatForFilter(dialog.selectedNameFilter())};
}

VellumSnapshotView* VellumView(const MainWindow& window)
{
    // Null when the window holds a view other than the viewer control, such as a test double;
    // saving then does nothing.
    return dynamic_cast<VellumSnapshotView*>(window.snapshotView);
}

} // namespace

QString SaveDialogFilters()
{
    QStringList filters;
    for (const FilterEntry& entry : kFilters)
        filters << QString::fromUtf16(entry.filter);
    return filters.join(QStringLiteral(";;"));
}

SaveFormat SaveFormatForFilter(const QString& filter)
{
    for (const FilterEntry& entry : kFilters) {
        if (filter == QString::fromUtf16(entry.filter))
            return entry.format;
    }
    // Any label not in the table, an empty one included, saves as RTF.
    return SaveFormat::Rtf;
}

SnapshotSaver::SnapshotSaver(MainWindow& window) : QObject(&window), m_window(window), m_chooser(AskWithDialog)
{
    SaveAction = new QAction(QString::fromUtf16(kSaveCaption), &window);
    SaveAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    // Window context lets Ctrl+S fire wherever the focus sits inside the main window.
    SaveAction->setShortcutContext(Qt::WindowShortcut);
    window.addAction(SaveAction);
    connect(SaveAction, &QAction::triggered, this, &SnapshotSaver::SaveAs);
    window.viewMenu->addSeparator();
    window.viewMenu->addAction(SaveAction);
    // Greyed in the menu while nothing is open; the shortcut checks for itself.
    connect(window.viewMenu, &QMenu::aboutToShow, SaveAction, [this] { SaveAction->setEnabled(CanSave()); });
    // Re-enabled on hide so the shortcut is never blocked by a stale greyed state; SaveAs repeats
    // the check itself.
    connect(window.viewMenu, &QMenu::aboutToHide, SaveAction, [this] { SaveAction->setEnabled(true); });
}

// The view shows the chosen row's snapshot once its file was there to be read; an empty view
// still holds the editor's one empty line, so the document alone cannot tell.
bool SnapshotSaver::CanSave() const
{
    const std::optional<std::string> row = SelectedRowText(*m_window.snapshotList);
    return VellumView(m_window) && row && platform::FileExists(SnapshotPath(m_window.SnapshotDir, *row));
}

QString SnapshotSaver::SuggestedName() const
{
    const std::optional<std::string> row = SelectedRowText(*m_window.snapshotList);
    // The row's stamp is GBK and is converted to UTF-8; with no row or an empty stamp the name
    // falls back to "snapshot.rtf".
    const std::string stamp = row ? platform::CodePageToUtf8(StampFromRowText(*row), platform::kCodePageGbk) : std::string();
    return QString::fromStdString(stamp.empty() ? std::string("snapshot") : stamp) + QStringLiteral(".rtf");
}

void SnapshotSaver::SaveAs()
{
    VellumSnapshotView* view = VellumView(m_window);
    // Checked again here because the action stays enabled outside the menu.
    if (!view || !CanSave())
        return;
    const std::optional<SaveTarget> target = m_chooser(&m_window, SuggestedName());
    // An empty path is treated like a cancel.
    if (!target || target->path.empty())
        return;
    vellum::TVellumEdit& edit = view->Edit();
    const platform::Color color = edit.EffectiveColor();
    std::string bytes;
    const bool rendered = view->SelectionExists() ? RenderSelection(edit.RVData(), target->format, color, bytes)
                                                  : RenderDocument(edit.RVData(), target->format, color, bytes);
    // An empty reason means the file was written; a render failure gets a fixed reason instead of
    // attempting the write.
    std::string reason = rendered ? SaveFileWhole(target->path, bytes) : std::string("the writer stopped on an error");
    if (!reason.empty())
        m_window.Messages().ShowError(QString::fromUtf8(std::string(kSaveFailed) + " \"" + target->path + "\"：" + reason));
}

} // namespace wenlocke
