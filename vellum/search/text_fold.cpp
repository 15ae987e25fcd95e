#include "vellum/search/text_fold.h"

#include "platform/char_case.h"
#include "platform/utf16.h"

#include <array>
#include <memory>

namespace vellum {
namespace {

constexpr char16_t kFullWidthFirst = 0xFF01;
constexpr char16_t kFullWidthLast = 0xFF5E;
constexpr char16_t kFullWidthShift = 0xFEE0;

// Units with no case of their own: CJK punctuation, kana, ideographs, Yi, and Hangul. Most of
// what these notebooks hold lies here, so the table is built without asking the case tables
// about them.
bool Caseless(char16_t c)
{
    return (c >= 0x2E80 && c < 0xA640) || (c >= 0xAC00 && c < 0xD800);
}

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

void FoldUnits(const char16_t* in, size_t count, char16_t* out)
{
    const FoldTable& table = Table();
    for (size_t i = 0; i < count; ++i) {
        const char16_t c = in[i];
        if (platform::IsHighSurrogate(c) && i + 1 < count && platform::IsLowSurrogate(in[i + 1])) {
            const std::u16string upper = platform::UpperCaseUtf16(std::u16string_view(in + i, 2));
            out[i] = upper[0];
            out[i + 1] = upper[1];
            ++i;
            continue;
        }
        out[i] = table[c];
    }
}

void FoldUnits(std::u16string& text)
{
    FoldUnits(text.data(), text.size(), text.data());
}

} // namespace vellum
