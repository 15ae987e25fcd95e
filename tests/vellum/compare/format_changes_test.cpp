// Formatting changes: equal text whose character style or paragraph alignment changed, named
// as keys and in words, neighbouring runs of one change joined, and marked in the comparison
// document with a dotted underline unless the options leave them out.
#include "tests/vellum/compare/compare_test_util.h"

#include "vellum/compare/comparison_document.h"
#include "vellum/compare/format_changes.h"
#include "vellum/table/table_item_info.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace vellum::compare::testing {
namespace {

// Styles added after the sheet's own: bold, red, 12 point, a second face.
enum AddedStyle : int32_t { kBold = 11, kRed, kLarge, kOtherFace };

void AddStyles(ExportDoc& doc)
{
    TFontInfos& styles = doc.Style().TextStyles();
    ASSERT_EQ(styles.Count(), kBold);
    for (int i = 0; i < 4; ++i)
        styles.Add().Assign(styles[0]);
    const TFontInfo& plain = styles[0];
    styles[kBold].Style.Include(fsBold);
    styles[kRed].Color = 0x000000FF;
    styles[kLarge].Size = plain.Size + 2;
    styles[kOtherFace].FontName = u"宋体";
}

struct Run {
    std::u16string text;
    int32_t styleNo;
    bool newPara;
};

struct FormatCase {
    const char* name;
    std::vector<Run> older;
    std::vector<Run> newer;
    const char* found; // each change as its newer text, keys and words
};

const FormatCase kCases[] = {
    {"bold removed", {{u"标题", kBold, true}, {u"正文", 0, true}}, {{u"标题", 0, true}, {u"正文", 0, true}},
     "标题 bold 加粗 → 常规"},
    {"colour changed", {{u"价格", 0, true}}, {{u"价格", kRed, true}}, "价格 color 颜色 默认 → 红"},
    {"size and face", {{u"ab", 0, true}, {u"cd", 0, false}}, {{u"ab", kLarge, true}, {u"cd", kOtherFace, false}},
     "ab size 字号 10 → 12 | cd font 字体 Arial → 宋体"},
    {"one change over two runs is one", {{u"ab", 0, true}, {u"cd", 0, false}}, {{u"abcd", kRed, true}},
     "abcd color 颜色 默认 → 红"},
    {"changed text is no formatting change", {{u"旧", 0, true}}, {{u"新", kBold, true}}, ""},
    {"nothing changed", {{u"同", kBold, true}}, {{u"同", kBold, true}}, ""},
};

void AddRuns(ExportDoc& doc, const std::vector<Run>& runs)
{
    for (const Run& run : runs)
        doc.d.Text(run.text, run.styleNo, run.newPara);
}

std::string Found(const Comparison& comparison)
{
    std::string out;
    for (const FormatChange& change : comparison.formatChanges) {
        out += out.empty() ? "" : " | ";
        out += VisibleText(comparison.newer, change.newBegin, change.newEnd, false);
        for (const char* key : change.what)
            out += std::string(" ") + key;
        out += " " + platform::ToUtf8(change.words);
    }
    return out;
}

TEST(FormatChanges, Table)
{
    for (const FormatCase& c : kCases) {
        ExportDoc older;
        ExportDoc newer;
        AddStyles(older);
        AddStyles(newer);
        AddRuns(older, c.older);
        AddRuns(newer, c.newer);
        const auto comparison = CompareDocuments(older.data(), newer.data());
        EXPECT_EQ(Found(*comparison), c.found) << c.name;
    }
}

TEST(FormatChanges, DottedUnderlineInTheComparisonDocumentUnlessLeftOut)
{
    ExportDoc older;
    ExportDoc newer;
    AddStyles(older);
    AddStyles(newer);
    AddRuns(older, {{u"前后", 0, true}});
    AddRuns(newer, {{u"前", 0, true}, {u"后", kRed, false}});
    const auto comparison = CompareDocuments(older.data(), newer.data());
    for (const bool show : {true, false}) {
        ExportDoc target;
        ComparisonStyles styles;
        const int32_t before = newer.Style().TextStyles().Count();
        ComparisonOptions options;
        options.showFormatChanges = show;
        const auto changes = BuildComparisonDocument(*comparison, newer.Style(), target.data(), &styles, options);
        // Shown, the change is one that next and previous stop at, over the marked run only.
        ASSERT_EQ(changes.size(), show ? 1u : 0u);
        if (show) {
            EXPECT_EQ(changes[0].kind, ChangeKind::Format);
            EXPECT_EQ(changes[0].start, (ItemPosition{1, 1}));
            EXPECT_EQ(changes[0].end, (ItemPosition{1, 2}));
        }
        ASSERT_EQ(target.data().CountItems(), 2);
        const int32_t marked = target.data().ItemAt(1)->StyleNo;
        EXPECT_EQ(target.data().ItemAt(0)->StyleNo, 0);
        if (!show) {
            EXPECT_EQ(marked, kRed);
            continue;
        }
        EXPECT_EQ(marked, before);
        EXPECT_EQ(styles.formatChanged[kRed], marked);
        const TFontInfo& copy = newer.Style().TextStyles()[marked];
        EXPECT_TRUE(copy.Style.Contains(fsUnderline));
        EXPECT_EQ(copy.UnderlineType, rvutDotted);
        EXPECT_EQ(copy.Color, 0x000000FFu); // the red stays
        EXPECT_FALSE(IsDeletedStyle(styles, marked));
    }
}

// The changes of a comparison document as kind (T text, M moved, F format), place and, for a
// formatting change, its words; a move's other end as ">N".
std::string Changes(const std::vector<MarkedChange>& changes)
{
    std::string out;
    for (const MarkedChange& c : changes) {
        out += out.empty() ? "" : " | ";
        out += c.kind == ChangeKind::Format ? "F" : c.kind == ChangeKind::Moved ? "M" : "T";
        out += std::to_string(c.start.itemNo) + "." + std::to_string(c.start.offset) + "-" +
               std::to_string(c.end.itemNo) + "." + std::to_string(c.end.offset);
        if (c.otherEnd >= 0)
            out += ">" + std::to_string(c.otherEnd);
        if (!c.words.empty())
            out += " " + platform::ToUtf8(c.words);
    }
    return out;
}

struct StopCase {
    const char* name;
    std::vector<Run> older;
    std::vector<Run> newer;
    const char* changes;
};

const StopCase kStopCases[] = {
    {"bold removed, then a paragraph added", {{u"标题", kBold, true}, {u"正文", 0, true}},
     {{u"标题", 0, true}, {u"正文", 0, true}, {u"新段", 0, true}}, "F0.1-0.3 加粗 → 常规 | T2.1-2.3"},
    {"a word replaced, then a colour changed",
     {{u"旧的 ", 0, true}, {u"价格", 0, true}}, {{u"新的 ", 0, true}, {u"价格", kRed, true}},
     "T0.1-1.2 | F3.1-3.3 颜色 默认 → 红"},
    {"one change in two paragraphs is a stop in each", {{u"ab", 0, true}, {u"cd", 0, true}},
     {{u"ab", kRed, true}, {u"cd", kRed, true}}, "F0.1-0.3 颜色 默认 → 红 | F1.1-1.3 颜色 默认 → 红"},
    {"two changes in one line are two stops", {{u"ab cd", 0, true}},
     {{u"ab ", kBold, true}, {u"cd", kLarge, false}}, "F0.1-0.4 常规 → 加粗 | F1.1-1.3 字号 10 → 12"},
    {"a move keeps its other end past a formatting change",
     {{u"甲段落的内容", 0, true}, {u"乙段落的内容", 0, true}, {u"标题", 0, true}},
     {{u"乙段落的内容", 0, true}, {u"标题", kBold, true}, {u"甲段落的内容", 0, true}},
     "M0.1-0.7>2 | F2.1-2.3 常规 → 加粗 | M3.1-3.7>0"},
};

// Formatting changes are stops of next and previous, in document order among the text changes,
// each with its words; a move's ends still point at each other.
TEST(FormatChanges, StopsInDocumentOrder)
{
    for (const StopCase& c : kStopCases) {
        ExportDoc older;
        ExportDoc newer;
        AddStyles(older);
        AddStyles(newer);
        AddRuns(older, c.older);
        AddRuns(newer, c.newer);
        const auto comparison = CompareDocuments(older.data(), newer.data());
        ExportDoc target;
        const auto changes = BuildComparisonDocument(*comparison, newer.Style(), target.data());
        EXPECT_EQ(Changes(changes), c.changes) << c.name;
        for (size_t i = 0; i < changes.size(); ++i) {
            const std::u16string words = FormatChangeWordsAt(changes, changes[i].end.itemNo);
            EXPECT_EQ(words, changes[i].kind == ChangeKind::Format ? changes[i].words : u"") << c.name;
            if (changes[i].otherEnd >= 0) {
                EXPECT_EQ(changes[static_cast<size_t>(changes[i].otherEnd)].otherEnd, static_cast<int32_t>(i)) << c.name;
            }
        }
    }
}

} // namespace
} // namespace vellum::compare::testing

