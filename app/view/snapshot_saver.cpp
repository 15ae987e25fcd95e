/*
 * Runs the save command. SaveAs checks that the selected row's snapshot file exists and, during a
 * comparison, asks which content to write. It then builds the dialog's filter list for that
 * content and turns the answered path and filter into a SaveTarget. Render makes the bytes in one
 * of three ways: printing pages to PDF, exporting the comparison again from both files, or writing
 * the view's document, its selection or the reloaded snapshot. SaveFileWhole writes the bytes, and
 * any failure reason goes to the window's message sink. The kFilters table decides which filters
 * each content gets, the dialog's default suffix, and how typed suffixes are checked.
 */
#include "app/view/snapshot_saver.h"

#include "core/catalog.h"
#include "core/snapshot_document.h"
#include "app/rows/list_rows.h"
#include "app/main_window.h"
#include "app/message_sink.h"
#include "app/view/snapshot_printer.h"
#include "app/view/vellum_snapshot_view.h"
#include "platform/codepage.h"
#include "platform/files.h"
#include "platform/qt/qt_page_surface.h"

#include <QAction>
#include <QFileDialog>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>

#include <algorithm>
#include <cctype>

namespace wenlocke {
namespace {

constexpr char16_t kSaveCaption[] = u"另存为…";
constexpr char16_t kDialogTitle[] = u"另存为";
constexpr char kSaveFailed[] = "无法保存文件";
constexpr char16_t kSaveComparison[] = u"保存比较结果";
constexpr char16_t kSaveSnapshot[] = u"保存新版本";
constexpr char16_t kChoiceText[] = u"正在显示比较结果。要保存带标记的比较结果，还是保存这个版本本身？";
constexpr char16_t kComparisonSuffix[] = u"-比较结果";

// One filter of the save dialog. Its text is also its key, because the dialog reports the chosen
// filter by text.
struct FilterEntry {
    const char16_t* filter;
    SaveFormat format;
    // Marks survive only in the rich formats.
    bool forComparison;
    // A comparison handed over in a form of its own, offered for the comparison alone.
    std::optional<ComparisonExport> handOver = std::nullopt;
    // Printed pages, of the snapshot or of the comparison (FORMAT is then not written).
    bool pdf = false;
};
// The dialog lists the filters in this order, and the first entry is the fallback for unknown
// text. Three entries carry SaveFormat::Rtf and differ only in handOver or pdf, so lookups must
// use the whole filter text, never the format.
const FilterEntry kFilters[] = {
    {u"RTF 文档 (*.rtf)", SaveFormat::Rtf, true},
    {u"纯文本 UTF-8 (*.txt)", SaveFormat::Text, false},
    {u"RVF 文档 (*.rvf)", SaveFormat::Rvf, true},
    {u"修订标记文档 (*.rtf)", SaveFormat::Rtf, true, ComparisonExport::RevisionRtf},
    {u"网页 (*.html)", SaveFormat::Rtf, true, ComparisonExport::Html},
    {u"PDF 文档 (*.pdf)", SaveFormat::Rtf, true, std::nullopt, true},
};

constexpr char kPdfSuffix[] = "pdf";

// PDF is offered for every content. Hand-over entries are offered only for a comparison. The rest
// are offered for Shown and Snapshot, and for a comparison only when they keep marks. So
// Comparison gets RTF, RVF, both hand-overs and PDF, while the others get RTF, text, RVF and PDF.
bool Offers(const FilterEntry& entry, SaveContent content)
{
    if (entry.pdf)
        return true;
    if (entry.handOver)
        return content == SaveContent::Comparison;
    return content != SaveContent::Comparison || entry.forComparison;
}

// An unmatched text, such as an empty filter, gives the first entry, so callers always receive a
// format.
const FilterEntry& EntryForFilter(const QString& filter)
{
    for (const FilterEntry& entry : kFilters) {
        if (filter == QString::fromUtf16(entry.filter))
            return entry;
    }
    return kFilters[0];
}

// PDF wins over a hand-over, and a hand-over wins over FORMAT. For those entries FORMAT is not
// consulted.
const char* SuffixOf(SaveFormat format, std::optional<ComparisonExport> handOver, bool pdf)
{
    if (pdf)
        return kPdfSuffix;
    return handOver ? ComparisonExportSuffix(*handOver) : SaveFormatSuffix(format);
}

// Closing the box, Cancel, or any click other than the two added buttons gives nothing, and SaveAs
// then stops.
std::optional<SaveContent> AskContent(QWidget* parent)
{
    QMessageBox box(QMessageBox::Question, QString::fromUtf16(kDialogTitle), QString::fromUtf16(kChoiceText),
                    QMessageBox::Cancel, parent);
    QPushButton* comparison = box.addButton(QString::fromUtf16(kSaveComparison), QMessageBox::AcceptRole);
    QPushButton* snapshot = box.addButton(QString::fromUtf16(kSaveSnapshot), QMessageBox::AcceptRole);
    box.setDefaultButton(comparison);
    box.exec();
    if (box.clickedButton() == comparison)
        return SaveContent::Comparison;
    if (box.clickedButton() == snapshot)
        return SaveContent::Snapshot;
    return std::nullopt;
}

// The default suffix is set from the filter selected at start and reset on every filterSelected
// signal. This way the suffix the dialog appends matches the filter shown, including when the
// dialog checks for an existing file.
std::optional<SaveTarget> AskWithDialog(QWidget* parent, const QString& suggestedName, const QString& filters)
{
    QFileDialog dialog(parent, QString::fromUtf16(kDialogTitle), QString(), filters);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.selectFile(suggestedName);
    // The suffix follows the filter, and the name is complete before the dialog asks about
    // replacing an existing file.
    const auto followFilter = [&dialog](const QString& filter) {
        const FilterEntry& entry = EntryForFilter(filter);
        dialog.setDefaultSuffix(QString::fromLatin1(SuffixOf(entry.format, entry.handOver, entry.pdf)));
    };
    followFilter(dialog.selectedNameFilter());
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, followFilter);
    // An accepted dialog with no selected file counts as cancelled.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    const FilterEntry& entry = EntryForFilter(dialog.selectedNameFilter());
    // The format fields come from the filter; ResolveSaveTarget may still replace them by the
    // suffix the user typed.
    return SaveTarget{dialog.selectedFiles().first().toStdString(), entry.format, entry.handOver, entry.pdf};
}

// Null when the snapshot view is another SnapshotView implementation; CanSave and SaveAs then
// refuse to save.
VellumSnapshotView* VellumView(const MainWindow& window)
{
    return dynamic_cast<VellumSnapshotView*>(window.Parts().snapshotView);
}

} // namespace

