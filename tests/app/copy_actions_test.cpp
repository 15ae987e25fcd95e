// The Copy and Select All actions and the view's context menu in the window on the bundled
// sample, with Qt's in-process clipboard: captions, shortcuts and enabled states, the keys in
// the view, the lists and the edit boxes, and an empty view.
#include "app/color_scheme.h"
#include "app/main_window.h"

#include "app/vellum_snapshot_view.h"
#include "vellum/control/qt/vellum_widget.h"
#include "vellum/control/copy_formats.h"
#include "vellum/export/text_writer.h"
#include "window_test_util.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QTest>

#include <gtest/gtest.h>

namespace wenlocke {
namespace {

using testing::RecordingSink;

const QString kSentinel = QStringLiteral("sentinel");

class CopyActionsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        testing::EnsureApplication();
        m_window = testing::ShowWindow(std::string(WENLOCKE_BIN_DIR) + "/sample", m_sink);
        QGuiApplication::clipboard()->setText(kSentinel);
    }
    void TearDown() override
    {
        if (m_window->viewMenu->isVisible())
            m_window->viewMenu->close();
        m_window.reset();
    }

    VellumSnapshotView& View() const { return dynamic_cast<VellumSnapshotView&>(*m_window->snapshotView); }
    QWidget* ViewWidget() const { return m_window->snapshotView->Widget(); }
    void Choose(int group, int notebook, int snapshot)
    {
        m_window->groupList->setCurrentRow(group);
        m_window->notebookList->setCurrentRow(notebook);
        m_window->snapshotList->setCurrentRow(snapshot);
    }
    // Gives WIDGET the focus, as a click or Tab would.
    void Focus(QWidget* widget)
    {
        widget->setFocus(Qt::OtherFocusReason);
        QApplication::processEvents();
        ASSERT_EQ(QApplication::focusWidget(), widget);
    }
    void Key(QWidget* widget, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::ControlModifier)
    {
        QTest::keyClick(widget, key, modifiers);
        QApplication::processEvents();
    }
    static QString ClipboardText() { return QGuiApplication::clipboard()->text(); }
    static QStringList ClipboardFormats() { return QGuiApplication::clipboard()->mimeData()->formats(); }
    std::string ViewText() const
    {
        return vellum::CrLfToLf(vellum::Utf16TextToUtf8(vellum::GetSelectionText(View().Edit().RVData(), true)));
    }

    RecordingSink m_sink;
    std::unique_ptr<MainWindow> m_window;
};

TEST_F(CopyActionsTest, CaptionsShortcutsAndMenu)
{
    MainWindow& window = *m_window;
    EXPECT_EQ(window.copyAction->text(), "&Copy");
    EXPECT_EQ(window.copyAction->shortcuts(), QList<QKeySequence>{QKeySequence(Qt::CTRL | Qt::Key_C)});
    EXPECT_EQ(window.copyAction->Category, "RVE Edit");
    EXPECT_EQ(window.copyAction->ImageIndex, 8);
    EXPECT_EQ(window.selectAllAction->text(), "Select &All");
    EXPECT_EQ(window.selectAllAction->shortcuts(), QList<QKeySequence>{QKeySequence(Qt::CTRL | Qt::Key_A)});
    EXPECT_EQ(window.selectAllAction->Category, "RVE Edit");
    // 全选 and 复制 first; the comparison entries with their window-wide keys after a separator,
    // 查找这段文字的历史 right after 与上一个版本比较, 显示格式修改 and 并排比较 after them; then
    // 另存为… after another, and the page's look (深色页面) after a third.
    ASSERT_EQ(window.viewMenu->actions().size(), 15);
    EXPECT_EQ(window.viewMenu->actions()[0], window.selectAllEntry);
    EXPECT_EQ(window.viewMenu->actions()[1], window.copyEntry);
    EXPECT_TRUE(window.viewMenu->actions()[2]->isSeparator());
    EXPECT_EQ(window.viewMenu->actions()[3], window.compareWithPreviousAction);
    EXPECT_EQ(window.compareWithPreviousAction->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_D));
    EXPECT_EQ(window.viewMenu->actions()[4], window.selectionHistoryAction);
    EXPECT_EQ(window.selectionHistoryAction->shortcut(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_H));
    EXPECT_EQ(window.viewMenu->actions()[5], window.nextChangeAction);
    EXPECT_EQ(window.viewMenu->actions()[8], window.leaveComparisonAction);
    EXPECT_EQ(window.viewMenu->actions()[9], window.showFormatChangesAction);
    EXPECT_EQ(window.showFormatChangesAction->text(), QString::fromUtf8("显示格式修改"));
    EXPECT_TRUE(window.showFormatChangesAction->isCheckable());
    EXPECT_TRUE(window.showFormatChangesAction->isChecked());
    EXPECT_EQ(window.viewMenu->actions()[10], window.sideBySideAction);
    EXPECT_EQ(window.sideBySideAction->shortcut(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_D));
    EXPECT_TRUE(window.sideBySideAction->isCheckable());
    EXPECT_FALSE(window.sideBySideAction->isChecked());
    EXPECT_TRUE(window.viewMenu->actions()[11]->isSeparator());
    EXPECT_TRUE(window.viewMenu->actions()[13]->isSeparator());
    EXPECT_EQ(window.viewMenu->actions()[14], window.darkPage->Action);
    EXPECT_EQ(window.selectAllEntry->text(), QString::fromUtf8("全选\tCtrl+A"));
    EXPECT_EQ(window.copyEntry->text(), QString::fromUtf8("复制\tCtrl+C"));
    // The entries carry no live shortcut: one key, one action.
    EXPECT_TRUE(window.selectAllEntry->shortcut().isEmpty());
    EXPECT_TRUE(window.copyEntry->shortcut().isEmpty());
}