namespace vellum::compare::testing {
namespace {

// A list of two levels: bullets of one character each, the same or different per level.
int32_t AddTwoLevelList(ExportDoc& doc, const char16_t* first, const char16_t* second)
{
    int32_t listNo = -1;
    doc.AddList(rvlstUnicodeBullet, &listNo).FormatStringW = first;
    TRVListLevel& level = doc.Style().ListStyles()[listNo].Levels.Add();
    level.ListType = rvlstUnicodeBullet;
    level.FormatStringW = second;
    return listNo;
}

void AddListParagraph(ExportDoc& doc, int32_t listNo, int32_t level, const std::u16string& text)
{
    doc.data().InsertItemAt(doc.data().CountItems(), std::make_unique<TRVMarkerItemInfo>(&doc.data(), listNo, level, 1, false));
    doc.Text(text, false);
}

struct LevelCase {
    const char* name;
    const char16_t* bullets[2]; // of levels 1 and 2
    int32_t olderLevel;
    int32_t newerLevel;
    const char* found;
};

const LevelCase kLevelCases[] = {
    {"same bullet on both levels", {u"•", u"•"}, 0, 1, " listLevel 列表级别 1 → 2"},
    {"another bullet on the new level", {u"•", u"◦"}, 1, 0, " listLevel 列表级别 2 → 1"},
    {"level kept", {u"•", u"◦"}, 1, 1, ""},
};

// A list paragraph moved to another level with its text kept is a formatting change of its
// marker, named in words and stopped at by next and previous, and no deletion or insertion.
TEST(FormatChanges, ListLevel)
{
    for (const LevelCase& c : kLevelCases) {
        ExportDoc older;
        ExportDoc newer;
        AddListParagraph(older, AddTwoLevelList(older, c.bullets[0], c.bullets[1]), c.olderLevel, u"条目");
        AddListParagraph(newer, AddTwoLevelList(newer, c.bullets[0], c.bullets[1]), c.newerLevel, u"条目");
        older.Format();
        newer.Format();
        const auto comparison = CompareDocuments(older.data(), newer.data());
        EXPECT_EQ(Found(*comparison), c.found) << c.name;
        EXPECT_TRUE(comparison->Same()) << c.name;
        EXPECT_TRUE(ListChanges(*comparison).empty()) << c.name;
        ExportDoc target;
        const auto changes = BuildComparisonDocument(*comparison, newer.Style(), target.data());
        const bool changed = c.olderLevel != c.newerLevel;
        EXPECT_EQ(Changes(changes), changed ? "F0.0-0.1 " + std::string(c.found).substr(11) : "") << c.name;
        if (changed) {
            EXPECT_EQ(FormatChangeWordsAt(changes, 0), changes[0].words) << c.name;
        }
    }
}

} // namespace
} // namespace vellum::compare::testing

