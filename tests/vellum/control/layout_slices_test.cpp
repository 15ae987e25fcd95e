// A document laid out in slices: the control shows its first screens at once and places the
// rest from the layout timer. Whatever happens while slices wait, the end state must be that of
// one whole pass: the same draw items, lines and height, the same scroll unit, range and
// position, and every action done meanwhile must answer as it does over a whole layout. Each
// case runs beside a control that lays the same document out whole.
#include "platform/files.h"
#include "platform/utf8.h"
#include "tests/vellum/compare/compare_test_util.h"
#include "tests/vellum/control/vellum_test_util.h"
#include "vellum/control/comparison_view.h"
#include "vellum/export/text_writer.h"
#include "vellum/layout/layout_dump.h"
#include "vellum/table/table_item_info.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace vellum::testing {
namespace {

using platform::ScrollBarKind;
using platform::VirtualKey;

constexpr int kLayoutTimer = 2;

// Paragraphs of differing lengths, so that lines wrap differently at each width.
std::string WrappingParagraphs(int count)
{
    std::string rvf = kRvfVersion;
    for (int i = 0; i < count; ++i) {
        std::string text = "para " + std::to_string(i);
        for (int w = 0; w < i % 23; ++w)
            text += " word" + std::to_string(w);
        rvf += "0 1 0 0 0 0\r\n" + text + "\r\n";
    }
    return rvf;
}

std::vector<std::string> SampleSnapshots()
{
    std::vector<std::string> files;
    const std::filesystem::path root = std::filesystem::path(WENLOCKE_SOURCE_DIR) / "sample" / "data3";
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root))
        if (entry.is_regular_file() && entry.path().extension() == ".txt")
            files.push_back(entry.path().string());
    std::sort(files.begin(), files.end());
    return files;
}

std::string Selection(const TCustomRVFormattedData& data)
{
    const DrawPosition a = data.Anchor();
    const DrawPosition b = data.Active();
    return "sel=" + std::to_string(a.drawItemNo) + ":" + std::to_string(a.offset) + "-" +
           std::to_string(b.drawItemNo) + ":" + std::to_string(b.offset);
}

// Everything a later action or the eye could tell apart.
std::string EndState(ControlOnWindow& v)
{
    const platform::ScrollBarInfo bar = v.window.GetScrollBar(ScrollBarKind::Vertical);
    return LayoutDump(v.control.RVData()) + "unit=" + std::to_string(v.control.VerticalUnit()) +
           " pos=" + std::to_string(v.control.VertPos()) + " units=" + std::to_string(v.control.DocHeightUnits()) +
           " hpos=" + std::to_string(v.control.HorzPos()) + " bar=" + std::to_string(bar.max) + "," +
           std::to_string(bar.page) + "," + std::to_string(bar.position) + " client=" +
           std::to_string(v.control.ClientSize().cx) + "x" + std::to_string(v.control.ClientSize().cy) + " " +
           Selection(v.control.RVData()) + "\n";
}

// Runs the layout timer until no slice waits; false when it never ends.
bool RunSlices(ControlOnWindow& v)
{
    for (int i = 0; i < 100000 && v.control.LayoutPending(); ++i)
        if (!v.window.FireTimer(kLayoutTimer))
            return false;
    return !v.control.LayoutPending() && !v.window.TimerRunning(kLayoutTimer);
}

// The smallest slices there are: a few items each.
int RunTinySlices(ControlOnWindow& v)
{
    int slices = 0;
    while (!v.control.RVData().ContinueLayout(std::chrono::microseconds(0)))
        ++slices;
    return slices;
}

struct Pair {
    explicit Pair(platform::Size size) : sliced(size), whole(size) { sliced.control.LayoutInSlices = true; }
    void Open(const std::string& rvf)
    {
        sliced.Open(rvf);
        whole.Open(rvf);
    }
    ControlOnWindow sliced;
    ControlOnWindow whole;
};

