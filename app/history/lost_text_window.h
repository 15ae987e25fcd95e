// 消失的段落 (Ctrl+Shift+K, in the view's menu): every paragraph of the listed notebook that a
// save deleted whole and no later save holds again, biggest first, with the save it was last seen
// in and the save that removed it. The notebook's paragraph store is brought up to date and asked
// on a worker; the window shows its progress meanwhile and never waits. Return (or a double
// click) compares the two saves with that deletion selected; Ctrl+C copies the old paragraph as
// the view's copy would, from the last save that held it.
#pragma once

#include "app/background_job.h"

#include <QDialog>
#include <QRect>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace wenlocke {

// What the window reaches in the main window.
struct LostTextParts {
    // Its parent, which an opened comparison activates.
    QWidget* window = nullptr;
    // The listed notebook's rows and their folder.
    QListWidget* snapshotList = nullptr;
    std::function<std::string()> snapshotFolder;
    // Compares row OLDER with row NEWER and selects hunk HUNK of the comparison once it is shown.
    std::function<void(int older, int newer, int hunk)> compareRows;
    // Where the comparison shows (screen coordinates): the window stands aside from it.
    std::function<QRect()> shownArea;
};

// One lost paragraph as the window lists it.
struct LostTextRow {
    std::u16string text;
    uint64_t chars = 0;
    int lastSeenRow = 0; // rows of the snapshot list
    int goneInRow = 0;
    std::string lastSeenStamp;
    std::string goneInStamp;
    std::string lastSeenPath; // the files compared (UTF-8)
    std::string goneInPath;
    uint32_t line = 0; // its paragraph in the save it was last seen in
};

class LostTextWindow : public QDialog {
    Q_OBJECT
public:
    explicit LostTextWindow(LostTextParts parts);
    ~LostTextWindow() override;

    // Shows the window and works out the listed notebook's lost text anew (new saves since).
    void Open();
    // Another notebook is listed: worked out again while shown.
    void RowsChanged();
    // Compares the save the paragraph of list row ROW was last seen in with the one that removed
    // it, the deletion selected.
    void OpenComparison(int row);
    // Puts the paragraph of list row ROW on the clipboard.
    void CopyParagraph(int row);

    bool Busy() const { return m_busy; }
    QTreeWidget* List() const { return m_list; }
    QLabel* Status() const { return m_status; }
    QProgressBar* Progress() const { return m_progress; }
    const std::vector<LostTextRow>& Rows() const { return m_rows; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void Start();
    void ShowProgress(size_t done, size_t total);
    void Received(std::vector<LostTextRow> rows);
    int CurrentRow() const;
    void ShowMenu(const QPoint& at);

    LostTextParts m_main;
    QLabel* m_status = nullptr;
    QProgressBar* m_progress = nullptr;
    QTreeWidget* m_list = nullptr;
    QPushButton* m_open = nullptr;
    QPushButton* m_copy = nullptr;
    QAction* m_copyAction = nullptr;
    QAction* m_openAction = nullptr;
    std::vector<LostTextRow> m_rows;
    bool m_busy = false;
    // Last, so that they are destroyed first: the work ends before what it delivers to goes.
    BackgroundJob m_opener;
    BackgroundJob m_copier;
    BackgroundJob m_worker;
};

} // namespace wenlocke
