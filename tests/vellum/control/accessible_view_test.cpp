// The viewer's accessible interface under Qt's offscreen platform: its text is what the
// command line writes for a snapshot, selection calls select in the view, positions map to
// screen rectangles and back, loads and selection changes are announced while accessibility is
// active, and nothing offers editing.
#include "app/snapshot_style.h"
#include "tests/platform/qt_test_app.h"
#include "vellum/control/qt/vellum_accessible.h"
#include "vellum/control/qt/vellum_widget.h"
#include "vellum/control/vellum_edit.h"
#include "vellum/document/rv_text_conversion.h"
#include "vellum/export/text_writer.h"

#include <QAccessible>
#include <QAccessibleEvent>

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <vector>

namespace vellum::testing {
namespace {

const std::string kSample = std::string(WENLOCKE_SOURCE_DIR) + "/sample/data3/1001/20240311081502.txt";

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

struct AccessibleView {
    AccessibleView()
    {
        platform::testing::EnsureQtApplication();
        wenlocke::SetupSnapshotStyle(style);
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
    const std::string golden = ReadFile(std::string(WENLOCKE_SOURCE_DIR) +
                                        "/tests/golden/export/expected/1001_20240311081502.txt");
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
    if (event->type() == QAccessible::TextSelectionChanged) {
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
    ASSERT_GE(g_events.size(), 3u);
    EXPECT_EQ(g_events[0].type, QAccessible::TextSelectionChanged);
    EXPECT_EQ(g_events[0].end, all.size());
    EXPECT_EQ(g_events[1].type, QAccessible::TextSelectionChanged);
    EXPECT_EQ(g_events[1].start, 1);
    EXPECT_EQ(g_events[1].end, 4);
    EXPECT_EQ(g_events[1].cursor, 4);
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

} // namespace
} // namespace vellum::testing
