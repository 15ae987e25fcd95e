#include "vellum/layout/text_fit.h"

#include "platform/byte_chars.h"
#include "platform/utf16.h"
#include "vellum/layout/text_measure.h"

#include <climits>

namespace vellum {
namespace {

constexpr char16_t kSoftHyphen = 0x00AD;

bool IsSoftHyphenAt(const FitQuery& query, int32_t index)
{
    return index >= 0 && size_t(index) < query.stored.size() && query.stored[size_t(index)] == kSoftHyphen;
}

// Width of the first N characters of the piece as the search measures it.
int32_t PrefixWidth(const RunWidths& widths, const FitQuery& query, int32_t n)
{
    int32_t width = widths.Width(query.from, n);
    if (n > 0 && IsSoftHyphenAt(query, query.from + n - 1))
        width += query.hyphenWidth;
    return width;
}

int32_t InterpolationSearch(const RunWidths& widths, const FitQuery& query, int32_t fullWidth)
{
    int32_t lo = 0, loWidth = 0, hi = query.remaining, hiWidth = fullWidth;
    while (lo + 1 < hi) {
        int64_t divisor = hiWidth == loWidth ? 1 : int64_t(hiWidth) - loWidth;
        int64_t guess = lo + (int64_t(query.available) - loWidth) * (hi - lo) / divisor;
        int32_t n = int32_t(std::clamp<int64_t>(guess, lo + 1, hi - 1));
        int32_t width = PrefixWidth(widths, query, n);
        if (width == query.available) {
            lo = hi = n;
        } else if (width < query.available && width > 0) {
            lo = n;
            loWidth = width;
        } else {
            hi = n;
            hiWidth = width;
        }
    }
    return lo;
}

// UTF-16: a fit never ends between the halves of a surrogate pair; the longer prefix is taken
// when it still fits. Byte text: a fit inside a double-byte character moves back.
int32_t ToCharBoundary(const RunWidths& widths, const FitQuery& query, int32_t fit)
{
    const int32_t pos = query.from + fit;
    const int32_t start = widths.StartAtOrBefore(query.from, pos);
    if (start == pos)
        return fit;
    if (!query.stored.empty()) {
        const int32_t longer = std::min(widths.StartAfter(query.from, pos) - query.from, query.remaining);
        if (PrefixWidth(widths, query, longer) <= query.available)
            return longer;
    }
    return start - query.from;
}

// The characters of the double-byte code page CODEPAGE stands for, as the canvas reads them;
// the pairs come from its tables rather than from a search per character, as the line breaker
// walks every line's characters from its start. Classification goes by the page the text is
// converted with: an unsupported one stands for the system's.
const platform::ByteChars& PairTableOf(platform::CodePage codePage)
{
    return platform::ByteChars::ForCodePage(platform::IsSupportedCodePage(codePage) ? platform::ResolveCodePage(codePage)
                                                                                   : platform::SystemCodePage());
}

} // namespace

int32_t RunWidths::Describe(std::string_view display, bool unicode, platform::CodePage codePage)
{
    m_display = display;
    m_unicode = unicode;
    // Runs come one after another mostly in one code page: what it stands for is looked up again
    // only when it changes.
    if (codePage != m_codePage || !m_codePageKnown) {
        m_codePage = codePage;
        m_codePageKnown = true;
        m_doubleBytePage = platform::IsDoubleByteCodePage(platform::ResolveCodePage(codePage));
        m_pairTable = m_doubleBytePage ? &PairTableOf(codePage) : nullptr;
    }
    m_doubleByte = !unicode && m_doubleBytePage;
    m_pairs = m_doubleByte ? m_pairTable : nullptr;
    return CharCount(display, unicode);
}

void RunWidths::Measure(platform::Canvas& canvas, std::string_view display, bool unicode,
                        platform::CodePage codePage)
{
    const int32_t count = Describe(display, unicode, codePage);
    m_right.assign(size_t(count), 0);
    if (count > 0)
        FitRun(canvas, display, count, INT_MAX, unicode, m_right);
}

bool RunWidths::MeasureFrom(const RunWidthsMemo& memo, int32_t key, std::string_view display, bool unicode,
                            platform::CodePage codePage)
{
    const int32_t count = Describe(display, unicode, codePage);
    return memo.Restore(key, size_t(count), m_right);
}

void RunWidths::KeepIn(RunWidthsMemo& memo, int32_t key) const
{
    memo.Keep(key, m_right);
}

void RunWidthsMemo::Keep(int32_t key, const std::vector<int>& right)
{
    if (key < 0 || right.size() > UINT32_MAX - m_steps.size())
        return;
    const size_t start = m_steps.size();
    const size_t count = right.size();
    m_steps.resize(start + count);
    uint8_t* steps = m_steps.data() + start;
    const int* edges = right.data();
    // A negative step turns into a huge unsigned one, so one test after the loop finds both.
    uint64_t over = 0;
    int64_t previous = 0;
    for (size_t i = 0; i < count; ++i) {
        const uint64_t step = uint64_t(int64_t(edges[i]) - previous);
        over |= step;
        steps[i] = uint8_t(step);
        previous = edges[i];
    }
    if (over > UINT8_MAX) {
        m_steps.resize(start);
        return;
    }
    if (size_t(key) >= m_spans.size())
        m_spans.resize(size_t(key) + 1);
    m_spans[size_t(key)] = {uint32_t(start), uint32_t(right.size()), true};
}

bool RunWidthsMemo::Restore(int32_t key, size_t count, std::vector<int>& right) const
{
    if (key < 0 || size_t(key) >= m_spans.size())
        return false;
    const Span& span = m_spans[size_t(key)];
    if (!span.kept || span.count != count)
        return false;
    right.resize(count);
    const uint8_t* steps = m_steps.data() + span.start;
    int* edges = right.data();
    int edge = 0;
    for (size_t i = 0; i < count; ++i) {
        edge += steps[i];
        edges[i] = edge;
    }
    return true;
}

int32_t RunWidths::Width(int32_t from, int32_t count) const
{
    if (count <= 0)
        return 0;
    const int before = from > 0 ? m_right[size_t(from - 1)] : 0;
    return m_right[size_t(from + count - 1)] - before;
}

int32_t RunWidths::StartAtOrBefore(int32_t from, int32_t pos) const
{
    if (pos >= Count() || pos <= from)
        return pos;
    if (m_unicode) {
        const auto unit = [this](int32_t i) {
            return char16_t(uint8_t(m_display[2 * size_t(i)]) | uint8_t(m_display[2 * size_t(i) + 1]) << 8);
        };
        return platform::IsLowSurrogate(unit(pos)) && platform::IsHighSurrogate(unit(pos - 1)) ? pos - 1 : pos;
    }
    if (!m_doubleByte)
        return pos;
    int32_t start = from;
    for (int32_t next = start; next <= pos; next = NextByteCharStart(next))
        start = next;
    return start;
}

// The character start after the one at POS of double-byte text: what NextCharBoundary answers,
// from the table of the run's code page.
int32_t RunWidths::NextByteCharStart(int32_t pos) const
{
    const size_t size = m_display.size();
    if (size_t(pos) >= size)
        return int32_t(size);
    const auto byte = [this](int32_t i) { return uint8_t(m_display[size_t(i)]); };
    const bool pair = size_t(pos) + 1 < size && m_pairs->Pairs(byte(pos), byte(pos + 1));
    return pos + (pair ? 2 : 1);
}

int32_t RunWidths::StartAfter(int32_t from, int32_t pos) const
{
    if (pos >= Count())
        return Count();
    const int32_t start = StartAtOrBefore(from, pos);
    if (m_unicode)
        return start + (StartAtOrBefore(start, start + 1) == start ? 2 : 1);
    return NextByteCharStart(start);
}

int32_t FitCharacters(const RunWidths& widths, const FitQuery& query)
{
    if (query.remaining <= 0)
        return 0;
    const int32_t fullWidth = widths.Width(query.from, query.remaining);
    if (!query.checkWidth || (fullWidth <= query.available && fullWidth >= 0))
        return query.remaining;
    int32_t fit = InterpolationSearch(widths, query, fullWidth);
    if (fit > 0 && fit < query.remaining && IsSoftHyphenAt(query, query.from + fit))
        --fit;
    return ToCharBoundary(widths, query, fit);
}

} // namespace vellum
