/*
 * Reads the quoted-string and bare-token fields of a header line by advancing FPos, and turns
 * string escapes back into line breaks.
 */
#include "vellum/rvf/rvf_field_cursor.h"

#include "platform/codepage.h"

namespace vellum {

std::optional<std::string> RvfFieldCursor::ReadQuoted()
{
    if (PeekChar() != '"')
        return std::nullopt;
    std::string content;
    // Example: at "a""b" x the content is a"b and the cursor ends before x; without a closing
    // quote the answer is none and FPos does not move.
    for (size_t pos = FPos + 1; pos < FLine.size(); ++pos) {
        if (FLine[pos] != '"') {
            content.push_back(FLine[pos]);
            continue;
        }
        if (pos + 1 < FLine.size() && FLine[pos + 1] == '"') {
            content.push_back('"');
            ++pos;
            continue;
        }
        FPos = pos + 1;
        SkipOneSpace();
        return content;
    }
    return std::nullopt;
}

std::string_view RvfFieldCursor::ReadToken()
{
    size_t start = FPos;
    while (!AtLineEnd() && FLine[FPos] != ' ')
        ++FPos;
    std::string_view token = FLine.substr(start, FPos - start);
    SkipOneSpace();
    return token;
}

std::string DecodeRvfString(std::string_view raw, bool utf8)
{
    std::string text(raw);
    for (char& c : text) {
        // Escapes are decoded before the UTF-8 conversion, so the restored CR and LF bytes pass
        // through it.
        if (c == '\x01')
            c = '\r';
        else if (c == '\x02')
            c = '\n';
    }
    if (!utf8)
        return text;
    return platform::Utf8ToCodePage(text, platform::SystemCodePage());
}

} // namespace vellum
