// Composition of base characters and nonspacing marks before encoding, on ICU's Unicode tables.
#include "platform/codepage.h"
#include "platform/utf16.h"

#include <unicode/uchar.h>
#include <unicode/unorm2.h>

#include <algorithm>

namespace platform {
namespace {

bool IsNonspacingMark(char16_t c)
{
    return u_charType(UChar32(c)) == U_NON_SPACING_MARK;
}

bool IsEncodable(char16_t c, CodePage codePage)
{
    bool lossy = false;
    FromUtf16(std::u16string_view(&c, 1), codePage, &lossy);
    return !lossy;
}

// The one precomposed character for BASE followed by MARK, or 0.
char16_t Composed(char16_t base, char16_t mark)
{
    if (IsSurrogate(base))
        return 0;
    // The whole normal form C of the pair, not only the pair's own composition: a base that
    // normalises to another character may compose with the mark through it.
    UErrorCode status = U_ZERO_ERROR;
    const UNormalizer2* nfc = unorm2_getNFCInstance(&status);
    const UChar pair[2] = {base, mark};
    UChar composed[4];
    const int32_t length = U_SUCCESS(status) ? unorm2_normalize(nfc, pair, 2, composed, 4, &status) : 0;
    return U_SUCCESS(status) && length == 1 ? char16_t(composed[0]) : 0;
}

} // namespace

std::string FromUtf16Composed(std::u16string_view text, CodePage codePage, bool* lossy)
{
    if (std::none_of(text.begin(), text.end(), IsNonspacingMark))
        return FromUtf16(text, codePage, lossy);
    std::u16string prepared;
    prepared.reserve(text.size());
    for (const char16_t c : text) {
        if (!IsNonspacingMark(c)) {
            prepared.push_back(c);
            continue;
        }
        const char16_t composed = prepared.empty() ? 0 : Composed(prepared.back(), c);
        if (composed != 0 && IsEncodable(composed, codePage))
            prepared.back() = composed;
        else if (IsEncodable(c, codePage))
            prepared.push_back(c);
    }
    return FromUtf16(prepared, codePage, lossy);
}

} // namespace platform
