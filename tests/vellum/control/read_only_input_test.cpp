// The read-only view under mouse and keys, through the fake window: scripted rows of events
// (press, move, release, double and triple click, keys, timer ticks, focus) on small documents
// laid out on the recording canvas, each row with the state it must leave: the selection in
// item positions (anchor first), the caret's stop, the scroll position in units, the timer and
// the pointer. Narrow characters are 6 pixels wide and ideographs 12; lines are 16 pixels high
// from y 5 and text starts at x 5, so offset k of a line lies at x = 5 + 6 (k - 1).
#include "platform/testing/fake_clipboard.h"
#include "vellum/document/graphic_item_info.h"
#include "vellum/document/custom_item_info.h"
#include "vellum_test_util.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace vellum::testing {
namespace {

using platform::VirtualKey;

// A point inside character K (1-based) of line LINE.
platform::Point At(int k, int line)
{
    return {5 + 6 * (k - 1) + 1, 10 + 16 * line};
}

// Writes each UTF-16 unit low byte first, two bytes per unit, which is the byte layout Text
// expects when its unicode flag is set; surrogate pairs pass through unit by unit.
std::string Utf16Bytes(std::u16string_view text)
{
    std::string out;
    for (char16_t c : text) {
        out += char(c & 0xFF);
        out += char(c >> 8);
    }
    return out;
}

// The control of the main window, read-only with the focus, on a fake window.
struct InputView : ControlOnWindow {
    // Text style 1 gets Jump, so any item built with styleNo 1 becomes a link; the Links tests
    // rely on this. The clipboard member is built before this body runs, so its address is valid
    // when it is handed to the control.
    explicit InputView(platform::Size size = {400, 300}) : ControlOnWindow(size)
    {
        style.DefCodePage = 936;
        style.SelectionMode = rvsmChar;
        style.TextStyles()[1].Jump = true;
        control.SetReadOnly(true);
        control.SetClipboard(&clipboard);
    }

    // Text item TEXT (UTF-16 with UNICODE, else GBK bytes as they are) in text style STYLENO.
    InputView& Text(const std::string& bytes, bool unicode = false, bool newPara = true, int32_t styleNo = 0)
    {
        // Each item goes in at index CountItems(), so items keep the order of the calls that build
        // them.
        auto item = std::make_unique<TRVTextItemInfo>(&control.RVData());
        item->StyleNo = styleNo;
        // With newPara false the item carries rvioContinuesParagraph and joins the previous item's
        // line, as "here" does after "see " in the Links test.
        item->Options = (newPara ? 0 : rvioContinuesParagraph) | (unicode ? rvioUnicodeText : 0);
        control.RVData().InsertItemAt(control.RVData().CountItems(), bytes, std::move(item));
        return *this;
    }
    InputView& Picture(int32_t width, int32_t height)
    {
        // The picture's size is set before insertion; DoubleClicksOnChineseAndPictures places a 20
        // x 20 picture on its own paragraph.
        auto item = std::make_unique<TRVGraphicItemInfo>(&control.RVData());
        item->width = width;
        item->height = height;
        control.RVData().InsertItemAt(control.RVData().CountItems(), std::move(item));
        return *this;
    }
    InputView& Paragraphs(int count, const std::string& text = "hello world")
    {
        // Each copy starts a new paragraph, and each "hello world" (11 characters) fits on one
        // line at the default width, so text offsets run from 1 (before 'h') to 12 (after 'd').
        for (int i = 0; i < count; ++i)
            Text(text);
        return *this;
    }
    // Lays the document out and gives the view the focus.
    void Show()
    {
        // The document is laid out before the focus arrives, so the caret can be placed on a
        // formatted line. Clearing the log afterwards means tests see only what their own events
        // cause.
        control.FormatDocument();
        control.FocusChanged(true);
        window.ClearLog();
    }

