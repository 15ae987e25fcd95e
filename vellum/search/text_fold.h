// Folding text for matching that ignores case and full-width forms: full-width ASCII forms become
// ASCII, and every character whose upper case is one character of the same size becomes that
// upper case (ß stays ß). Each unit folds on its own, but for a surrogate pair, which folds as
// one character, so folding is a table lookup per unit.
#pragma once

#include <cstddef>
#include <string>

namespace vellum {

// Folds COUNT units from IN to OUT (which may be IN). A surrogate pair split at the end of IN
// folds as two lone surrogates, which stay as they are.
void FoldUnits(const char16_t* in, size_t count, char16_t* out);

// TEXT folded in place.
void FoldUnits(std::u16string& text);

} // namespace vellum
