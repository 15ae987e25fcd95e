// A comparison shown in the viewer control: plain text copied from it leaves the deleted runs
// out until it is detached, and selecting a change puts the line it starts on in the middle of
// the view, as far as the document's ends allow.
#include "tests/vellum/compare/compare_test_util.h"
#include "vellum/control/comparison_view.h"
#include "vellum/export/text_writer.h"
#include "vellum/table/table_item_info.h"
#include "vellum_test_util.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

namespace vellum::testing {
namespace {

using compare::testing::AddLines;

// A comparison of OLDER with NEWER shown in a control on the fake window.
struct ShownComparison {
    ShownComparison(const std::vector<std::u16string>& olderLines, const std::vector<std::u16string>& newerLines)
        : ShownComparison([&](ExportDoc& doc) { AddLines(doc, olderLines); },
                          [&](ExportDoc& doc) { AddLines(doc, newerLines); })
    {
    }

    ShownComparison(const std::function<void(ExportDoc&)>& fillOlder, const std::function<void(ExportDoc&)>& fillNewer)
        : view(shown.control)
    {
        fillOlder(older);
        fillNewer(newer);
        SetupControlStyle(newer.Style());
        const auto comparison = compare::CompareDocuments(older.data(), newer.data());
        compare::ComparisonStyles marks;
        auto changes = compare::BuildComparisonDocument(*comparison, newer.Style(), target.data(), &marks);
        view.Attach(target.data(), newer.Style(), std::move(marks), std::move(changes));
    }

    std::string CopiedText()
    {
        shown.control.SelectAll();
        std::string utf8;
        EXPECT_TRUE(WriteSelectionUtf8(shown.control.RVData(), true, utf8));
        return utf8;
    }