struct Width {
    platform::Size size;
};

const Width kSizes[] = {{{400, 300}}, {{260, 140}}, {{700, 180}}, {{520, 64}}};

TEST(LayoutSlices, SlicesEndInTheLayoutOfOneWholePass)
{
    RegisterTableItems();
    std::vector<std::pair<std::string, std::string>> documents = {
        {"wrapping paragraphs", WrappingParagraphs(400)},
        {"short lines", RvfParagraphs(300)},
    };
    for (const std::string& path : SampleSnapshots())
        documents.emplace_back(path, platform::ReadWholeFile(path));
    int slicedDocuments = 0;
    std::set<int32_t> slicedKinds; // the kinds of the items in documents laid out in slices
    for (const Width& w : kSizes) {
        for (const auto& [name, rvf] : documents) {
            for (const bool tiny : {false, true}) {
                Pair pair(w.size);
                pair.Open(rvf);
                const bool pending = pair.sliced.control.LayoutPending();
                slicedDocuments += pending ? 1 : 0;
                const TCustomRVData& data = pair.sliced.control.RVData();
                for (int32_t i = 0; pending && i < data.CountItems(); ++i)
                    slicedKinds.insert(data.ItemAt(i)->StyleNo);
                if (tiny && pending)
                    RunTinySlices(pair.sliced);
                ASSERT_TRUE(RunSlices(pair.sliced)) << name;
                EXPECT_EQ(EndState(pair.sliced), EndState(pair.whole)) << name << " at " << w.size.cx << " tiny " << tiny;
            }
        }
    }
    // The synthetic documents wait at every size, and so do the longer samples.
    EXPECT_GT(slicedDocuments, 2 * 2 * int(std::size(kSizes)));
    // Tables, pictures and list paragraphs were among them.
    for (const int32_t kind : {rvsTable, rvsPicture, rvsListMarker})
        EXPECT_TRUE(slicedKinds.count(kind)) << kind;
}

TEST(LayoutSlices, TheFirstScreenPaintsAsAfterAWholePass)
{
    for (const Width& w : kSizes) {
        Pair pair(w.size);
        pair.Open(WrappingParagraphs(400));
        ASSERT_TRUE(pair.sliced.control.LayoutPending());
        const int32_t laid = pair.sliced.control.RVData().LaidOutBottom();
        EXPECT_LT(laid, pair.whole.control.RVData().DocumentHeight());
        EXPECT_EQ(pair.sliced.PaintAll(), pair.whole.PaintAll()) << w.size.cx;
        // The estimate shows a scroll bar, as the whole height does.
        EXPECT_EQ(pair.sliced.control.ClientSize().cx, pair.whole.control.ClientSize().cx);
        EXPECT_TRUE(pair.sliced.control.LayoutPending());
    }
}

struct Action {
    const char* name;
    // Returns what the action answered; the end state is compared apart.
    std::function<std::string(ControlOnWindow&)> run;
};

MouseInput Press(platform::Point at, bool shift = false)
{
    MouseInput input;
    input.at = at;
    input.shift = shift;
    input.leftDown = true;
    return input;
}