QString SaveDialogFilters(SaveContent content)
{
    QStringList filters;
    for (const FilterEntry& entry : kFilters)
        if (Offers(entry, content))
            filters << QString::fromUtf16(entry.filter);
    // QFileDialog expects filters separated by ";;".
    return filters.join(QStringLiteral(";;"));
}

SaveFormat SaveFormatForFilter(const QString& filter)
{
    return EntryForFilter(filter).format;
}

std::optional<ComparisonExport> HandOverForFilter(const QString& filter)
{
    return EntryForFilter(filter).handOver;
}

// The typed suffix is compared in lower case, so "A.RTF" under the RTF filter keeps its name. "a"
// under the RTF filter becomes "a.rtf". "a.pdf" under any filter becomes a PDF target with no
// hand-over.
SaveTarget ResolveSaveTarget(const std::string& typedPath, SaveFormat filterFormat, SaveContent content,
                             std::optional<ComparisonExport> handOver, bool pdf)
{
    const size_t slash = typedPath.rfind('/');
    const size_t dot = typedPath.rfind('.');
    const char* filterSuffix = SuffixOf(filterFormat, handOver, pdf);
    // A dot counts as a suffix only after the last slash and not directly after it. So "/tmp/.rtf"
    // has slash 4 and dot 5, fails 5 > 5, and becomes "/tmp/.rtf.rtf".
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash + 1)) {
        std::string suffix = typedPath.substr(dot + 1);
        std::transform(suffix.begin(), suffix.end(), suffix.begin(), [](unsigned char c) { return char(std::tolower(c)); });
        if (suffix == filterSuffix)
            return SaveTarget{typedPath, filterFormat, handOver, pdf};
        // Every content can be printed.
        if (suffix == kPdfSuffix)
            return SaveTarget{typedPath, SaveFormat::Rtf, std::nullopt, true};
        // Only plain entries count here, so a typed suffix never picks a hand-over. A typed format
        // whose entry this content does not offer, such as the plain-text one during a comparison,
        // falls through and gets the filter's suffix appended.
        const std::optional<SaveFormat> typed = SaveFormatForSuffix(suffix);
        const bool offered = std::any_of(std::begin(kFilters), std::end(kFilters), [&](const FilterEntry& entry) {
            return typed && !entry.handOver && entry.format == *typed && Offers(entry, content);
        });
        if (offered)
            return SaveTarget{typedPath, *typed};
    }
    return SaveTarget{typedPath + "." + filterSuffix, filterFormat, handOver, pdf};
}

