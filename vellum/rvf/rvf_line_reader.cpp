#include "vellum/rvf/rvf_line_reader.h"

#include <bit>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace vellum {
namespace {

// One lookup per byte keeps the text-line scan a tight loop.
struct LineStopTable {
    bool stop[256] = {};
    constexpr LineStopTable()
    {
        stop[0] = true;
        stop[static_cast<uint8_t>('\r')] = true;
        stop[static_cast<uint8_t>('\n')] = true;
    }
};
constexpr LineStopTable kLineStops;

// The first stop at or after POS: sixteen bytes at a time where the processor compares them in
// one step, then eight at a time while they last, since text lines of a big document are long.
// In the eight-byte step a byte of the word is flagged when it is zero; the lowest flagged byte
// is always a true one (a false flag needs a borrow from a zero below it).
size_t LineStopFrom(std::string_view all, size_t pos)
{
#if defined(__SSE2__)
    const __m128i crs = _mm_set1_epi8('\r');
    const __m128i lfs = _mm_set1_epi8('\n');
    for (; all.size() - pos >= 16; pos += 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(all.data() + pos));
        const __m128i stops =
            _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(bytes, _mm_setzero_si128()), _mm_cmpeq_epi8(bytes, crs)),
                         _mm_cmpeq_epi8(bytes, lfs));
        if (const unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(stops)))
            return pos + static_cast<size_t>(std::countr_zero(mask));
    }
#endif
    if constexpr (std::endian::native == std::endian::little) {
        constexpr uint64_t kOnes = 0x0101010101010101u;
        constexpr uint64_t kHighs = 0x8080808080808080u;
        auto zeroBytes = [](uint64_t v) { return (v - kOnes) & ~v & kHighs; };
        for (; all.size() - pos >= 8; pos += 8) {
            uint64_t word;
            std::memcpy(&word, all.data() + pos, 8);
            const uint64_t stops =
                zeroBytes(word) | zeroBytes(word ^ (kOnes * '\r')) | zeroBytes(word ^ (kOnes * '\n'));
            if (stops)
                return pos + size_t(std::countr_zero(stops) / 8);
        }
    }
    while (pos < all.size() && !kLineStops.stop[static_cast<uint8_t>(all[pos])])
        ++pos;
    return pos;
}

uint16_t CodeUnitAt(std::string_view bytes, size_t pos)
{
    return static_cast<uint16_t>(static_cast<uint8_t>(bytes[pos]) |
                                 (static_cast<uint8_t>(bytes[pos + 1]) << 8));
}

} // namespace

bool RvfLineReader::FetchInMode(RvfLine& line)
{
    switch (FMode) {
    case RvfLineMode::Binary:
        return FetchBinary(line);
    case RvfLineMode::Unicode:
        return FetchUnicode(line);
    case RvfLineMode::Text:
    case RvfLineMode::BinaryNext:
    case RvfLineMode::UnicodeNext:
    case RvfLineMode::UnicodeDone:
        line = FetchText();
        return true;
    }
    return false;
}

RvfLine RvfLineReader::FetchText()
{
    std::string_view all = FCursor.Bytes();
    size_t start = FCursor.Position();
    const size_t end = LineStopFrom(all, start);
    FCursor.Seek(end);
    bool stalled = end == start && end < all.size() && all[end] == '\0';
    return {all.substr(start, end - start), stalled};
}

bool RvfLineReader::FetchBinary(RvfLine& line)
{
    uint32_t length = FCursor.ReadU32LE();
    if (!FCursor.Ok() || length > kMaxRvfBinaryBlock)
        return false;
    line = {FCursor.Take(length), false};
    return FCursor.Ok();
}

bool RvfLineReader::FetchUnicode(RvfLine& line)
{
    std::string_view all = FCursor.Bytes();
    size_t start = FCursor.Position();
    size_t end = start;
    while (all.size() - end >= 2) {
        uint16_t unit = CodeUnitAt(all, end);
        if (unit == 0x2029 || unit == 0)
            break;
        end += 2;
    }
    // A single byte left over is half a code unit: the data was cut.
    if (all.size() - end == 1)
        return false;
    FCursor.Seek(end);
    bool stalled = end == start && end < all.size();
    line = {all.substr(start, end - start), stalled && CodeUnitAt(all, end) == 0};
    return true;
}

bool RvfLineReader::AdvanceInMode()
{
    switch (FMode) {
    case RvfLineMode::Text:
        FCursor.SkipIf('\r');
        FCursor.SkipIf('\n');
        return true;
    case RvfLineMode::BinaryNext:
        FMode = RvfLineMode::Binary;
        return SkipCrLf();
    case RvfLineMode::Binary:
        FMode = RvfLineMode::Text;
        return true;
    case RvfLineMode::UnicodeNext:
        FMode = RvfLineMode::Unicode;
        return SkipCrLf();
    case RvfLineMode::Unicode:
        SkipParagraphSeparator();
        return true;
    case RvfLineMode::UnicodeDone:
        SkipParagraphSeparator();
        FMode = RvfLineMode::Text;
        return true;
    }
    return false;
}

bool RvfLineReader::SkipCrLf()
{
    if (FCursor.Peek() != '\r' || FCursor.PeekAt(1) != '\n')
        return false;
    FCursor.Take(2);
    return true;
}

void RvfLineReader::SkipParagraphSeparator()
{
    if (FCursor.Peek() == 0x29 && FCursor.PeekAt(1) == 0x20)
        FCursor.Take(2);
}

} // namespace vellum
