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

// Units with no case of their own: CJK punctuation, kana, ideographs, Yi, and Hangul. Most of
// what these notebooks hold lies here; such a unit folds to itself, and nothing else folds to it.
constexpr bool Caseless(char16_t c)
{
    return (c >= 0x2E80 && c < 0xA640) || (c >= 0xAC00 && c < 0xD800);
}

} // namespace vellum
