// Cutting UTF-16 text into the units a comparison weighs: each CJK ideograph, kana and Hangul
// syllable alone (prose in those scripts has no spaces, so a word would be a whole sentence);
// a run of other letters, digits and combining marks as one word; every other character alone.
// Other granularities cut finer (characters) or coarser (dictionary words, whole paragraphs).
#pragma once

#include "vellum/compare/compare_options.h"

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <unordered_map>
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
// character; a lone surrogate stands alone. Whatever the granularity, a punctuation mark or a
// space is a token of its own, except in a whole paragraph.
void Tokenize(std::u16string_view text, uint32_t base, std::vector<TextToken>& out,
              Granularity granularity = Granularity::Standard);

// Numbers the tokens of texts as a comparison under its options weighs them: tokens equal once
// folded (compare_options.h) get one number, and a token that folds to nothing (a space that is
// ignored) is left out. The texts must outlive the numbering.
class TokenNumbers {
public:
    explicit TokenNumbers(const CompareOptions& options) : m_options(options) {}

    // Appends TEXT's tokens (starts counted from BASE) to TOKENS and their numbers to IDS.
    void Add(std::u16string_view text, uint32_t base, std::vector<TextToken>& tokens, std::vector<uint32_t>& ids);
    // The number of one token as it stands.
    uint32_t IdOf(std::u16string_view token);

private:
    CompareOptions m_options;
    std::unordered_map<std::u16string_view, uint32_t> m_ids;
    std::deque<std::u16string> m_folded; // keys that differ from their text, kept in place
    std::u16string m_scratch;
    std::vector<TextToken> m_cut;
};

} // namespace vellum::compare
