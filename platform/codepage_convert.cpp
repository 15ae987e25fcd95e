// Conversions between code-page text and UTF-16, table-driven: one lookup per character, with a
// straight copy for ASCII.
#include "platform/codepage.h"
#include "platform/codepage_table.h"
#include "platform/utf8.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace platform {
namespace {

bool IsSurrogate(char16_t c)
{
    return c >= 0xD800 && c <= 0xDFFF;
}

// Decoded units go either to a UTF-16 string or, as little-endian byte pairs, straight into a
// byte string (the plain-text writer's output), which saves a string per converted run.
void Store(char16_t*& out, char16_t c)
{
    *out++ = c;
}

void Store(char*& out, char16_t c)
{
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(out, &c, 2); // one store rather than two
    } else {
        out[0] = char(c & 0xFF);
        out[1] = char(c >> 8);
    }
    out += 2;
}

// UTF-8 output for a writer that wants no UTF-16 in between: one to three bytes a unit. The
// tables hold no surrogates (each entry is one whole character of the plane); one would be
// written as U+FFFD, as a lone surrogate is in UTF-8.
[[gnu::always_inline]] inline void Store(unsigned char*& out, char16_t c)
{
    // Most of what a double-byte page decodes to takes three bytes: that case first.
    if (c >= 0x800) {
        if (IsSurrogate(c))
            c = 0xFFFD;
        out[0] = static_cast<unsigned char>(0xE0 | (c >> 12));
        out[1] = static_cast<unsigned char>(0x80 | ((c >> 6) & 0x3F));
        out[2] = static_cast<unsigned char>(0x80 | (c & 0x3F));
        out += 3;
    } else if (c >= 0x80) {
        out[0] = static_cast<unsigned char>(0xC0 | (c >> 6));
        out[1] = static_cast<unsigned char>(0x80 | (c & 0x3F));
        out += 2;
    } else {
        *out++ = static_cast<unsigned char>(c);
    }
}

// Writes the units of IN from OUT on (room for one unit per byte, three bytes per byte for UTF-8)
// and returns where they end.
// The table's parts are held in locals: stores through a byte pointer may alias anything, and
// the compiler would otherwise load them again for every character.
template <typename Out>
Out* DecodeWithTable(std::string_view in, const CodePageTable& table, Out* out)
{
    const auto* bytes = reinterpret_cast<const uint8_t*>(in.data());
    const size_t n = in.size();
    const uint8_t asciiEnd = table.asciiIdentity ? 0x80 : 0;
    const bool* lead = table.lead.data();
    const bool* trail = table.trail.data();
    const char16_t* single = table.single.data();
    const char16_t* pairs = table.pairs.data();
    size_t i = 0;
    // Every byte but the last has one after it, so the loop asks only whether it pairs.
    while (i + 1 < n) {
        const uint8_t b = bytes[i];
        const uint8_t next = bytes[i + 1];
        if (b < asciiEnd) {
            Store(out, char16_t(b));
            ++i;
        } else if (lead[b] && trail[next]) {
            Store(out, pairs[b << 8 | next]);
            i += 2;
        } else {
            Store(out, single[b]);
            ++i;
        }
    }
    if (i < n)
        Store(out, bytes[i] < asciiEnd ? char16_t(bytes[i]) : single[bytes[i]]);
    return out;
}

std::u16string DecodeWithTable(std::string_view in, const CodePageTable& table)
{
    std::u16string result(in.size(), u'\0');
    const char16_t* end = DecodeWithTable(in, table, result.data());
    result.resize(size_t(end - result.data()));
    return result;
}

// How many UTF-16 units the character at I takes: two for a surrogate pair.
size_t UnitsOfCharacter(std::u16string_view text, size_t i)
{
    if (text[i] >= 0xD800 && text[i] <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
        text[i + 1] <= 0xDFFF)
        return 2;
    return 1;
}

void AppendEncoded(std::string& out, uint16_t bytes)
{
    if (bytes >= 0x100)
        out.push_back(char(bytes >> 8));
    out.push_back(char(bytes & 0xFF));
}

