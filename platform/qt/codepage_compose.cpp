// Composition of base characters and nonspacing marks before encoding, on Qt's Unicode tables.
#include "platform/codepage.h"
#include "platform/utf16.h"

#include <QChar>
#include <QString>

#include <algorithm>

namespace platform {
namespace {

bool IsNonspacingMark(char16_t c)
{
    return QChar::category(char32_t(c)) == QChar::Mark_NonSpacing;
}

bool IsEncodable(char16_t c, CodePage codePage)
{
    bool lossy = false;
    // The one code unit is encoded on its own, and only the lossy flag is looked at.
    FromUtf16(std::u16string_view(&c, 1), codePage, &lossy);
    return !lossy;
}

// The one precomposed character for BASE followed by MARK, or 0.
char16_t Composed(char16_t base, char16_t mark)
{
    // Only single code units are composed, so half of a surrogate pair is never a base.
    if (IsSurrogate(base))
        return 0;
    const char16_t pair[2] = {base, mark};
    const QString composed =
        QString::fromUtf16(pair, 2).normalized(QString::NormalizationForm_C);
    // For example 'e' with U+0301 normalizes to the single U+00E9; a pair with no precomposed form
    // stays two units and gives 0.
    return composed.size() == 1 ? char16_t(composed[0].unicode()) : 0;
}

} // namespace

// Each mark is folded into the character before it when the two compose to one character the code
// page can encode. Otherwise the mark stays only if it is encodable itself.
std::string FromUtf16Composed(std::u16string_view text, CodePage codePage, bool* lossy)
{
    if (std::none_of(text.begin(), text.end(), IsNonspacingMark))
        return FromUtf16(text, codePage, lossy);
    std::u16string prepared;
    prepared.reserve(text.size());
    for (const char16_t c : text) {
        if (!IsNonspacingMark(c)) {
            prepared.push_back(c);
            continue;
        }
        // The back may already hold an earlier composition, so a run of marks composes one after
        // another.
        const char16_t composed = prepared.empty() ? 0 : Composed(prepared.back(), c);
        if (composed != 0 && IsEncodable(composed, codePage))
            prepared.back() = composed;
        else if (IsEncodable(c, codePage))
            prepared.push_back(c);
    }
    return FromUtf16(prepared, codePage, lossy);
}

} // namespace platform
