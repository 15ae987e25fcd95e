// Formatting changes: runs whose text a comparison found equal but whose character style (font,
// size, bold, italic, underline, strike-out, colour, background) or paragraph alignment
// differs, and list markers that stand for another level of their list. Each names what changed, as keys for the JSON list and in words for the window.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace vellum::compare {

struct Comparison;

struct FormatChange {
    uint32_t oldBegin = 0;
    uint32_t oldEnd = 0;
    uint32_t newBegin = 0;
    uint32_t newEnd = 0;
    std::vector<const char*> what; // "bold", "italic", "underline", "strike", "font", "size", "color", "background", "alignment", "listLevel"
    std::u16string words;          // "加粗 → 常规，字号 10 → 12"
    // Inside a table compared cell by cell: the newer table's item, and the cell's row there and
    // column; else all -1.
    int32_t table = -1;
    int32_t row = -1;
    int32_t col = -1;
};

// The formatting changes in the equal stretches between COMPARISON's hunks, in text order;
// neighbouring runs with the same change are one. Text inside tables is left out here: tables
// compared cell by cell find theirs cell by cell (snapshot_compare.h).
// EQUALTABLES, when given, receives the tables (older and newer item) that stand in the equal
// stretches, whose cells may still differ in formatting.
std::vector<FormatChange> FindFormatChanges(const Comparison& comparison,
                                            std::vector<std::pair<int32_t, int32_t>>* equalTables = nullptr);

} // namespace vellum::compare