// The default chooser reads m_dialogFilters when it runs, not when it is built, so SaveAs sets the
// filters first. The window is the QObject parent and owns this object.
SnapshotSaver::SnapshotSaver(MainWindow& window)
    : QObject(&window), m_window(window),
      m_chooser([this](QWidget* parent, const QString& name) { return AskWithDialog(parent, name, m_dialogFilters); }),
      m_contentChooser(AskContent)
{
    SaveAction = new QAction(QString::fromUtf16(kSaveCaption), &window);
    SaveAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    // The action is added to the window, so Ctrl+S works wherever the focus is inside it.
    SaveAction->setShortcutContext(Qt::WindowShortcut);
    window.addAction(SaveAction);
    connect(SaveAction, &QAction::triggered, this, &SnapshotSaver::SaveAs);
    window.Parts().viewMenu->addSeparator();
    window.Parts().viewMenu->addAction(SaveAction);
    // Greyed in the menu while nothing is open; the shortcut checks for itself.
    connect(window.Parts().viewMenu, &QMenu::aboutToShow, SaveAction, [this] { SaveAction->setEnabled(CanSave()); });
    // Once the menu hides, the action is enabled again so the shortcut always fires; SaveAs runs
    // CanSave itself.
    connect(window.Parts().viewMenu, &QMenu::aboutToHide, SaveAction, [this] { SaveAction->setEnabled(true); });
}

// The view shows the chosen row's snapshot once its file was there to be read; an empty view
// still holds the editor's one empty line, so the document alone cannot tell.
bool SnapshotSaver::CanSave() const
{
    const std::optional<std::string> row = SelectedRowText(*m_window.Parts().snapshotList);
    // All three must hold: the view is the Vellum one, a row is selected, and that row's file
    // exists in the snapshot folder.
    return VellumView(m_window) && row && platform::FileExists(SnapshotPath(m_window.SnapshotFolder(), *row));
}

QString SnapshotSaver::SuggestedName(SaveContent content) const
{
    const std::optional<std::string> row = SelectedRowText(*m_window.Parts().snapshotList);
    // The row's stamp is converted from the GBK code page to UTF-8. With no row, or an empty
    // stamp, the name falls back to "snapshot".
    const std::string stamp = row ? platform::CodePageToUtf8(StampFromRowText(*row), platform::kCodePageGbk) : std::string();
    const QString name = QString::fromStdString(stamp.empty() ? std::string("snapshot") : stamp);
    const QString suffix = content == SaveContent::Comparison ? QString::fromUtf16(kComparisonSuffix) : QString();
    return name + suffix + QStringLiteral(".rtf");
}

