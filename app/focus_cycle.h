// Moving the keyboard focus between the window's parts without a mouse. Ctrl+Tab and F6 go to
// the next part, Ctrl+Shift+Tab and Shift+F6 to the previous one: the group, notebook and
// snapshot lists, the snapshot view, the find bar while it is open, and the settings. They work
// in the snapshot view too, which keeps Tab and Shift+Tab as its own (refused, beeping) keys.
// Escape in the view leaves what lies over the snapshot first, the comparison and then the find
// bar; with neither, the focus goes back to the snapshot list the user came from.
// A ring in the highlight colour around the focused control shows where the keys go.
#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <vector>

class QKeyEvent;

namespace wenlocke {

class MainWindow;

enum class FocusKey { None, Next, Previous, Escape };
// What KEY means for moving the focus.
FocusKey FocusKeyOf(const QKeyEvent& key);

// The ring drawn around the focused control, on top of the window's other controls; it takes no
// mouse events and covers nothing but its two-pixel border.
class FocusRing : public QWidget {
public:
    explicit FocusRing(QWidget* window);
    // Surrounds TARGET (a control of the window), or hides without one.
    void Surround(QWidget* target);
    // Follows the surrounded control after a layout.
    void Follow();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPointer<QWidget> m_target;
};

class FocusCycle : public QObject {
public:
    explicit FocusCycle(MainWindow& window);
    ~FocusCycle() override;

    // A part of the cycle: the control that holds it (and its children), and the one that takes
    // the focus when the cycle comes to it.
    struct Part {
        QWidget* holder;
        QWidget* target;
    };
    // The parts that can take the focus now, in cycle order.
    std::vector<Part> Parts() const;
    // Moves the focus STEP parts on (1 or -1), coming round at the ends.
    void Move(int step);
    FocusRing& Ring() const { return *m_ring; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool InWindow(QObject* object) const;
    void Escape();
    void FocusChanged(QWidget* now);

    MainWindow& m_window;
    FocusRing* m_ring = nullptr;
};

} // namespace wenlocke
