// UTF-16 surrogates: which code units are halves of a pair and the character a pair stands for.
// A half without its partner is a character of its own wherever text is walked.
#pragma once

#include <cstddef>
#include <string_view>

namespace platform {

// The tests take char32_t so that no caller's unit or code point is cut to 16 bits first.
constexpr bool IsHighSurrogate(char32_t c) { return c >= 0xD800 && c <= 0xDBFF; }
constexpr bool IsLowSurrogate(char32_t c) { return c >= 0xDC00 && c <= 0xDFFF; }
constexpr bool IsSurrogate(char32_t c) { return c >= 0xD800 && c <= 0xDFFF; }

// The character HIGH and LOW (a high and a low surrogate) stand for.
constexpr char32_t CombineSurrogates(char32_t high, char32_t low)
{
    return 0x10000 + ((high - 0xD800) << 10) + (low - 0xDC00);
}

// The halves CP (U+10000 to U+10FFFF) is written with.
constexpr char16_t HighSurrogateOf(char32_t cp) { return char16_t(0xD800 + ((cp - 0x10000) >> 10)); }
constexpr char16_t LowSurrogateOf(char32_t cp) { return char16_t(0xDC00 + ((cp - 0x10000) & 0x3FF)); }

// Whether the units at POS and POS + 1 of TEXT are a high and a low surrogate.
constexpr bool IsSurrogatePairAt(std::u16string_view text, size_t pos)
{
    return IsHighSurrogate(text[pos]) && pos + 1 < text.size() && IsLowSurrogate(text[pos + 1]);
}

// Code units of the character at POS: two for a surrogate pair, else one.
constexpr size_t Utf16CharLength(std::u16string_view text, size_t pos)
{
    return IsSurrogatePairAt(text, pos) ? 2 : 1;
}

// The character at POS of TEXT; UNITS gets how many code units it takes.
constexpr char32_t CodePointAt(std::u16string_view text, size_t pos, size_t& units)
{
    units = Utf16CharLength(text, pos);
    return units == 2 ? CombineSurrogates(text[pos], text[pos + 1]) : char32_t(text[pos]);
}

} // namespace platform
