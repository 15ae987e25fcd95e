#include "vellum/search/unit_finder.h"

#include <bit>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace vellum {

size_t UnitFinder::NextCandidate(const char16_t* text, size_t from, size_t limit) const
{
    const char16_t first = m_query.front();
    const char16_t last = m_query.back();
    const size_t lastAt = m_query.size() - 1;
#if defined(__SSE2__)
    constexpr size_t kLanes = 8;
    const __m128i firsts = _mm_set1_epi16(short(first));
    const __m128i lasts = _mm_set1_epi16(short(last));
    for (; from + kLanes <= limit; from += kLanes) {
        const __m128i atFirst = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + from));
        const __m128i atLast = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + from + lastAt));
        const __m128i agree = _mm_and_si128(_mm_cmpeq_epi16(atFirst, firsts), _mm_cmpeq_epi16(atLast, lasts));
        // Two mask bits a unit.
        if (const unsigned mask = unsigned(_mm_movemask_epi8(agree)); mask != 0)
            return from + size_t(std::countr_zero(mask)) / 2;
    }
#endif
    for (; from < limit; ++from)
        if (text[from] == first && text[from + lastAt] == last)
            return from;
    return std::u16string_view::npos;
}

size_t FindBytePair(std::string_view bytes, size_t from, char first, char second)
{
    if (bytes.size() < 2)
        return std::string_view::npos;
    const size_t limit = bytes.size() - 1; // positions where a pair still fits
#if defined(__SSE2__)
    constexpr size_t kLanes = 16;
    const __m128i firsts = _mm_set1_epi8(first);
    const __m128i seconds = _mm_set1_epi8(second);
    for (; from + kLanes <= limit; from += kLanes) {
        const __m128i atFirst = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes.data() + from));
        const __m128i atSecond = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes.data() + from + 1));
        const __m128i agree = _mm_and_si128(_mm_cmpeq_epi8(atFirst, firsts), _mm_cmpeq_epi8(atSecond, seconds));
        if (const unsigned mask = unsigned(_mm_movemask_epi8(agree)); mask != 0)
            return from + size_t(std::countr_zero(mask));
    }
#endif
    for (; from < limit; ++from)
        if (bytes[from] == first && bytes[from + 1] == second)
            return from;
    return std::string_view::npos;
}

} // namespace vellum