    // The fake clipboard records every placement; the refusal and primary-selection tests count
    // those placements.
    platform::FakeClipboard clipboard;
};

std::string ItemPos(const TCustomRVFormattedData& data, DrawPosition pos)
{
    // Text offsets are 1-based (offset 1 lies before the first character), and a picture's offsets
    // are 0 and 1; a position that was never set prints as "-1:0", as the first key case shows.
    const ItemPosition item = data.DrawToItemPosition(pos);
    return std::to_string(item.itemNo) + ":" + std::to_string(item.offset);
}

// "sel A-B caret C top N timer 0|1".
std::string State(InputView& view)
{
    // Anchor, active end and caret all come from the edit data. VertPos is in scroll units, and
    // the timer's state prints as 0 or 1.
    TRVEditRVData& data = view.control.EditData();
    return "sel " + ItemPos(data, data.Anchor()) + "-" + ItemPos(data, data.Active()) + " caret " +
           ItemPos(data, data.CaretPosition()) + " top " + std::to_string(view.control.VertPos()) + " timer " +
           std::to_string(view.window.TimerRunning(1));
}

// ---- Scripts ----------------------------------------------------------------------------------

enum class Ev { Press, Move, Release, Double, Triple, RightPress, RightRelease, Key, Tick, Leave };

// Only Key steps use key, and Key, Tick and Leave steps ignore at.
struct Step {
    Ev ev;
    platform::Point at;
    bool shift = false;
    KeyInput key;
};

// Each factory fills only the fields its event needs. Press alone takes a shift flag, because that
// is how Shift+click is scripted.
Step Press(platform::Point at, bool shift = false) { return {Ev::Press, at, shift, {}}; }
Step Move(platform::Point at) { return {Ev::Move, at, false, {}}; }
Step Release(platform::Point at) { return {Ev::Release, at, false, {}}; }
Step Double(platform::Point at) { return {Ev::Double, at, false, {}}; }
Step Triple(platform::Point at) { return {Ev::Triple, at, false, {}}; }
Step Right(platform::Point at) { return {Ev::RightPress, at, false, {}}; }
Step RightUp(platform::Point at) { return {Ev::RightRelease, at, false, {}}; }
// Shift and Ctrl go into the KeyInput, and its fourth field is always false here, so scripted keys
// never carry Alt; the refusal table builds its Alt chords directly.
Step Key(VirtualKey key, bool shift = false, bool ctrl = false) { return {Ev::Key, {}, shift, {key, shift, ctrl, false}}; }
Step Tick() { return {Ev::Tick, {}, false, {}}; }
Step Leave() { return {Ev::Leave, {}, false, {}}; }

// Runs STEP as the window would deliver it; the fake pointer follows the mouse.
void Apply(InputView& view, const Step& step)
{
    // The first switch updates the fake pointer's left button before the event is delivered.
    // Press, double and triple clicks hold it down and a left release lets it go; right-button
    // events set input.button but leave the left button as it was.
    platform::PointerState& pointer = view.window.pointer;
    MouseInput input;
    input.at = step.at;
    input.shift = step.shift;
    switch (step.ev) {
    case Ev::Press:
    case Ev::Double:
    case Ev::Triple: pointer.leftDown = true; break;
    case Ev::Release: pointer.leftDown = false; break;
    case Ev::RightPress:
    case Ev::RightRelease: input.button = MouseButton::Right; break;
    default: break;
    }
    // Key, Tick and Leave have no position, so the fake pointer stays where the last mouse event
    // left it.
    if (step.ev != Ev::Key && step.ev != Ev::Tick && step.ev != Ev::Leave)
        pointer.at = step.at;
    // Reading the button state back from the fake pointer makes a Move between Press and Release
    // report a held button, which is what turns the move into a drag.
    input.leftDown = pointer.leftDown;
    switch (step.ev) {
    case Ev::Press:
    case Ev::RightPress: view.control.MouseDown(input); break;
    case Ev::Move: view.control.MouseMove(input); break;
    case Ev::Release:
    case Ev::RightRelease: view.control.MouseUp(input); break;
    case Ev::Double: view.control.DoubleClick(input); break;
    case Ev::Triple: view.control.TripleClick(input); break;
    case Ev::Key: view.control.KeyPressed(step.key); break;
    // A tick goes to the window's timer 1 rather than to the control, the same timer State
    // reports; the control learns of it only through that timer.
    case Ev::Tick: view.window.FireTimer(1); break;
    case Ev::Leave: view.control.MouseLeave(); break;
    }
}

struct ScriptCase {
    const char* name;
    std::vector<Step> steps;
    // Written in the format State produces, "sel A-B caret C top N timer 0|1".
    const char* expected; // State() after the last step
};

// Every case gets a fresh view, so no selection, scroll or timer carries over between rows. build
// runs before Show so that the layout covers every item.
void RunScripts(const std::vector<ScriptCase>& cases, const std::function<void(InputView&)>& build)
{
    for (const ScriptCase& c : cases) {
        SCOPED_TRACE(c.name);
        InputView view;
        build(view);
        view.Show();
        for (const Step& step : c.steps)
            Apply(view, step);
        EXPECT_EQ(State(view), c.expected);
    }
}

// ---- Mouse ------------------------------------------------------------------------------------

TEST(ReadOnlyMouse, ClicksDragsAndTheRightButton)
{
    const std::vector<ScriptCase> cases = {
        {"a click places the caret", {Press(At(3, 0)), Release(At(3, 0))}, "sel 0:3-0:3 caret 0:3 top 0 timer 0"},
        {"the timer runs while the button is down", {Press(At(3, 0))}, "sel 0:3-0:3 caret 0:3 top 0 timer 1"},
        {"a drag over two paragraphs", {Press(At(2, 0)), Move(At(9, 1)), Release(At(9, 1))},
         "sel 0:2-1:9 caret 1:9 top 0 timer 0"},
        {"a drag upwards", {Press(At(9, 1)), Move(At(2, 0)), Release(At(2, 0))}, "sel 1:9-0:2 caret 0:2 top 0 timer 0"},
        {"a release elsewhere ends the drag there", {Press(At(2, 0)), Move(At(9, 1)), Release(At(4, 2))},
         "sel 0:2-2:4 caret 2:4 top 0 timer 0"},
        {"a drag beside the text holds to the client area", {Press(At(2, 0)), Move({-50, -50}), Release({-50, -50})},
         "sel 0:2-0:1 caret 0:1 top 0 timer 0"},
        {"Shift+click extends from the anchor", {Press(At(2, 0)), Release(At(2, 0)), Press(At(5, 2), true), Release(At(5, 2))},
         "sel 0:2-2:5 caret 2:5 top 0 timer 0"},
        {"Shift+click without a selection starts one there", {Press(At(5, 2), true), Release(At(5, 2))},
         "sel 2:5-2:5 caret 2:5 top 0 timer 0"},
        {"a right click outside the selection collapses it",
         {Press(At(2, 0)), Move(At(6, 0)), Release(At(6, 0)), Right(At(3, 1)), RightUp(At(3, 1))},
         "sel 1:3-1:3 caret 1:3 top 0 timer 0"},
        {"a right click inside keeps it",
         {Press(At(2, 0)), Move(At(9, 1)), Release(At(9, 1)), Right(At(4, 0)), RightUp(At(4, 0))},
         "sel 0:2-1:9 caret 1:9 top 0 timer 0"},
        {"the left margin takes the whole line", {Press({2, 26}), Release({2, 26})}, "sel 1:1-1:12 caret 1:12 top 0 timer 0"},
        {"a drag down the margin takes lines", {Press({2, 26}), Move({2, 42}), Release({2, 42})},
         "sel 1:1-2:12 caret 2:12 top 0 timer 0"},
        {"a double click selects the word and the release keeps it",
         {Press(At(2, 0)), Release(At(2, 0)), Double(At(2, 0)), Release(At(2, 0))}, "sel 0:1-0:6 caret 0:6 top 0 timer 0"},
        {"a double click on the space selects nothing",
         {Press(At(6, 0)), Release(At(6, 0)), Double(At(6, 0)), Release(At(6, 0))}, "sel 0:6-0:6 caret 0:6 top 0 timer 0"},
        {"a double click on the last letter of a word takes the word",
         {Press(At(11, 1)), Release(At(11, 1)), Double(At(11, 1)), Release(At(11, 1))}, "sel 1:7-1:12 caret 1:12 top 0 timer 0"},
        {"a triple click selects the paragraph",
         {Press(At(2, 1)), Release(At(2, 1)), Double(At(2, 1)), Release(At(2, 1)), Triple(At(2, 1)), Release(At(2, 1))},
         "sel 1:1-1:12 caret 1:12 top 0 timer 0"},
        // x 50 lies halfway between offsets 8 and 9: the earlier wins.
        {"below the text: the last line", {Press({50, 250}), Release({50, 250})}, "sel 2:8-2:8 caret 2:8 top 0 timer 0"},
    };
    // Every case runs on the same three-paragraph document.
    RunScripts(cases, [](InputView& view) { view.Paragraphs(3); });
}

TEST(ReadOnlyMouse, DoubleClicksOnChineseAndPictures)
{
    // Item 0: 你好世界，再见 ok (ideographs 12 pixels wide); item 1: a 20 x 20 picture.
    const std::string chinese = Utf16Bytes(u"你好世界，再见 ok");
    // x = 5 + 24 + 3 = 32, three pixels into the third ideograph, which spans x 29 to 41. The run
    // of seven full-width characters up to the space then gives offsets 1 to 8.
    const platform::Point third{5 + 12 * 2 + 3, 10};
    const std::vector<ScriptCase> cases = {
        {"the whole run up to the space, the full-width comma included",
         {Press(third), Release(third), Double(third), Release(third)}, "sel 0:1-0:8 caret 0:8 top 0 timer 0"},
        {"the picture as one word", {Press({12, 30}), Release({12, 30}), Double({12, 30}), Release({12, 30})},
         "sel 1:0-1:1 caret 1:1 top 0 timer 0"},
        {"no word beside everything", {Press({300, 30}), Release({300, 30}), Double({300, 30}), Release({300, 30})},
         "sel 1:1-1:1 caret 1:1 top 0 timer 0"},
    };
    // The text is passed as UTF-16 with the unicode flag, followed by the picture on a new
    // paragraph; {12, 30} lies on the picture, and {300, 30} lies right of it, where the caret
    // goes after it (1:1).
    RunScripts(cases, [&](InputView& view) { view.Text(chinese, true).Picture(20, 20); });
}

TEST(ReadOnlyMouse, WordModeDragSnapsToWords)
{
    InputView view;
    // The mode is set before layout and input. In word mode a press inside "hello" and a release
    // inside "world" widen the selection to 0:1 (the word's start) and 1:12 (the word's end).
    view.style.SelectionMode = rvsmWord;
    view.Paragraphs(2);
    view.Show();
    for (const Step& step : {Press(At(2, 0)), Move(At(9, 1)), Release(At(9, 1))})
        Apply(view, step);
    EXPECT_EQ(State(view), "sel 0:1-1:12 caret 1:12 top 0 timer 0");
}

// The vertical speed at each edge of a 300-pixel view, seen as the scroll after one tick from
// unit 50 (10-pixel units); the horizontal speed as the speeds the control keeps.
TEST(ReadOnlyMouse, AutoScrollSpeedsAtTheEdges)
{
    const struct {
        int y;
        int speed;
    } rows[] = {{-21, -10}, {-20, -1}, {-1, -1}, {0, 0}, {300, 0}, {301, 1}, {320, 1}, {321, 10}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.y);
        InputView view;
        view.Paragraphs(200);
        view.Show();
        // The view starts at unit 50, so there is room to scroll both ways by ten units.
        view.control.VertScrollTo(50, true);
        // The press is at mid-view, y 150, and starts the drag and its timer; the Move then sets
        // the speed that the control keeps.
        Apply(view, Press({50, 150}));
        Apply(view, Move({50, row.y}));
        EXPECT_EQ(view.control.ScrollSpeedV(), row.speed);
        EXPECT_EQ(view.control.ScrollSpeedH(), 0);
        Apply(view, Tick());
        // One tick scrolls by exactly the kept speed, in units.
        EXPECT_EQ(view.control.VertPos(), 50 + row.speed);
        // The selection follows the pointer, held inside the view.
        const int y = std::clamp(row.y, 0, 299) + view.ScrollPixels();
        EXPECT_EQ(view.control.RVData().Active().drawItemNo, (y - 5) / 16);
    }
    // AutoScrollSpeed takes a coordinate and the far edge. With edge 384, 404 is 20 past it and
    // gives 1, and 405 is 21 past it and gives 10; below zero the far edge plays no part, so -21
    // gives -10 even with edge 0.
    EXPECT_EQ(AutoScrollSpeed(-1, 384), -1);
    EXPECT_EQ(AutoScrollSpeed(404, 384), 1);
    EXPECT_EQ(AutoScrollSpeed(405, 384), 10);
    EXPECT_EQ(AutoScrollSpeed(-21, 0), -10);
}

