// The Copy and Select All actions and the view's context menu in the window on the bundled
// sample, with Qt's in-process clipboard: captions, shortcuts and enabled states, the keys in
// the view, the lists and the edit boxes, and an empty view.
#include "app/view/color_scheme.h"
#include "app/main_window.h"
#include "app/view/snapshot_printer.h"

#include "app/compare/compare_options_menu.h"
#include "app/rows/row_marks.h"

#include "app/view/vellum_snapshot_view.h"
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

// Put on the clipboard before each test, so a test that expects nothing copied checks that this
// text is still there.
const QString kSentinel = QStringLiteral("sentinel");

class CopyActionsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        testing::EnsureApplication();
        // Opens the window on the sample under the build's binary directory, with errors going to
        // m_sink for the checks below.
        m_window = testing::ShowWindow(std::string(WENLOCKE_BIN_DIR) + "/sample", m_sink);
        QGuiApplication::clipboard()->setText(kSentinel);
    }
    void TearDown() override
    {
        // Tests may leave the context menu open; it is closed before the window is destroyed.
        if (m_window->Parts().viewMenu->isVisible())
            m_window->Parts().viewMenu->close();
        m_window.reset();
    }

    // The reference cast throws std::bad_cast if the window's snapshot view is of another type.
    VellumSnapshotView& View() const { return dynamic_cast<VellumSnapshotView&>(*m_window->Parts().snapshotView); }
    QWidget* ViewWidget() const { return m_window->Parts().snapshotView->Widget(); }
    // Sets the current rows in the group, notebook and snapshot lists in that order; (0, 0, 0)
    // takes the first of each in the sample.
    void Choose(int group, int notebook, int snapshot)
    {
        m_window->Parts().groupList->setCurrentRow(group);
        m_window->Parts().notebookList->setCurrentRow(notebook);
        m_window->Parts().snapshotList->setCurrentRow(snapshot);
    }
    // Gives WIDGET the focus, as a click or Tab would.
    void Focus(QWidget* widget)
    {
        // The events are processed and focus is asserted, so a check that depends on focus never
        // runs against the wrong widget.
        widget->setFocus(Qt::OtherFocusReason);
        QApplication::processEvents();
        ASSERT_EQ(QApplication::focusWidget(), widget);
    }
    // Control is the default modifier, so Key(widget, Qt::Key_C) presses Ctrl+C.
    void Key(QWidget* widget, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::ControlModifier)
    {
        QTest::keyClick(widget, key, modifiers);
        QApplication::processEvents();
    }
    static QString ClipboardText() { return QGuiApplication::clipboard()->text(); }
    static QStringList ClipboardFormats() { return QGuiApplication::clipboard()->mimeData()->formats(); }
    std::string ViewText() const
    {
        // Takes the view's selected text, turns it from UTF-16 to UTF-8 and CR LF into LF, so it
        // matches the clipboard's plain text.
        return vellum::CrLfToLf(vellum::Utf16TextToUtf8(vellum::GetSelectionText(View().Edit().RVData(), true)));
    }

    RecordingSink m_sink;
    std::unique_ptr<MainWindow> m_window;
};

