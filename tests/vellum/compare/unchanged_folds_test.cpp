// Only the changes: which unchanged stretches fold with the context kept beside each change, and
// the comparison document with a fold shown as one grey line, opened again on request.
#include "tests/vellum/compare/compare_test_util.h"

#include "vellum/compare/comparison_document.h"
#include "vellum/compare/unchanged_folds.h"

#include <gtest/gtest.h>

namespace vellum::compare::testing {
namespace {

// Lines "P0", "P1" ... ; CHANGED lines get an "x" in the newer document.
std::vector<std::u16string> Paragraphs(int count, const std::vector<int>& changed = {})
{
    std::vector<std::u16string> lines;
    for (int i = 0; i < count; ++i) {
        std::u16string line = u"P";
        for (const char c : std::to_string(i))
            line += static_cast<char16_t>(c);
        if (std::find(changed.begin(), changed.end(), i) != changed.end())
            line += u"x";
        lines.push_back(line);
    }
    return lines;
}

// Two documents and their comparison, which points into them.
struct Compared {
    ExportDoc older;
    ExportDoc newer;
    std::unique_ptr<Comparison> comparison;
};

std::unique_ptr<Compared> Compare(const std::vector<std::u16string>& older, const std::vector<std::u16string>& newer)
{
    auto out = std::make_unique<Compared>();
    AddLines(out->older, older);
    AddLines(out->newer, newer);
    out->comparison = CompareDocuments(out->older.data(), out->newer.data());
    return out;
}

std::string Folds(const std::vector<UnchangedFold>& folds)
{
    std::string out;
    for (const UnchangedFold& fold : folds)
        out += (out.empty() ? "" : " ") + std::to_string(fold.firstLine) + "+" + std::to_string(fold.lines);
    return out;
}

TEST(UnchangedFolds, Table)
{
    const struct {
        const char* name;
        int lines;
        std::vector<int> changed;
        uint32_t context;
        const char* folds; // first line + lines of each fold
    } cases[] = {
        {"nothing changed: all one fold", 10, {}, 2, "0+10"},
        {"one change in the middle", 20, {10}, 2, "0+8 13+7"},
        {"change at the start", 10, {0}, 2, "3+7"},
        {"change at the end", 10, {9}, 2, "0+7"},
        {"two changes close: the stretch between stays", 20, {5, 10}, 2, "0+3 13+7"},
        {"a stretch of two beyond the context folds", 20, {5, 12}, 2, "0+3 8+2 15+5"},
        {"no context", 7, {3}, 0, "0+3 4+3"},
        {"a stretch of one never folds", 5, {1, 3}, 0, ""},
        {"context longer than the document", 6, {2}, 10, ""},
    };
    for (const auto& c : cases) {
        const auto comparison = Compare(Paragraphs(c.lines), Paragraphs(c.lines, c.changed));
        EXPECT_EQ(Folds(UnchangedFolds(*comparison->comparison, c.context)), c.folds) << c.name;
    }
}

// A paragraph deleted whole touches the lines on both sides of where it stood.
TEST(UnchangedFolds, DeletedParagraphKeepsBothNeighbours)
{
    std::vector<std::u16string> newer = Paragraphs(12);
    newer.erase(newer.begin() + 6);
    const auto comparison = Compare(Paragraphs(12), newer);
    EXPECT_EQ(Folds(UnchangedFolds(*comparison->comparison, 1)), "0+4 8+3");
}

std::string Lines(const TCustomRVData& data)
{
    std::string out;
    for (int32_t i = 0; i < data.CountItems(); ++i) {
        const TCustomRVItemInfo& item = *data.ItemAt(i);
        if (i > 0)
            out += item.ContinuesParagraph() ? "" : " / ";
        const std::string_view bytes = item.Text;
        out += item.UnicodeText() ? platform::ToUtf8(BytesToUtf16(bytes)) : std::string(bytes);
    }
    return out;
}

TEST(UnchangedFolds, DocumentShowsEachFoldAsOneLine)
{
    const auto compared = Compare(Paragraphs(12), Paragraphs(12, {6}));
    ComparisonOptions options;
    options.foldContext = 1;
    const struct {
        std::vector<uint32_t> opened;
        const char* lines;
        size_t folds;
        int32_t changeItem; // where the one change starts
    } cases[] = {
        {{}, "\u2026 未修改的 5 段 \u2026 / P5 / P6P6x / P7 / \u2026 未修改的 4 段 \u2026", 2, 2},
        {{8}, "\u2026 未修改的 5 段 \u2026 / P5 / P6P6x / P7 / P8 / P9 / P10 / P11", 1, 2},
        {{0, 8}, "P0 / P1 / P2 / P3 / P4 / P5 / P6P6x / P7 / P8 / P9 / P10 / P11", 0, 6},
    };
    for (const auto& c : cases) {
        options.openedFolds = c.opened;
        ExportDoc target;
        ComparisonStyles styles;
        const auto changes =
            BuildComparisonDocument(*compared->comparison, compared->newer.Style(), target.data(), &styles, options);
        EXPECT_EQ(Lines(target.data()), c.lines);
        ASSERT_EQ(styles.folds.size(), c.folds);
        ASSERT_EQ(changes.size(), 1u);
        // The change is found where it stands in the folded document.
        EXPECT_EQ(changes[0].start.itemNo, c.changeItem);
        if (c.folds > 0) {
            EXPECT_EQ(styles.folds[0].itemNo, 0);
            EXPECT_EQ(styles.folds[0].fold, (UnchangedFold{0, 5}));
        }
    }
}

} // namespace
} // namespace vellum::compare::testing
