// Formatting changes: runs whose text a comparison found equal but whose character style (font,
// size, bold, italic, underline, strike-out, colour, background) or paragraph alignment
// differs, and list markers that stand for another level of their list. Each names what changed, as keys for the JSON list and in words for the window.
#pragma once

#include <cstdint>
#include <string>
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
};

// The formatting changes in the equal stretches between COMPARISON's hunks, in text order;
// neighbouring runs with the same change are one. Text inside tables is left out.
std::vector<FormatChange> FindFormatChanges(const Comparison& comparison);

} // namespace vellum::compare