TEST_F(CopyActionsTest, CaptionsShortcutsAndMenu)
{
    MainWindow& window = *m_window;
    // Captions keep the & that marks the access key.
    EXPECT_EQ(window.Parts().copyAction->text(), "&Copy");
    EXPECT_EQ(window.Parts().copyAction->shortcuts(), QList<QKeySequence>{QKeySequence(Qt::CTRL | Qt::Key_C)});
    EXPECT_EQ(window.Parts().copyAction->Category, "RVE Edit");
    EXPECT_EQ(window.Parts().copyAction->ImageIndex, 8);
    EXPECT_EQ(window.Parts().selectAllAction->text(), "Select &All");
    EXPECT_EQ(window.Parts().selectAllAction->shortcuts(), QList<QKeySequence>{QKeySequence(Qt::CTRL | Qt::Key_A)});
    EXPECT_EQ(window.Parts().selectAllAction->Category, "RVE Edit");
    // 全选 and 复制 first; the comparison entries with their window-wide keys after a separator,
    // 查找这段文字的历史 right after 与上一个版本比较, 显示格式修改, 并排比较, 写作日历… and
    // 按会话分组 after them; then 另存为… and 打印… after another, the page's look (深色页面)
    // after a third, the comparison's options (忽略空白, 忽略全角半角, 忽略格式, 比较单位) with
    // 只看修改 and 复制旧内容 after a fourth, 修改列表… after a fifth, 消失的段落… after a sixth and
    // 只看有星标 last, after a seventh.
    ASSERT_EQ(window.Parts().viewMenu->actions().size(), 31);
    EXPECT_EQ(window.Parts().viewMenu->actions()[0], window.Parts().selectAllEntry);
    EXPECT_EQ(window.Parts().viewMenu->actions()[1], window.Parts().copyEntry);
    EXPECT_TRUE(window.Parts().viewMenu->actions()[2]->isSeparator());
    EXPECT_EQ(window.Parts().viewMenu->actions()[3], window.Parts().compareWithPreviousAction);
    EXPECT_EQ(window.Parts().compareWithPreviousAction->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_D));
    EXPECT_EQ(window.Parts().viewMenu->actions()[4], window.Parts().selectionHistoryAction);
    EXPECT_EQ(window.Parts().selectionHistoryAction->shortcut(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_H));
    EXPECT_EQ(window.Parts().viewMenu->actions()[5], window.Parts().nextChangeAction);
    EXPECT_EQ(window.Parts().viewMenu->actions()[8], window.Parts().leaveComparisonAction);
    EXPECT_EQ(window.Parts().viewMenu->actions()[9], window.Parts().showFormatChangesAction);
    EXPECT_EQ(window.Parts().showFormatChangesAction->text(), QString::fromUtf8("显示格式修改"));
    EXPECT_TRUE(window.Parts().showFormatChangesAction->isCheckable());
    EXPECT_TRUE(window.Parts().showFormatChangesAction->isChecked());
    EXPECT_EQ(window.Parts().viewMenu->actions()[10], window.Parts().sideBySideAction);
    EXPECT_EQ(window.Parts().sideBySideAction->shortcut(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_D));
    EXPECT_TRUE(window.Parts().sideBySideAction->isCheckable());
    EXPECT_FALSE(window.Parts().sideBySideAction->isChecked());
    EXPECT_EQ(window.Parts().viewMenu->actions()[11], window.Parts().writingCalendarAction);
    EXPECT_EQ(window.Parts().writingCalendarAction->shortcut(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_A));
    EXPECT_EQ(window.Parts().viewMenu->actions()[12], window.Parts().sessionRowsAction);
    EXPECT_EQ(window.Parts().sessionRowsAction->shortcut(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_G));
    EXPECT_TRUE(window.Parts().sessionRowsAction->isCheckable());
    EXPECT_TRUE(window.Parts().viewMenu->actions()[13]->isSeparator());
    EXPECT_EQ(window.Parts().viewMenu->actions()[15], window.Parts().printer->PrintAction);
    EXPECT_TRUE(window.Parts().viewMenu->actions()[16]->isSeparator());
    EXPECT_EQ(window.Parts().viewMenu->actions()[17], window.Parts().darkPage->Action);
    EXPECT_TRUE(window.Parts().viewMenu->actions()[18]->isSeparator());
    EXPECT_EQ(window.Parts().viewMenu->actions()[19], window.Parts().compareOptions->ignoreSpace);
    EXPECT_EQ(window.Parts().viewMenu->actions()[20], window.Parts().compareOptions->ignoreWidth);
    EXPECT_EQ(window.Parts().viewMenu->actions()[21], window.Parts().compareOptions->ignoreFormat);
    EXPECT_EQ(window.Parts().viewMenu->actions()[22]->text(), QString::fromUtf8("比较单位"));
    EXPECT_EQ(window.Parts().viewMenu->actions()[23], window.Parts().onlyChangesAction);
    EXPECT_EQ(window.Parts().onlyChangesAction->text(), QString::fromUtf8("只看修改"));
    EXPECT_EQ(window.Parts().onlyChangesAction->shortcut(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_O));
    EXPECT_TRUE(window.Parts().onlyChangesAction->isCheckable());
    EXPECT_FALSE(window.Parts().onlyChangesAction->isChecked());
    EXPECT_EQ(window.Parts().viewMenu->actions()[24], window.Parts().copyOlderAction);
    EXPECT_EQ(window.Parts().copyOlderAction->text(), QString::fromUtf8("复制旧内容"));
    EXPECT_EQ(window.Parts().copyOlderAction->shortcut(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C));
    // Only while comparing.
    EXPECT_FALSE(window.Parts().copyOlderAction->isVisible());
    EXPECT_TRUE(window.Parts().viewMenu->actions()[25]->isSeparator());
    EXPECT_EQ(window.Parts().viewMenu->actions()[26], window.Parts().changeListAction);
    EXPECT_EQ(window.Parts().changeListAction->text(), QString::fromUtf8("修改列表…"));
    EXPECT_EQ(window.Parts().changeListAction->shortcut(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_L));
    EXPECT_TRUE(window.Parts().viewMenu->actions()[27]->isSeparator());
    EXPECT_EQ(window.Parts().viewMenu->actions()[28], window.Parts().lostTextAction);
    EXPECT_EQ(window.Parts().lostTextAction->text(), QString::fromUtf8("消失的段落…"));
    EXPECT_EQ(window.Parts().lostTextAction->shortcut(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_K));
    EXPECT_TRUE(window.Parts().viewMenu->actions()[29]->isSeparator());
    EXPECT_EQ(window.Parts().viewMenu->actions()[30], window.Parts().rowMarks->OnlyStarredAction);
    EXPECT_EQ(window.Parts().rowMarks->OnlyStarredAction->shortcut(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_B));
    // The menu entries show their keys after a tab in the caption only.
    EXPECT_EQ(window.Parts().selectAllEntry->text(), QString::fromUtf8("全选\tCtrl+A"));
    EXPECT_EQ(window.Parts().copyEntry->text(), QString::fromUtf8("复制\tCtrl+C"));
    // The entries carry no live shortcut: one key, one action.
    EXPECT_TRUE(window.Parts().selectAllEntry->shortcut().isEmpty());
    EXPECT_TRUE(window.Parts().copyEntry->shortcut().isEmpty());
}

