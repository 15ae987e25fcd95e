// Upper-casing from ICU's Unicode tables (single-character mappings only, so ß stays ß).
#include "platform/char_case.h"

#include "platform/byte_chars.h"
#include "platform/utf16.h"

#include <unicode/ustring.h>
#include <unicode/utf16.h>

#include <array>
#include <map>

namespace platform {
namespace {

using ByteTable = std::array<uint8_t, 256>;

// The upper case of C where its full upper case is one character; C itself where that is longer
// (ß -> SS, ᾀ -> ἈΙ), as the toolkit that draws the text upper-cases it.
char32_t UpperOf(char32_t c)
{
    UChar in[2];
    int32_t inLength = 0;
    U16_APPEND_UNSAFE(in, inLength, UChar32(c));
    UChar out[8];
    UErrorCode status = U_ZERO_ERROR;
    const int32_t length = u_strToUpper(out, 8, in, inLength, "", &status);
    if (U_FAILURE(status) || length <= 0)
        return c;
    int32_t next = 0;
    UChar32 upper = 0;
    U16_NEXT(out, next, length, upper);
    return next == length ? char32_t(upper) : c;
}

// The upper case of every single-byte character of CODEPAGE, where it is again one byte that
// shows that upper case; other bytes map to themselves.
ByteTable BuildUpperTable(CodePage codePage)
{
    ByteChars& chars = ByteChars::ForCodePage(codePage);
    ByteTable table;
    for (int b = 0; b < 256; ++b) {
        table[size_t(b)] = uint8_t(b);
        const char16_t c = chars.Single(uint8_t(b));
        const char32_t upper = UpperOf(c);
        if (upper == c || upper > 0xFFFF)
            continue;
        const char16_t unit = char16_t(upper);
        const std::string encoded = FromUtf16(std::u16string_view(&unit, 1), codePage);
        if (encoded.size() != 1)
            continue;
        const uint8_t to = uint8_t(encoded[0]);
        if (!chars.IsLead(to) && chars.Single(to) == unit)
            table[size_t(b)] = to;
    }
    return table;
}

// Tables are kept for the process's life; like the drawing layer they serve the user-interface
// thread only.
const ByteTable& UpperTable(CodePage codePage)
{
    static std::map<CodePage, ByteTable> tables;
    auto found = tables.find(codePage);
    if (found == tables.end())
        found = tables.emplace(codePage, BuildUpperTable(codePage)).first;
    return found->second;
}

} // namespace

std::u16string UpperCaseUtf16(std::u16string_view text)
{
    std::u16string out(text);
    for (size_t i = 0; i < out.size(); ++i) {
        if (IsSurrogatePairAt(out, i)) {
            const char32_t upper = UpperOf(char32_t(U16_GET_SUPPLEMENTARY(out[i], out[i + 1])));
            if (U_IS_SUPPLEMENTARY(upper)) {
                out[i] = char16_t(U16_LEAD(upper));
                out[i + 1] = char16_t(U16_TRAIL(upper));
            }
            ++i;
            continue;
        }
        const char32_t upper = UpperOf(out[i]);
        if (upper < 0x10000 && !IsSurrogate(upper))
            out[i] = char16_t(upper);
    }
    return out;
}

std::string UpperCaseBytes(std::string_view bytes, CodePage codePage)
{
    const ByteTable& table = UpperTable(codePage);
    std::string out(bytes);
    ByteChars::ForCodePage(codePage).ForEachChar(bytes, [&](size_t first, size_t units, char16_t) {
        if (units == 1)
            out[first] = char(table[uint8_t(bytes[first])]);
    });
    return out;
}

} // namespace platform