    ExportDoc older;
    ExportDoc newer;
    ExportDoc target;
    ControlOnWindow shown;
    ComparisonView view;
};

std::string Joined(const std::vector<std::u16string>& lines)
{
    std::string out;
    for (const std::u16string& line : lines)
        out += (out.empty() ? "" : "\n") + platform::ToUtf8(line);
    return out;
}

struct CopyCase {
    const char* name;
    std::vector<std::u16string> older;
    std::vector<std::u16string> newer;
    const char* attached; // plain text copied while the comparison is attached
    const char* detached; // and after it is detached: the deleted runs come back
};

const CopyCase kCopyCases[] = {
    {"one character replaced", {u"台灣好"}, {u"臺灣好"}, "臺灣好", "台臺灣好"},
    {"word deleted", {u"a x b"}, {u"a b"}, "a b", "a x b"},
    {"word inserted", {u"a b"}, {u"a x b"}, "a x b", "a x b"},
    // A deleted paragraph leaves its line, empty.
    {"paragraph deleted", {u"A", u"B", u"C"}, {u"A", u"C"}, "A\n\nC", "A\nB\nC"},
    {"identical", {u"同", u"样"}, {u"同", u"样"}, "同\n样", "同\n样"},
};

TEST(ComparisonView, PlainTextCopyLeavesDeletedRunsOut)
{
    for (const CopyCase& c : kCopyCases) {
        ShownComparison shown(c.older, c.newer);
        EXPECT_EQ(shown.CopiedText(), c.attached) << c.name;
        // Unless a whole line went, what is copied is the newer text.
        if (std::string(c.attached).find("\n\n") == std::string::npos) {
            EXPECT_EQ(shown.CopiedText(), Joined(c.newer)) << c.name;
        }
        shown.view.Detach();
        EXPECT_EQ(shown.CopiedText(), c.detached) << c.name;
    }
}

// The items a comparison's view releases come back whole when it adopts them again: what the
// window does to show a comparison without building it twice.
TEST(ComparisonView, ReleasedItemsAreAdoptedBackWhole)
{
    for (const CopyCase& c : kCopyCases) {
        ShownComparison shown(c.older, c.newer);
        const int32_t items = shown.shown.control.RVData().CountItems();
        ExportDoc kept;
        shown.shown.control.ReleaseDocument(kept.data());
        EXPECT_EQ(shown.shown.control.RVData().CountItems(), 0) << c.name;
        EXPECT_EQ(shown.shown.control.RVData().DrawItems().Count(), 0) << c.name;
        EXPECT_EQ(kept.data().CountItems(), items) << c.name;
        shown.shown.control.AdoptDocument(kept.data());
        shown.shown.control.FormatDocument();
        EXPECT_EQ(kept.data().CountItems(), 0) << c.name;
        EXPECT_EQ(shown.CopiedText(), c.attached) << c.name;
    }
}

TEST(ComparisonView, AttachAndDetachSwapTheStyleSheet)
{
    ShownComparison shown({u"a"}, {u"b"});
    EXPECT_TRUE(shown.view.Attached());
    EXPECT_EQ(shown.shown.control.Style(), &shown.newer.Style());
    EXPECT_TRUE(shown.shown.control.OnPaint);
    shown.view.Detach();
    EXPECT_FALSE(shown.view.Attached());
    EXPECT_EQ(shown.shown.control.Style(), &shown.shown.style);
    EXPECT_FALSE(shown.shown.control.OnPaint);
    EXPECT_EQ(shown.view.ChangeCount(), 0);
}

// LINES lines, each its own, with line CHANGED rewritten in the newer one.
std::pair<std::vector<std::u16string>, std::vector<std::u16string>> LinesWithChange(int lines, int changed)
{
    std::vector<std::u16string> older;
    std::vector<std::u16string> newer;
    for (int i = 0; i < lines; ++i) {
        const std::u16string text = u"line " + platform::FromUtf8(std::to_string(i));
        older.push_back(text);
        newer.push_back(i == changed ? text + u" changed" : text);
    }
    return {older, newer};
}

struct CentreCase {
    const char* name;
    int changedLine;
};

const CentreCase kCentreCases[] = {
    {"first line: the view stays at the top", 0},
    {"a line in the middle", 40},
    {"a line past the middle", 60},
    {"last line: the view goes no further than the end", 99},
};

TEST(ComparisonView, SelectChangeCentresItsLine)
{
    constexpr int kLines = 100;
    for (const CentreCase& c : kCentreCases) {
        const auto [older, newer] = LinesWithChange(kLines, c.changedLine);
        ShownComparison shown(older, newer);
        ASSERT_EQ(shown.view.ChangeCount(), 1) << c.name;
        ASSERT_TRUE(shown.view.SelectChange(0)) << c.name;
        TVellumRVData& data = shown.shown.control.RVData();
        const compare::MarkedChange& change = shown.view.Change(0);
        const ItemSelectionBounds selected = data.GetSelectionInItems(true);
        EXPECT_EQ(selected.start.itemNo, change.start.itemNo) << c.name;
        EXPECT_EQ(selected.start.offset, change.start.offset) << c.name;
        EXPECT_EQ(selected.end.itemNo, change.end.itemNo) << c.name;
        EXPECT_EQ(selected.end.offset, change.end.offset) << c.name;
        const DrawPosition at = data.ItemToDrawPosition(change.start);
        ASSERT_TRUE(at.Valid()) << c.name;
        const auto& line = data.DrawItems()[static_cast<size_t>(at.drawItemNo)];
        const int32_t scroll = shown.shown.ScrollPixels();
        const int32_t client = data.GetClientHeight();
        const int32_t middle = line.Top + line.Height / 2 - scroll;
        const int32_t maxScroll = std::max(0, data.DocumentHeight() - client);
        // The view scrolls in whole vertical units: the line's middle lies in the unit that
        // starts at the client's middle.
        const int32_t unit = shown.shown.control.VerticalUnit();
        if (scroll > 0 && scroll < maxScroll) {
            EXPECT_GE(middle, client / 2) << c.name;
            EXPECT_LT(middle, client / 2 + unit) << c.name;
        }
        else if (scroll == 0)
            EXPECT_LE(middle, client / 2) << c.name;
        else
            EXPECT_GE(middle, client / 2) << c.name;
        // The line is on screen wherever the ends put it.
        EXPECT_GE(line.Top - scroll, 0) << c.name;
        EXPECT_LE(line.Top + line.Height - scroll, client) << c.name;
    }
}

TEST(ComparisonView, SelectChangeOutOfRangeChangesNothing)
{
    const auto [older, newer] = LinesWithChange(100, 50);
    ShownComparison shown(older, newer);
    const int32_t scroll = shown.shown.ScrollPixels();
    for (int index : {-1, 1, 7}) {
        EXPECT_FALSE(shown.view.SelectChange(index)) << index;
        EXPECT_FALSE(shown.shown.control.RVData().SelectionExists(false, true)) << index;
        EXPECT_EQ(shown.shown.ScrollPixels(), scroll) << index;
    }
}

// A line, a price table of two columns whose cells hold TEXTS row by row, and a closing line.
void AddPriceTable(ExportDoc& doc, std::initializer_list<std::u16string_view> texts, std::u16string_view last)
{
    doc.Text(u"价目");
    const auto rows = static_cast<int32_t>(texts.size() / 2);
    auto table = std::make_unique<TRVTableItemInfo>(&doc.data(), rows, 2);
    auto text = texts.begin();
    for (int32_t r = 0; r < rows; ++r) {
        for (int32_t c = 0; c < 2; ++c, ++text) {
            TRVTableCellData& cell = *table->Cells(r, c);
            cell.Clear();
            auto item = std::make_unique<TRVTextItemInfo>(&cell);
            item->Options = rvioUnicodeText;
            cell.InsertItemAt(0, Utf16Bytes(*text), std::move(item));
        }
    }
    doc.data().InsertItemAt(doc.data().CountItems(), std::move(table));
    doc.Text(last);
}

// What next and previous select copies as plain text, and whether the table keeps a selection.
struct TableStop {
    const char* copied;
    bool inTable;
};

// A change inside a table compared cell by cell selects the text of its cell, or the rows it
// added, not the whole table; the next change outside the table takes the selection back out.
TEST(ComparisonView, SelectChangeInATableSelectsItsCell)
{
    ShownComparison shown([](ExportDoc& doc) { AddPriceTable(doc, {u"苹果", u"5 元", u"梨", u"3 元"}, u"尾"); },
                          [](ExportDoc& doc) {
                              AddPriceTable(doc, {u"苹果", u"6 元", u"橙", u"4 元", u"梨", u"3 元"}, u"尾巴");
                          });
    const TableStop stops[] = {{"6 元", true}, {"橙", true}, {"巴", false}};
    ASSERT_EQ(shown.view.ChangeCount(), 3);
    TVellumRVData& data = shown.shown.control.RVData();
    const int32_t tableNo = 1;
    auto& table = dynamic_cast<TRVTableItemInfo&>(*data.ItemAt(tableNo));
    for (int index = 0; index < 3; ++index) {
        const TableStop& stop = stops[index];
        ASSERT_TRUE(shown.view.SelectChange(index)) << index;
        std::string copied;
        EXPECT_TRUE(WriteSelectionUtf8(data, true, copied)) << index;
        EXPECT_NE(copied.find(stop.copied), std::string::npos) << index << ": " << copied;
        EXPECT_EQ(copied.find("苹果"), std::string::npos) << index << ": " << copied;
        EXPECT_EQ(data.PartialSelectionItemNo(), stop.inTable ? tableNo : -1) << index;
        EXPECT_EQ(table.HasCellSelection(), index == 1) << index;
    }
}

} // namespace
} // namespace vellum::testing
