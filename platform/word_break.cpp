/*
 * Finds word boundaries with ICU's word break iterator under the Chinese locale, as code-unit
 * offsets in ascending order from 0 to the text's end. Text too long for ICU's 32-bit length, or
 * an iterator that fails to open, falls back to one boundary after each character.
 */
#include "platform/word_break.h"

#include "platform/utf16.h"

#include <unicode/ubrk.h>

#include <cstdint>
#include <memory>

namespace platform {
namespace {

struct BreakIteratorClose {
    void operator()(UBreakIterator* iterator) const { ubrk_close(iterator); }
};

std::vector<uint32_t> CharacterBoundaries(std::u16string_view text)
{
    std::vector<uint32_t> out{0};
    for (size_t pos = 0; pos < text.size();) {
        pos += Utf16CharLength(text, pos);
        out.push_back(static_cast<uint32_t>(pos));
    }
    return out;
}

} // namespace

std::vector<uint32_t> WordBoundaries(std::u16string_view text)
{
    if (text.empty())
        return {0};
    // ICU takes the length as int32_t, so a longer text could not pass through the cast below.
    if (text.size() > static_cast<size_t>(INT32_MAX))
        return CharacterBoundaries(text);
    UErrorCode status = U_ZERO_ERROR;
    // The Chinese rules: the dictionary covers Han and kana alike.
    std::unique_ptr<UBreakIterator, BreakIteratorClose> iterator(
        ubrk_open(UBRK_WORD, "zh", reinterpret_cast<const UChar*>(text.data()), static_cast<int32_t>(text.size()), &status));
    if (U_FAILURE(status) || !iterator)
        return CharacterBoundaries(text);
    std::vector<uint32_t> out;
    for (int32_t at = ubrk_first(iterator.get()); at != UBRK_DONE; at = ubrk_next(iterator.get()))
        out.push_back(static_cast<uint32_t>(at));
    return out;
}

} // namespace platform
