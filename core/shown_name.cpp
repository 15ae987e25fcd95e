/*
 * Escapes a name one character at a time. The bytes are cut into pieces of one UTF-8 character
 * each, as the platform decoder measures them. A backslash is doubled, a piece that decodes to a
 * printable character is kept as it is, and every byte of any other piece becomes \x followed by
 * two upper-case hex digits.
 */
#include "core/shown_name.h"

#include "platform/utf8.h"

namespace wenlocke {
namespace {

// Whether PIECE, one character's bytes as the decoder takes them, is well-formed and no control
// character.
bool Printable(std::string_view piece)
{
    const std::u16string units = platform::Utf8ToUtf16(piece);
    if (units.empty())
        return false;
    const char16_t first = units[0];
    // A decoded U+FFFD is accepted only when the piece is that character's own three bytes; any
    // other piece that decodes to it is escaped.
    if (first == 0xFFFD && piece != "\xEF\xBF\xBD")
        return false;
    // C0 codes below 0x20, DEL and the C1 range 0x7F to 0x9F are escaped, so a tab becomes \x09.
    return !(first < 0x20 || (first >= 0x7F && first <= 0x9F));
}

} // namespace

std::string ShownName(std::string_view bytes)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string shown;
    for (size_t at = 0; at < bytes.size();) {
        const std::string_view piece = bytes.substr(at, platform::Utf8CharLength(bytes, at));
        at += piece.size();
        if (piece == "\\") {
            shown += "\\\\";
            continue;
        }
        if (Printable(piece)) {
            shown += piece;
            continue;
        }
        for (unsigned char byte : piece) {
            shown += "\\x";
            // For byte 0xC3 the high half picks 'C' and the low half '3', giving \xC3.
            shown += digits[byte >> 4];
            shown += digits[byte & 15];
        }
    }
    return shown;
}

} // namespace wenlocke
