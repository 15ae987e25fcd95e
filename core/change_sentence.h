// What one change of a comparison says to someone listening rather than looking: a sentence such
// as 第 3/7 处：删除"旧词"，插入"新词", spoken as review steps to the change. The words of each
// change are taken while the comparison's texts are still there (on the comparison's worker) and
// kept beside the marked changes; the sentence is made when the change is selected.
#pragma once

#include "vellum/compare/comparison_document.h"

#include <cstdint>
#include <string>
#include <vector>

namespace vellum::compare {
struct Comparison;
}

namespace wenlocke {

struct ChangeWords {
    vellum::compare::ChangeKind kind = vellum::compare::ChangeKind::Text;
    // What the older snapshot lost and the newer one gained, as a reader sees it: line feeds
    // as spaces, a non-text item as its bracketed word (〔图片〕). At most kKeptChars each.
    std::u16string deleted;
    std::u16string inserted;
    // A formatting change named (加粗 → 常规).
    std::u16string format;
    // Inside a table compared cell by cell: the row (from 0) and the column, -1 for a row added
    // or removed whole; else both -1.
    int32_t row = -1;
    int32_t col = -1;
    // The paragraph of the newer snapshot it stands in (from 0), a table's change the table's;
    // -1 when not known.
    int32_t paragraph = -1;
};

// One change as a list of changes shows it: its kind (插入, 删除, 修改, 移动, 格式, 表格), the
// older and newer texts cut to kListChars, and where it is (第 3 段, 第 3 段 表格第 2 行第 3 列).
// A formatting change's words stand as its newer text.
struct ChangeListRow {
    std::u16string kind;
    std::u16string older;
    std::u16string newer;
    std::u16string place;
};

// Longer texts are cut before any sentence is made of them: no sentence says more.
inline constexpr size_t kKeptChars = 200;
// A sentence longer than this has its quoted texts shortened, each ending in "…".
inline constexpr size_t kSentenceLimit = 200;

// A list's text longer than this is cut, ending in "…".
inline constexpr size_t kListChars = 40;

// The words of each of CHANGES, the marked changes built from COMPARISON (inline or one side of
// side by side): the changes other than formatting ones stand for the comparison's hunks, in order.
std::vector<ChangeWords> DescribeChanges(const vellum::compare::Comparison& comparison,
                                         const std::vector<vellum::compare::MarkedChange>& changes);

// 第 NUMBER/COUNT 处： followed by what WORDS say changed.
std::u16string ChangeSentence(const ChangeWords& words, int number, int count);

ChangeListRow ListRowOf(const ChangeWords& words);

} // namespace wenlocke
