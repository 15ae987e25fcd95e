// Conversions between code-page text and UTF-16, table-driven: one lookup per character, with a
// straight copy for ASCII.
#include "platform/codepage.h"
#include "platform/codepage_table.h"
#include "platform/utf16.h"
#include "platform/utf8.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <mutex>
#include <type_traits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace platform {
namespace {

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

// Eight ASCII bytes at a time: ASCII runs (words, digits, spaces) are copied a word at a time
// up to the first byte that is not ASCII. The bytes are read as one little-endian word.
constexpr bool kLittleEndian = std::endian::native == std::endian::little;
constexpr uint64_t kHighBits = 0x8080808080808080ull;

// How many of the eight bytes in EIGHT, from the first, are ASCII.
size_t AsciiCount(uint64_t eight)
{
    const uint64_t high = eight & kHighBits;
    return high ? size_t(std::countr_zero(high)) / 8 : 8;
}

// Writes all eight bytes of EIGHT as units (OUT has room for them) and moves OUT past the first
// COUNT.
void PutAscii(char16_t*& out, uint64_t eight, size_t count)
{
#if defined(__SSE2__)
    const __m128i units = _mm_unpacklo_epi8(_mm_cvtsi64_si128(int64_t(eight)), _mm_setzero_si128());
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), units);
#else
    for (int i = 0; i < 8; ++i)
        out[i] = char16_t((eight >> (8 * i)) & 0xFF);
#endif
    out += count;
}

void PutAscii(char*& out, uint64_t eight, size_t count)
{
    char16_t units[8];
    char16_t* put = units;
    PutAscii(put, eight, 8);
    std::memcpy(out, units, sizeof units);
    out += 2 * count;
}

void PutAscii(unsigned char*& out, uint64_t eight, size_t count)
{
    std::memcpy(out, &eight, 8);
    out += count;
}

// Writes the ASCII bytes from IN on, up to eight, when eight can be read before END; returns how
// many it wrote (none when it could not read eight).
template <typename Out>
size_t TakeAscii(const uint8_t* in, const uint8_t* end, Out*& out)
{
    if (!kLittleEndian || end - in < 8)
        return 0;
    uint64_t eight;
    std::memcpy(&eight, in, 8);
    const size_t count = AsciiCount(eight);
    PutAscii(out, eight, count);
    return count;
}

// Writes the units of IN from OUT on (room for one unit per byte, three bytes per byte for UTF-8)
// and returns where they end.
// The table's parts are held in locals: stores through a byte pointer may alias anything, and
// the compiler would otherwise load them again for every character.
template <typename Out>
Out* DecodeSingleBytes(std::string_view in, const CodePageTable& table, Out* out)
{
    const auto* bytes = reinterpret_cast<const uint8_t*>(in.data());
    const uint8_t* const end = bytes + in.size();
    const uint8_t asciiEnd = table.asciiIdentity ? 0x80 : 0;
    const char16_t* single = table.single.data();
    while (bytes < end) {
        const uint8_t b = *bytes;
        if (b < asciiEnd) {
            const size_t ascii = TakeAscii(bytes, end, out);
            if (ascii > 0) {
                bytes += ascii;
                continue;
            }
        }
        Store(out, b < asciiEnd ? char16_t(b) : single[b]);
        ++bytes;
    }
    return out;
}

// Writes the units of the pairs from BYTES on, up to the first two bytes before LAST's end that
// do not pair; returns where that is.
template <typename Out>
const uint8_t* TakePairs(const uint8_t* bytes, const uint8_t* last, const char16_t* pairs, Out*& out)
{
    while (bytes < last) {
        const char16_t pair = pairs[bytes[0] << 8 | bytes[1]];
        if (pair == kNoPair)
            break;
        Store(out, pair);
        bytes += 2;
    }
    return bytes;
}

// The UTF-8 form of one unit as a pairsUtf8 entry.
uint32_t Utf8Entry(char16_t c)
{
    unsigned char bytes[3] = {};
    unsigned char* put = bytes;
    Store(put, c);
    const auto count = uint32_t(put - bytes);
    return uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 | count << 24;
}

const uint32_t* PairsAsUtf8(const CodePageTable& table)
{
    std::call_once(table.pairsUtf8Made, [&table] {
        table.pairsUtf8.resize(table.pairs.size());
        for (size_t i = 0; i < table.pairs.size(); ++i)
            table.pairsUtf8[i] = table.pairs[i] == kNoPair ? 0 : Utf8Entry(table.pairs[i]);
    });
    return table.pairsUtf8.data();
}

// TakePairs to UTF-8 with the table's pairs as UTF-8: one lookup and one store a character
// rather than a unit to encode. Each store writes four bytes, the last of which the next
// character or the end of the output takes back (OUT has room for three bytes per byte and
// one more).
const uint8_t* TakePairsAsUtf8(const uint8_t* bytes, const uint8_t* last, const uint32_t* pairsUtf8,
                               unsigned char*& out)
{
    while (bytes < last) {
        const uint32_t entry = pairsUtf8[bytes[0] << 8 | bytes[1]];
        if (entry == 0)
            break;
        std::memcpy(out, &entry, 4);
        out += entry >> 24;
        bytes += 2;
    }
    return bytes;
}