// The five cases of the actions, each from a fresh window.
TEST_F(CopyActionsTest, NothingSelectedGreysCopyInTheMenu)
{
    Choose(0, 0, 0);
    // The menu opens on the right button's release; the mouse's context-menu event (X11 sends
    // it on the press) opens nothing.
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(50, 50), ViewWidget()->mapToGlobal(QPoint(50, 50)));
    QApplication::sendEvent(ViewWidget(), &event);
    QApplication::processEvents();
    EXPECT_FALSE(m_window->viewMenu->isVisible());
    QWidget* client = View().View().Viewport();
    QTest::mousePress(client, Qt::RightButton, Qt::NoModifier, QPoint(50, 50));
    EXPECT_FALSE(m_window->viewMenu->isVisible());
    QTest::mouseRelease(client, Qt::RightButton, Qt::NoModifier, QPoint(50, 50));
    QApplication::processEvents();
    EXPECT_TRUE(m_window->viewMenu->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), ViewWidget());
    EXPECT_FALSE(m_window->copyEntry->isEnabled());
    EXPECT_TRUE(m_window->selectAllEntry->isEnabled());
    // 全选 from the menu selects the snapshot, and 复制 follows.
    m_window->viewMenu->close();
    m_window->selectAllEntry->trigger();
    EXPECT_TRUE(View().SelectionExists());
    EXPECT_TRUE(m_window->copyEntry->isEnabled());
    m_window->copyEntry->trigger();
    EXPECT_EQ(ClipboardText().toStdString(), ViewText());
}

TEST_F(CopyActionsTest, CtrlAThenCtrlCInTheView)
{
    Choose(0, 0, 0);
    Focus(ViewWidget());
    EXPECT_FALSE(m_window->copyAction->isEnabled());
    EXPECT_TRUE(m_window->selectAllAction->isEnabled());
    Key(ViewWidget(), Qt::Key_A);
    ASSERT_TRUE(View().SelectionExists());
    EXPECT_TRUE(m_window->copyAction->isEnabled());
    Key(ViewWidget(), Qt::Key_C);
    const QStringList formats = ClipboardFormats();
    EXPECT_EQ(formats, (QStringList{"application/x-vellum-rvf", "text/plain", "text/plain;charset=utf-8", "text/rtf",
                                    "application/rtf"}));
    EXPECT_EQ(ClipboardText().toStdString(), ViewText());
    EXPECT_NE(ClipboardText().indexOf(QString::fromUtf8("购物清单")), -1);
    EXPECT_TRUE(m_sink.errors.empty());
}

