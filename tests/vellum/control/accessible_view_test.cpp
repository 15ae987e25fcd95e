// The viewer's accessible interface under Qt's offscreen platform: its text is what the
// command line writes for a snapshot, selection calls select in the view, positions map to
// screen rectangles and back, lines are the lines on screen and words the view's words, loads,
// selection changes and caret moves are announced while accessibility is active, and nothing
// offers editing.
#include "tests/golden_file.h"
#include "tests/platform/qt_test_app.h"
#include "vellum/control/qt/vellum_accessible.h"
#include "vellum/control/qt/vellum_widget.h"
#include "vellum/control/vellum_edit.h"
#include "vellum/document/rv_text_conversion.h"
#include "vellum/export/text_writer.h"

#include <QAccessible>
#include <QAccessibleEvent>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace vellum::testing {
namespace {

const std::string kSample = std::string(WENLOCKE_SOURCE_DIR) + "/sample/data3/1001/20240311081502.txt";

struct AccessibleView {
    AccessibleView()
    {
        platform::testing::EnsureQtApplication();
        control.SetStyle(&style);
        widget = std::make_unique<VellumWidget>(control);
        widget->resize(500, 400);
        widget->show();
        EXPECT_TRUE(control.LoadRvfFile(kSample));
        control.FormatDocument();
        iface = QAccessible::queryAccessibleInterface(widget.get());
        text = iface ? iface->textInterface() : nullptr;
    }
    ~AccessibleView() { widget.reset(); }

