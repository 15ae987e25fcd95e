// Surrogate halves, the characters pairs stand for, and how lone halves are walked.
#include "platform/utf16.h"

#include <gtest/gtest.h>

#include <string>

namespace platform {
namespace {

// One code value and whether it should count as a high half, a low half, or neither when both
// flags are false.
struct UnitCase {
    char32_t c;
    bool high;
    bool low;
};

TEST(Utf16, SurrogateRanges)
{
    // The cases sit on each side of every range edge: D7FF and D800, DBFF and DC00, DFFF and E000.
    // 0x1D800 and 0x1DC00 share their low 16 bits with surrogate halves but must not count as
    // surrogates, so the checks look at the whole value and not just its low 16 bits.
    const UnitCase cases[] = {
        {0xD7FF, false, false}, {0xD800, true, false},  {0xDBFF, true, false},
        {0xDC00, false, true},  {0xDFFF, false, true},  {0xE000, false, false},
        {0x0041, false, false}, {0x1D800, false, false}, {0x1DC00, false, false},
    };
    for (const UnitCase& test : cases) {
        SCOPED_TRACE(std::to_string(uint32_t(test.c)));
        EXPECT_EQ(IsHighSurrogate(test.c), test.high);
        EXPECT_EQ(IsLowSurrogate(test.c), test.low);
        // IsSurrogate must be exactly high or low, with no third case.
        EXPECT_EQ(IsSurrogate(test.c), test.high || test.low);
    }
}

struct PairCase {
    char32_t cp;
    char16_t high;
    char16_t low;
};

TEST(Utf16, PairsAndCharacters)
{
    // Worked example: 0x1F600 - 0x10000 = 0xF600. Its top ten bits, 0x3D, give 0xD800 + 0x3D =
    // 0xD83D, and its low ten bits, 0x200, give 0xDC00 + 0x200 = 0xDE00. 0x10000 and 0x10FFFF give
    // the lowest and highest halves.
    const PairCase cases[] = {
        {0x10000, 0xD800, 0xDC00},
        {0x1F600, 0xD83D, 0xDE00},
        {0x20BB7, 0xD842, 0xDFB7},
        {0x10FFFF, 0xDBFF, 0xDFFF},
    };
    for (const PairCase& test : cases) {
        SCOPED_TRACE(std::to_string(uint32_t(test.cp)));
        EXPECT_EQ(HighSurrogateOf(test.cp), test.high);
        EXPECT_EQ(LowSurrogateOf(test.cp), test.low);
        // Combining the two expected halves must give back the code point, so both directions are
        // checked on the same numbers.
        EXPECT_EQ(CombineSurrogates(test.high, test.low), test.cp);
    }
}

struct WalkCase {
    const char* name;
    std::u16string text;
    size_t pos;
    size_t units;
    char32_t cp;
};

TEST(Utf16, CharacterAtPosition)
{
    // Only a high half followed directly by a low half is a pair of two units. A lone high, a low
    // before a high, a high followed by another high, or a position on the second half is walked
    // as one unit and returned as its own value.
    const WalkCase cases[] = {
        {"plain", u"ab", 0, 1, u'a'},
        {"pair", u"\xD83D\xDE00x", 0, 2, 0x1F600},
        {"inside a pair", u"\xD83D\xDE00x", 1, 1, 0xDE00},
        {"high at the end", u"a\xD83D", 1, 1, 0xD83D},
        {"high before text", u"\xD83Dx", 0, 1, 0xD83D},
        {"two highs", u"\xD83D\xD83D\xDE00", 0, 1, 0xD83D},
        {"low before high", u"\xDE00\xD83D", 0, 1, 0xDE00},
    };
    for (const WalkCase& test : cases) {
        SCOPED_TRACE(test.name);
        EXPECT_EQ(IsSurrogatePairAt(test.text, test.pos), test.units == 2);
        EXPECT_EQ(Utf16CharLength(test.text, test.pos), test.units);
        // CodePointAt reports the units it consumed through this out-argument. No case expects 0,
        // so a call that never sets it fails.
        size_t units = 0;
        EXPECT_EQ(CodePointAt(test.text, test.pos, units), test.cp);
        EXPECT_EQ(units, test.units);
    }
}

} // namespace
} // namespace platform
