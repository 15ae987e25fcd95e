#include "platform/utf8.h"

#include "platform/codepage.h"
#include "platform/utf16.h"

#include <bit>
#include <cstdint>
#include <cstring>
#include <optional>

namespace platform {
namespace {

constexpr char16_t kReplacement = 0xFFFD;

struct SequenceShape {
    int length = 0;         // 0: the byte cannot start a sequence
    uint8_t secondLow = 0x80; // the second byte has a narrower range for some lead bytes, which
    uint8_t secondHigh = 0xBF; // rules out overlong forms, surrogates and values past U+10FFFF
};

SequenceShape ShapeOf(uint8_t lead)
{
    if (lead >= 0xC2 && lead <= 0xDF)
        return {2};
    if (lead == 0xE0)
        return {3, 0xA0, 0xBF};
    if (lead == 0xED)
        return {3, 0x80, 0x9F};
    if (lead >= 0xE1 && lead <= 0xEF)
        return {3};
    if (lead == 0xF0)
        return {4, 0x90, 0xBF};
    if (lead == 0xF4)
        return {4, 0x80, 0x8F};
    if (lead >= 0xF1 && lead <= 0xF3)
        return {4};
    return {};
}

void AppendCodePoint(std::u16string& out, uint32_t cp)
{
    if (cp < 0x10000) {
        out.push_back(char16_t(cp));
        return;
    }
    out.push_back(HighSurrogateOf(cp));
    out.push_back(LowSurrogateOf(cp));
}

// The code point of the well-formed sequence at I, or nothing; LENGTH gets the bytes taken.
std::optional<uint32_t> ReadSequence(std::string_view in, size_t i, size_t& length)
{
    const uint8_t lead = uint8_t(in[i]);
    length = 1;
    if (lead < 0x80)
        return lead;
    const SequenceShape shape = ShapeOf(lead);
    if (shape.length == 0)
        return std::nullopt;
    uint32_t cp = lead & (0xFF >> (shape.length + 1));
    for (int k = 1; k < shape.length; ++k) {
        const uint8_t low = (k == 1) ? shape.secondLow : 0x80;
        const uint8_t high = (k == 1) ? shape.secondHigh : 0xBF;
        if (i + k >= in.size() || uint8_t(in[i + k]) < low || uint8_t(in[i + k]) > high) {
            length = size_t(k);
            return std::nullopt;
        }
        cp = (cp << 6) | (uint8_t(in[i + k]) & 0x3F);
    }
    length = size_t(shape.length);
    return cp;
}

// Writes CP at OUT and returns the position after it.
char* PutUtf8(char* out, uint32_t cp)
{
    if (cp < 0x80) {
        *out++ = char(cp);
    } else if (cp < 0x800) {
        *out++ = char(0xC0 | (cp >> 6));
        *out++ = char(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        *out++ = char(0xE0 | (cp >> 12));
        *out++ = char(0x80 | ((cp >> 6) & 0x3F));
        *out++ = char(0x80 | (cp & 0x3F));
    } else {
        *out++ = char(0xF0 | (cp >> 18));
        *out++ = char(0x80 | ((cp >> 12) & 0x3F));
        *out++ = char(0x80 | ((cp >> 6) & 0x3F));
        *out++ = char(0x80 | (cp & 0x3F));
    }
    return out;
}

} // namespace

std::u16string Utf8ToUtf16(std::string_view utf8)
{
    std::u16string out;
    out.reserve(utf8.size());
    size_t i = 0;
    while (i < utf8.size()) {
        if (uint8_t(utf8[i]) < 0x80) {
            out.push_back(char16_t(uint8_t(utf8[i++])));
            continue;
        }
        size_t length = 0;
        const auto cp = ReadSequence(utf8, i, length);
        AppendCodePoint(out, cp ? *cp : kReplacement);
        i += length;
    }
    return out;
}

size_t Utf8CharLength(std::string_view utf8, size_t pos)
{
    size_t length = 0;
    ReadSequence(utf8, pos, length);
    return length;
}

namespace {

// Code unit I of little-endian UTF-16 at BYTES. Both forms below are little-endian in memory
// on the machines we build for, so one encoder serves them.
static_assert(std::endian::native == std::endian::little, "UTF-16 buffers are read as little-endian");

char16_t UnitAt(const char* bytes, size_t i)
{
    char16_t c;
    std::memcpy(&c, bytes + 2 * i, 2);
    return c;
}

bool PairAt(const char* bytes, size_t count, size_t i)
{
    return IsHighSurrogate(UnitAt(bytes, i)) && i + 1 < count && IsLowSurrogate(UnitAt(bytes, i + 1));
}

// UTF-8 length of COUNT code units; a lone surrogate becomes U+FFFD (3 bytes). Text without
// surrogates (nearly all) is summed without a branch per unit; any surrogate sends the count
// through the exact walk.
size_t Utf8Length(const char* bytes, size_t count)
{
    size_t length = 0;
    bool surrogates = false;
    for (size_t i = 0; i < count; ++i) {
        const char16_t c = UnitAt(bytes, i);
        length += 1 + (c >= 0x80) + (c >= 0x800);
        surrogates |= IsSurrogate(c);
    }
    if (!surrogates)
        return length;
    length = 0;
    for (size_t i = 0; i < count; ++i) {
        const char16_t c = UnitAt(bytes, i);
        if (!IsSurrogate(c)) {
            length += 1 + (c >= 0x80) + (c >= 0x800);
        } else if (PairAt(bytes, count, i)) {
            length += 4;
            ++i;
        } else {
            length += 3;
        }
    }
    return length;
}

char* PutThreeBytes(char* out, char16_t c)
{
    out[0] = char(0xE0 | (c >> 12));
    out[1] = char(0x80 | ((c >> 6) & 0x3F));
    out[2] = char(0x80 | (c & 0x3F));
    return out + 3;
}

// UTF-8 of COUNT code units. The length is counted first so that the result is made once at
// its size: whole documents pass here (the clipboard's text), and every fresh page of a buffer
// costs a page fault. Units that take three bytes (ideographs, full-width punctuation) are
// written first-hand; after an ASCII unit, the next four are tried as one step.
char* EncodeUtf8Into(char* put, const char* bytes, size_t count, bool* lossy)
{
    constexpr uint64_t kNonAsciiBits = 0xFF80FF80FF80FF80ull;
    size_t i = 0;
    while (i < count) {
        const char16_t c = UnitAt(bytes, i);
        if (c >= 0x800 && !IsSurrogate(c)) {
            put = PutThreeBytes(put, c);
            ++i;
            continue;
        }
        if (c < 0x80) {
            *put++ = char(c);
            ++i;
            uint64_t four;
            while (i + 4 <= count && (std::memcpy(&four, bytes + 2 * i, 8), (four & kNonAsciiBits) == 0)) {
                put[0] = char(four);
                put[1] = char(four >> 16);
                put[2] = char(four >> 32);
                put[3] = char(four >> 48);
                put += 4;
                i += 4;
            }
            continue;
        }
        if (!IsSurrogate(c)) {
            put = PutUtf8(put, c);
        } else if (PairAt(bytes, count, i)) {
            put = PutUtf8(put, CombineSurrogates(c, UnitAt(bytes, i + 1)));
            ++i;
        } else {
            put = PutUtf8(put, kReplacement);
            if (lossy)
                *lossy = true;
        }
        ++i;
    }
    return put;
}

std::string EncodeUtf8(const char* bytes, size_t count, bool* lossy)
{
    std::string out(Utf8Length(bytes, count), '\0');
    EncodeUtf8Into(out.data(), bytes, count, lossy);
    return out;
}

} // namespace

char* PutUtf16LEBytesAsUtf8(std::string_view bytes, char* out)
{
    return EncodeUtf8Into(out, bytes.data(), bytes.size() / 2, nullptr);
}

void AppendUtf16LEBytesAsUtf8(std::string& out, std::string_view bytes)
{
    const size_t count = bytes.size() / 2;
    const size_t start = out.size();
    out.resize(start + Utf8Length(bytes.data(), count));
    EncodeUtf8Into(out.data() + start, bytes.data(), count, nullptr);
}

std::string Utf16ToUtf8(std::u16string_view text, bool* lossy)
{
    return EncodeUtf8(reinterpret_cast<const char*>(text.data()), text.size(), lossy);
}

std::string Utf16LEBytesToUtf8(std::string_view bytes, bool* lossy)
{
    return EncodeUtf8(bytes.data(), bytes.size() / 2, lossy);
}

std::string ToUtf8(std::u16string_view text)
{
    return Utf16ToUtf8(text);
}

std::u16string FromUtf8(std::string_view utf8)
{
    return Utf8ToUtf16(utf8);
}

} // namespace platform
