// The Copy and Select All actions and the view's context menu in the window on the bundled
// sample, with Qt's in-process clipboard: captions, shortcuts and enabled states, the keys in
// the view, the lists and the edit boxes, and an empty view.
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
        FormEnvironment environment;
        environment.dataArgument = std::string(WENLOCKE_BIN_DIR) + "/sample";
        environment.workArea = QRect(0, 0, 1280, 1040);
        environment.messages = &m_sink;
        m_form = std::make_unique<TForm1>(std::move(environment));
        m_form->show();
        QApplication::setActiveWindow(m_form.get());
        QGuiApplication::clipboard()->setText(kSentinel);
    }
    void TearDown() override
    {
        if (m_form->PopupMenu1->isVisible())
            m_form->PopupMenu1->close();
        m_form.reset();
    }

    VellumSnapshotView& View() const { return dynamic_cast<VellumSnapshotView&>(*m_form->VellumEdit1); }
    QWidget* ViewWidget() const { return m_form->VellumEdit1->Widget(); }
    void Choose(int group, int notebook, int snapshot)
    {
        m_form->listbox1->setCurrentRow(group);
        m_form->ListBox2->setCurrentRow(notebook);
        m_form->ListBox3->setCurrentRow(snapshot);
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
    std::unique_ptr<TForm1> m_form;
};

TEST_F(CopyActionsTest, CaptionsShortcutsAndMenu)
{
    TForm1& form = *m_form;
    EXPECT_EQ(form.rvActionCopy1->text(), "&Copy");
    EXPECT_EQ(form.rvActionCopy1->shortcuts(), QList<QKeySequence>{QKeySequence(Qt::CTRL | Qt::Key_C)});
    EXPECT_EQ(form.rvActionCopy1->Category, "RVE Edit");
    EXPECT_EQ(form.rvActionCopy1->ImageIndex, 8);
    EXPECT_EQ(form.rvActionSelectAll1->text(), "Select &All");
    EXPECT_EQ(form.rvActionSelectAll1->shortcuts(), QList<QKeySequence>{QKeySequence(Qt::CTRL | Qt::Key_A)});
    EXPECT_EQ(form.rvActionSelectAll1->Category, "RVE Edit");
    // 全选 and 复制 first; the comparison entry with its window-wide key after a separator, then
    // 另存为… after another.
    ASSERT_EQ(form.PopupMenu1->actions().size(), 6);
    EXPECT_EQ(form.PopupMenu1->actions()[0], form.SelectAll1);
    EXPECT_EQ(form.PopupMenu1->actions()[1], form.Copy1);
    EXPECT_TRUE(form.PopupMenu1->actions()[2]->isSeparator());
    EXPECT_EQ(form.PopupMenu1->actions()[3], form.CompareWithPrevious1);
    EXPECT_EQ(form.CompareWithPrevious1->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_D));
    EXPECT_TRUE(form.PopupMenu1->actions()[4]->isSeparator());
    EXPECT_EQ(form.SelectAll1->text(), QString::fromUtf8("全选\tCtrl+A"));
    EXPECT_EQ(form.Copy1->text(), QString::fromUtf8("复制\tCtrl+C"));
    // The entries carry no live shortcut: one key, one action.
    EXPECT_TRUE(form.SelectAll1->shortcut().isEmpty());
    EXPECT_TRUE(form.Copy1->shortcut().isEmpty());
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
    EXPECT_FALSE(m_form->PopupMenu1->isVisible());
    QWidget* client = View().View().Viewport();
    QTest::mousePress(client, Qt::RightButton, Qt::NoModifier, QPoint(50, 50));
    EXPECT_FALSE(m_form->PopupMenu1->isVisible());
    QTest::mouseRelease(client, Qt::RightButton, Qt::NoModifier, QPoint(50, 50));
    QApplication::processEvents();
    EXPECT_TRUE(m_form->PopupMenu1->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), ViewWidget());
    EXPECT_FALSE(m_form->Copy1->isEnabled());
    EXPECT_TRUE(m_form->SelectAll1->isEnabled());
    // 全选 from the menu selects the snapshot, and 复制 follows.
    m_form->PopupMenu1->close();
    m_form->SelectAll1->trigger();
    EXPECT_TRUE(View().SelectionExists());
    EXPECT_TRUE(m_form->Copy1->isEnabled());
    m_form->Copy1->trigger();
    EXPECT_EQ(ClipboardText().toStdString(), ViewText());
}

TEST_F(CopyActionsTest, CtrlAThenCtrlCInTheView)
{
    Choose(0, 0, 0);
    Focus(ViewWidget());
    EXPECT_FALSE(m_form->rvActionCopy1->isEnabled());
    EXPECT_TRUE(m_form->rvActionSelectAll1->isEnabled());
    Key(ViewWidget(), Qt::Key_A);
    ASSERT_TRUE(View().SelectionExists());
    EXPECT_TRUE(m_form->rvActionCopy1->isEnabled());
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
    for (QListWidget* list : {m_form->listbox1, m_form->ListBox2, m_form->ListBox3}) {
        SCOPED_TRACE(list->objectName().toStdString());
        Focus(list);
        ASSERT_GE(list->currentRow(), 0);
        EXPECT_FALSE(m_form->rvActionCopy1->isEnabled());
        EXPECT_FALSE(m_form->rvActionSelectAll1->isEnabled());
        for (Qt::Key key : {Qt::Key_C, Qt::Key_Insert, Qt::Key_A})
            Key(list, key);
        EXPECT_EQ(ClipboardText().toStdString(), "sentinel");
        EXPECT_FALSE(View().SelectionExists());
        EXPECT_EQ(list->selectedItems().size(), 1);
    }
}

TEST_F(CopyActionsTest, Edit2CopiesItsSelectedText)
{
    QLineEdit* edit = m_form->Edit2;
    Focus(edit);
    EXPECT_FALSE(m_form->rvActionCopy1->isEnabled());
    edit->setText("12345");
    edit->setSelection(1, 3);
    m_form->ActionList1->UpdateForFocus();
    EXPECT_TRUE(m_form->rvActionCopy1->isEnabled());
    EXPECT_FALSE(m_form->rvActionSelectAll1->isEnabled());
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
    EXPECT_FALSE(m_form->rvActionCopy1->isEnabled());
    Key(ViewWidget(), Qt::Key_C);
    EXPECT_EQ(ClipboardText().toStdString(), "sentinel");
}

TEST_F(CopyActionsTest, AFixedControlAndTheMasterSwitch)
{
    Choose(0, 0, 0);
    Focus(m_form->ListBox3);
    m_form->rvActionSelectAll1->Control = ViewWidget();
    m_form->ActionList1->UpdateForFocus();
    EXPECT_TRUE(m_form->rvActionSelectAll1->isEnabled());
    Key(m_form->ListBox3, Qt::Key_A);
    EXPECT_TRUE(View().SelectionExists());
    EXPECT_EQ(QApplication::focusWidget(), ViewWidget());
    ActionLibrary().EnableAll = false;
    m_form->ActionList1->UpdateForFocus();
    EXPECT_FALSE(m_form->rvActionSelectAll1->isEnabled());
    EXPECT_FALSE(m_form->rvActionCopy1->isEnabled());
    ActionLibrary().EnableAll = true;
    m_form->rvActionSelectAll1->Disabled = true;
    m_form->ActionList1->UpdateForFocus();
    EXPECT_FALSE(m_form->rvActionSelectAll1->isEnabled());
    EXPECT_TRUE(m_form->rvActionCopy1->isEnabled());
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