TEST(ReadOnlyMouse, TheTimerStops)
{
    // 100 pixels a tick; the release point is held to the view's last row, y 299.
    const std::vector<ScriptCase> cases = {
        {"on the release", {Press({50, 150}), Move({50, 400}), Tick(), Tick(), Release({50, 400})},
         "sel 9:8-30:8 caret 30:8 top 20 timer 0"},
        {"on a tick that finds the button up: the drag ends there",
         {Press({50, 150}), Move({50, 400}), Tick(), {Ev::Release, {50, 400}, false, {}}},
         "sel 9:8-24:8 caret 24:8 top 10 timer 0"},
    };
    // The second row's release goes astray: the pointer comes up without the control hearing.
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        InputView view;
        view.Paragraphs(200);
        view.Show();
        // Only the second row drops its release.
        const bool lost = i == 1;
        for (const Step& step : cases[i].steps) {
            // The release is replaced by lifting the fake button and firing a tick, so the control
            // finds the button up only through the timer and must end the drag there.
            if (lost && step.ev == Ev::Release) {
                view.window.pointer.leftDown = false;
                Apply(view, Tick());
                continue;
            }
            Apply(view, step);
        }
        // Both ways of ending must leave the data no longer selecting, as well as stop the timer.
        EXPECT_FALSE(view.control.RVData().IsSelecting());
        EXPECT_EQ(State(view), cases[i].expected);
    }
    // Clearing the document stops it too.
    InputView view;
    view.Paragraphs(200);
    view.Show();
    Apply(view, Press({50, 150}));
    // The press alone starts the timer, as in the second mouse case.
    ASSERT_TRUE(view.window.TimerRunning(1));
    // ClearDocument during a drag must stop the timer.
    view.control.ClearDocument();
    EXPECT_FALSE(view.window.TimerRunning(1));
}

