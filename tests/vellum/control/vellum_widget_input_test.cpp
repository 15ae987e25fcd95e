// The read-only view's Qt adapter, offscreen, with real Qt events: a drag from word to word and
// on below the view, scrolled by the adapter's QTimer; the refusal table through QTest keys, an
// input method's commit, a middle click and drops; the window's shortcuts beside the view's own
// keys; the context menu; and errors stopping at the adapter.
#include "platform/testing/recording_canvas.h"
#include "tests/platform/qt_test_app.h"
#include "vellum/control/drop_source.h"
#include "vellum/control/qt/vellum_widget.h"
#include "vellum/control/vellum_edit.h"
#include "widget_window.h"

#include <QAction>
#include <QClipboard>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QTest>
#include <QUrl>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace vellum::testing {
namespace {

const QString kSentinel = QStringLiteral("sentinel");

// Waits, handling events, until DONE holds or five seconds passed; answers DONE.
bool WaitFor(const std::function<bool()>& done)
{
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < 5000)
        QTest::qWait(20);
    return done();
}

class VellumWidgetInputTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        view = MakeWidgetWindow(style, edit, window);
        view->OnError = [this](const std::string& message) { errors.push_back(message); };
        std::string text;
        for (int i = 0; i < 100; ++i)
            text += "alpha beta gamma delta\r\n";
        // The empty line a new editor holds goes first.
        edit.ClearDocument();
        edit.RVData().AppendTextLines(text, 0, 0, 0, false, true, RvTag());
        edit.FormatDocument();
        window->show();
        window->activateWindow();
        view->setFocus();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        QGuiApplication::clipboard()->setText(kSentinel);
    }
    void TearDown() override { window.reset(); }

    QWidget* Client() const { return view->Viewport(); }
    // The client point in the middle of offset OFFSET's character of line LINE's draw item.
    QPoint PointAt(int32_t line, int32_t offset)
    {
        TVellumRVData& data = edit.RVData();
        const TRVDrawLineInfo& d = data.DrawItems()[line];
        const int32_t x = (data.OffsetToX(line, offset) + data.OffsetToX(line, offset + 1)) / 2;
        return {x - data.GetHScrollPos(), d.Top + d.Height / 2 - data.GetVScrollPos()};
    }
    std::string Selection()
    {
        const ItemSelectionBounds b = edit.RVData().GetSelectionInItems(false);
        return std::to_string(b.start.itemNo) + ":" + std::to_string(b.start.offset) + "-" +
               std::to_string(b.end.itemNo) + ":" + std::to_string(b.end.offset);
    }
    std::string Fingerprint()
    {
        std::string out;
        for (int32_t i = 0; i < edit.RVData().CountItems(); ++i)
            out += std::string(edit.RVData().ItemAt(i)->Text) + "/" + std::to_string(edit.RVData().ItemAt(i)->Options) + "|";
        return out;
    }

    TRVStyle style;
    TVellumEdit edit;
    std::unique_ptr<QWidget> window;
    VellumWidget* view = nullptr;
    std::vector<std::string> errors;
};