// The five cases of the actions, each from a fresh window.
TEST_F(CopyActionsTest, NothingSelectedGreysCopyInTheMenu)
{
    // A snapshot is chosen but nothing in it is selected.
    Choose(0, 0, 0);
    // The menu opens on the right button's release; the mouse's context-menu event (X11 sends
    // it on the press) opens nothing.
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(50, 50), ViewWidget()->mapToGlobal(QPoint(50, 50)));
    QApplication::sendEvent(ViewWidget(), &event);
    QApplication::processEvents();
    EXPECT_FALSE(m_window->Parts().viewMenu->isVisible());
    QWidget* client = View().View().Viewport();
    QTest::mousePress(client, Qt::RightButton, Qt::NoModifier, QPoint(50, 50));
    EXPECT_FALSE(m_window->Parts().viewMenu->isVisible());
    QTest::mouseRelease(client, Qt::RightButton, Qt::NoModifier, QPoint(50, 50));
    QApplication::processEvents();
    // Only the release opens the menu, and focus stays on the view while the menu shows.
    EXPECT_TRUE(m_window->Parts().viewMenu->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), ViewWidget());
    // With no selection Copy is greyed while Select All stays enabled.
    EXPECT_FALSE(m_window->Parts().copyEntry->isEnabled());
    EXPECT_TRUE(m_window->Parts().selectAllEntry->isEnabled());
    // 全选 from the menu selects the snapshot, and 复制 follows.
    m_window->Parts().viewMenu->close();
    // The menu is closed first, so the entries are triggered as from a chosen item, with no popup
    // left open.
    m_window->Parts().selectAllEntry->trigger();
    EXPECT_TRUE(View().SelectionExists());
    // Copy's enabled state follows the selection once the whole snapshot is selected.
    EXPECT_TRUE(m_window->Parts().copyEntry->isEnabled());
    m_window->Parts().copyEntry->trigger();
    EXPECT_EQ(ClipboardText().toStdString(), ViewText());
}