namespace vellum::compare::testing {
namespace {

// A line, then a 2 x 2 table whose cells hold TEXTS in text styles STYLES, row by row.
void AddStyledTable(ExportDoc& doc, const std::vector<std::u16string>& texts, const std::vector<int32_t>& styles)
{
    doc.Text(u"价目");
    auto table = std::make_unique<TRVTableItemInfo>(&doc.data(), 2, 2);
    for (int32_t k = 0; k < 4; ++k) {
        TRVTableCellData& cell = *table->Cells(k / 2, k % 2);
        cell.Clear();
        auto item = std::make_unique<TRVTextItemInfo>(&cell);
        item->StyleNo = styles[static_cast<size_t>(k)];
        item->Options = rvioUnicodeText;
        cell.InsertItemAt(0, Utf16ToBytes(texts[static_cast<size_t>(k)]), std::move(item));
    }
    doc.data().InsertItemAt(doc.data().CountItems(), std::move(table));
}

struct CellCase {
    const char* name;
    std::vector<std::u16string> newerTexts; // the older table: 苹果 | 5 元 / 梨 | 3 元, all plain
    std::vector<int32_t> newerStyles;
    const char* found;   // as Found gives it
    const char* changes; // the comparison document's changes, as Changes gives them
};

const CellCase kCellCases[] = {
    {"a price turned red, the table's text the same", {u"苹果", u"5 元", u"梨", u"3 元"}, {0, kRed, 0, 0},
     "5 元 color 颜色 默认 → 红 @1 0.1", "F1.0-1.1 颜色 默认 → 红 @0.1"},
    {"a cell bold and another's text changed", {u"苹果", u"6 元", u"梨", u"3 元"}, {0, 0, kBold, 0},
     "梨 bold 常规 → 加粗 @1 1.0", "T1.0-1.1 @0.1 | F1.0-1.1 常规 → 加粗 @1.0"},
    {"nothing but text changed", {u"苹果", u"6 元", u"梨", u"3 元"}, {0, 0, 0, 0}, "", "T1.0-1.1 @0.1"},
};

// Formatting changes inside table cells are found cell by cell, also in a table whose text did
// not change, named with their cell, and marked in the comparison document's cells.
TEST(FormatChanges, InsideTableCells)
{
    for (const CellCase& c : kCellCases) {
        ExportDoc older;
        ExportDoc newer;
        AddStyles(older);
        AddStyles(newer);
        AddStyledTable(older, {u"苹果", u"5 元", u"梨", u"3 元"}, {0, 0, 0, 0});
        AddStyledTable(newer, c.newerTexts, c.newerStyles);
        const auto comparison = CompareDocuments(older.data(), newer.data());
        std::string found = Found(*comparison);
        for (const FormatChange& change : comparison->formatChanges)
            found += " @" + std::to_string(change.table) + " " + std::to_string(change.row) + "." + std::to_string(change.col);
        EXPECT_EQ(found, c.found) << c.name;
        ExportDoc target;
        ComparisonStyles styles;
        const auto changes = BuildComparisonDocument(*comparison, newer.Style(), target.data(), &styles);
        std::string described;
        for (const MarkedChange& change : changes)
            described += (described.empty() ? "" : " | ") + Changes({change}) + " @" + std::to_string(change.cellRow) +
                         "." + std::to_string(change.cellCol);
        EXPECT_EQ(described, c.changes) << c.name;
        // The changed cell's run carries the dotted underline.
        for (const FormatChange& change : comparison->formatChanges) {
            const auto& table = dynamic_cast<const TRVTableItemInfo&>(*target.data().ItemAt(1));
            const TCustomRVData& cell = *table.Cells(change.row, change.col);
            bool marked = false;
            for (int32_t i = 0; i < cell.CountItems(); ++i)
                marked |= std::find(styles.formatChanged.begin(), styles.formatChanged.end(), cell.ItemAt(i)->StyleNo) !=
                          styles.formatChanged.end();
            EXPECT_TRUE(marked) << c.name;
        }
    }
}

} // namespace
} // namespace vellum::compare::testing
