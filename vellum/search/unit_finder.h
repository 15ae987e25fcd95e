// Finding a query in UTF-16 text: every match, leftmost first and without overlap. Eight
// positions are tested at once for the query's first and last unit, so that text without a
// match is passed at a fraction of a cycle per unit; only where both agree are the units
// between them compared.
#pragma once

#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>

namespace vellum {

class UnitFinder {
public:
    explicit UnitFinder(std::u16string_view query) : m_query(query) {}

    const std::u16string& Query() const { return m_query; }

    // Calls FOUND(position) for each match in TEXT, in order, until it returns false.
    template <typename Found>
    void ForEach(std::u16string_view text, Found&& found) const;

private:
    // The first candidate at or after FROM whose first and last units agree with the query's,
    // or npos; only positions below LIMIT (where the query still fits) are candidates.
    size_t NextCandidate(const char16_t* text, size_t from, size_t limit) const;

    std::u16string m_query;
};

template <typename Found>
void UnitFinder::ForEach(std::u16string_view text, Found&& found) const
{
    const size_t m = m_query.size();
    if (m == 0 || text.size() < m)
        return;
    const size_t limit = text.size() - m + 1;
    for (size_t pos = NextCandidate(text.data(), 0, limit); pos != std::u16string_view::npos;) {
        if (m > 2 && std::memcmp(text.data() + pos + 1, m_query.data() + 1, (m - 2) * sizeof(char16_t)) != 0) {
            pos = NextCandidate(text.data(), pos + 1, limit);
            continue;
        }
        if (!found(pos))
            return;
        pos = NextCandidate(text.data(), pos + m, limit);
    }
}

// Where the bytes FIRST and SECOND next stand side by side in BYTES at or after FROM, or npos:
// sixteen positions tested at once.
size_t FindBytePair(std::string_view bytes, size_t from, char first, char second);

} // namespace vellum
