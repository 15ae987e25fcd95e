// What a change of a comparison says to a listener: the sentence for each kind of change, long
// texts shortened, and the words taken from a real comparison of two snapshots.
#include "core/change_sentence.h"
#include "core/snapshot_comparison.h"
#include "platform/utf8.h"
#include "tests/core/rvf_writer_test_util.h"
#include "tests/platform/temp_folder.h"

#include <gtest/gtest.h>

namespace wenlocke {
namespace {

using vellum::compare::ChangeKind;

// Builds a ChangeWords in field order; -1 for row, column or paragraph means that place is
// unknown, and the format text is used only by Format changes.
ChangeWords Words(ChangeKind kind, std::u16string deleted, std::u16string inserted, std::u16string format = {},
                  int32_t row = -1, int32_t col = -1, int32_t paragraph = -1)
{
    return {kind, std::move(deleted), std::move(inserted), std::move(format), row, col, paragraph};
}

// Compares sentences in UTF-8 so that the ListRowOf cases can check them against plain char
// literals.
std::string Utf8(const std::u16string& text)
{
    return platform::Utf16ToUtf8(text);
}

TEST(ChangeSentence, EachKindOfChange)
{
    // 300 characters are more than the 188 that fit whole in a delete sentence, so both long cases
    // below are cut.
    const std::u16string longText(300, u'字');
    // number and count become the "number/count" prefix, so {3, 7} reads 第 3/7 处.
    struct Case {
        const char* name;
        ChangeWords words;
        int number;
        int count;
        std::u16string expected;
    };
    // Rows and columns are zero-based and shown one-based: row 1, column 2 reads 第 2 行第 3 列, and a
    // column of -1 names only the row.
    const Case cases[] = {
        {"insert", Words(ChangeKind::Text, u"", u"新词"), 1, 7, u"第 1/7 处：插入“新词”"},
        {"delete", Words(ChangeKind::Text, u"旧词", u""), 2, 7, u"第 2/7 处：删除“旧词”"},
        {"replace", Words(ChangeKind::Text, u"旧词", u"新词"), 3, 7, u"第 3/7 处：删除“旧词”，插入“新词”"},
        {"move", Words(ChangeKind::Moved, u"一整段", u""), 2, 7, u"第 2/7 处：移动“一整段”"},
        {"move arrived", Words(ChangeKind::Moved, u"", u"一整段"), 5, 7, u"第 5/7 处：移动“一整段”"},
        {"format", Words(ChangeKind::Format, u"", u"", u"加粗 → 常规"), 4, 7, u"第 4/7 处：格式 加粗 → 常规"},
        {"table cell", Words(ChangeKind::Text, u"5", u"6", {}, 1, 2), 6, 7, u"第 6/7 处：表格第 2 行第 3 列 5 → 6"},
        {"cell emptied", Words(ChangeKind::Text, u"5", u"", {}, 1, 2), 6, 7, u"第 6/7 处：表格第 2 行第 3 列 删除“5”"},
        {"row added", Words(ChangeKind::Text, u"", u"甲 乙", {}, 3, -1), 7, 7, u"第 7/7 处：表格第 4 行 插入“甲 乙”"},
        {"cell format", Words(ChangeKind::Format, u"", u"", u"常规 → 斜体", 0, 0), 1, 1,
         u"第 1/1 处：表格第 1 行第 1 列 格式 常规 → 斜体"},
        {"picture", Words(ChangeKind::Text, u"〔图片〕", u""), 1, 2, u"第 1/2 处：删除“〔图片〕”"},
        // 12 characters of our own leave 188 of 200 to the text: 187 and the ellipsis.
        {"long delete", Words(ChangeKind::Text, longText, u""), 1, 1,
         u"第 1/1 处：删除“" + std::u16string(187, u'字') + u"…”"},
        // 17 of our own leave 183, 91 to each text.
        {"long replace", Words(ChangeKind::Text, longText, u"短"), 1, 1,
         u"第 1/1 处：删除“" + std::u16string(90, u'字') + u"…”，插入“短”"},
        {"just fits", Words(ChangeKind::Text, std::u16string(188, u'字'), u""), 1, 1,
         u"第 1/1 处：删除“" + std::u16string(188, u'字') + u"”"},
    };
    for (const Case& c : cases) {
        // Labels every failure inside the loop with the case's name.
        SCOPED_TRACE(c.name);
        const std::u16string sentence = ChangeSentence(c.words, c.number, c.count);
        EXPECT_EQ(Utf8(sentence), Utf8(c.expected));
    }
}

// A high surrogate is never left alone at the cut.
TEST(ChangeSentence, CutKeepsPairsWhole)
{
    // 150 emoji of two UTF-16 units each make 300 units, well past the 188-unit limit.
    std::u16string pairs;
    for (int i = 0; i < 150; ++i)
        pairs += u"\U0001F600";
    // ChangeSentence counts UTF-16 units, not characters, so a pair cut in half would leave a lone
    // high surrogate in the text.
    const std::u16string sentence = ChangeSentence(Words(ChangeKind::Text, pairs, u""), 1, 1);
    // 187 units end inside the 94th pair: 93 pairs stay.
    std::u16string kept;
    for (int i = 0; i < 93; ++i)
        kept += u"\U0001F600";
    // Compares the UTF-16 strings directly, so the test sees the exact code units.
    EXPECT_EQ(sentence, u"第 1/1 处：删除“" + kept + u"…”");
}

// A list of changes: one row per change, its kind, the two texts cut short and its place.
TEST(ChangeSentence, ListRowOfEachKind)
{
    // Each expected field is the UTF-8 form of the matching ChangeListRow field.
    struct Case {
        const char* name;
        ChangeWords words;
        const char* kind;
        const char* older;
        const char* newer;
        const char* place;
    };
    // The paragraph is zero-based and shown one-based (4 reads 第 5 段), with any table row and
    // column added after it; a paragraph of -1 leaves the place empty.
    const Case cases[] = {
        {"insert", Words(ChangeKind::Text, u"", u"新词", {}, -1, -1, 0), "插入", "", "新词", "第 1 段"},
        {"delete", Words(ChangeKind::Text, u"旧词", u"", {}, -1, -1, 4), "删除", "旧词", "", "第 5 段"},
        {"replace", Words(ChangeKind::Text, u"旧词", u"新词", {}, -1, -1, 11), "修改", "旧词", "新词", "第 12 段"},
        {"move", Words(ChangeKind::Moved, u"一整段", u"", {}, -1, -1, 2), "移动", "一整段", "", "第 3 段"},
        {"format", Words(ChangeKind::Format, u"", u"", u"加粗 → 常规", -1, -1, 1), "格式", "", "加粗 → 常规", "第 2 段"},
        {"table cell", Words(ChangeKind::Text, u"5", u"6", {}, 1, 2, 6), "表格", "5", "6", "第 7 段 表格第 2 行第 3 列"},
        {"row added", Words(ChangeKind::Text, u"", u"甲 乙", {}, 3, -1, 6), "表格", "", "甲 乙", "第 7 段 表格第 4 行"},
        {"cell format", Words(ChangeKind::Format, u"", u"", u"常规 → 斜体", 0, 0, 6), "格式", "", "常规 → 斜体",
         "第 7 段 表格第 1 行第 1 列"},
        {"place unknown", Words(ChangeKind::Text, u"", u"新词"), "插入", "", "新词", ""},
        // 39 characters and the ellipsis; 40 stay whole.
        {"long", Words(ChangeKind::Text, std::u16string(41, u'字'), std::u16string(40, u'文'), {}, -1, -1, 0), "修改",
         "字字字字字字字字字字字字字字字字字字字字字字字字字字字字字字字字字字字字字字字…",
         "文文文文文文文文文文文文文文文文文文文文文文文文文文文文文文文文文文文文文文文文", "第 1 段"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A text change is named 插入, 删除 or 修改 by which side is empty, 表格 inside a table, and 格式 or
        // 移动 for format changes and moves.
        const ChangeListRow row = ListRowOf(c.words);
        EXPECT_EQ(Utf8(row.kind), c.kind);
        EXPECT_EQ(Utf8(row.older), c.older);
        EXPECT_EQ(Utf8(row.newer), c.newer);
        EXPECT_EQ(Utf8(row.place), c.place);
    }
}

// Runs a real comparison of two snapshots: the newer one adds a word to the first paragraph and
// drops the third.
TEST(ChangeSentence, WordsOfARealComparison)
{
    platform::testing::TempFolder folder;
    vellum::writer_test::WriterDoc older;
    older.Text("Hello world", 0, 0);
    older.Text("second line", 0, 0);
    older.Text("gone paragraph", 0, 0);
    vellum::writer_test::WriterDoc newer;
    newer.Text("Hello there world", 0, 0);
    newer.Text("second line", 0, 0);
    // Each document is written as a file in the temporary folder, and the comparison reads both
    // files.
    SnapshotComparison comparison(folder.Write("old.txt", older.Write()), folder.Write("new.txt", newer.Write()));
    // The inline view and the side-by-side view must give the same change words.
    for (const bool sideBySide : {false, true}) {
        SCOPED_TRACE(sideBySide ? "side by side" : "inline");
        const ShownComparison shown = sideBySide ? comparison.BuildSideBySide() : comparison.BuildShown();
        // ASSERT ends the test on a different count, so the two index reads below never go past
        // the end.
        ASSERT_EQ(shown.words.size(), 2u);
        // Only the added word is reported, not the whole first paragraph.
        EXPECT_EQ(Utf8(ChangeSentence(shown.words[0], 1, 2)), "第 1/2 处：插入“there”");
        EXPECT_EQ(Utf8(ChangeSentence(shown.words[1], 2, 2)), "第 2/2 处：删除“gone paragraph”");
        // The lost paragraph stood after the second.
        EXPECT_EQ(shown.words[0].paragraph, 0);
        // The lost paragraph is placed at index 1 in the newer document, right after "second
        // line".
        EXPECT_EQ(shown.words[1].paragraph, 1);
    }
}

} // namespace
} // namespace wenlocke