TEST_F(VellumWidgetInputTest, DragsWordToWordThenScrollsBelowTheView)
{
    // Word mode, as the window's style sheet has it: from inside "beta" of line 0 to inside
    // "gamma" of line 2, both words whole.
    QTest::mousePress(Client(), Qt::LeftButton, Qt::NoModifier, PointAt(0, 8));
    QTest::mouseMove(Client(), PointAt(1, 3));
    QTest::mouseMove(Client(), PointAt(2, 13));
    EXPECT_EQ(Selection(), "0:7-2:17");
    QTest::mouseRelease(Client(), Qt::LeftButton, Qt::NoModifier, PointAt(2, 13));
    EXPECT_EQ(Selection(), "0:7-2:17");
    EXPECT_EQ(edit.VertPos(), 0);
    // Below the view with the button held: the timer scrolls and the selection follows. The
    // press is outside the selection: inside it, it would drag the selection out.
    QTest::mousePress(Client(), Qt::LeftButton, Qt::NoModifier, PointAt(3, 3));
    QMouseEvent below(QEvent::MouseMove, QPointF(50, Client()->height() + 40), Client()->mapToGlobal(QPointF(50, Client()->height() + 40)),
                      Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(Client(), &below);
    EXPECT_EQ(edit.ScrollSpeedV(), 10);
    ASSERT_TRUE(WaitFor([this] { return edit.VertPos() >= 20; }));
    const int32_t active = edit.RVData().GetSelectionInItems(false).end.itemNo;
    EXPECT_GT(active, 10);
    QTest::mouseRelease(Client(), Qt::LeftButton, Qt::NoModifier, QPoint(50, Client()->height() - 1));
    EXPECT_FALSE(edit.AutoScrolling());
    const int stopped = edit.VertPos();
    QTest::qWait(250);
    EXPECT_EQ(edit.VertPos(), stopped);
    EXPECT_TRUE(errors.empty());
}

TEST_F(VellumWidgetInputTest, DoubleAndTripleClicks)
{
    const QPoint beta = PointAt(3, 8);
    QTest::mouseClick(Client(), Qt::LeftButton, Qt::NoModifier, beta);
    QTest::mouseDClick(Client(), Qt::LeftButton, Qt::NoModifier, beta);
    EXPECT_EQ(Selection(), "3:7-3:11");
    // A third press soon after is a triple click: the paragraph.
    QTest::mousePress(Client(), Qt::LeftButton, Qt::NoModifier, beta);
    QTest::mouseRelease(Client(), Qt::LeftButton, Qt::NoModifier, beta);
    EXPECT_EQ(Selection(), "3:1-3:23");
}

TEST_F(VellumWidgetInputTest, KeysMoveTheCaretAndTabStaysInTheView)
{
    QTest::keyClick(view, Qt::Key_Down);
    QTest::keyClick(view, Qt::Key_End, Qt::ShiftModifier);
    EXPECT_EQ(Selection(), "1:1-1:23");
    EXPECT_TRUE(view->CaretWidget()->geometry().width() == 1 || !view->CaretWidget()->isVisible());
    QTest::keyClick(view, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), view);
    QTest::keyClick(view, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), view);
    EXPECT_EQ(view->Beeps(), 2);
}

