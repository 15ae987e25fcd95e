// Leaving every part of the window with the keyboard alone: Ctrl+Tab, F6 and their Shift forms
// go round the lists, the view, the open find bar and the settings, also out of the snapshot
// view (which keeps Tab for itself); Escape in the view closes the find bar, then leaves the
// view; a ring shows where the focus is.
#include "app/find/find_bar.h"
#include "app/focus_cycle.h"
#include "app/main_window.h"
#include "window_test_util.h"

#include <QApplication>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace wenlocke {
namespace {

TEST(FocusKeyTest, KeysThatMoveTheFocus)
{
    struct Case {
        int key;
        Qt::KeyboardModifiers modifiers;
        FocusKey expected;
    };
    const Case cases[] = {
        {Qt::Key_Tab, Qt::ControlModifier, FocusKey::Next},
        {Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier, FocusKey::Previous},
        {Qt::Key_Tab, Qt::ControlModifier | Qt::ShiftModifier, FocusKey::Previous},
        {Qt::Key_F6, Qt::NoModifier, FocusKey::Next},
        {Qt::Key_F6, Qt::ShiftModifier, FocusKey::Previous},
        {Qt::Key_Escape, Qt::NoModifier, FocusKey::Escape},
        // Tab alone stays the focused control's own key; so do other combinations.
        {Qt::Key_Tab, Qt::NoModifier, FocusKey::None},
        {Qt::Key_Backtab, Qt::ShiftModifier, FocusKey::None},
        {Qt::Key_Tab, Qt::ControlModifier | Qt::AltModifier, FocusKey::None},
        {Qt::Key_F6, Qt::ControlModifier, FocusKey::None},
        {Qt::Key_Escape, Qt::ShiftModifier, FocusKey::None},
        {Qt::Key_F7, Qt::NoModifier, FocusKey::None},
    };
    for (const Case& c : cases) {
        const QKeyEvent event(QEvent::KeyPress, c.key, c.modifiers);
        EXPECT_EQ(FocusKeyOf(event), c.expected) << c.key << " " << c.modifiers.toInt();
    }
}

class KeyboardFocusTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        testing::EnsureApplication();
        MainWindowEnvironment environment;
        environment.workArea = QRect(0, 0, 1280, 1040);
        environment.messages = &m_sink;
        // The real snapshot view: it is the one that keeps Tab.
        m_window = std::make_unique<MainWindow>(std::move(environment));
        m_window->show();
        QApplication::setActiveWindow(m_window.get());
        m_window->Parts().groupList->setFocus();
        QApplication::processEvents();
    }
    QWidget* Press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), modifiers);
        QApplication::processEvents();
        return QApplication::focusWidget();
    }
    std::vector<QWidget*> Walk(int key, Qt::KeyboardModifiers modifiers, size_t steps)
    {
        std::vector<QWidget*> visited;
        for (size_t i = 0; i < steps; ++i)
            visited.push_back(Press(key, modifiers));
        return visited;
    }

    testing::RecordingSink m_sink;
    std::unique_ptr<MainWindow> m_window;
};

TEST_F(KeyboardFocusTest, EveryFocusKeyGoesRoundAllParts)
{
    MainWindow& w = *m_window;
    QWidget* view = w.Parts().snapshotView->Widget();
    const std::vector<QWidget*> forward = {w.Parts().notebookList, w.Parts().snapshotList, view, w.Parts().intervalEdit, w.Parts().groupList};
    const std::vector<QWidget*> backward = {w.Parts().intervalEdit, view, w.Parts().snapshotList, w.Parts().notebookList, w.Parts().groupList};
    struct Case {
        int key;
        Qt::KeyboardModifiers modifiers;
        const std::vector<QWidget*>& expected;
    };
    const Case cases[] = {
        {Qt::Key_Tab, Qt::ControlModifier, forward},
        {Qt::Key_F6, Qt::NoModifier, forward},
        {Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier, backward},
        {Qt::Key_F6, Qt::ShiftModifier, backward},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(QApplication::focusWidget(), w.Parts().groupList);
        EXPECT_EQ(Walk(c.key, c.modifiers, c.expected.size()), c.expected) << c.key;
    }
}

TEST_F(KeyboardFocusTest, TabStaysInTheViewButTheFocusKeysLeaveIt)
{
    MainWindow& w = *m_window;
    QWidget* view = w.Parts().snapshotView->Widget();
    view->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(Press(Qt::Key_Tab), view);
    EXPECT_EQ(Press(Qt::Key_Backtab, Qt::ShiftModifier), view);
    EXPECT_EQ(Press(Qt::Key_Tab, Qt::ControlModifier), w.Parts().intervalEdit);
    view->setFocus();
    EXPECT_EQ(Press(Qt::Key_F6, Qt::ShiftModifier), w.Parts().snapshotList);
}

TEST_F(KeyboardFocusTest, OpenFindBarJoinsTheRoundAndEscapeLeavesStepByStep)
{
    MainWindow& w = *m_window;
    QWidget* view = w.Parts().snapshotView->Widget();
    w.Parts().findBar->Open();
    QApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), w.Parts().findBar->Field());
    EXPECT_EQ(Walk(Qt::Key_F6, Qt::NoModifier, 2), (std::vector<QWidget*>{w.Parts().intervalEdit, w.Parts().groupList}));
    EXPECT_EQ(Walk(Qt::Key_F6, Qt::ShiftModifier, 3),
              (std::vector<QWidget*>{w.Parts().intervalEdit, w.Parts().findBar->Field(), view}));
    // Escape in the view: the find bar closes first, the view keeps the focus; then it leaves.
    EXPECT_EQ(Press(Qt::Key_Escape), view);
    EXPECT_FALSE(w.Parts().findBar->isVisible());
    EXPECT_EQ(Press(Qt::Key_Escape), w.Parts().snapshotList);
    // Closed, the find bar is out of the round again.
    EXPECT_EQ(Walk(Qt::Key_Tab, Qt::ControlModifier, 2), (std::vector<QWidget*>{view, w.Parts().intervalEdit}));
}

TEST_F(KeyboardFocusTest, RingSurroundsTheFocusedControl)
{
    MainWindow& w = *m_window;
    const FocusRing& ring = w.Parts().focusCycle->Ring();
    for (QWidget* target : {static_cast<QWidget*>(w.Parts().notebookList), w.Parts().snapshotView->Widget(),
                            static_cast<QWidget*>(w.Parts().intervalEdit)}) {
        target->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        const QRect inner(target->mapTo(&w, QPoint(0, 0)), target->size());
        EXPECT_TRUE(ring.isVisible()) << target->objectName().toStdString();
        EXPECT_EQ(ring.geometry(), inner.adjusted(-2, -2, 2, 2)) << target->objectName().toStdString();
    }
    // It follows its control when the layout changes.
    w.Parts().snapshotView->Widget()->setFocus();
    w.resize(1000, 700);
    QApplication::processEvents();
    const QWidget* view = w.Parts().snapshotView->Widget();
    EXPECT_EQ(ring.geometry(), view->geometry().adjusted(-2, -2, 2, 2));
}

} // namespace
} // namespace wenlocke
