// 修改列表: every change of the comparison shown, one row each (kind, older text, newer text,
// where), in a window of its own beside the main window. Return or a double click selects the
// change in the view as F7 does; the current row follows review's steps. A screen reader hears
// each row as the sentence review speaks for it, with its paragraph. Without a comparison the
// list is empty and says so; it fills again once the next comparison is shown.
#pragma once

#include <QDialog>
#include <QRect>

#include <functional>

class QLabel;
class QModelIndex;
class QTreeWidget;

namespace wenlocke {

class ComparisonDisplay;
class ComparisonSession;

struct ChangeListParts {
    // Its parent.
    QWidget* window = nullptr;
    // The comparison listed, and the display that holds each change's words.
    const ComparisonSession* session = nullptr;
    const ComparisonDisplay* display = nullptr;
    // Selects change INDEX as F7 would.
    std::function<void(int index)> selectChange;
    // Where the main window shows snapshots (screen coordinates): the window stands aside from it.
    std::function<QRect()> shownArea;
};

class ChangeList : public QDialog {
    Q_OBJECT
public:
    explicit ChangeList(ChangeListParts parts);

    // Shows the window with the comparison's changes, the focus in the list.
    void Open();

    QTreeWidget* Rows() const { return m_rows; }
    // Above the rows: how many changes, or why there are none.
    QLabel* Summary() const { return m_summary; }

private:
    void Fill();
    void FollowReview();
    void Choose(const QModelIndex& index);

    ChangeListParts m_main;
    QLabel* m_summary = nullptr;
    QTreeWidget* m_rows = nullptr;
};

} // namespace wenlocke