// PAIRSUTF8, when given (for UTF-8 output), is PairsAsUtf8 of TABLE.
template <typename Out>
Out* DecodeDoubleBytes(std::string_view in, const CodePageTable& table, Out* out,
                       const uint32_t* pairsUtf8 = nullptr)
{
    const auto* bytes = reinterpret_cast<const uint8_t*>(in.data());
    const uint8_t* const end = bytes + in.size();
    const uint8_t* const last = end - 1;
    const uint8_t asciiEnd = table.asciiIdentity ? 0x80 : 0;
    const char16_t* single = table.single.data();
    const char16_t* pairs = table.pairs.data();
    // Every byte but the last has one after it, and one lookup of the two tells whether they
    // pair and what they stand for.
    while (bytes < last) {
        const uint8_t b = *bytes;
        if (b < asciiEnd) {
            const size_t ascii = TakeAscii(bytes, end, out);
            if (ascii == 0)
                Store(out, char16_t(b));
            bytes += ascii > 0 ? ascii : 1;
            continue;
        }
        // Pairs mostly follow pairs (a stretch of ideographs): they are taken in a loop of
        // their own, which leaves again at the first byte that starts no pair.
        const uint8_t* const from = bytes;
        if constexpr (std::is_same_v<Out, unsigned char> && kLittleEndian)
            bytes = pairsUtf8 ? TakePairsAsUtf8(bytes, last, pairsUtf8, out) : TakePairs(bytes, last, pairs, out);
        else
            bytes = TakePairs(bytes, last, pairs, out);
        if (bytes == from) {
            Store(out, single[b]);
            ++bytes;
        }
    }
    if (bytes == last)
        Store(out, *last < asciiEnd ? char16_t(*last) : single[*last]);
    return out;
}

template <typename Out>
Out* DecodeWithTable(std::string_view in, const CodePageTable& table, Out* out)
{
    if (in.empty())
        return out;
    return table.doubleByte ? DecodeDoubleBytes(in, table, out) : DecodeSingleBytes(in, table, out);
}

std::u16string DecodeWithTable(std::string_view in, const CodePageTable& table)
{
    std::u16string result(in.size(), u'\0');
    const char16_t* end = DecodeWithTable(in, table, result.data());
    result.resize(size_t(end - result.data()));
    return result;
}

void AppendEncoded(std::string& out, uint16_t bytes)
{
    if (bytes >= 0x100)
        out.push_back(char(bytes >> 8));
    out.push_back(char(bytes & 0xFF));
}

std::string EncodeWithTable(std::u16string_view text, const CodePageTable& table,
                            const CodePageEncoder& encoder, bool* lossy)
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
        const uint16_t bytes = IsSurrogate(c) ? kUnmappedBytes : encoder.BytesOf(c);
        if (bytes == kUnmappedBytes) {
            out.push_back('?');
            if (lossy)
                *lossy = true;
        } else {
            AppendEncoded(out, bytes);
        }
        i += Utf16CharLength(text, i);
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
    const size_t start = out.size();
    out.resize(start + Utf16Room(bytes.size()));
    out.resize(size_t(Decode(bytes, out.data() + start) - out.data()));
}

void Utf16LEDecoder::AppendUtf8(std::string& out, std::string_view bytes) const
{
    if (bytes.empty())
        return;
    const size_t start = out.size();
    out.resize(start + Utf8Room(bytes.size()));
    out.resize(size_t(DecodeUtf8(bytes, out.data() + start) - out.data()));
}

char* Utf16LEDecoder::Decode(std::string_view bytes, char* out) const
{
    if (m_table)
        return DecodeWithTable(bytes, *m_table, out);
    for (char16_t c : Utf8ToUtf16(bytes))
        Store(out, c);
    return out;
}

char* Utf16LEDecoder::DecodeUtf8(std::string_view bytes, char* out) const
{
    if (m_table && bytes.empty())
        return out;
    if (m_table && m_table->doubleByte) {
        if (!m_pairsUtf8)
            m_pairsUtf8 = PairsAsUtf8(*m_table);
        auto* put = reinterpret_cast<unsigned char*>(out);
        return reinterpret_cast<char*>(DecodeDoubleBytes(bytes, *m_table, put, m_pairsUtf8));
    }
    if (m_table) {
        auto* put = reinterpret_cast<unsigned char*>(out);
        return reinterpret_cast<char*>(DecodeSingleBytes(bytes, *m_table, put));
    }
    // UTF-8 runs go through UTF-16 as the UTF-16 write takes them, so that bytes that do not
    // decode become the same U+FFFD.
    std::string utf16;
    Append(utf16, bytes);
    const std::string utf8 = Utf16LEBytesToUtf8(utf16);
    std::memcpy(out, utf8.data(), utf8.size());
    return out + utf8.size();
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
    return EncodeWithTable(text, table, CodePageEncoderOf(codePage), lossy);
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
