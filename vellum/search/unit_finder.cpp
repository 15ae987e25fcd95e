#include "vellum/search/unit_finder.h"

#include <bit>
#include <cstdint>

namespace vellum {

size_t UnitFinder::NextCandidate(const char16_t* text, size_t from, size_t limit) const
{
    const char16_t first = m_query.front();
    const char16_t last = m_query.back();
    const size_t lastAt = m_query.size() - 1;
#if defined(__GNUC__)
    if constexpr (std::endian::native == std::endian::little) {
        using Units = uint16_t __attribute__((vector_size(16)));
        constexpr size_t kLanes = 8;
        const Units firsts = Units{} + uint16_t(first);
        const Units lasts = Units{} + uint16_t(last);
        for (; from + kLanes <= limit; from += kLanes) {
            Units atFirst;
            Units atLast;
            std::memcpy(&atFirst, text + from, sizeof atFirst);
            std::memcpy(&atLast, text + from + lastAt, sizeof atLast);
            const auto agree = (atFirst == firsts) & (atLast == lasts);
            uint64_t halves[2];
            std::memcpy(halves, &agree, sizeof halves);
            if (halves[0] != 0)
                return from + size_t(std::countr_zero(halves[0]) / 16);
            if (halves[1] != 0)
                return from + 4 + size_t(std::countr_zero(halves[1]) / 16);
        }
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
#if defined(__GNUC__)
    using Bytes = uint8_t __attribute__((vector_size(16)));
    constexpr size_t kLanes = 16;
    const Bytes firsts = Bytes{} + uint8_t(first);
    const Bytes seconds = Bytes{} + uint8_t(second);
    for (; from + kLanes <= limit; from += kLanes) {
        Bytes atFirst;
        Bytes atSecond;
        std::memcpy(&atFirst, bytes.data() + from, sizeof atFirst);
        std::memcpy(&atSecond, bytes.data() + from + 1, sizeof atSecond);
        const auto agree = (atFirst == firsts) & (atSecond == seconds);
        uint64_t halves[2];
        std::memcpy(halves, &agree, sizeof halves);
        if constexpr (std::endian::native == std::endian::little) {
            if (halves[0] != 0)
                return from + size_t(std::countr_zero(halves[0]) / 8);
            if (halves[1] != 0)
                return from + 8 + size_t(std::countr_zero(halves[1]) / 8);
        } else if ((halves[0] | halves[1]) != 0) {
            break;
        }
    }
#endif
    for (; from < limit; ++from)
        if (bytes[from] == first && bytes[from + 1] == second)
            return from;
    return std::string_view::npos;
}

} // namespace vellum