// The comparison is made again from the two files, inline whatever the view shows, so that the
// file holds every change in one document.
bool SnapshotSaver::RenderHandOver(ComparisonExport format, std::string& bytes) const
{
    // Nothing can be exported when the window reports no compared pair. The first row is passed
    // where SnapshotComparison takes the older file.
    const auto rows = m_window.ComparedRows();
    if (!rows)
        return false;
    const std::string& folder = m_window.SnapshotFolder();
    SnapshotComparison comparison(SnapshotPath(folder, rows->first), SnapshotPath(folder, rows->second));
    const auto nameOf = [](const std::string& row) {
        return platform::CodePageToUtf8(StampFromRowText(row), platform::kCodePageGbk);
    };
    return RenderComparison(comparison, {nameOf(rows->first), nameOf(rows->second)}, format, bytes);
}

// The pages 打印… prints, as a PDF file.
bool SnapshotSaver::RenderPdf(SaveContent content, std::string& bytes) const
{
    // With no print job there is nothing to write. A page counts as printed only when print
    // returns more than zero, and empty bytes count as failure.
    const std::optional<PrintJob> job = WindowPrintJob(m_window, content == SaveContent::Comparison);
    if (!job)
        return false;
    bytes = platform::WritePdf(job->heading, [&job](platform::PageSurface& surface) { return job->print(surface) > 0; });
    return !bytes.empty();
}

// The snapshot itself is read again from its file: the view holds the comparison instead.
bool SnapshotSaver::Render(SaveContent content, const SaveTarget& target, std::string& bytes) const
{
    // PDF is checked first, so it wins over a hand-over; a hand-over applies only to Comparison
    // content.
    if (target.pdf)
        return RenderPdf(content, bytes);
    if (content == SaveContent::Comparison && target.handOver)
        return RenderHandOver(*target.handOver, bytes);
    const SaveFormat format = target.format;
    // This call is not null here, because SaveAs has already checked the view before calling
    // Render.
    vellum::TVellumEdit& edit = VellumView(m_window)->Edit();
    const platform::Color color = edit.EffectiveColor();
    if (content == SaveContent::Snapshot) {
        SnapshotDocument doc;
        const std::optional<std::string> row = SelectedRowText(*m_window.Parts().snapshotList);
        return row && OpenSnapshot(doc, SnapshotPath(m_window.SnapshotFolder(), *row)) &&
               RenderDocument(doc.Data, format, color, bytes);
    }
    // Shown content writes only the selection when there is one. Otherwise, and for a comparison
    // without a hand-over, the view's whole document is written.
    if (content == SaveContent::Shown && m_window.Parts().snapshotView->SelectionExists())
        return RenderSelection(edit.RVData(), format, color, bytes);
    return RenderDocument(edit.RVData(), format, color, bytes);
}

void SnapshotSaver::SaveAs()
{
    // The shortcut can reach here even when the menu would show the action greyed.
    if (!VellumView(m_window) || !CanSave())
        return;
    SaveContent content = SaveContent::Shown;
    // Outside a comparison, the content is what the view shows, with no question asked.
    if (m_window.Comparing()) {
        const std::optional<SaveContent> chosen = m_contentChooser(&m_window);
        if (!chosen)
            return;
        content = *chosen;
    }
    // This must come before m_chooser runs, because the default chooser reads these filters.
    m_dialogFilters = SaveDialogFilters(content);
    const std::optional<SaveTarget> answer = m_chooser(&m_window, SuggestedName(content));
    if (!answer || answer->path.empty())
        return;
    const SaveTarget target = ResolveSaveTarget(answer->path, answer->format, content, answer->handOver, answer->pdf);
    std::string bytes;
    const bool rendered = Render(content, target, bytes);
    // SaveFileWhole returns an empty reason on success. A render failure gets a fixed reason, so
    // both failures reach the same error message.
    std::string reason = rendered ? SaveFileWhole(target.path, bytes) : std::string("the writer stopped on an error");
    if (!reason.empty())
        m_window.Messages().ShowError(QString::fromUtf8(std::string(kSaveFailed) + " \"" + target.path + "\"：" + reason));
}

} // namespace wenlocke
