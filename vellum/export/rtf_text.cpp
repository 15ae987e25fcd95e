#include "vellum/export/rtf_text.h"

#include "platform/codepage.h"

#include <algorithm>

#include <array>
#include <charconv>
#include <vector>

namespace vellum {
namespace {

void AppendHexByte(std::string& out, uint8_t byte)
{
    static const char* digits = "0123456789abcdef";
    out += "\\'";
    out += digits[byte >> 4];
    out += digits[byte & 15];
}

void AppendSingleByte(std::string& out, uint8_t byte, bool specials)
{
    // Backslash and braces always need a backslash; this check comes before the others.
    if (byte == '\\' || byte == '{' || byte == '}') {
        out += '\\';
        out += char(byte);
    } else if (specials && byte == 0x95) {
        out += "\\bullet ";
    } else if (specials && byte == 0xA0) {
        out += "\\~";
    } else if (byte < 0x20 || byte >= 0x80) {
        AppendHexByte(out, byte);
    } else {
        out += char(byte);
    }
}

// The RTF words of the characters that have one. U+2002, U+2003 and U+2005 have words too
// (\enspace, \emspace, \qmspace), but readers drop them, so they go out as \u.
std::string_view UnicodeWord(char16_t unit)
{
    switch (unit) {
    case 149: return "\\bullet ";
    case 160: return "\\~";
    case 173: return "\\-";
    case 8211: return "\\endash ";
    case 8212: return "\\emdash ";
    case 8216: return "\\lquote ";
    case 8217: return "\\rquote ";
    case 8220: return "\\ldblquote ";
    case 8221: return "\\rdblquote ";
    default: return {};
    }
}

// The 8-bit forms of single UTF-16 code units in one code page, converted once each: a
// conversion per character would cost more than the rest of the writer.
class UnitBytesCache {
public:
    std::string_view Bytes(char16_t unit, uint32_t codePage)
    {
        // Changing the code page empties the whole table of 65536 entries. The cache is per
        // thread, so alternating code pages reconverts every unit.
        if (codePage != m_codePage) {
            m_codePage = codePage;
            m_entries.assign(0x10000, Entry());
        }
        Entry& entry = m_entries[unit];
        // Each unit is converted only on its first use in the current code page. Results longer
        // than 7 bytes are cut to 7.
        if (entry.length == kUnknown) {
            const std::string bytes = platform::FromUtf16Composed(std::u16string_view(&unit, 1), codePage);
            entry.length = uint8_t(std::min<size_t>(bytes.size(), entry.bytes.size()));
            std::copy_n(bytes.begin(), entry.length, entry.bytes.begin());
        }
        return std::string_view(entry.bytes.data(), entry.length);
    }

private:
    static constexpr uint8_t kUnknown = 0xFF;
    struct Entry {
        std::array<char, 7> bytes{};
        uint8_t length = kUnknown;
    };
    // Starts as a value that makes the first call with any other code page build the table.
    uint32_t m_codePage = 0xFFFFFFFFu;
    std::vector<Entry> m_entries;
};

void AppendNumber(std::string& out, const char* word, uint32_t value)
{
    char digits[16];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    out += word;
    out.append(digits, end);
}

} // namespace

void AppendRtfEscaped(std::string& out, std::string_view bytes, uint32_t codePage, bool specials)
{
    for (size_t pos = 0; pos < bytes.size();) {
        // A character that is more than one byte long is written entirely as \'xx, whatever its
        // bytes are.
        const size_t next = platform::NextCharBoundary(codePage, bytes, pos);
        if (next - pos == 1) {
            AppendSingleByte(out, uint8_t(bytes[pos]), specials);
        } else {
            for (size_t i = pos; i < next; ++i)
                AppendHexByte(out, uint8_t(bytes[i]));
        }
        // Moves on by at least one byte, so the loop ends even when the boundary does not advance.
        pos = next > pos ? next : pos + 1;
    }
}

void AppendRtfUnicode(std::string& out, std::u16string_view text, uint32_t codePage, bool duplicate, bool raw)
{
    const size_t startUc = duplicate ? 1 : 0;
    size_t uc = startUc;
    for (char16_t unit : text) {
        if (unit >= 1 && unit <= 127) {
            if (raw)
                out += char(unit);
            else
                AppendSingleByte(out, uint8_t(unit), false);
            continue;
        }
        const std::string_view word = raw ? std::string_view() : UnicodeWord(unit);
        if (!word.empty()) {
            out += word;
            continue;
        }
        std::string_view bytes;
        if (duplicate) {
            thread_local UnitBytesCache cache;
            bytes = cache.Bytes(unit, codePage);
            if (bytes.size() != uc) {
                uc = bytes.size();
                AppendNumber(out, "\\uc", uint32_t(uc));
            }
        }
        AppendNumber(out, "\\u", unit);
        out += ' ';
        if (duplicate)
            AppendRtfEscaped(out, bytes, codePage, true);
    }
    if (uc != startUc)
        AppendNumber(out, "\\uc", uint32_t(startUc));
}

} // namespace vellum