TEST_F(CopyActionsTest, CtrlInsertInTheView)
{
    Choose(0, 0, 0);
    Focus(ViewWidget());
    Key(ViewWidget(), Qt::Key_A);
    Key(ViewWidget(), Qt::Key_Insert);
    EXPECT_EQ(ClipboardText().toStdString(), ViewText());
}

TEST_F(CopyActionsTest, TheListsCopyNothing)
{
    Choose(0, 0, 0);
    for (QListWidget* list : {m_window->groupList, m_window->notebookList, m_window->snapshotList}) {
        SCOPED_TRACE(list->objectName().toStdString());
        Focus(list);
        ASSERT_GE(list->currentRow(), 0);
        EXPECT_FALSE(m_window->copyAction->isEnabled());
        EXPECT_FALSE(m_window->selectAllAction->isEnabled());
        for (Qt::Key key : {Qt::Key_C, Qt::Key_Insert, Qt::Key_A})
            Key(list, key);
        EXPECT_EQ(ClipboardText().toStdString(), "sentinel");
        EXPECT_FALSE(View().SelectionExists());
        EXPECT_EQ(list->selectedItems().size(), 1);
    }
}

TEST_F(CopyActionsTest, CountEditCopiesItsSelectedText)
{
    QLineEdit* edit = m_window->countEdit;
    Focus(edit);
    EXPECT_FALSE(m_window->copyAction->isEnabled());
    edit->setText("12345");
    edit->setSelection(1, 3);
    m_window->actionList->UpdateForFocus();
    EXPECT_TRUE(m_window->copyAction->isEnabled());
    EXPECT_FALSE(m_window->selectAllAction->isEnabled());
    Key(edit, Qt::Key_C);
    EXPECT_EQ(ClipboardText().toStdString(), "234");
    // Ctrl+A is the edit's own.
    Key(edit, Qt::Key_A);
    EXPECT_EQ(edit->selectedText(), "12345");
}

TEST_F(CopyActionsTest, AnEmptyViewSelectsNothing)
{
    Focus(ViewWidget());
    Key(ViewWidget(), Qt::Key_A);
    EXPECT_FALSE(View().SelectionExists());
    EXPECT_FALSE(m_window->copyAction->isEnabled());
    Key(ViewWidget(), Qt::Key_C);
    EXPECT_EQ(ClipboardText().toStdString(), "sentinel");
}

TEST_F(CopyActionsTest, AFixedControlAndTheMasterSwitch)
{
    Choose(0, 0, 0);
    Focus(m_window->snapshotList);
    m_window->selectAllAction->Control = ViewWidget();
    m_window->actionList->UpdateForFocus();
    EXPECT_TRUE(m_window->selectAllAction->isEnabled());
    Key(m_window->snapshotList, Qt::Key_A);
    EXPECT_TRUE(View().SelectionExists());
    EXPECT_EQ(QApplication::focusWidget(), ViewWidget());
    ActionLibrary().EnableAll = false;
    m_window->actionList->UpdateForFocus();
    EXPECT_FALSE(m_window->selectAllAction->isEnabled());
    EXPECT_FALSE(m_window->copyAction->isEnabled());
    ActionLibrary().EnableAll = true;
    m_window->selectAllAction->Disabled = true;
    m_window->actionList->UpdateForFocus();
    EXPECT_FALSE(m_window->selectAllAction->isEnabled());
    EXPECT_TRUE(m_window->copyAction->isEnabled());
}

TEST_F(CopyActionsTest, NoMemoryGoesToTheErrorBox)
{
    Choose(0, 0, 0);
    View().Edit().OnCopy = [](vellum::TCustomVellum&, platform::ClipboardContent&) { throw std::bad_alloc(); };
    Focus(ViewWidget());
    Key(ViewWidget(), Qt::Key_A);
    Key(ViewWidget(), Qt::Key_C);
    Key(ViewWidget(), Qt::Key_Insert);
    EXPECT_EQ(m_sink.errors, (std::vector<QString>{"No memory.", "No memory."}));
    EXPECT_EQ(ClipboardText().toStdString(), "sentinel");
}

} // namespace
} // namespace wenlocke
