/*
 * Prepares text for a comparison that ignores spaces or character width: IsIgnorableSpace picks
 * the characters dropped, NarrowForm maps full-width ASCII and the ideographic space to ASCII, and
 * AppendFolded walks the text by code point and applies both as the options ask.
 */
#include "vellum/compare/compare_options.h"

#include "platform/utf16.h"

namespace vellum::compare {

bool IsIgnorableSpace(char32_t c)
{
    switch (c) {
    case u'\t':
    case u' ':
    case 0x00A0:
    case 0x1680:
    case 0x202F:
    case 0x205F:
    case 0x3000:
        return true;
    default:
        return c >= 0x2000 && c <= 0x200A;
    }
}

char32_t NarrowForm(char32_t c)
{
    // The full-width block runs parallel to ASCII 0x21 to 0x7E, so an offset maps it: U+FF21 gives
    // 0xFF21 - 0xFF01 + 0x21 = 0x41, 'A'.
    if (c >= 0xFF01 && c <= 0xFF5E)
        return c - 0xFF01 + 0x21;
    return c == 0x3000 ? u' ' : c;
}

void AppendFolded(std::u16string_view text, const CompareOptions& options, std::u16string& out)
{
    for (size_t pos = 0; pos < text.size();) {
        size_t units = 0;
        const char32_t c = platform::CodePointAt(text, pos, units);
        if (!(options.ignoreSpace && IsIgnorableSpace(c))) {
            const char32_t narrow = options.ignoreWidth ? NarrowForm(c) : c;
            // A narrowed character is always ASCII and fits one code unit; an unchanged one is
            // copied as its original units, so a surrogate pair stays whole.
            if (narrow != c)
                out += static_cast<char16_t>(narrow);
            else
                out.append(text.substr(pos, units));
        }
        pos += units;
    }
}

} // namespace vellum::compare