// ---- Links and the pointer --------------------------------------------------------------------

TEST(ReadOnlyMouse, LinksShowTheHandAndRepaintOnHover)
{
    InputView view;
    // "see " and then a link "here" (text style 1) on one line.
    view.Text("see ").Text("here", false, false, 1).Paragraphs(1);
    view.Show();
    ASSERT_EQ(view.control.RVData().Jumps().size(), 1u);
    int jumps = 0;
    // Adding 1 + id means a call with id 0 counts 1, so a wrong id would change the total.
    view.control.OnJump = [&](TCustomVellum&, int32_t id) { jumps += 1 + id; };
    // At(2, 0) is inside "see", which is plain text and shows the I-beam.
    Apply(view, Move(At(2, 0)));
    EXPECT_EQ(view.window.PointerShape(), crIBeam);
    view.window.ClearLog();
    Apply(view, Move(At(6, 0)));
    EXPECT_EQ(view.window.PointerShape(), crJump);
    EXPECT_EQ(view.control.RVData().HoveredJumpId(), 0);
    // The link's piece (x 29 to 53, y 5 to 21) grown by 5 pixels.
    EXPECT_EQ(view.window.Dump(), "invalidate 24,0,58,26\npointer 101\n");
    view.window.ClearLog();
    // Leaving the link repaints the same rectangle, so the hover highlight is removed.
    Apply(view, Move(At(3, 1)));
    EXPECT_EQ(view.window.Dump(), "invalidate 24,0,58,26\npointer -4\n");
    EXPECT_EQ(view.control.RVData().HoveredJumpId(), -1);
    // Over the margin: the mirrored arrow.
    Apply(view, Move({2, 26}));
    EXPECT_EQ(view.window.PointerShape(), crRVFlipArrow);
    // Leaving forgets the hover.
    Apply(view, Move(At(6, 0)));
    Apply(view, Leave());
    EXPECT_EQ(view.control.RVData().HoveredJumpId(), -1);
    // A click on the link follows it when the program listens, and places the caret.
    Apply(view, Press(At(6, 0)));
    Apply(view, Release(At(6, 0)));
    EXPECT_EQ(jumps, 1);
    EXPECT_EQ(State(view), "sel 1:2-1:2 caret 1:2 top 0 timer 0");
    // Without a listener a click only places the caret; a press that leaves the view and comes
    // back follows nothing either.
    view.control.OnJump = nullptr;
    // At(7, 0) lies inside the link too, one character on, so only the caret moves, to 1:3.
    Apply(view, Press(At(7, 0)));
    Apply(view, Release(At(7, 0)));
    EXPECT_EQ(State(view), "sel 1:3-1:3 caret 1:3 top 0 timer 0");
    view.control.OnJump = [&](TCustomVellum&, int32_t id) { jumps += 1 + id; };
    // The press, then Leave, then the release: the jump is not followed, and jumps stays 1.
    Apply(view, Press(At(6, 0)));
    Apply(view, Leave());
    Apply(view, Release(At(6, 0)));
    EXPECT_EQ(jumps, 1);
}

TEST(ReadOnlyMouse, FullRedrawRepaintsEverythingOnHover)
{
    InputView view;
    // With FullRedraw the first log entry is a bare "invalidate" with no rectangle, instead of the
    // link's rectangle seen in the test above.
    view.style.FullRedraw = true;
    view.Text("see ").Text("here", false, false, 1);
    view.Show();
    Apply(view, Move(At(6, 0)));
    EXPECT_EQ(view.window.Log().front(), "invalidate");
}

// ---- Keys -------------------------------------------------------------------------------------