// The window's Copy and Select All keep Ctrl+C and Ctrl+A; a window shortcut on a key the
// view uses (Ctrl+V here) does not take it from the view.
TEST_F(VellumWidgetInputTest, ShortcutsOfTheWindow)
{
    int copies = 0, selectAlls = 0, pastes = 0;
    auto addAction = [this](QKeySequence key, int& count) {
        auto* action = new QAction(window.get());
        action->setShortcut(key);
        QObject::connect(action, &QAction::triggered, [&count] { ++count; });
        window->addAction(action);
    };
    addAction(QKeySequence(Qt::CTRL | Qt::Key_C), copies);
    addAction(QKeySequence(Qt::CTRL | Qt::Key_A), selectAlls);
    addAction(QKeySequence(Qt::CTRL | Qt::Key_V), pastes);
    QTest::keyClick(view, Qt::Key_C, Qt::ControlModifier);
    QTest::keyClick(view, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(view, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(copies, 1);
    EXPECT_EQ(selectAlls, 1);
    EXPECT_EQ(pastes, 0);
    EXPECT_EQ(view->Beeps(), 1);
}

struct AdapterRefusal {
    const char* name;
    std::function<void(VellumWidgetInputTest&, VellumWidget&)> attempt;
    int beeps; // with sounds on
};

void KeyClick(VellumWidget& view, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, const QString& text = {})
{
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    // As a real key arrives: the shortcut override first, then the press and the release.
    QKeyEvent override(QEvent::ShortcutOverride, key, modifiers, text);
    QApplication::sendEvent(&view, &override);
    QApplication::sendEvent(&view, &press);
    QApplication::sendEvent(&view, &release);
}

void Drop(VellumWidget& view, const char* type, const QByteArray& bytes)
{
    QMimeData data;
    data.setData(type, bytes);
    QDropEvent drop(QPointF(20, 20), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view.Viewport(), &drop);
    QApplication::sendEvent(&view, &drop);
}

// Drags over the view, whatever they carry, its own selection's RVF included: the enter is
// refused even when it arrives accepted, and the document stays as it was, without a beep.
TEST_F(VellumWidgetInputTest, DragsOverTheViewAreRefused)
{
    EXPECT_TRUE(Client()->acceptDrops());
    edit.SelectAll();
    const std::string own(TRVDropSource(edit).Render("application/x-vellum-rvf").Bytes());
    ASSERT_FALSE(own.empty());
    const std::string before = Fingerprint();
    const std::string selection = Selection();
    const struct {
        const char* name;
        std::function<void(QMimeData&)> fill;
    } rows[] = {
        {"text", [](QMimeData& data) { data.setText("dropped"); }},
        {"RTF", [](QMimeData& data) { data.setData("text/rtf", "{\\rtf1 dropped}"); }},
        {"the view's own RVF", [&](QMimeData& data) { data.setData("application/x-vellum-rvf", QByteArray::fromStdString(own)); }},
        {"a file", [](QMimeData& data) { data.setUrls({QUrl::fromLocalFile("/tmp/dropped.txt")}); }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        QMimeData data;
        row.fill(data);
        const QPointF at(20, 20);
        QDragEnterEvent enter(at.toPoint(), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        QDragMoveEvent move(at.toPoint(), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        QDropEvent drop(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        // The enter arrives accepted, as a proposed action would leave it; the view refuses it,
        // so Qt has no target for the move and the drop that follow.
        enter.accept();
        for (QDropEvent* event : {static_cast<QDropEvent*>(&enter), static_cast<QDropEvent*>(&move), &drop}) {
            QApplication::sendEvent(Client(), event);
            EXPECT_FALSE(event->isAccepted()) << int(event->type());
        }
        EXPECT_EQ(Fingerprint(), before);
        EXPECT_EQ(Selection(), selection);
    }
    EXPECT_EQ(view->Beeps(), 0);
    EXPECT_TRUE(errors.empty());
}

TEST_F(VellumWidgetInputTest, EveryEditIsRefused)
{
    using F = std::function<void(VellumWidgetInputTest&, VellumWidget&)>;
    auto key = [](Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier, QString text = {}) -> F {
        return [=](VellumWidgetInputTest&, VellumWidget& view) { KeyClick(view, k, m, text); };
    };
    const Qt::KeyboardModifiers ctrl = Qt::ControlModifier, shift = Qt::ShiftModifier, alt = Qt::AltModifier;
    const std::vector<AdapterRefusal> cases = {
        {"a letter", key(Qt::Key_Q, Qt::NoModifier, "q"), 1},
        {"Space", key(Qt::Key_Space, Qt::NoModifier, " "), 1},
        {"a Chinese commit",
         [](VellumWidgetInputTest&, VellumWidget& view) {
             QInputMethodEvent commit;
             commit.setCommitString(QString::fromUtf8("中文"));
             QApplication::sendEvent(&view, &commit);
             QInputMethodEvent preedit(QString::fromUtf8("zhong"), {});
             QApplication::sendEvent(&view, &preedit);
         },
         1},
        {"Backspace", key(Qt::Key_Backspace, Qt::NoModifier, "\b"), 1},
        {"Ctrl+Backspace", key(Qt::Key_Backspace, ctrl), 1},
        {"Delete", key(Qt::Key_Delete, Qt::NoModifier, "\x7f"), 1},
        {"Ctrl+Delete", key(Qt::Key_Delete, ctrl), 1},
        {"Enter", key(Qt::Key_Return, Qt::NoModifier, "\r"), 1},
        {"Shift+Enter", key(Qt::Key_Return, shift, "\r"), 1},
        {"Ctrl+Enter", key(Qt::Key_Return, ctrl), 1},
        {"keypad Enter", key(Qt::Key_Enter, Qt::KeypadModifier, "\r"), 1},
        {"Tab", key(Qt::Key_Tab, Qt::NoModifier, "\t"), 1},
        {"Shift+Tab", key(Qt::Key_Backtab, shift), 1},
        {"Ctrl+Tab", key(Qt::Key_Tab, ctrl), 1},
        {"Ctrl+V", key(Qt::Key_V, ctrl), 1},
        {"Ctrl+Shift+V", key(Qt::Key_V, ctrl | shift), 1},
        {"Shift+Insert", key(Qt::Key_Insert, shift), 1},
        {"Ctrl+X", key(Qt::Key_X, ctrl), 1},
        {"Shift+Delete", key(Qt::Key_Delete, shift), 1},
        {"Ctrl+Z", key(Qt::Key_Z, ctrl), 1},
        {"Alt+Backspace", key(Qt::Key_Backspace, alt), 1},
        {"Ctrl+Shift+Z", key(Qt::Key_Z, ctrl | shift), 1},
        {"Alt+Shift+Backspace", key(Qt::Key_Backspace, alt | shift), 1},
        {"a middle click with text in the primary selection",
         [](VellumWidgetInputTest&, VellumWidget& view) {
             QGuiApplication::clipboard()->setText(QStringLiteral("pasted"), QClipboard::Selection);
             QTest::mouseClick(view.Viewport(), Qt::MiddleButton, Qt::NoModifier, QPoint(30, 30));
         },
         1},
        {"a drop of text and RTF",
         [](VellumWidgetInputTest&, VellumWidget& view) {
             Drop(view, "text/plain", "dropped");
             Drop(view, "text/rtf", "{\\rtf1 dropped}");
         },
         0},
        {"Ctrl+B", key(Qt::Key_B, ctrl, "\x02"), 0},
        {"Insert", key(Qt::Key_Insert), 0},
        {"Escape", key(Qt::Key_Escape, Qt::NoModifier, "\x1b"), 0},
        {"F2", key(Qt::Key_F2), 0},
    };
    for (const AdapterRefusal& c : cases) {
        for (bool selected : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (selected ? " with a selection" : ""));
            if (selected)
                edit.SelectAll();
            else
                edit.Deselect();
            const std::string before = Fingerprint();
            const std::string selection = Selection();
            const int beeps = view->Beeps();
            c.attempt(*this, *view);
            EXPECT_EQ(Fingerprint(), before);
            EXPECT_EQ(QGuiApplication::clipboard()->text(), kSentinel);
            EXPECT_EQ(QApplication::focusWidget(), view);
            EXPECT_EQ(view->Beeps() - beeps, c.beeps);
            EXPECT_EQ(Selection(), selection);
        }
    }
    // Without sounds only undo and redo beep.
    style.UseSound = false;
    const int beeps = view->Beeps();
    KeyClick(*view, Qt::Key_Q, Qt::NoModifier, "q");
    KeyClick(*view, Qt::Key_V, Qt::ControlModifier);
    KeyClick(*view, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(view->Beeps() - beeps, 1);
    EXPECT_TRUE(errors.empty());
}

TEST_F(VellumWidgetInputTest, TheMenuOpensOnTheRightReleaseAndFromTheKeyboard)
{
    std::vector<QPoint> menus;
    view->OnPopupMenu = [&](const QPoint& at) { menus.push_back(at); };
    QContextMenuEvent mouse(QContextMenuEvent::Mouse, QPoint(40, 40), view->mapToGlobal(QPoint(40, 40)));
    QApplication::sendEvent(view, &mouse);
    EXPECT_TRUE(menus.empty());
    QTest::mousePress(Client(), Qt::RightButton, Qt::NoModifier, QPoint(40, 40));
    EXPECT_TRUE(menus.empty());
    QTest::mouseRelease(Client(), Qt::RightButton, Qt::NoModifier, QPoint(40, 40));
    ASSERT_EQ(menus.size(), 1u);
    EXPECT_EQ(menus[0], Client()->mapToGlobal(QPoint(40, 40)));
    QContextMenuEvent menuKey(QContextMenuEvent::Keyboard, QPoint(10, 10), view->mapToGlobal(QPoint(10, 10)));
    QApplication::sendEvent(view, &menuKey);
    KeyClick(*view, Qt::Key_F10, Qt::ShiftModifier);
    EXPECT_EQ(menus.size(), 3u);
}

// An error a handler raises goes to the window's error box, not through Qt's event loop.
TEST_F(VellumWidgetInputTest, ErrorsStopAtTheAdapter)
{
    edit.OnSelect = [](TCustomVellum&) { throw EVellumError("Invalid caret position. Please contact the developer, if you can reproduce this problem"); };
    QTest::mouseClick(Client(), Qt::LeftButton, Qt::NoModifier, PointAt(0, 3));
    QTest::keyClick(view, Qt::Key_End, Qt::ShiftModifier);
    ASSERT_FALSE(errors.empty());
    EXPECT_EQ(errors.back(), "Invalid caret position. Please contact the developer, if you can reproduce this problem");
}

} // namespace
} // namespace vellum::testing
