// Cutting UTF-16 text into the units a comparison weighs: each CJK ideograph, kana and Hangul
// syllable alone (prose in those scripts has no spaces, so a word would be a whole sentence);
// a run of other letters, digits and combining marks as one word; every other character alone.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace vellum::compare {

enum class TokenClass : uint8_t {
    Single, // a character that stands alone (punctuation, space, symbol, emoji)
    Ideograph, // CJK ideograph, kana, Hangul: alone too, but named so for tests
    Word, // letter, digit or combining mark: joins its neighbours of the same class
};

TokenClass TokenClassOf(char32_t codePoint);

// A token: START code units into the text, LENGTH code units long.
struct TextToken {
    uint32_t start = 0;
    uint32_t length = 0;
};

// Appends the tokens of TEXT to OUT, their starts counted from BASE. A surrogate pair is one
// character; a lone surrogate stands alone.
void Tokenize(std::u16string_view text, uint32_t base, std::vector<TextToken>& out);

} // namespace vellum::compare
