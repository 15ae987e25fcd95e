// Where words begin and end in text that writes no spaces between them (Chinese, Japanese), as
// ICU's dictionary-based word break finds them.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace platform {

// The word boundaries inside TEXT in code units, 0 and TEXT.size() included, in order. Each
// stretch between two boundaries is a word, a run of spaces or one punctuation mark. When the
// break iterator cannot be made, every character stands alone.
std::vector<uint32_t> WordBoundaries(std::u16string_view text);

} // namespace platform
