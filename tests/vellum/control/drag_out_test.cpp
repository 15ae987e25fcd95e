// Dragging the selection out of the read-only view through the fake drag service: which presses
// begin a drag and which are clicks, the formats offered and their order, how a drag ends, and
// what the data answers after the loop once the view has changed or gone. Three paragraphs of
// "hello world": narrow characters are 6 pixels wide, lines 16 pixels high from y 5, text from
// x 5, so offset k of a line lies at x = 5 + 6 (k - 1).
#include "platform/files.h"
#include "platform/picture.h"
#include "platform/testing/fake_clipboard.h"
#include "platform/testing/fake_drag.h"
#include "tests/platform/printable_bytes.h"
#include "tests/vellum/control/failing_item.h"
#include "vellum/control/drop_source.h"
#include "vellum/table/table_item_info.h"
#include "vellum/vellum_error.h"
#include "vellum_test_util.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace vellum::testing {
namespace {

using platform::DragPayload;
using platform::DropAction;
using platform::FakeDragEnd;
using platform::FakeDragService;

// This is the order a text drag offers its formats: the engine format, RTF under two types, then
// text under two types. The clipboard lists text before RTF.
const std::vector<std::string> kTextTypes = {"application/x-vellum-rvf", "text/rtf", "application/rtf", "text/plain",
                                             "text/plain;charset=utf-8"};

// A point inside character K (1-based) of line LINE, nearer its left edge.
platform::Point At(int k, int line)
{
    return {5 + 6 * (k - 1) + 1, 10 + 16 * line};
}

// The read-only view with a drag service; the service outlives it, as the system's data does.
struct DragView : ControlOnWindow {
    // The constructor sets character selection mode, read-only, a clipboard, the drag service and
    // a white background. It then opens three "hello world" paragraphs and gives the control
    // focus.
    explicit DragView(FakeDragService& service, platform::Size size = {400, 300}) : ControlOnWindow(size), drags(service)
    {
        style.SelectionMode = rvsmChar;
        control.SetReadOnly(true);
        control.SetClipboard(&clipboard);
        control.SetDragService(&drags);
        control.SetColor(platform::Color(0xFFFFFF));
        // Only left-button releases count; a right release adds 0.
        control.OnRVMouseUp = [this](TCustomVellum&, bool right, platform::Point) { ups += right ? 0 : 1; };
        Open(RvfParagraphs(3, "hello world"));
        control.FocusChanged(true);
    }

    void Press(platform::Point at, bool shift = false)
    {
        // The window's pointer state is set before MouseDown, so a request the press queues reads
        // the button as down at the pressed point.
        window.pointer = {at, true, shift, false};
        control.MouseDown(Input(at, shift));
    }
    void Move(platform::Point at)
    {
        // Only the position changes. The button state stays as Press or LostRelease left it.
        window.pointer.at = at;
        control.MouseMove(Input(at, false));
    }
    void Release(platform::Point at)
    {
        window.pointer = {at, false, false, false};
        control.MouseUp(Input(at, false));
    }
    // A selection made with the mouse, from character FROM of line 0 to character TO of line 1.
    void Select(int from, int to)
    {
        // Select(2, 9) gives "sel 0:2-1:9 caret 1:9", the state most cases expect to keep. The
        // queued calls are run and ups is reset, so a case sees only its own requests and
        // releases.
        Press(At(from, 0));
        Move(At(to, 1));
        Release(At(to, 1));
        window.RunQueuedCalls();
        ups = 0;
    }
    // leftDown comes from the window's pointer. After LostRelease, a MouseMove therefore arrives
    // with the button up.
    MouseInput Input(platform::Point at, bool shift) const
    {
        MouseInput input;
        input.at = at;
        input.shift = shift;
        input.leftDown = window.pointer.leftDown;
        return input;
    }

    // "sel A-B caret C", in item positions.
    std::string State()
    {
        // Anchor, active end and caret are draw positions. Each one is turned into item:offset so
        // the expected strings do not depend on layout.
        TRVEditRVData& data = control.EditData();
        auto pos = [&](DrawPosition p) {
            const ItemPosition item = data.DrawToItemPosition(p);
            return std::to_string(item.itemNo) + ":" + std::to_string(item.offset);
        };
        return "sel " + pos(data.Anchor()) + "-" + pos(data.Active()) + " caret " + pos(data.CaretPosition());
    }

