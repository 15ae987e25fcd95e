// What a comparison treats as no change, and the unit it marks changes in. The window, `diff`
// and the rows' figures all hand these to the one comparison, which carries them down to the
// tokens, so that each of them ignores the same differences.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vellum::compare {

enum class Granularity : uint8_t {
    Standard,  // ideographs one by one, other words whole
    Character, // every character alone
    Word,      // words, Chinese and Japanese ones found by their dictionary
    Paragraph, // a changed paragraph replaced whole
};

struct CompareOptions {
    bool ignoreSpace = false;  // spaces and tabs (full-width and no-break ones too) are no text
    bool ignoreWidth = false;  // a full-width ASCII character equals its ASCII form
    bool ignoreFormat = false; // formatting changes are counted as ignored, not listed
    Granularity granularity = Granularity::Standard;

    // Whether two texts that differ may still compare equal.
    bool FoldsText() const { return ignoreSpace || ignoreWidth; }
    bool operator==(const CompareOptions&) const = default;
};

// Spaces a comparison that ignores them drops: tab, space, no-break space, the typographic
// spaces and the ideographic (full-width) space. A line break is never one of them.
bool IsIgnorableSpace(char32_t c);

// The ASCII form of a full-width ASCII character (U+FF01 to U+FF5E) and of the ideographic space;
// every other character as it is. The ideographic full stop is no full-width form of '.'.
char32_t NarrowForm(char32_t c);

// TEXT as a comparison under OPTIONS weighs it, appended to OUT: ignorable spaces dropped,
// full-width forms narrowed.
void AppendFolded(std::u16string_view text, const CompareOptions& options, std::u16string& out);

} // namespace vellum::compare