const Action kActions[] = {
    {"nothing", [](ControlOnWindow&) { return std::string(); }},
    {"select all",
     [](ControlOnWindow& v) {
         v.control.SelectAll();
         std::string text;
         WriteSelectionUtf8(v.control.RVData(), true, text);
         return Selection(v.control.RVData()) + " " + std::to_string(text.size());
     }},
    {"ctrl+end",
     [](ControlOnWindow& v) {
         v.control.KeyPressed({VirtualKey::End, false, true, false});
         return Selection(v.control.RVData());
     }},
    {"page down three times",
     [](ControlOnWindow& v) {
         for (int i = 0; i < 3; ++i)
             v.control.KeyPressed({VirtualKey::PageDown, false, false, false});
         return std::to_string(v.control.VertPos());
     }},
    {"bar to the bottom",
     [](ControlOnWindow& v) {
         v.control.VScrollInput(ScrollRequest::Bottom);
         return std::to_string(v.control.VertPos());
     }},
    {"bar pressed, thumb dragged to the middle",
     [](ControlOnWindow& v) {
         v.control.BeforeScrollInput();
         v.control.VScrollInput(ScrollRequest::ThumbTrack, v.control.VertMax() / 2);
         return std::to_string(v.control.VertPos());
     }},
    {"wheel five notches",
     [](ControlOnWindow& v) {
         for (int i = 0; i < 5; ++i)
             v.control.WheelNotch(true);
         return std::to_string(v.control.VertPos());
     }},
    {"press, shift+press",
     [](ControlOnWindow& v) {
         v.control.MouseDown(Press({30, 20}));
         v.control.MouseUp(Press({30, 20}));
         v.control.MouseDown(Press({60, v.control.ClientSize().cy - 10}, true));
         v.control.MouseUp(Press({60, v.control.ClientSize().cy - 10}, true));
         return Selection(v.control.RVData());
     }},
    {"triple click",
     [](ControlOnWindow& v) {
         v.control.MouseDown(Press({30, 40}));
         v.control.MouseUp(Press({30, 40}));
         v.control.DoubleClick(Press({30, 40}));
         v.control.TripleClick(Press({30, 40}));
         return Selection(v.control.RVData());
     }},
    {"accessible text of the last line",
     [](ControlOnWindow& v) {
         TextAccess& access = v.control.GetTextAccess();
         const TextSpan line = access.LineAt(access.Length() - 1);
         const DrawPosition at = access.DrawPositionOfChar(access.Length() - 1);
         return std::to_string(line.start) + "-" + std::to_string(line.end) + " " + std::to_string(at.drawItemNo);
     }},
    {"accessible selection near the end",
     [](ControlOnWindow& v) {
         TextAccess& access = v.control.GetTextAccess();
         access.SetSelection(access.Length() - 30, access.Length() - 20);
         return Selection(v.control.RVData());
     }},
    {"items selected far down and scrolled to",
     [](ControlOnWindow& v) {
         TVellumRVData& data = v.control.RVData();
         const int32_t item = data.CountItems() - 40;
         data.SetSelectionFromItems({item, 1}, {item + 2, 3});
         const DrawPosition at = data.ItemToDrawPosition({item, 1});
         data.ScrollToY(data.DrawItems()[at.drawItemNo].Top);
         return Selection(data);
     }},
    {"document scrolled to a y beyond the first screens",
     [](ControlOnWindow& v) {
         v.control.RVData().ScrollToY(3001);
         return std::string();
     }},
    {"hit test below what is laid out",
     [](ControlOnWindow& v) {
         const DrawPosition at = v.control.RVData().HitTest(20, 4000, false);
         return std::to_string(at.drawItemNo) + ":" + std::to_string(at.offset);
     }},
    {"resize",
     [](ControlOnWindow& v) {
         v.window.SetWindowSize({330, 260});
         return std::to_string(v.control.VertPos());
     }},
    {"formatted again",
     [](ControlOnWindow& v) {
         v.control.FormatDocument();
         return std::string();
     }},
};

TEST(LayoutSlices, ActionsWhileSlicesWaitAnswerAsAfterAWholePass)
{
    for (const Action& action : kActions) {
        for (const Width& w : kSizes) {
            Pair pair(w.size);
            pair.Open(WrappingParagraphs(400));
            ASSERT_TRUE(pair.sliced.control.LayoutPending()) << action.name;
            // Some slices ran already.
            pair.sliced.control.RVData().ContinueLayout(std::chrono::microseconds(0));
            const std::string sliced = action.run(pair.sliced);
            ASSERT_TRUE(RunSlices(pair.sliced)) << action.name;
            const std::string whole = action.run(pair.whole);
            EXPECT_EQ(sliced, whole) << action.name << " at " << w.size.cx;
            EXPECT_EQ(EndState(pair.sliced), EndState(pair.whole)) << action.name << " at " << w.size.cx;
        }
    }
}