    FakeDragService& drags;
    platform::FakeClipboard clipboard;
    int ups = 0; // left-button releases the document handled
};

// ---- Which presses drag -----------------------------------------------------------------------

enum class Ev { Press, ShiftPress, Move, Release, Queued, PointerAt, LostRelease };

struct Step {
    Ev ev;
    platform::Point at;
};

struct PressCase {
    const char* name;
    std::vector<Step> steps; // after selecting 0:2-1:9 with the mouse
    const char* state;
    size_t drags;
    int ups;
};

// Queued runs the calls a press left waiting, which then decide between a drag and a click.
// PointerAt moves the pointer without a move event. LostRelease drops the button without a
// MouseUp.
void Apply(DragView& view, const Step& step)
{
    switch (step.ev) {
    case Ev::Press: view.Press(step.at); break;
    case Ev::ShiftPress: view.Press(step.at, true); break;
    case Ev::Move: view.Move(step.at); break;
    case Ev::Release: view.Release(step.at); break;
    case Ev::Queued: view.window.RunQueuedCalls(); break;
    case Ev::PointerAt: view.window.pointer.at = step.at; break;
    case Ev::LostRelease: view.window.pointer.leftDown = false; break; // a popup or a grab took it
    }
}

TEST(DragOut, WhichPressesStartADrag)
{
    const platform::Point in = At(4, 0);
    const platform::Point far{in.x + 21, in.y + 32};
    const platform::Point near{in.x + 2, in.y + 1}; // 3 pixels: under the distance of 4
    const char* kept = "sel 0:2-1:9 caret 1:9";
    const PressCase cases[] = {
        {"press and release without moving: a click that keeps everything",
         {{Ev::Press, in}, {Ev::Release, in}, {Ev::Queued, {}}}, kept, 0, 1},
        {"the queued request before the release waits; the release is the click",
         {{Ev::Press, in}, {Ev::Queued, {}}, {Ev::Release, in}, {Ev::Queued, {}}}, kept, 0, 1},
        {"a move under the start distance is still a click", {{Ev::Press, in}, {Ev::Queued, {}}, {Ev::Move, near}, {Ev::Release, near}},
         kept, 0, 1},
        {"a move over the distance with the button held drags",
         {{Ev::Press, in}, {Ev::Queued, {}}, {Ev::Move, far}}, kept, 1, 0},
        {"the request finds the pointer gone far already", {{Ev::Press, in}, {Ev::PointerAt, far}, {Ev::Queued, {}}}, kept, 1, 0},
        {"the request finds the button up: a click", {{Ev::Press, in}, {Ev::LostRelease, {}}, {Ev::Queued, {}}}, kept, 0, 1},
        {"a move with the button up: a click", {{Ev::Press, in}, {Ev::Queued, {}}, {Ev::LostRelease, {}}, {Ev::Move, far}},
         kept, 0, 1},
        {"Shift+press extends instead", {{Ev::ShiftPress, At(4, 1)}, {Ev::Release, At(4, 1)}, {Ev::Queued, {}}},
         "sel 0:2-1:4 caret 1:4", 0, 1},
        {"a press at the selection's first position drags", {{Ev::Press, At(2, 0)}, {Ev::Move, far}}, kept, 1, 0},
        {"a press at its last position drags", {{Ev::Press, At(9, 1)}, {Ev::Move, far}}, kept, 1, 0},
        {"a press just before it collapses it", {{Ev::Press, At(1, 0)}, {Ev::Move, far}, {Ev::Release, far}},
         "sel 0:1-2:8 caret 2:8", 0, 1},
        {"a press inside it, left of the margin, selects the line", {{Ev::Press, {2, 26}}, {Ev::Release, {2, 26}}},
         "sel 1:1-1:12 caret 1:12", 0, 1},
        {"a press beside a selected line's end is not over it", {{Ev::Press, {300, 10}}, {Ev::Release, {300, 10}}},
         "sel 0:12-0:12 caret 0:12", 0, 1},
    };
    // Each case uses a fresh service and view, so the drag counts start at zero.
    for (const PressCase& c : cases) {
        SCOPED_TRACE(c.name);
        FakeDragService service;
        DragView view(service);
        view.Select(2, 9);
        for (const Step& step : c.steps)
            Apply(view, step);
        // A request still queued finds the press already settled.
        view.window.RunQueuedCalls();
        EXPECT_EQ(view.State(), c.state);
        EXPECT_EQ(service.Drags().size(), c.drags);
        EXPECT_EQ(view.ups, c.ups);
        // After every case no press is left waiting to become a drag.
        EXPECT_FALSE(view.control.EditData().DragPending());
    }
}

// Both with rvoDisallowDrag and with no service, a press inside the selection starts a new mouse
// selection. It runs from 0:4 to At(12, 1), whose x of 71 is offset 12.
TEST(DragOut, NoDragWhenDisallowedOrWithoutAService)
{
    for (bool disallow : {true, false}) {
        SCOPED_TRACE(disallow);
        FakeDragService service;
        DragView view(service);
        view.Select(2, 9);
        if (disallow)
            view.control.SetOptions(view.control.Options() | OptionBit<TRVOptions>(rvoDisallowDrag));
        else
            view.control.SetDragService(nullptr);
        view.Press(At(4, 0));
        view.Move(At(12, 1));
        view.Release(At(12, 1));
        EXPECT_EQ(view.State(), "sel 0:4-1:12 caret 1:12");
        EXPECT_TRUE(service.Drags().empty());
    }
}

// Over the selection the pointer is the arrow while a drag could start there; elsewhere, and
// while selecting, the view's I-beam.
TEST(DragOut, TheArrowOverADraggableSelection)
{
    const struct {
        const char* name;
        platform::Point at;
        bool disallow;
        CursorId shape;
    } rows[] = {
        {"inside", At(4, 0), false, crArrow},
        {"at its first position", At(2, 0), false, crArrow},
        {"before it", At(1, 0), false, crIBeam},
        {"beside a selected line's end", {300, 10}, false, crIBeam},
        {"inside with dragging off", At(4, 0), true, crIBeam},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        FakeDragService service;
        DragView view(service);
        // I-beam is the control's own cursor, so the non-draggable rows expect the view's cursor
        // rather than a default.
        view.control.Cursor = crIBeam;
        view.Select(2, 9);
        if (row.disallow)
            view.control.SetOptions(view.control.Options() | OptionBit<TRVOptions>(rvoDisallowDrag));
        view.Move(At(5, 2));
        view.Move(row.at);
        EXPECT_EQ(view.window.PointerShape(), row.shape);
    }
}

// ---- The drag ---------------------------------------------------------------------------------

// Starts a drag of the selection 0:2-1:9 by pressing inside it and moving away.
void DragFromSelection(DragView& view)
{
    // The press at At(4, 0) lies inside the selection. At(20, 2) is far beyond the start distance,
    // so the move starts the drag.
    view.Select(2, 9);
    view.Press(At(4, 0));
    view.Move(At(20, 2));
}

TEST(DragOut, ATextSelectionOffersEngineRtfAndTextForCopying)
{
    FakeDragService service;
    DragView view(service);
    DragFromSelection(view);
    ASSERT_EQ(service.Drags().size(), 1u);
    EXPECT_EQ(service.Drags()[0].formats, kTextTypes);
    // The read-only view offers only Copy, and the finished drag reports Copy.
    EXPECT_EQ(service.Drags()[0].allowed, uint8_t(DropAction::Copy));
    EXPECT_EQ(service.Drags()[0].result, DropAction::Copy);
}

TEST(DragOut, EndingsLeaveTheViewAsItWas)
{
    const struct {
        FakeDragEnd end;
        DropAction result;
    } rows[] = {{FakeDragEnd::Drop, DropAction::Copy},
                {FakeDragEnd::Cancel, DropAction::None},
                {FakeDragEnd::Refuse, DropAction::None},
                {FakeDragEnd::DropOnSource, DropAction::None}};
    for (const auto& row : rows) {
        SCOPED_TRACE(int(row.end));
        FakeDragService service;
        // The script decides how the loop ends and which type the target asks for during it.
        service.script.end = row.end;
        service.script.requests = {"text/plain"};
        DragView view(service);
        view.Select(2, 9);
        const std::string painted = view.PaintAll();
        view.Press(At(4, 0));
        view.Move(At(20, 2));
        ASSERT_EQ(service.Drags().size(), 1u);
        EXPECT_EQ(service.Drags()[0].result, row.result);
        EXPECT_EQ(service.Drags()[0].received.at("text/plain").Bytes(), "ello world\nhello wo");
        EXPECT_EQ(view.State(), "sel 0:2-1:9 caret 1:9");
        EXPECT_EQ(view.control.RVData().CountItems(), 3);
        // Whatever the ending, the view paints the same as before the drag, and the drag source
        // and state are released.
        EXPECT_EQ(view.PaintAll(), painted);
        EXPECT_EQ(view.control.EditData().DragSource(), nullptr);
        EXPECT_FALSE(view.control.EditData().Dragging());
    }
}

TEST(DragOut, DuringTheLoopNoSecondDragAndNoAutoScroll)
{
    FakeDragService service;
    DragView view(service);
    bool timerDuring = true;
    bool canStart = true;
    bool madeSecond = true;
    size_t queuedBefore = 0;
    size_t queuedAfter = 99;
    // This runs inside the loop. It records whether timer 1 runs and whether a second drag could
    // start or be made, and queue counts around a press.
    service.script.during = [&] {
        timerDuring = view.window.TimerRunning(1);
        TVellumRVData& data = view.control.RVData();
        canStart = data.CanStartDrag();
        // allowed starts nonzero, so the check sees whether MakeDragSource cleared it as well as
        // returning null.
        platform::DropActions allowed = 7;
        madeSecond = data.MakeDragSource(allowed) != nullptr || allowed != 0;
        queuedBefore = view.window.QueuedCalls();
        view.Press(At(5, 0));
        queuedAfter = view.window.QueuedCalls();
    };
    DragFromSelection(view);
    EXPECT_FALSE(timerDuring);
    EXPECT_FALSE(canStart);
    EXPECT_FALSE(madeSecond);
    EXPECT_EQ(queuedAfter, queuedBefore);
    EXPECT_EQ(service.Drags().size(), 1u);
    // After the loop dragging is allowed again.
    EXPECT_TRUE(view.control.RVData().CanStartDrag());
}

TEST(DragOut, AnErrorInTheLoopStillEndsTheDrag)
{
    FakeDragService service;
    DragView view(service);
    // The error leaves the loop and reaches the caller, and the drag source and state are still
    // released.
    service.script.during = [] { throw EVellumError("lost"); };
    EXPECT_THROW(DragFromSelection(view), EVellumError);
    EXPECT_EQ(view.control.EditData().DragSource(), nullptr);
    EXPECT_FALSE(view.control.EditData().Dragging());
    EXPECT_TRUE(view.control.RVData().CanStartDrag());
}

// ---- The data after the loop ------------------------------------------------------------------

struct LaterCase {
    const char* name;
    std::function<void(std::unique_ptr<DragView>&)> change;
    bool answers; // whether requests still answer
};

TEST(DragOut, RequestsAfterTheLoopAnswerOnlyWhileNothingChanged)
{
    // Requests made after the loop answer only while the document, layout and selection are
    // unchanged. Even reopening the same text makes them empty, so the check is not on the
    // content.
    const LaterCase cases[] = {
        {"nothing changed", [](std::unique_ptr<DragView>&) {}, true},
        {"a repaint and a resize keep the data", [](std::unique_ptr<DragView>& v) {
             v->PaintAll();
             v->window.SetWindowSize({420, 300});
         }, true},
        {"the document was cleared", [](std::unique_ptr<DragView>& v) { v->control.ClearDocument(); }, false},
        {"another snapshot was opened", [](std::unique_ptr<DragView>& v) {
             v->control.ClearDocument();
             v->Open(RvfParagraphs(3, "hello world"));
         }, false},
        {"laid out in full again", [](std::unique_ptr<DragView>& v) { v->control.FormatDocument(); }, false},
        {"a click moved the selection", [](std::unique_ptr<DragView>& v) {
             v->Press(At(3, 2));
             v->Release(At(3, 2));
         }, false},
        {"Select All", [](std::unique_ptr<DragView>& v) { v->control.SelectAll(); }, false},
        {"the view was destroyed", [](std::unique_ptr<DragView>& v) { v.reset(); }, false},
    };
    for (const LaterCase& c : cases) {
        SCOPED_TRACE(c.name);
        FakeDragService service;
        auto view = std::make_unique<DragView>(service);
        DragFromSelection(*view);
        c.change(view);
        // Every offered type must answer, or none must.
        for (const std::string& type : kTextTypes) {
            SCOPED_TRACE(type);
            EXPECT_EQ(service.AskLast(type).Empty(), !c.answers);
        }
        if (c.answers) {
            EXPECT_EQ(service.AskLast("text/plain").Bytes(), "ello world\nhello wo");
        }
    }
}

TEST(DragOut, ATypeNotOfferedAnswersEmpty)
{
    FakeDragService service;
    DragView view(service);
    DragFromSelection(view);
    // None of these was offered: another type, the image type for a text selection, an empty type,
    // and text with another charset. Each answers empty.
    for (const char* type : {"text/html", "image/png", platform::kDragImageType, "", "text/plain;charset=latin1"}) {
        SCOPED_TRACE(type);
        EXPECT_TRUE(service.AskLast(type).Empty());
    }
}

// Each block is the one Copy places for the same selection.
TEST(DragOut, EachBlockEqualsTheClipboards)
{
    FakeDragService service;
    DragView view(service);
    DragFromSelection(view);
    view.control.CopySelection();
    const platform::ClipboardContent& copied = *view.clipboard.Current();
    for (const std::string& type : kTextTypes) {
        SCOPED_TRACE(type);
        const DragPayload first = service.AskLast(type);
        ASSERT_NE(copied.Find(type), nullptr);
        EXPECT_EQ(first.Bytes(), *copied.Find(type)->bytes);
    }
    const std::string rvf(service.AskLast("application/x-vellum-rvf").Bytes());
    ASSERT_GT(rvf.size(), 4u);
    // The engine block carries the same four-byte little-endian length prefix as the clipboard's.
    const uint32_t length = uint8_t(rvf[0]) | uint8_t(rvf[1]) << 8 | uint8_t(rvf[2]) << 16 | uint32_t(uint8_t(rvf[3])) << 24;
    EXPECT_EQ(length, rvf.size() - 4);
    // rfind from position 0 matches only at the start, so this checks that the block begins with
    // the RTF header.
    EXPECT_EQ(service.AskLast("text/rtf").Bytes().rfind("{\\rtf1", 0), 0u);
}

// ---- Pictures and failing writers ---------------------------------------------------------------

std::string FileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

std::string PictureRecord(const char* klass, const char* corpus)
{
    // As in the copy tests, the corpus file's first byte is dropped. A missing file makes substr
    // throw.
    const std::string body =
        FileBytes(std::string(WENLOCKE_SOURCE_DIR) + "/fuzz/corpus/picture_fuzz/" + corpus).substr(1);
    // The record has no version header. Callers put kRvfVersion or paragraphs before it.
    return "-3 3 0 0 0 0\r\npicture\r\n" + std::string(klass) + "\r\n" + platform::testing::Hex(body) + "\r\n";
}

TEST(DragOut, OneSelectedPictureAddsTheImage)
{
    const struct {
        const char* name;
        std::string rvf;
        bool image;
    } rows[] = {
        {"a bitmap", kRvfVersion + PictureRecord("TBitmap", "bmp_1bit"), true},
        {"a JPEG", kRvfVersion + PictureRecord("TJPEGImage", "jpeg_baseline"), true},
        {"a metafile, played when asked", kRvfVersion + PictureRecord("TMetafile", "wmf_placeable"), true},
        {"text with the picture is no picture", RvfParagraphs(1, "ab") + PictureRecord("TBitmap", "bmp_1bit"), false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        FakeDragService service;
        DragView view(service);
        // The constructor already opened three paragraphs, so the document is cleared before the
        // picture document is opened.
        view.control.ClearDocument();
        ASSERT_TRUE(view.Open(row.rvf));
        view.control.SelectAll();
        // StartDrag is called directly, without the mouse, on the whole document.
        view.control.RVData().StartDrag();
        ASSERT_EQ(service.Drags().size(), 1u);
        std::vector<std::string> expected = kTextTypes;
        // A lone picture adds the image type after the text types. Text together with the picture
        // does not.
        if (row.image)
            expected.push_back(platform::kDragImageType);
        EXPECT_EQ(service.Drags()[0].formats, expected);
        const DragPayload image = service.AskLast(platform::kDragImageType);
        EXPECT_EQ(image.picture != nullptr, row.image);
        if (row.image) {
            view.control.CopySelection();
            std::shared_ptr<const platform::Picture> copied;
            for (const platform::ClipboardFormat& format : view.clipboard.Current()->formats)
                copied = format.picture ? format.picture : copied;
            EXPECT_EQ(image.picture, copied);
            EXPECT_TRUE(image.Bytes().empty());
        }
    }
}

TEST(DragOut, AFailingWriterGivesEmptyData)
{
    FakeDragService service;
    DragView view(service);
    view.control.RVData().InsertItemAt(1, std::make_unique<UnwritableItem>(&view.control.RVData()));
    view.control.FormatDocument();
    view.control.SelectAll();
    // The formats are offered as for any text, even though two writers will fail.
    view.control.RVData().StartDrag();
    ASSERT_EQ(service.Drags().size(), 1u);
    EXPECT_EQ(service.Drags()[0].formats, kTextTypes);
    for (const char* type : {"application/x-vellum-rvf", "text/rtf", "application/rtf"})
        EXPECT_TRUE(service.AskLast(type).Empty()) << type;
    // The item that cannot be written appears as an empty line between the first two paragraphs.
    EXPECT_EQ(service.AskLast("text/plain").Bytes(), "hello world\n\nhello world\nhello world");
}

// ---- Tables ------------------------------------------------------------------------------------

struct CellPoint {
    int32_t row;
    int32_t col;
    int dx; // pixels right of the cell content's left edge
};

// The sample's table: a selection made in it with the mouse, then a press on it that moves away.
TEST(DragOut, ATableSelectionDragsWhatCopyCopies)
{
    const struct {
        const char* name;
        CellPoint from, to, press;
        const char* contains;
        size_t drags;
    } rows[] = {
        {"text inside one cell", {2, 0, 2}, {2, 0, 62}, {2, 0, 22}, "Milk", 1},
        {"a block of two cells", {1, 0, 2}, {1, 1, 2}, {1, 1, 10}, "12.50", 1},
        {"a press in the cell beside the block selects anew", {1, 0, 2}, {1, 1, 2}, {2, 1, 10}, "", 0},
    };
    // The table items are registered before any Open in the loop.
    RegisterTableItems();
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        FakeDragService service;
        DragView view(service, {800, 600});
        view.control.ClearDocument();
        ASSERT_TRUE(view.Open(platform::ReadWholeFile(std::string(WENLOCKE_SOURCE_DIR) + "/sample/data3/3001/20240320100000.txt")));
        TCustomRVFormattedData& data = view.control.RVData();
        TRVTableItemInfo* table = nullptr;
        // This stops at the first item that is a table.
        for (int32_t i = 0; i < data.CountItems() && !table; ++i)
            table = dynamic_cast<TRVTableItemInfo*>(data.ItemAt(i));
        ASSERT_NE(table, nullptr);
        const TRVDrawLineInfo& piece = data.DrawItems()[table->FirstDrawItemNo];
        auto in = [&](const CellPoint& p) {
            const TRVTableCellData& cell = *table->MainCellOf(p.row, p.col).Cell;
            // The point lies dx pixels right of the cell content's left edge and 4 pixels below
            // its top, measured from the table's first draw item.
            return platform::Point{piece.Left + cell.ContentLeft + p.dx, piece.Top + cell.ContentTop + 4};
        };
        view.Press(in(row.from));
        view.Move(in(row.to));
        view.Release(in(row.to));
        view.Press(in(row.press));
        // The move goes 30 pixels right and 30 down, past the start distance, so a press over the
        // selection drags. In the third row the press on cell (2, 1) is outside the block and
        // selects anew, and no drag starts.
        view.Move({in(row.press).x + 30, in(row.press).y + 30});
        ASSERT_EQ(service.Drags().size(), row.drags);
        if (!row.drags)
            continue;
        const std::string text(service.AskLast("text/plain").Bytes());
        EXPECT_NE(text.find(row.contains), std::string::npos) << text;
        view.control.CopySelection();
        // The dragged text must equal what Copy places for the same selection.
        EXPECT_EQ(text, *view.clipboard.Current()->Find("text/plain")->bytes);
    }
}

} // namespace
} // namespace vellum::testing
