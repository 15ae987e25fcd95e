// Direction classes from ICU's Unicode tables.
#include "platform/char_direction.h"
#include "platform/utf16.h"

#include <unicode/uchar.h>

namespace platform {
namespace {

} // namespace

// ICU's two right-to-left classes, plain and Arabic letters, both count as right-to-left; digits,
// spaces, marks and every other class count as neutral.
CharDirection DirectionOfChar(char32_t c)
{
    switch (u_charDirection(UChar32(c))) {
    case U_LEFT_TO_RIGHT:
        return CharDirection::LeftToRight;
    case U_RIGHT_TO_LEFT:
    case U_RIGHT_TO_LEFT_ARABIC:
        return CharDirection::RightToLeft;
    default:
        return CharDirection::Neutral;
    }
}

CharDirection FirstCharDirection(std::u16string_view text)
{
    if (text.empty())
        return CharDirection::Neutral;
    // A leading pair is combined so that a supplementary character is classed as one character,
    // not as a lone surrogate.
    if (IsSurrogatePairAt(text, 0))
        return DirectionOfChar(CombineSurrogates(text[0], text[1]));
    return DirectionOfChar(text[0]);
}

CharDirection LastCharDirection(std::u16string_view text)
{
    if (text.empty())
        return CharDirection::Neutral;
    const size_t n = text.size();
    // The text ends in a pair only when its last two units form one; otherwise the final unit is
    // classed by itself.
    if (n >= 2 && IsSurrogatePairAt(text, n - 2))
        return DirectionOfChar(CombineSurrogates(text[n - 2], text[n - 1]));
    return DirectionOfChar(text[n - 1]);
}

CharDirection FirstCharDirection(std::string_view bytes, CodePage codePage)
{
    // Only the first character's bytes are converted, so a lead byte with its trail byte decodes
    // as one character.
    const size_t end = NextCharBoundary(codePage, bytes, 0);
    return FirstCharDirection(ToUtf16(bytes.substr(0, end), codePage));
}

CharDirection LastCharDirection(std::string_view bytes, CodePage codePage)
{
    // The boundary before the end is where the last character starts, so only that character is
    // converted.
    const size_t start = PrevCharBoundary(codePage, bytes, bytes.size());
    return LastCharDirection(ToUtf16(bytes.substr(start), codePage));
}

} // namespace platform