TEST_F(CopyActionsTest, CtrlAThenCtrlCInTheView)
{
    Choose(0, 0, 0);
    Focus(ViewWidget());
    EXPECT_FALSE(m_window->Parts().copyAction->isEnabled());
    EXPECT_TRUE(m_window->Parts().selectAllAction->isEnabled());
    Key(ViewWidget(), Qt::Key_A);
    ASSERT_TRUE(View().SelectionExists());
    EXPECT_TRUE(m_window->Parts().copyAction->isEnabled());
    Key(ViewWidget(), Qt::Key_C);
    const QStringList formats = ClipboardFormats();
    // Ctrl+C puts five formats on the clipboard in this order: the view's own format, plain text
    // in two forms and RTF under two MIME types.
    EXPECT_EQ(formats, (QStringList{"application/x-vellum-rvf", "text/plain", "text/plain;charset=utf-8", "text/rtf",
                                    "application/rtf"}));
    EXPECT_EQ(ClipboardText().toStdString(), ViewText());
    // The sample's first snapshot contains 购物清单, so the copy carries real text rather than an
    // empty selection.
    EXPECT_NE(ClipboardText().indexOf(QString::fromUtf8("购物清单")), -1);
    EXPECT_TRUE(m_sink.errors.empty());
}

TEST_F(CopyActionsTest, CtrlInsertInTheView)
{
    Choose(0, 0, 0);
    Focus(ViewWidget());
    Key(ViewWidget(), Qt::Key_A);
    // Ctrl+Insert copies the same text as Ctrl+C.
    Key(ViewWidget(), Qt::Key_Insert);
    EXPECT_EQ(ClipboardText().toStdString(), ViewText());
}

TEST_F(CopyActionsTest, TheListsCopyNothing)
{
    Choose(0, 0, 0);
    // Each list in turn takes the focus; with focus on a list, both actions are off and neither
    // key copies or selects.
    for (QListWidget* list : {m_window->Parts().groupList, m_window->Parts().notebookList, m_window->Parts().snapshotList}) {
        SCOPED_TRACE(list->objectName().toStdString());
        Focus(list);
        ASSERT_GE(list->currentRow(), 0);
        EXPECT_FALSE(m_window->Parts().copyAction->isEnabled());
        EXPECT_FALSE(m_window->Parts().selectAllAction->isEnabled());
        for (Qt::Key key : {Qt::Key_C, Qt::Key_Insert, Qt::Key_A})
            Key(list, key);
        // The sentinel is still there, so none of Ctrl+C, Ctrl+Insert or Ctrl+A copied anything.
        EXPECT_EQ(ClipboardText().toStdString(), "sentinel");
        EXPECT_FALSE(View().SelectionExists());
        // Ctrl+A does not select every item in the list either; one item stays selected.
        EXPECT_EQ(list->selectedItems().size(), 1);
    }
}

