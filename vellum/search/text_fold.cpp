#include "vellum/search/text_fold.h"

#include "platform/char_case.h"
#include "platform/utf16.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <memory>

namespace vellum {
namespace {

constexpr char16_t kFullWidthFirst = 0xFF01;
constexpr char16_t kFullWidthLast = 0xFF5E;
constexpr char16_t kFullWidthShift = 0xFEE0;

using FoldTable = std::array<char16_t, 0x10000>;

char16_t FoldOf(char16_t c)
{
    if (c >= kFullWidthFirst && c <= kFullWidthLast)
        c = char16_t(c - kFullWidthShift);
    if (c < 0x80)
        return c >= u'a' && c <= u'z' ? char16_t(c - 32) : c;
    if (Caseless(c))
        return c;
    return platform::UpperCaseUtf16(std::u16string_view(&c, 1))[0];
}

// Built once, on the first fold; the case tables are asked once per unit that may have case.
const FoldTable& Table()
{
    static const std::unique_ptr<const FoldTable> table = [] {
        auto built = std::make_unique<FoldTable>();
        for (size_t c = 0; c < built->size(); ++c)
            (*built)[c] = FoldOf(char16_t(c));
        return std::unique_ptr<const FoldTable>(std::move(built));
    }();
    return *table;
}

} // namespace

namespace {

// Folds the unit at I (with the next one when they are a surrogate pair); returns the units
// taken.
size_t FoldOne(const FoldTable& table, const char16_t* in, size_t i, size_t count, char16_t* out)
{
    const char16_t c = in[i];
    if (platform::IsHighSurrogate(c) && i + 1 < count && platform::IsLowSurrogate(in[i + 1])) {
        const std::u16string upper = platform::UpperCaseUtf16(std::u16string_view(in + i, 2));
        out[i] = upper[0];
        out[i + 1] = upper[1];
        return 2;
    }
    out[i] = table[c];
    return 1;
}

// Folds eight units at once where each is ASCII, a full-width form or caseless, which is
// nearly all of what these notebooks hold; false, with nothing written, otherwise.
bool FoldEightByRule(const char16_t* in, char16_t* out)
{
#if defined(__GNUC__)
    using Units = uint16_t __attribute__((vector_size(16)));
    Units units;
    std::memcpy(&units, in, sizeof units);
    const Units fullWidth = (Units)((units >= kFullWidthFirst) & (units <= kFullWidthLast));
    units -= fullWidth & kFullWidthShift;
    const Units caseless = (Units)(((units >= 0x2E80) & (units < 0xA640)) | ((units >= 0xAC00) & (units < 0xD800)));
    const Units byRule = (Units)(units < 0x80) | caseless;
    uint64_t halves[2];
    std::memcpy(halves, &byRule, sizeof halves);
    if ((halves[0] & halves[1]) != ~uint64_t(0))
        return false;
    const Units lower = (Units)((units >= u'a') & (units <= u'z'));
    units -= lower & 32;
    std::memcpy(out, &units, sizeof units);
    return true;
#else
    return false;
#endif
}

} // namespace

void FoldUnits(const char16_t* in, size_t count, char16_t* out)
{
    const FoldTable& table = Table();
    constexpr size_t kEight = 8;
    size_t i = 0;
    while (i + kEight <= count) {
        if (FoldEightByRule(in + i, out + i)) {
            i += kEight;
            continue;
        }
        for (const size_t stop = i + kEight; i < stop;)
            i += FoldOne(table, in, i, count, out);
    }
    while (i < count)
        i += FoldOne(table, in, i, count, out);
}

void FoldUnits(std::u16string& text)
{
    FoldUnits(text.data(), text.size(), text.data());
}

} // namespace vellum