std::string EncodeWithTable(std::u16string_view text, const CodePageTable& table,
                            const std::vector<uint16_t>& encode, bool* lossy)
{
    std::string out;
    out.reserve(text.size() * (table.doubleByte ? 2 : 1));
    for (size_t i = 0; i < text.size();) {
        const char16_t c = text[i];
        if (c < 0x80 && table.asciiIdentity) {
            out.push_back(char(c));
            ++i;
            continue;
        }
        const uint16_t bytes = IsSurrogate(c) ? kUnmappedBytes : encode[c];
        if (bytes == kUnmappedBytes) {
            out.push_back('?');
            if (lossy)
                *lossy = true;
        } else {
            AppendEncoded(out, bytes);
        }
        i += UnitsOfCharacter(text, i);
    }
    return out;
}

bool IsUtf8(CodePage codePage)
{
    return ResolveCodePage(codePage) == kCodePageUtf8;
}

} // namespace

std::u16string ToUtf16(std::string_view bytes, CodePage codePage)
{
    if (bytes.empty())
        return {};
    if (IsUtf8(codePage))
        return Utf8ToUtf16(bytes);
    return DecodeWithTable(bytes, CodePageTableOf(codePage));
}

void AppendUtf16LE(std::string& out, std::string_view bytes, CodePage codePage)
{
    if (!bytes.empty())
        Utf16LEDecoder(codePage).Append(out, bytes);
}

Utf16LEDecoder::Utf16LEDecoder(CodePage codePage)
    : m_codePage(codePage), m_table(IsUtf8(codePage) ? nullptr : &CodePageTableOf(codePage))
{
}

void Utf16LEDecoder::Append(std::string& out, std::string_view bytes) const
{
    if (bytes.empty())
        return;
    if (!m_table) {
        const std::u16string text = Utf8ToUtf16(bytes);
        const size_t start = out.size();
        out.resize(start + text.size() * 2);
        char* put = out.data() + start;
        for (char16_t c : text)
            Store(put, c);
        return;
    }
    const size_t start = out.size();
    out.resize(start + bytes.size() * 2);
    const char* end = DecodeWithTable(bytes, *m_table, out.data() + start);
    out.resize(size_t(end - out.data()));
}

void Utf16LEDecoder::AppendUtf8(std::string& out, std::string_view bytes) const
{
    if (bytes.empty())
        return;
    if (!m_table) {
        std::string utf16;
        Append(utf16, bytes);
        AppendUtf16LEBytesAsUtf8(out, utf16);
        return;
    }
    const size_t start = out.size();
    out.resize(start + bytes.size() * 3);
    auto* begin = reinterpret_cast<unsigned char*>(out.data() + start);
    const unsigned char* end = DecodeWithTable(bytes, *m_table, begin);
    out.resize(start + size_t(end - begin));
}

std::string FromUtf16(std::u16string_view text, CodePage codePage, bool* lossy)
{
    if (lossy)
        *lossy = false;
    if (text.empty())
        return {};
    if (IsUtf8(codePage))
        return Utf16ToUtf8(text, lossy);
    const CodePageTable& table = CodePageTableOf(codePage);
    // Plain ASCII, as file names mostly are, needs no encode table, which is costly to build.
    const bool ascii = std::all_of(text.begin(), text.end(), [](char16_t c) { return c < 0x80; });
    if (ascii && table.asciiIdentity)
        return std::string(text.begin(), text.end());
    return EncodeWithTable(text, table, CodePageEncodeTableOf(codePage), lossy);
}

std::string CodePageToUtf8(std::string_view bytes, CodePage codePage)
{
    return Utf16ToUtf8(ToUtf16(bytes, codePage));
}

std::string Utf8ToCodePage(std::string_view utf8, CodePage codePage, bool* lossy)
{
    return FromUtf16(Utf8ToUtf16(utf8), codePage, lossy);
}

} // namespace platform