    TRVStyle style;
    TVellumEdit control;
    std::unique_ptr<VellumWidget> widget;
    QAccessibleInterface* iface = nullptr;
    QAccessibleTextInterface* text = nullptr;
};

TEST(AccessibleView, TextIsWhatTheCommandLineWrites)
{
    AccessibleView view;
    ASSERT_NE(view.text, nullptr);
    const std::string golden = wenlocke::testing::ReadGoldenFile("export/expected/1001_20240311081502.txt");
    ASSERT_FALSE(golden.empty());
    const QString all = view.text->text(0, view.text->characterCount());
    EXPECT_EQ(all.toStdString(), golden);
    EXPECT_EQ(view.iface->text(QAccessible::Value), all);
    EXPECT_EQ(view.iface->role(), QAccessible::EditableText);
    EXPECT_TRUE(view.iface->state().readOnly);
    EXPECT_EQ(view.iface->editableTextInterface(), nullptr);
    EXPECT_EQ(view.iface->interface_cast(QAccessible::EditableTextInterface), nullptr);
}

TEST(AccessibleView, SelectionCallsSelectInTheView)
{
    AccessibleView view;
    ASSERT_NE(view.text, nullptr);
    EXPECT_EQ(view.text->selectionCount(), 0);
    view.text->setSelection(0, 2, 9);
    EXPECT_EQ(view.text->selectionCount(), 1);
    int start = -1, end = -1;
    view.text->selection(0, &start, &end);
    EXPECT_EQ(start, 2);
    EXPECT_EQ(end, 9);
    EXPECT_EQ(view.text->cursorPosition(), 9);
    const std::string copied = Utf16TextToUtf8(GetSelectionText(view.control.RVData(), true));
    EXPECT_EQ(QString::fromStdString(copied), view.text->text(2, 9));
    view.text->removeSelection(0);
    EXPECT_EQ(view.text->selectionCount(), 0);
    EXPECT_TRUE(GetSelectionText(view.control.RVData(), true).empty());
    view.text->addSelection(0, -1);
    EXPECT_EQ(GetSelectionText(view.control.RVData(), true),
              Utf16ToBytes(view.text->text(0, view.text->characterCount()).toStdU16String()));
}

TEST(AccessibleView, CharacterRectanglesAndPointsAgree)
{
    AccessibleView view;
    ASSERT_NE(view.text, nullptr);
    for (int offset : {0, 1, 3, 8, 12}) {
        const QRect box = view.text->characterRect(offset);
        ASSERT_FALSE(box.isEmpty()) << offset;
        EXPECT_EQ(view.text->offsetAtPoint(box.center() - QPoint(box.width() / 4, 0)), offset) << offset;
    }
    const QRect first = view.text->characterRect(0);
    const QRect second = view.text->characterRect(1);
    EXPECT_EQ(first.top(), second.top());
    EXPECT_LE(first.right(), second.left());
    view.text->scrollToSubstring(view.text->characterCount() - 1, view.text->characterCount());
}

struct SeenEvent {
    QAccessible::Event type;
    int start = 0;
    int end = 0;
    int cursor = 0;
    QString removed{};
    QString inserted{};
};
std::vector<SeenEvent> g_events;

void RecordEvent(QAccessibleEvent* event)
{
    SeenEvent seen{event->type()};
    if (event->type() == QAccessible::TextCaretMoved) {
        seen.cursor = static_cast<QAccessibleTextCursorEvent*>(event)->cursorPosition();
    } else if (event->type() == QAccessible::TextSelectionChanged) {
        auto* selection = static_cast<QAccessibleTextSelectionEvent*>(event);
        seen.start = selection->selectionStart();
        seen.end = selection->selectionEnd();
        seen.cursor = selection->cursorPosition();
    } else if (event->type() == QAccessible::TextUpdated) {
        auto* update = static_cast<QAccessibleTextUpdateEvent*>(event);
        seen.removed = update->textRemoved();
        seen.inserted = update->textInserted();
    }
    g_events.push_back(seen);
}

std::vector<SeenEvent> EventsOf(QAccessible::Event type)
{
    std::vector<SeenEvent> events;
    std::copy_if(g_events.begin(), g_events.end(), std::back_inserter(events),
                 [type](const SeenEvent& e) { return e.type == type; });
    return events;
}

std::vector<int> Cursors(const std::vector<SeenEvent>& events)
{
    std::vector<int> cursors;
    for (const SeenEvent& e : events)
        cursors.push_back(e.cursor);
    return cursors;
}

TEST(AccessibleView, SelectionChangesAndLoadsAreAnnounced)
{
    AccessibleView view;
    ASSERT_NE(view.text, nullptr);
    g_events.clear();
    view.control.SelectAll();
    EXPECT_TRUE(g_events.empty()); // no bridge listens under the offscreen platform
    SetAccessibleEventSink(RecordEvent);
    const QString all = view.text->text(0, view.text->characterCount());
    view.control.SelectAll();
    view.text->setSelection(0, 4, 1);
    view.control.LoadRvfFile(kSample);
    view.control.FormatDocument();
    SetAccessibleEventSink(nullptr);
    const std::vector<SeenEvent> selections = EventsOf(QAccessible::TextSelectionChanged);
    ASSERT_GE(selections.size(), 2u);
    EXPECT_EQ(selections[0].end, all.size());
    EXPECT_EQ(selections[1].start, 1);
    EXPECT_EQ(selections[1].end, 4);
    EXPECT_EQ(selections[1].cursor, 4);
    // The caret went with each selection's active end, and to the start of the new document.
    EXPECT_EQ(Cursors(EventsOf(QAccessible::TextCaretMoved)), (std::vector<int>{int(all.size()), 4, 0}));
    // The load replaces the text (dropping the selection may be announced too).
    const auto updates = std::count_if(g_events.begin(), g_events.end(),
                                       [](const SeenEvent& e) { return e.type == QAccessible::TextUpdated; });
    EXPECT_EQ(updates, 1);
    const auto update = std::find_if(g_events.begin(), g_events.end(),
                                     [](const SeenEvent& e) { return e.type == QAccessible::TextUpdated; });
    ASSERT_NE(update, g_events.end());
    EXPECT_EQ(update->removed, all);
    EXPECT_EQ(update->inserted, all);
}

// The snapshot begins "购物清单", then "更新于 2024-03-11" (positions 6 to 20), each a line of
// its own. Every key that moves the caret is heard, with the caret's position; a key that
// leaves it where it is says nothing.
TEST(AccessibleView, CaretMovesByKeyAreAnnounced)
{
    AccessibleView view;
    ASSERT_NE(view.text, nullptr);
    SetAccessibleEventSink(RecordEvent);
    g_events.clear();
    const std::pair<Qt::Key, Qt::KeyboardModifiers> keys[] = {
        {Qt::Key_Right, Qt::NoModifier}, {Qt::Key_Right, Qt::NoModifier}, {Qt::Key_End, Qt::NoModifier},
        {Qt::Key_Right, Qt::NoModifier}, {Qt::Key_Right, Qt::ShiftModifier}, {Qt::Key_End, Qt::NoModifier},
        {Qt::Key_End, Qt::NoModifier},
    };
    for (const auto& [key, modifiers] : keys)
        QTest::keyClick(view.widget.get(), key, modifiers);
    SetAccessibleEventSink(nullptr);
    EXPECT_EQ(Cursors(EventsOf(QAccessible::TextCaretMoved)), (std::vector<int>{1, 2, 4, 6, 7, 20}));
    // Shift extended the selection, and the move that followed dropped it: both are heard.
    const std::vector<SeenEvent> selections = EventsOf(QAccessible::TextSelectionChanged);
    ASSERT_EQ(selections.size(), 2u);
    EXPECT_EQ(selections[0].start, 6);
    EXPECT_EQ(selections[0].end, 7);
    EXPECT_EQ(view.text->cursorPosition(), 20);
}

TEST(AccessibleView, WordsAreTheViewsWords)
{
    AccessibleView view;
    ASSERT_NE(view.text, nullptr);
    struct Row {
        int offset;
        QAccessible::TextBoundaryType boundary;
        int which; // -1 before, 0 at, 1 after
        const char* text;
        int start, end;
    };
    const Row rows[] = {
        {0, QAccessible::WordBoundary, 0, "购物清单", 0, 4},
        {2, QAccessible::WordBoundary, 1, "\r", 4, 5},
        {11, QAccessible::WordBoundary, 0, "2024", 10, 14},
        {11, QAccessible::WordBoundary, -1, " ", 9, 10},
        {11, QAccessible::WordBoundary, 1, "-", 14, 15},
        {0, QAccessible::WordBoundary, -1, "", -1, -1},
        {8, QAccessible::LineBoundary, 0, "更新于 2024-03-11\r\n", 6, 22},
        {8, QAccessible::LineBoundary, -1, "购物清单\r\n", 0, 6},
        {-1, QAccessible::LineBoundary, 0, "", -1, -1},
    };
    for (const Row& row : rows) {
        int start = -2, end = -2;
        const QString text = row.which < 0   ? view.text->textBeforeOffset(row.offset, row.boundary, &start, &end)
                             : row.which > 0 ? view.text->textAfterOffset(row.offset, row.boundary, &start, &end)
                                             : view.text->textAtOffset(row.offset, row.boundary, &start, &end);
        EXPECT_EQ(text, QString::fromUtf8(row.text)) << row.offset << " " << row.which;
        EXPECT_EQ(start, row.start) << row.offset << " " << row.which;
        EXPECT_EQ(end, row.end) << row.offset << " " << row.which;
    }
    // Other units are Qt's own: a character is a character.
    int start = -2, end = -2;
    EXPECT_EQ(view.text->textAtOffset(1, QAccessible::CharBoundary, &start, &end), QString::fromUtf8("物"));
}

// The long paragraph wraps at this width: each line the interface reports is one row of
// characters on screen, and the next line starts on the row below.
TEST(AccessibleView, LinesAreTheLinesOnScreen)
{
    AccessibleView view;
    ASSERT_NE(view.text, nullptr);
    const QString all = view.text->text(0, view.text->characterCount());
    const int paragraph = all.indexOf(QString::fromUtf8("周末家里"));
    const int paragraphEnd = all.indexOf(QStringLiteral("\r\n"), paragraph);
    ASSERT_GT(paragraph, 0);
    int lines = 0;
    for (int offset = paragraph; offset < paragraphEnd; ++lines) {
        int start = -1, end = -1;
        view.text->textAtOffset(offset, QAccessible::LineBoundary, &start, &end);
        ASSERT_EQ(start, offset);
        ASSERT_GT(end, start);
        const int top = view.text->characterRect(start).top();
        for (int i = start; i < std::min(end, paragraphEnd); ++i)
            EXPECT_EQ(view.text->characterRect(i).top(), top) << i;
        if (end < paragraphEnd) {
            EXPECT_GT(view.text->characterRect(end).top(), top) << end;
        }
        int nextStart = -1, nextEnd = -1;
        view.text->textAfterOffset(offset, QAccessible::LineBoundary, &nextStart, &nextEnd);
        EXPECT_EQ(nextStart, end);
        offset = end;
    }
    EXPECT_GE(lines, 3);
}

// The blinking caret tells assistive tools nothing: its widget is shown once, when the view
// takes the focus, and blinks by being painted or not (twice a second by default); a widget
// shown or hidden is an object shown or hidden to a screen reader.
class ShowCounter : public QObject {
public:
    int count = 0;
    bool eventFilter(QObject*, QEvent* event) override
    {
        count += event->type() == QEvent::Show || event->type() == QEvent::Hide ? 1 : 0;
        return false;
    }
};

TEST(AccessibleView, BlinkingCaretShowsNoObject)
{
    AccessibleView view;
    view.widget->activateWindow();
    view.widget->setFocus();
    QTest::keyClick(view.widget.get(), Qt::Key_Right);
    QTest::qWait(50);
    QWidget* caret = view.widget->CaretWidget();
    ASSERT_TRUE(caret->isVisible());
    ShowCounter counter;
    caret->installEventFilter(&counter);
    bool lit = false;
    bool dark = false;
    for (int i = 0; i < 30; ++i) {
        QTest::qWait(50);
        (caret->autoFillBackground() ? lit : dark) = true;
    }
    caret->removeEventFilter(&counter);
    EXPECT_TRUE(lit && dark); // it still blinks
    EXPECT_EQ(counter.count, 0);
}

} // namespace
} // namespace vellum::testing