TEST(ReadOnlyKeys, TheCaretMovesByTheKeyTable)
{
    // On three "hello world" lines, Ctrl+Right first stops at 0:7, the start of "world", and then
    // at 0:12, the end of the piece. Ctrl+Shift+Up from 1:2 goes first to 1:1 and then to 0:1.
    // Left at 1:1 goes to 0:12, not 0:11.
    const std::vector<ScriptCase> cases = {
        {"the caret starts before the first character", {}, "sel -1:0--1:0 caret 0:1 top 0 timer 0"},
        {"Right", {Key(VirtualKey::Right)}, "sel 0:2-0:2 caret 0:2 top 0 timer 0"},
        {"Shift+Right twice selects two characters",
         {Key(VirtualKey::Right, true), Key(VirtualKey::Right, true)}, "sel 0:1-0:3 caret 0:3 top 0 timer 0"},
        {"Right after a selection removes it", {Key(VirtualKey::Right, true), Key(VirtualKey::Right)},
         "sel 0:3-0:3 caret 0:3 top 0 timer 0"},
        {"End, then Right to the next line", {Key(VirtualKey::End), Key(VirtualKey::Right)}, "sel 1:1-1:1 caret 1:1 top 0 timer 0"},
        {"Left at a line's start goes to the end of the line above",
         {Key(VirtualKey::Down), Key(VirtualKey::Home), Key(VirtualKey::Left)}, "sel 0:12-0:12 caret 0:12 top 0 timer 0"},
        {"Left at the document's start stays", {Key(VirtualKey::Left)}, "sel 0:1-0:1 caret 0:1 top 0 timer 0"},
        {"Down keeps the column", {Key(VirtualKey::Right), Key(VirtualKey::Right), Key(VirtualKey::Down)},
         "sel 1:3-1:3 caret 1:3 top 0 timer 0"},
        {"Shift+Down extends", {Key(VirtualKey::Right), Key(VirtualKey::Down, true)}, "sel 0:2-1:2 caret 1:2 top 0 timer 0"},
        {"Ctrl+End and Ctrl+Home", {Key(VirtualKey::End, false, true)}, "sel 2:12-2:12 caret 2:12 top 0 timer 0"},
        {"Shift+Ctrl+End selects to the end", {Key(VirtualKey::End, true, true)}, "sel 0:1-2:12 caret 2:12 top 0 timer 0"},
        {"Shift+Down on the last line goes to its end",
         {Key(VirtualKey::End, false, true), Key(VirtualKey::Home), Key(VirtualKey::Down, true)},
         "sel 2:1-2:12 caret 2:12 top 0 timer 0"},
        {"Ctrl+Right stops at a word's start", {Key(VirtualKey::Right, false, true)}, "sel 0:7-0:7 caret 0:7 top 0 timer 0"},
        {"Ctrl+Right twice: the end of the piece",
         {Key(VirtualKey::Right, false, true), Key(VirtualKey::Right, false, true)}, "sel 0:12-0:12 caret 0:12 top 0 timer 0"},
        {"Ctrl+Right at the end of a piece: the next one",
         {Key(VirtualKey::End), Key(VirtualKey::Right, false, true)}, "sel 1:1-1:1 caret 1:1 top 0 timer 0"},
        {"Ctrl+Left back to a word's start", {Key(VirtualKey::End), Key(VirtualKey::Left, false, true)},
         "sel 0:7-0:7 caret 0:7 top 0 timer 0"},
        {"Ctrl+Shift+Down: the next paragraph", {Key(VirtualKey::Right), Key(VirtualKey::Down, true, true)},
         "sel 0:2-1:1 caret 1:1 top 0 timer 0"},
        {"Ctrl+Shift+Up: this paragraph's start, then the one before",
         {Key(VirtualKey::Down), Key(VirtualKey::Right), Key(VirtualKey::Up, true, true), Key(VirtualKey::Up, true, true)},
         "sel 1:2-0:1 caret 0:1 top 0 timer 0"},
    };
    // Every case starts on the same three-paragraph document with the caret at 0:1.
    RunScripts(cases, [](InputView& view) { view.Paragraphs(3); });
}

TEST(ReadOnlyKeys, ScrollingKeysInALongDocument)
{
    // Sixty one-line paragraphs overflow the 300-pixel view. Up and Down on the first or last line
    // scroll the view to that end without moving the caret; Ctrl+Down scrolls one unit and also
    // leaves the caret alone.
    const std::vector<ScriptCase> cases = {
        {"Up on the first line scrolls to the top and keeps the caret",
         {Key(VirtualKey::Right), Key(VirtualKey::Right), Key(VirtualKey::Down, false, true),
          Key(VirtualKey::Down, false, true), Key(VirtualKey::Up)},
         "sel 0:3-0:3 caret 0:3 top 0 timer 0"},
        {"Shift+Up on the first line goes to its first stop",
         {Key(VirtualKey::Right), Key(VirtualKey::Right), Key(VirtualKey::Up, true)}, "sel 0:3-0:1 caret 0:1 top 0 timer 0"},
        {"Ctrl+Down scrolls one unit, the caret stays", {Key(VirtualKey::Down, false, true)}, "sel -1:0--1:0 caret 0:1 top 1 timer 0"},
        // The probe 3/4 of the 300-pixel view down, y 225, finds line 13 (top 213): it goes to
        // the top of the view, 21 units of 10 pixels down.
        {"Page Down from the top", {Key(VirtualKey::Right), Key(VirtualKey::Right), Key(VirtualKey::PageDown)},
         "sel 13:3-13:3 caret 13:3 top 21 timer 0"},
        {"Page Down twice", {Key(VirtualKey::PageDown), Key(VirtualKey::PageDown)}, "sel 26:1-26:1 caret 26:1 top 42 timer 0"},
        // From y 420 the probe at 195 finds line 11, which scrolls into view at its top.
        {"Page Up back", {Key(VirtualKey::PageDown), Key(VirtualKey::PageDown), Key(VirtualKey::PageUp)},
         "sel 11:1-11:1 caret 11:1 top 18 timer 0"},
        {"Page Up at the top: the document's start", {Key(VirtualKey::Right), Key(VirtualKey::PageUp)},
         "sel 0:1-0:1 caret 0:1 top 0 timer 0"},
        {"Page Down on the last page: the document's end",
         {Key(VirtualKey::End, false, true), Key(VirtualKey::Home), Key(VirtualKey::PageDown)},
         "sel 59:12-59:12 caret 59:12 top 67 timer 0"},
        {"Down on the last line scrolls to the end, the caret stays",
         {Key(VirtualKey::End, false, true), Key(VirtualKey::Home, false, true), Key(VirtualKey::End, false, true),
          Key(VirtualKey::Down)},
         "sel 59:12-59:12 caret 59:12 top 67 timer 0"},
    };
    // Sixty paragraphs, so the last item is 59.
    RunScripts(cases, [](InputView& view) { view.Paragraphs(60); });
}