TEST_F(CopyActionsTest, CountEditCopiesItsSelectedText)
{
    QLineEdit* edit = m_window->Parts().countEdit;
    Focus(edit);
    EXPECT_FALSE(m_window->Parts().copyAction->isEnabled());
    // Setting text and selection sends no focus change, so UpdateForFocus is called to bring the
    // actions' states up to date.
    edit->setText("12345");
    // The selection starts at index 1 and is 3 long, so "234" of "12345" is what Copy takes.
    edit->setSelection(1, 3);
    m_window->Parts().actionList->UpdateForFocus();
    EXPECT_TRUE(m_window->Parts().copyAction->isEnabled());
    // In the edit, Copy is on with a selection, while Select All stays off.
    EXPECT_FALSE(m_window->Parts().selectAllAction->isEnabled());
    Key(edit, Qt::Key_C);
    EXPECT_EQ(ClipboardText().toStdString(), "234");
    // Ctrl+A is the edit's own.
    Key(edit, Qt::Key_A);
    EXPECT_EQ(edit->selectedText(), "12345");
}

TEST_F(CopyActionsTest, AnEmptyViewSelectsNothing)
{
    // No snapshot is chosen, so the view is empty when it takes the focus.
    Focus(ViewWidget());
    Key(ViewWidget(), Qt::Key_A);
    EXPECT_FALSE(View().SelectionExists());
    EXPECT_FALSE(m_window->Parts().copyAction->isEnabled());
    Key(ViewWidget(), Qt::Key_C);
    EXPECT_EQ(ClipboardText().toStdString(), "sentinel");
}

TEST_F(CopyActionsTest, AFixedControlAndTheMasterSwitch)
{
    Choose(0, 0, 0);
    Focus(m_window->Parts().snapshotList);
    // Giving Select All a fixed control makes it work on the view even while the snapshot list has
    // focus, and using it moves the focus to the view.
    m_window->Parts().selectAllAction->Control = ViewWidget();
    m_window->Parts().actionList->UpdateForFocus();
    EXPECT_TRUE(m_window->Parts().selectAllAction->isEnabled());
    Key(m_window->Parts().snapshotList, Qt::Key_A);
    EXPECT_TRUE(View().SelectionExists());
    EXPECT_EQ(QApplication::focusWidget(), ViewWidget());
    // EnableAll off turns off every action at the next update; turned back on, Disabled on Select
    // All turns off only that action, and Copy comes back.
    ActionLibrary().EnableAll = false;
    m_window->Parts().actionList->UpdateForFocus();
    EXPECT_FALSE(m_window->Parts().selectAllAction->isEnabled());
    EXPECT_FALSE(m_window->Parts().copyAction->isEnabled());
    ActionLibrary().EnableAll = true;
    m_window->Parts().selectAllAction->Disabled = true;
    m_window->Parts().actionList->UpdateForFocus();
    EXPECT_FALSE(m_window->Parts().selectAllAction->isEnabled());
    EXPECT_TRUE(m_window->Parts().copyAction->isEnabled());
}

TEST_F(CopyActionsTest, NoMemoryGoesToTheErrorBox)
{
    Choose(0, 0, 0);
    // Every copy from the view now throws std::bad_alloc.
    View().Edit().OnCopy = [](vellum::TCustomVellum&, platform::ClipboardContent&) { throw std::bad_alloc(); };
    Focus(ViewWidget());
    // Ctrl+A selects first so that Copy is enabled and both copy keys reach the throwing handler.
    Key(ViewWidget(), Qt::Key_A);
    Key(ViewWidget(), Qt::Key_C);
    Key(ViewWidget(), Qt::Key_Insert);
    // Each of the two copies reports "No memory." through the error sink, and the clipboard keeps
    // the sentinel.
    EXPECT_EQ(m_sink.errors, (std::vector<QString>{"No memory.", "No memory."}));
    EXPECT_EQ(ClipboardText().toStdString(), "sentinel");
}

} // namespace
} // namespace wenlocke
