// Zoom of the snapshot view: Ctrl+wheel over the view, Ctrl+= and Ctrl++ to enlarge, Ctrl+- to
// reduce and Ctrl+0 for the normal size, in steps from 50 % to 400 %. The view lays the snapshot
// out again at the new size (lines rewrap, pictures grow with the text); a small notice over the
// view's corner says the size for a moment. The window remembers it from one run to the next.
#pragma once

#include <QObject>

class QAction;
class QLabel;
class QTimer;
class QWidget;

namespace wenlocke {

class SnapshotView;

inline constexpr int kMinZoomPercent = 50;
inline constexpr int kMaxZoomPercent = 400;

// PERCENT brought into the range; 100 for a value that is no size at all (0 or less).
int ClampZoomPercent(int percent);
// The next size up (STEPS > 0) or down (STEPS < 0) from PERCENT, STEPS steps away; a size
// between two steps goes to the nearer step in that direction first.
int SteppedZoomPercent(int percent, int steps);
// What the notice says for PERCENT.
QString ZoomNoticeText(int percent);

class ViewZoom : public QObject {
    Q_OBJECT
public:
    // Adds its keys to WINDOW and zooms VIEW.
    ViewZoom(QWidget& window, SnapshotView& view);

    int Percent() const { return m_percent; }
    // Shows the view at PERCENT (brought into the range); NOTICE shows the notice.
    void SetPercent(int percent, bool notice = true);
    void Step(int steps) { SetPercent(SteppedZoomPercent(m_percent, steps)); }

    QAction* ZoomInAction = nullptr;
    QAction* ZoomOutAction = nullptr;
    QAction* ResetAction = nullptr;
    QLabel* Notice = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QAction* MakeAction(const QString& caption, const QList<QKeySequence>& keys);
    void ShowNotice();

    QWidget& m_window;
    SnapshotView& m_view;
    QTimer* m_noticeTimer = nullptr;
    int m_percent = 100;
    int m_wheelRemainder = 0;
};

} // namespace wenlocke