// Views 0, 1 and 2 pixels high: the page keys finish, each probe on a new line.
TEST(ReadOnlyKeys, PageKeysFinishInViewsOfNoHeight)
{
    // In a view no higher than 2 pixels the page keys' probe falls on the current line; each key
    // must still move to another line and end.
    for (int height : {0, 1, 2}) {
        SCOPED_TRACE(height);
        InputView view({400, height});
        view.Paragraphs(60);
        view.Show();
        // This checks that the window's size reached the control before any keys are pressed.
        ASSERT_EQ(view.control.ClientSize().cy, height);
        Apply(view, Key(VirtualKey::PageDown));
        EXPECT_EQ(view.control.EditData().CaretPosition().drawItemNo, 1);
        Apply(view, Key(VirtualKey::End, false, true));
        Apply(view, Key(VirtualKey::PageUp));
        // Page Up from the last line, 59, must move up at least one line.
        EXPECT_LT(view.control.EditData().CaretPosition().drawItemNo, 59);
    }
}

// "ab" and "cd" on one line: the end of the first piece and the start of the second are one
// place on the screen, and each arrow press moves the caret by one character.
TEST(ReadOnlyKeys, APieceBoundaryIsOneStop)
{
    InputView view;
    // The second piece continues the paragraph, so both pieces sit on one line and the end of "ab"
    // is the same screen spot as the start of "cd" (x 17).
    view.Text("ab").Text("cd", false, false);
    view.Show();
    std::string walk;
    for (VirtualKey key : {VirtualKey::Right, VirtualKey::Right, VirtualKey::Right, VirtualKey::Right,
                           VirtualKey::Left, VirtualKey::Left, VirtualKey::Left}) {
        Apply(view, Key(key));
        // CheckedCaretStop gives the caret's stop, whose x is recorded next to the item position.
        const CaretStop& stop = view.control.EditData().CheckedCaretStop();
        walk += ItemPos(view.control.RVData(), view.control.EditData().CaretPosition()) + "@" + std::to_string(stop.x) + " ";
    }
    // Going right the shared spot shows as 0:3 @17 and the next press goes to 1:2 @23; going left
    // it shows as 1:1 @17. Each press moves 6 pixels, so the boundary is never a stop of its own.
    EXPECT_EQ(walk, "0:2@11 0:3@17 1:2@23 1:3@29 1:2@23 1:1@17 0:2@11 ");
}

TEST(ReadOnlyKeys, RightToLeftSwapsTheArrows)
{
    InputView view;
    // The mode is set before layout. In right-to-left mode Left moves forward from 0:1 to 0:2 and
    // Right moves back.
    view.control.SetBiDiMode(rvbdRightToLeft);
    view.Paragraphs(1);
    view.Show();
    Apply(view, Key(VirtualKey::Left));
    EXPECT_EQ(State(view), "sel 0:2-0:2 caret 0:2 top 0 timer 0");
    Apply(view, Key(VirtualKey::Right));
    EXPECT_EQ(State(view), "sel 0:1-0:1 caret 0:1 top 0 timer 0");
}

// GBK text whose ideographs end in the byte 0x5C, the backslash delimiter: word movement and
// the caret step over whole characters.
TEST(ReadOnlyKeys, WordMovementOverGbkTrailBytes)
{
    InputView view;
    // The bytes are a, b, space, two double-byte ideographs, space, c and d, ten in all, so
    // offsets run from 1 to 11 and the ideographs fill offsets 4 to 8.
    view.Text("ab \xB1\x5C\xB1\x5C cd");
    view.Show();
    std::vector<std::string> stops;
    for (int i = 0; i < 4; ++i) {
        Apply(view, Key(VirtualKey::Right, false, true));
        stops.push_back(ItemPos(view.control.RVData(), view.control.EditData().CaretPosition()));
    }
    // Ctrl+Right stops at the ideographs' start (0:4), at 'c' after the space (0:9) and at the end
    // (0:11), and then stays at the end.
    EXPECT_EQ(stops, (std::vector<std::string>{"0:4", "0:9", "0:11", "0:11"}));
    for (int i = 0; i < 3; ++i) {
        Apply(view, Key(VirtualKey::Left, false, true));
        stops.push_back(ItemPos(view.control.RVData(), view.control.EditData().CaretPosition()));
    }
    // Only the last three stops are compared; Ctrl+Left walks back through 0:9 and 0:4 to the
    // start, 0:1.
    EXPECT_EQ(std::vector<std::string>(stops.begin() + 4, stops.end()), (std::vector<std::string>{"0:9", "0:4", "0:1"}));
    // Right steps over each double-byte character at once.
    Apply(view, Key(VirtualKey::Home));
    std::string walk;
    for (int i = 0; i < 6; ++i) {
        Apply(view, Key(VirtualKey::Right));
        walk += ItemPos(view.control.RVData(), view.control.EditData().CaretPosition()) + " ";
    }
    // Inside the ideographs Right moves two bytes at a time (0:4, 0:6, 0:8), so the caret never
    // lands on a 0x5C trail byte.
    EXPECT_EQ(walk, "0:2 0:3 0:4 0:6 0:8 0:9 ");
    // A double click on the first ideograph takes both: the 0x5C bytes end no word.
    const platform::Point ideograph{5 + 6 * 3 + 2, 10};
    Apply(view, Double(ideograph));
    EXPECT_EQ(State(view), "sel 0:4-0:8 caret 0:8 top 0 timer 0");
}