// Long paragraphs of many lines and then one-line ones, or the other way round: an estimate
// from the first screens is far too high, or far too low.
std::string UnevenParagraphs(bool denseFirst)
{
    std::string dense;
    for (int w = 0; w < 200; ++w)
        dense += "word" + std::to_string(w) + " ";
    std::string rvf = kRvfVersion;
    for (int part = 0; part < 2; ++part) {
        const bool longOnes = (part == 0) == denseFirst;
        for (int i = 0; i < (longOnes ? 300 : 30000); ++i)
            rvf += "0 1 0 0 0 0\r\n" + (longOnes ? dense : "x") + "\r\n";
    }
    return rvf;
}

// Taller than the scroll bar's range at ten pixels a unit: the unit follows the height, first
// the estimate's and in the end the real one's, chosen from the unit the pass began with.
TEST(LayoutSlices, ATallDocumentEndsWithTheUnitAndPositionOfAWholePass)
{
    const std::vector<std::pair<const char*, std::function<void(ControlOnWindow&)>>> steps = {
        {"nothing", [](ControlOnWindow&) {}},
        {"scrolled far down", [](ControlOnWindow& v) { v.control.RVData().ScrollToY(300007); }},
        {"scrolled twice", [](ControlOnWindow& v) {
             v.control.RVData().ScrollToY(5000);
             v.control.RVData().ScrollToY(123457);
         }},
    };
    for (const auto& [name, step] : steps)
      for (const bool denseFirst : {true, false}) {
        Pair pair({400, 300});
        pair.Open(UnevenParagraphs(denseFirst));
        ASSERT_TRUE(pair.sliced.control.LayoutPending()) << name;
        step(pair.sliced);
        const int shownAt = pair.sliced.ScrollPixels();
        const int unitShown = pair.sliced.control.VerticalUnit();
        ASSERT_TRUE(RunSlices(pair.sliced)) << name;
        step(pair.whole);
        EXPECT_GT(pair.whole.control.VerticalUnit(), 10) << name;
        EXPECT_EQ(EndState(pair.sliced), EndState(pair.whole)) << name;
        // While slices ran, the view stood where it stands now, within the unit it had then.
        EXPECT_LE(std::abs(shownAt - pair.whole.ScrollPixels()), std::max(unitShown, pair.whole.control.VerticalUnit()))
            << name;
      }
}

TEST(LayoutSlices, ClearingLoadingAndDestroyingWhileSlicesWait)
{
    // Cleared: nothing waits, the timer stops, and the next document lays out as usual.
    {
        Pair pair({400, 300});
        pair.Open(WrappingParagraphs(400));
        ASSERT_TRUE(pair.sliced.window.TimerRunning(kLayoutTimer));
        pair.sliced.control.ClearDocument();
        EXPECT_FALSE(pair.sliced.control.LayoutPending());
        EXPECT_FALSE(pair.sliced.window.TimerRunning(kLayoutTimer));
        EXPECT_EQ(pair.sliced.control.RVData().DrawItems().Count(), 0);
        pair.sliced.Open(RvfParagraphs(250, "again"));
        pair.whole.Open(RvfParagraphs(250, "again"));
        ASSERT_TRUE(RunSlices(pair.sliced));
        EXPECT_EQ(EndState(pair.sliced), EndState(pair.whole));
    }
    // Another document loaded over it.
    {
        Pair pair({400, 300});
        pair.sliced.Open(WrappingParagraphs(400));
        pair.Open(WrappingParagraphs(300));
        ASSERT_TRUE(RunSlices(pair.sliced));
        EXPECT_EQ(EndState(pair.sliced), EndState(pair.whole));
    }
    // Another style sheet: the waiting layout ends with the sheet it began with.
    {
        Pair pair({400, 300});
        pair.Open(WrappingParagraphs(400));
        TRVStyle other;
        SetupControlStyle(other);
        pair.sliced.control.SetStyle(&other);
        EXPECT_FALSE(pair.sliced.control.LayoutPending());
        pair.whole.control.SetStyle(&other);
        EXPECT_EQ(EndState(pair.sliced), EndState(pair.whole));
        pair.sliced.control.SetStyle(&pair.sliced.style);
        pair.whole.control.SetStyle(&pair.whole.style);
    }
    // Destroyed with slices waiting, with and without its window.
    for (const bool windowFirst : {false, true}) {
        auto view = std::make_unique<ControlOnWindow>(platform::Size{400, 300});
        view->control.LayoutInSlices = true;
        view->Open(WrappingParagraphs(400));
        ASSERT_TRUE(view->control.LayoutPending());
        if (windowFirst)
            view->control.DestroyWnd();
        view.reset();
    }
}

