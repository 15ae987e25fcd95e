// The character classes, upper case and composition come from ICU; the text the window shows is
// shaped by Qt. Both must read the same Unicode tables, or a line would be ordered or upper-cased
// differently from how Qt draws it: every code point Qt's tables know is compared (ICU's tables
// may be of a later Unicode version, which only adds characters).
#include "platform/char_case.h"
#include "platform/char_direction.h"
#include "platform/codepage.h"

#include <QChar>
#include <QString>
#include <gtest/gtest.h>

#include <string>

namespace {

platform::CharDirection QtDirection(char32_t c)
{
    switch (QChar::direction(c)) {
    case QChar::DirL:
        return platform::CharDirection::LeftToRight;
    case QChar::DirR:
    case QChar::DirAL:
        return platform::CharDirection::RightToLeft;
    default:
        return platform::CharDirection::Neutral;
    }
}

std::u16string Utf16(char32_t c)
{
    const QString text = QString::fromUcs4(&c, 1);
    return std::u16string(reinterpret_cast<const char16_t*>(text.utf16()), size_t(text.size()));
}

bool IsSurrogate(char32_t c)
{
    return c >= 0xD800 && c <= 0xDFFF;
}

bool QtKnows(char32_t c)
{
    return QChar::unicodeVersion(c) != QChar::Unicode_Unassigned;
}

TEST(UnicodeTablesQtTest, DirectionsAgreeWithQt)
{
    std::string differing;
    for (char32_t c = 0; c <= 0x10FFFF; ++c) {
        if (QtKnows(c) && platform::DirectionOfChar(c) != QtDirection(c) && differing.size() < 400)
            differing += QString::number(uint(c), 16).toStdString() + " ";
    }
    EXPECT_EQ(differing, "");
}

TEST(UnicodeTablesQtTest, UpperCaseAgreesWithQt)
{
    std::string differing;
    for (char32_t c = 0; c <= 0x10FFFF; ++c) {
        if (IsSurrogate(c) || !QtKnows(c))
            continue;
        const char32_t qtUpper = QChar::toUpper(c);
        // Only a mapping that keeps the length in UTF-16 is applied.
        const std::u16string expected = Utf16(qtUpper).size() == Utf16(c).size() ? Utf16(qtUpper) : Utf16(c);
        if (platform::UpperCaseUtf16(Utf16(c)) != expected && differing.size() < 400)
            differing += QString::number(uint(c), 16).toStdString() + " ";
    }
    EXPECT_EQ(differing, "");
}

TEST(UnicodeTablesQtTest, CompositionAgreesWithQt)
{
    // Every Basic Latin, Latin-1 and Greek base with every combining diacritical mark, as text in
    // code page 1252 and 1253 would bring them.
    std::string differing;
    for (char16_t base = 0x20; base < 0x400; ++base) {
        for (char16_t mark = 0x300; mark < 0x370; ++mark) {
            const char16_t pair[2] = {base, mark};
            const QString composed = QString::fromUtf16(pair, 2).normalized(QString::NormalizationForm_C);
            for (const platform::CodePage codePage : {platform::CodePage(1252), platform::CodePage(1253)}) {
                const std::u16string text(pair, 2);
                std::string expected;
                if (composed.size() == 1) {
                    const std::u16string one(1, char16_t(composed[0].unicode()));
                    bool lossy = false;
                    expected = platform::FromUtf16(one, codePage, &lossy);
                    if (lossy)
                        expected.clear();
                }
                if (expected.empty())
                    continue; // no composition the code page holds: other tests cover dropping marks
                if (platform::FromUtf16Composed(text, codePage) != expected && differing.size() < 400)
                    differing += QString::number(uint(base), 16).toStdString() + "+" +
                                 QString::number(uint(mark), 16).toStdString() + " ";
            }
        }
    }
    EXPECT_EQ(differing, "");
}

} // namespace