TEST(ReadOnlyKeys, TheCaretFollowsTheFocus)
{
    InputView view;
    view.Paragraphs(2);
    view.Show();
    EXPECT_EQ(view.window.Caret(), (platform::Rect{5, 5, 6, 21}));
    Apply(view, Key(VirtualKey::Down));
    EXPECT_EQ(view.window.Caret(), (platform::Rect{5, 21, 6, 37}));
    view.control.FocusChanged(false);
    EXPECT_FALSE(view.window.Caret().has_value());
    // Keys still move the caret without the focus; only its display is hidden, and it shows again
    // at x 11 (offset 2) when the focus returns.
    Apply(view, Key(VirtualKey::Right));
    EXPECT_FALSE(view.window.Caret().has_value());
    view.control.FocusChanged(true);
    EXPECT_EQ(view.window.Caret(), (platform::Rect{11, 21, 12, 37}));
    // A narrower view keeps the caret at its character, on the line that holds it now.
    Apply(view, Key(VirtualKey::End));
    // At 60 pixels wide each "hello world" wraps into two lines, so paragraph 1's "world" is the
    // fourth line, at y 53 = 5 + 16 * 3. Its end is at x 5 + 6 * 5 = 35, and the caret keeps item
    // position 1:12.
    view.window.SetWindowSize({60, 300});
    EXPECT_EQ(ItemPos(view.control.RVData(), view.control.EditData().CaretPosition()), "1:12");
    EXPECT_EQ(view.window.Caret(), (platform::Rect{35, 53, 36, 69}));
    // With rvoHideReadOnlyCaret set, ShowCaret shows nothing in a read-only view.
    view.control.EditorOptions |= OptionBit<TRVEditorOptions>(rvoHideReadOnlyCaret);
    view.control.ShowCaret();
    EXPECT_FALSE(view.window.Caret().has_value());
    view.control.EditorOptions &= ~OptionBit<TRVEditorOptions>(rvoHideReadOnlyCaret);
    // The option is cleared first, so the hidden caret after ClearDocument comes from the clearing
    // and not from the option.
    view.control.ClearDocument();
    EXPECT_FALSE(view.window.Caret().has_value());
}

// ---- Every edit refused -----------------------------------------------------------------------

// The document as its items are stored: style, paragraph, flags and bytes of each.
std::string Fingerprint(const TCustomRVData& data)
{
    // Every item's style, paragraph, option bits and raw text bytes go into one string, so any
    // edit to any item shows up as a difference.
    std::string out;
    for (int32_t i = 0; i < data.CountItems(); ++i) {
        const TCustomRVItemInfo& item = *data.ItemAt(i);
        out += std::to_string(item.StyleNo) + "/" + std::to_string(item.ParaNo) + "/" +
               std::to_string(item.Options) + "/" + std::string(item.Text) + "|";
    }
    return out;
}

// Each attempt is a key press through KeyPressed, a typed-text event through TextTyped, or a
// middle click.
enum class Attempt { Key, Typing, Middle };

struct RefusalCase {
    const char* name;
    Attempt attempt;
    KeyInput key;
    // When true the case beeps once even with UseSound off; for other cases a silent style means
    // no beep.
    bool beepsWithoutSound; // undo and redo
};

const std::vector<RefusalCase>& RefusalCases()
{
    // Typing and middle-click rows leave key empty and do not use it.
    static const std::vector<RefusalCase> cases = {
        {"a letter", Attempt::Typing, {}, false},
        {"Space", Attempt::Typing, {}, false},
        {"a Chinese commit", Attempt::Typing, {}, false},
        {"Backspace", Attempt::Key, {VirtualKey::Backspace}, false},
        {"Ctrl+Backspace", Attempt::Key, {VirtualKey::Backspace, false, true}, false},
        {"Delete", Attempt::Key, {VirtualKey::Delete}, false},
        {"Ctrl+Delete", Attempt::Key, {VirtualKey::Delete, false, true}, false},
        {"Enter", Attempt::Key, {VirtualKey::Return}, false},
        {"Shift+Enter", Attempt::Key, {VirtualKey::Return, true}, false},
        {"Ctrl+Enter", Attempt::Key, {VirtualKey::Return, false, true}, false},
        {"Tab", Attempt::Key, {VirtualKey::Tab}, false},
        {"Shift+Tab", Attempt::Key, {VirtualKey::Tab, true}, false},
        {"Ctrl+Tab", Attempt::Key, {VirtualKey::Tab, false, true}, false},
        {"Ctrl+V", Attempt::Key, {VirtualKey::V, false, true}, false},
        {"Ctrl+Shift+V", Attempt::Key, {VirtualKey::V, true, true}, false},
        {"Shift+Insert", Attempt::Key, {VirtualKey::Insert, true}, false},
        {"Ctrl+X", Attempt::Key, {VirtualKey::X, false, true}, false},
        {"Shift+Delete", Attempt::Key, {VirtualKey::Delete, true}, false},
        {"Ctrl+Z", Attempt::Key, {VirtualKey::Z, false, true}, true},
        {"Alt+Backspace", Attempt::Key, {VirtualKey::Backspace, false, false, true}, true},
        {"Ctrl+Shift+Z", Attempt::Key, {VirtualKey::Z, true, true}, true},
        {"Alt+Shift+Backspace", Attempt::Key, {VirtualKey::Backspace, true, false, true}, true},
        {"a middle click", Attempt::Middle, {}, false},
    };
    return cases;
}

TEST(ReadOnlyEdits, EveryEditBeepsAndChangesNothing)
{
    // Every case runs four times: with and without sound, and with no selection or with everything
    // selected.
    for (const RefusalCase& c : RefusalCases()) {
        for (bool sound : {true, false}) {
            for (bool selected : {false, true}) {
                SCOPED_TRACE(std::string(c.name) + (sound ? " sound" : " silent") + (selected ? " selected" : ""));
                InputView view;
                view.style.UseSound = sound;
                view.Paragraphs(2);
                view.Show();
                // The selected variant checks that neither a delete nor a cut removes a full
                // selection.
                if (selected)
                    view.control.SelectAll();
                // The items, the selection and the number of clipboard placements are taken before
                // the attempt, and each must come back unchanged.
                const std::string before = Fingerprint(view.control.RVData());
                const std::string selection = State(view);
                const size_t placements = view.clipboard.Placements().size();
                // The log is cleared so that Beeps counts only the attempt.
                view.window.ClearLog();
                switch (c.attempt) {
                // A refused key must still be reported as handled.
                case Attempt::Key: EXPECT_TRUE(view.control.KeyPressed(c.key)); break;
                case Attempt::Typing: view.control.TextTyped(); break;
                case Attempt::Middle: {
                    MouseInput middle;
                    middle.button = MouseButton::Middle;
                    middle.at = At(2, 0);
                    view.control.MouseDown(middle);
                    view.control.MouseUp(middle);
                    break;
                }
                }
                EXPECT_EQ(Fingerprint(view.control.RVData()), before);
                EXPECT_EQ(State(view), selection);
                EXPECT_EQ(view.clipboard.Placements().size(), placements); // Ctrl+X copies nothing
                // Refusal must not take the focus away.
                EXPECT_TRUE(view.control.Focused());
                // For example, Ctrl+Z beeps once with sound off, while Backspace with sound off
                // gives no beep.
                EXPECT_EQ(view.window.Beeps(), sound || c.beepsWithoutSound ? 1 : 0);
            }
        }
    }
}