// A comparison of many lines with a few changes far apart, shown in a control.
struct Compared {
    explicit Compared(bool slices) : view(shown.control)
    {
        std::vector<std::u16string> olderLines, newerLines;
        for (int i = 0; i < 500; ++i) {
            const std::u16string line = u"line " + platform::Utf8ToUtf16(std::to_string(i)) + u" of the note";
            olderLines.push_back(line);
            newerLines.push_back(i == 20 || i == 260 || i == 480 ? line + u" changed" : line);
        }
        compare::testing::AddLines(older, olderLines);
        compare::testing::AddLines(newer, newerLines);
        SetupControlStyle(newer.Style());
        shown.control.LayoutInSlices = slices;
        shown.control.OnLayoutDone = [this](TCustomVellum&) { ++layoutsDone; };
        const auto comparison = compare::CompareDocuments(older.data(), newer.data());
        compare::ComparisonStyles marks;
        auto changes = compare::BuildComparisonDocument(*comparison, newer.Style(), target.data(), &marks);
        view.Attach(target.data(), newer.Style(), std::move(marks), std::move(changes));
    }

    ExportDoc older;
    ExportDoc newer;
    ExportDoc target;
    ControlOnWindow shown;
    ComparisonView view;
    int layoutsDone = 0;
};

std::string TicksOf(const ComparisonView& view)
{
    std::string out;
    for (const OverviewTick& tick : view.ChangeTicks())
        out += std::to_string(tick.index) + "@" + std::to_string(tick.at) + " ";
    return out;
}

TEST(LayoutSlices, ChangesSelectedWhileSlicesWait)
{
    for (int index = 0; index < 3; ++index) {
        Compared sliced(true);
        Compared whole(false);
        ASSERT_EQ(sliced.view.ChangeCount(), 3);
        ASSERT_TRUE(sliced.shown.control.LayoutPending());
        // No tick stands where the whole layout would not put it.
        EXPECT_EQ(TicksOf(sliced.view), "");
        ASSERT_TRUE(sliced.view.SelectChange(index));
        ASSERT_TRUE(whole.view.SelectChange(index));
        EXPECT_EQ(Selection(sliced.shown.control.RVData()), Selection(whole.shown.control.RVData())) << index;
        // The change stands where it will stay, within one scroll unit.
        const int32_t shownAt = sliced.shown.ScrollPixels();
        EXPECT_LE(std::abs(shownAt - whole.shown.ScrollPixels()), sliced.shown.control.VerticalUnit()) << index;
        ASSERT_TRUE(RunSlices(sliced.shown));
        EXPECT_EQ(sliced.layoutsDone, 1);
        EXPECT_EQ(whole.layoutsDone, 0);
        EXPECT_EQ(EndState(sliced.shown), EndState(whole.shown)) << index;
        EXPECT_EQ(TicksOf(sliced.view), TicksOf(whole.view));
        EXPECT_NE(TicksOf(sliced.view), "");
    }
}

} // namespace
} // namespace vellum::testing
