// 另存为… (Ctrl+S, also in the view's context menu): saves the open snapshot, or the selection
// when there is one, to a file the user chooses, in the format of the chosen filter.
#pragma once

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
};

class SnapshotSaver : public QObject {
    Q_OBJECT
public:
    // Asks for a file, SUGGESTEDNAME being the name to start with; nothing when cancelled. The
    // dialog asks before replacing an existing file.
    using SaveChooser = std::function<std::optional<SaveTarget>(QWidget* parent, const QString& suggestedName)>;

    explicit SnapshotSaver(MainWindow& window);

    // Replaces the platform's save dialog (tests script the answer).
    void SetChooser(SaveChooser chooser) { m_chooser = std::move(chooser); }
    // What Ctrl+S and the menu entry do. Nothing happens while no snapshot is open.
    void SaveAs();
    // Whether the chosen snapshot is open in the view.
    bool CanSave() const;

    QAction* SaveAction = nullptr;

private:
    QString SuggestedName() const;

    MainWindow& m_window;
    SaveChooser m_chooser;
};

// The save dialog's filters, in the order it offers them, and the format of each.
QString SaveDialogFilters();
SaveFormat SaveFormatForFilter(const QString& filter);

} // namespace wenlocke
