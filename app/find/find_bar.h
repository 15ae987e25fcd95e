// The find bar: a strip at the bottom of the snapshot view's place while it is open (Ctrl+F),
// the view shrunk above it. Its field finds as the user types; Enter or F3 goes to the next
// match, Shift+Enter or Shift+F3 to the previous one, coming round at the end with a short
// notice; Escape closes it and takes the highlights away.
#pragma once

#include "app/find/snapshot_find.h"

#include <QRect>
#include <QWidget>

#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QTimer;

namespace wenlocke {

class FindBar : public QWidget {
    Q_OBJECT
public:
    // Works on VIEW, whose widget it covers the bottom of; WINDOW gets the shortcuts.
    FindBar(SnapshotView& view, QWidget* window);
    ~FindBar() override;

    // Shows the bar with the focus in its field, TEXT in it when given (else what it held,
    // selected), and finds at once.
    void Open(const QString& text = QString());
    // Opens as Open does, with the match found centred in the view.
    void OpenCentred(const QString& text);
    void Close();
    void FindNext();
    void FindPrevious();
    // Finds again in a document just opened, when the bar is open.
    void DocumentChanged();
    // AREA is the view's place without the bar; the open bar takes its bottom and the view the rest.
    void SetArea(const QRect& area);
    void Place();

    QLineEdit* Field() const { return m_field; }
    QLabel* CountLabel() const { return m_count; }
    QLabel* NoticeLabel() const { return m_notice; }
    QCheckBox* MatchCase() const { return m_matchCase; }
    const SnapshotFinder& Finder() const { return m_finder; }
    // Runs after the bar opened or closed and after the matches or the current one changed.
    std::function<void()> OnChanged;
    // Says a new count where the field has not the focus (F3 in the view), so that it is heard.
    std::function<void(const QString& spoken)> OnSpoken;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Search();
    void Show(const FindState& state, bool forward);
    void AnnounceCount(const QString& spoken);

    SnapshotView& m_view;
    SnapshotFinder m_finder;
    QLineEdit* m_field = nullptr;
    QLabel* m_count = nullptr;
    QLabel* m_notice = nullptr;
    QCheckBox* m_matchCase = nullptr;
    QTimer* m_noticeTimer = nullptr;
    QRect m_area;
};

// The count the bar shows: "3/17", or 无结果 when a text was looked for and nothing matched.
QString FindCountText(const FindState& state, bool queried);
// The count as a screen reader speaks it: 第 3 个，共 17 个匹配; 无结果 as shown.
QString FindCountSpoken(const FindState& state, bool queried);

} // namespace wenlocke