TEST(ReadOnlyEdits, KeysThatDoNothing)
{
    // Ctrl+B and F2 are both given as VirtualKey::Other; neither is claimed by the view.
    const KeyInput keys[] = {
        {VirtualKey::Other, false, true}, // Ctrl+B
        {VirtualKey::Insert},
        {VirtualKey::Escape},
        {VirtualKey::Other}, // F2
    };
    for (const KeyInput& key : keys) {
        InputView view;
        view.Paragraphs(2);
        view.Show();
        const std::string before = Fingerprint(view.control.RVData());
        // Unlike the refusals above, these keys return false from KeyPressed, WantsKey refuses
        // them too, and none of them beeps.
        EXPECT_FALSE(view.control.KeyPressed(key));
        EXPECT_FALSE(view.control.WantsKey(key));
        EXPECT_EQ(Fingerprint(view.control.RVData()), before);
        EXPECT_EQ(view.window.Beeps(), 0);
    }
    // A writable editor lets the edits through without a sound (and has nothing to edit here).
    InputView writable;
    // The editor is made writable before any content is built.
    writable.control.SetReadOnly(false);
    writable.Paragraphs(1);
    writable.Show();
    // Ctrl+Z still returns true, with no beep and CanChange true.
    EXPECT_TRUE(writable.control.KeyPressed({VirtualKey::Z, false, true}));
    EXPECT_TRUE(writable.control.CanChange());
    EXPECT_EQ(writable.window.Beeps(), 0);
}

// ---- The primary selection --------------------------------------------------------------------

TEST(ReadOnlyPrimarySelection, FollowsTheMouseSelection)
{
    using platform::ClipboardSelection;
    InputView view;
    // Without this flag the view places nothing on the primary selection, as the last test shows.
    view.clipboard.supportsPrimary = true;
    view.Paragraphs(2);
    view.Show();
    for (const Step& step : {Press(At(3, 0)), Move(At(4, 1)), Release(At(4, 1))})
        Apply(view, step);
    const platform::ClipboardContent* primary = view.clipboard.Current(ClipboardSelection::Primary);
    ASSERT_NE(primary, nullptr);
    ASSERT_EQ(primary->formats.size(), 1u);
    EXPECT_EQ(primary->formats[0].mimeTypes, (std::vector<std::string>{"text/plain", "text/plain;charset=utf-8"}));
    // Rendered when asked, from the selection of that moment.
    EXPECT_EQ(primary->formats[0].render(), "llo world\nhel");
    EXPECT_EQ(view.clipboard.Current(), nullptr) << "the clipboard proper is untouched";
    // A click empties the selection and the primary selection with it.
    Apply(view, Press(At(2, 1)));
    Apply(view, Release(At(2, 1)));
    // The primary entry stays present after a plain click, with no formats.
    EXPECT_TRUE(view.clipboard.Current(ClipboardSelection::Primary)->formats.empty());
    // A double click offers its word; ClearDocument takes it back.
    Apply(view, Double(At(2, 1)));
    // A double click needs no drag to offer its word.
    EXPECT_EQ(view.clipboard.Current(ClipboardSelection::Primary)->formats.at(0).render(), "hello");
    view.control.ClearDocument();
    EXPECT_TRUE(view.clipboard.Current(ClipboardSelection::Primary)->formats.empty());
    // Once another program owns it, the view leaves it alone.
    view.Paragraphs(2);
    view.Show();
    // Shift+End builds a selection, and placements are counted before the primary selection is
    // handed over.
    Apply(view, Key(VirtualKey::End, true));
    const size_t placements = view.clipboard.Placements().size();
    view.clipboard.TakenByOther(ClipboardSelection::Primary);
    // Right collapses the selection, yet nothing new is placed once the primary selection belongs
    // to another program.
    Apply(view, Key(VirtualKey::Right));
    EXPECT_EQ(view.clipboard.Placements().size(), placements);
}

// Another program may paste after the view is gone: it gets nothing, and nothing breaks.
TEST(ReadOnlyPrimarySelection, RenderingAfterTheViewIsGone)
{
    // The view is held by a unique_ptr so it can be destroyed while its render function is still
    // kept.
    auto view = std::make_unique<InputView>();
    view->clipboard.supportsPrimary = true;
    view->Paragraphs(1);
    view->Show();
    Apply(*view, Key(VirtualKey::End, true));
    // auto deduces a non-reference type, so render is a copy that stays usable after the
    // clipboard's entry and the view are gone.
    const auto render = view->clipboard.Current(platform::ClipboardSelection::Primary)->formats.at(0).render;
    EXPECT_EQ(render(), "hello world");
    view.reset();
    // After the view is destroyed the same function returns an empty string.
    EXPECT_EQ(render(), "");
}

TEST(ReadOnlyPrimarySelection, UntouchedWithoutSupport)
{
    InputView view;
    view.Paragraphs(2);
    view.Show();
    // Dragging, double-clicking and clearing would each reach the primary selection if it were
    // supported; here none of them does.
    for (const Step& step : {Press(At(3, 0)), Move(At(4, 1)), Release(At(4, 1)), Double(At(2, 1))})
        Apply(view, step);
    view.control.ClearDocument();
    // No placement of any kind is recorded, not even the empty one that ClearDocument makes in the
    // test above.
    EXPECT_TRUE(view.clipboard.Placements().empty());
}

} // namespace
} // namespace vellum::testing
