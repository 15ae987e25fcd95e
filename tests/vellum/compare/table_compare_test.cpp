// Tables compared cell by cell: rows paired by their text, paired rows marked inside their
// cells, rows added or removed whole, a table of another column count or with no row in common
// replaced whole; and the comparison document's one table with its rows in the order shown.
#include "tests/vellum/compare/compare_test_util.h"
#include "tests/vellum/table/table_layout_doc.h"

#include "vellum/compare/comparison_document.h"
#include "vellum/compare/table_compare.h"

#include <gtest/gtest.h>

namespace vellum::compare::testing {
namespace {

using vellum::testing::TableLayoutDoc;

struct Grid {
    int32_t rows;
    int32_t cols;
    std::vector<std::u16string_view> cells;
};

struct TableCase {
    const char* name;
    Grid older;
    Grid newer;
    const char* marked;   // the marked text (both separators are line feeds)
    bool cellByCell;      // one table kept, else the whole table replaced
    uint64_t deleted;
    uint64_t inserted;
    const char* rows;     // the comparison's rows: o3 old row 3 only, n1 new row 1 only, 0=1 paired
};

const TableCase kCases[] = {
    {"a price changed in a cell", {2, 2, {u"苹果", u"5 元", u"梨", u"3 元"}}, {2, 2, {u"苹果", u"6 元", u"梨", u"3 元"}},
     "价目\n苹果\n[-5-]{+6+} 元\n梨\n3 元\n", true, 1, 1, "0=0 1=1"},
    {"a row added in the middle", {2, 2, {u"苹果", u"5 元", u"梨", u"3 元"}},
     {3, 2, {u"苹果", u"5 元", u"橙", u"4 元", u"梨", u"3 元"}}, "价目\n苹果\n5 元\n{+橙\n4 元\n+}梨\n3 元\n", true, 0, 6,
     "0=0 n1 1=2"},
    {"a row removed and a cell changed", {3, 2, {u"苹果", u"5 元", u"橙", u"4 元", u"梨", u"3 元"}},
     {2, 2, {u"苹果", u"5 元", u"梨", u"2 元"}}, "价目\n苹果\n5 元\n[-橙\n4 元\n-]梨\n[-3-]{+2+} 元\n", true, 7, 1,
     "0=0 o1 2=1"},
    {"a column added", {1, 2, {u"苹果", u"5 元"}}, {1, 3, {u"苹果", u"5 元", u"斤"}}, "价目\n[-苹果\n5 元\n-]{+苹果\n5 元\n斤\n+}",
     false, 7, 9, ""},
    {"no row in common", {2, 1, {u"甲", u"乙"}}, {2, 1, {u"丙", u"丁"}}, "价目\n[-甲\n乙\n-]{+丙\n丁\n+}", false, 4, 4, ""},
};

void AddTable(TableLayoutDoc& doc, const Grid& grid)
{
    doc.Text(u"价目");
    TRVTableItemInfo& table = doc.AddTable(grid.rows, grid.cols);
    for (int32_t r = 0; r < grid.rows; ++r)
        for (int32_t c = 0; c < grid.cols; ++c)
            vellum::testing::SetCellLines(*table.Cells(r, c), {grid.cells[static_cast<size_t>(r * grid.cols + c)]});
}

std::string Rows(const Comparison& comparison)
{
    std::string out;
    for (const TableMatch& table : comparison.tables)
        for (const RowPair& row : table.rows) {
            out += out.empty() ? "" : " ";
            if (row.oldRow >= 0 && row.newRow >= 0)
                out += std::to_string(row.oldRow) + "=" + std::to_string(row.newRow);
            else
                out += row.oldRow >= 0 ? "o" + std::to_string(row.oldRow) : "n" + std::to_string(row.newRow);
        }
    return out;
}

TEST(TableCompare, CellByCell)
{
    for (const TableCase& c : kCases) {
        TableLayoutDoc older;
        TableLayoutDoc newer;
        AddTable(older, c.older);
        AddTable(newer, c.newer);
        const auto comparison = CompareDocuments(older.data, newer.data);
        const std::string marked = MarkedText(*comparison);
        EXPECT_EQ(marked, c.marked) << c.name;
        EXPECT_EQ(comparison->tables.size(), c.cellByCell ? 1u : 0u) << c.name;
        EXPECT_EQ(comparison->DeletedChars(), c.deleted) << c.name;
        EXPECT_EQ(comparison->InsertedChars(), c.inserted) << c.name;
        EXPECT_EQ(Rows(*comparison), c.rows) << c.name;
        const std::string olderText = Utf16TextToUtf8(WriteDocumentText(older.data, {}));
        std::string olderLines = olderText;
        std::erase(olderLines, '\r');
        EXPECT_EQ(Unmark(marked, true), olderLines) << c.name;
    }
}

// The text of each cell of the comparison's table, "|" between cells and "/" between rows, a
// deleted run in [-…-] and an inserted one in {+…+}.
std::string CellsShown(const TCustomRVData& data, const ComparisonStyles& styles)
{
    std::string out;
    for (int32_t i = 0; i < data.CountItems(); ++i) {
        const auto* table = dynamic_cast<const TRVTableItemInfo*>(data.ItemAt(i));
        if (!table)
            continue;
        for (int32_t r = 0; r < table->RowCount(); ++r) {
            out += r ? " / " : "";
            for (int32_t col = 0; col < table->ColCount(); ++col) {
                out += col ? "|" : "";
                const TRVTableCellData& cell = *table->Cells(r, col);
                for (int32_t k = 0; k < cell.CountItems(); ++k) {
                    const TCustomRVItemInfo& item = *cell.ItemAt(k);
                    const std::string text = platform::ToUtf8(BytesToUtf16(std::string_view(item.Text)));
                    const bool deleted = IsDeletedStyle(styles, item.StyleNo);
                    const bool inserted = std::find(styles.inserted.begin(), styles.inserted.end(), item.StyleNo) !=
                                          styles.inserted.end();
                    out += deleted ? "[-" + text + "-]" : inserted ? "{+" + text + "+}" : text;
                }
            }
        }
    }
    return out;
}

TEST(TableCompare, ComparisonDocumentKeepsOneTable)
{
    struct DocCase {
        size_t tableCase;
        const char* cells;
        const char* changed; // each change's cell as shown: row.column, rows a-b added or removed whole
        const char* listed;  // each listed change's side, then its row and column on that side
    };
    const DocCase cases[] = {
        {0, "苹果|[-5-]{+6+} 元 / 梨|3 元", "0.1", "-0.1 +0.1"},
        {1, "苹果|5 元 / {+橙+}|{+4 元+} / 梨|3 元", "1-1", "+1.*"},
        {2, "苹果|5 元 / [-橙-]|[-4 元-] / 梨|[-3-]{+2+} 元", "1-1 2.1", "-1.* -2.1 +1.1"},
    };
    for (const DocCase& d : cases) {
        const TableCase& c = kCases[d.tableCase];
        TableLayoutDoc older;
        TableLayoutDoc newer;
        AddTable(older, c.older);
        AddTable(newer, c.newer);
        const auto comparison = CompareDocuments(older.data, newer.data);
        TableLayoutDoc target;
        ComparisonStyles styles;
        const auto changes = BuildComparisonDocument(*comparison, newer.Style(), target.data, &styles);
        EXPECT_EQ(CellsShown(target.data, styles), d.cells) << c.name;
        ASSERT_EQ(changes.size(), comparison->hunks.size()) << c.name;
        // Every change stands at the table, the document's second item, in a cell or rows of it.
        std::string changed;
        for (const MarkedChange& change : changes) {
            EXPECT_EQ(change.start.itemNo, 1) << c.name;
            EXPECT_EQ(change.end.itemNo, 1) << c.name;
            changed += changed.empty() ? "" : " ";
            changed += change.cellCol >= 0 ? std::to_string(change.cellRow) + "." + std::to_string(change.cellCol)
                                           : std::to_string(change.cellRow) + "-" + std::to_string(change.cellLastRow);
        }
        EXPECT_EQ(changed, d.changed) << c.name;
        std::string listed;
        for (const Change& change : ListChanges(*comparison)) {
            EXPECT_EQ(change.table, 1) << c.name;
            listed += listed.empty() ? "" : " ";
            listed += (change.inserted ? "+" : "-") + std::to_string(change.row) + "." +
                      (change.col >= 0 ? std::to_string(change.col) : "*");
        }
        EXPECT_EQ(listed, d.listed) << c.name;
        EXPECT_FALSE(target.Format(600).empty()) << c.name;
    }
}

// A cell holding a picture whose stored bytes are BYTES, then CAPTION.
void SetCellPictureBytes(TRVTableCellData& cell, const std::string& bytes, std::u16string_view caption)
{
    vellum::testing::SetCellLines(cell, {caption});
    auto picture = std::make_shared<platform::Picture>(platform::PictureFormat::Bitmap, 2, 2,
                                                       std::vector<uint32_t>(4, 0xFF0000FFu), bytes);
    cell.InsertItemAt(0, std::make_unique<TRVGraphicItemInfo>(&cell, std::move(picture), 0));
    cell.ItemAt(1)->Options |= rvioContinuesParagraph;
}

struct PictureCase {
    const char* name;
    const char* newerPicture; // the newer table's first row's picture, or null for no such row
    const char16_t* caption;  // the text beside it
    const char* lost;         // each lost picture marked: row.column.item of the shown table
};

// The older table: "甲" | picture "old" with "图一", then "乙" | "元".
const PictureCase kPictureCases[] = {
    {"a picture replaced in a cell with its caption", "new", u"图二", "0.1.0"},
    {"a row with a picture removed", nullptr, u"", "0.1.0"},
    {"the same picture, its caption changed", "old", u"图二", ""},
};

// A picture lost inside a table compared cell by cell comes back as itself at its old place, to
// be drawn faded, framed and struck, as it is outside tables.
TEST(TableCompare, LostPicturesInCellsComeBackAsThemselves)
{
    for (const PictureCase& c : kPictureCases) {
        TableLayoutDoc older;
        TableLayoutDoc newer;
        older.Text(u"价目");
        newer.Text(u"价目");
        TRVTableItemInfo& a = older.AddTable(2, 2, {u"甲", u"", u"乙", u"元"});
        SetCellPictureBytes(*a.Cells(0, 1), "old", u"图一");
        TRVTableItemInfo& b = newer.AddTable(c.newerPicture ? 2 : 1, 2,
                                              c.newerPicture ? std::initializer_list<std::u16string_view>{u"甲", u"", u"乙", u"元"}
                                                             : std::initializer_list<std::u16string_view>{u"乙", u"元"});
        if (c.newerPicture)
            SetCellPictureBytes(*b.Cells(0, 1), c.newerPicture, c.caption);
        const auto comparison = CompareDocuments(older.data, newer.data);
        ASSERT_EQ(comparison->tables.size(), 1u) << c.name;
        TableLayoutDoc target;
        ComparisonStyles styles;
        BuildComparisonDocument(*comparison, newer.Style(), target.data, &styles);
        std::string lost;
        for (const ComparisonStyles::CellItem& item : styles.deletedCellPictures) {
            EXPECT_EQ(item.table, 1) << c.name;
            lost += (lost.empty() ? "" : " ") + std::to_string(item.row) + "." + std::to_string(item.col) + "." +
                    std::to_string(item.itemNo);
            const auto& table = dynamic_cast<const TRVTableItemInfo&>(*target.data.ItemAt(item.table));
            const auto* picture = dynamic_cast<const TRVGraphicItemInfo*>(table.Cells(item.row, item.col)->ItemAt(item.itemNo));
            ASSERT_NE(picture, nullptr) << c.name;
            EXPECT_EQ(picture->Picture->Bytes(), "old") << c.name;
        }
        EXPECT_EQ(lost, c.lost) << c.name;
        EXPECT_TRUE(styles.deletedPictures.empty()) << c.name;
        EXPECT_FALSE(target.Format(600).empty()) << c.name;
    }
}

} // namespace
} // namespace vellum::compare::testing
