// 另存为… (Ctrl+S, also in the view's context menu): saves the open snapshot, or the selection
// when there is one, to a file the user chooses. The typed extension names the format when it is
// one of ours, else the chosen filter does and its extension is added. During a comparison the
// user first chooses between 保存比较结果 (the marked-up comparison, RTF or RVF, or handed over
// as 修订标记文档, RTF with tracked changes, or as 网页, one HTML file) and 保存新版本 (the open
// snapshot itself, as it is on disk). Either can also be saved as PDF, the pages 打印… prints.
#pragma once

#include "core/comparison_export.h"
#include "core/save_snapshot.h"

#include <QObject>

#include <functional>
#include <optional>
#include <string>

class QAction;
class QWidget;

namespace wenlocke {

class MainWindow;

// Where and how to save, as the dialog answered.
struct SaveTarget {
    std::string path;
    SaveFormat format = SaveFormat::Rtf;
    // A comparison handed over in a form of its own (FORMAT is then not written).
    std::optional<ComparisonExport> handOver = std::nullopt;
    // Printed pages as a PDF file (FORMAT is then not written).
    bool pdf = false;
};

// What a save writes: what the view shows, or during a comparison the comparison with its marks
// or the snapshot itself.
enum class SaveContent { Shown, Comparison, Snapshot };

class SnapshotSaver : public QObject {
    Q_OBJECT
public:
    // Asks for a file, SUGGESTEDNAME being the name to start with; nothing when cancelled. The
    // dialog asks before replacing an existing file.
    using SaveChooser = std::function<std::optional<SaveTarget>(QWidget* parent, const QString& suggestedName)>;

    // Asks which content to save during a comparison; nothing when cancelled.
    using ContentChooser = std::function<std::optional<SaveContent>(QWidget* parent)>;

    explicit SnapshotSaver(MainWindow& window);

    // Replaces the platform's save dialog (tests script the answer).
    void SetChooser(SaveChooser chooser) { m_chooser = std::move(chooser); }
    void SetContentChooser(ContentChooser chooser) { m_contentChooser = std::move(chooser); }
    // What Ctrl+S and the menu entry do. Nothing happens while no snapshot is open.
    void SaveAs();
    // Whether the chosen snapshot is open in the view.
    bool CanSave() const;

    QAction* SaveAction = nullptr;

private:
    QString SuggestedName(SaveContent content) const;
    bool Render(SaveContent content, const SaveTarget& target, std::string& bytes) const;
    bool RenderHandOver(ComparisonExport format, std::string& bytes) const;
    bool RenderPdf(SaveContent content, std::string& bytes) const;

    MainWindow& m_window;
    SaveChooser m_chooser;
    ContentChooser m_contentChooser;
    // The filters the save dialog offers for the content being saved.
    QString m_dialogFilters;
};

// The save dialog's filters, in the order it offers them, and the format of each.
QString SaveDialogFilters(SaveContent content = SaveContent::Shown);
SaveFormat SaveFormatForFilter(const QString& filter);
std::optional<ComparisonExport> HandOverForFilter(const QString& filter);
// The file and format a save writes, from the name the user typed and the chosen filter's
// format (or HANDOVER, or PDF): the filter's own extension typed keeps the filter; another typed
// extension of ours that CONTENT can be saved as wins (any letter case; .pdf for every content);
// else the filter's format, with its extension added to the name.
SaveTarget ResolveSaveTarget(const std::string& typedPath, SaveFormat filterFormat,
                             SaveContent content = SaveContent::Shown,
                             std::optional<ComparisonExport> handOver = std::nullopt, bool pdf = false);

} // namespace wenlocke
