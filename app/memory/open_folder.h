// Opening a data folder once the window is up: 打开数据文件夹… (Ctrl+O, also in the group
// list's context menu) with the platform's folder dialog, a folder dropped on the window, and
// the hint that the empty group list shows.
#pragma once

#include <QList>
#include <QObject>
#include <QUrl>

#include <functional>
#include <optional>
#include <string>

class QAction;
class QLabel;
class QWidget;

namespace wenlocke {

class MainWindow;

// The first local folder among URLS (no trailing '/'); empty when there is none.
std::string DroppedFolder(const QList<QUrl>& urls);

class DataFolderOpener : public QObject {
    Q_OBJECT
public:
    // Asks the user for a folder; nothing when the dialog was cancelled.
    using FolderChooser = std::function<std::optional<std::string>(QWidget* parent)>;

    explicit DataFolderOpener(MainWindow& window);

    // Where the folder dialog starts: the open data folder, else the one opened last (also in an
    // earlier run).
    std::string StartFolder() const;
    // Replaces the platform's folder dialog (tests script the answer).
    void SetChooser(FolderChooser chooser) { m_chooser = std::move(chooser); }
    // What Ctrl+O does: asks for a folder and opens it.
    void ChooseAndOpen();
    // Stops following the window (event filters and the group list's signals); the window calls
    // it before its base class closes it and deletes the controls, since both read its members.
    void StopWatching();

    QAction* OpenAction = nullptr;
    QLabel* Hint = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CreateHint();
    void UpdateHint();

    MainWindow& m_window;
    FolderChooser m_chooser;
};

} // namespace wenlocke
